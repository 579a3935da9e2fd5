#include "source_scan.h"

#include <QDirIterator>

#include <algorithm>

namespace {
enum class Kind
{
    Identifier,
    String,
    Punct
};

struct Token
{
    Kind kind;
    QByteArray value; // identifier or punctuation text, or the decoded bytes of a literal
    int line;
};

bool isIdentStart(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
bool isIdentChar(char c)
{
    return isIdentStart(c) || (c >= '0' && c <= '9');
}
bool isHex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

void appendUtf8(QByteArray &out, uint cp)
{
    if (cp < 0x80) {
        out.append(char(cp));
    } else if (cp < 0x800) {
        out.append(char(0xC0 | (cp >> 6)));
        out.append(char(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.append(char(0xE0 | (cp >> 12)));
        out.append(char(0x80 | ((cp >> 6) & 0x3F)));
        out.append(char(0x80 | (cp & 0x3F)));
    } else {
        out.append(char(0xF0 | (cp >> 18)));
        out.append(char(0x80 | ((cp >> 12) & 0x3F)));
        out.append(char(0x80 | ((cp >> 6) & 0x3F)));
        out.append(char(0x80 | (cp & 0x3F)));
    }
}

class Lexer
{
public:
    explicit Lexer(const QByteArray &s) : m_s(s) {}

    QList<Token> run()
    {
        QList<Token> out;
        while (m_i < m_s.size()) {
            const char c = m_s[m_i];
            if (c == '\n') {
                ++m_line;
                ++m_i;
            } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
                ++m_i;
            } else if (c == '/' && peek(1) == '/') {
                while (m_i < m_s.size() && m_s[m_i] != '\n')
                    ++m_i;
            } else if (c == '/' && peek(1) == '*') {
                m_i += 2;
                while (m_i < m_s.size() && !(m_s[m_i] == '*' && peek(1) == '/')) {
                    if (m_s[m_i] == '\n')
                        ++m_line;
                    ++m_i;
                }
                m_i += 2;
            } else if (isIdentStart(c)) {
                const int line = m_line;
                const qsizetype start = m_i;
                while (m_i < m_s.size() && isIdentChar(m_s[m_i]))
                    ++m_i;
                const QByteArray word = m_s.mid(start, m_i - start);
                if (peek(0) == '"' && isStringPrefix(word))
                    out.append({Kind::String, word.endsWith('R') ? rawString() : string(), line});
                else
                    out.append({Kind::Identifier, word, line});
            } else if (c >= '0' && c <= '9') {
                number();
            } else if (c == '"') {
                const int line = m_line;
                out.append({Kind::String, string(), line});
            } else if (c == '\'') {
                charLiteral();
            } else if ((c == '-' && peek(1) == '>') || (c == ':' && peek(1) == ':')) {
                out.append({Kind::Punct, m_s.mid(m_i, 2), m_line});
                m_i += 2;
            } else {
                out.append({Kind::Punct, QByteArray(1, c), m_line});
                ++m_i;
            }
        }
        return out;
    }

private:
    char peek(qsizetype ahead) const { return m_i + ahead < m_s.size() ? m_s[m_i + ahead] : '\0'; }

    static bool isStringPrefix(const QByteArray &w)
    {
        return w == "u8" || w == "u" || w == "U" || w == "L" || w == "R" || w == "u8R" || w == "uR" || w == "UR" ||
               w == "LR";
    }

    // A user-defined literal suffix such as _s belongs to the literal.
    void skipSuffix()
    {
        while (m_i < m_s.size() && isIdentChar(m_s[m_i]))
            ++m_i;
    }

    QByteArray string()
    {
        QByteArray out;
        ++m_i; // opening quote
        while (m_i < m_s.size() && m_s[m_i] != '"') {
            const char c = m_s[m_i];
            if (c == '\n') { // unterminated: stop at the line end
                break;
            }
            if (c != '\\') {
                out.append(c);
                ++m_i;
                continue;
            }
            ++m_i;
            const char e = peek(0);
            ++m_i;
            switch (e) {
            case 'n':
                out.append('\n');
                break;
            case 't':
                out.append('\t');
                break;
            case 'r':
                out.append('\r');
                break;
            case 'a':
                out.append('\a');
                break;
            case 'b':
                out.append('\b');
                break;
            case 'f':
                out.append('\f');
                break;
            case 'v':
                out.append('\v');
                break;
            case 'x': {
                uint v = 0;
                while (isHex(peek(0)))
                    v = v * 16 + uint(QByteArray(1, m_s[m_i++]).toUInt(nullptr, 16));
                out.append(char(v & 0xFF));
                break;
            }
            case 'u':
            case 'U': {
                const int n = e == 'u' ? 4 : 8;
                const QByteArray hex = m_s.mid(m_i, n);
                m_i += n;
                appendUtf8(out, hex.toUInt(nullptr, 16));
                break;
            }
            case '\n':
                ++m_line; // line splice
                break;
            default:
                if (e >= '0' && e <= '7') {
                    uint v = uint(e - '0');
                    for (int k = 0; k < 2 && peek(0) >= '0' && peek(0) <= '7'; ++k)
                        v = v * 8 + uint(m_s[m_i++] - '0');
                    out.append(char(v & 0xFF));
                } else {
                    out.append(e); // \" \\ \' \?
                }
            }
        }
        ++m_i; // closing quote
        skipSuffix();
        return out;
    }

    QByteArray rawString()
    {
        ++m_i; // quote
        const qsizetype open = m_s.indexOf('(', m_i);
        if (open < 0) {
            m_i = m_s.size();
            return {};
        }
        const QByteArray close = ')' + m_s.mid(m_i, open - m_i) + '"';
        const qsizetype end = m_s.indexOf(close, open + 1);
        const qsizetype stop = end < 0 ? m_s.size() : end;
        QByteArray out = m_s.mid(open + 1, stop - open - 1);
        m_line += int(out.count('\n'));
        m_i = end < 0 ? m_s.size() : end + close.size();
        skipSuffix();
        return out;
    }

    void number()
    {
        while (m_i < m_s.size()) {
            const char c = m_s[m_i];
            if ((c == '+' || c == '-') && m_i > 0 && QByteArray("eEpP").contains(m_s[m_i - 1])) {
                ++m_i;
            } else if (isIdentChar(c) || c == '.' || c == '\'') {
                ++m_i;
            } else {
                break;
            }
        }
    }

    void charLiteral()
    {
        ++m_i;
        while (m_i < m_s.size() && m_s[m_i] != '\'' && m_s[m_i] != '\n') {
            if (m_s[m_i] == '\\')
                ++m_i;
            ++m_i;
        }
        ++m_i;
    }

    const QByteArray &m_s;
    qsizetype m_i = 0;
    int m_line = 1;
};

bool isCall(const QByteArray &w)
{
    return w == "tt" || w == "ttArgs" || w == "tFix";
}

bool isWrapper(const QByteArray &w)
{
    return w == "QStringLiteral" || w == "QString" || w == "QLatin1String" || w == "QStringView" ||
           w == "QLatin1StringView" || w == "QByteArrayLiteral";
}

bool punct(const QList<Token> &t, qsizetype i, const char *p)
{
    return i < t.size() && t[i].kind == Kind::Punct && t[i].value == p;
}
} // namespace

QList<TextUse> scanSource(const QByteArray &content, const QString &fileName)
{
    const QList<Token> t = Lexer(content).run();
    QList<TextUse> uses;
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (t[i].kind != Kind::Identifier || !isCall(t[i].value) || !punct(t, i + 1, "("))
            continue;
        if (i > 0 && (punct(t, i - 1, ".") || punct(t, i - 1, "->")))
            continue;
        qsizetype j = i + 2;
        bool wrapped = false;
        if (j < t.size() && t[j].kind == Kind::Identifier && isWrapper(t[j].value)) {
            if (punct(t, j + 1, "::") && j + 2 < t.size() && t[j + 2].kind == Kind::Identifier)
                j += 2; // QString::fromUtf8
            if (!punct(t, j + 1, "("))
                continue;
            wrapped = true;
            j += 2;
        }
        QByteArray text;
        bool any = false;
        while (j < t.size() && t[j].kind == Kind::String) {
            text += t[j].value;
            any = true;
            ++j;
        }
        if (!any)
            continue;
        if (wrapped) {
            if (!punct(t, j, ")"))
                continue;
            ++j;
        }
        if (!punct(t, j, ",") && !punct(t, j, ")"))
            continue; // a literal joined to something else is no fixed text
        uses.append({fileName, t[i].line, QString::fromUtf8(text)});
    }
    return uses;
}

QStringList sourceFiles(const QString &dir)
{
    QStringList files;
    QDirIterator it(dir, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next());
    std::sort(files.begin(), files.end());
    return files;
}
