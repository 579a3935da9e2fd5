/*
 * Finds the fixed texts that C++ sources hand to the translation calls, working on tokens rather
 * than on a full parse. Lexer turns the bytes of a source into a flat token list, with literals
 * already decoded and ordinary comments dropped. scanSource walks that list once, using fixedText
 * and choiceMark to look ahead from a call, and carries the table state switched by the directive
 * comments from token to token. Character literals and numbers leave no token, so the look-ahead
 * sees nothing where they stood. sourceFiles separately gives the paths to scan, in a stable
 * order.
 */
#include "source_scan.h"

#include <QDirIterator>

#include <algorithm>

namespace {
enum class Kind
{
    Identifier,
    String,
    Punct,
    Directive // a "// trcheck: ..." comment: its word after the colon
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

const QByteArray kDirective = QByteArrayLiteral("trcheck:");

// Splits a source into tokens in one forward pass. The index may run past the end on an
// unterminated comment or literal, so loops test it against the size and other reads go through
// peek().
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
                const qsizetype start = m_i + 2;
                // Stops on the newline without consuming it, so that the main loop counts the
                // line.
                while (m_i < m_s.size() && m_s[m_i] != '\n')
                    ++m_i;
                // Only a comment that begins with the marker counts: "// trcheck: shown lists"
                // becomes a Directive with the value "shown lists", while a mention later in a
                // comment is ignored.
                const QByteArray comment = m_s.mid(start, m_i - start).trimmed();
                if (comment.startsWith(kDirective))
                    out.append({Kind::Directive, comment.mid(kDirective.size()).trimmed(), m_line});
            } else if (c == '/' && peek(1) == '*') {
                m_i += 2;
                while (m_i < m_s.size() && !(m_s[m_i] == '*' && peek(1) == '/')) {
                    if (m_s[m_i] == '\n')
                        ++m_line;
                    ++m_i;
                }
                m_i += 2;
            } else if (isIdentStart(c)) {
                // The line is saved before the literal is read, because string() and rawString()
                // advance m_line over splices and line breaks; the token must carry the line it
                // starts on.
                const int line = m_line;
                const qsizetype start = m_i;
                while (m_i < m_s.size() && isIdentChar(m_s[m_i]))
                    ++m_i;
                const QByteArray word = m_s.mid(start, m_i - start);
                // A prefix counts only when the quote follows directly. The word then becomes part
                // of the literal instead of an Identifier, which would keep fixedText from seeing
                // a String at the start of the argument.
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
                // Skipped without a token, but it must be recognised: the quote inside '"' would
                // otherwise open a string and swallow the code after it.
                charLiteral();
            } else if ((c == '-' && peek(1) == '>') || (c == ':' && peek(1) == ':')) {
                // Kept as one token so that "->" can be told from a minus sign, and "::" never
                // matches the single ":" that scanSource expects between the two texts of a
                // choice.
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
    // Gives '\0' past the end, so callers can compare the result without a bounds check of their
    // own.
    char peek(qsizetype ahead) const { return m_i + ahead < m_s.size() ? m_s[m_i + ahead] : '\0'; }

    static bool isStringPrefix(const QByteArray &w)
    {
        return w == "u8" || w == "u" || w == "U" || w == "L" || w == "R" || w == "u8R" || w == "uR" || w == "UR" ||
               w == "LR";
    }

    // A user-defined literal suffix such as _s belongs to the literal.
    void skipSuffix()
    {
        // Without this, the _s in tt(u"x"_s) would be an Identifier between the literal and the
        // closing bracket, and scanSource would reject the argument as not fixed.
        while (m_i < m_s.size() && isIdentChar(m_s[m_i]))
            ++m_i;
    }

    // Decodes an ordinary literal, starting on its opening quote, into the bytes the program would
    // hold, so that differently escaped spellings of one text compare equal.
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
                // Takes as many hex digits as follow, as C++ does, and keeps the low byte: \x41
                // gives 4*16+1 = 65, 'A'.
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
                    // An octal escape has at most three digits, so the loop adds no more than two
                    // to the first: \101 gives (1*8+0)*8+1 = 65, and in \1012 the 2 is ordinary
                    // text.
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

    // Copies the body unchanged, since escapes mean nothing in a raw string. Without an opening
    // bracket the rest of the source is consumed and the text is empty; without the closing mark
    // the rest becomes the text.
    QByteArray rawString()
    {
        ++m_i; // quote
        const qsizetype open = m_s.indexOf('(', m_i);
        if (open < 0) {
            m_i = m_s.size();
            return {};
        }
        // The delimiter between quote and bracket is part of the closing mark: for R"x(a)b)x" it
        // is )x", so the bracket after a does not end the text.
        const QByteArray close = ')' + m_s.mid(m_i, open - m_i) + '"';
        const qsizetype end = m_s.indexOf(close, open + 1);
        const qsizetype stop = end < 0 ? m_s.size() : end;
        QByteArray out = m_s.mid(open + 1, stop - open - 1);
        m_line += int(out.count('\n'));
        m_i = end < 0 ? m_s.size() : end + close.size();
        skipSuffix();
        return out;
    }

    // Consumes a whole number, including suffixes, digit separators and a signed exponent such as
    // 1e-5. The apostrophe in 1'000 must be taken here, or it would start a character literal.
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
            // Skips the escaped character too, so '\'' does not end at its middle quote.
            if (m_s[m_i] == '\\')
                ++m_i;
            ++m_i;
        }
        ++m_i;
    }

    // Held by reference: the array must outlive the lexer.
    const QByteArray &m_s;
    qsizetype m_i = 0;
    int m_line = 1;
};

