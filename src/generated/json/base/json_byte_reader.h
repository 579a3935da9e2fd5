#pragma once

// Reading records straight from an answer's bytes, in one pass, with the conversions of the tree
// reader (json_convert.h): the generated `X::readBytes` walk an object's members as they come and
// convert each value here. Only the generated sources and the answer path include this header.
//
// The reader takes exactly the texts the tree parser takes. What it cannot decide itself (text
// that is no JSON, nesting beyond the limit, a real beyond the range of doubles) ends the reading
// with JsonBytesUndecided, and the caller decodes the text as a tree instead, which gives the
// exact value or message. Values that are rare in answers and need the tree's own conversion (a
// list or object where a text is wanted, a "Map" or "Any" field, a hand-written record type) get
// a tree of their own bytes only.

#include "generated/json/base/json_convert.h"
#include "util/json_depth.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The reading cannot decide the text; the tree must. Deliberately no std::exception, so that no
// conversion absorbs it.
struct JsonBytesUndecided
{
};

class JsonByteReader
{
public:
    // A key as a generated reader guesses it: its bytes and its closing quote, zeros after; keys
    // of 31 bytes and more are never guessed.
    struct KeyText
    {
        char bytes[32];
        unsigned char size;
    };

    // The kind of the value that starts at the current position.
    enum class Kind : unsigned char
    {
        Null,
        Boolean,
        Number,
        String,
        Array,
        Object
    };

    // A number as the tree parser keeps it: an integer within 64 bits, an unsigned one beyond the
    // signed range, or a real.
    struct Number
    {
        enum class Type : unsigned char
        {
            Integer,
            BigUnsigned,
            Real
        } type = Type::Integer;
        qint64 integer = 0;
        std::uint64_t big = 0;
        double real = 0;
        double asReal() const;
    };

    // The text [begin, end). It must stay alive and unchanged while the reader reads it.
    JsonByteReader(const char *begin, const char *end, int maxDepth = kMaxJsonDepth);

    // Checks the whole text's encoding and skips a byte order mark and blanks; call once first.
    void begin();
    // Only blanks may follow the value that was read.
    void end();

    Kind peek();
    const char *pos() const { return m_p; }
    // Back to where a value started; the nesting is what it was there.
    void rewind(const char *to, int depth)
    {
        m_p = to;
        m_depth = depth;
    }
    int depth() const { return m_depth; }

    // An object: objectBegin consumes "{" and tells whether a member follows; key() reads its key
    // and the ":", objectNext the "," (true) or the closing "}" (false).
    bool objectBegin();
    std::string_view key();
    // The index of the next key among `keys`, trying `guess` first: the objects of one list
    // mostly repeat their keys' order, and a guessed key is compared with the text in place
    // instead of being scanned and looked up. Any other key is read and given to `lookup`; -1 is
    // a key none of them.
    int keyIndex(const KeyText *keys, int guess, int (*lookup)(std::string_view));
    bool objectNext();
    bool arrayBegin();
    bool arrayNext();

    // Consumes a null, if one is next.
    bool takeNull();
    bool readBoolean();
    Number readNumber();
    // The text of a string, escapes undone; valid until the next string is read.
    std::string_view readString();
    // A string's text as a QString. Short texts met before in this reading come as copies of the
    // same QString (they share its characters), as lists repeat their units, names and dates.
    QString text(std::string_view utf8);
    // Consumes any value, checking it as the parser would.
    void skipValue();
    // The value that starts here as a tree of its own.
    Json readTree();

    // The type name the tree gives a value of this kind ("number", "string", ...).
    static const char *typeName(Kind kind);

    // The value at the current position read as T, with the dispatcher's conversions: nothing for
    // null and for a value that converts to nothing (with the dispatcher's debug line).
    template <class T> std::optional<T> convert();
    // A field of `holder` read as T: as convert, except that a list or an object where a text,
    // number, boolean or date belongs fails the record (JsonConvert::field).
    template <class T> std::optional<T> field(const char *key, std::string_view holder);
    // A hand-written record type, or anything the tree converts better: through a tree of the
    // value's bytes.
    template <class T> std::optional<T> convertViaTree() { return jsonConvert().convert<T>(readTree()); }
    // A list field of a record, as JsonConvert::readList.
    template <class E> QList<E> readList(const char *key, std::string_view holder);
    // A "Map" field: an object as a tree; any other value ends the reader.
    Json readMap(const char *key, std::string_view holder);

