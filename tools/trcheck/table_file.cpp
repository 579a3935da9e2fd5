/*
 * Reads and writes a translation table stored as one flat JSON object whose keys and values are
 * all strings. Reading checks the encoding, then FlatReader parses strictly and fills a TableFile
 * through add(), which remembers the order of the keys. Writing follows that order and quotes with
 * jsonQuote, whose escapes FlatReader decodes again. Failures come back as an empty optional or
 * false, with a reason stored if the caller passed an error pointer.
 */
#include "table_file.h"

#include <QFile>
#include <QSaveFile>

// Keeps each key once in keys, at its first position, while a later value replaces the earlier
// one: a=1, b=2, a=3 leaves the order a, b with a=3. The contains test must come before the
// insert, or no new key would reach the list.
void TableFile::add(const QString &key, const QString &value)
{
    if (!values.contains(key))
        keys.append(key);
    values.insert(key, value);
}

namespace {
// Parser for just this shape of JSON: numbers, nested objects, arrays, true and null are refused
// as values. It holds the text by reference, so the text must outlive it.
class FlatReader
{
public:
    explicit FlatReader(const QString &s) : m_s(s) {}

    std::optional<TableFile> read(QString *error)
    {
        TableFile out;
        skipWs();
        if (!eat(QLatin1Char('{')))
            return fail(error, QStringLiteral("expected a JSON object"));
        skipWs();
        if (eat(QLatin1Char('}')))
            return finish(out, error);
        for (;;) {
            skipWs();
            auto key = string();
            if (!key)
                return fail(error, QStringLiteral("expected a text key"));
            skipWs();
            if (!eat(QLatin1Char(':')))
                return fail(error, QStringLiteral("expected ':'"));
            skipWs();
            auto value = string();
            if (!value)
                return fail(error, QStringLiteral("the value of %1 is not a text").arg(jsonQuote(*key)));
            out.add(*key, *value);
            skipWs();
            // After a comma another key is required, so a trailing comma as in {"a":"b",} fails at
            // the closing brace.
            if (eat(QLatin1Char(',')))
                continue;
            if (eat(QLatin1Char('}')))
                return finish(out, error);
            return fail(error, QStringLiteral("expected ',' or '}'"));
        }
    }

private:
    std::optional<TableFile> finish(TableFile &out, QString *error)
    {
        skipWs();
        if (m_i != m_s.size())
            return fail(error, QStringLiteral("text after the object"));
        // out is a reference here, so without the move the whole table would be copied.
        return std::move(out);
    }

    std::optional<TableFile> fail(QString *error, const QString &why)
    {
        if (error) {
            const int line = int(m_s.left(m_i).count(QLatin1Char('\n'))) + 1;
            *error = QStringLiteral("line %1: %2").arg(line).arg(why);
        }
        return std::nullopt;
    }

    void skipWs()
    {
        while (m_i < m_s.size() && (m_s[m_i] == u' ' || m_s[m_i] == u'\n' || m_s[m_i] == u'\r' || m_s[m_i] == u'\t'))
            ++m_i;
    }

    // Advances only on a match, so read() can try one character and then another at the same
    // place.
    bool eat(QChar c)
    {
        if (m_i < m_s.size() && m_s[m_i] == c) {
            ++m_i;
            return true;
        }
        return false;
    }

    // Gives nothing on a malformed string and sets no error itself; read() knows whether a key or
    // a value was expected and words the message.
    std::optional<QString> string()
    {
        if (!eat(QLatin1Char('"')))
            return std::nullopt;
        QString out;
        while (m_i < m_s.size()) {
            const QChar c = m_s[m_i++];
            if (c == u'"')
                return out;
            // JSON forbids bare control characters in strings, so a line break inside a text must
            // be written as \n.
            if (c.unicode() < 0x20)
                return std::nullopt;
            if (c != u'\\') {
                out.append(c);
                continue;
            }
            if (m_i >= m_s.size())
                return std::nullopt;
            const QChar e = m_s[m_i++];
            switch (e.unicode()) {
            case '"':
                out.append(u'"');
                break;
            case '\\':
                out.append(u'\\');
                break;
            case '/':
                out.append(u'/');
                break;
            case 'b':
                out.append(u'\b');
                break;
            case 'f':
                out.append(u'\f');
                break;
            case 'n':
                out.append(u'\n');
                break;
            case 'r':
                out.append(u'\r');
                break;
            case 't':
                out.append(u'\t');
                break;
            case 'u': {
                bool ok = false;
                const ushort unit = m_s.mid(m_i, 4).toUShort(&ok, 16);
                // mid() returns fewer than four characters near the end, and those could still
                // parse as a number, so the length is checked as well.
                if (!ok || m_i + 4 > m_s.size())
                    return std::nullopt;
                m_i += 4;
                // Each escape adds one UTF-16 unit; a character beyond U+FFFF written as two
                // escapes is formed by its two units standing side by side.
                out.append(QChar(unit));
                break;
            }
            default:
                return std::nullopt;
            }
        }
        return std::nullopt;
    }

    const QString &m_s;
    qsizetype m_i = 0;
};
} // namespace

std::optional<TableFile> readTableFile(const QString &path, QString *error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("cannot be read");
        return std::nullopt;
    }
    const QByteArray bytes = f.readAll();
    const QString text = QString::fromUtf8(bytes);
    // fromUtf8 puts replacement characters in place of invalid bytes instead of failing. Encoding
    // back and comparing reveals that, so damaged text is refused rather than loaded altered.
    if (text.toUtf8() != bytes) {
        if (error)
            *error = QStringLiteral("not valid UTF-8");
        return std::nullopt;
    }
    return FlatReader(text).read(error);
}

QString jsonQuote(const QString &text)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '"':
            out += QStringLiteral("\\\"");
            break;
        case '\\':
            out += QStringLiteral("\\\\");
            break;
        case '\n':
            out += QStringLiteral("\\n");
            break;
        case '\r':
            out += QStringLiteral("\\r");
            break;
        case '\t':
            out += QStringLiteral("\\t");
            break;
        case '\b':
            out += QStringLiteral("\\b");
            break;
        case '\f':
            out += QStringLiteral("\\f");
            break;
        default:
            if (c.unicode() < 0x20)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    out += QLatin1Char('"');
    return out;
}

bool writeTableFile(const QString &path, const TableFile &table, QString *error)
{
    QString text;
    if (table.keys.isEmpty()) {
        text = QStringLiteral("{}\n");
    } else {
        text = QStringLiteral("{\n");
        for (qsizetype i = 0; i < table.keys.size(); ++i) {
            const QString &k = table.keys[i];
            text += QStringLiteral("  ") + jsonQuote(k) + QStringLiteral(": ") + jsonQuote(table.values.value(k));
            // No comma after the last entry, since the reader would reject it.
            text += i + 1 < table.keys.size() ? QStringLiteral(",\n") : QStringLiteral("\n");
        }
        text += QStringLiteral("}\n");
    }
    QSaveFile f(path);
    // QSaveFile writes to a temporary file and replaces the target only in commit(), which is
    // reached only after open and write succeeded. A failure before that leaves the old table in
    // place.
    if (!f.open(QIODevice::WriteOnly) || f.write(text.toUtf8()) < 0 || !f.commit()) {
        if (error)
            *error = QStringLiteral("cannot be written");
        return false;
    }
    return true;
}
