/*
 * Reads JSON straight from a byte range, without building a tree unless one is asked for. begin()
 * checks the text and sets the cursor, the read calls then move that one cursor forward in
 * document order, and end() demands that nothing is left. Whatever the reader does not accept ends
 * in undecided(), which throws, so the outcome is left to the caller. The functions here also
 * include the slow paths for escaped strings and unusual numbers, and a small cache of short
 * texts.
 */
#include "generated/json/base/json_byte_reader.h"

#include "util/json_decode.h"
#include "util/json_depth.h"
#include "util/real_text.h"

#include <simdjson.h>

#include <algorithm>
#include <charconv>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Example: 0x20AC takes the three-byte branch and gives E2 82 AC. stringSlow joins surrogate pairs
// first and refuses single ones, so none is encoded here, and the largest value a pair can give is
// 0x10FFFF.
void appendUtf8(std::string &out, std::uint32_t cp)
{
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

} // namespace

// Integers beyond 2^53 may be rounded, as a double can't hold each of them.
double JsonByteReader::Number::asReal() const
{
    switch (type) {
    case Type::Integer:
        return double(integer);
    case Type::BigUnsigned:
        return double(big);
    case Type::Real:
        break;
    }
    return real;
}

JsonByteReader::JsonByteReader(const char *begin, const char *end, int maxDepth)
    : m_begin(begin), m_p(begin), m_end(end), m_maxDepth(maxDepth)
{
}

// Never returns, which is why the checks that call it go on without a return or an else.
void JsonByteReader::undecided()
{
    throw JsonBytesUndecided{};
}

void JsonByteReader::begin()
{
    // Outside its strings a text that is JSON holds no byte beyond ASCII, so checking the whole
    // text is checking its strings, as the parser does.
    if (!simdjson::validate_utf8(m_begin, std::size_t(m_end - m_begin)))
        undecided();
    // A byte order mark is skipped only here, at the very start; the length is tested first so
    // that the comparison stays inside the text.
    if (m_end - m_p >= 3 && std::memcmp(m_p, "\xEF\xBB\xBF", 3) == 0)
        m_p += 3;
    skipBlanks();
}

void JsonByteReader::end()
{
    skipBlanks();
    if (m_p != m_end)
        undecided();
}

const char *JsonByteReader::typeName(Kind kind)
{
    switch (kind) {
    case Kind::Null:
        return "null";
    case Kind::Boolean:
        return "boolean";
    case Kind::Number:
        return "number";
    case Kind::String:
        return "string";
    case Kind::Array:
        return "array";
    case Kind::Object:
        break;
    }
    return "object";
}

void JsonByteReader::enter()
{
    // Counts before comparing, so a limit of n admits n nested containers and refuses the next.
    // This also bounds the recursion of skipValue.
    if (++m_depth > m_maxDepth)
        undecided();
}

void JsonByteReader::expect(char c)
{
    skipBlanks();
    if (m_p >= m_end || *m_p != c)
        undecided();
    ++m_p;
}

void JsonByteReader::literal(const char *word, std::size_t n)
{
    // Only the word itself is compared. For "truex" the cursor stops at the x, and the next step
    // has to refuse it.
    if (std::size_t(m_end - m_p) < n || std::memcmp(m_p, word, n) != 0)
        undecided();
    m_p += n;
}

bool JsonByteReader::readBoolean()
{
    skipBlanks();
    if (m_p < m_end && *m_p == 't') {
        literal("true", 4);
        return true;
    }
    // Anything that does not start with t must be the word false, so a value of another kind ends
    // as undecided.
    literal("false", 5);
    return false;
}

bool JsonByteReader::objectBegin()
{
    expect('{');
    enter();
    skipBlanks();
    if (m_p < m_end && *m_p == '}') {
        // An empty object is finished here and gives its level back at once, because callers ask
        // objectNext only after a true result. Otherwise the cursor is left on the quote of the
        // first key, still unread.
        ++m_p;
        --m_depth;
        return false;
    }
    if (m_p >= m_end || *m_p != '"')
        undecided();
    return true;
}

void JsonByteReader::noteEnvelopeKey(std::string_view k)
{
    // Blanks go first so that the noted position is the first byte of the value. Nothing is read;
    // a repeated key overwrites the earlier position. m_envelope must be set when this is called.
    skipBlanks();
    if (k == "retCode")
        m_envelope->retCode = m_p;
    else if (k == "code")
        m_envelope->code = m_p;
    else if (k == "msg")
        m_envelope->msg = m_p;
    else if (k == "message")
        m_envelope->message = m_p;
}

