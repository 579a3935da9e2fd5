/*
 * Works out bill figures from plain numbers; the outside state it reads is the firm's configured
 * decimals. Line amounts, discounts and debt are computed in doubles and rounded at the end, while
 * automatic rounding and write-offs go through Decimal, where a binary remainder could shift money
 * to another unit or bill. targetShares returns unrounded shares, and skuTargetPrice turns a deal
 * amount into a price and a residue from which skuCartTotal can rebuild it.
 */
#include "model/bill/bill_math.h"

#include "model/firm.h"
#include "util/num_util.h"
#include "util/pub_function.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace BillMath {

namespace {

bool salesFamily(qint64 t)
{
    return t == 4 || t == 5 || t == 6;
}
bool purchaseFamily(qint64 t)
{
    return t == 1 || t == 2 || t == 3;
}

int configured(const Required<qint64> &value)
{
    // A configured 0 stays 0; the fallback applies only when the value is absent.
    return int(value.optional().value_or(2));
}

} // namespace

int qtyDecimals()
{
    return configured(Firm::cfg().decimalQty);
}

int priceDecimals()
{
    return configured(Firm::cfg().decimalPrice);
}

int totalDecimals()
{
    return configured(Firm::cfg().decimalTotal);
}

int discountDecimals()
{
    return configured(Firm::cfg().decimalDiscount);
}

double roundTotal(std::optional<double> amount)
{
    return roundTo(amount.value_or(0.0), totalDecimals());
}

double skuTotal(double price, double qty, int totalDecimals)
{
    return roundTo(price * qty, totalDecimals);
}

double skuCartTotal(double qty, double cartPrice, double discount, double round, int totalDecimals)
{
    return roundTo(qty * cartPrice * discount - round, totalDecimals);
}

double lineDiscount(double cartTotal, double round, double total, int discountDecimals)
{
    if (total == 0)
        return 1;
    // Adding the preferential back keeps it out of the rate: a deal of 85 after 5 was taken off,
    // on a list amount of 100, gives 0.9.
    return roundTo((cartTotal + round) / total, discountDecimals);
}

namespace {

Decimal::Rounding roundingOf(int roundType)
{
    switch (roundType) {
    case 1:
        return Decimal::Rounding::Floor;
    case 2:
        return Decimal::Rounding::Ceiling;
    default:
        return Decimal::Rounding::HalfAwayFromZero;
    }
}

// The total as the decimal it is written as and its rounding. Scaling the double by the unit
// instead would let 0.29 × 100 come out as 28.999999999999996 and a total already on the unit
// lose a cent.
std::optional<std::pair<Decimal, Decimal>> exactRounding(double cartTotal, int n, int roundType)
{
    Result<Decimal> exact = Decimal::fromDouble(cartTotal);
    if (!exact)
        return std::nullopt;
    // Rounding must come before the next line moves the exact value out, or it would read a
    // moved-from Decimal.
    Decimal rounded = exact->rounded(n, roundingOf(roundType));
    return std::pair{std::move(exact).value(), std::move(rounded)};
}

} // namespace

double roundedTotal(double cartTotal, int n, int roundType)
{
    const auto r = exactRounding(cartTotal, n, roundType);
    return r ? r->second.toDouble() : cartTotal;
}

double autoRoundAmount(double cartTotal, int n, int roundType, int totalDecimals)
{
    const auto r = exactRounding(cartTotal, n, roundType);
    if (!r)
        return 0;
    // For 12.34 with n = 1, rounding down gives 12.3 and an amount of 0.04; rounding up gives 12.4
    // and −0.06, a negative amount that raises the total.
    return roundTo((r->first - r->second).toDouble(), totalDecimals);
}

bool storesDebtNegated(qint64 typeId)
{
    return typeId == 2 || typeId == 5;
}

double billDebtValue(double finalTotal, double cashSum, double otherWriteMoney, double orderMoney, int totalDecimals)
{
    return roundTo(finalTotal - cashSum - otherWriteMoney - orderMoney, totalDecimals);
}

ExpenseEffect expenseEffect(qint64 payerType, qint64 billTypeId, double money)
{
    const bool sales = salesFamily(billTypeId);
    const bool purchase = purchaseFamily(billTypeId);
    // With money 10, payer type 0 gives 10 for bill types 4 to 6 and −10 for types 1 to 3; payer
    // type 1 flips both signs. Other bill types get no effect.
    if (payerType == 0 || payerType == 1) {
        if (!sales && !purchase)
            return {0, 0};
        // We advanced it: the partner owes it on a sale and we owe less on a purchase; the other
        // party advancing it works the other way round.
        double e = sales ? money : -money;
        if (payerType == 1)
            e = -e;
        return {e, e};
    }
    // For other payer types the total stays as it is, but the tip still shows the money.
    return {0, money};
}

