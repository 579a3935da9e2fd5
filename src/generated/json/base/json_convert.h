#pragma once

#include "util/json.h"
#include "util/result.h"
#include "util/soft_assert.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <any>
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>

class JsonByteReader;

// A failure that ends a record reader: a list value that is no array, a list element that
// converts to nothing, a map value that is no object. It never leaves the dispatcher: the nearest
// enclosing conversion turns it into an absent value and one debug line.
struct RecordReadError
{
    std::string message;
    std::string trace;
};

// The failures of records that a conversion absorbed while an answer was read (the holder of each
// kept its field as it was): an answer one of whose records could not be read is refused whole
// rather than shown with a part missing.
struct AbsorbedFailures
{
    int count = 0;
    std::string first; // the message of the first one
};

// While it lives, records are read as parts of an answer: a required field given null fails its
// record, and the failures conversions absorb are counted into `into`. Outside an answer a null
// required field stays unset: records the program wrote itself (remembered filters, the lost-bill
// cache) carry null for a required value they never got and must read back. The reading it
// replaced resumes after it.
class AnswerReading
{
public:
    explicit AnswerReading(AbsorbedFailures &into);
    ~AnswerReading();
    AnswerReading(const AnswerReading &) = delete;
    AnswerReading &operator=(const AnswerReading &) = delete;

private:
    AbsorbedFailures *m_previous;
};

// A field the server sends in every answer that carries its record. Reading one that was never
// set is a programming error: the soft assert logs it and a default value is given instead.
template <class T>
class Required
{
public:
    Required() = default;
    Required(T value) : m_value(std::move(value)) {}
    Required &operator=(T value)
    {
        m_value = std::move(value);
        return *this;
    }

    bool isSet() const { return m_value.has_value(); }
    const std::optional<T> &optional() const { return m_value; }
    void reset() { m_value.reset(); }

    const T &get() const
    {
        ERP_ASSERT(m_value.has_value(), return fallback());
        return *m_value;
    }
    T &get()
    {
        ERP_ASSERT(m_value.has_value(), m_value.emplace());
        return *m_value;
    }
    operator const T &() const { return get(); }
    const T *operator->() const { return &get(); }

    bool operator==(const Required &) const = default;

private:
    static const T &fallback()
    {
        static const T value{};
        return value;
    }
    std::optional<T> m_value;
};

// A record class built from JSON by its generated reader: it carries its registry name.
template <class T>
concept JsonRecord = requires {
    { T::kTypeName } -> std::convertible_to<std::string_view>;
};

// Builds a record from one JSON object and returns it untyped; the registry holds one per class.
using RecordFactory = std::any (*)(const Json &);

// Writes a record that its row's factory made.
using RecordWriter = Json (*)(const std::any &);

// One record class, untyped: code that drives every class (the registry, the fuzz target, the
// tests over all classes) calls these instead of instantiating templates once per class. Every
// record in and out is a std::any holding that class.
struct RecordRow
{
    std::string_view name;
    RecordFactory factory; // X::read: a failure ends it with RecordReadError
    RecordWriter writer;   // X::toJson
    // X::fromJson: the failure that ended the reader as an error value.
    Result<std::any> (*fromJson)(const Json &);
    // X::fromBytes: the same from the JSON text, read in one pass without a tree.
    Result<std::any> (*fromBytes)(std::string_view);
    // JsonConvert::fromJsonAsT<X>, the envelope's entry: nothing (and a debug line) on failure.
    std::optional<std::any> (*fromJsonAsT)(const Json &);
    // X(): the plain constructor's record.
    std::any (*blank)();
    // X's operator==; false unless both hold an X.
    bool (*equal)(const std::any &, const std::any &);
};

// The functions of the row of class X. They are defined in record_row_of.h and instantiated once,
// in the generated source of X, so that the rows need only X's name, not its header.
template <class X>
struct RecordRowOf
{
    static std::any factory(const Json &json);
    static Json writer(const std::any &record);
    static Result<std::any> fromJson(const Json &json);
    static Result<std::any> fromBytes(std::string_view text);
    static std::optional<std::any> fromJsonAsT(const Json &json);
    static std::any blank();
    static bool equal(const std::any &a, const std::any &b);
};

// The rows of every generated record class, in registry order (generated).
const RecordRow *recordRows();
std::size_t recordRowCount();

// The record type registry: class name (exact text) to factory.
class JsonConvertClassCollection
{
public:
    JsonConvertClassCollection();
    bool containsKey(std::string_view name) const { return m_factoryByTypeName.count(name) != 0; }
    RecordFactory operator[](std::string_view name) const;

private:
    std::unordered_map<std::string_view, RecordFactory> m_factoryByTypeName;
};

