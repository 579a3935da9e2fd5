#pragma once

#include <nlohmann/json.hpp>

#include <QDateTime>
#include <QList>
#include <QString>

#include <concepts>
#include <optional>
#include <string>
#include <type_traits>

// The one JSON value type of the program: keeps member order and integers apart from reals,
// as the wire format, the record writers and the request signature need.
using Json = nlohmann::ordered_json;

// Values as the wire and the record writers carry them: texts as UTF-8, none as null, lists as
// arrays of their elements' forms (a list of ids is one jsonOf), records through their writer.
// A date-time goes in the records' ISO 8601 form with milliseconds; a query takes queryTime.
template <class T>
    requires std::is_arithmetic_v<T>
Json jsonOf(T value)
{
    return Json(value);
}
inline Json jsonOf(const QString &text) { return Json(text.toStdString()); }
inline Json jsonOf(const QDateTime &time) { return Json(time.toString(Qt::ISODateWithMs).toStdString()); }
inline Json jsonOf(const Json &value) { return value; }
template <class R>
    requires requires(const R &r) {
        { r.toJson() } -> std::same_as<Json>;
    }
Json jsonOf(const R &record)
{
    return record.toJson();
}
template <class T>
Json jsonOf(const std::optional<T> &value);
template <class T>
Json jsonOf(const QList<T> &list);

template <class T>
Json jsonOf(const std::optional<T> &value)
{
    return value ? jsonOf(*value) : Json(nullptr);
}
template <class T>
Json jsonOf(const QList<T> &list)
{
    Json out = Json::array();
    auto &a = out.get_ref<Json::array_t &>();
    a.reserve(std::size_t(list.size()));
    for (const T &e : list)
        a.push_back(jsonOf(e));
    return out;
}

// JSON text in the program's own forms: reals by realToText (shortest round trip, "3.0",
// plain digits from 1e-6 up to below 1e21, so 0.00001 and never 1e-05), texts with only the
// double quote, the backslash and control characters escaped (other characters as UTF-8), no
// spaces; a real without a JSON form (not-a-number, the infinities) as null. Every body sent,
// every signed value and every value kept as text is written by it.
std::string writeJsonText(const Json &value);

// A value as text where a text is wanted (a query value as it is sent and signed, a member shown
// or handed on): a text as it is, null as "", anything else as its JSON text.
QString jsonValueText(const Json &value);
// The same for one member of an object; "" when the value is no object or lacks the member.
QString jsonMemberText(const Json &object, const std::string &key);

// A date-time as a query carries it: local "yyyy-MM-dd HH:mm:ss.zzz", no zone.
Json queryTime(const QDateTime &time);
// The same, or null (the key then goes without a value) for none or an invalid date-time.
Json queryTime(const std::optional<QDateTime> &time);

// Ids as a query takes a list of them in one text: "1,2,3", in list order.
QString joinIds(const QList<qint64> &ids);

// The sort entry of a query: the key under "asc" (ascending) or "desc", only when both the
// direction and the key are known.
void addSort(Json &query, const std::optional<bool> &ascending, const std::optional<QString> &key);
