/*
 * Turns report choices into query parameters, sends them with GET and unwraps the answer into a
 * list of rows or one totals object. The methods come in pairs: the page method adds paging and
 * sorting, while its sum method sends neither and uses the same path with "/sum" added. Both
 * halves of a pair run buildCommonParams and the same helpers for their own filters, so a filter
 * added to one half belongs in the other too, or the totals stop matching the rows. The parameters
 * are a local object, moved into the request as the last step.
 */
#include "model/bill_total_model.h"

#include "model/firm.h"
#include "network/api_request.h"

#include <QStringList>

namespace {

// The nested braces make a JSON object with two keys, not an array, so the callers can go on
// adding keys by name.
Json pageQuery(int page, int pageSize)
{
    return Json{{"page", page}, {"page_size", pageSize}};
}

// An unset flag leaves the key out altogether; false is not sent.
void putTrue(Json &params, const char *key, bool set)
{
    if (set)
        params[key] = true;
}

// An empty text leaves params untouched, including a value already stored under the key. The text
// is not trimmed, so a single blank is still sent.
void putText(Json &params, const char *key, const QString &text)
{
    if (!text.isEmpty())
        params[key] = text.toStdString();
}

// The ids of the firm's attribute types whose code (base + index) is listed, in the firm's order.
QString attrTypeIds(const QList<int> &codes, int base)
{
    // Codes stand for positions in Firm::attrTypeList, not for ids. With base 9, codes {2, 9, 11}
    // and types whose ids are 41, 42 and 57, positions 0 and 2 match and the result is "41,57";
    // code 2 lies below the base and matches nothing. Whoever builds the codes must therefore
    // count in the same list order. A type without an id is skipped, and so is a code past the end
    // of the list.
    QStringList ids;
    for (qsizetype i = 0; i < Firm::attrTypeList.size(); ++i) {
        if (codes.contains(base + int(i)) && Firm::attrTypeList[i].id)
            ids << QString::number(*Firm::attrTypeList[i].id);
    }
    return ids.join(u',');
}

// Shared by the overview's page and its sum, so that both cover the same bill kinds.
void putShow(Json &params, const OverallShow &show)
{
    putTrue(params, "show_adjust", show.adjust);
    putTrue(params, "show_cash", show.cash);
    putTrue(params, "show_package", show.package);
    putTrue(params, "show_pur", show.pur);
    putTrue(params, "show_sale", show.sale);
    putTrue(params, "show_trans", show.trans);
}

// The four texts have the same type, so arguments passed in the wrong order still compile: the
// batch text comes first, then the two numbers, then bill, SKU and serial number.
void putDetailSearches(Json &params, const QString &batchSearch, const std::optional<int> &cartState,
                       const std::optional<int> &goodsType, const QString &billSearch, const QString &skuSearch,
                       const QString &snSearch)
{
    // Tests whether a value is present, not whether it is non-zero: 0 is a real choice (plain
    // lines, or goods) and must be sent, while an empty optional means no restriction.
    if (cartState)
        params["cart_state"] = *cartState;
    if (goodsType)
        params["goods_type"] = *goodsType;
    putText(params, "search_bill", billSearch);
    putText(params, "search_sku", skuSearch);
    putText(params, "batch_code", batchSearch);
    putText(params, "sn_code", snSearch);
}

} // namespace

QCoro::Task<QList<Json>> BillTotalModel::billTotal(std::optional<bool> asc, std::optional<QString> sortField,
                                                   QList<int> grpList, int page, int pageSize, qint64 typeId)
{
    // The position in this table is the grouping code, so the order must stay as it is. Its
    // length, the loop's bound and the base given to attrTypeIds are all 9 and have to change
    // together. For example, grpList {1, 10} sends grp_shop as true and puts the id of the firm's
    // second attribute type in grp_attr_types.
    static const char *const groupKeys[] = {"grp_date",  "grp_shop", "grp_whse",  "grp_tp",  "grp_owner",
                                            "grp_goods", "grp_spec", "grp_class", "grp_bill"};
    Json params = pageQuery(page, pageSize);
    params["type_id"] = typeId;
    for (int code = 0; code < 9; ++code)
        putTrue(params, groupKeys[code], grpList.contains(code));
    const QString attrs = attrTypeIds(grpList, 9);
    if (!attrs.isEmpty())
        params["grp_attr_types"] = attrs.toStdString();
    addSort(params, asc, sortField);
    buildCommonParams(params);
    // The rows stay plain JSON here, whereas the other page methods decode theirs into entities.
    co_return dataRows(co_await apiRequest<Json>(Method::GET, QStringLiteral("report/center/bill"), std::move(params)));
}

QCoro::Task<Json> BillTotalModel::billTotalSum(qint64 typeId)
{
    Json params{{"type_id", typeId}};
    buildCommonParams(params);
    // A missing totals object becomes an empty one, so the caller can look up keys without first
    // testing for null.
    co_return dataObject(
        co_await apiRequest<Json>(Method::GET, QStringLiteral("report/center/bill/sum"), std::move(params)))
        .value_or(Json::object());
}

