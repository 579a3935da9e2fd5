/*
 * Carries out what can still be done to a saved bill: changing its number, address or invoice
 * state, finding related bills, rolling it back, force-ending orders and logging prints. The
 * static functions touch no bill in memory; they send one request and hand back its outcome. The
 * member coroutines wrap them and bring the result into the model. Since a screen may destroy its
 * bill during a wait, they take a watch on it first and test it before touching a member again. A
 * rollback resets the model only once the server has accepted.
 */
#include "model/bill/bm.h"

#include "model/bill/bill_edit.h"
#include "model/bill/cart_goods.h"
#include "model/bill/goods_sku.h"

#include "entity/base/id_entity.h"
#include "entity/bill/exec_bill_entity.h"
#include "model/bill/bm_support.h"
#include "model/firm.h"
#include "network/api_request.h"
#include "util/translate.h"
#include "util/ui_seam.h"

using namespace bm_support;

namespace {

// An answer's "data" as text: a number in its shortest form, nothing for a missing value.
QString dataText(const std::optional<Json> &value)
{
    if (!value)
        return {};
    const Json &data = *value;
    // Only floating-point numbers need the short form; integers and strings go through
    // jsonValueText.
    if (data.is_number_float())
        return numToStr(data.get<double>());
    return jsonValueText(data);
}

} // namespace

// The code is taken by value, so the coroutine frame owns it for as long as the request is under
// way.
QCoro::Task<bool> BM::updateBillCode(qint64 billId, QString code)
{
    Json body{{"bill_id", billId}, {"code", jsonOf(code)}};
    const auto answer =
        co_await apiRequest<Json>(Method::POST, QStringLiteral("bill/update_code"), Json::object(), std::move(body));
    co_return answer.ok;
}

QCoro::Task<bool> BM::changeCode(QString number)
{
    const Alive alive = m_life.watch();
    BillEdit edit(this);
    // Both are copied before the wait, because the model may hold another number or another bill
    // when the answer comes. With "A1" changed to "B2" and refused, "A1" returns; if the user has
    // typed "B3" by then, "B3" stays.
    const QString before = code;
    const qint64 billId = id;
    code = number;
    // A bill without a server id has nothing to update there, so the new number counts as accepted
    // without a request.
    if (billId <= 0)
        co_return true;
    const bool accepted = co_await edit.wait(updateBillCode(billId, number));
    // With the bill gone, the answer is still returned, as it lives in the coroutine frame; no
    // member is read on this path.
    if (!alive || accepted)
        co_return accepted;
    // The server keeps the number it had: so does the screen, unless the number was typed again
    // or another bill was loaded meanwhile.
    if (id == billId && code == number)
        code = before;
    co_return false;
}

QCoro::Task<bool> BM::modifyTpAddress(qint64 billId, qint64 addrId)
{
    Json body{{"bill_id", billId}, {"tp_addr_id", addrId}};
    const auto answer =
        co_await apiRequest<Json>(Method::POST, QStringLiteral("bill/modify_address"), Json::object(), std::move(body));
    co_return answer.ok;
}

QCoro::Task<bool> BM::updateInvoice(qint64 billId, qint64 invoiceState)
{
    Json body{{"bill_id", billId}, {"invoice", invoiceState}};
    const auto answer =
        co_await apiRequest<Json>(Method::POST, QStringLiteral("bill/update_invoice"), Json::object(), std::move(body));
    co_return answer.ok;
}

void BM::setInvoice(qint64 invoiceState)
{
    const BillEdit edit(this);
    // Compared before the assignment below. An unset invoice differs from every state, so a first
    // choice of 0 is also a change and is sent.
    const bool changed = invoice != invoiceState;
    invoice = invoiceState;
    // A draft carries its invoice state with its next save; a saved bill is told at once.
    if (status > 0 && id > 0 && changed)
        updateInvoice(id, invoiceState); // not awaited
}

QCoro::Task<std::optional<qint64>> BM::getBillOrder(qint64 billId, qint64 goodsId)
{
    Json query{{"bill_id", billId}, {"goods_id", goodsId}};
    const ApiAnswer<IdEntity> answer =
        co_await apiRequest<IdEntity>(Method::GET, QStringLiteral("bill/order_bill"), std::move(query));
    const std::optional<IdData> data = dataRecord(answer);
    if (!data)
        co_return std::nullopt;
    co_return data->id.optional();
}

QCoro::Task<QList<ExecBillData>> BM::getOrderExecBill(qint64 orderId, qint64 goodsId)
{
    Json query{{"order_id", orderId}, {"goods_id", goodsId}};
    const ApiAnswer<ExecBillEntity> answer =
        co_await apiRequest<ExecBillEntity>(Method::GET, QStringLiteral("bill/exec_bill"), std::move(query));
    co_return dataList(answer);
}

QCoro::Task<std::optional<qint64>> BM::selectOrderExecBill(std::optional<qint64> goodsId)
{
    const Alive alive = m_life.watch();
    if (!goodsId)
        co_return std::nullopt;
    // This bill is the order here: its own id goes out as the order id.
    const QList<ExecBillData> bills = co_await getOrderExecBill(id, *goodsId);
    // The choice is offered for this bill's screen only.
    if (!alive)
        co_return std::nullopt;
    if (bills.isEmpty())
        co_return std::nullopt;
    if (bills.size() == 1)
        co_return bills.first().billId.optional();
    QList<UiChoice> choices;
    // One choice per bill in the same order, so that the picked index can be used on the bills
    // directly.
    for (const ExecBillData &bill : bills) {
        UiChoice choice;
        choice.iconType = bill.typeId.optional().value_or(0);
        choice.caption = bill.code;
        choice.text = QStringLiteral("x ") + roundToQty(bill.qty);
        choice.trailing = bill.summary;
        choices.append(choice);
    }
    const std::optional<int> picked = co_await uiChoose(tt(QStringLiteral("选择打开执行生成的单据")), choices);
    // A dismissed list and an index outside the bills both end as no choice.
    if (!picked || *picked < 0 || *picked >= bills.size())
        co_return std::nullopt;
    co_return bills.at(*picked).billId.optional();
}

