#pragma once

#include "util/translate.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

// One interface language, an entry of the language list.
struct LanguageItem
{
    QString code; // "zh_CN", "zh_TW", "en": the key of its table and the source of the locale
    QString name; // its name in its own language, shown by the language chooser
    QString json; // base name of its translation file "assets/json/<json>.json"
    QString flag; // flag image shown beside the name

    bool isChinese() const { return code.startsWith(QLatin1String("zh")); }
    bool isChina() const { return code == QLatin1String("zh_CN"); }
    bool operator==(const LanguageItem &) const = default;
};

// Sets the shell's current locale. Screens rebuild their texts on the QEvent::LanguageChange
// that this posts to the application (widgets get it through changeEvent); it does not wait.
class TransController
{
public:
    void changeLanguage(const QString &languageCode, const QString &countryCode);
};

// What a language switch needs of code above this layer. Each is connected at start-up by its
// owner; an unset one is skipped.
struct LanguageHooks
{
    // Removes every toast on screen (the loading toast of a switch).
    std::function<void()> dismissAllToasts;
    // Re-translate the names sent by the server, in this order, after the locale has moved:
    // the bill-type configurations' shown names (type, class, short and status names)...
    std::function<void()> retranslateBillConfigs;
    // ...the modules' shown names...
    std::function<void()> retranslateModules;
    // ...and the goods field titles.
    std::function<void()> transFieldTitle;
};

// The operating system's locale parts, as the first start chooses its language from them.
struct SystemLocaleParts
{
    QString language; // "zh"
    QString script;   // "Hant", or empty
    QString country;  // "TW", or empty
};

// The interface languages, the current language, the loaded tables and the user's custom module
// names, for the whole run.
class Language
{
public:
    // The interface languages in the order of the language list.
    static const QList<LanguageItem> &lanList();
    // The current language (the built-in zh_CN entry until a list entry is chosen).
    static const LanguageItem &currLan();
    // All loaded tables; nullptr until init.
    static TranslationTable *dataTable();
    // The user's custom module names: name as the server sends it -> name the user gave it.
    static TransTable &moduleCustomNameMap();
    static TransController *transController();
    static LanguageHooks &hooks();

    // The current language's own translation of a name sent by the server: no same-language or
    // fallback step. Empty for an empty or blank text; the text itself when nothing is found.
    static QString trans(const QString &text);

    // Reads the language list, chooses the current language and loads its table. Once, at start.
    static QCoro::Task<void> init();
    // Switches to lan, or re-applies the current language when none is given. A translation file
    // that cannot be read or decoded shows a toast and changes nothing.
    static QCoro::Task<void> changeLan(std::optional<LanguageItem> lan = std::nullopt);

    // The built-in list used when the language list asset cannot be read.
    static QList<LanguageItem> builtInList();
    // The language item whose code the system locale asks for, or none.
    static std::optional<LanguageItem> chooseForSystemLocale(const QList<LanguageItem> &list,
                                                             const SystemLocaleParts &locale);
    // Reads a translation file's text: a JSON object of texts only, else none.
    static std::optional<TransTable> decodeTable(const QString &text);

    // Tests only: the system locale that init reads (default: the operating system's), and a
    // return to the state before start-up (also clears the shell's locale and store).
    static void setSystemLocaleForTest(std::optional<SystemLocaleParts> locale);
    static void resetForTest();
};