// Groupings arrive as named flags instead of the numeric codes of billTotal, and attribute types
// cannot be chosen here. The member goodsClass travels as "grp_class".
QCoro::Task<QList<OrderTotalData>> BillTotalModel::orderTotal(OrderTotalGroups groups, std::optional<bool> asc,
                                                              std::optional<QString> sortField, int page, int pageSize,
                                                              qint64 typeId)
{
    Json params = pageQuery(page, pageSize);
    params["type_id"] = typeId;
    putTrue(params, "grp_shop", groups.shop);
    putTrue(params, "grp_date", groups.date);
    putTrue(params, "grp_tp", groups.tp);
    putTrue(params, "grp_whse", groups.whse);
    putTrue(params, "grp_goods", groups.goods);
    putTrue(params, "grp_owner", groups.owner);
    putTrue(params, "grp_class", groups.goodsClass);
    putTrue(params, "grp_bill", groups.bill);
    putTrue(params, "grp_sku", groups.sku);
    addSort(params, asc, sortField);
    buildCommonParams(params);
    const auto answer =
        co_await apiRequest<OrderTotalEntity>(Method::GET, QStringLiteral("report/order/total"), std::move(params));
    co_return dataList(answer);
}

QCoro::Task<Json> BillTotalModel::orderTotalSum(qint64 typeId)
{
    Json params{{"type_id", typeId}};
    buildCommonParams(params);
    co_return dataObject(
        co_await apiRequest<Json>(Method::GET, QStringLiteral("report/order/total/sum"), std::move(params)))
        .value_or(Json::object());
}

QCoro::Task<QList<ReportOverallTotalData>>
BillTotalModel::overallTotal(OverallTotalGroups groups, std::optional<qint64> attrTypeId, OverallShow show,
                             std::optional<bool> asc, std::optional<QString> sortField, int page, int pageSize)
{
    Json params = pageQuery(page, pageSize);
    putTrue(params, "grp_shop", groups.shop);
    putTrue(params, "grp_date", groups.date);
    putTrue(params, "grp_tp", groups.tp);
    putTrue(params, "grp_whse", groups.whse);
    putTrue(params, "grp_goods", groups.goods);
    putTrue(params, "grp_owner", groups.owner);
    putTrue(params, "grp_class", groups.goodsClass);
    // One attribute type at most, sent as a number under its own key, unlike the comma-joined list
    // of billTotal.
    if (attrTypeId)
        params["grp_attr_type_id"] = *attrTypeId;
    putShow(params, show);
    buildCommonParams(params);
    addSort(params, asc, sortField);
    const auto answer = co_await apiRequest<ReportOverallTotalEntity>(
        Method::GET, QStringLiteral("report/center/overall"), std::move(params));
    co_return dataList(answer);
}

// The attribute type is sent for the totals as well, but the other groupings of overallTotal are
// not parameters here.
QCoro::Task<Json> BillTotalModel::overallTotalSum(std::optional<qint64> attrTypeId, OverallShow show)
{
    Json params = Json::object();
    if (attrTypeId)
        params["grp_attr_type_id"] = *attrTypeId;
    putShow(params, show);
    buildCommonParams(params);
    co_return dataObject(
        co_await apiRequest<Json>(Method::GET, QStringLiteral("report/center/overall/sum"), std::move(params)))
        .value_or(Json::object());
}

QCoro::Task<QList<AccountDetailTotalData>> BillTotalModel::accountDetailTotal(std::optional<bool> asc,
                                                                              std::optional<QString> sortField,
                                                                              int page, int pageSize,
                                                                              QString billSearch, QString subjectSearch)
{
    Json params = pageQuery(page, pageSize);
    // The subject text is used twice: it is handed to buildCommonParams and then written as
    // "search_code". Since putText runs later, a non-empty text decides the final value of that
    // key.
    buildCommonParams(params, subjectSearch);
    addSort(params, asc, sortField);
    putText(params, "search_bill", billSearch);
    putText(params, "search_code", subjectSearch);
    const auto answer = co_await apiRequest<AccountDetailTotalEntity>(
        Method::GET, QStringLiteral("report/center/account"), std::move(params));
    co_return dataList(answer);
}

QCoro::Task<Json> BillTotalModel::accountDetailTotalSum(QString billSearch, QString subjectSearch)
{
    Json params = Json::object();
    buildCommonParams(params, subjectSearch);
    putText(params, "search_bill", billSearch);
    putText(params, "search_code", subjectSearch);
    co_return dataObject(
        co_await apiRequest<Json>(Method::GET, QStringLiteral("report/center/account/sum"), std::move(params)))
        .value_or(Json::object());
}

// The code text reaches the request through buildCommonParams alone; the remaining searches go
// through putDetailSearches, which the sum method below calls with the same arguments.
QCoro::Task<QList<BillDetailTotalData>>
BillTotalModel::jxcDetailTotal(QString batchSearch, std::optional<int> cartState, std::optional<int> goodsType,
                               std::optional<bool> asc, std::optional<QString> sortField, int page, int pageSize,
                               QString billSearch, QString codeSearch, QString skuSearch, QString snSearch)
{
    Json params = pageQuery(page, pageSize);
    buildCommonParams(params, codeSearch);
    addSort(params, asc, sortField);
    putDetailSearches(params, batchSearch, cartState, goodsType, billSearch, skuSearch, snSearch);
    const auto answer = co_await apiRequest<BillDetailTotalEntity>(Method::GET, QStringLiteral("report/center/detail"),
                                                                   std::move(params));
    co_return dataList(answer);
}

QCoro::Task<Json> BillTotalModel::jxcDetailTotalSum(QString batchSearch, std::optional<int> cartState,
                                                    std::optional<int> goodsType, QString billSearch,
                                                    QString codeSearch, QString skuSearch, QString snSearch)
{
    Json params = Json::object();
    buildCommonParams(params, codeSearch);
    putDetailSearches(params, batchSearch, cartState, goodsType, billSearch, skuSearch, snSearch);
    co_return dataObject(
        co_await apiRequest<Json>(Method::GET, QStringLiteral("report/center/detail/sum"), std::move(params)))
        .value_or(Json::object());
}
