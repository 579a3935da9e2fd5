// Totals of a bill: its lines, sums, the automatic rounding of sales, the final total and the
// debt; and the whole-bill discount, preferential and target deal total.
#include "model/bill/bill_edit.h"
#include "model/bill/bill_math.h"
#include "model/bill/bill_subject.h"
#include "model/bill/bm.h"
#include "model/bill/cart_goods.h"
#include "model/bill/goods_sku.h"
#include "model/firm.h"
#include "util/pub_function.h"
#include "util/translate.h"

namespace {

// Code of the expense item that the automatic rounding and setPreferential both write and
// cancelAutoBillRound removes. They have to agree on it to meet on the same item.
const QString kRoundCode = QStringLiteral("640300");

} // namespace

// Lines are refreshed before they are added up, because the sums read each line's own totals.
// Bills without goods take their total from one subject list and return early, so rounding,
// discount tips and debt are left alone for them.
void BM::refreshTotal()
{
    const BillEdit edit(this);
    const int q = BillMath::qtyDecimals();
    const int t = BillMath::totalDecimals();
    sumQty = sumSpecQty = sumTotal = cartTotal = discountTotal = expandQty = expandTotal = round = sumPriceTotal = 0;
    sumCustom1 = sumCustom2 = sumCustom3 = 0.0;
    if (!BT::isGoodsBill(typeId)) {
        const BillSubject *money = nullptr;
        if (BT::isMoneyBill(typeId))
            money = &cash();
        else if (BT::isExpenseBill(typeId))
            money = &expenses();
        else if (BT::isAccountBill(typeId))
            money = &account();
        if (!money)
            return;
        sumTotal = cartTotal = finalTotal = money->sumMoney;
        round = 0;
        discountTotal = 0;
        return;
    }
    for (const auto &line : goodsList) {
        line->refreshTotal();
        // Lines marked expand are summed apart and stay out of cartTotal, and so out of the final
        // total and the debt. Only the custom sums take in both kinds.
        if (line->expand) {
            expandQty += line->qty;
            expandTotal += line->cartTotal;
        } else {
            sumQty += line->qty;
            sumSpecQty += line->specQty;
            sumTotal += line->total;
            cartTotal += line->cartTotal;
            sumPriceTotal += line->priceTotal;
            round += line->round;
        }
        sumCustom1 += line->sumCustom1;
        sumCustom2 += line->sumCustom2;
        sumCustom3 += line->sumCustom3;
    }
    // Adding binary fractions leaves tiny remainders, so the sums are rounded before sumTotal and
    // cartTotal are compared below; otherwise a tip could appear for a difference of nothing.
    sumQty = roundTo(sumQty, q);
    sumSpecQty = roundTo(sumSpecQty, q);
    expandQty = roundTo(expandQty, q);
    sumTotal = roundTo(sumTotal, t);
    round = roundTo(round, t);
    cartTotal = roundTo(cartTotal, t);
    expandTotal = roundTo(expandTotal, t);
    sumPriceTotal = roundTo(sumPriceTotal, t);
    discountTips.clear();
    const qint64 level = Firm::cfg().billRound;
    // Has to come after cartTotal is rounded, which it works from, and before finalTotal, which
    // reads the expenses it writes to.
    if (BT::isSaleBill(typeId) && level > 0)
        appendAutoBillRound(BillMath::autoRoundDigits(int(level)));
    // The tip and discountTotal carry opposite signs: a sumTotal of 100 and a cartTotal of 95 show
    // 5 in the tip and store -5.
    if (sumTotal != cartTotal)
        discountTips = tt(QStringLiteral("共")) + QStringLiteral(":") + roundToTotal(sumTotal - cartTotal);
    discountTotal = roundTo(cartTotal - sumTotal, t);
    finalTotal = roundTo(cartTotal + expenses().billAdjust, t);
    setBillDebt(BillMath::billDebtValue(finalTotal, cash().sumMoney, otherWriteMoney, orderMoney, t));
}