QCoro::Task<QString> BM::getWriteOffBillCode(qint64 billId)
{
    Json query{{"bill_id", billId}};
    // An empty text means no receipt was named, and rollbackBill then asks no question about it.
    co_return dataText(
        dataValue(co_await apiRequest<Json>(Method::GET, QStringLiteral("bill/search_write_off"), std::move(query))));
}

QCoro::Task<bool> BM::rollbackBill(qint64 billId)
{
    const Alive alive = m_life.watch();
    // A permission the firm data does not hold counts as refused.
    if (!Firm::data.modifyBill.optional().value_or(false)) {
        uiToast(tt(QStringLiteral("你没有权限回溯单据")));
        co_return false;
    }
    BillEdit edit(this);
    // The write-off question concerns types 4, 5 and 6 only; other types go straight to the
    // request. The type is read from this model, so billId has to be the bill loaded here.
    if (BT::isSaleBill(typeId)) {
        const QString receipt = co_await edit.wait(getWriteOffBillCode(billId));
        if (!alive)
            co_return false;
        if (!receipt.isEmpty()) {
            const QString question = ttArgs(
                QStringLiteral("单据已被收款单【%s】核销处理，回溯后，需要用收款单重新核销其结算状态，确认继续吗？"), {receipt});
            // Declining leaves both the server and the model as they were.
            if (!co_await edit.wait(uiConfirm(question)))
                co_return false;
            if (!alive)
                co_return false;
        }
    }

    UiProgressOptions options;
    options.message = tt(QStringLiteral("正在回溯单据数据，请稍后..."));
    options.background = 0xFFFDEBBB;
    options.radius = 10;
    // Closed on every way out, an exception from the request included.
    UiProgress progress(options);
    // Without the progress box nothing is sent.
    if (!progress.shown())
        co_return false;

    // Undoing every stock and account effect of a large bill can take the server long.
    Json body{{"id", billId}};
    // The failure is left to this function, which shows the server's message in its own box below
    // instead of the client's toast.
    const ApiAnswer<Json> answer = co_await edit.wait(
        apiRequest<Json>(Method::POST, QStringLiteral("bill/rollback"), Json::object(), std::move(body),
                         {.failure = FailureShown::ByCaller, .limitTimeOut = false}));
    if (!alive)
        co_return false;
    // Closed here already, since the failure box below waits for the user while the progress
    // object is still in scope.
    progress.close();
    if (!answer.ok) {
        uiDismissToasts();
        const QString failed = ttArgs(QStringLiteral("单据回溯失败！\n%s"), {answer.msg.value_or(QString())});
        co_await edit.wait(uiTips(failed));
        co_return false;
    }

    uiToast(tt(QStringLiteral("单据改为草稿成功")));
    status = 0;
    settle = 0;
    otherWriteMoney = 0;
    // Built from an empty record, so the tips and warnings of an earlier save do not linger beside
    // the draft.
    EffectBillData result;
    result.id = billId;
    result.code = code;
    result.typeId = typeId;
    result.summary = summary;
    result.status = 0;
    result.settle = 0;
    result.comment = comment;
    result.makerName = makerName;
    result.qty = sumQty;
    result.finalTotal = finalTotal;
    effectBill = result;
    // The screens compare the head with this snapshot; the new status is not the user's edit.
    if (!headJson.is_object())
        headJson = Json::object();
    headJson["status"] = 0;
    headJson["settle"] = settle;
    refreshTotal();
    co_return true;
}

bool BM::hasForceEnd() const
{
    // Tested before the type, so a bill without lines gives true even when it is no order; with
    // lines, a type 4 bill gives false.
    if (goodsList.isEmpty())
        return true;
    if (!BT::isOrderBill(typeId))
        return false;
    // A single SKU line with a non-zero ended quantity decides for the whole order.
    for (const auto &goods : goodsList)
        for (const auto &sku : goods->itemList)
            if (sku->endQty != 0)
                return true;
    return false;
}

QCoro::Task<bool> BM::forceEnd(QList<qint64> billIds)
{
    // All the ids travel in one request, so the result holds for the list as a whole and not per
    // bill.
    Json body{{"bill_id_list", jsonOf(billIds)}};
    const auto answer =
        co_await apiRequest<Json>(Method::POST, QStringLiteral("bill/force_end"), Json::object(), std::move(body));
    co_return answer.ok;
}

QCoro::Task<bool> BM::restoreEnd(qint64 billId)
{
    Json body{{"bill_id", billId}};
    const auto answer =
        co_await apiRequest<Json>(Method::POST, QStringLiteral("bill/restore_end"), Json::object(), std::move(body));
    co_return answer.ok;
}

QCoro::Task<bool> BM::postBillActionLog(QString actionName, std::optional<qint64> billId)
{
    if (!billId || *billId == 0)
        co_return false;
    Json body{{"bill_id", *billId}, {"action_type", "print"}, {"action_name", jsonOf(actionName)}};
    const auto answer =
        co_await apiRequest<Json>(Method::POST, QStringLiteral("bill/action/log"), Json::object(), std::move(body));
    co_return answer.ok;
}

bool BM::editBeforeSend() const
{
    // Drafts of every type qualify; beyond that only type 4 does, until it is shipped. Type 4 with
    // status 1 gives true and with status 2 false, while type 1 with status 1 gives false.
    return status == 0 || (typeId == 4 && status != 2);
}
