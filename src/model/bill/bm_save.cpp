/*
 * Takes a bill from its last checks to a settled save. saveBill, which mobileSave wraps for the
 * phone, stops at the first rule checkBill finds broken, lets confirmBill question the user,
 * stores new pictures and then sends the bill in a loop until a reply or the user ends it. If a
 * sending leaves its outcome open, findSavedBill asks the server, working from a copied identity
 * instead of the bill. Both ways to success end in applySaveResult, which clears the id and renews
 * the client key. The bill may be gone after a wait, so its alive watch is checked before its
 * members are used again.
 */
#include "model/bill/bm.h"

#include "model/bill/bill_edit.h"
#include "model/bill/bill_subject.h"
#include "model/bill/bills_changed.h"
#include "model/bill/cart_goods.h"
#include "model/bill/goods_batch.h"
#include "model/bill/goods_sku.h"

#include "model/bill/bm_support.h"
#include "model/bill/lost_bills.h"
#include "model/goods_info_model.h"
#include "model/user_rights.h"
#include "network/api_request.h"
#include "services/image_utils.h"
#include "services/tencent_cos.h"
#include "util/env.h"
#include "util/join_words.h"
#include "util/time_utils.h"
#include "util/translate.h"
#include "util/ui_seam.h"

#include <QDateTime>

#include <cmath>

using namespace bm_support;

namespace {

// Nullopt tells a missing level from a level whose id is 0; callers that want both treated alike
// add value_or(0) themselves.
std::optional<qint64> levelValue(const LevelMap<qint64> &map, int key)
{
    for (const auto &[k, v] : map)
        if (k == key)
            return v;
    return std::nullopt;
}

QString levelText(const LevelMap<QString> &map, int key)
{
    for (const auto &[k, v] : map)
        if (k == key)
            return v;
    return {};
}

// Accepts the forms a number may arrive in: 12, 12.0 and "12" all give 12, and 12.7 is cut to 12.
// Null, a boolean or a text such as "12a" gives nullopt. The contains test must come first,
// because reading a missing key of a const Json is not allowed.
std::optional<qint64> intOf(const Json &object, const char *key)
{
    if (!object.is_object() || !object.contains(key))
        return std::nullopt;
    const Json &v = object[key];
    if (v.is_number_integer())
        return v.get<qint64>();
    if (v.is_number())
        return qint64(v.get<double>());
    if (v.is_string()) {
        bool ok = false;
        const qint64 n = QString::fromStdString(v.get<std::string>()).toLongLong(&ok);
        if (ok)
            return n;
    }
    return std::nullopt;
}

// One row of a stock take, for refusing the same goods, warehouse, SKU, batch and serial twice.
struct TakeKey
{
    // Equality is field by field, so an absent id and an id of 0 are different rows.
    std::optional<qint64> whseId;
    qint64 goodsId = 0;
    std::optional<qint64> specId, sizeId, colorId;
    QString pd, code, sn;
    bool operator==(const TakeKey &) const = default;
};

} // namespace