bool isCall(const QByteArray &w)
{
    return w == "tt" || w == "ttArgs" || w == "tFix" || w == "ttSense";
}

bool isWrapper(const QByteArray &w)
{
    return w == "QStringLiteral" || w == "QString" || w == "QLatin1String" || w == "QStringView" ||
           w == "QLatin1StringView" || w == "QByteArrayLiteral";
}

// False for an index past the end, so callers may probe ahead freely. A negative index is not
// checked, which is why scanSource tests i > 0 before looking back.
bool punct(const QList<Token> &t, qsizetype i, const char *p)
{
    return i < t.size() && t[i].kind == Kind::Punct && t[i].value == p;
}

// A fixed text starting at token j: adjacent literals, possibly wrapped (QStringLiteral("..."),
// QString::fromUtf8("...")). Gives the index after it, or -1.
qsizetype fixedText(const QList<Token> &t, qsizetype j, QByteArray &text)
{
    text.clear();
    bool wrapped = false;
    if (j < t.size() && t[j].kind == Kind::Identifier && isWrapper(t[j].value)) {
        if (punct(t, j + 1, "::") && j + 2 < t.size() && t[j + 2].kind == Kind::Identifier)
            j += 2; // QString::fromUtf8
        if (!punct(t, j + 1, "("))
            return -1;
        wrapped = true;
        j += 2;
    }
    bool any = false;
    while (j < t.size() && t[j].kind == Kind::String) {
        text += t[j].value;
        any = true;
        ++j;
    }
    // The closing bracket must follow the literals at once, so a wrapper with a second argument is
    // refused.
    if (!any || (wrapped && !punct(t, j, ")")))
        return -1;
    return wrapped ? j + 1 : j;
}

// The "?" of a first argument "cond ? x : y" starting at token j (outside brackets), or -1.
qsizetype choiceMark(const QList<Token> &t, qsizetype j)
{
    // Brackets are counted so that only the call's own level matters: in tt(f(a, b) ? "x" : "y")
    // the inner comma is passed over, while a comma at depth 0 or the call's closing bracket ends
    // the search.
    int depth = 0;
    for (; j < t.size(); ++j) {
        if (t[j].kind != Kind::Punct)
            continue;
        const QByteArray &p = t[j].value;
        if (p == "(" || p == "[" || p == "{")
            ++depth;
        else if (p == ")" || p == "]" || p == "}") {
            if (--depth < 0)
                return -1;
        } else if (depth == 0 && (p == "," || p == ";"))
            return -1;
        else if (depth == 0 && p == "?")
            return j;
    }
    return -1;
}

