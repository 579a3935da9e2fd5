/*
 * Converts decoded JSON values to text, integers, reals, dates and booleans, and keeps the table
 * that finds a record factory by type name. JsonByteReader calls the same text parsers, so
 * changing parseWholeNumber, parseReal, truncateReal or dateTimeOfText changes both ways of
 * reading. The parsers answer unusable input with an empty optional, while toReal and
 * dateTimeOfText throw RecordReadError through fail. A failure that a conversion swallows goes to
 * absorbed, which logs it and also counts it while an AnswerReading is alive on the thread.
 */
#include "generated/json/base/json_convert.h"

#include "util/real_text.h"

#include <QDebug>

#include <charconv>
#include <algorithm>
#include <cmath>

JsonConvertClassCollection::JsonConvertClassCollection()
{
    const RecordRow *rows = recordRows();
    const std::size_t n = recordRowCount();
    m_factoryByTypeName.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
        m_factoryByTypeName.emplace(rows[i].name, rows[i].factory);
}

// Gives a null factory for an unknown name, so test the result before calling it.
RecordFactory JsonConvertClassCollection::operator[](std::string_view name) const
{
    auto it = m_factoryByTypeName.find(name);
    return it == m_factoryByTypeName.end() ? nullptr : it->second;
}

// Makes `into` the thread's counter and remembers the one it displaced, which lets readings nest.
// `into` must outlive this object, and nested readings must end in reverse order on the thread
// that began them, or the wrong counter is put back.
AnswerReading::AnswerReading(AbsorbedFailures &into) : m_previous(nullptr)
{
    m_previous = JsonConvertDetail::swapCounting(&into);
}

AnswerReading::~AnswerReading()
{
    JsonConvertDetail::swapCounting(m_previous);
}

const JsonConvert &JsonConvert::instance()
{
    static const JsonConvert converter;
    return converter;
}

namespace JsonConvertDetail {

namespace {

// A fixed set that ignores the locale. It includes form feed and vertical tab, which JSON itself
// does not count as blanks.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Lists and objects are written without recursion, so a deeply nested value cannot exhaust the
// stack; texts inside them go without quotes.
void appendTextForm(std::string &out, const Json &root)
{
    // One open list or object, with the index of its next child to write. It points into the
    // caller's tree, which must not change during the walk.
    struct Frame
    {
        const Json *container;
        std::size_t index;
    };
    std::vector<Frame> stack;
    auto emitScalar = [&out](const Json &v) {
        switch (v.type()) {
        case Json::value_t::string:
            out += v.get_ref<const std::string &>();
            break;
        case Json::value_t::boolean:
            out += v.get<bool>() ? "true" : "false";
            break;
        case Json::value_t::number_integer:
            out += std::to_string(v.get<std::int64_t>());
            break;
        case Json::value_t::number_unsigned:
            // Above INT64_MAX the digits come from a double, so low digits of such a number can be
            // lost.
            if (v.get<std::uint64_t>() <= std::uint64_t(INT64_MAX))
                out += std::to_string(v.get<std::uint64_t>());
            else
                out += realToText(double(v.get<std::uint64_t>()));
            break;
        case Json::value_t::number_float:
            out += realToText(v.get<double>());
            break;
        default:
            out += "null";
            break;
        }
    };
    auto open = [&](const Json &v) {
        if (v.is_array() || v.is_object()) {
            out += v.is_array() ? '[' : '{';
            stack.push_back({&v, 0});
        } else {
            emitScalar(v);
        }
    };
    // For example, {"a":[1,"x"]} comes out as {a: [1, x]}. A scalar root pushes no frame, so the
    // loop below does not run.
    open(root);
    while (!stack.empty()) {
        Frame &f = stack.back();
        const Json &c = *f.container;
        if (f.index >= c.size()) {
            out += c.is_array() ? ']' : '}';
            stack.pop_back();
            continue;
        }
        if (f.index > 0)
            out += ", ";
        // The index must advance before open(): its push_back may reallocate the stack and leave
        // `f` dangling. `c` stays valid because it refers to the tree, not to the frame.
        const std::size_t i = f.index++;
        if (c.is_array()) {
            open(c.get_ref<const Json::array_t &>()[i]);
        } else {
            // Adding an offset to begin() needs random access iterators, so this relies on an
            // object type that stores its members in a sequence.
            const auto &entry = *(c.get_ref<const Json::object_t &>().begin() + std::ptrdiff_t(i));
            out += entry.first;
            out += ": ";
            open(entry.second);
        }
    }
}

} // namespace

std::string textForm(const Json &value)
{
    std::string out;
    appendTextForm(out, value);
    return out;
}

// Takes surrounding blanks and one leading sign, so " +7 " gives 7. "1.0" and values outside 64
// signed bits give nothing, and callers then try parseReal.
std::optional<qint64> parseWholeNumber(std::string_view text)
{
    std::string_view s = trimmed(text);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty())
        return std::nullopt;
    for (char c : s)
        if (!isDigit(c))
            return std::nullopt;
    std::uint64_t magnitude = 0;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), magnitude);
    if (ec != std::errc() || ptr != s.data() + s.size())
        return std::nullopt;
    if (negative) {
        // The negative side reaches one further, to 2^63. Subtracting in unsigned arithmetic
        // yields the lowest qint64 without the signed overflow that negating it would cause.
        if (magnitude > std::uint64_t(INT64_MAX) + 1)
            return std::nullopt;
        return qint64(0 - magnitude);
    }
    if (magnitude > std::uint64_t(INT64_MAX))
        return std::nullopt;
    return qint64(magnitude);
}