// Returns the message of the first broken rule, or nullopt when the bill may go on. It shows
// nothing and changes nothing, so saveBill can run it before any question is asked. The right to
// place bills matters only from targetStatus 1 upwards; saving with status 0 passes without it.
std::optional<QString> BM::checkBill(qint64 targetStatus) const
{
    if (targetStatus >= 1 && !Firm::data.placeBill.optional().value_or(false))
        return ttArgs(QStringLiteral("你没有权限进行%s处理"), {BS::getActionName(typeId, int(targetStatus))});
    if (goodsList.size() > 500)
        return tt(QStringLiteral("一张单据不能超过500行明细！"));
    if (imageFiles.size() > 6)
        return tt(QStringLiteral("单据附件文件不能超过6个"));
    if (comment.size() > 255)
        return tt(QStringLiteral("单据备注不能超过255个字符长度"));
    if (typeId == 7 && m_warehouse.id == m_warehouseEx.id)
        return tt(QStringLiteral("调拨单出货和入货仓不能相同!"));
    if (!customer.id) {
        if (typeId == 14 || BT::isSaleBill(typeId))
            return tt(QStringLiteral("必须选择客户"));
        if (typeId == 13 || BT::isPurchaseBill(typeId))
            return tt(QStringLiteral("必须选择供应商"));
    }

    // Only these types insist on a batch code or production date for goods that track them; on
    // other types the same goods pass without.
    const bool checksBatches = typeId == 1 || typeId == 5 || typeId == 8 || typeId == 10 || typeId == 19 || typeId == 0;
    QList<TakeKey> takeKeys;
    for (const auto &goods : goodsList) {
        // Puts the goods name before the message so that the user can find the line among up to
        // 500.
        const auto lineError = [&goods](const QString &message) { return goods->name + u' ' + message; };
        if (!goods->whseId || *goods->whseId == 0)
            return lineError(tt(QStringLiteral("必须选择仓库")));
        if (typeId == 7 && (!goods->whseExId || *goods->whseExId == 0))
            return lineError(tt(QStringLiteral("必须选择调入仓库")));
        if (std::abs(goods->qty) > 99999999)
            return lineError(tt(QStringLiteral("数量输入过大，无法保存")));
        if (std::abs(goods->cartTotal) > 9999999999.0 || std::abs(goods->total) > 9999999999.0)
            return lineError(tt(QStringLiteral("金额输入过大，无法保存")));
        if (std::abs(goods->discount) > 999)
            return lineError(tt(QStringLiteral("折扣率数值过大，无法保存")));
        if (goods->comment.size() > 255)
            return lineError(tt(QStringLiteral("备注太长，不能超过255个字符，无法保存")));
        for (const auto &sku : goods->itemList) {
            if (sku->custom1.size() > 200 || sku->custom2.size() > 200 || sku->custom3.size() > 200)
                return lineError(tt(QStringLiteral("自定义输入太长！，不能超过200个字符")));
            for (const QString &sn : sku->snList)
                if (sn.size() > 50)
                    return lineError(tt(QStringLiteral("序列号太长！，不能超过50个字符")));
            for (const auto &batch : sku->batchs)
                if (batch->code.size() > 50)
                    return lineError(tt(QStringLiteral("批号太长！，不能超过50个字符")));
            if (typeId != 10)
                continue;
            // The part shared by all rows of this SKU: the line's warehouse, the goods, then
            // variant, size and colour. Batch and serial fields stay empty until a row fills them.
            TakeKey base{goods->whseId,
                         goods->id.value_or(0),
                         levelValue(sku->skuIds, 0),
                         levelValue(sku->skuIds, 1),
                         levelValue(sku->skuIds, 2),
                         {},
                         {},
                         {}};
            // One key per batch, else one per serial, else the bare SKU. With serials A1 and A2 a
            // SKU gives two keys; a later line of the same SKU and warehouse that repeats A2 is
            // refused, while the same serial under another warehouse passes.
            QList<TakeKey> keys;
            if (!sku->batchs.isEmpty()) {
                for (const auto &batch : sku->batchs) {
                    TakeKey k = base;
                    // The date is compared as formatted text, so two dates that read the same in
                    // their format count as the same.
                    k.pd = batch->prodDate ? formatDate(*batch->prodDate, batch->fmt) : QString();
                    k.code = batch->code;
                    keys << k;
                }
            } else if (!sku->snList.isEmpty()) {
                for (const QString &sn : sku->snList) {
                    TakeKey k = base;
                    k.sn = sn;
                    keys << k;
                }
            } else {
                keys << base;
            }
            for (const TakeKey &k : keys) {
                // Each key is stored right after its own test, so a repeat within one SKU is
                // caught just like one on a later line.
                if (takeKeys.contains(k))
                    return lineError(
                        ttArgs(QStringLiteral("盘点单 %s %s %s %s，不能输入重复的盘点记录，请删除多余的数据。"),
                               {goods->name, levelText(sku->skuNames, 0), levelText(sku->skuNames, 2),
                                levelText(sku->skuNames, 1)}));
                takeKeys << k;
            }
        }
        if (checksBatches) {
            if (goods->batchState)
                for (const auto &sku : goods->itemList) {
                    // The empty list needs a test of its own, because any_of over no batches is
                    // false and would let a SKU without a batch pass.
                    const bool bad =
                        sku->batchs.isEmpty() || std::any_of(sku->batchs.cbegin(), sku->batchs.cend(),
                                                             [](const auto &b) { return b->code.isEmpty(); });
                    if (bad)
                        return lineError(tt(QStringLiteral("必须选择输入批次")));
                }
            if (goods->expState)
                for (const auto &sku : goods->itemList) {
                    const bool bad = sku->batchs.isEmpty() ||
                                     std::any_of(sku->batchs.cbegin(), sku->batchs.cend(), [](const auto &b) {
                                         return !b->prodDate || formatDate(*b->prodDate, b->fmt).isEmpty();
                                     });
                    if (bad)
                        return lineError(tt(QStringLiteral("必须选择输入生产日期")));
                }
        }
    }
    if (typeId == 18 && account().sumMoney != 0)
        return tt(QStringLiteral("转入转出金额之和必须相等。"));
    return std::nullopt;
}

