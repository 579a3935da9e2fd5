/*
 * Turns staff operations into a JSON query or body, awaits one server request and unpacks the
 * answer into a list, a single record or a success flag. Nothing is cached here; the only shared
 * state read is Firm::defaultOwner, while a quick save picks the institution. Listing, deleting
 * and both kinds of saving use the same path and differ in method and body, so the keys of a body
 * decide what a save means to the server.
 */
#include "model/owner_model.h"

#include "model/firm.h"
#include "network/api_request.h"
#include "util/translate.h"
#include "util/ui_seam.h"

// The defaults of ListArgs ask for page 1 with 40 rows, without id or search text; a caller that
// needs more rows has to page through the other overload.
QCoro::Task<QList<OwnerData>> OwnerModel::loadList()
{
    return loadList(ListArgs{});
}

QCoro::Task<QList<OwnerData>> OwnerModel::loadList(ListArgs args)
{
    Json query{{"page", args.page}, {"page_size", args.pageSize}};
    // Unused filters are left out, not sent as null: id 7 with an empty q gives {"page": 1,
    // "page_size": 40, "id": 7}.
    if (args.id)
        query["id"] = *args.id;
    if (!args.q.isEmpty())
        query["q"] = jsonOf(args.q);
    const auto answer = co_await apiRequest<OwnerEntity>(Method::GET, QStringLiteral("base/owner/list"), query);
    co_return dataList(answer);
}

QCoro::Task<QList<PerformanceData>> OwnerModel::performanceList(std::optional<QDateTime> endTime, QString sortField,
                                                                std::optional<QDateTime> startTime,
                                                                std::optional<qint64> ownerId, bool sortASC)
{
    // Starts as an object because all three filters may be absent; a default Json would be null.
    Json query = Json::object();
    if (startTime)
        query["start_time"] = queryTime(*startTime);
    if (endTime)
        query["end_time"] = queryTime(*endTime);
    if (ownerId)
        query["owner_id"] = *ownerId;
    addSort(query, sortASC, sortField);
    const auto answer =
        co_await apiRequest<PerformanceEntity>(Method::GET, QStringLiteral("report/performance/list"), query);
    co_return dataList(answer);
}

QCoro::Task<std::optional<PerformanceInfoData>> OwnerModel::performanceInfo(int page, int pageSize,
                                                                            std::optional<QDateTime> startTime,
                                                                            std::optional<QDateTime> endTime,
                                                                            std::optional<qint64> ownerId)
{
    Json query{{"page", page}, {"page_size", pageSize}};
    // Unlike performanceList, which drops absent filters, this request carries all three keys,
    // with a JSON null for a missing value. The same rule covers owner_id.
    query["start_time"] = startTime ? Json(queryTime(*startTime)) : Json();
    query["end_time"] = endTime ? Json(queryTime(*endTime)) : Json();
    query["owner_id"] = ownerId ? Json(*ownerId) : Json();
    const auto answer =
        co_await apiRequest<PerformanceInfoEntity>(Method::GET, QStringLiteral("report/performance/info"), query);
    co_return dataRecord(answer);
}

QCoro::Task<QList<UserData>> OwnerModel::loadUserList()
{
    const auto answer = co_await apiRequest<UserEntity>(Method::GET, QStringLiteral("base/owner/user_list"));
    co_return dataList(answer);
}

QCoro::Task<QList<UserData>> OwnerModel::updatePushMsg(qint64 userId, bool pushMsg)
{
    // The switch travels in the body, so an empty object fills the query argument before it. The
    // returned users come from the server's answer, not from a local change.
    Json body{{"user_id", userId}, {"push_msg", pushMsg}};
    const auto answer = co_await apiRequest<UserEntity>(Method::PUT, QStringLiteral("base/owner/user/push/msg"),
                                                        Json::object(), std::move(body));
    co_return dataList(answer);
}

QCoro::Task<bool> OwnerModel::deleteData(qint64 id)
{
    Json body{{"id", id}};
    // Only the success flag matters here, so the answer is taken as plain Json without an entity
    // type.
    const auto answer =
        co_await apiRequest<Json>(Method::DELETE, QStringLiteral("base/owner/list"), Json::object(), std::move(body));
    co_return answer.ok;
}

QCoro::Task<std::optional<OwnerData>> OwnerModel::saveOwnerInfo(QString name, OwnerArgs args)
{
    // Refused before any request is made: the user gets a toast, the caller none.
    if (name.isEmpty()) {
        uiToast(tt(QStringLiteral("业务员名称不能为空!")));
        co_return std::nullopt;
    }
    Json body = Json::object();
    body["id"] = jsonOf(args.id);
    body["name"] = jsonOf(name);
    body["tel"] = jsonOf(args.tel);
    // Changing a phone number must not move a stored salesman to another institution.
    const std::optional<qint64> defaultShop = Firm::defaultOwner ? Firm::defaultOwner->shopId : std::nullopt;
    // With default institution 1, a stored salesman (id 5, shopId 3) sends 3. A new one sends 1
    // even if shopId was filled, and so does a stored one without shopId.
    body["shop_id"] = jsonOf(args.id && args.shopId ? args.shopId : defaultShop);
    // The status goes out as the number 1 or 0, whereas saveUserInfo sends its switches as JSON
    // booleans.
    body["status"] = args.status ? 1 : 0;
    const auto answer = co_await apiRequest<OwnerEntity>(Method::POST, QStringLiteral("base/owner/list"),
                                                         Json::object(), std::move(body));
    const QList<OwnerData> saved = dataList(answer);
    // front() needs a non-empty list, so an answer without a record ends here as none.
    if (saved.isEmpty())
        co_return std::nullopt;
    co_return saved.front();
}

QCoro::Task<bool> OwnerModel::saveUserInfo(UserInfo info)
{
    Json body = Json::object();
    body["id"] = jsonOf(info.id);
    body["shop_id"] = jsonOf(info.shopId);
    body["name"] = jsonOf(info.name);
    body["code"] = jsonOf(info.code);
    body["tel"] = jsonOf(info.tel);
    body["admin"] = info.admin;
    body["login"] = info.login;
    body["view_cost_price"] = info.viewCostPrice;
    body["modify_sale_price"] = info.modifySalePrice;
    body["modify_bill"] = info.modifyBill;
    body["view_other_bill"] = info.viewOtherBill;
    body["module_list"] = jsonOf(info.moduleList);
    body["block_list"] = jsonOf(info.blockList);
    body["attr_list"] = jsonOf(info.attrList);
    body["tp_label_list"] = jsonOf(info.tpLabelList);
    body["spl_label_list"] = jsonOf(info.splLabelList);
    body["whse_list"] = jsonOf(info.whseList);
    body["shop_list"] = jsonOf(info.shopList);
    body["user_id"] = jsonOf(info.userId);
    body["delete_bill"] = info.deleteBill;
    body["receipt_bill"] = info.receiptBill;
    body["place_bill"] = info.placeBill;
    body["modify_template"] = info.modifyTemplate;
    body["modify_goods"] = info.modifyGoods;
    body["modify_tp"] = info.modifyTp;
    // ByCaller leaves the reporting of a failure to this method, which shows the server's message
    // below.
    const auto answer = co_await apiRequest<Json>(Method::POST, QStringLiteral("base/owner/list"), Json::object(),
                                                  std::move(body), {.failure = FailureShown::ByCaller});
    if (!answer.ok) {
        // The dialog is awaited, so the caller receives false only after uiTips has finished.
        co_await uiTips(answer.msg.value_or(QString()));
        co_return false;
    }
    co_return true;
}
