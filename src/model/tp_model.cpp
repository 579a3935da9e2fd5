/*
 * Sends the requests about customers and suppliers and runs the dialogs that go with them: asking
 * for an e-mail address and choosing a merge target. The methods are static coroutines that build
 * a JSON query or body, await one request and reduce the answer to a record, list, number or flag.
 * A merge takes two steps: mergeTpSelect only chooses and confirms, and mergeTp sends. Rights and
 * the default price level come from the shared Firm data.
 */
#include "model/tp_model.h"

#include "model/cust_list_model.h"
#include "model/firm.h"
#include "network/api_request.h"
#include "util/json.h"
#include "util/pub_function.h"
#include "util/translate.h"

QCoro::Task<std::optional<TpData>> TpModel::loadTp(qint64 id)
{
    // The list path doubles as the lookup of a single record: one page of one row, narrowed by id.
    Json query{{"page", 1}, {"page_size", 1}, {"id", id}};
    const QList<TpData> rows =
        dataList(co_await apiRequest<TpEntity>(Method::GET, QStringLiteral("base/tp/list"), std::move(query)));
    if (rows.isEmpty())
        co_return std::nullopt;
    co_return rows.first();
}

QCoro::Task<QList<TpData>> TpModel::loadPageList(qint64 page, qint64 pageSize, QString searchStr,
                                                 QList<qint64> typeList)
{
    Json q = Json::object();
    q["page"] = page;
    q["page_size"] = pageSize;
    q["q"] = searchStr.toStdString();
    // The two forms differ in type: no types go as an empty JSON array, otherwise the ids go
    // joined into one string.
    q["type_list"] = typeList.isEmpty() ? Json::array() : Json(joinIds(typeList).toStdString());
    co_return dataList(co_await apiRequest<TpEntity>(Method::GET, QStringLiteral("base/tp/list"), std::move(q)));
}

QCoro::Task<QList<TpData>> TpModel::loadTopList(std::optional<qint64> tpType)
{
    Json q = Json::object();
    // The key is put in even when tpType is none; jsonOf decides how none is written.
    q["type"] = jsonOf(tpType);
    co_return dataList(co_await apiRequest<TpEntity>(Method::GET, QStringLiteral("base/tp/top"), std::move(q)));
}

QCoro::Task<bool> TpModel::setTopTp(qint64 id)
{
    Json query{{"id", id}};
    const auto answer = co_await apiRequest<Json>(Method::PUT, QStringLiteral("base/tp/top"), std::move(query));
    co_return answer.ok;
}

QCoro::Task<std::optional<qint64>> TpModel::removeTopTp(qint64 id)
{
    Json query{{"id", id}};
    const std::optional<Json> data =
        dataValue(co_await apiRequest<Json>(Method::DELETE, QStringLiteral("base/tp/top"), std::move(query)));
    // Only a JSON integer is accepted; a string or a fraction such as 3.0 gives none, where get
    // would convert or throw.
    if (!data || !data->is_number_integer())
        co_return std::nullopt;
    co_return data->get<qint64>();
}

QCoro::Task<std::optional<qint64>> TpModel::addTp(QString name)
{
    Json body = Json::object();
    body["name"] = name.toStdString();
    body["tel"] = "";
    // Type 1 makes the new partner a customer.
    body["tp_type"] = 1;
    // Null when the firm has no default price level; a default level that carries no id gives 0.
    body["level_id"] = Firm::defaultPriceLevel ? Json(Firm::defaultPriceLevel->id.optional().value_or(0)) : Json();
    const std::optional<IdData> saved = dataRecord(
        co_await apiRequest<IdEntity>(Method::POST, QStringLiteral("base/tp/list"), Json::object(), std::move(body)));
    if (!saved)
        co_return std::nullopt;
    co_return saved->id.optional();
}

// Only the id and the address carry values; name and tel go out as explicit nulls. The parameters
// are taken by value because the coroutine may outlive the call that started it, as it does from
// updateTpEmail.
QCoro::Task<bool> TpModel::updateTp(QString email, qint64 id)
{
    Json body = Json::object();
    body["id"] = id;
    body["name"] = nullptr;
    body["tel"] = nullptr;
    body["email"] = email.toStdString();
    const auto answer =
        co_await apiRequest<Json>(Method::PUT, QStringLiteral("base/tp/list"), Json::object(), std::move(body));
    co_return answer.ok;
}