// More than a question: it also moves receipts to the default cash account, refreshes the totals
// and drops lines without goods. False means the user declined, the bill was closed or there is
// nothing to save. askAction is cleared where a more specific question already covers the action,
// so that the general one at the end is not asked on top of it.
QCoro::Task<bool> BM::confirmBill(qint64 targetStatus, std::optional<QString> acName)
{
    const Alive alive = m_life.watch();
    BillEdit edit(this);
    bool askAction = true;
    const QString word = BT::moneyWord(typeId);

    if (BT::isMoneyBill(typeId) && !writeOffBills.isEmpty()) {
        // Both sides on the total decimals: amounts summed as doubles drift (10.10 + 20.20 is not
        // 30.30), and a bill that balances must not be questioned.
        double written = 0;
        for (const TpAcntBillData &b : writeOffBills)
            written += b.writeMoney;
        const double paid = roundTotal(cash().sumMoney + getPreferential());
        const QString question = ttArgs(QStringLiteral("（%s 金额+优惠）不等于本次核销总额，确认继续吗？"), {word});
        if (paid != roundTotal(written) && !co_await edit.wait(uiConfirm(question)))
            co_return false;
        if (!alive)
            co_return false;
    }
    if (BT::isOrderBill(typeId)) {
        // The general question is dropped for each order bill, including a save with a target
        // status other than 1, which then asks nothing here.
        askAction = false;
        if (targetStatus == 1 &&
            !co_await edit.wait(uiConfirm(tt(QStringLiteral("订单下单后，将产生订单库存，确认继续吗？")))))
            co_return false;
        if (!alive)
            co_return false;
    }
    const QString defaultCash = Firm::cfg().defaultCashCode;
    if (typeId == 4 || typeId == 5) {
        // An open debt is questioned only without a default cash account, since with one the block
        // below can enter the receipt by itself. The missing address is looked at only when this
        // question did not apply, and a step from status 1 to 2 skips the general question.
        if (targetStatus >= 1 && billDebt() > 0 && settle != 2 && defaultCash.isEmpty()) {
            askAction = false;
            const QString question = ttArgs(
                QStringLiteral(
                    "本单没有%s结清？确认继续吗？\n\n提示：如果本单有收款，可底部收款处添加现金、微信支付等信息"),
                {word});
            if (!co_await edit.wait(uiConfirm(question)))
                co_return false;
            if (!alive)
                co_return false;
        } else if (targetStatus == 2) {
            if (!selectAddr.id) {
                askAction = false;
                if (!co_await edit.wait(uiConfirm(tt(QStringLiteral("没有选择客户地址？确认发货吗？")))))
                    co_return false;
                if (!alive)
                    co_return false;
            }
            if (status == 1)
                askAction = false;
        }
    }
    // With a default account, a bill still in status 0 has its whole finalTotal booked there and
    // other receipts are cleared after consent. For a total of 80 and 50 entered elsewhere, the
    // user is asked, the 50 becomes 0 and the default account holds 80.
    if (!defaultCash.isEmpty() && (typeId == 4 || typeId == 5) && status == 0) {
        // The name is looked up in a pass of its own, because the account to be cleared may stand
        // before the default one in the list and its question already needs the name.
        QString defaultName;
        for (const auto &item : cash().itemList)
            if (item->code == defaultCash) {
                defaultName = item->name;
                break;
            }
        for (int i = 0; i < cash().itemList.size(); ++i) {
            const auto item = cash().itemList.at(i);
            if (item->code == defaultCash) {
                cash().setMoney(i, finalTotal);
            } else if (item->money != 0) {
                const QString question = ttArgs(
                    QStringLiteral("由于系统设置了销售单默认收款账户为【%s】，将清除【%s】的收款金额，确认继续吗"),
                    {defaultName, item->name});
                if (!co_await edit.wait(uiConfirm(question)))
                    co_return false;
                if (!alive)
                    co_return false;
                cash().setMoney(i, 0);
            }
        }
    }

    refreshTotal();
    // Taken after the block above, so that the emptiness test sees the receipts as they will be
    // saved.
    const QList<Json> money = moneyList();
    // Lines without a goods id of at least 1 go before the emptiness test; a bill with nothing but
    // such lines counts as empty.
    goodsList.removeIf([](const auto &goods) { return goods->id.value_or(0) < 1; });

    // A write-off that is merely selected counts as content too, even with an amount of 0.
    const bool writesOff = std::any_of(writeOffBills.cbegin(), writeOffBills.cend(),
                                       [](const TpAcntBillData &b) { return b.writeMoney != 0 || b.select; });
    if (goodsList.isEmpty() && money.isEmpty() && !writesOff) {
        uiToast(tt(QStringLiteral("没有录入任何明细数据!")));
        co_return false;
    }
    if (BT::isGoodsBill(typeId)) {
        if (goodsList.isEmpty()) {
            if (!co_await edit.wait(uiConfirm(tt(QStringLiteral("没有选择货品, 确认下单吗？")))))
                co_return false;
            if (!alive)
                co_return false;
        } else if (typeId == 11) {
            // On this type expand splits the lines: false marks the raw materials going out, true
            // the finished goods coming in. Each side is questioned separately when it has no
            // line.
            const auto hasGrid = [this](bool expand) {
                return std::any_of(goodsList.cbegin(), goodsList.cend(),
                                   [expand](const auto &g) { return g->expand == expand; });
            };
            if (!hasGrid(false) &&
                !co_await edit.wait(uiConfirm(tt(QStringLiteral("没有选择原料出库货品, 确认下单吗？")))))
                co_return false;
            if (!alive)
                co_return false;
            if (!hasGrid(true) &&
                !co_await edit.wait(uiConfirm(tt(QStringLiteral("没有选择成品入库货品, 确认下单吗？")))))
                co_return false;
            if (!alive)
                co_return false;
        }
    }
    // Asked only for a bill the server already holds, as id is 0 for a new one, and only when the
    // caller named the action. The effects on stock and partner account are put before the
    // question where the type has them.
    if (askAction && acName && id > 0) {
        QString text;
        if (BT::isGoodsBill(typeId))
            text += u' ' + tt(QStringLiteral("将更改库存")) + u' ';
        if (BT::hasPartnerAccount(typeId) || BT::isExpenseBill(typeId))
            text += u' ' + tt(QStringLiteral("将产生往来账")) + u' ';
        if (!text.isEmpty())
            text = ttArgs(QStringLiteral("%s后%s"), {*acName, text});
        const QString question = text + ttArgs(QStringLiteral("确认%s吗？"), {*acName});
        if (!co_await edit.wait(uiConfirm(question)))
            co_return false;
    }
    // The bill is not touched after the last question, so the alive test for that wait is left to
    // the caller, which makes it at once.
    co_return true;
}