// Tests for ideographs alone; a text of ASCII and Chinese punctuation, such as U+3002, does not
// count.
bool hasHan(const QString &text)
{
    for (const char32_t c : text.toUcs4()) {
        if ((c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0xF900 && c <= 0xFAFF))
            return true;
    }
    return false;
}

// The texts of one literal of a shown table: the literal, or in a table of lists (a bill type's
// steps, "保存,入库", which the program splits) each of its parts between ASCII commas.
void addTableTexts(QList<TextUse> &uses, const QString &literal, bool lists, const QString &fileName, int line)
{
    // The test applies to each part, so "保存,ok" in a list table yields only 保存. Parts are not
    // trimmed.
    for (const QString &part : lists ? literal.split(u',') : QStringList{literal}) {
        if (hasHan(part))
            uses.append({fileName, line, part});
    }
}
} // namespace

QList<TextUse> scanSource(const QByteArray &content, const QString &fileName)
{
    const QList<Token> t = Lexer(content).run();
    QList<TextUse> uses;
    bool inTable = false;
    bool lists = false;
    // Moves on by one token after a call instead of jumping past its arguments, so nested calls
    // are found as well: ttArgs("x %1", tt("y")) gives both texts.
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (t[i].kind == Kind::Directive) {
            if (t[i].value == "shown" || t[i].value == "shown lists") {
                inTable = true;
                lists = t[i].value != "shown";
            } else if (t[i].value == "end") {
                inTable = false;
            }
            continue;
        }
        if (inTable && t[i].kind == Kind::String) {
            QByteArray literal = t[i].value;
            const int line = t[i].line;
            // Adjacent literals are joined before any splitting, as the compiler joins them; the
            // use carries the line of the first. Advancing i keeps the later pieces from being
            // reported again.
            while (i + 1 < t.size() && t[i + 1].kind == Kind::String)
                literal += t[++i].value;
            addTableTexts(uses, QString::fromUtf8(literal), lists, fileName, line);
            continue;
        }
        if (t[i].kind != Kind::Identifier || !isCall(t[i].value) || !punct(t, i + 1, "("))
            continue;
        // Only member access is excluded; a qualified call such as ns::tt("x") is still taken.
        if (i > 0 && (punct(t, i - 1, ".") || punct(t, i - 1, "->")))
            continue;
        QByteArray text;
        if (const qsizetype end = fixedText(t, i + 2, text); end >= 0) {
            if (punct(t, end, ",") || punct(t, end, ")")) // a literal joined to something else is no fixed text
                uses.append({fileName, t[i].line, QString::fromUtf8(text)});
            continue;
        }
        // A choice of two fixed texts, tt(cond ? "a" : "b"): both are shown.
        const qsizetype ask = choiceMark(t, i + 2);
        QByteArray other;
        // Each step runs only if the one before succeeded, and nothing is added until both texts
        // and the token after them fit. With cond ? "a" : name, neither text is reported.
        const qsizetype first = ask < 0 ? -1 : fixedText(t, ask + 1, text);
        const qsizetype second = first < 0 || !punct(t, first, ":") ? -1 : fixedText(t, first + 1, other);
        if (second >= 0 && (punct(t, second, ",") || punct(t, second, ")"))) {
            uses.append({fileName, t[i].line, QString::fromUtf8(text)});
            uses.append({fileName, t[i].line, QString::fromUtf8(other)});
        }
    }
    return uses;
}

QStringList sourceFiles(const QString &dir)
{
    QStringList files;
    QDirIterator it(dir, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next());
    // The directory iterator promises no order, so sorting is what makes the result repeatable.
    std::sort(files.begin(), files.end());
    return files;
}
