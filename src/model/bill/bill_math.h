#pragma once

#include <QList>

#include <optional>
#include <utility>

// The arithmetic of bill figures, free of the bill model so that it can be checked on its own.
// Every rounding is roundTo (the binary value written with n decimals, halves away from zero),
// except the automatic rounding of the deal total, which rounds the total's decimal exactly.
namespace BillMath {

// The firm's decimals of quantities, prices, totals and discount rates (2 until the system
// configuration has loaded).
int qtyDecimals();
int priceDecimals();
int totalDecimals();
int discountDecimals();
// An amount rounded to the firm's total decimals; none counts as 0.
double roundTotal(std::optional<double> amount);

// A SKU line's list amount: price × quantity, rounded to the total decimals.
double skuTotal(double price, double qty, int totalDecimals);
// A SKU line's deal amount: quantity × deal price × discount − preferential, rounded to the total decimals.
double skuCartTotal(double qty, double cartPrice, double discount, double round, int totalDecimals);
// A goods line's effective discount: (deal + preferential) ÷ list, rounded to the discount decimals;
// 1 when the list amount is 0.
double lineDiscount(double cartTotal, double round, double total, int discountDecimals);

// The deal total rounded to a unit of 10^−n, in exact decimals of the total as written: round
// type 1 down, 2 up, any other to the nearest (halves away from zero). A total already on the
// unit comes back unchanged; a NaN or an infinity too.
double roundedTotal(double cartTotal, int n, int roundType);
// The automatic rounding amount (what is taken off the deal total), rounded to the total decimals;
// 0 for a NaN or an infinity.
double autoRoundAmount(double cartTotal, int n, int roundType, int totalDecimals);
// The n handed to the automatic rounding for a configured level L (level 3 rounds to whole units).
inline int autoRoundDigits(int level)
{
    return 3 - level;
}

// Return bills keep their debt negated.
bool storesDebtNegated(qint64 typeId);
// The debt a goods bill creates before the sign of its type is applied.
double billDebtValue(double finalTotal, double cashSum, double otherWriteMoney, double orderMoney, int totalDecimals);

// How one expense or income item moves the bill total (effect) and the amount its tip shows.
struct ExpenseEffect
{
    double effect = 0;
    double shown = 0;
};
ExpenseEffect expenseEffect(qint64 payerType, qint64 billTypeId, double money);

// The preferential amount spread over SKU lines in proportion to their list amounts. `skuTotals`
// holds the list amount of every SKU line, goods line by goods line; `goodsLineCount` weights
// the lines when the bill's list total is 0. The last SKU line with a positive list amount takes
// what the rounded shares miss.
QList<double> spreadPreferential(double amount, const QList<double> &skuTotals, double sumTotal,
                                 qsizetype goodsLineCount, int totalDecimals);

// Shares of a target deal total over parts: by their deal amounts, or by their quantities when
// every deal amount is 0 (or the whole's deal amount is). Empty when nothing can be shared: the
// whole quantity is 0, or every part has neither deal amount nor quantity.
struct SharePart
{
    double qty = 0;       // the part's quantity in base units
    double cartTotal = 0; // the part's deal amount
};
QList<double> targetShares(double target, const QList<SharePart> &parts, double wholeQty, double wholeCartTotal);

// A SKU line made to reach a deal amount: its new deal price and preferential residue.
struct SkuTarget
{
    bool priced = false; // false when quantity or discount is 0: only the deal amount is taken
    double cartPrice = 0;
    double round = 0;
};
SkuTarget skuTargetPrice(double target, double qty, double discount, int priceDecimals, int totalDecimals);

// The amounts written off on open bills: first every bill with a negative open amount
// (final − paid) is written off whole, which adds to what is left; then the positive ones take
// what is left in order.
struct OpenAmount
{
    double finalTotal = 0;
    double cashMoney = 0;
};
QList<double> allocateWriteOff(double received, const QList<OpenAmount> &bills);
// What is still open on a bill (final − paid), as an exact decimal difference.
double openBalance(double finalTotal, double cashMoney);

} // namespace BillMath