// Brings the bill to its saved state, from the reply to a sending or from the answer findSavedBill
// puts together. The order matters: effectBill must take the id and the code before the id is
// cleared at the end.
void BM::applySaveResult(qint64 targetStatus, const Json &answer)
{
    // An answer without a usable data object is read as an empty one, so the fields below fall
    // back to their defaults instead of failing.
    Json data =
        answer.is_object() && answer.contains("data") && answer["data"].is_object() ? answer["data"] : Json::object();
    const QString actionName = BS::getActionName(typeId, int(targetStatus));
    const QString tips = joinWords(actionName, tt(QStringLiteral("成功"))) + u'!';
    data["tips"] = jsonOf(tips);

    // An existing bill keeps its own id, code and type whatever the answer holds; a new one learns
    // them from the answer.
    const bool existing = id != 0;
    EffectBillData e;
    e.id = existing ? std::optional<qint64>(id) : intOf(data, "id");
    e.code = existing ? code : jsonMemberText(data, "code");
    e.typeId = existing ? typeId : intOf(data, "type_id").value_or(0);
    e.tips = tips;
    e.summary = jsonMemberText(data, "summary");
    e.settle = intOf(data, "settle").value_or(0);
    e.warns = jsonMemberText(data, "warns");
    e.status = targetStatus;
    e.comment = comment;
    e.makerName = makerName;
    e.qty = sumQty;
    e.finalTotal = finalTotal;
    effectBill = e;

    const QString now = timeToDateTime(TimeUtils::now());
    status = targetStatus;
    code = e.code;
    if (!existing)
        createTime = now;
    if (targetStatus == 1) {
        accountTime = now;
        accountName = Firm::data.userName;
    } else if (targetStatus == 2) {
        sendTime = now;
        sendName = Firm::data.userName;
        // A bill sent straight from status 0 has skipped the accounting step and gets the same
        // time and name for it. One accounted earlier keeps its first entry.
        if (accountTime.isEmpty()) {
            accountTime = now;
            accountName = Firm::data.userName;
        }
    }
    isSaved = true;
    // With the id back at 0, the next saveBill sends a POST and creates a bill instead of updating
    // this one.
    id = 0;
    // The server has the bill: its entry of the lost-bill cache goes, and the next save is
    // another bill with a key of its own.
    LostBills::remove(m_clientKey);
    renewClientKey();
}