    // Reports the members "retCode", "code", "msg" and "message" of the top object (their last
    // occurrence) while a record reads it: the envelope reads them afterwards.
    struct EnvelopeKeys
    {
        const char *retCode = nullptr;
        const char *code = nullptr;
        const char *msg = nullptr;
        const char *message = nullptr;
    };
    void watchEnvelope(EnvelopeKeys *keys) { m_envelope = keys; }

    // The failures met while one object was read, by the declared index of the field: the first
    // one in declared order ends the reader, as the tree reader, which converts in that order.
    class Failures
    {
    public:
        void add(int field, RecordReadError error);
        void clear(int field);
        bool any() const { return !m_list.empty(); }
        [[noreturn]] void rethrowFirst() const;

    private:
        std::vector<std::pair<int, RecordReadError>> m_list;
    };

    [[noreturn]] static void undecided();

    // Builds a record straight in a list's storage (a conversion gives the prvalue in place).
    template <class X> struct InPlace
    {
        JsonByteReader &in;
        operator X() const { return X::readBytes(in); }
    };

private:
    void skipBlanks()
    {
        while (m_p < m_end && static_cast<unsigned char>(*m_p) <= 0x20 &&
               (*m_p == ' ' || *m_p == '\n' || *m_p == '\r' || *m_p == '\t'))
            ++m_p;
    }
    // The powers of ten a double holds exactly.
    static constexpr double kExactPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                              1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

    void enter();
    void expect(char c);
    void literal(const char *word, std::size_t n);
    std::string_view stringSlow(const char *start);
    Number numberSlow(const char *start);
    void noteEnvelopeKey(std::string_view key);
    // Runs read, a record reader of the value here; when it fails, the value is skipped and the
    // failure is the dispatcher's debug line for X, as when a conversion absorbs it.
    template <class X, class Read> bool absorbingFailure(Read read);
    // A value where a record X is wanted that is no object: skipped, with the dispatcher's line.
    template <class X> void skipNoObject(Kind kind);

    // The first byte at or after p that ends a plain run of a string: a quote, a backslash or a
    // control character; end when there is none.
    static const char *plainRunEnd(const char *p, const char *end)
    {
#if defined(__SSE2__)
        const __m128i quote = _mm_set1_epi8('"');
        const __m128i backslash = _mm_set1_epi8('\\');
        const __m128i control = _mm_set1_epi8(0x1F);
        while (end - p >= 16) {
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
            const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(x, quote), _mm_cmpeq_epi8(x, backslash)),
                                             _mm_cmpeq_epi8(_mm_min_epu8(x, control), x));
            const int mask = _mm_movemask_epi8(hit);
            if (mask != 0)
                return p + __builtin_ctz(unsigned(mask));
            p += 16;
        }
#endif
        while (p < end && *p != '"' && *p != '\\' && static_cast<unsigned char>(*p) >= 0x20)
            ++p;
        return p;
    }

    static constexpr std::size_t kCachedTextBytes = 24;
    static constexpr int kCachedTexts = 256;
    struct CachedText
    {
        alignas(16) char bytes[32] = {}; // the text, zeros after
        unsigned char size = 0xFF;       // none kept
        QString value;
    };

    const char *m_begin;
    const char *m_p;
    const char *m_end;
    int m_depth = 0;
    int m_maxDepth;
    EnvelopeKeys *m_envelope = nullptr;
    std::string m_scratch;
    std::unique_ptr<CachedText[]> m_texts;
};

inline JsonByteReader::Kind JsonByteReader::peek()
{
    skipBlanks();
    if (m_p < m_end) {
        switch (*m_p) {
        case '"':
            return Kind::String;
        case '{':
            return Kind::Object;
        case '[':
            return Kind::Array;
        case 'n':
            return Kind::Null;
        case 't':
        case 'f':
            return Kind::Boolean;
        case '-':
        case '0':
        case '1':
        case '2':
        case '3':
        case '4':
        case '5':
        case '6':
        case '7':
        case '8':
        case '9':
            return Kind::Number;
        default:
            break;
        }
    }
    undecided();
}

inline bool JsonByteReader::takeNull()
{
    skipBlanks();
    if (m_p >= m_end || *m_p != 'n')
        return false;
    literal("null", 4);
    return true;
}

inline std::string_view JsonByteReader::readString()
{
    skipBlanks();
    if (m_p >= m_end || *m_p != '"')
        undecided();
    const char *start = ++m_p;
    const char *p = plainRunEnd(start, m_end);
    if (p < m_end && *p == '"') {
        m_p = p + 1;
        return {start, std::size_t(p - start)};
    }
    m_p = p;
    return stringSlow(start);
}