bool JsonByteReader::arrayBegin()
{
    expect('[');
    enter();
    skipBlanks();
    if (m_p < m_end && *m_p == ']') {
        // As with an empty object: the level is returned here, since no arrayNext follows a false
        // result.
        ++m_p;
        --m_depth;
        return false;
    }
    return true;
}

// A string with escapes: undone into the scratch text, with the parser's rules for \u escapes
// (a high surrogate only with a low one after it).
std::string_view JsonByteReader::stringSlow(const char *start)
{
    // The bytes from start to the cursor hold no escape and are copied as they are. The returned
    // view points into m_scratch, so it holds only until the next string with escapes is read.
    m_scratch.assign(start, m_p);
    for (;;) {
        if (m_p >= m_end)
            undecided();
        const char c = *m_p;
        if (c == '"') {
            ++m_p;
            return m_scratch;
        }
        if (c != '\\')
            undecided(); // a control character
        if (m_end - m_p < 2)
            undecided();
        const char e = m_p[1];
        m_p += 2;
        switch (e) {
        case '"':
        case '\\':
        case '/':
            m_scratch += e;
            break;
        case 'b':
            m_scratch += '\b';
            break;
        case 'f':
            m_scratch += '\f';
            break;
        case 'n':
            m_scratch += '\n';
            break;
        case 'r':
            m_scratch += '\r';
            break;
        case 't':
            m_scratch += '\t';
            break;
        case 'u': {
            auto hex4 = [this]() -> std::uint32_t {
                if (m_end - m_p < 4)
                    undecided();
                std::uint32_t v = 0;
                for (int i = 0; i < 4; ++i) {
                    const int h = hexValue(m_p[i]);
                    if (h < 0)
                        undecided();
                    // Each digit moves the earlier ones up by four bits: 00E9 becomes 0xE9.
                    v = v << 4 | std::uint32_t(h);
                }
                m_p += 4;
                return v;
            };
            std::uint32_t cp = hex4();
            // A low surrogate is valid only as the second half of a pair, which the branch below
            // consumes.
            if (cp >= 0xDC00 && cp <= 0xDFFF)
                undecided();
            if (cp >= 0xD800 && cp <= 0xDBFF) {
                if (m_end - m_p < 2 || m_p[0] != '\\' || m_p[1] != 'u')
                    undecided();
                m_p += 2;
                const std::uint32_t low = hex4();
                if (low < 0xDC00 || low > 0xDFFF)
                    undecided();
                // Example: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
                cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
            }
            appendUtf8(m_scratch, cp);
            break;
        }
        default:
            undecided();
        }
        // The plain bytes up to the next special one are copied in one go, so each turn of the
        // loop starts at a quote, a backslash, a control character or the end.
        const char *run = plainRunEnd(m_p, m_end);
        m_scratch.append(m_p, run);
        m_p = run;
    }
}