// Accepts forms such as "5.", ".5" and "1e3". The grammar check keeps out "inf" and "nan", which
// from_chars would take.
std::optional<double> parseReal(std::string_view text)
{
    std::string_view s = trimmed(text);
    // from_chars rejects a leading plus, so the sign is cut off here and applied again from `s` at
    // the end.
    std::string_view body = s;
    if (!body.empty() && (body.front() == '+' || body.front() == '-'))
        body.remove_prefix(1);
    // Grammar check first: digits with an optional point and fraction, an optional exponent.
    std::size_t i = 0, intDigits = 0, fracDigits = 0;
    while (i < body.size() && isDigit(body[i]))
        ++i, ++intDigits;
    if (i < body.size() && body[i] == '.') {
        ++i;
        while (i < body.size() && isDigit(body[i]))
            ++i, ++fracDigits;
    }
    if (intDigits + fracDigits == 0)
        return std::nullopt;
    if (i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
        ++i;
        if (i < body.size() && (body[i] == '+' || body[i] == '-'))
            ++i;
        std::size_t expDigits = 0;
        while (i < body.size() && isDigit(body[i]))
            ++i, ++expDigits;
        if (expDigits == 0)
            return std::nullopt;
    }
    if (i != body.size())
        return std::nullopt;
    double v = 0;
    std::string_view number = body;
    std::string buffer;
    if (!number.empty() && number.front() == '.') { // from_chars wants a digit first
        // `number` is only a view, so the buffer is declared outside this block to outlive it.
        buffer = "0" + std::string(number);
        number = buffer;
    }
    auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), v);
    if (ec == std::errc::result_out_of_range) {
        // Overflow gives an infinity, underflow zero, as a double reader does: the sign of the
        // decimal magnitude tells which.
        long long exponent = 0;
        const std::size_t e = number.find_first_of("eE");
        if (e != std::string_view::npos) {
            std::string_view digits = number.substr(e + 1);
            const bool minus = !digits.empty() && digits.front() == '-';
            if (!digits.empty() && (digits.front() == '-' || digits.front() == '+'))
                digits.remove_prefix(1);
            // The cap stops a very long exponent from overflowing long long; its sign still
            // decides the outcome.
            for (char c : digits)
                exponent = std::min<long long>(exponent * 10 + (c - '0'), 1000000000LL);
            if (minus)
                exponent = -exponent;
        }
        const std::string_view mantissa = number.substr(0, e);
        const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
        const std::size_t firstNonZero = mantissa.find_first_of("123456789");
        // The power of ten of the first nonzero digit. "1e400" gives 0 + 400, hence infinity;
        // "0.001e-400" gives -3 - 400, hence zero.
        long long magnitude = firstNonZero == std::string_view::npos ? -1
                              : firstNonZero < point                  ? (long long)(point - firstNonZero) - 1
                                                                      : -(long long)(firstNonZero - point);
        v = magnitude + exponent < 0 ? 0.0 : HUGE_VAL;
    } else if (ec != std::errc() || ptr != number.data() + number.size()) {
        return std::nullopt;
    }
    // `s` cannot be empty here, as at least one digit was found. "-0" keeps its sign as negative
    // zero.
    return s.front() == '-' ? -v : v;
}

std::optional<qint64> truncateReal(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    const double t = std::trunc(value);
    // The upper bound is exclusive because INT64_MAX has no exact double and 2^63 no longer fits.
    // Converting an out-of-range double would be undefined behaviour. Within range, -2.9 gives -2.
    if (t < -9223372036854775808.0 || t >= 9223372036854775808.0)
        return std::nullopt;
    return qint64(t);
}

void fail(std::string message, std::string trace) { throw RecordReadError{std::move(message), std::move(trace)}; }

