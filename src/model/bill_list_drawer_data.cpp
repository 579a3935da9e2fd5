#include "model/bill_list_drawer_data.h"

#include "util/time_utils.h"

namespace {

Error wrongKind(const char *key)
{
    return makeError(QStringLiteral("bill filter: \"%1\" is missing or of the wrong kind").arg(QLatin1String(key)));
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

Json textJson(const QString &text)
{
    return Json(text.toStdString());
}

// A list of records; missing or null is the empty list.
template <class R> Result<QList<R>> readRecords(const Json &json, const char *key)
{
    QList<R> out;
    const auto it = json.find(key);
    if (it == json.end() || it->is_null())
        return out;
    if (!it->is_array())
        return wrongKind(key);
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

bool readInt(const Json &json, const char *key, qint64 &out)
{
    const auto it = json.find(key);
    if (it == json.end() || !it->is_number_integer())
        return false;
    out = it->get<qint64>();
    return true;
}

bool readText(const Json &json, const char *key, QString &out)
{
    const auto it = json.find(key);
    if (it == json.end() || !it->is_string())
        return false;
    out = QString::fromStdString(it->get<std::string>());
    return true;
}

// A date text or null, read as ISO first and then in the firm's pattern; missing is none.
bool readDate(const Json &json, const char *key, bool withTime, std::optional<QDateTime> &out)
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

bool readIntList(const Json &value, QList<qint64> &out)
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

} // namespace

Json BillListDrawerData::toJson() const
{
    Json typeIds = Json::array();
    for (const std::optional<qint64> &id : typeIdList)
        typeIds.push_back(id ? Json(*id) : Json(nullptr));
    Json labels = Json::array();
    for (qint64 id : labelIdList)
        labels.push_back(id);
    return Json{
        {"status", status},
        {"settle", settle},
        {"source", source},
        {"goods_list", recordsJson(goodsList)},
        {"tp_list", recordsJson(tpList)},
        {"warehouse", recordJson(warehouse)},
        {"shop_data", recordJson(shopData)},
        {"owner", recordJson(owner)},
        {"goods_class", recordJson(goodsClass)},
        {"type_id_list", std::move(typeIds)},
        {"attr_dict", attrDict.is_object() ? attrDict : Json::object()},
        {"label_id_list", std::move(labels)},
        {"min_qty", textJson(minQty)},
        {"max_qty", textJson(maxQty)},
        {"min_total", textJson(minTotal)},
        {"max_total", textJson(maxTotal)},
        {"beg_date", textJson(timeToDate(begDate))},
        {"end_date", textJson(timeToDate(endDate))},
        {"comment", textJson(comment)},
        {"delivery_name", textJson(deliveryName)},
        {"beg_create_time", textJson(timeToDateTime(begCreateTime))},
        {"end_create_time", textJson(timeToDateTime(endCreateTime))},
        {"beg_send_time", textJson(timeToDateTime(begSendTime))},
        {"end_send_time", textJson(timeToDateTime(endSendTime))},
        {"warehouse_ex", recordJson(warehouseEx)},
        {"goods_comment", textJson(goodsComment)},
        {"sn_code", textJson(snCode)},
        {"batch_code", textJson(batchCode)},
        {"custom_str", textJson(customStr)},
        {"invoice", invoice ? Json(*invoice) : Json(nullptr)},
    };
}

Result<BillListDrawerData> BillListDrawerData::fromJson(const Json &json)
{
    if (!json.is_object())
        return makeError(QStringLiteral("bill filter is not an object"));
    BillListDrawerData d;
    for (auto [key, out] : {std::pair{"status", &d.status}, {"settle", &d.settle}, {"source", &d.source}}) {
        if (!readInt(json, key, *out))
            return wrongKind(key);
    }

    auto goods = readRecords<GoodsListData>(json, "goods_list");
    if (!goods.ok())
        return goods.error();
    d.goodsList = std::move(goods).value();
    auto partners = readRecords<TpData>(json, "tp_list");
    if (!partners.ok())
        return partners.error();
    d.tpList = std::move(partners).value();

    auto warehouse = readRecord<WhseData>(json, "warehouse");
    auto shop = readRecord<ShopListData>(json, "shop_data");
    auto owner = readRecord<OwnerData>(json, "owner");
    auto goodsClass = readRecord<GoodsClassData>(json, "goods_class");
    auto warehouseEx = readRecord<WhseData>(json, "warehouse_ex");
    if (!warehouse.ok())
        return warehouse.error();
    if (!shop.ok())
        return shop.error();
    if (!owner.ok())
        return owner.error();
    if (!goodsClass.ok())
        return goodsClass.error();
    if (!warehouseEx.ok())
        return warehouseEx.error();
    d.warehouse = std::move(warehouse).value();
    d.shopData = std::move(shop).value();
    d.owner = std::move(owner).value();
    d.goodsClass = std::move(goodsClass).value();
    d.warehouseEx = std::move(warehouseEx).value();

    const auto types = json.find("type_id_list");
    if (types == json.end() || !types->is_array())
        return wrongKind("type_id_list");
    for (const Json &item : *types) {
        if (item.is_null())
            d.typeIdList.append(std::nullopt);
        else if (item.is_number_integer())
            d.typeIdList.append(item.get<qint64>());
        else
            return wrongKind("type_id_list");
    }
    const auto labels = json.find("label_id_list");
    if (labels == json.end() || !readIntList(*labels, d.labelIdList))
        return wrongKind("label_id_list");

    if (const auto attrs = json.find("attr_dict"); attrs != json.end() && !attrs->is_null()) {
        if (!attrs->is_object())
            return wrongKind("attr_dict");
        for (auto it = attrs->begin(); it != attrs->end(); ++it) {
            QList<qint64> ids;
            if (!readIntList(it.value(), ids))
                return wrongKind("attr_dict");
            Json list = Json::array();
            for (qint64 id : ids)
                list.push_back(id);
            d.attrDict[it.key()] = std::move(list);
        }
    }

    for (auto [key, out] : {std::pair{"min_qty", &d.minQty},
                            {"max_qty", &d.maxQty},
                            {"min_total", &d.minTotal},
                            {"max_total", &d.maxTotal},
                            {"comment", &d.comment},
                            {"delivery_name", &d.deliveryName},
                            {"goods_comment", &d.goodsComment},
                            {"sn_code", &d.snCode},
                            {"batch_code", &d.batchCode},
                            {"custom_str", &d.customStr}}) {
        if (!readText(json, key, *out))
            return wrongKind(key);
    }

    if (!readDate(json, "beg_date", false, d.begDate) || !readDate(json, "end_date", false, d.endDate))
        return makeError(QStringLiteral("bill filter: a business date of the wrong form"));
    if (!readDate(json, "beg_create_time", true, d.begCreateTime)
        || !readDate(json, "end_create_time", true, d.endCreateTime)
        || !readDate(json, "beg_send_time", true, d.begSendTime)
        || !readDate(json, "end_send_time", true, d.endSendTime))
        return makeError(QStringLiteral("bill filter: a time of the wrong form"));

    if (const auto invoice = json.find("invoice"); invoice != json.end() && !invoice->is_null()) {
        if (!invoice->is_number_integer())
            return wrongKind("invoice");
        d.invoice = invoice->get<qint64>();
    }
    return d;
}
