/*
 * Turns typed arguments into JSON queries, awaits apiRequest and unpacks the answer with dataList,
 * dataRecord or dataObject. The report loaders share that path and differ in which values they
 * leave out and which they send even when 0, false or empty. Two flows add dialogs:
 * checkGoodsSkuStockQuit reads getStockDetail before asking the user, and forceAdjustCostPrice
 * collects a price before handing it to adjustCostPrice. The methods are static and keep no state;
 * Firm::data supplies the cost permission and the owner id.
 */
#include "model/stock_model.h"

#include "model/firm.h"
#include "network/api_request.h"
#include "util/json.h"
#include "util/pub_function.h"
#include "util/translate.h"
#include "util/ui_seam.h"

namespace {

Json paged(qint64 page, qint64 pageSize)
{
    return Json{{"page", page}, {"page_size", pageSize}};
}

// A plain qint64 converts to the optional, so both kinds of callers can use this. No value and 0
// both leave whse_id out, while 7 adds whse_id 7. An operation that must send 0 has to set the key
// itself, as loadSnStock does.
void addWhse(Json &query, std::optional<qint64> whseId)
{
    if (whseId && *whseId != 0)
        query["whse_id"] = *whseId;
}

} // namespace

// Parameters are passed by value here and in the other coroutines, because a coroutine keeps its
// own copies across co_await, while a reference could be left dangling once the caller has moved
// on.
QCoro::Task<QList<StockListData>> StockModel::loadStockList(StockListQuery q)
{
    Json query = paged(q.page, q.pageSize);
    addWhse(query, q.whseId);
    if (q.classId != 0)
        query["class_id"] = q.classId;
    if (!q.searchText.isEmpty())
        query["barcode"] = q.searchText.toStdString();
    // The four flags are written even when false; class, warehouse and search text are left out
    // when unset.
    query["show_zero"] = q.showZero;
    query["show_sku"] = q.showSku;
    query["show_whse"] = q.showWhse;
    query["show_package"] = q.showPackage;
    addSort(query, q.sortAsc, q.sortKey);
    addGoodsFilter(query, q.filter, GoodsFilterFor::Stock);
    co_return dataList(co_await apiRequest<StockListEntity>(Method::GET, QStringLiteral("report/stock/list"), query));
}

QCoro::Task<std::optional<StockClassTotalData>> StockModel::loadStockClassTotal(qint64 classId,
                                                                                GoodsListDrawerData filter,
                                                                                qint64 whseId, QString searchCode,
                                                                                bool showZero)
{
    Json query = Json::object();
    addWhse(query, whseId);
    if (classId != 0)
        query["class_id"] = classId;
    query["show_zero"] = showZero;
    if (!searchCode.isEmpty())
        query["barcode"] = searchCode.toStdString();
    addGoodsFilter(query, filter, GoodsFilterFor::Stock);
    const auto answer =
        co_await apiRequest<StockClassTotalEntity>(Method::GET, QStringLiteral("report/stock/class_total"), query);
    co_return dataRecord(answer);
}

QCoro::Task<std::optional<StockInfoData>> StockModel::loadStockInfo(qint64 goodsId)
{
    Json query = Json::object();
    query["goods_id"] = goodsId;
    const auto answer = co_await apiRequest<StockInfoEntity>(Method::GET, QStringLiteral("report/stock/info"), query);
    // This test must come before the value_or below, which would otherwise turn a failed request
    // into an empty StockInfoData and hide the failure from the caller.
    if (!answer.ok)
        co_return std::nullopt;
    co_return dataRecord(answer).value_or(StockInfoData{});
}

QCoro::Task<QList<StockHistoryData>> StockModel::loadStockHistory(qint64 goodsId, qint64 page, qint64 pageSize,
                                                                  qint64 whseId, std::optional<QString> searchStr)
{
    Json query = paged(page, pageSize);
    query["goods_id"] = goodsId;
    addWhse(query, whseId);
    // Presence decides here, not content: a searchStr that holds an empty string is still sent as
    // an empty q.
    if (searchStr)
        query["q"] = searchStr->toStdString();
    co_return dataList(
        co_await apiRequest<StockHistoryEntity>(Method::GET, QStringLiteral("report/stock/history"), query));
}

QCoro::Task<Json> StockModel::loadStockHistorySum(qint64 goodsId, qint64 whseId)
{
    Json query{{"goods_id", goodsId}};
    addWhse(query, whseId);
    co_return dataObject(
        co_await apiRequest<Json>(Method::GET, QStringLiteral("report/stock/history/sum"), std::move(query)))
        .value_or(Json::object());
}