void failMismatch(const char *key, std::string_view holder, const std::string &what)
{
    fail(std::string("\"") + key + "\" of " + std::string(holder) + ": " + what, "#0 " + std::string(holder) + "FromJson");
}

RecordReadError requiredNullError(const char *key, std::string_view holder)
{
    return RecordReadError{std::string("\"") + key + "\" of " + std::string(holder) + ": a required value is null",
                           "#0 " + std::string(holder) + "FromJson"};
}

// Throws only while an answer is being read on this thread; otherwise it returns, and the caller
// must cope with the null.
void requiredNull(const char *key, std::string_view holder)
{
    if (readingAnswer())
        throw requiredNullError(key, holder);
}

void debugLine(const std::string &requested, const RecordReadError &error)
{
    qDebug().noquote() << QString::fromStdString("asT<" + requested + "> " + error.message + " " + error.trace);
}

namespace {
// Null means that no answer is being read. Being per thread, it does not see conversions run on
// another thread.
thread_local AbsorbedFailures *counting = nullptr;
} // namespace

AbsorbedFailures *swapCounting(AbsorbedFailures *to)
{
    return std::exchange(counting, to);
}

bool readingAnswer()
{
    return counting != nullptr;
}

void absorbed(const std::string &requested, const RecordReadError &error)
{
    debugLine(requested, error);
    if (!counting)
        return;
    // Only the first message is kept, and only if the count started at zero; later failures just
    // raise the count.
    if (counting->count++ == 0)
        counting->first = error.message;
}

void notFoundLine(const std::string &requested) { qDebug().noquote() << QString::fromStdString(requested + " not found"); }

// Whole-number parsing comes first because a double would round long integers: "9007199254740993"
// would become 9007199254740992. The real route then handles texts like "12.9", which gives 12.
std::optional<qint64> toInteger(const Json &v)
{
    if (isWholeNumber(v))
        return v.get<qint64>();
    if (v.is_number())
        return truncateReal(numberAsReal(v));
    if (v.is_string()) {
        const std::string &s = v.get_ref<const std::string &>();
        if (auto i = parseWholeNumber(s))
            return i;
        if (auto d = parseReal(s))
            return truncateReal(*d);
        return std::nullopt;
    }
    // Booleans: their text forms read as no number (lists and objects never get here).
    const std::string s = textForm(v);
    if (auto i = parseWholeNumber(s))
        return i;
    if (auto d = parseReal(s))
        return truncateReal(*d);
    return std::nullopt;
}

// Unlike toInteger, this throws when the text is no number; a boolean fails too, since its text
// form is "true" or "false".
double toReal(const Json &v)
{
    if (v.is_number())
        return numberAsReal(v);
    const std::string s = v.is_string() ? v.get_ref<const std::string &>() : textForm(v);
    if (auto d = parseReal(s))
        return *d;
    fail("invalid real \"" + s + "\"", "#0 JsonConvert::asT");
}

QDateTime toDateTime(const Json &v)
{
    return dateTimeOfText(textForm(v));
}

QDateTime dateTimeOfText(const std::string &text)
{
    const QString s = QString::fromStdString(text).trimmed();
    QDateTime d = QDateTime::fromString(s, Qt::ISODateWithMs);
    // Second attempt, for a blank between date and time: the ten characters before index 10 are
    // the date, and the blank becomes the "T" of the ISO form.
    if (!d.isValid() && s.size() > 10 && s.at(10) == QLatin1Char(' '))
        d = QDateTime::fromString(s.left(10) + QLatin1Char('T') + s.mid(11), Qt::ISODateWithMs);
    if (!d.isValid()) {
        // A bare date becomes the start of that day in local time, so the instant depends on the
        // machine's time zone.
        const QDate day = QDate::fromString(s, Qt::ISODate);
        if (day.isValid())
            d = day.startOfDay();
    }
    if (!d.isValid())
        fail("invalid date \"" + s.toStdString() + "\"", "#0 JsonConvert::asT");
    return d;
}

// Texts are compared exactly, without trimming or case folding, so " true" and "TRUE" are false.
// Among whole numbers, 1 alone is true; the real 1.0 reaches the last return and is false.
bool toBoolean(const Json &v)
{
    if (v.is_boolean())
        return v.get<bool>();
    if (isWholeNumber(v)) {
        const qint64 i = v.get<qint64>();
        return i == 1; // "1" true, "0" and every other number false
    }
    if (v.is_string()) {
        const std::string &s = v.get_ref<const std::string &>();
        if (s == "1")
            return true;
        if (s == "0")
            return false;
        return s == "true";
    }
    return false; // reals always carry a point or an exponent; lists and objects a bracket
}

} // namespace JsonConvertDetail