inline std::string_view JsonByteReader::key()
{
    const std::string_view k = readString();
    skipBlanks();
    if (m_p >= m_end || *m_p != ':')
        undecided();
    ++m_p;
    if (m_envelope && m_depth == 1) [[unlikely]]
        noteEnvelopeKey(k);
    return k;
}

inline int JsonByteReader::keyIndex(const KeyText *keys, int guess, int (*lookup)(std::string_view))
{
    // objectBegin and objectNext leave the position at the key's opening quote.
    if (guess >= 0) {
        const KeyText &k = keys[guess];
        const char *p = m_p + 1;
        bool same;
#if defined(__SSE2__)
        if (m_end - p >= 32) {
            const __m128i *text = reinterpret_cast<const __m128i *>(p);
            const __m128i *key = reinterpret_cast<const __m128i *>(k.bytes);
            const unsigned equal =
                unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(text), _mm_loadu_si128(key)))) |
                unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(text + 1), _mm_loadu_si128(key + 1)))) << 16;
            const unsigned needed = (1u << (k.size + 1)) - 1;
            same = (equal & needed) == needed;
        } else
#endif
            same = std::size_t(m_end - p) > k.size && std::memcmp(p, k.bytes, std::size_t(k.size) + 1) == 0;
        if (same) {
            m_p = p + k.size + 1;
            skipBlanks();
            if (m_p >= m_end || *m_p != ':')
                undecided();
            ++m_p;
            if (m_envelope && m_depth == 1) [[unlikely]]
                noteEnvelopeKey(std::string_view(k.bytes, k.size));
            return guess;
        }
    }
    return lookup(key());
}

inline bool JsonByteReader::objectNext()
{
    skipBlanks();
    if (m_p < m_end) {
        if (*m_p == ',') {
            ++m_p;
            skipBlanks();
            if (m_p < m_end && *m_p == '"')
                return true;
        } else if (*m_p == '}') {
            ++m_p;
            --m_depth;
            return false;
        }
    }
    undecided();
}

inline bool JsonByteReader::arrayNext()
{
    skipBlanks();
    if (m_p < m_end) {
        if (*m_p == ',') {
            ++m_p;
            return true;
        }
        if (*m_p == ']') {
            ++m_p;
            --m_depth;
            return false;
        }
    }
    undecided();
}

// Plain integers and decimals up to 19 digits inline; everything else in numberSlow.
inline JsonByteReader::Number JsonByteReader::readNumber()
{
    skipBlanks();
    const char *s = m_p;
    const char *p = m_p;
    const bool negative = p < m_end && *p == '-';
    p += negative;
    std::uint64_t mantissa = 0;
    const char *digits = p;
    while (p < m_end && static_cast<unsigned char>(*p - '0') < 10)
        mantissa = mantissa * 10 + std::uint64_t(*p++ - '0');
    const std::ptrdiff_t intDigits = p - digits;
    if (intDigits == 0 || intDigits > 18 || (intDigits > 1 && *digits == '0'))
        return numberSlow(s);
    Number n;
    if (p < m_end && *p == '.') {
        const char *fraction = ++p;
        while (p < m_end && static_cast<unsigned char>(*p - '0') < 10)
            mantissa = mantissa * 10 + std::uint64_t(*p++ - '0');
        const std::ptrdiff_t fracDigits = p - fraction;
        if (fracDigits == 0 || intDigits + fracDigits > 15 || (p < m_end && (*p == 'e' || *p == 'E')))
            return numberSlow(s);
        // Below 10^15 both factors are exact doubles, so the one rounding is the correct one.
        const double d = double(mantissa) / kExactPowers[fracDigits];
        n.type = Number::Type::Real;
        n.real = negative ? -d : d;
        m_p = p;
        return n;
    }
    if (p < m_end && (*p == 'e' || *p == 'E'))
        return numberSlow(s);
    n.integer = negative ? -qint64(mantissa) : qint64(mantissa);
    m_p = p;
    return n;
}

namespace JsonByteDetail {
// textForm of a number (digits, or the shortest real).
std::string numberText(const JsonByteReader::Number &n);
QString textOf(std::string_view utf8);
// The text decoded as a tree, as an answer's text is: the value, or the parser's message.
Result<Json> treeOfText(std::string_view text);
} // namespace JsonByteDetail