QList<double> spreadPreferential(double amount, const QList<double> &skuTotals, double sumTotal,
                                 qsizetype goodsLineCount, int totalDecimals)
{
    QList<double> shares;
    shares.reserve(skuTotals.size());
    double weight = goodsLineCount > 0 ? 1.0 / double(goodsLineCount) : 1.0;
    double sum = 0;
    qsizetype lastPositive = -1;
    for (qsizetype i = 0; i < skuTotals.size(); ++i) {
        // With a list total of 0 the division is skipped and the equal weight set above stays: two
        // goods lines give 0.5.
        if (sumTotal != 0)
            weight = skuTotals[i] / sumTotal;
        const double share = roundTo(amount * weight, totalDecimals);
        shares.append(share);
        sum += share;
        if (skuTotals[i] > 0)
            lastPositive = i;
    }
    // An amount of 10 over three equal list amounts gives 3.33 each at two decimals, 9.99
    // together, so the last takes the missing 0.01 and becomes 3.34.
    if (amount != sum && lastPositive >= 0)
        shares[lastPositive] += amount - sum;
    return shares;
}

QList<double> targetShares(double target, const QList<SharePart> &parts, double wholeQty, double wholeCartTotal)
{
    if (wholeQty == 0)
        return {};
    // all_of holds for an empty list, so no parts at all also leads to the empty result below.
    const bool allZero = std::all_of(parts.begin(), parts.end(), [](const SharePart &p) { return p.cartTotal == 0; });
    if (allZero && std::all_of(parts.begin(), parts.end(), [](const SharePart &p) { return p.qty == 0; }))
        return {};
    QList<double> result;
    result.reserve(parts.size());
    for (const SharePart &p : parts) {
        const double share = (allZero || wholeCartTotal == 0) ? p.qty / wholeQty : p.cartTotal / wholeCartTotal;
        result.append(target * share);
    }
    return result;
}

SkuTarget skuTargetPrice(double target, double qty, double discount, int priceDecimals, int totalDecimals)
{
    if (discount == 0 || qty == 0)
        return {};
    SkuTarget t;
    t.priced = true;
    t.cartPrice = roundTo(target / qty / discount, priceDecimals);
    // Target 100 with quantity 3, discount 1 and two decimals gives a price of 33.33; 99.99 − 100
    // leaves −0.01 here, and subtracting that residue brings the line back to 100.
    t.round = roundTo(t.cartPrice * qty * discount - target, totalDecimals);
    return t;
}

namespace {

Decimal exactOf(double value)
{
    Result<Decimal> d = Decimal::fromDouble(value);
    return d ? d.value() : Decimal();
}

bool isNegative(const Decimal &d)
{
    return d.mantissa() < 0;
}

Decimal openBalanceDec(double finalTotal, double cashMoney)
{
    return exactOf(finalTotal) - exactOf(cashMoney);
}

} // namespace

double openBalance(double finalTotal, double cashMoney)
{
    return openBalanceDec(finalTotal, cashMoney).toDouble();
}

QList<double> allocateWriteOff(double received, const QList<OpenAmount> &bills)
{
    QList<double> written(bills.size(), 0.0);
    // Exact decimals: in doubles 50.30 − 20.10 leaves 30.199999999999996 open, so a typed 30.20
    // would be refused and a receipt of 30.20 would leave a crumb for the next bill.
    Decimal left = exactOf(received);
    if (left.mantissa() == 0)
        return written;
    QList<Decimal> open;
    open.reserve(bills.size());
    for (const OpenAmount &bill : bills)
        open.append(openBalanceDec(bill.finalTotal, bill.cashMoney));
    // Negative bills need their own pass first, because they enlarge what the positive ones may
    // take. Receiving 100 on open amounts 80, −30 and 70 raises the remainder to 130, then writes
    // 80 and the last 50: the result is 80, −30, 50, which sums to 100.
    for (qsizetype i = 0; i < bills.size(); ++i) {
        if (isNegative(open[i])) {
            written[i] = open[i].toDouble();
            left = left - open[i];
        }
    }
    for (qsizetype i = 0; i < bills.size(); ++i) {
        if (isNegative(left) || left.mantissa() == 0)
            break;
        if (isNegative(open[i]) || open[i].mantissa() == 0)
            continue;
        // Takes the smaller of the open amount and the remainder, so no bill is written off beyond
        // what is open on it.
        const Decimal take = isNegative(open[i] - left) ? open[i] : left;
        written[i] = take.toDouble();
        left = left - take;
    }
    return written;
}

} // namespace BillMath
