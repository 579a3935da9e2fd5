#include "model/report_model.h"

#include "model/filter_record_json.h"
#include "model/model_support.h"
#include "util/json.h"
#include "util/prefs.h"
#include "util/session.h"
#include "util/time_utils.h"

#include <QStringList>

namespace ReportQuery {

int totalDecimals()
{
    const auto values = session().config;
    return values && values->decimalTotal ? *values->decimalTotal : 2;
}

} // namespace ReportQuery

namespace {

const QString kWhat = QStringLiteral("report filter");

} // namespace

Json ReportDrawerData::toJson() const
{
    using namespace FilterJson;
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
        {"type_id_list", idsJson(typeIdList)},
        {"attr_dict", attrDict.is_object() ? attrDict : Json::object()},
        {"label_id_list", idsJson(labelIdList)},
        {"min_qty", textJson(minQty)},
        {"max_qty", textJson(maxQty)},
        {"min_total", textJson(minTotal)},
        {"max_total", textJson(maxTotal)},
        {"beg_date", textJson(timeToDate(begDate))},
        {"end_date", textJson(timeToDate(endDate))},
        {"comment", textJson(comment)},
        {"delivery_name", textJson(deliveryName)},
    };
}

Result<ReportDrawerData> ReportDrawerData::fromJson(const Json &json)
{
    using namespace FilterJson;
    if (!json.is_object())
        return makeError(QStringLiteral("report filter is not an object"));
    ReportDrawerData d;
    for (auto [key, out] : {std::pair{"status", &d.status}, {"settle", &d.settle}, {"source", &d.source}}) {
        if (!readInt(json, key, *out))
            return wrongKind(kWhat, key);
    }

    auto goods = readRecords<GoodsListData>(json, "goods_list", kWhat);
    if (!goods.ok())
        return goods.error();
    d.goodsList = std::move(goods).value();
    auto partners = readRecords<TpData>(json, "tp_list", kWhat);
    if (!partners.ok())
        return partners.error();
    d.tpList = std::move(partners).value();

    auto warehouse = readRecord<WhseData>(json, "warehouse");
    if (!warehouse.ok())
        return warehouse.error();
    auto shop = readRecord<ShopListData>(json, "shop_data");
    if (!shop.ok())
        return shop.error();
    auto owner = readRecord<OwnerData>(json, "owner");
    if (!owner.ok())
        return owner.error();
    auto goodsClass = readRecord<GoodsClassData>(json, "goods_class");
    if (!goodsClass.ok())
        return goodsClass.error();
    d.warehouse = std::move(warehouse).value();
    d.shopData = std::move(shop).value();
    d.owner = std::move(owner).value();
    d.goodsClass = std::move(goodsClass).value();

    for (auto [key, out] : {std::pair{"type_id_list", &d.typeIdList}, {"label_id_list", &d.labelIdList}}) {
        const auto it = json.find(key);
        if (it == json.end() || !readIntList(*it, *out))
            return wrongKind(kWhat, key);
    }
    if (!readAttrDict(json, d.attrDict))
        return wrongKind(kWhat, "attr_dict");

    for (auto [key, out] : {std::pair{"min_qty", &d.minQty},
                            {"max_qty", &d.maxQty},
                            {"min_total", &d.minTotal},
                            {"max_total", &d.maxTotal},
                            {"comment", &d.comment},
                            {"delivery_name", &d.deliveryName}}) {
        if (!readText(json, key, *out))
            return wrongKind(kWhat, key);
    }
    if (!readDate(json, "beg_date", false, d.begDate) || !readDate(json, "end_date", false, d.endDate))
        return makeError(QStringLiteral("report filter: a date of the wrong form"));
    return d;
}

