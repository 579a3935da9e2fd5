/*
 * Converts one report filter between the forms it is used in: the remembered JSON record, the
 * query keys of a report request, and the filter of the bill list. The model reaches the filter
 * through a shared pointer and writes into the object behind it, so holders of the same pointer
 * see a new period or a reloaded filter. Opening a form reads the stored record first and sets the
 * period after it; building request keys only reads the filter.
 */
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
    // The test is for presence, not value, so a configured 0 stays 0 and the 2 applies only when
    // no setting is there.
    const auto values = session().config;
    return values && values->decimalTotal ? *values->decimalTotal : 2;
}

} // namespace ReportQuery

namespace {

const QString kWhat = QStringLiteral("report filter");

} // namespace

Json ReportDrawerData::toJson() const
{
    return FilterJson::commonJson(*this, FilterJson::idsJson(typeIdList));
}

Result<ReportDrawerData> ReportDrawerData::fromJson(const Json &json)
{
    using namespace FilterJson;
    if (!json.is_object())
        return makeError(QStringLiteral("report filter is not an object"));
    ReportDrawerData d;
    // The shared keys are read before the type ids, and the first problem ends the read, so a
    // half-filled record is never returned.
    if (std::optional<Error> wrong = readCommon(json, d, kWhat))
        return *wrong;
    const auto types = json.find("type_id_list");
    if (types == json.end() || !readIntList(*types, d.typeIdList))
        return wrongKind(kWhat, "type_id_list");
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
    // The default list is emptied first, so the result holds exactly this filter's type ids.
    b.typeIdList.clear();
    for (qint64 id : typeIdList)
        b.typeIdList.append(id);
    // Anything but an object is replaced by an empty one, so the bill list can rely on the kind.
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
    // A null argument gets a fresh filter, because the other methods dereference the pointer
    // unchecked.
    if (!drawerData)
        drawerData = std::make_shared<ReportDrawerData>();
}

Json &ReportModel::buildCommonParams(Json &params, const QString &searchStr) const
{
    // Any non-object value is discarded here. In an existing object, keys for unset conditions are
    // left as they were, not removed.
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
    // The highest value means no restriction and is expressed by leaving the key out: status 3
    // sends nothing, while status 0 is sent as a real condition.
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
    // 2592000 seconds are 30 days of 86400. From 31 March 10:00 this gives 1 March, and with the
    // times widened below the range touches 31 calendar dates.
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
    // Assigns into the existing object instead of replacing the pointer, which would cut off the
    // models sharing it.
    if (remembered)
        *drawerData = *remembered;
    // Must follow the assignment, which would otherwise bring back the stored dates.
    init30DayRange();
}