// An empty result covers three cases: the question was declined, the input was cancelled, or
// nothing was typed. A returned address says nothing about whether the server stored it, since the
// outcome of the update is dropped.
QCoro::Task<QString> TpModel::updateTpEmail(qint64 id, QString name)
{
    const QString question = ttArgs(QStringLiteral("%s资料没有填写电子邮箱，是否立即输入？"), QStringList{name});
    const bool ask = co_await uiConfirm(question);
    if (!ask)
        co_return QString();
    UiInputOptions options;
    options.maxLength = 100;
    const std::optional<QString> email = co_await uiInput(tt(QStringLiteral("请输入客户电子邮箱")), options);
    if (!email || email->isEmpty())
        co_return QString();
    updateTp(*email, id); // not awaited: the caller goes on with the address at once
    co_return *email;
}

UiSelectorRow TpModel::mergeRow(const Json &row, const QString &search)
{
    QString tel = row.is_object() ? jsonMemberText(row, "tel") : QString();
    QString name = row.is_object() ? jsonMemberText(row, "name") : QString();
    // An empty search text would match at every position and fill the texts with marks. The
    // replacement is case-sensitive: searching "38" turns "13800" into "1┋38┋00", while "li"
    // leaves "Li" unmarked.
    if (!search.isEmpty()) {
        const QString marked = QStringLiteral("┋") + search + QStringLiteral("┋");
        tel.replace(search, marked);
        name.replace(search, marked);
    }
    UiSelectorRow out;
    out.text = QStringLiteral("‡") + tt(QStringLiteral("电话")) + tt(QStringLiteral("：")) + QStringLiteral("‡") + tel +
               QStringLiteral("\n‡") + tt(QStringLiteral("客户")) + tt(QStringLiteral("：")) + QStringLiteral("‡") +
               name;
    if (row.is_object()) {
        const auto it = row.find("debt");
        const NumArg debt = it == row.end() ? NumArg() : NumArg(*it);
        // An absent or null debt and a debt of 0 leave the row's end blank; a negative amount is
        // shown.
        if (!debt.isNull() && dynamicToDouble(debt) != 0)
            out.trailing = tt(QStringLiteral("欠款")) + tt(QStringLiteral("：")) + roundToTotal(debt);
    }
    return out;
}

// The member names given here must match the rows of the customer list, and mergeTpSelect reads
// "name" from the chosen row as well.
UiSelectorOptions TpModel::mergeSelectorOptions()
{
    UiSelectorOptions o;
    o.title = tt(QStringLiteral("客户资料"));
    o.apiPath = QStringLiteral("base/customer/list");
    o.pageSize = 20;
    o.idKey = QStringLiteral("id");
    o.nameKey = QStringLiteral("name");
    o.stateKey = QStringLiteral("status");
    o.autoLoad = true;
    // mergeTpSelect expects one JSON object back and treats another kind of answer as no choice.
    o.multiple = false;
    o.showRecent = true;
    o.recentKey = QStringLiteral("SearchCustomer");
    o.maxRecent = 9;
    // A plain function pointer works here because mergeRow is static and keeps no state.
    o.itemBuilder = &TpModel::mergeRow;
    return o;
}

QCoro::Task<std::optional<Json>> TpModel::mergeTpSelect(QString name)
{
    const std::optional<Json> chosen = co_await uiSelect(mergeSelectorOptions());
    if (!chosen || !chosen->is_object())
        co_return std::nullopt;
    // The order of the arguments matters: the first name is the customer to be deleted, the second
    // the one that receives the data. The ┋ and ‡ around them are the marks coloured in the
    // options below.
    const QString question = ttArgs(QStringLiteral("确认将┋【%s】的资料删除？┋\n同时将其资料和业务数据并入到‡【%s】‡？\n"
                                                   "此操作不可逆，请谨慎进行！"),
                                    {name, jsonMemberText(*chosen, "name")});
    UiConfirmOptions options;
    options.confirmTitle = tt(QStringLiteral("确定"));
    options.cancelTitle = tt(QStringLiteral("放弃"));
    options.title = tt(QStringLiteral("客户资料合并"));
    // The customer that goes in pink, the one that takes its data in amber.
    options.marks = {UiTextMark{QStringLiteral("┋"), 0xFFFF719F}, UiTextMark{QStringLiteral("‡"), 0xFFEEA300}};
    const bool confirmed = co_await uiConfirm(question, options);
    if (!confirmed)
        co_return std::nullopt;
    co_return chosen;
}