BillListDrawerData ReportDrawerData::clone() const
{
    BillListDrawerData b;
    b.status = status;
    b.settle = settle;
    b.source = source;
    b.goodsList = goodsList;
    b.tpList = tpList;
    b.warehouse = warehouse;
    b.shopData = shopData;
    b.owner = owner;
    b.goodsClass = goodsClass;
    b.typeIdList.clear();
    for (qint64 id : typeIdList)
        b.typeIdList.append(id);
    b.attrDict = attrDict.is_object() ? attrDict : Json::object();
    b.labelIdList = labelIdList;
    b.minQty = minQty;
    b.maxQty = maxQty;
    b.minTotal = minTotal;
    b.maxTotal = maxTotal;
    b.begDate = begDate;
    b.endDate = endDate;
    b.comment = comment;
    b.deliveryName = deliveryName;
    b.specId = specId;
    return b;
}

ReportModel::ReportModel() : drawerData(std::make_shared<ReportDrawerData>())
{
}

ReportModel::ReportModel(std::shared_ptr<ReportDrawerData> drawer) : drawerData(std::move(drawer))
{
    if (!drawerData)
        drawerData = std::make_shared<ReportDrawerData>();
}

Json &ReportModel::buildCommonParams(Json &params, const QString &searchStr) const
{
    if (!params.is_object())
        params = Json::object();
    const ReportDrawerData &d = *drawerData;
    const auto putText = [&params](const char *key, const QString &text) {
        if (!text.isEmpty())
            params[key] = text.toStdString();
    };
    putText("q", searchStr);
    putText("min_qty", d.minQty);
    putText("max_qty", d.maxQty);
    putText("min_total", d.minTotal);
    putText("max_total", d.maxTotal);
    putText("comment", d.comment);
    putText("delivery_name", d.deliveryName);
    if (d.begDate)
        params["start_time"] = queryTime(*d.begDate);
    if (d.endDate)
        params["end_time"] = queryTime(*d.endDate);
    // A warehouse or class id of 0 stands for all of them.
    if (const auto id = idOf(d.warehouse); id && *id != 0)
        params["whse_id"] = *id;
    if (const auto id = idOf(d.owner))
        params["owner_id"] = *id;
    if (!d.tpList.isEmpty())
        params["tp_id_list"] = joinIds(idsOf(d.tpList)).toStdString();
    if (const auto id = idOf(d.goodsClass); id && *id != 0)
        params["goods_class_id"] = *id;
    if (const auto id = idOf(d.shopData))
        params["shop_id"] = *id;
    if (!d.goodsList.isEmpty())
        params["goods_id_list"] = joinIds(idsOf(d.goodsList)).toStdString();
    if (d.status < 3)
        params["status"] = d.status;
    if (d.settle < 3)
        params["settle"] = d.settle;
    if (d.source < 2)
        params["source"] = d.source;
    if (d.attrDict.is_object() && !d.attrDict.empty())
        params["attr_dict"] = writeJsonText(d.attrDict);
    if (!d.typeIdList.isEmpty())
        params["type_id_list"] = joinIds(d.typeIdList).toStdString();
    if (!d.labelIdList.isEmpty())
        params["label_id_list"] = joinIds(d.labelIdList).toStdString();
    return params;
}

void ReportModel::init30DayRange()
{
    const QDateTime now = TimeUtils::now();
    const QDateTime from = now.addSecs(-2592000);
    drawerData->begDate = QDateTime(from.date(), QTime(0, 0, 0, 0));
    drawerData->endDate = QDateTime(now.date(), QTime(23, 59, 59, 0));
}

void ReportModel::openFilter(const QString &prefsKey)
{
    const std::optional<ReportDrawerData> remembered = Prefs::getInstance().getObj<ReportDrawerData>(
        prefsKey, [](const Json &json) -> std::optional<ReportDrawerData> {
            Result<ReportDrawerData> read = ReportDrawerData::fromJson(json);
            if (!read.ok())
                return std::nullopt;
            return std::move(read).value();
        });
    if (remembered)
        *drawerData = *remembered;
    init30DayRange();
}