// A copy of everything the search needs, so findSavedBill can wait for the server without reading
// a bill that may change or close meanwhile.
SaveIdentity BM::saveIdentity(const QDateTime &sentAt) const
{
    SaveIdentity identity;
    identity.clientKey = m_clientKey;
    identity.typeId = typeId;
    identity.billId = id;
    identity.tpId = customer.id;
    identity.finalTotal = finalTotal;
    identity.qty = sumQty;
    identity.lineCount = goodsList.size();
    identity.makerName = makerName;
    identity.sentAt = sentAt;
    return identity;
}

namespace {

// What a save answers, made of what the server tells of a bill it holds.
Json saveAnswerOf(const Json &bill)
{
    // Wrapped in "data" like the reply to a save, so applySaveResult reads both in the same way.
    // Keys that are missing or null are left out.
    Json data = Json::object();
    for (const char *key : {"id", "code", "type_id", "summary", "settle", "warns"})
        if (bill.is_object() && bill.contains(key) && !bill[key].is_null())
            data[key] = bill[key];
    return Json{{"data", std::move(data)}};
}

// Amounts match within half a cent: 30.30 and a sum that came out as 30.300000000000004 are equal,
// 30.30 and 30.31 are not. A missing value or one sent as text does not match.
bool near(const Json &row, const char *key, double value)
{
    return row.is_object() && row.contains(key) && row[key].is_number() &&
           std::abs(row[key].get<double>() - value) < 0.005;
}

} // namespace

// Booked and NotBooked are given only on evidence; a plain SavedBillCheck means undecided.
// Failures are left to the caller to show, so the search itself puts up no message.
QCoro::Task<SavedBillCheck> BM::findSavedBill(SaveIdentity identity)
{
    using Verdict = SavedBillCheck::Verdict;
    const RequestOptions quiet{.failure = FailureShown::ByCaller};
    // A server that keeps the keys of saves says so itself: the bill of the key, or none.
    Json byKey{{"client_key", identity.clientKey.toStdString()}};
    const ApiAnswer<Json> keyed =
        co_await apiRequest<Json>(Method::GET, QStringLiteral("bill/info"), std::move(byKey), std::nullopt, quiet);
    // Only an answer that says so decides: "data" null for none, or the bill with its key (a
    // server that does not know the key answers otherwise).
    if (const std::optional<Json> bill = keyed.ok ? dataValue(keyed) : std::nullopt) {
        if (bill->is_null())
            co_return SavedBillCheck{Verdict::NotBooked, Json::object()};
        // The echoed key and a positive id are both required, because a server that ignores
        // client_key could answer with some other bill, and taking that for this one would mark an
        // unsent bill as saved.
        const Json billId = bill->is_object() ? bill->value("id", Json()) : Json();
        if (jsonMemberText(*bill, "client_key") == identity.clientKey && billId.is_number_integer() &&
            billId.get<qint64>() > 0)
            co_return SavedBillCheck{Verdict::Booked, saveAnswerOf(*bill)};
    }
    // An existing bill is in the list whether this save reached it or not.
    if (identity.billId > 0 || !identity.sentAt.isValid())
        co_return SavedBillCheck{};

    // Else the bills of this type and maker made since the save went out (a little before, for
    // the clocks): only one with the same partner, total, quantity and lines counts as this one.
    Json query{{"page", 1},
               {"page_size", 20},
               {"type_id_list", QString::number(identity.typeId).toStdString()},
               {"min_create_time", queryTime(identity.sentAt.addSecs(-120))}};
    if (identity.tpId)
        query["tp_id_list"] = QString::number(*identity.tpId).toStdString();
    const ApiAnswer<Json> listed =
        co_await apiRequest<Json>(Method::GET, QStringLiteral("bill/list"), std::move(query), std::nullopt, quiet);
    if (!listed.ok)
        co_return SavedBillCheck{};
    // Holds the single candidate. The list path never answers NotBooked: it reads one page of 20
    // rows, so finding nothing there does not prove that the bill was not booked.
    std::optional<Json> match;
    for (const Json &row : dataRows(listed)) {
        if (jsonMemberText(row, "maker_name") != identity.makerName || !near(row, "final_total", identity.finalTotal) ||
            !near(row, "qty", identity.qty) || !row.contains("id") || !row["id"].is_number_integer())
            continue;
        Json one{{"id", row["id"].get<qint64>()}, {"type_id", identity.typeId}};
        const ApiAnswer<Json> info =
            co_await apiRequest<Json>(Method::GET, QStringLiteral("bill/info"), std::move(one), std::nullopt, quiet);
        const std::optional<Json> bill = dataObject(info);
        // A candidate whose details cannot be read ends the search undecided. Skipping it might
        // hide a second match and make the remaining one look unique.
        if (!bill)
            co_return SavedBillCheck{};
        const auto rows = bill->find("rows");
        // A bill without a rows array has 0 lines, which is what a saved bill with no goods
        // expects.
        const qsizetype lines = rows != bill->end() && rows->is_array() ? qsizetype(rows->size()) : 0;
        if (lines != identity.lineCount)
            continue;
        // Two bills alike in maker, total, quantity and lines cannot be told apart, so neither is
        // claimed.
        if (match)
            co_return SavedBillCheck{};
        match = row;
    }
    if (!match)
        co_return SavedBillCheck{};
    co_return SavedBillCheck{Verdict::Booked, saveAnswerOf(*match)};
}