namespace JsonConvertDetail {

template <class T>
struct IsList : std::false_type
{};
template <class T>
struct IsList<QList<T>> : std::true_type
{
    using Element = T;
};
template <class T>
struct IsOptional : std::false_type
{};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type
{
    using Inner = T;
};
template <class T>
struct StripOptional
{
    using type = T;
};
template <class T>
struct StripOptional<std::optional<T>>
{
    using type = T;
};

// The name a request carries: "String", "int", "double", "bool", "DateTime", "Map", a record's
// class name, "List<...>" for lists and a trailing "?" for elements that may be absent.
template <class T>
std::string typeName()
{
    if constexpr (std::is_same_v<T, QString>)
        return "String";
    else if constexpr (std::is_same_v<T, qint64>)
        return "int";
    else if constexpr (std::is_same_v<T, double>)
        return "double";
    else if constexpr (std::is_same_v<T, bool>)
        return "bool";
    else if constexpr (std::is_same_v<T, QDateTime>)
        return "DateTime";
    else if constexpr (std::is_same_v<T, Json>)
        return "Map";
    else if constexpr (IsList<T>::value)
        return "List<" + typeName<typename IsList<T>::Element>() + ">";
    else if constexpr (IsOptional<T>::value)
        return typeName<typename IsOptional<T>::Inner>() + "?";
    else if constexpr (JsonRecord<T>)
        return std::string(T::kTypeName);
    else
        static_assert(sizeof(T) == 0, "no request name for this type");
}

// The text form of a value: texts as they are, integers as digits, reals in the program's one
// shortest form ("3.0", "1e-7"), booleans "true"/"false", lists "[a, b]" and objects "{k: v}".
std::string textForm(const Json &value);

// A 64-bit integer literal, whitespace around it allowed.
std::optional<qint64> parseWholeNumber(std::string_view text);
// A real in decimal or exponent notation, whitespace around it allowed.
std::optional<double> parseReal(std::string_view text);
// Truncation toward zero; nothing for values outside the 64-bit range.
std::optional<qint64> truncateReal(double value);

// An unsigned literal beyond the signed 64-bit range is a real, like any number that big.
inline bool isWholeNumber(const Json &v)
{
    return v.is_number_integer() && (v.is_number_unsigned() ? v.get<std::uint64_t>() <= std::uint64_t(INT64_MAX) : true);
}
inline double numberAsReal(const Json &v)
{
    if (v.is_number_unsigned())
        return double(v.get<std::uint64_t>());
    return v.get<double>();
}

// Texts, numbers, booleans and dates: the values a list or an object never converts to.
template <class T>
inline constexpr bool kScalar = std::is_same_v<T, QString> || std::is_same_v<T, qint64> || std::is_same_v<T, double> ||
                                std::is_same_v<T, bool> || std::is_same_v<T, QDateTime>;

// "expected a text, got object": what a list or object where a scalar is wanted is told as.
template <class T>
std::string mismatch(const char *got)
{
    const char *wanted = std::is_same_v<T, QString> ? "a text"
                         : std::is_same_v<T, bool>  ? "a boolean"
                         : std::is_same_v<T, QDateTime> ? "a date"
                                                        : "a number";
    return std::string("expected ") + wanted + ", got " + got;
}

[[noreturn]] void fail(std::string message, std::string trace);
// A list or an object where a field of `holder` wants a scalar: the record fails.
[[noreturn]] void failMismatch(const char *key, std::string_view holder, const std::string &what);
// A required field given null: while an answer is read, the record fails.
void requiredNull(const char *key, std::string_view holder);
RecordReadError requiredNullError(const char *key, std::string_view holder);
// An answer is being read (AnswerReading).
bool readingAnswer();
void debugLine(const std::string &requested, const RecordReadError &error);
// The debug line of a record's failure that a conversion absorbs, counted for the reading.
void absorbed(const std::string &requested, const RecordReadError &error);
// Makes `to` the count absorbed failures go to (none: not counted); returns the one before.
AbsorbedFailures *swapCounting(AbsorbedFailures *to);
void notFoundLine(const std::string &requested);

std::optional<qint64> toInteger(const Json &v);
double toReal(const Json &v);        // fails on a text that is no real
QDateTime toDateTime(const Json &v); // fails on a text that is no ISO 8601 date
QDateTime dateTimeOfText(const std::string &text); // the same for a value's text form
bool toBoolean(const Json &v);

} // namespace JsonConvertDetail

