#pragma once

#include <QHash>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <utility>

// One language's table: Chinese source text -> translated text. Lookups are hashed (every shown
// text passes through here), while the keys keep the order in which they were first inserted;
// replacing a value keeps its place.
class TransTable
{
public:
    void insert(const QString &source, const QString &translated);
    // The entry for source, or nullptr.
    const QString *find(const QString &source) const;
    bool contains(const QString &source) const { return m_map.contains(source); }
    QString value(const QString &source) const { return m_map.value(source); }
    qsizetype size() const { return m_keys.size(); }
    bool isEmpty() const { return m_keys.isEmpty(); }
    // Source texts in insertion order.
    const QStringList &keys() const { return m_keys; }
    void clear();

private:
    QStringList m_keys;
    QHash<QString, QString> m_map;
};

using TransTablePtr = std::shared_ptr<TransTable>;

// All loaded tables by language code, in the order in which the languages were first loaded.
// Tables are shared, not copied, with the lookup store of LocaleShell, so an entry written into
// one is seen by tt at once.
class TranslationTable
{
public:
    using Entry = std::pair<QString, TransTablePtr>;

    TransTablePtr table(const QString &code) const;
    bool hasTable(const QString &code) const { return table(code) != nullptr; }
    // Adds the table under code, or replaces the one there (keeping its place).
    void setTable(const QString &code, TransTablePtr table);
    const QList<Entry> &tables() const { return m_tables; }

private:
    QList<Entry> m_tables;
};

// A locale as the language switch sets it: a language code and a country code that may be empty
// ("en" with ""). The pair is kept as given, since lookups and the fixed-text table are keyed by
// these exact texts; qlocale() gives the toolkit's locale object for the same pair.
struct AppLocale
{
    QString languageCode;
    QString countryCode;

    // Language code, "_" and country code, joined (so "en" with no country gives "en_").
    QString key() const { return languageCode + QLatin1Char('_') + countryCode; }
    QLocale qlocale() const;
    bool operator==(const AppLocale &) const = default;
};

// What the application shell keeps for translation: its current locale, its fallback locale and
// its lookup store (language code -> table, the same table objects as Language's dataTable).
// Before the first language switch there is no current locale and tt returns every text as it is.
class LocaleShell
{
public:
    static std::optional<AppLocale> locale();
    static void setLocale(std::optional<AppLocale> locale);
    static std::optional<AppLocale> fallbackLocale();
    static void setFallbackLocale(std::optional<AppLocale> locale);
    // Empties the lookup store and fills it again from source, in source's order.
    static void setTranslationSource(const TranslationTable &source);
    static const QList<TranslationTable::Entry> &store();
    // Back to the state before start-up (tests only).
    static void resetForTest();
};

// The translation of a text of the program for the current locale, or the text itself: the
// table of the exact locale, then a table of the same language, then the fallback locale's.
QString tt(const QString &text);
// tt of the template, then each "%s" filled from args in order, searching from the start each
// time; leftover placeholders stay, surplus arguments are ignored.
QString ttArgs(const QString &text, const QStringList &args);