template <class X, class Read> bool JsonByteReader::absorbingFailure(Read read)
{
    const char *start = m_p;
    const int depth = m_depth;
    try {
        read();
        return true;
    } catch (const RecordReadError &e) {
        rewind(start, depth);
        skipValue();
        JsonConvertDetail::absorbed(JsonConvertDetail::typeName<X>(), e);
    } catch (const std::exception &e) {
        rewind(start, depth);
        skipValue();
        JsonConvertDetail::absorbed(JsonConvertDetail::typeName<X>(), RecordReadError{e.what(), "#0 JsonConvert::convert"});
    }
    return false;
}

template <class X> void JsonByteReader::skipNoObject(Kind kind)
{
    skipValue();
    JsonConvertDetail::debugLine(JsonConvertDetail::typeName<X>(),
                                 RecordReadError{std::string("expected a JSON object for ") +
                                                     std::string(X::kTypeName) + ", got " + typeName(kind),
                                                 "#0 JsonConvert::asT"});
}

template <class T> std::optional<T> JsonByteReader::convert()
{
    using namespace JsonConvertDetail;
    const Kind kind = peek();
    if (kind == Kind::Null) {
        takeNull();
        return std::nullopt;
    }
    if constexpr (kScalar<T>) {
        // A list or an object is no text, number, boolean or date, whatever its text form.
        if (kind == Kind::Array || kind == Kind::Object) {
            skipValue();
            debugLine(JsonConvertDetail::typeName<T>(), RecordReadError{mismatch<T>(typeName(kind)), "#0 JsonConvert::convert"});
            return std::nullopt;
        }
    }
    if constexpr (std::is_same_v<T, QString>) {
        switch (kind) {
        case Kind::String:
            return text(readString());
        case Kind::Number:
            return QString::fromStdString(JsonByteDetail::numberText(readNumber()));
        default:
            return readBoolean() ? QStringLiteral("true") : QStringLiteral("false");
        }
    } else if constexpr (std::is_same_v<T, qint64>) {
        switch (kind) {
        case Kind::Number: {
            const Number n = readNumber();
            if (n.type == Number::Type::Integer)
                return n.integer;
            return truncateReal(n.asReal());
        }
        case Kind::String: {
            const std::string_view s = readString();
            if (auto i = parseWholeNumber(s))
                return i;
            if (auto d = parseReal(s))
                return truncateReal(*d);
            return std::nullopt;
        }
        default:
            // The text form of a boolean reads as no number.
            skipValue();
            return std::nullopt;
        }
    } else if constexpr (std::is_same_v<T, double>) {
        switch (kind) {
        case Kind::Number:
            return readNumber().asReal();
        case Kind::String: {
            const std::string_view s = readString();
            if (auto d = parseReal(s))
                return *d;
            debugLine("double", RecordReadError{"invalid real \"" + std::string(s) + "\"", "#0 JsonConvert::asT"});
            return std::nullopt;
        }
        default: {
            const std::string s = readBoolean() ? "true" : "false";
            debugLine("double", RecordReadError{"invalid real \"" + s + "\"", "#0 JsonConvert::asT"});
            return std::nullopt;
        }
        }
    } else if constexpr (std::is_same_v<T, bool>) {
        switch (kind) {
        case Kind::Boolean:
            return readBoolean();
        case Kind::Number: {
            const Number n = readNumber();
            return n.type == Number::Type::Integer && n.integer == 1;
        }
        default: {
            const std::string_view s = readString();
            return s == "1" || s == "true";
        }
        }
    } else if constexpr (std::is_same_v<T, QDateTime>) {
        if (kind != Kind::String)
            return convertViaTree<T>();
        const std::string s(readString());
        try {
            return dateTimeOfText(s);
        } catch (const RecordReadError &e) {
            debugLine("DateTime", e);
        }
        return std::nullopt;
    } else if constexpr (std::is_same_v<T, Json>) {
        return convertViaTree<T>();
    } else if constexpr (JsonRecord<T> && requires(JsonByteReader & in) { T::readBytes(in); }) {
        std::optional<T> out;
        if (kind != Kind::Object)
            skipNoObject<T>(kind);
        else
            absorbingFailure<T>([&] { out.emplace(T::readBytes(*this)); });
        return out;
    } else {
        return convertViaTree<T>();
    }
}

template <class T> std::optional<T> JsonByteReader::field(const char *key, std::string_view holder)
{
    if constexpr (JsonConvertDetail::kScalar<T>) {
        const Kind kind = peek();
        if (kind == Kind::Array || kind == Kind::Object)
            JsonConvertDetail::failMismatch(key, holder, JsonConvertDetail::mismatch<T>(typeName(kind)));
    }
    return convert<T>();
}