// The dispatcher: turns a decoded JSON value into the typed value its caller names.
class JsonConvert
{
public:
    // The one converter of the process, made with its registry at first use.
    static const JsonConvert &instance();
    const JsonConvertClassCollection &registry() const { return m_registry; }

    // Never fails: an absent value, or one that cannot be converted, gives nothing (the latter
    // with one debug line "asT<T> ...", except an integer request given no number).
    template <class T>
    std::optional<T> convert(const Json &value) const
    {
        if (value.is_null())
            return std::nullopt;
        // The value already is a T: the common case, kept first.
        if constexpr (std::is_same_v<T, QString>) {
            if (value.is_string())
                return QString::fromStdString(value.get_ref<const std::string &>());
        } else if constexpr (std::is_same_v<T, qint64>) {
            if (JsonConvertDetail::isWholeNumber(value))
                return value.get<qint64>();
        } else if constexpr (std::is_same_v<T, double>) {
            if (value.is_number_float())
                return value.get<double>();
        } else if constexpr (std::is_same_v<T, bool>) {
            if (value.is_boolean())
                return value.get<bool>();
        } else if constexpr (std::is_same_v<T, Json>) {
            if (value.is_object())
                return value;
        }
        if constexpr (JsonConvertDetail::kScalar<T>) {
            // A list or an object is no text, number, boolean or date, whatever its text form.
            if (value.is_structured()) {
                JsonConvertDetail::debugLine(JsonConvertDetail::typeName<T>(),
                                             RecordReadError{JsonConvertDetail::mismatch<T>(value.type_name()), "#0 JsonConvert::convert"});
                return std::nullopt;
            }
        }
        try {
            return asT<T>(value);
        } catch (const RecordReadError &e) {
            noteFailure<T>(value, e);
        } catch (const std::exception &e) {
            noteFailure<T>(value, RecordReadError{e.what(), "#0 JsonConvert::convert"});
        }
        return std::nullopt;
    }

    // A field of `holder` read as T: as convert, except that a list or an object where a text,
    // number, boolean or date belongs fails the record.
    template <class T>
    std::optional<T> field(const Json &value, const char *key, std::string_view holder) const
    {
        if constexpr (JsonConvertDetail::kScalar<T>)
            if (value.is_structured())
                JsonConvertDetail::failMismatch(key, holder, JsonConvertDetail::mismatch<T>(value.type_name()));
        return convert<T>(value);
    }

    // The envelope's entry: a list of objects is built element by element through the row of its
    // element type; a failure there is the caller's (see fromJsonAsTChecked). Everything else goes
    // through convert.
    template <class M>
    static std::optional<M> fromJsonAsT(const Json &value)
    {
        auto r = fromJsonAsTChecked<M>(value);
        if (r.ok())
            return std::move(r).value();
        JsonConvertDetail::debugLine(JsonConvertDetail::typeName<M>(), RecordReadError{r.error().message.toStdString(), "#0 JsonConvert::fromJsonAsT"});
        return std::nullopt;
    }

    // As fromJsonAsT, but a failure of the list path is handed back as an error value.
    template <class M>
    static Result<std::optional<M>> fromJsonAsTChecked(const Json &value)
    {
        if constexpr (std::is_same_v<M, Json>) {
            return std::optional<M>(value);
        } else {
            if constexpr (JsonConvertDetail::IsList<M>::value) {
                if (value.is_array()) {
                    try {
                        return instance().listChildType<M>(value);
                    } catch (const RecordReadError &e) {
                        return makeError(QString::fromStdString(e.message));
                    } catch (const std::exception &e) {
                        return makeError(QString::fromUtf8(e.what()));
                    }
                }
            }
            return instance().convert<M>(value);
        }
    }

    // Reads a list field of a record: nothing for null, a failure for a value that is no array or
    // an element that converts to nothing (unless the elements may be absent).
    template <class E>
    QList<E> readList(const Json &value, const char *key, std::string_view holder) const
    {
        using Detail = JsonConvertDetail::IsOptional<E>;
        if (!value.is_array())
            JsonConvertDetail::fail(std::string("\"") + key + "\" of " + std::string(holder) + ": expected a list, got " + value.type_name(),
                                    "#0 " + std::string(holder) + "FromJson");
        QList<E> out;
        out.reserve(qsizetype(value.size()));
        for (const Json &element : value) {
            if constexpr (Detail::value) {
                out.push_back(convert<typename Detail::Inner>(element));
            } else {
                auto v = convert<E>(element);
                if (!v)
                    JsonConvertDetail::fail(std::string("\"") + key + "\" of " + std::string(holder) + ": a list element converted to nothing",
                                            "#0 " + std::string(holder) + "FromJson");
                out.push_back(std::move(*v));
            }
        }
        return out;
    }

private:
    JsonConvert() = default;