QCoro::Task<QList<ReportStockDetailData>> StockModel::getStockDetail(qint64 goodsId, std::optional<qint64> whseId,
                                                                     std::optional<qint64> specId,
                                                                     std::optional<qint64> colorId,
                                                                     std::optional<qint64> sizeId)
{
    Json query{{"goods_id", goodsId}};
    addWhse(query, whseId);
    // Unlike the warehouse, these three ids are left out only when they have no value: a specId of
    // 0 is sent as spec_id 0.
    if (specId)
        query["spec_id"] = *specId;
    if (colorId)
        query["color_id"] = *colorId;
    if (sizeId)
        query["size_id"] = *sizeId;
    co_return dataList(
        co_await apiRequest<ReportStockDetailEntity>(Method::GET, QStringLiteral("report/stock/detail"), query));
}

QCoro::Task<QStringList> StockModel::loadSnStock(qint64 goodsId, QMap<qint64, qint64> skuMap, qint64 whseId)
{
    // contains has to be asked first, since value returns 0 for a missing type, which would pass
    // for a real id of 0. A map of 0 to 5 and 2 to 9 gives spec_id 5, color_id 9 and a null
    // size_id.
    const auto entry = [&skuMap](qint64 type) {
        return skuMap.contains(type) ? Json(skuMap.value(type)) : Json();
    };
    Json query = Json::object();
    // Set directly rather than through addWhse, so a warehouse id of 0 reaches the server.
    query["whse_id"] = whseId;
    query["goods_id"] = goodsId;
    query["spec_id"] = entry(0);
    query["color_id"] = entry(2);
    query["size_id"] = entry(1);
    const auto answer =
        co_await apiRequest<StockGoodsSnEntity>(Method::GET, QStringLiteral("report/stock/goods_sn"), query);
    co_return QStringList(dataList(answer));
}

QCoro::Task<QList<StockWarnListData>> StockModel::getWarnList(qint64 page, qint64 pageSize, QString warnType,
                                                              std::optional<qint64> whseId)
{
    Json query = paged(page, pageSize);
    query["warn_type"] = warnType.toStdString();
    addWhse(query, whseId);
    co_return dataList(
        co_await apiRequest<StockWarnListEntity>(Method::GET, QStringLiteral("report/stock/warn"), query));
}

QCoro::Task<QList<StockClassData>> StockModel::loadStockClassList(qint64 classId, qint64 page, qint64 pageSize,
                                                                  QString searchText, bool showZero, qint64 whseId)
{
    Json query = paged(page, pageSize);
    query["class_id"] = classId; // sent also for the top (0)
    query["show_zero"] = showZero;
    addWhse(query, whseId);
    if (!searchText.isEmpty())
        query["q"] = searchText.toStdString();
    co_return dataList(co_await apiRequest<StockClassEntity>(Method::GET, QStringLiteral("report/stock/class"), query));
}

QCoro::Task<QList<StockTrendData>> StockModel::stockTrendList(std::optional<bool> sortAsc,
                                                              std::optional<QString> sortKey, bool onlyOrder,
                                                              qint64 page, qint64 pageSize, QString searchText,
                                                              qint64 whseId)
{
    Json query = paged(page, pageSize);
    addSort(query, sortAsc, sortKey);
    // The key appears only when the filter is on; false is expressed by its absence.
    if (onlyOrder)
        query["only_order"] = true;
    addWhse(query, whseId);
    if (!searchText.isEmpty())
        query["q"] = searchText.toStdString();
    co_return dataList(co_await apiRequest<StockTrendEntity>(Method::GET, QStringLiteral("report/stock/trend"), query));
}

QCoro::Task<QList<StockBatchExpData>> StockModel::getBatchExpList(QString batchStr, qint64 expState,
                                                                  QString goodsStr, qint64 page, qint64 pageSize,
                                                                  std::optional<qint64> whseId, bool sortAsc,
                                                                  std::optional<QString> sortKey)
{
    Json query = paged(page, pageSize);
    query["exp_state"] = expState;
    addWhse(query, whseId);
    if (!goodsStr.isEmpty())
        query["goods_str"] = goodsStr.toStdString();
    if (!batchStr.isEmpty())
        query["batch_str"] = batchStr.toStdString();
    addSort(query, sortAsc, sortKey);
    co_return dataList(
        co_await apiRequest<StockBatchExpEntity>(Method::GET, QStringLiteral("report/stock/batch_exp"), query));
}

QCoro::Task<QList<SnTrackData>> StockModel::snTrackList(qint64 page, qint64 pageSize, QString snCode)
{
    if (snCode.isEmpty())
        co_return {};
    Json query = paged(page, pageSize);
    query["sn_code"] = snCode.toStdString();
    co_return dataList(co_await apiRequest<SnTrackEntity>(Method::GET, QStringLiteral("bill/goods/sn_track"), query));
}