// The checks run before the body is built, the right first, so a user without it sees that toast
// even for two equal ids. A login record that lacks the right counts as a refusal.
QCoro::Task<bool> TpModel::mergeTp(qint64 srcId, qint64 dstId)
{
    // The merge deletes the source partner: it takes the right to change and delete partners.
    if (!Firm::data.modifyTp.optional().value_or(false)) {
        uiToast(tt(QStringLiteral("你没有权限删除往来单位")));
        co_return false;
    }
    if (srcId == dstId) {
        uiTips(tt(QStringLiteral("合并客户相同！无需合并。"))); // not awaited
        co_return false;
    }
    Json body{{"src_id", srcId}, {"dst_id", dstId}};
    const auto answer =
        co_await apiRequest<Json>(Method::POST, QStringLiteral("base/tp/merge"), Json::object(), std::move(body));
    co_return answer.ok;
}

QCoro::Task<bool> TpModel::deleteTpList(QList<qint64> ids)
{
    // Checked before the empty list, so a user without the right is told so even when nothing was
    // selected.
    if (!Firm::data.modifyTp.optional().value_or(false)) {
        uiToast(tt(QStringLiteral("你没有权限删除往来单位")));
        co_return false;
    }
    if (ids.isEmpty())
        co_return false;
    Json body{{"id_list", jsonOf(ids)}};
    const auto answer =
        co_await apiRequest<Json>(Method::DELETE, QStringLiteral("base/tp/list"), Json::object(), std::move(body));
    co_return answer.ok;
}

QCoro::Task<std::optional<Json>> TpModel::searchBindTp(QString tel)
{
    Json query{{"tel", tel.toStdString()}};
    co_return dataObject(co_await apiRequest<Json>(Method::GET, QStringLiteral("mina/apply/search"), std::move(query)));
}

// The result cannot tell a real total of 0 from a failed request, an absent member or a value that
// is no number.
QCoro::Task<qint64> TpModel::getPoints(qint64 tpId)
{
    Json query{{"tp_id", tpId}};
    const std::optional<Json> data =
        dataObject(co_await apiRequest<Json>(Method::GET, QStringLiteral("mall/points/total"), std::move(query)));
    if (!data)
        co_return 0;
    const auto it = data->find("total_points");
    if (it == data->end() || !it->is_number())
        co_return 0;
    // A fractional total is cut toward zero: 12.9 gives 12.
    co_return it->is_number_integer() ? it->get<qint64>() : qint64(it->get<double>());
}

// The end time comes before the start time. Both have the same type, so swapped arguments would
// compile and ask for the wrong range. A time that is none leaves its key out, which keeps that
// side of the range open in the query.
QCoro::Task<QList<TpAcntBillData>> TpModel::loadAccountBill(qint64 tpId, qint64 cashOrPay,
                                                            std::optional<QDateTime> endTime,
                                                            std::optional<QDateTime> startTime)
{
    Json q = Json::object();
    q["tp_id"] = tpId;
    q["cash_or_pay"] = cashOrPay;
    if (startTime)
        q["start_time"] = queryTime(*startTime);
    if (endTime)
        q["end_time"] = queryTime(*endTime);
    co_return dataList(
        co_await apiRequest<TpAcntBillEntity>(Method::GET, QStringLiteral("report/account/bill"), std::move(q)));
}

QCoro::Task<std::optional<AcntTotalData>> TpModel::loadAccountTotal(qint64 tpId,
                                                                    std::optional<QList<qint64>> typeIdList)
{
    Json q = Json::object();
    q["tp_id"] = tpId;
    // None and an empty list differ: none leaves the key out, an empty list still sends it.
    if (typeIdList)
        q["type_id_list"] = joinIds(*typeIdList).toStdString();
    co_return dataRecord(
        co_await apiRequest<AcntTotalEntity>(Method::GET, QStringLiteral("report/account/total"), std::move(q)));
}