// Every number the inline reader leaves: exponents, long digits, and what is no number.
JsonByteReader::Number JsonByteReader::numberSlow(const char *start)
{
    const char *s = start;
    const char *p = start;
    const bool negative = p < m_end && *p == '-';
    if (negative)
        ++p;
    if (p >= m_end || !isDigit(*p))
        undecided();
    std::uint64_t mantissa = 0;
    int intDigits = 0;
    // A leading zero stands alone: of "012" only the 0 is taken, and the digits left behind are
    // for the next step to refuse.
    if (*p == '0') {
        ++p;
        intDigits = 1;
    } else {
        while (p < m_end && isDigit(*p)) {
            // May wrap round on a long run of digits. The value is used only where the digit count
            // shows that it fitted: up to 18 digits for an integer, up to 19 for a real.
            mantissa = mantissa * 10 + std::uint64_t(*p - '0');
            ++intDigits;
            ++p;
        }
    }
    bool real = false;
    int fracDigits = 0;
    if (p < m_end && *p == '.') {
        real = true;
        ++p;
        if (p >= m_end || !isDigit(*p))
            undecided();
        while (p < m_end && isDigit(*p)) {
            mantissa = mantissa * 10 + std::uint64_t(*p - '0');
            ++fracDigits;
            ++p;
        }
    }
    int exponent = 0;
    if (p < m_end && (*p == 'e' || *p == 'E')) {
        real = true;
        ++p;
        bool minus = false;
        if (p < m_end && (*p == '+' || *p == '-')) {
            minus = *p == '-';
            ++p;
        }
        if (p >= m_end || !isDigit(*p))
            undecided();
        while (p < m_end && isDigit(*p)) {
            // The cap keeps the int from overflowing on endless exponent digits. It can't change a
            // result, as such an exponent is far outside the exact range below and from_chars
            // reads the text anew.
            exponent = std::min(exponent * 10 + (*p - '0'), 1000000);
            ++p;
        }
        if (minus)
            exponent = -exponent;
    }
    m_p = p;
    Number n;
    if (!real) {
        // Eighteen digits fit qint64 with either sign, so no range test is needed.
        if (intDigits <= 18) {
            n.integer = negative ? -qint64(mantissa) : qint64(mantissa);
            return n;
        }
        // As the parser: an integer within 64 bits stays one, a bigger one is a real.
        std::uint64_t magnitude = 0;
        const auto [end, ec] = std::from_chars(s + (negative ? 1 : 0), p, magnitude);
        if (ec == std::errc() && end == p) {
            if (!negative && magnitude <= std::uint64_t(INT64_MAX)) {
                n.integer = qint64(magnitude);
                return n;
            }
            if (!negative) {
                n.type = Number::Type::BigUnsigned;
                n.big = magnitude;
                return n;
            }
            // Only a negative number gets here. Its magnitude may be one more than INT64_MAX, and
            // subtracting in unsigned arithmetic reaches the smallest qint64 without a signed
            // overflow. A larger magnitude falls through and becomes a real.
            if (magnitude <= std::uint64_t(INT64_MAX) + 1) {
                n.integer = qint64(0 - magnitude);
                return n;
            }
        }
    } else if (intDigits + fracDigits <= 19 && mantissa <= (std::uint64_t(1) << 53)) {
        // Both factors are exact doubles, so the one rounding is the correct one.
        const int e10 = exponent - fracDigits;
        // 10^22 is the largest power of ten a double holds exactly. Example: 1.5e3 has mantissa 15
        // and one fraction digit, so e10 is 2 and the result 15 * 100 = 1500; 0.25 gives 25 / 100.
        if (e10 >= -22 && e10 <= 22) {
            double d = double(mantissa);
            d = e10 < 0 ? d / kExactPowers[-e10] : d * kExactPowers[e10];
            n.type = Number::Type::Real;
            n.real = negative ? -d : d;
            return n;
        }
    }
    double d = 0;
    const auto [end, ec] = std::from_chars(s, p, d);
    // Out of range: the parser refuses an overflow and keeps an underflow, so the tree decides.
    if (ec != std::errc() || end != p)
        undecided();
    n.type = Number::Type::Real;
    n.real = d;
    return n;
}

// Passes over a value by reading it in full, so a malformed value is refused even where its
// content is not wanted.
void JsonByteReader::skipValue()
{
    switch (peek()) {
    case Kind::Null:
        takeNull();
        return;
    case Kind::Boolean:
        readBoolean();
        return;
    case Kind::Number:
        readNumber();
        return;
    case Kind::String:
        readString();
        return;
    case Kind::Array:
        // A true result promises at least one element, hence the test after the body.
        if (arrayBegin()) {
            do
                skipValue();
            while (arrayNext());
        }
        return;
    case Kind::Object:
        if (objectBegin()) {
            do {
                key();
                skipValue();
            } while (objectNext());
        }
        return;
    }
}

Json JsonByteReader::readTree()
{
    skipBlanks();
    // Taken after the blanks, so that the range given to the parser is exactly the value.
    // skipValue finds its end and has already applied the depth limit.
    const char *start = m_p;
    skipValue();
    return Json::parse(start, m_p);
}

Json JsonByteReader::readMap(const char *key, std::string_view holder)
{
    const Kind kind = peek();
    if (kind != Kind::Object) {
        // The value is passed over before the failure is thrown, so a caller that catches it can
        // go on with the next key. For a number under "data" of a holder X the message reads:
        // "data" of X: expected a JSON object, got number.
        skipValue();
        JsonConvertDetail::fail(std::string("\"") + key + "\" of " + std::string(holder) +
                                    ": expected a JSON object, got " + typeName(kind),
                                "#0 " + std::string(holder) + "FromJson");
    }
    return readTree();
}