// Each early return below gives false, meaning the caller may go on; true comes only from a dialog
// that was not confirmed. With 12 in stock, a confirmation gives false and a refusal gives true.
QCoro::Task<bool> StockModel::checkGoodsSkuStockQuit(std::optional<qint64> goodsId, QString goodsName,
                                                     QString skuName, QString unitName,
                                                     std::optional<qint64> specId, std::optional<qint64> colorId,
                                                     std::optional<qint64> sizeId)
{
    if (!goodsId)
        co_return false;
    const QList<ReportStockDetailData> rows =
        co_await getStockDetail(*goodsId, std::nullopt, specId, colorId, sizeId);
    if (rows.isEmpty())
        co_return false;
    const std::optional<double> qty = rows.first().qty.optional();
    // Only an exact 0 counts as no stock: a negative quantity such as -3 still leads to the
    // question, while an unset one does not.
    if (!qty || *qty == 0)
        co_return false;
    // The text has five %s, so the list needs five entries in the same order; skuName stands in it
    // twice because the SKU is named in the second and the fifth place.
    const QString message = ttArgs(
        QStringLiteral("【%s】存在【%s】的库存【%s】%s，取消后会导致成为垃圾库存，无法与后续出入库进行匹配，确认要取消吗？"
                       "\n\n如必须要取消，建议返回去【库存查询】模块核实下【%s】涉及库存详情。回溯相关单据或清零后再取消。"),
        {goodsName, skuName, roundToQty(*qty), unitName, skuName});
    UiConfirmOptions options;
    options.defOk = false;
    const bool confirmed = co_await uiConfirm(message, options);
    co_return !confirmed;
}

// The steps run in a fixed order: cost permission, input, check of the price, question about an
// unchanged price, then the request. Stopping at a step before the request returns false with
// nothing sent.
QCoro::Task<bool> StockModel::forceAdjustCostPrice(CostTarget t)
{
    if (!Firm::data.viewCostPrice.optional().value_or(false)) {
        uiToast(tt(QStringLiteral("没有成本查看权限，无法进行成本调整")));
        co_return false;
    }
    const QString prompt = ttArgs(
        QStringLiteral("‡强制调整成本‡\n\n请输入 ┋%s-%s-%s-%s %s┋ 的成本单价，确认保存后，将更新货品相关所有历史成本，并重算利润等。"
                       "\n\n警告：请谨慎核对成本后再行调整。"),
        {t.goodsName, t.specName, t.colorName, t.sizeName, t.whseName});
    // Kept as text because it serves twice: it fills the input and is later compared with what
    // comes back.
    const QString current = roundToPrice(t.costPrice);
    UiInputOptions options;
    options.iniValue = current;
    options.keyboard = UiInputOptions::Keyboard::Decimal;
    options.maxLength = 7;
    // The price rewrites every past cost and profit of the SKU: an entry that is no price, or is
    // below 0, is refused and stays in the input for correcting.
    const QString refusal = tt(QStringLiteral("请输入不小于0的成本单价"));
    // An empty string accepts the entry, the refusal text rejects it. 0 passes; -1 and a text that
    // is no number do not.
    options.check = [refusal](const QString &text) {
        const std::optional<double> price = tryStrToDouble(text);
        return price && *price >= 0 ? QString() : refusal;
    };
    const std::optional<QString> entered = co_await uiInput(prompt, options);
    if (!entered)
        co_return false;
    // The check hands back only a message, so the number is parsed again from the entered text.
    const std::optional<double> price = tryStrToDouble(*entered);
    if (!price || *price < 0) {
        uiToast(refusal); // an input without the check let it through
        co_return false;
    }
    // Texts are compared, not numbers: typing 12.5 over a prefilled 12.50 counts as a change and
    // skips the question. The && awaits the dialog only when the texts are equal.
    if (*entered == current && !co_await uiConfirm(tt(QStringLiteral("价格没有变化，确认继续吗？"))))
        co_return false;
    const bool done = co_await adjustCostPrice(t.colorId, *price, t.goodsId, t.sizeId, t.specId, t.whseId);
    if (done)
        uiToast(tt(QStringLiteral("货品成本调整成功！")));
    co_return done;
}

QCoro::Task<bool> StockModel::adjustCostPrice(std::optional<qint64> colorId, double costPrice,
                                              std::optional<qint64> goodsId, std::optional<qint64> sizeId,
                                              std::optional<qint64> specId, std::optional<qint64> whseId)
{
    uiToast(tt(QStringLiteral("正在调整货品成本，请稍后...")), 1000000);
    Json body = Json::object();
    // Each id key is written even when its optional is empty, and a warehouse id of 0 is sent too,
    // unlike in the queries that go through addWhse.
    body["goods_id"] = jsonOf(goodsId);
    body["whse_id"] = jsonOf(whseId);
    body["spec_id"] = jsonOf(specId);
    body["color_id"] = jsonOf(colorId);
    body["size_id"] = jsonOf(sizeId);
    body["cost_price"] = costPrice;
    body["owner_id"] = jsonOf(Firm::data.ownerId);

    // ByCaller leaves the reporting of a failure to this method; without the dialog below the
    // failure would go unreported.
    const auto answer =
        co_await apiRequest<Json>(Method::POST, QStringLiteral("bill/adjust_cost"), Json::object(), std::move(body),
                                  {.failure = FailureShown::ByCaller, .limitTimeOut = false});
    if (!answer.ok)
        co_await uiTips(answer.msg.value_or(QString()));
    co_return answer.ok;
}
