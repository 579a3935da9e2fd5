// The operations of the goods list model that change goods on the server.
#include "model/firm.h"
#include "model/goods_list_model.h"
#include "model/model_support.h"
#include "network/api_request.h"
#include "util/time_utils.h"
#include "util/translate.h"
#include "util/ui_seam.h"

#include <QVariantMap>

namespace {

// Falls back to 0 for a missing key, null, text or a fraction, so a caller can't tell these from a
// real 0. The number 12 reads as 12, the text "12" as 0.
qint64 intAt(const Json &object, const char *key)
{
    auto it = object.find(key);
    return it != object.end() && it->is_number_integer() ? it->get<qint64>() : 0;
}

// A text member as the dialogs and the stop request take it; numbers and id lists are written
// out as the server would have sent them as text.
QString textAt(const Json &object, const char *key)
{
    // Only a list is handled here: [3, 5] becomes "3,5", the form stopGoods passes on as its id
    // list. Anything else, a missing key included, goes to jsonMemberText.
    auto it = object.find(key);
    if (it == object.end() || !it->is_array())
        return jsonMemberText(object, key);
    QStringList parts;
    for (const Json &v : *it)
        parts << jsonValueText(v);
    return parts.join(QLatin1Char(','));
}

} // namespace

// Sends the deletion unforced first and repeats it only while code is still -2 at the end of a
// round, which happens only after the user chose "force". The other choices and refusals end the
// loop with the outcome reached so far.
QCoro::Task<int> GoodsListModel::deleteGoods(QList<qint64> ids)
{
    // A permission that was never set counts as refused, and no request is sent.
    if (!Firm::data.modifyGoods.optional().value_or(false)) {
        uiToast(tt(QStringLiteral("你没有权限删除商品")));
        co_return NotDeleted;
    }
    uiShowLoading(tt(QStringLiteral("正在删除商品，请稍后")));
    bool force = false;
    bool replaced = false; // a toast or dialog took the waiting box's place
    int outcome = NotDeleted;
    qint64 code = 0;
    do {
        // Both are reset in each round, so a forced attempt is judged by its own answer and not by
        // the refusal before it.
        outcome = NotDeleted;
        code = 0;
        Json payload = Json{{"id_list", jsonOf(ids)}, {"force_delete", force}};
        // The ids travel in the body, so the query stays an empty object. Failures are left to
        // this method because it needs the refusal's code and data to choose a dialog.
        auto a = co_await apiRequest<Json>(Method::DELETE, QStringLiteral("base/goods/list"), Json::object(),
                                           std::move(payload), {.failure = FailureShown::ByCaller});
        if (a.ok) {
            outcome = Deleted;
            uiToast(tt(QStringLiteral("商品删除成功")));
            replaced = true;
            break;
        }
        // A failure without a code becomes 0, which matches neither dialog and ends the loop as
        // NotDeleted.
        code = a.code.value_or(0);
        const Json refusal = refusalObject(a);
        // The break skips the loop condition, so even a code of -2 isn't tried again when the
        // refusal carries no data.
        if (refusal.empty())
            break;
        const qint64 billId = intAt(refusal, "bill_id");
        const qint64 billType = intAt(refusal, "type_id");
        const QVariantMap arguments{{QStringLiteral("msg"), textAt(refusal, "msg")},
                                    {QStringLiteral("code"), textAt(refusal, "code")}};
        if (code == -1) {
            replaced = true;
            const QString choice =
                dialogChoice(co_await uiOpenRoute(QStringLiteral("GoodsDeleteFailDialog"), arguments));
            if (choice == QLatin1String("stop")) {
                // The ids to stop come from the server's refusal, not from the ids parameter. If
                // stopping fails, the outcome stays NotDeleted.
                if (co_await stopGoods(textAt(refusal, "ids")))
                    outcome = Stopped;
            } else if (choice == QLatin1String("view")) {
                openBlockingBill(billType, billId);
            }
        } else if (code == -2) {
            replaced = true;
            const QString choice =
                dialogChoice(co_await uiOpenRoute(QStringLiteral("GoodsDeleteWarnDialog"), arguments));
            if (choice == QLatin1String("force")) {
                // code keeps its -2, and that is what starts the next round, now with
                // "force_delete" true. A further -2 opens the warning again.
                force = true;
            } else {
                // Overwriting the -2 ends the loop; without it, "view" or a closed dialog would
                // send the same unforced deletion again.
                code = -1;
                if (choice == QLatin1String("view"))
                    openBlockingBill(billType, billId);
            }
        }
    } while (code == -2);
    // The waiting box is still up only when nothing took its place, as after a failure with no
    // refusal data.
    if (!replaced)
        uiDismissToasts();
    co_return outcome;
}

