#include "model/bill_list_drawer_data.h"

#include "model/filter_record_json.h"

using namespace FilterJson;

namespace {

const QString kWhat = QStringLiteral("bill filter");

Error wrongKind(const char *key)
{
    return FilterJson::wrongKind(kWhat, key);
}

template <class R> Result<QList<R>> readRecords(const Json &json, const char *key)
{
    return FilterJson::readRecords<R>(json, key, kWhat);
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

    if (!readAttrDict(json, d.attrDict))
        return wrongKind("attr_dict");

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