template <class E> QList<E> JsonByteReader::readList(const char *key, std::string_view holder)
{
    using Detail = JsonConvertDetail::IsOptional<E>;
    const Kind kind = peek();
    if (kind != Kind::Array) {
        skipValue();
        JsonConvertDetail::fail(std::string("\"") + key + "\" of " + std::string(holder) + ": expected a list, got " +
                                    typeName(kind),
                                "#0 " + std::string(holder) + "FromJson");
    }
    QList<E> out;
    if (!arrayBegin())
        return out;
    do {
        if constexpr (JsonRecord<E> && requires(JsonByteReader & in) { E::readBytes(in); }) {
            // A record is built in the list's own storage; when it cannot be read, the list fails
            // as when its element converts to nothing.
            const Kind element = peek();
            if (element == Kind::Object) {
                if (absorbingFailure<E>([&] { out.emplaceBack(InPlace<E>{*this}); }))
                    continue;
            } else if (element == Kind::Null) {
                takeNull();
            } else {
                skipNoObject<E>(element);
            }
            JsonConvertDetail::fail(std::string("\"") + key + "\" of " + std::string(holder) +
                                        ": a list element converted to nothing",
                                    "#0 " + std::string(holder) + "FromJson");
        } else if constexpr (Detail::value) {
            out.push_back(convert<typename Detail::Inner>());
        } else {
            auto v = convert<E>();
            if (!v)
                JsonConvertDetail::fail(std::string("\"") + key + "\" of " + std::string(holder) +
                                            ": a list element converted to nothing",
                                        "#0 " + std::string(holder) + "FromJson");
            out.push_back(std::move(*v));
        }
    } while (arrayNext());
    return out;
}

// Reads a record from a whole JSON text, as X::fromJson reads the decoded text: the record, or
// the failure that ended its reader, or the message of a text that is no JSON (the tree's).
template <class X> Result<X> recordFromBytes(std::string_view text)
{
    JsonByteReader in(text.data(), text.data() + text.size());
    try {
        in.begin();
        const char *start = in.pos();
        const int depth = in.depth();
        std::optional<RecordReadError> failed;
        std::optional<X> record;
        try {
            record = X::readBytes(in);
        } catch (const RecordReadError &e) {
            failed = e;
            in.rewind(start, depth);
            in.skipValue();
        }
        in.end();
        if (failed)
            return makeError(QString::fromStdString(failed->message));
        return std::move(*record);
    } catch (const JsonBytesUndecided &) {
    }
    Result<Json> tree = JsonByteDetail::treeOfText(text);
    if (!tree.ok())
        return tree.error();
    return X::fromJson(*tree);
}

// Reads a whole JSON text that is a list of records, as JsonConvert::fromJsonAsTChecked reads
// the decoded text into a QList<X>: every element must be an object (checked before any element
// is read), and a failure of an element's reader fails the list.
template <class X> Result<std::optional<QList<X>>> recordListFromBytes(std::string_view text)
{
    JsonByteReader in(text.data(), text.data() + text.size());
    try {
        in.begin();
        if (in.peek() == JsonByteReader::Kind::Array) {
            std::optional<RecordReadError> readerFailed;
            std::optional<std::string> notObject;
            QList<X> out;
            if (in.arrayBegin()) {
                do {
                    const JsonByteReader::Kind kind = in.peek();
                    if (kind != JsonByteReader::Kind::Object) {
                        if (!notObject)
                            notObject =
                                std::string("a list element is no JSON object but ") + JsonByteReader::typeName(kind);
                        in.skipValue();
                        continue;
                    }
                    if (notObject || readerFailed) {
                        in.skipValue();
                        continue;
                    }
                    const char *start = in.pos();
                    const int depth = in.depth();
                    try {
                        out.emplaceBack(JsonByteReader::InPlace<X>{in});
                    } catch (const RecordReadError &e) {
                        readerFailed = e;
                        in.rewind(start, depth);
                        in.skipValue();
                    }
                } while (in.arrayNext());
            }
            in.end();
            if (notObject)
                return makeError(QString::fromStdString(*notObject));
            if (readerFailed)
                return makeError(QString::fromStdString(readerFailed->message));
            return std::optional<QList<X>>(std::move(out));
        }
    } catch (const JsonBytesUndecided &) {
    }
    Result<Json> tree = JsonByteDetail::treeOfText(text);
    if (!tree.ok())
        return tree.error();
    return JsonConvert::fromJsonAsTChecked<QList<X>>(*tree);
}