    // A record that was an object but could not be read is a failure the reading counts; a value
    // that is no object where a record is wanted, or a scalar that does not convert, is not.
    template <class T>
    static void noteFailure(const Json &value, const RecordReadError &e)
    {
        if constexpr (JsonRecord<T>) {
            if (value.is_object()) {
                JsonConvertDetail::absorbed(JsonConvertDetail::typeName<T>(), e);
                return;
            }
        }
        JsonConvertDetail::debugLine(JsonConvertDetail::typeName<T>(), e);
    }

    template <class T>
    T asT(const Json &value) const
    {
        using namespace JsonConvertDetail;
        if constexpr (std::is_same_v<T, QString>) {
            return QString::fromStdString(textForm(value));
        } else if constexpr (std::is_same_v<T, qint64>) {
            if (auto v = toInteger(value))
                return *v;
            fail("no integer", "#0 JsonConvert::asT");
        } else if constexpr (std::is_same_v<T, double>) {
            return toReal(value);
        } else if constexpr (std::is_same_v<T, QDateTime>) {
            return toDateTime(value);
        } else if constexpr (std::is_same_v<T, bool>) {
            return toBoolean(value);
        } else if constexpr (std::is_same_v<T, Json>) {
            fail(std::string("expected a JSON object for Map, got ") + value.type_name(), "#0 JsonConvert::asT");
        } else if constexpr (JsonRecord<T>) {
            if (!m_registry.containsKey(T::kTypeName))
                fail(typeName<T>() + " unimplemented,you can try running the app again", "#0 JsonConvert::asT");
            if (!value.is_object())
                fail(std::string("expected a JSON object for ") + std::string(T::kTypeName) + ", got " + value.type_name(), "#0 JsonConvert::asT");
            if constexpr (requires { T::read(value); })
                return T::read(value);
            else
                fail(typeName<T>() + " unimplemented,you can try running the app again", "#0 JsonConvert::asT");
        } else {
            fail(typeName<T>() + " unimplemented,you can try running the app again", "#0 JsonConvert::asT");
        }
    }

    // The list dispatch: the row of the element type builds every element, first to last.
    template <class M>
    std::optional<M> listChildType(const Json &list) const
    {
        using E = typename JsonConvertDetail::IsList<M>::Element;
        using X = typename JsonConvertDetail::StripOptional<E>::type;
        for (const Json &element : list)
            if (!element.is_object())
                JsonConvertDetail::fail(std::string("a list element is no JSON object but ") + element.type_name(), "#0 JsonConvert::fromJsonAsT");
        if constexpr (JsonRecord<X> && requires(const Json &j) { X::read(j); }) {
            if (m_registry.containsKey(X::kTypeName)) {
                M out;
                out.reserve(qsizetype(list.size()));
                for (const Json &element : list)
                    out.push_back(X::read(element));
                return out;
            }
        }
        JsonConvertDetail::notFoundLine(JsonConvertDetail::typeName<M>());
        return std::nullopt;
    }

    JsonConvertClassCollection m_registry;
};

// The specialisations that keep the silent "int" case silent.
template <>
inline std::optional<qint64> JsonConvert::convert<qint64>(const Json &value) const
{
    if (value.is_null())
        return std::nullopt;
    if (JsonConvertDetail::isWholeNumber(value))
        return value.get<qint64>();
    if (value.is_structured()) {
        JsonConvertDetail::debugLine("int", RecordReadError{JsonConvertDetail::mismatch<qint64>(value.type_name()), "#0 JsonConvert::convert"});
        return std::nullopt;
    }
    return JsonConvertDetail::toInteger(value);
}

inline const JsonConvert &jsonConvert() { return JsonConvert::instance(); }

// Writing values of records: the writers write every value with jsonOf (util/json.h).
namespace JsonConvertDetail {

// An unset required field is a programming error: logged, and written as null.
template <class T>
Json requiredJson(const Required<T> &v, const char *key)
{
    ERP_ASSERT(v.isSet(), qWarning("required field \"%s\" written without value", key); return Json(nullptr));
    return jsonOf(*v.optional());
}

} // namespace JsonConvertDetail
