#pragma once

// Reading members of what the client sends (and of kept records) the same way in every area: an
// absent or null member gives nothing; a member of the wrong type refuses the request with the
// member's name.

#include "demo/demo_service.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <cmath>
#include <optional>

namespace DemoJson {

[[noreturn]] inline void badMember(const char *key)
{
    refuse(-1, QStringLiteral("参数错误：%1").arg(QLatin1String(key)));
}

inline const Json *memberOf(const Json &object, const char *key)
{
    if (!object.is_object())
        return nullptr;
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return nullptr;
    return &*it;
}

// A number, or a text of one (the editors send amounts as texts); an empty text gives nothing.
inline std::optional<double> numberOf(const Json &object, const char *key)
{
    const Json *v = memberOf(object, key);
    if (!v)
        return std::nullopt;
    if (v->is_number())
        return v->get<double>();
    if (v->is_string()) {
        const QString text = QString::fromStdString(v->get<std::string>()).trimmed();
        if (text.isEmpty())
            return std::nullopt;
        bool okay = false;
        const double n = text.toDouble(&okay);
        if (okay && std::isfinite(n))
            return n;
    }
    badMember(key);
}

// A whole number, or a text of digits; one with a fraction names nothing and is refused.
inline std::optional<qint64> integerOf(const Json &object, const char *key)
{
    const Json *v = memberOf(object, key);
    if (!v)
        return std::nullopt;
    if (v->is_number_integer())
        return v->get<qint64>();
    if (v->is_number_float() && std::floor(v->get<double>()) == v->get<double>() && std::abs(v->get<double>()) < 9e15)
        return qint64(v->get<double>());
    if (v->is_string()) {
        const QString text = QString::fromStdString(v->get<std::string>()).trimmed();
        if (text.isEmpty())
            return std::nullopt;
        bool okay = false;
        const qint64 n = text.toLongLong(&okay);
        if (okay)
            return n;
    }
    badMember(key);
}

inline std::optional<QString> textOf(const Json &object, const char *key)
{
    const Json *v = memberOf(object, key);
    if (!v)
        return std::nullopt;
    if (!v->is_string())
        badMember(key);
    return QString::fromStdString(v->get<std::string>());
}

// true or false, or a number 1 or 0.
inline std::optional<bool> flagOf(const Json &object, const char *key)
{
    const Json *v = memberOf(object, key);
    if (!v)
        return std::nullopt;
    if (v->is_boolean())
        return v->get<bool>();
    if (v->is_number_integer())
        return v->get<qint64>() != 0;
    badMember(key);
}

// An array of objects; an empty one when missing.
inline const Json &objectsOf(const Json &object, const char *key)
{
    static const Json empty = Json::array();
    const Json *v = memberOf(object, key);
    if (!v)
        return empty;
    if (!v->is_array())
        badMember(key);
    for (const Json &e : *v)
        if (!e.is_object())
            badMember(key);
    return *v;
}

// Ids joined by ",", as texts and queries send lists.
// A member's value that must be a list of whole numbers.
inline QList<qint64> idListOf(const Json &value, const char *key)
{
    if (!value.is_array())
        badMember(key);
    QList<qint64> out;
    for (const Json &v : value) {
        if (!v.is_number_integer())
            badMember(key);
        out << v.get<qint64>();
    }
    return out;
}

inline QList<qint64> idsOfText(const QString &text, const char *key)
{
    QList<qint64> out;
    for (const QString &part : text.split(u',', Qt::SkipEmptyParts)) {
        bool okay = false;
        const qint64 id = part.trimmed().toLongLong(&okay);
        if (!okay)
            badMember(key);
        out << id;
    }
    return out;
}

// A kept record, or the refusal with the message when there is none of the id.
inline Json recordOrRefuse(DemoDb &db, const QString &kind, qint64 id, const QString &message)
{
    std::optional<Json> found = id > 0 ? db.record(kind, id) : std::nullopt;
    if (!found)
        refuse(-1, message);
    return std::move(*found);
}

// Records as the rows of an answer, in their writers' form.
template <class R> QList<Json> jsonRows(const QList<R> &records)
{
    QList<Json> out;
    out.reserve(records.size());
    for (const R &r : records)
        out << r.toJson();
    return out;
}

// Money to the cent.
inline double roundMoney(double v)
{
    return std::round(v * 100) / 100;
}

// The time the service stamps on what it keeps.
inline QString nowText()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace DemoJson