// Repeated short texts share one QString instead of being converted each time. Each text has one
// possible slot, and a different text that falls into it replaces the one kept there.
QString JsonByteReader::text(std::string_view utf8)
{
    const std::size_t n = utf8.size();
    if (n > kCachedTextBytes)
        return JsonByteDetail::textOf(utf8);
    // The table is made at the first short text, so a reader that meets none does not pay for it.
    if (!m_texts)
        m_texts = std::make_unique<CachedText[]>(kCachedTexts);
    alignas(16) char bytes[32] = {};
#if defined(__SSE2__)
    __m128i lo, hi;
    // Texts inside the answer are read as two blocks, the bytes after the text masked away.
    if (utf8.data() >= m_begin && m_end - utf8.data() >= 32) {
        // Comparing the length with each byte's index gives a mask: for a length of 3, bytes 0 to
        // 2 are kept and the rest become zero.
        const __m128i count = _mm_set1_epi8(char(n));
        lo = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i *>(utf8.data())),
                           _mm_cmpgt_epi8(count, _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15)));
        hi = _mm_and_si128(
            _mm_loadu_si128(reinterpret_cast<const __m128i *>(utf8.data() + 16)),
            _mm_cmpgt_epi8(count, _mm_setr_epi8(16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31)));
    } else {
        // A text in the scratch buffer, or too near the end of the answer, is copied into the
        // zeroed block first, since loading 32 bytes from its own place could read past the memory
        // it lies in.
        std::memcpy(bytes, utf8.data(), n);
        lo = _mm_load_si128(reinterpret_cast<const __m128i *>(bytes));
        hi = _mm_load_si128(reinterpret_cast<const __m128i *>(bytes + 16));
    }
    // The hash only picks the slot. It leaves out bytes 24 to 31, which is harmless because a hit
    // is decided by comparing all the bytes.
    const std::uint64_t h = std::uint64_t(_mm_cvtsi128_si64(lo)) * 0x9E3779B97F4A7C15ULL ^
                            std::uint64_t(_mm_cvtsi128_si64(_mm_unpackhi_epi64(lo, lo))) * 0xC2B2AE3D27D4EB4FULL ^
                            std::uint64_t(_mm_cvtsi128_si64(hi)) * 0x165667B19E3779F9ULL ^ n;
    CachedText &e = m_texts[(h >> 56) % kCachedTexts];
    const __m128i *kept = reinterpret_cast<const __m128i *>(e.bytes);
    // The size is compared too, because the padding is zero: a text ending in a zero byte would
    // otherwise match the shorter one.
    if (e.size == n && _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(lo, _mm_load_si128(kept)),
                                                       _mm_cmpeq_epi8(hi, _mm_load_si128(kept + 1)))) == 0xFFFF)
        return e.value;
    _mm_store_si128(reinterpret_cast<__m128i *>(e.bytes), lo);
    _mm_store_si128(reinterpret_cast<__m128i *>(e.bytes + 16), hi);
#else
    std::memcpy(bytes, utf8.data(), n);
    std::uint64_t head = 0, tail = 0;
    std::memcpy(&head, bytes, 8);
    std::memcpy(&tail, bytes + 16, 8);
    // Mixes other bytes than the SSE2 branch, so slots may differ between builds, but the returned
    // text does not.
    const std::uint64_t h = head * 0x9E3779B97F4A7C15ULL ^ tail * 0xC2B2AE3D27D4EB4FULL ^ n;
    CachedText &e = m_texts[(h >> 56) % kCachedTexts];
    if (e.size == n && std::memcmp(e.bytes, bytes, sizeof bytes) == 0)
        return e.value;
    std::memcpy(e.bytes, bytes, sizeof bytes);
#endif
    e.size = static_cast<unsigned char>(n);
    e.value = JsonByteDetail::textOf(utf8);
    return e.value;
}

void JsonByteReader::Failures::add(int field, RecordReadError error)
{
    m_list.emplace_back(field, std::move(error));
}

void JsonByteReader::Failures::clear(int field)
{
    // Drops each failure noted for the field, however many there are, and keeps the order of the
    // others.
    m_list.erase(std::remove_if(m_list.begin(), m_list.end(), [field](const auto &f) { return f.first == field; }),
                 m_list.end());
}

void JsonByteReader::Failures::rethrowFirst() const
{
    // First means the lowest field number, not the earliest in the text; of two failures for one
    // field the one added first wins. The list must not be empty, as the result is used without a
    // test.
    const auto first =
        std::min_element(m_list.begin(), m_list.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    throw first->second;
}

namespace JsonByteDetail {

std::string numberText(const JsonByteReader::Number &n)
{
    switch (n.type) {
    case JsonByteReader::Number::Type::Integer:
        return std::to_string(n.integer);
    case JsonByteReader::Number::Type::BigUnsigned:
        // Goes through a double, so an integer above INT64_MAX may lose its last digits in the
        // text.
        return realToText(double(n.big));
    case JsonByteReader::Number::Type::Real:
        break;
    }
    return realToText(n.real);
}

QString textOf(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

Result<Json> treeOfText(std::string_view text)
{
    // Parses with the fixed limit kMaxJsonDepth, not with the limit of a reader, and reports a
    // failure in the Result.
    return decodeJsonText(QByteArrayView(text.data(), qsizetype(text.size())), kMaxJsonDepth);
}

} // namespace JsonByteDetail