// The amount is worked out from cartTotal, which does not include it, so repeated refreshes do not
// pile up. When it comes to zero an existing item stays in the list with money 0, and no new one
// is made.
void BM::appendAutoBillRound(int n)
{
    const BillEdit edit(this);
    autoBillRound =
        BillMath::autoRoundAmount(cartTotal, n, int(Firm::cfg().roundType), BillMath::totalDecimals());
    BillSubject &exp = expenses();
    if (autoBillRound != 0) {
        exp.findAddItem(kRoundCode, 1, std::nullopt, std::nullopt, autoBillRound, tt(QStringLiteral("优惠")));
        exp.refreshMoney();
    } else if (SubjectItem *item = exp.findItem(kRoundCode)) {
        item->money = 0;
        exp.refreshMoney();
    }
}

// Takes the item out of the list instead of setting it to zero. It does not call refreshTotal, and
// a later refreshTotal on a sale with rounding switched on can add the item again.
void BM::cancelAutoBillRound()
{
    const BillEdit edit(this);
    autoBillRound = 0;
    BillSubject &exp = expenses();
    exp.itemList.removeIf([](const std::shared_ptr<SubjectItem> &i) { return i->code == kRoundCode; });
    exp.refreshMoney();
}

void BM::setPreferential(double amount)
{
    const BillEdit edit(this);
    BillSubject &exp = expenses();
    exp.findAddItem(kRoundCode, 0, std::nullopt, std::nullopt, amount, tt(QStringLiteral("优惠")));
    exp.refreshMoney();
    refreshTotal();
}

// The line and its SKU lines get the same rounded rate. The line's copy is provisional:
// CartGoods::refreshTotal derives it anew from the totals.
void BM::setBillDiscount(double rate)
{
    const BillEdit edit(this);
    discount = roundTo(rate, BillMath::discountDecimals());
    for (const auto &line : goodsList) {
        line->discount = discount;
        for (const auto &sku : line->itemList)
            sku->setDiscount(discount);
    }
    promoteTips.clear();
}

// For type 0 the prices go back first, because restoreGoodsPrice ends in refreshTotal and so gives
// setGoodsRound current totals to weigh the shares by. Type 1 clears the SKU rounds before aiming
// at the deal total. Other types are only stored.
void BM::setBillRound(qint64 type, double lineRound, double dealTotal)
{
    const BillEdit edit(this);
    calcType = type;
    if (type == 0) {
        restoreGoodsPrice();
        setGoodsRound(lineRound);
    } else if (type == 1) {
        setGoodsRound(0);
        setBillCartTotal(dealTotal);
    }
}

// Totals are collected and shares handed out in the same nested order, with one index running over
// all lines; changing one loop alone would give shares to the wrong SKU lines. A missing share
// reads as 0.
void BM::setGoodsRound(double amount)
{
    const BillEdit edit(this);
    QList<double> totals;
    for (const auto &line : goodsList) {
        for (const auto &sku : line->itemList)
            totals.append(sku->total);
    }
    const QList<double> shares =
        BillMath::spreadPreferential(amount, totals, sumTotal, goodsList.size(), BillMath::totalDecimals());
    qsizetype i = 0;
    for (const auto &line : goodsList) {
        for (const auto &sku : line->itemList)
            sku->round = shares.value(i++);
    }
    promoteTips.clear();
}

// Each line gets its share of the target and spreads it over its own SKU lines in
// CartGoods::updateTotal. An empty answer from targetShares leaves the bill unchanged.
void BM::setBillCartTotal(double target)
{
    QList<BillMath::SharePart> parts;
    for (const auto &line : goodsList)
        parts.append({line->qty, line->cartTotal});
    const QList<double> shares = BillMath::targetShares(target, parts, sumQty, cartTotal);
    if (shares.isEmpty())
        return;
    const BillEdit edit(this);
    for (qsizetype i = 0; i < goodsList.size(); ++i)
        goodsList[i]->updateTotal(shares[i]);
}

// Undoes changed deal prices only; discounts and rounds of the SKU lines stay and still count in
// the refresh at the end.
void BM::restoreGoodsPrice()
{
    const BillEdit edit(this);
    for (const auto &line : goodsList) {
        for (const auto &sku : line->itemList)
            sku->cartPrice = sku->price;
    }
    refreshTotal();
}