// The account is refreshed only after a successful save, since the save may have changed it. If
// the bill closes during that refresh the result is false, which then speaks of the bill being
// gone and not of the save.
QCoro::Task<bool> BM::mobileSave(qint64 targetStatus)
{
    const Alive alive = m_life.watch();
    if (!co_await mobileCheckData() || !alive)
        co_return false;
    if (!co_await saveBill(targetStatus, BS::getActionName(typeId, int(targetStatus))) || !alive)
        co_return false;
    co_await refreshTpAccount();
    co_return bool(alive);
}

// True only when the server has the bill. The order is check, questions, pictures, sending: the
// cheap refusals come first, so nothing is uploaded for a bill that would be turned back here.
QCoro::Task<bool> BM::saveBill(qint64 targetStatus, std::optional<QString> acName)
{
    const Alive alive = m_life.watch();
    BillEdit edit(this);
    if (const auto failure = checkBill(targetStatus)) {
        co_await edit.wait(uiTips(*failure));
        co_return false;
    }
    if (!co_await edit.wait(confirmBill(targetStatus, acName)))
        co_return false;
    if (!alive)
        co_return false;

    // Both are filled by the call below: pictures the bill no longer names, and new ones to be
    // stored. The returned list is what the bill document names as its attachments.
    QStringList deleteList;
    UploadMap uploadMap;
    const QStringList attachInfo =
        ImageUtils::getCosListData(deleteList, QStringLiteral("attach"), imageFiles, uploadMap);
    const QString actionName = BS::getActionName(typeId, int(targetStatus));
    // The new attachments are stored before the bill names them; the ones it no longer names go
    // once it was taken, the fresh ones again when it was not. Both need nothing of the bill, so
    // they also run for a bill closed meanwhile.
    const QStringList freshAttachments = uploadMap.names();
    if (!co_await edit.wait(ImageUtils::storePictures(std::move(uploadMap))))
        co_return false;
    if (!alive) {
        co_await edit.wait(ImageUtils::settlePictures(false, QStringList(), freshAttachments));
        co_return false;
    }

    // Consent holds for one save only. It becomes 1 or 2 in the loop when the user agrees to a -11
    // or -12 reply, and stays so for the repeats of this save.
    forceProcess = 0;
    // The modal box stands between the user and a second save while the bill is on its way; it
    // is opened for every sending (a repeat after a reply code too) and closed on every way out.
    // Without a screen to show it on the bill is sent all the same.
    UiProgressOptions progressOptions;
    progressOptions.message = tt(QStringLiteral("正在保存单据数据..."));
    std::optional<UiProgress> progress;
    const auto closeProgress = [&progress] { progress.reset(); };

    // Every sending of this save carries the bill's key.
    const QString key = m_clientKey;
    // A save repeated after an undecided one keeps the first sending time. If the first went out
    // at 10:00 and the repeat at 10:20, findSavedBill still searches from 09:58 and can find the
    // bill of the first sending.
    if (!m_unsettledSave || !m_sentAt.isValid())
        m_sentAt = QDateTime::currentDateTimeUtc();
    const QDateTime sentAt = m_sentAt;

    // Empty means send again, a value ends the loop.
    std::optional<bool> result;
    do {
        // Each pass starts as failed, so a branch that does nothing ends the loop; only an
        // explicit reset repeats the sending. That also guarantees a value for the code after the
        // loop.
        result = false;
        // The bill's cache entry says first that a save went out, so that after a crash the
        // server is asked before the bill is offered back.
        m_unsettledSave = true;
        saveBillLostCache();
        progress.reset();
        progress.emplace(progressOptions);
        RequestOptions sending{.failure = FailureShown::ByCaller, .limitTimeOut = false};
        sending.headers = {{QByteArrayLiteral("Idempotency-Key"), key.toUtf8()}};
        const ApiAnswer<Json> sent =
            co_await edit.wait(apiRequest<Json>(id < 1 ? Method::POST : Method::PUT, QStringLiteral("bill/info"),
                                                Json::object(), billDocument(targetStatus, attachInfo), sending));
        const bool succeeded = sent.ok;
        if (!alive) {
            // Closed while it was sent: nothing of the bill is touched any more and its progress
            // goes with it, but a bill the server took still gets its attachments.
            closeProgress();
            co_await edit.wait(ImageUtils::settlePictures(succeeded, std::move(deleteList), freshAttachments));
            co_return false;
        }
        if (succeeded) {
            closeProgress();
            uiDismissToasts();
            applySaveResult(targetStatus, sent.data.value_or(Json::object()));
            publishBillsChanged();
            result = true;
            break;
        }
        const QString replyMsg = sent.msg.value_or(QString());
        const QString failedText = ttArgs(QStringLiteral("单据%s失败！\n%s"), {actionName, replyMsg});
        if (sent.outcomeUnknown) {
            // The bill went out and nothing that came back says what became of it: a second
            // sending could book it twice, so the server is asked first.
            UiProgressOptions checking;
            checking.message = ttArgs(QStringLiteral("未能确认单据%s是否成功，正在向服务器核对…"), {actionName});
            progress.reset();
            progress.emplace(checking);
            const SavedBillCheck check = co_await edit.wait(findSavedBill(saveIdentity(sentAt)));
            closeProgress();
            if (!alive)
                co_return false;
            if (check.verdict == SavedBillCheck::Verdict::Booked) {
                uiDismissToasts();
                applySaveResult(targetStatus, check.answer);
                result = true;
                break;
            }
            if (check.verdict == SavedBillCheck::Verdict::NotBooked) {
                // The server has said it holds no such bill, so the doubt is over and the next
                // save takes a new sending time. The undecided case below leaves the flag set for
                // the opposite reason.
                m_unsettledSave = false;
                co_await edit.wait(uiTips(failedText));
                break;
            }
            // Undecided: the user looks for the bill in the list of its type before saving again,
            // which sends the same key.
            co_await edit.wait(uiTips(ttArgs(
                QStringLiteral("仍未能确认单据%s是否成功，请先在单据列表中查看，列表中没有这张单据时再重新保存"),
                {actionName})));
            if (!alive)
                co_return false;
            uiShowRoute(ENV::desktopMode ? QStringLiteral("BillListForm") : QStringLiteral("BillListPage"),
                        QVariantMap{{QStringLiteral("typeIdList"), QVariantList{typeId}}});
            break;
        }
        // A clear refusal is an answer too: the bill was not booked and nothing is left to look
        // for.
        m_unsettledSave = false;

        // A refusal names what stopped it in its code, its message and the answer's own keys.
        const std::optional<qint64> replyCode = sent.code;
        const Json reply = sent.data && sent.data->is_object() ? *sent.data : Json::object();
        closeProgress();
        if (!replyMsg.isEmpty())
            uiToast(replyMsg);
        uiDismissToasts();

        const qint64 codeValue = replyCode.value_or(0);
        // This code only informs. The result stays false and the user is back in the bill.
        if (replyCode && codeValue == -3) {
            UiTipsOptions notice;
            notice.title = tt(QStringLiteral("提示"));
            notice.buttonTitle = tt(QStringLiteral("知道了"));
            notice.width = 400;
            co_await edit.wait(uiTips(replyMsg, notice));
        } else if (replyCode && codeValue == -11) {
            const QString question = ttArgs(QStringLiteral("%s，确认继续处理吗?"), {replyMsg});
            const bool goOn = co_await edit.wait(uiConfirm(question));
            if (!alive)
                co_return false;
            if (goOn) {
                // The user's consent is noted before the reset lets the loop send the bill again;
                // declining leaves the result false and ends the save.
                forceProcess = 1;
                result.reset();
            }
        } else if (replyCode && codeValue == -12) {
            // The server supplies the old and the new cost price, and both are shown rounded as
            // prices. Agreeing repeats the save with 2, which keeps this consent distinct from the
            // 1 given for -11.
            const QString before =
                roundToPrice(reply.contains("before_price") ? NumArg(reply["before_price"]) : NumArg());
            const QString after = roundToPrice(reply.contains("after_price") ? NumArg(reply["after_price"]) : NumArg());
            const QString text = replyMsg + QStringLiteral("，") + tt(QStringLiteral("原成本价")) +
                                 QStringLiteral(" ┋") + before + QStringLiteral("┋，") +
                                 tt(QStringLiteral("新成本价")) + QStringLiteral(" ┋") + after + QStringLiteral("┋，") +
                                 tt(QStringLiteral("请确认价格后进行处理")) + QStringLiteral("。");
            UiConfirmOptions options;
            options.confirmTitle = ttArgs(QStringLiteral("按照成本价 %s 进行调整并处理"), {after});
            options.cancelTitle = tt(QStringLiteral("返回修改"));
            const bool goOn = co_await edit.wait(uiConfirm(text, options));
            if (!alive)
                co_return false;
            if (goOn) {
                forceProcess = 2;
                result.reset();
            }
        } else if (replyCode && codeValue == -10) {
            // The server lacks a cost price for one SKU and names it in the reply. A typed price
            // goes into the matching SKU lines, and the save is repeated with it.
            UiInputOptions options;
            options.keyboard = UiInputOptions::Keyboard::Decimal;
            options.decimalPlaces = BillMath::priceDecimals();
            options.maxLength = 10;
            const std::optional<QString> entry = co_await edit.wait(uiInput(replyMsg, options));
            if (!alive)
                co_return false;
            const double price = strToDouble(entry.value_or(QString()));
            const std::optional<qint64> goodsId = intOf(reply, "goods_id");
            const qint64 specId = intOf(reply, "spec_id").value_or(0);
            const qint64 colorId = intOf(reply, "color_id").value_or(0);
            const qint64 sizeId = intOf(reply, "size_id").value_or(0);
            if (price != 0) {
                bool found = false;
                for (const auto &goods : goodsList) {
                    if (!goodsId || goods->id != goodsId)
                        continue;
                    found = true;
                    for (const auto &sku : goods->itemList) {
                        // Levels missing on either side count as 0, so a SKU without colour or
                        // size matches a reply that leaves those ids out.
                        if (levelValue(sku->skuIds, 0).value_or(0) == specId &&
                            levelValue(sku->skuIds, 2).value_or(0) == colorId &&
                            levelValue(sku->skuIds, 1).value_or(0) == sizeId)
                            sku->billCostPrice = roundPrice(sku->unitRate == 0 ? price : price / sku->unitRate);
                    }
                }
                if (!found) {
                    co_await edit.wait(uiTips(failedText));
                    if (!alive)
                        co_return false;
                }
                result.reset();
            } else if (goodsId) {
                const bool zeroCost = co_await edit.wait(uiConfirm(tt(QStringLiteral("确认以0成本价继续处理吗？"))));
                if (!alive)
                    co_return false;
                if (zeroCost) {
                    // The zero cost is stored as the goods' purchase price, a goods write: a refused
                    // one is not followed by the same save, which would only ask again.
                    bool stored = true;
                    for (const PriceLevelData &level : Firm::priceLevelList) {
                        if (UserRights::isCostLevel(level)) {
                            // Only the first cost level is written. The variant id is read again
                            // from the reply so that a missing one is passed on as missing and not
                            // as the 0 used for comparing above.
                            stored = co_await edit.wait(GoodsInfoModel::postGoodsPrice(
                                *goodsId, level.id.optional().value_or(0), intOf(reply, "spec_id")));
                            if (!alive)
                                co_return false;
                            break;
                        }
                    }
                    if (stored)
                        result.reset();
                }
            }
        } else {
            // Any other refusal, including one without a code, is shown with the action and the
            // server's message and ends the save.
            co_await edit.wait(uiTips(failedText));
        }
    } while (!result);
    closeProgress();

    // Reached with the final result whichever way the loop ended, and after the last use of the
    // bill, so no alive test is needed here.
    co_await edit.wait(ImageUtils::settlePictures(*result, std::move(deleteList), freshAttachments));
    co_return *result;
}
