#include "util/json.h"

#include "util/real_text.h"

#include <QStringList>

#include <cmath>
#include <cstdio>

namespace {

void escapeInto(const std::string &text, std::string &out)
{
    for (unsigned char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out.push_back(char(c));
            }
        }
    }
}

void write(const Json &v, std::string &out)
{
    switch (v.type()) {
    case Json::value_t::null: out += "null"; break;
    case Json::value_t::boolean: out += v.get<bool>() ? "true" : "false"; break;
    case Json::value_t::number_integer: out += std::to_string(v.get<std::int64_t>()); break;
    case Json::value_t::number_unsigned: out += std::to_string(v.get<std::uint64_t>()); break;
    case Json::value_t::number_float: {
        const double d = v.get<double>();
        // JSON has no NaN or infinity; such a value travels as null.
        if (std::isfinite(d))
            out += realToText(d);
        else
            out += "null";
        break;
    }
    case Json::value_t::string:
        out.push_back('"');
        escapeInto(v.get_ref<const std::string &>(), out);
        out.push_back('"');
        break;
    case Json::value_t::array: {
        out.push_back('[');
        bool first = true;
        for (const auto &e : v) {
            if (!first)
                out.push_back(',');
            first = false;
            write(e, out);
        }
        out.push_back(']');
        break;
    }
    case Json::value_t::object: {
        out.push_back('{');
        bool first = true;
        for (auto it = v.begin(); it != v.end(); ++it) {
            if (!first)
                out.push_back(',');
            first = false;
            out.push_back('"');
            escapeInto(it.key(), out);
            out += "\":";
            write(it.value(), out);
        }
        out.push_back('}');
        break;
    }
    case Json::value_t::binary:
    case Json::value_t::discarded: out += "null"; break;
    }
}

} // namespace

std::string writeJsonText(const Json &value)
{
    std::string out;
    write(value, out);
    return out;
}

QString jsonValueText(const Json &value)
{
    if (value.is_null())
        return {};
    if (value.is_string())
        return QString::fromStdString(value.get_ref<const std::string &>());
    return QString::fromStdString(writeJsonText(value));
}

QString jsonMemberText(const Json &object, const std::string &key)
{
    if (!object.is_object())
        return {};
    const auto it = object.find(key);
    return it == object.end() ? QString() : jsonValueText(*it);
}

Json queryTime(const QDateTime &time)
{
    return time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toStdString();
}

Json queryTime(const std::optional<QDateTime> &time)
{
    if (!time || !time->isValid())
        return nullptr;
    return queryTime(*time);
}

QString joinIds(const QList<qint64> &ids)
{
    QStringList parts;
    parts.reserve(ids.size());
    for (qint64 id : ids)
        parts << QString::number(id);
    return parts.join(u',');
}

void addSort(Json &query, const std::optional<bool> &ascending, const std::optional<QString> &key)
{
    if (ascending && key)
        query[*ascending ? "asc" : "desc"] = key->toStdString();
}
