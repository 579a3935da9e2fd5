#pragma once

#include "demo/demo_json.h"
#include "demo/demo_service.h"

#include <QList>
#include <QMap>
#include <QString>

#include <functional>
#include <optional>

// The bills of the demo service: kept in the tables "bill" (the head and the document as the
// client sent it), "bill_line" (one row per SKU line) and "bill_move" (the stock each bill moved,
// so that a re-save, a rollback or a delete takes back exactly that).
namespace DemoBills {

// Members of what the client sends: a number may come as text; anything else of the wrong kind
// refuses the request with the member's name. A missing or null member gives the fallback.
using DemoJson::badMember;
double num(const Json &o, const char *key, double fallback = 0);
// A whole number; one with a fraction refuses like a member of the wrong type.
qint64 whole(const Json &o, const char *key, qint64 fallback = 0);
QString text(const Json &o, const char *key);
// An array of objects (an empty one when missing).
const Json &list(const Json &o, const char *key);

// A saved bill as the lists and reports read it.
struct Saved
{
    qint64 id = 0;
    qint64 typeId = 0;
    QString code;
    qint64 status = 0;
    qint64 settle = 0;
    qint64 source = 0;
    qint64 tpId = 0;
    qint64 whseId = 0;
    qint64 whseExId = 0;
    qint64 ownerId = 0;
    qint64 shopId = 0;
    QString date;                              // "yyyy-MM-dd"
    QString createTime, accountTime, sendTime; // "yyyy-MM-dd HH:mm:ss"
    double qty = 0, total = 0, cartTotal = 0, finalTotal = 0, cashMoney = 0, expensesMoney = 0, orderMoney = 0,
           round = 0;
    bool ended = false;
    Json doc; // the document as saved, with the line and detail ids the service gave
};

// Saves a bill document as "bill/info" receives it: a new one (isNew) gets an id and a number, an
// existing one first gives back the stock its lines moved. Refuses (DemoFailure) what cannot be
// saved. Returns what the save answers: id, code, type_id, summary, settle, warns.
Json saveBill(DemoDb &db, const Json &document, const DemoUser &who, bool isNew);
// Gives back the stock a bill moved and deletes it; refuses an unknown id.
void deleteBill(DemoDb &db, qint64 id);

QList<Saved> savedBills(DemoDb &db);
// The bills a list or report query names (its filters; byType also its "type_id" and
// "type_id_list"), by id.
QList<Saved> filteredBills(DemoDb &db, const DemoCall &call, bool byType = true);
std::optional<Saved> savedBill(DemoDb &db, qint64 id);

// The partner of a bill of a type, looked up as the parties area keeps it.
std::optional<Json> partnerOf(DemoDb &db, qint64 typeId, qint64 tpId);
QString partnerName(DemoDb &db, qint64 typeId, qint64 tpId);
QString recordName(DemoDb &db, const QString &kind, qint64 id);
// 1 customer (sales side), 0 supplier (purchase side), -1 a bill without a partner.
int partnerSide(qint64 typeId);
// How a placed bill changes what its partner owes (customers) or is owed (suppliers): the
// signed bill amount, the signed money paid and the discount given on a money bill.
struct AccountEffect
{
    double total = 0, cash = 0, expense = 0;
    double debt() const { return total - cash - expense; }
};
AccountEffect accountEffect(const Saved &bill);
// Money in (+1) or out (-1) on the accounts of the money lines of a bill of the type.
double moneySign(qint64 typeId);
// -1 for the returns (types 2 and 5), whose amounts the open-bill answers carry negative; else 1.
double returnSign(qint64 typeId);
// What a goods bill has been settled by, in its own kind (positive): the money paid with it, its
// deposit and what placed payments and receipts other than `except` wrote off of it (a return's
// write-offs are written negative).
double settledOf(DemoDb &db, const Saved &bill, qint64 except = 0);

// A SKU line's quantity in base units (a unit rate of 0 counts as 1).
double baseQty(const Json &item);
// The cost of a SKU line per base unit: the one the bill kept, else the stock's of its goods (g).
double lineCost(DemoDb &db, const Json &g, const Json &item);
// Sorts report rows by the member the query's "asc" or "desc" names (or the member keyOf maps that
// name to), numbers as numbers.
void sortRows(QList<Json> &rows, const DemoCall &call, const QMap<QString, QString> &keyOf = {});

// Whether a report query groups by a key: its switch is there and not "false".
bool groupedBy(const DemoCall &call, const char *key);
// The groupings a report query asks for (its "grp_*" switches).
struct ReportGroups
{
    explicit ReportGroups(const DemoCall &call);
    bool date, shop, whse, tp, owner, goods, goodsClass, bill;
    // The keys a grouped row takes from its bill, in the order the rows carry them: date, shop,
    // warehouse (whseId, with the other one of a transfer when given), partner, staff.
    void addBillKeys(Json &keys, DemoDb &db, const Saved &b, qint64 whseId,
                     std::optional<qint64> whseExId = std::nullopt) const;
    // The goods class of the goods record, when grouped by class.
    void addClassKeys(Json &keys, DemoDb &db, const Json &goodsRecord) const;
};

// Whether a search text finds the partner: its name, phone or code holds it; an empty one finds all.
bool partnerMatches(const Json &tp, const QString &q);
// The sums under a list of partners: how many there are ("tp_count"), their bills ("bill_count")
// and each of the amounts named.
Json partnerSums(const QList<Json> &rows, std::initializer_list<const char *> amounts);

// What the placed bills made from orders of orderType (3 or 6) took of each of their SKU lines,
// in base units, keyed "order id|goods id|spec/colour/size".
QMap<QString, double> takenFromOrders(DemoDb &db, qint64 orderType);
// The partner's orders or earlier bills that a bill copies lines from.
void installRebuyImportPaths(DemoService &service);

// The report paths: bill centre, statements, the desktop home's totals and warnings.
void installReports(DemoService &service);
// The prices last given to each partner for each goods.
void installPriceTrackPaths(DemoService &service);
// The order totals of purchase and sales orders.
void installOrderTotalPaths(DemoService &service);
// Customers' sales: totals per customer, one customer's figures and bills.
void installCustSalePaths(DemoService &service);
// The customer trend, the customer count per level and the staff performance.
void installTrendPaths(DemoService &service);
// The ledger of one account subject: the bills that moved it.
void installLedgerPaths(DemoService &service);
// The subject totals behind the profit statement and the balance sheet.
void installFinanceTotalPaths(DemoService &service);
// The settlement accounts' receipts and payments.
void installFinanceCashPaths(DemoService &service);
// The subject balances of a period.
void installFinanceBalancePaths(DemoService &service);
// The money accounts' totals of a period, over all and per account.
void installPhoneTrendMoneyPaths(DemoService &service);
// Sales and receipts by day or month, and the bills of one of them.
void installSaleTrendPaths(DemoService &service);
// Today's sales and receipts for the home's header strip (demo_home_blocks.cpp).
void installHomeBlockPaths(DemoService &service);
// The dashboard blocks' paths, one file per area; installHomeBlockPaths installs them.
void installHomeSalesPaths(DemoService &service);
void installHomeStockPaths(DemoService &service);
void installHomeCustomerPaths(DemoService &service);
void installHomeMoneyPaths(DemoService &service);
// The stock of every goods and the totals of that list.
void installStockQueryPaths(DemoService &service);
// The phone stock query's part of the stock list: whether the goods and its row stay under the
// query, the row's goods state and unit kind, and the stock's names of the orders it sends.
bool stockQueryKeepsGoods(const Json &goods, const DemoCall &call);
bool stockQueryKeepsRow(const Json &row, const DemoCall &call);
void addStockQueryFields(Json &row, const Json &goods);
const QMap<QString, QString> &stockSortKeys();
// One goods' stock, its movements and the forced cost adjustment.
void installStockInfoPaths(DemoService &service);
// Goods outside their stock limits, and the bills of one serial number.
void installStockWarnPaths(DemoService &service);
// Batches near or past their expiry.
void installBatchExpPaths(DemoService &service);
// Stock projected over the coming days.
void installStockTrendPaths(DemoService &service);
// Each goods' purchase or sales totals over a period.
void installGoodsTotalPaths(DemoService &service);
// One goods' purchase or sales summary and the bills behind it.
void installGoodsTotalInfoPaths(DemoService &service);
// Purchase, sales and stock totals per goods class.
void installGoodsClassTotalPaths(DemoService &service);
// Each goods' opening stock, movements and closing stock, their sums and one goods' movements.
void installGoodsJxcPaths(DemoService &service);
// Stock-flow indicators by the groupings asked, and their sums.
void installGoodsAnalysisPaths(DemoService &service);
// Customers with debts past their settlement period, their sums and one customer's overdue bills.
void installStatementExpirePaths(DemoService &service);
// The phone bill list's batch placing, shipping and merging.
void installPhoneListPaths(DemoService &service);
// The serial numbers of one SKU in stock, for the phone goods entry and the goods card's grid.
void installPhoneGridPaths(DemoService &service);
// The goods a partner traded lately.
void installPhoneSearchPaths(DemoService &service);
// "report/customer/list": the customers of a kind within a span (demo_phone_customers.cpp).
void installPhoneCustomerPaths(DemoService &service);
// The goods lines of the bills of one type (a customer's sale bills by default), one per goods and
// SKU in the order first traded; with a goods, only its lines (demo_phone_customers.cpp).
Json custSaleGoodsLines(const QList<Saved> &bills, qint64 typeId = 4, std::optional<qint64> goodsId = std::nullopt);

} // namespace DemoBills
