#pragma once

#include "util/json.h"
#include "util/result.h"
#include "util/time_utils.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// Writers and readers shared by the remembered filter records (the bill list filter and the
// report filter): both store the same nested records, id lists and date texts the same way.
namespace FilterJson {

inline Error wrongKind(const QString &what, const char *key)
{
    return makeError(QStringLiteral("%1: \"%2\" is missing or of the wrong kind").arg(what, QLatin1String(key)));
}

template <class R> Json recordsJson(const QList<R> &records)
{
    Json list = Json::array();
    for (const R &r : records)
        list.push_back(r.toJson());
    return list;
}

template <class R> Json recordJson(const std::optional<R> &record)
{
    return record ? record->toJson() : Json(nullptr);
}

inline Json textJson(const QString &text)
{
    return Json(text.toStdString());
}

inline Json idsJson(const QList<qint64> &ids)
{
    Json list = Json::array();
    for (qint64 id : ids)
        list.push_back(id);
    return list;
}

// A list of records; missing or null is the empty list.
template <class R> Result<QList<R>> readRecords(const Json &json, const char *key, const QString &what)
{
    QList<R> out;
    const auto it = json.find(key);
    if (it == json.end() || it->is_null())
        return out;
    if (!it->is_array())
        return wrongKind(what, key);
    for (const Json &item : *it) {
        auto r = R::fromJson(item);
        if (!r.ok())
            return r.error();
        out.append(std::move(r).value());
    }
    return out;
}

// One record; missing or null is none.
template <class R> Result<std::optional<R>> readRecord(const Json &json, const char *key)
{
    const auto it = json.find(key);
    if (it == json.end() || it->is_null())
        return std::optional<R>();
    auto r = R::fromJson(*it);
    if (!r.ok())
        return r.error();
    return std::optional<R>(std::move(r).value());
}

inline bool readInt(const Json &json, const char *key, qint64 &out)
{
    const auto it = json.find(key);
    if (it == json.end() || !it->is_number_integer())
        return false;
    out = it->get<qint64>();
    return true;
}

inline bool readText(const Json &json, const char *key, QString &out)
{
    const auto it = json.find(key);
    if (it == json.end() || !it->is_string())
        return false;
    out = QString::fromStdString(it->get<std::string>());
    return true;
}

// A date text or null, read as ISO first and then in the firm's pattern; missing is none.
inline bool readDate(const Json &json, const char *key, bool withTime, std::optional<QDateTime> &out)
{
    const auto it = json.find(key);
    if (it == json.end() || it->is_null())
        return true;
    if (!it->is_string())
        return false;
    const QString text = QString::fromStdString(it->get<std::string>());
    if (text.isEmpty())
        return true;
    auto read = withTime ? strToTime(text) : strToDate(text);
    if (!read.ok())
        return false;
    out = read.value();
    return true;
}

inline bool readIntList(const Json &value, QList<qint64> &out)
{
    if (!value.is_array())
        return false;
    for (const Json &item : value) {
        if (!item.is_number_integer())
            return false;
        out.append(item.get<qint64>());
    }
    return true;
}

// The attribute map: type id as text -> value ids. Missing or null is the empty map.
inline bool readAttrDict(const Json &json, Json &out)
{
    const auto attrs = json.find("attr_dict");
    if (attrs == json.end() || attrs->is_null())
        return true;
    if (!attrs->is_object())
        return false;
    for (auto it = attrs->begin(); it != attrs->end(); ++it) {
        QList<qint64> ids;
        if (!readIntList(it.value(), ids))
            return false;
        out[it.key()] = idsJson(ids);
    }
    return true;
}

// The keys both filter records store, in their order; typeIds is the record's own bill-type list
// as JSON (the bill list's may hold empty entries). A record adds its own keys after these.
template <class D> Json commonJson(const D &d, Json typeIds)
{
    return Json{
        {"status", d.status},
        {"settle", d.settle},
        {"source", d.source},
        {"goods_list", recordsJson(d.goodsList)},
        {"tp_list", recordsJson(d.tpList)},
        {"warehouse", recordJson(d.warehouse)},
        {"shop_data", recordJson(d.shopData)},
        {"owner", recordJson(d.owner)},
        {"goods_class", recordJson(d.goodsClass)},
        {"type_id_list", std::move(typeIds)},
        {"attr_dict", d.attrDict.is_object() ? d.attrDict : Json::object()},
        {"label_id_list", idsJson(d.labelIdList)},
        {"min_qty", textJson(d.minQty)},
        {"max_qty", textJson(d.maxQty)},
        {"min_total", textJson(d.minTotal)},
        {"max_total", textJson(d.maxTotal)},
        {"beg_date", textJson(timeToDate(d.begDate))},
        {"end_date", textJson(timeToDate(d.endDate))},
        {"comment", textJson(d.comment)},
        {"delivery_name", textJson(d.deliveryName)},
    };
}

// Reads the keys of commonJson but "type_id_list" into d; an error names what (the record) and the
// key that is missing or of the wrong kind.
template <class D> std::optional<Error> readCommon(const Json &json, D &d, const QString &what)
{
    for (auto [key, out] : {std::pair{"status", &d.status}, {"settle", &d.settle}, {"source", &d.source}}) {
        if (!readInt(json, key, *out))
            return wrongKind(what, key);
    }
    auto goods = readRecords<typename decltype(d.goodsList)::value_type>(json, "goods_list", what);
    if (!goods.ok())
        return goods.error();
    d.goodsList = std::move(goods).value();
    auto partners = readRecords<typename decltype(d.tpList)::value_type>(json, "tp_list", what);
    if (!partners.ok())
        return partners.error();
    d.tpList = std::move(partners).value();
    auto warehouse = readRecord<typename decltype(d.warehouse)::value_type>(json, "warehouse");
    if (!warehouse.ok())
        return warehouse.error();
    auto shop = readRecord<typename decltype(d.shopData)::value_type>(json, "shop_data");
    if (!shop.ok())
        return shop.error();
    auto owner = readRecord<typename decltype(d.owner)::value_type>(json, "owner");
    if (!owner.ok())
        return owner.error();
    auto goodsClass = readRecord<typename decltype(d.goodsClass)::value_type>(json, "goods_class");
    if (!goodsClass.ok())
        return goodsClass.error();
    d.warehouse = std::move(warehouse).value();
    d.shopData = std::move(shop).value();
    d.owner = std::move(owner).value();
    d.goodsClass = std::move(goodsClass).value();

    const auto labels = json.find("label_id_list");
    if (labels == json.end() || !readIntList(*labels, d.labelIdList))
        return wrongKind(what, "label_id_list");
    if (!readAttrDict(json, d.attrDict))
        return wrongKind(what, "attr_dict");
    for (auto [key, out] : {std::pair{"min_qty", &d.minQty},
                            {"max_qty", &d.maxQty},
                            {"min_total", &d.minTotal},
                            {"max_total", &d.maxTotal},
                            {"comment", &d.comment},
                            {"delivery_name", &d.deliveryName}}) {
        if (!readText(json, key, *out))
            return wrongKind(what, key);
    }
    if (!readDate(json, "beg_date", false, d.begDate) || !readDate(json, "end_date", false, d.endDate))
        return makeError(what + QStringLiteral(": a business date of the wrong form"));
    return std::nullopt;
}

} // namespace FilterJson
