/*
 * Finds the words shown for a source text. Each table pairs a hash, for lookup, with a key list,
 * for order; LocaleShell keeps the locale, the fallback and the store in one process-wide state
 * that tt reads on every call. Until both setLocale and setTranslationSource have run, tt gives
 * texts back unchanged. ttSense and ttArgs build on tt, while joinWords needs only the current
 * language.
 */
#include "util/translate.h"
#include "util/join_words.h"
#include "util/translate_sense.h"

void TransTable::insert(const QString &source, const QString &translated)
{
    // A known source is overwritten in the hash alone; only a new one is appended to m_keys. The
    // key list thus holds no duplicates, and size(), which counts it, agrees with the hash.
    auto it = m_map.find(source);
    if (it != m_map.end()) {
        *it = translated;
        return;
    }
    m_map.insert(source, translated);
    m_keys.append(source);
}

// The pointer leads into the hash, so use or copy the text before the table is next changed.
const QString *TransTable::find(const QString &source) const
{
    auto it = m_map.constFind(source);
    return it == m_map.constEnd() ? nullptr : &*it;
}

void TransTable::clear()
{
    m_keys.clear();
    m_map.clear();
}

TransTablePtr TranslationTable::table(const QString &code) const
{
    for (const auto &e : m_tables) {
        if (e.first == code)
            return e.second;
    }
    return nullptr;
}

void TranslationTable::setTable(const QString &code, TransTablePtr table)
{
    for (auto &e : m_tables) {
        if (e.first == code) {
            e.second = std::move(table);
            return;
        }
    }
    m_tables.append({code, std::move(table)});
}

QLocale AppLocale::qlocale() const
{
    if (countryCode.isEmpty())
        return QLocale(languageCode);
    return QLocale(languageCode + QLatin1Char('_') + countryCode);
}

namespace {
struct ShellState
{
    std::optional<AppLocale> locale;
    std::optional<AppLocale> fallback;
    QList<TranslationTable::Entry> store;
    // Language part of each code -> table, the later table of one language winning; rebuilt
    // with the store, whose membership only changes there.
    QHash<QString, TransTablePtr> byLanguage;
};

ShellState &shell()
{
    static ShellState s;
    return s;
}

const QString *lookup(const QList<TranslationTable::Entry> &store, const QString &key, const QString &text)
{
    for (const auto &e : store) {
        // The first entry with this code ends the search, even if its table is null or lacks the
        // text; tt then moves to its next step.
        if (e.first == key)
            return e.second ? e.second->find(text) : nullptr;
    }
    return nullptr;
}
} // namespace

std::optional<AppLocale> LocaleShell::locale()
{
    return shell().locale;
}

void LocaleShell::setLocale(std::optional<AppLocale> locale)
{
    shell().locale = std::move(locale);
}

std::optional<AppLocale> LocaleShell::fallbackLocale()
{
    return shell().fallback;
}

void LocaleShell::setFallbackLocale(std::optional<AppLocale> locale)
{
    shell().fallback = std::move(locale);
}

void LocaleShell::setTranslationSource(const TranslationTable &source)
{
    auto &s = shell();
    // The list is copied but its tables are shared: a code added to source later stays unseen
    // until this runs again.
    s.store = source.tables();
    s.byLanguage.clear();
    for (const auto &e : s.store)
        s.byLanguage.insert(e.first.section(QLatin1Char('_'), 0, 0), e.second);
}

const QList<TranslationTable::Entry> &LocaleShell::store()
{
    return shell().store;
}

void LocaleShell::resetForTest()
{
    shell() = ShellState{};
}

QString tt(const QString &text)
{
    const auto &s = shell();
    if (!s.locale)
        return text;
    // A locale "en" without country has the key "en_", which misses a table stored as "en";
    // byLanguage finds that one below.
    if (const QString *hit = lookup(s.store, s.locale->key(), text))
        return *hit;
    if (auto sameLanguage = s.byLanguage.value(s.locale->languageCode)) {
        if (const QString *hit = sameLanguage->find(text))
            return *hit;
    }
    if (!s.fallback)
        return text;
    if (const QString *hit = lookup(s.store, s.fallback->key(), text))
        return *hit;
    // The fallback does not use byLanguage, so this step needs a table stored under the bare
    // language code.
    if (const QString *hit = lookup(s.store, s.fallback->languageCode, text))
        return *hit;
    return text;
}

QString joinWords(const QString &first, const QString &second)
{
    const std::optional<AppLocale> locale = LocaleShell::locale();
    const QString language = locale ? locale->languageCode.section(QLatin1Char('_'), 0, 0) : QString();
    static const QStringList unspaced{QStringLiteral("zh"), QStringLiteral("ja"), QStringLiteral("th")};
    if (language.isEmpty() || unspaced.contains(language) || first.isEmpty() || second.isEmpty())
        return first + second;
    return first + QLatin1Char(' ') + second;
}

QString ttSense(const QString &sense, const QString &text)
{
    const QString shown = tt(sense);
    // A sense translated to itself counts as untranslated, and the plain text is used.
    return shown != sense ? shown : tt(text);
}

QString ttArgs(const QString &text, const QStringList &args)
{
    QString r = tt(text);
    static const QString placeholder = QStringLiteral("%s");
    // The search goes on after each inserted text, so that an argument holding "%s" (a name
    // typed by a user) is kept as it is and never takes the next argument.
    qsizetype from = 0;
    for (const QString &arg : args) {
        const qsizetype at = r.indexOf(placeholder, from);
        if (at < 0)
            break;
        r.replace(at, placeholder.size(), arg);
        // With "%s: %s" and the arguments "a%s" and "b", the search resumes at 3, giving "a%s: b".
        from = at + arg.size();
    }
    return r;
}