// Takes the ids already joined as text, and tells success only by the result; deleteGoods turns
// that into Stopped.
QCoro::Task<bool> GoodsListModel::stopGoods(QString ids)
{
    Json query{{"id_list", jsonOf(ids)}, {"status", 0}};
    const auto answer = co_await apiRequest<Json>(Method::PUT, QStringLiteral("base/goods/status"), std::move(query));
    co_return answer.ok;
}

QCoro::Task<bool> GoodsListModel::deleteComboGoods(qint64 id)
{
    Json payload = Json{{"id", id}};
    auto a = co_await apiRequest<Json>(Method::DELETE, QStringLiteral("base/goods/combo/list"), Json::object(),
                                       std::move(payload));
    if (a.ok)
        uiToast(tt(QStringLiteral("删除成功")));
    co_return a.ok;
}

// Sends the selection together with the query kept by the last loadPageData, which is what
// "edit_all" refers to. After success the checked rows are updated locally instead of being loaded
// again; the copies in goodsList keep their old values.
QCoro::Task<bool> GoodsListModel::batchEditShelves(bool dstShelves, std::optional<QString> levelIdList,
                                                   std::optional<double> moq)
{
    Json ids = Json::array();
    for (const GoodsListData &row : selectedGoods)
        ids.push_back(jsonOf(row.id.optional()));
    Json body{{"edit_all", editAll}, {"id_list", std::move(ids)}, {"dst_shelves", dstShelves}};
    // An absent quantity is left out rather than sent as 0, and the local rows then keep theirs
    // too.
    if (moq)
        body["dst_moq"] = *moq;
    if (levelIdList)
        body["shelves_tp"] = jsonOf(*levelIdList);
    // Without a time limit: with "edit_all" the server may change many goods.
    const Alive alive = m_life.watch();
    auto a = co_await apiRequest<Json>(Method::POST, QStringLiteral("base/goods/batch_edit_mall"), query,
                                       std::move(body), {.limitTimeOut = false});
    // The model may have been destroyed during the wait, so no member may be touched before this
    // check.
    if (!alive)
        co_return false;
    if (!a.ok)
        co_return false;
    // Taken once before the loop, so that all rows of the batch carry the same time.
    const QString shelvedAt = timeToDateTime(TimeUtils::now(), TimeUtils::dateTimeFormat());
    for (GoodsListData &row : selectedGoods) {
        row.onShelves = dstShelves;
        if (moq)
            row.moq = *moq;
        row.shelvesTime = shelvedAt;
    }
    co_return true;
}

QCoro::Task<bool> GoodsListModel::batchShelves(QList<qint64> goodsIds, double moq, QString levelIds)
{
    Json payload = Json{{"moq", moq}, {"tp_list", jsonOf(levelIds)}, {"goods_id_list", jsonOf(goodsIds)}};
    auto a = co_await apiRequest<Json>(Method::POST, QStringLiteral("mall/shelves/goods"), Json::object(),
                                       std::move(payload));
    // Success needs two things: an accepted request and a "retCode" of integer 0 in its data. A
    // code of 3, a missing one or the text "0" all give false.
    if (!a.ok || !a.data || !a.data->is_object())
        co_return false;
    auto code = a.data->find("retCode");
    if (code == a.data->end() || !code->is_number_integer() || code->get<qint64>() != 0)
        co_return false;
    uiToast(tt(QStringLiteral("货品上架成功！")));
    co_return true;
}

QCoro::Task<bool> GoodsListModel::setTopGoods(qint64 id)
{
    Json query{{"id", id}};
    const auto answer = co_await apiRequest<Json>(Method::PUT, QStringLiteral("base/goods/top"), std::move(query));
    co_return answer.ok;
}

QCoro::Task<std::optional<qint64>> GoodsListModel::removeTopGoods(qint64 id)
{
    Json query{{"id", id}};
    const auto answer =
        co_await apiRequest<Json>(Method::DELETE, QStringLiteral("base/goods/remove_top"), std::move(query));
    const std::optional<Json> data = dataValue(answer);
    // A failed request and an answer that isn't a whole number both give none; any integer, 0
    // included, is handed on.
    if (!data || !data->is_number_integer())
        co_return std::nullopt;
    co_return data->get<qint64>();
}
