#include "model/report_model.h"

#include "model/model_support.h"
#include "util/json.h"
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
