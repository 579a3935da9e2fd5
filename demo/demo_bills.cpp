/*
 * Stores bills as JSON documents beside searchable columns and keeps stock, money accounts and
 * partner debt in step with them. saveBill is the centre: it checks the sent document, turns its
 * goods lines into stock moves, takes back what the previous version did, writes the new rows and
 * applies the new effects. Stock and money effects are logged per bill so they can be reversed
 * exactly, while the partner's debt is recomputed from the saved bill, so an undo has to run
 * before that bill is overwritten. Settlement is derived from cash, deposit and write-offs, and is
 * recalculated for each bill a save, delete or rollback touches. The rest answers the bill paths
 * from the saved rows and seeds demo bills through the same save.
 */
#include "demo/demo_bills.h"
#include "demo/demo_json.h"
#include "demo/demo_parties.h"
#include "demo/demo_phone_receipt.h"
#include "demo/demo_phone_send.h"
#include "demo/demo_rights.h"

#include "entity/bill/bill_info_entity.h"
#include "entity/bill/bill_list_entity.h"

#include <QDate>
#include <QDateTime>
#include <QSqlQuery>

#include <cmath>

namespace DemoBills {

namespace {

// The bill row repeats fields of its JSON document as columns, so code that changes such a field
// has to keep the two in step. bill comes first because the line, move and money tables reference
// it. bill_log has no such reference, so its entries outlive a deleted bill.
const char *kSchema[] = {
    ("CREATE TABLE IF NOT EXISTS bill (id INTEGER PRIMARY KEY, type_id INTEGER NOT NULL, code TEXT NOT NULL, "
     "status INTEGER NOT NULL DEFAULT 0, settle INTEGER NOT NULL DEFAULT 0, source INTEGER NOT NULL DEFAULT 0, "
     "tp_id INTEGER NOT NULL DEFAULT 0, whse_id INTEGER NOT NULL DEFAULT 0, whse_ex_id INTEGER NOT NULL DEFAULT 0, "
     "owner_id INTEGER NOT NULL DEFAULT 0, shop_id INTEGER NOT NULL DEFAULT 0, date TEXT NOT NULL, "
     "qty REAL NOT NULL DEFAULT 0, total REAL NOT NULL DEFAULT 0, cart_total REAL NOT NULL DEFAULT 0, "
     "final_total REAL NOT NULL DEFAULT 0, cash_money REAL NOT NULL DEFAULT 0, "
     "expenses_money REAL NOT NULL DEFAULT 0, order_money REAL NOT NULL DEFAULT 0, round REAL NOT NULL DEFAULT 0, "
     "ended INTEGER NOT NULL DEFAULT 0, maker_id INTEGER, maker_name TEXT, account_name TEXT, send_name TEXT, "
     "create_time TEXT, account_time TEXT, send_time TEXT, updated_time TEXT, json TEXT NOT NULL, "
     "UNIQUE (type_id, code))"),
    "CREATE INDEX IF NOT EXISTS bill_tp ON bill (tp_id)",
    // One row per SKU line of a goods line; line_no counts the goods lines, detail_no its SKU lines.
    ("CREATE TABLE IF NOT EXISTS bill_line (bill_id INTEGER NOT NULL REFERENCES bill (id) ON DELETE CASCADE, "
     "line_no INTEGER NOT NULL, detail_no INTEGER NOT NULL, goods_id INTEGER NOT NULL, "
     "sku_id INTEGER NOT NULL DEFAULT 0, whse_id INTEGER NOT NULL DEFAULT 0, batch TEXT NOT NULL DEFAULT '', "
     "qty REAL NOT NULL DEFAULT 0, price REAL NOT NULL DEFAULT 0, total REAL NOT NULL DEFAULT 0, json TEXT NOT NULL, "
     "PRIMARY KEY (bill_id, line_no, detail_no))"),
    "CREATE INDEX IF NOT EXISTS bill_line_goods ON bill_line (goods_id)",
    // What a bill did to the stock, taken back before a re-save and on a rollback or delete.
    ("CREATE TABLE IF NOT EXISTS bill_move (bill_id INTEGER NOT NULL REFERENCES bill (id) ON DELETE CASCADE, "
     "goods_id INTEGER NOT NULL, sku_id INTEGER NOT NULL, whse_id INTEGER NOT NULL, batch TEXT NOT NULL, "
     "qty REAL NOT NULL)"),
    "CREATE INDEX IF NOT EXISTS bill_move_bill ON bill_move (bill_id)",
    // What a bill did to the money accounts, taken back like its stock.
    ("CREATE TABLE IF NOT EXISTS bill_money (bill_id INTEGER NOT NULL REFERENCES bill (id) ON DELETE CASCADE, "
     "code TEXT NOT NULL, shop_id INTEGER NOT NULL, amount REAL NOT NULL)"),
    ("CREATE TABLE IF NOT EXISTS bill_log (bill_id INTEGER NOT NULL, action_type TEXT, action_name TEXT, "
     "user_id INTEGER, time TEXT)"),
};

using DemoJson::nowText;

} // namespace

// Members of what the client sends: a number may come as text; anything else of the wrong kind
// refuses the request with the member's name.
double num(const Json &o, const char *key, double fallback)
{
    // A boolean counts as 1 or 0 here, which is also what lets flag() read true, 1 and a text
    // number alike.
    if (const Json *v = DemoJson::memberOf(o, key); v && v->is_boolean())
        return v->get<bool>() ? 1 : 0;
    return DemoJson::numberOf(o, key).value_or(fallback);
}

qint64 whole(const Json &o, const char *key, qint64 fallback)
{
    // The limit of 9e15 lies just under 2^53, up to which a double holds each whole number
    // exactly, so the conversion back to an integer loses nothing.
    const double v = num(o, key, double(fallback));
    // An id or a count with a fraction names nothing: 1.5 is no bill 2.
    if (std::abs(v) > 9e15 || v != std::floor(v))
        badMember(key);
    return qint64(std::llround(v));
}

QString text(const Json &o, const char *key)
{
    // A code or name sent as a number is accepted and turned into its text instead of being
    // refused.
    if (const Json *v = DemoJson::memberOf(o, key); v && v->is_number())
        return jsonValueText(*v);
    return DemoJson::textOf(o, key).value_or(QString());
}

bool flag(const Json &o, const char *key)
{
    return num(o, key) != 0;
}

const Json &list(const Json &o, const char *key)
{
    return DemoJson::objectsOf(o, key);
}

namespace {

// Types 1 to 12 and 19 carry goods lines. The remaining types, 13 to 18, are money bills that live
// from their subject and write-off lines.
bool isGoodsBill(qint64 t)
{
    return (t >= 1 && t <= 12) || t == 19;
}

// Orders carry goods and a partner like trade bills, but saveBill applies no stock moves for them
// and accountEffect gives them no effect on the debt.
bool isOrder(qint64 t)
{
    return t == 3 || t == 6;
}

// Stock moved by one SKU line: +1 in, -1 out, 0 none. Transfers and assemblies are decided per
// warehouse and line below.
int direction(qint64 t)
{
    // Types 7, 10 and 11 fall to 0 here because saveBill works out their moves itself and tests
    // for them before it calls this.
    switch (t) {
    case 1:
    case 5:
    case 8:
    case 19:
        return 1;
    case 2:
    case 4:
    case 9:
        return -1;
    default:
        return 0;
    }
}

// The array is indexed by the type id, so its order is fixed and the empty first entry only fills
// index 0. Ids outside 1 to 19 get the general prefix.
QString codePrefix(qint64 t)
{
    static const char *const prefixes[] = {"",   "JH", "JT", "JD", "XS", "XT", "XD", "DB", "QR",  "QC",
                                           "PD", "ZZ", "TJ", "FK", "SK", "FY", "SR", "ZH", "ZZH", "RK"};
    return t >= 1 && t <= 19 ? QString::fromLatin1(prefixes[t]) : QStringLiteral("DJ");
}

// The stock row of a SKU: goods kept by colour and size use one id per colour and size pair;
// the unit spec is a packing unit of the same stock.
qint64 stockSku(qint64 colorId, qint64 sizeId)
{
    // Zero means goods without colour or size. Otherwise colour 3 with size 12 gives 300012, and
    // colour 3 alone gives 300000. Pairs stay distinct as long as size ids are below 100000.
    if (colorId <= 0 && sizeId <= 0)
        return 0;
    return std::max<qint64>(colorId, 0) * 100000 + std::max<qint64>(sizeId, 0);
}

// The firm configuration's "permit_minus_stock" (kept by the accounts area in table firm);
// permitted unless it says 0.
bool minusStockPermitted(DemoDb &db)
{
    // The table is looked up first because selecting from a table that does not exist would be an
    // SQL error. A missing table, unreadable config or non-numeric setting all count as permitted.
    if (!db.scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'firm'")).isValid())
        return true;
    const Json config = jsonFromText(db.scalar(QStringLiteral("SELECT config FROM firm WHERE id = 1")).toString());
    if (!config.is_object() || !config.contains("permit_minus_stock") || !config["permit_minus_stock"].is_number())
        return true;
    return config["permit_minus_stock"].get<double>() != 0;
}

// Reads by position, so the indexes have to follow the column order in kSavedColumns. A column
// added in the middle there shifts each index after it here.
Saved savedOf(const QSqlQuery &q)
{
    Saved b;
    b.id = q.value(0).toLongLong();
    b.typeId = q.value(1).toLongLong();
    b.code = q.value(2).toString();
    b.status = q.value(3).toLongLong();
    b.settle = q.value(4).toLongLong();
    b.source = q.value(5).toLongLong();
    b.tpId = q.value(6).toLongLong();
    b.whseId = q.value(7).toLongLong();
    b.whseExId = q.value(8).toLongLong();
    b.ownerId = q.value(9).toLongLong();
    b.shopId = q.value(10).toLongLong();
    b.date = q.value(11).toString();
    b.qty = q.value(12).toDouble();
    b.total = q.value(13).toDouble();
    b.cartTotal = q.value(14).toDouble();
    b.finalTotal = q.value(15).toDouble();
    b.cashMoney = q.value(16).toDouble();
    b.expensesMoney = q.value(17).toDouble();
    b.orderMoney = q.value(18).toDouble();
    b.round = q.value(19).toDouble();
    b.ended = q.value(20).toBool();
    b.createTime = q.value(21).toString();
    b.accountTime = q.value(22).toString();
    b.sendTime = q.value(23).toString();
    b.doc = jsonFromText(q.value(24).toString());
    return b;
}

// Shared by savedBills and savedBill so that both hand savedOf the same 25 columns in the same
// order.
const QString kSavedColumns =
    QStringLiteral("id, type_id, code, status, settle, source, tp_id, whse_id, whse_ex_id, owner_id, shop_id, date, "
                   "qty, total, cart_total, final_total, cash_money, expenses_money, order_money, round, ended, "
                   "create_time, account_time, send_time, json");

// "No batch" is the empty text; a null text would bind as NULL.
QString batchText(const QString &batch)
{
    return batch.isNull() ? QStringLiteral("") : batch;
}

// Reverses the logged moves instead of recalculating them from the document, so the result does
// not depend on how the lines would be read today. A logged +36 is booked as -36. Deleting the log
// afterwards makes a second call do nothing.
void undoMoves(DemoDb &db, qint64 billId)
{
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT goods_id, sku_id, whse_id, batch, qty FROM bill_move WHERE bill_id = ?"), {billId});
    // The moves are copied out before any stock is changed, so the query is read to its end before
    // the writes begin.
    QList<std::tuple<qint64, qint64, qint64, QString, double>> moves;
    while (q.next())
        moves.append({q.value(0).toLongLong(), q.value(1).toLongLong(), q.value(2).toLongLong(),
                      batchText(q.value(3).toString()), q.value(4).toDouble()});
    for (const auto &[goods, sku, whse, batch, qty] : moves)
        db.moveStock(goods, sku, whse, batchText(batch), -qty);
    db.exec(QStringLiteral("DELETE FROM bill_move WHERE bill_id = ?"), {billId});
}

// One change to one stock row. The quantity is signed and counted in the goods' base unit, and the
// cost is per base unit too.
struct Move
{
    qint64 goods, sku, whse;
    QString batch;
    double qty, cost;
};

// Books the moves and logs each one for undoMoves. The negative stock check is a second pass over
// the list, so a bill that takes goods out and puts them back is judged by its net result and not
// by the order of its lines.
void applyMoves(DemoDb &db, qint64 billId, const QList<Move> &moves)
{
    for (const Move &m : moves) {
        if (m.qty == 0)
            continue;
        // The cost goes along only with incoming goods; for outgoing ones 0 is passed.
        db.moveStock(m.goods, m.sku, m.whse, batchText(m.batch), m.qty, m.qty > 0 ? m.cost : 0);
        db.exec(QStringLiteral("INSERT INTO bill_move (bill_id, goods_id, sku_id, whse_id, batch, qty) "
                               "VALUES (?, ?, ?, ?, coalesce(?, ''), ?)"),
                {billId, m.goods, m.sku, m.whse, m.batch, m.qty});
    }
    if (minusStockPermitted(db))
        return;
    // Only rows the bill took from are checked, so stock that was already negative does not block
    // a bill that adds to it.
    for (const Move &m : moves) {
        if (m.qty >= 0)
            continue;
        const double left = db.scalar(QStringLiteral("SELECT qty FROM stock WHERE goods_id = ? AND sku_id = ? AND "
                                                     "whse_id = ? AND batch = coalesce(?, '')"),
                                      {m.goods, m.sku, m.whse, m.batch})
                                .toDouble();
        // The small margin forgives floating-point leftovers: after 0.3 - 0.1 - 0.2 the result can
        // be a hair below zero.
        if (left < -1e-9)
            refuse(-1,
                   QStringLiteral("%1 库存不足，不允许负库存").arg(recordName(db, QStringLiteral("goods"), m.goods)));
    }
}

// The day of a bill: "yyyy-MM-dd", or today when none is sent.
QString billDay(const Json &doc)
{
    const QString sent = text(doc, "date").trimmed();
    if (sent.isEmpty())
        return QDate::currentDate().toString(Qt::ISODate);
    // Only the first ten characters count, so a full timestamp such as 2024-03-05 10:30:00 is
    // accepted and cut to its day.
    const QDate day = QDate::fromString(sent.left(10), Qt::ISODate);
    if (!day.isValid())
        refuse(-1, QStringLiteral("单据日期错误：%1").arg(sent));
    return day.toString(Qt::ISODate);
}

// Builds prefix, day and a serial counted per type and day: the seventh type 1 bill of 2024-03-05
// gets JH202403050007. Four digits are a minimum width, so serial 10000 simply makes the code
// longer.
QString newCode(DemoDb &db, qint64 typeId, const QString &day)
{
    const QString stamp = QString(day).remove(u'-');
    // A number typed in by hand may already occupy the next serial, so the loop draws serials
    // until one is free within the type.
    for (;;) {
        const qint64 n = db.nextId(QStringLiteral("bill_code:%1:%2").arg(typeId).arg(stamp));
        const QString code = QStringLiteral("%1%2%3").arg(codePrefix(typeId), stamp).arg(n, 4, 10, QLatin1Char('0'));
        if (!db.scalar(QStringLiteral("SELECT 1 FROM bill WHERE type_id = ? AND code = ?"), {typeId, code}).isValid())
            return code;
    }
}

using DemoJson::roundMoney;

// Returns 0 for open, 1 for partly paid and 2 for settled. For a final total of 100, paid 0 gives
// 0, paid 40 gives 1 and paid 99.996 gives 2, because a gap of up to half a cent counts as paid. A
// total of zero is settled at once.
qint64 settleOf(qint64 typeId, double finalTotal, double paid)
{
    // Money bills count as settled by their nature, while goods bills without a partner, such as
    // transfers, have nothing to settle and stay at 0.
    if (!isGoodsBill(typeId) || partnerSide(typeId) < 0)
        return typeId >= 13 && typeId <= 18 ? 2 : 0;
    if (std::abs(finalTotal) - std::abs(paid) <= 0.005)
        return 2;
    return std::abs(paid) > 0.005 ? 1 : 0;
}

} // namespace

// Returns 1 for types that deal with customers, 0 for suppliers and -1 for types without a partner
// side. Callers test for a negative value before they demand a partner or book any debt.
int partnerSide(qint64 t)
{
    switch (t) {
    case 4:
    case 5:
    case 6:
    case 14:
    case 16:
        return 1;
    case 1:
    case 2:
    case 3:
    case 13:
    case 15:
        return 0;
    default:
        return -1;
    }
}

std::optional<Json> partnerOf(DemoDb &db, qint64 typeId, qint64 tpId)
{
    auto rec = DemoParties::partner(db, tpId);
    // A trade or money bill names a partner of its side: a sale names a customer.
    const bool strict = typeId <= 6 || typeId == 13 || typeId == 14;
    if (rec && strict && DemoParties::sideOf(*rec) != partnerSide(typeId))
        return std::nullopt;
    return rec;
}

// Yields empty text for an id of zero or less and also for an unknown record, so callers can show
// the result without checking it.
QString recordName(DemoDb &db, const QString &kind, qint64 id)
{
    if (id <= 0)
        return {};
    return db.scalar(QStringLiteral("SELECT name FROM record WHERE kind = ? AND id = ?"), {kind, id}).toString();
}

QString partnerName(DemoDb &db, qint64 typeId, qint64 tpId)
{
    // A partner that fails the side rule of partnerOf gives an empty name, just like one that is
    // gone.
    const auto rec = partnerOf(db, typeId, tpId);
    return rec ? text(*rec, "name") : QString();
}

namespace {

// The discount given on a payment or receipt: the money line of subject 640300.
double preferentialOf(const Json &doc)
{
    double sum = 0;
    for (const Json &s : list(doc, "subject"))
        if (text(s, "code") == u"640300")
            sum += num(s, "money");
    return sum;
}

} // namespace

// Splits what a bill does to the partner's account into goods value, cash and discount. A sale
// with final total 100 and cash 40 gives total 100 and cash 40; a return with the same amounts
// gives -100 and -40. A payment or receipt has no goods value, only cash and discount.
AccountEffect accountEffect(const Saved &b)
{
    AccountEffect e;
    // Drafts, bills without a partner side and orders yield an all-zero effect, so callers may
    // pass any bill without testing it first.
    if (b.status < 1 || partnerSide(b.typeId) < 0 || isOrder(b.typeId))
        return e;
    switch (b.typeId) {
    case 1:
    case 4:
        e.total = b.finalTotal;
        e.cash = b.cashMoney;
        break;
    case 2:
    case 5:
        e.total = -b.finalTotal;
        e.cash = -b.cashMoney;
        break;
    case 13:
    case 14:
        e.cash = b.cashMoney;
        e.expense = preferentialOf(b.doc);
        break;
    case 15:
    case 16:
        // The expense amount wins when there is one and the final total stands in when it is zero.
        // The absolute value makes it count upwards whatever sign was entered.
        e.total = std::abs(b.expensesMoney != 0 ? b.expensesMoney : b.finalTotal);
        e.cash = b.cashMoney;
        break;
    default:
        break;
    }
    return e;
}

// Loads each bill and parses its document, and the callers filter in memory. The id order is
// relied on: savedBatchDates lets later bills override earlier ones, and the text search reverses
// the list to show the newest first.
QList<Saved> savedBills(DemoDb &db)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT %1 FROM bill ORDER BY id").arg(kSavedColumns));
    QList<Saved> out;
    while (q.next())
        out.append(savedOf(q));
    return out;
}

std::optional<Saved> savedBill(DemoDb &db, qint64 id)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT %1 FROM bill WHERE id = ?").arg(kSavedColumns), {id});
    if (!q.next())
        return std::nullopt;
    return savedOf(q);
}

namespace {

bool hasTable(DemoDb &db, const char *name)
{
    return db
        .scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"),
                {QString::fromLatin1(name)})
        .isValid();
}

// Keeps the partner's running debt (the member "debt" of its record, which the partner lists
// show) in step with its placed bills.
void shiftPartnerDebt(DemoDb &db, const Saved &b, double sign)
{
    // The debt change is not logged anywhere; it is computed again from the bill. Taking it back
    // with sign -1 therefore works only with the bill exactly as it was when it was booked with
    // sign 1.
    DemoParties::addDebt(db, b.tpId, sign * accountEffect(b).debt());
}

} // namespace

// Turns the amount of a subject line into a change of the account. 500 on a type 4 bill adds 500
// to the account, and the same line on a type 1 bill takes 500 away.
double moneySign(qint64 t)
{
    switch (t) {
    case 2:
    case 4:
    case 6:
    case 14:
    case 16:
    case 17:
    case 18:
        return 1;
    default:
        return -1;
    }
}

namespace {

// Books each money line on its account and logs it with the sign already applied, so undoMoney can
// subtract the log without knowing the bill's type. Drafts book nothing.
void applyMoney(DemoDb &db, const Saved &b)
{
    if (b.status < 1)
        return;
    // The balance table is optional: without it the amounts are still logged in bill_money and
    // only the running totals are skipped.
    const bool balances = hasTable(db, "subject_balance");
    for (const Json &s : list(b.doc, "subject")) {
        const QString code = text(s, "code");
        const double amount = moneySign(b.typeId) * num(s, "money");
        // Only the money accounts (codes 10..); income and expense lines move no money.
        if (!code.startsWith(QStringLiteral("10")) || amount == 0 || whole(s, "type") == 2)
            continue;
        db.exec(QStringLiteral("INSERT INTO bill_money (bill_id, code, shop_id, amount) VALUES (?, ?, ?, ?)"),
                {b.id, code, b.shopId, amount});
        if (balances)
            db.exec(QStringLiteral("UPDATE subject_balance SET total = total + ? WHERE code = ? AND shop_id = ?"),
                    {amount, code, b.shopId});
    }
}

// Subtracts the logged sum per account and shop. The coalesce is needed because a sum over no rows
// is NULL and would turn the total of each untouched account into NULL.
void undoMoney(DemoDb &db, qint64 billId)
{
    if (hasTable(db, "subject_balance"))
        db.exec(
            QStringLiteral("UPDATE subject_balance SET total = total - coalesce((SELECT sum(amount) FROM bill_money m "
                           "WHERE m.bill_id = ? AND m.code = subject_balance.code AND m.shop_id = "
                           "subject_balance.shop_id), 0)"),
            {billId});
    // Has to follow the update, which still reads these rows.
    db.exec(QStringLiteral("DELETE FROM bill_money WHERE bill_id = ?"), {billId});
}

// Takes back everything a saved bill did: stock, money and the partner's debt.
void undoEffects(DemoDb &db, const Saved &b)
{
    // The argument has to be the stored version, with its old status and amounts, because the debt
    // part is worked out from it.
    undoMoves(db, b.id);
    undoMoney(db, b.id);
    shiftPartnerDebt(db, b, -1);
}

// The bills a payment or receipt writes off.
QList<qint64> writeOffIds(const Json &doc)
{
    // Repeated ids are kept. That does no harm to the callers, which only check that the bills
    // exist or recalculate their settlement.
    QList<qint64> ids;
    for (const Json &w : list(doc, "write_off_list"))
        ids << whole(w, "id");
    return ids;
}

// What placed payments and receipts other than `except` wrote off of a bill, as they wrote it.
double writtenOff(DemoDb &db, qint64 billId, qint64 except = 0)
{
    // Searches the documents of placed bills of types 13 to 16, so a write-off stops counting as
    // soon as its payment is deleted or rolled back to a draft. Amounts keep their sign; settledOf
    // turns them round for returns.
    double sum = 0;
    for (const Saved &b : savedBills(db))
        if (b.status >= 1 && b.typeId >= 13 && b.typeId <= 16 && b.id != except)
            for (const Json &w : list(b.doc, "write_off_list"))
                if (whole(w, "id") == billId)
                    sum += num(w, "money");
    return sum;
}

// A goods bill is settled by the money paid on it, its deposit and what was written off of it.
void resettle(DemoDb &db, qint64 billId)
{
    // Recalculates from what is stored, so it has to run after the payment or receipt was written,
    // changed or removed. An unknown id or a money bill is passed over, which lets callers hand in
    // any list of ids. With final total 100, cash 40 and a write-off of 60, the bill becomes 2.
    const auto b = savedBill(db, billId);
    if (!b || !isGoodsBill(b->typeId))
        return;
    const qint64 settle = settleOf(b->typeId, b->finalTotal, settledOf(db, *b));
    if (settle == b->settle)
        return;
    // The document carries its own settle member, so the column and the document are updated
    // together.
    Json doc = b->doc;
    doc["settle"] = settle;
    db.exec(QStringLiteral("UPDATE bill SET settle = ?, json = ? WHERE id = ?"), {settle, textOfJson(doc), billId});
}

} // namespace

// Creates or replaces a bill in three stages. The first checks the request and collects stock
// moves and line rows without writing bill rows or effects. The second takes back the old
// version's effects and replaces its rows. The third books the new effects and recalculates
// settlement. Keep new checks in the first stage, since they read the old state and should refuse
// before anything is undone.
Json saveBill(DemoDb &db, const Json &sent, const DemoUser &who, bool isNew)
{
    if (!sent.is_object())
        refuse(-1, QStringLiteral("参数错误：请求内容不是 JSON 对象"));
    Json doc = sent;
    const qint64 typeId = whole(doc, "type_id");
    if (typeId < 1 || typeId > 19)
        refuse(-1, QStringLiteral("参数错误：type_id"));
    const qint64 status = whole(doc, "status");
    if (status < 0 || status > 2)
        refuse(-1, QStringLiteral("参数错误：status"));

    // Empty for a new bill; its presence is what later separates a re-save from a first save.
    std::optional<Saved> old;
    if (!isNew) {
        old = savedBill(db, whole(doc, "id"));
        if (!old)
            refuse(-1, QStringLiteral("单据不存在或已被删除"));
        // The type is fixed once saved. Numbers are unique within a type, and the type also
        // decides how stock, money and debt are booked.
        if (old->typeId != typeId)
            refuse(-1, QStringLiteral("单据类型不能修改"));
    }

    const qint64 tpId = whole(doc, "tp_id");
    const int side = partnerSide(typeId);
    // Types 15 and 16 may be saved without a partner even though they have a side.
    if (side >= 0 && tpId <= 0 && typeId != 15 && typeId != 16)
        refuse(-1, side == 1 ? QStringLiteral("必须选择客户") : QStringLiteral("必须选择供应商"));
    if (tpId > 0 && side >= 0 && !partnerOf(db, typeId, tpId))
        refuse(-1, QStringLiteral("往来单位不存在：%1").arg(tpId));
    const qint64 headWhse = whole(doc, "whse_id");
    const qint64 headWhseEx = whole(doc, "whse_ex_id");
    // Used for the head and again for each goods line, since a line may name a warehouse of its
    // own.
    const auto checkWhse = [&db](qint64 id) {
        if (!db.record(QStringLiteral("warehouse"), id))
            refuse(-1, QStringLiteral("仓库不存在：%1").arg(id));
    };
    if (headWhse > 0)
        checkWhse(headWhse);
    if (headWhseEx > 0)
        checkWhse(headWhseEx);
    const QString day = billDay(doc);

    // The number: the one sent, else the old one, else a new one; unique within the type.
    QString code = text(doc, "bill_code").trimmed();
    if (code.isEmpty())
        code = old ? old->code : newCode(db, typeId, day);
    if (code.size() > 50)
        refuse(-1, QStringLiteral("单据编号不能超过50个字符"));
    // The bill's own id is left out so that a re-save can keep its number. The check also protects
    // the other bill: the later INSERT OR REPLACE would delete a row with the same type and number
    // instead of failing.
    if (db.scalar(QStringLiteral("SELECT 1 FROM bill WHERE type_id = ? AND code = ? AND id <> ?"),
                  {typeId, code, old ? old->id : 0})
            .isValid())
        refuse(-1, QStringLiteral("单据编号 %1 已存在").arg(code));

    // The goods lines: checked, numbered, and turned into stock moves.
    Json goods = Json::array();
    // Collected while the lines are read and applied only after the bill row exists, because
    // bill_move refers to it.
    QList<Move> moves;
    // One entry per bill_line row: line number, detail number, goods, SKU, warehouse, batch,
    // quantity, price, total and the SKU line itself.
    QList<std::tuple<int, int, qint64, qint64, qint64, QString, double, double, double, Json>> lineRows;
    int lineNo = 0;
    // Works on a copy of each line; the edited copies are gathered in a new array that replaces
    // the sent one after the loop.
    for (Json line : list(doc, "goods")) {
        const qint64 goodsId = whole(line, "id");
        // Blank editor rows are dropped before numbering, so the stored line numbers run on
        // without gaps.
        if (goodsId < 1)
            continue;
        if (!db.record(QStringLiteral("goods"), goodsId))
            refuse(-1, QStringLiteral("货品不存在：%1").arg(goodsId));
        // A line without a warehouse takes the one from the head, and the result is written back
        // into the line so that readers need not repeat this rule.
        const qint64 whse = whole(line, "whse_id", headWhse);
        if (whse <= 0)
            refuse(-1, QStringLiteral("%1 必须选择仓库").arg(text(line, "name")));
        checkWhse(whse);
        const qint64 whseEx = whole(line, "whse_ex_id", headWhseEx);
        // Only a transfer needs a target warehouse. It must differ from the source, otherwise the
        // two moves would cancel each other out.
        if (typeId == 7) {
            if (whseEx <= 0)
                refuse(-1, QStringLiteral("%1 必须选择调入仓库").arg(text(line, "name")));
            checkWhse(whseEx);
            if (whseEx == whse)
                refuse(-1, QStringLiteral("调拨单出货和入货仓不能相同!"));
        }
        ++lineNo;
        line["row_id"] = lineNo;
        line["whse_id"] = whse;
        if (typeId == 7)
            line["whse_ex_id"] = whseEx;
        Json items = Json::array();
        int detailNo = 0;
        for (Json item : list(line, "item_list")) {
            ++detailNo;
            item["detail_id"] = detailNo;
            // The number of base units in the unit sold, where 0 or nothing counts as 1. Three
            // boxes at rate 12 move 36 pieces.
            const double rate = num(item, "unit_rate", 1) == 0 ? 1 : num(item, "unit_rate", 1);
            const double qty = num(item, "qty");
            if (std::abs(qty) > 99999999)
                refuse(-1, QStringLiteral("%1 数量输入过大").arg(text(line, "name")));
            // Only colour and size choose the stock row; the packing unit is already covered by
            // the rate.
            const qint64 sku = stockSku(whole(item, "color_id"), whole(item, "size_id"));
            // The price belongs to the unit sold, so it is divided by the rate: a box of 12 at 120
            // costs 10 per piece. The price after discount is preferred and the plain price stands
            // in when it is missing.
            const double cost = rate == 0 ? 0 : num(item, "cart_price", num(item, "price")) / rate;
            // The parts of the SKU line that move stock: its batches, or the line itself.
            QList<std::pair<QString, double>> parts;
            int batchNo = 0;
            Json batchs = Json::array();
            for (Json batch : list(item, "batchs")) {
                // Batches are renumbered from 1 within their SKU line, whatever ids the client
                // sent.
                batch["id"] = ++batchNo;
                parts.append({text(batch, "code"), num(batch, "qty") * rate});
                batchs.push_back(std::move(batch));
            }
            item["batchs"] = std::move(batchs);
            // Without batches the whole quantity moves under the empty batch, so parts has at
            // least one entry and parts.first() below can be relied on.
            if (parts.isEmpty())
                parts.append({QString(), qty * rate});
            for (const auto &[batch, baseQty] : parts) {
                // A draft is stored with its lines but moves nothing, so no moves are collected
                // for it.
                if (status < 1)
                    break;
                if (typeId == 7) {
                    // A transfer is two moves of equal size: 5 pieces give -5 in the source
                    // warehouse and +5 in the target, under the same batch.
                    moves.append({goodsId, sku, whse, batch, -baseQty, cost});
                    moves.append({goodsId, sku, whseEx, batch, baseQty, cost});
                } else if (typeId == 10) {
                    // A stock take sets the stock to what was counted.
                    const double onHand =
                        db.scalar(QStringLiteral("SELECT coalesce(sum(qty), 0) FROM stock WHERE goods_id = ? AND "
                                                 "sku_id = ? AND whse_id = ? AND batch = coalesce(?, '')"),
                                  {goodsId, sku, whse, batch})
                            .toDouble() +
                        [&] {
                            // Moves are not booked until all lines are read, so the ones already
                            // collected have to be added by hand. With 10 in the stock table, a
                            // first line counting 4 adds -6; a second line counting 4 for the same
                            // row then sees 10 - 6 = 4 and adds 0.
                            double pending = 0;
                            for (const Move &m : moves)
                                if (m.goods == goodsId && m.sku == sku && m.whse == whse && m.batch == batch)
                                    pending += m.qty;
                            return pending;
                        }();
                    // The move is the difference between the count and the stock found: 12 counted
                    // against 15 gives -3.
                    moves.append({goodsId, sku, whse, batch, baseQty - onHand, cost});
                } else if (typeId == 11) {
                    // The direction is chosen per line here: lines marked expand come in and the
                    // others go out, so one bill can consume parts and produce goods.
                    moves.append({goodsId, sku, whse, batch, flag(line, "expand") ? baseQty : -baseQty, cost});
                } else if (const int dir = direction(typeId)) {
                    // Types with direction 0 add no move at all.
                    moves.append({goodsId, sku, whse, batch, dir * baseQty, cost});
                }
            }
            // The quantity stays in the unit sold, unlike the moves, and the batch column holds
            // just the first batch; the full list is in the JSON. The item is copied here, so this
            // has to come before it is moved into the array.
            lineRows.append({lineNo, detailNo, goodsId, sku, whse, parts.first().first, qty, num(item, "price"),
                             num(item, "cart_total", num(item, "total")), item});
            items.push_back(std::move(item));
        }
        if (items.empty()) {
            // A goods line without SKU lines is taken as one line of the goods' own unit.
            Json item{{"detail_id", 1},
                      {"qty", num(line, "qty")},
                      {"price", num(line, "price")},
                      {"cart_price", num(line, "cart_price", num(line, "price"))},
                      {"total", num(line, "total")},
                      {"cart_total", num(line, "cart_total")},
                      {"round", num(line, "round")},
                      {"discount", num(line, "discount", 1)},
                      {"unit_rate", 1},
                      {"spec_id", whole(line, "default_spec_id")},
                      {"batchs", Json::array()}};
            // These moves use SKU 0, the empty batch and the quantity as it stands, matching the
            // unit_rate of 1 in the line made up above.
            const double qty = num(line, "qty");
            if (status >= 1) {
                if (typeId == 7) {
                    moves.append({goodsId, 0, whse, QString(), -qty, 0});
                    moves.append({goodsId, 0, whseEx, QString(), qty, 0});
                } else if (typeId == 11) {
                    moves.append({goodsId, 0, whse, QString(), flag(line, "expand") ? qty : -qty, 0});
                } else if (const int dir = direction(typeId)) {
                    moves.append({goodsId, 0, whse, QString(), dir * qty, num(line, "price")});
                }
            }
            lineRows.append(
                {lineNo, 1, goodsId, 0, whse, QString(), qty, num(line, "price"), num(line, "cart_total"), item});
            items.push_back(std::move(item));
        }
        line["item_list"] = std::move(items);
        goods.push_back(std::move(line));
    }
    // Replaces the sent lines with the checked and numbered ones, so the stored document and the
    // bill_line rows describe the same lines.
    doc["goods"] = goods;
    // Tested after the loop, so a bill whose lines were all blank is refused like one sent without
    // lines.
    if (isGoodsBill(typeId) && goods.empty())
        refuse(-1, QStringLiteral("没有录入任何明细数据!"));
    // A money bill needs at least one subject line or one write-off, since it has no goods to
    // stand on.
    if (!isGoodsBill(typeId) && list(doc, "subject").empty() && list(doc, "write_off_list").empty())
        refuse(-1, QStringLiteral("没有录入任何明细数据!"));
    // A bill cannot write off itself, and each bill it names has to exist at this moment.
    for (const qint64 other : writeOffIds(doc))
        if ((old && other == old->id) || !savedBill(db, other))
            refuse(-1, QStringLiteral("核销的单据不存在：%1").arg(other));
    // Missing and null are both fine; any other kind is refused here because the order paths walk
    // this member as an array.
    if (doc.contains("order_id_list") && !doc["order_id_list"].is_null() && !doc["order_id_list"].is_array())
        badMember("order_id_list");

    const double finalTotal = roundMoney(num(doc, "final_total"));
    const double cash = roundMoney(num(doc, "cash_money"));
    const double orderMoney = roundMoney(num(doc, "order_money"));
    // A first value from the bill's own cash and deposit. Write-offs by other bills are added by
    // resettle at the end, once the rows are in place.
    const qint64 settle = settleOf(typeId, finalTotal, cash + orderMoney);
    const QString stamp = nowText();
    const qint64 ownerId = whole(doc, "owner_id");
    const qint64 shopId = whole(doc, "shop_id", 1);
    const QString summary = text(doc, "summary");
    const double qty = num(doc, "qty");

    // A re-save keeps its id, so links from payments and follow-up bills stay valid.
    qint64 id = 0;
    if (old) {
        id = old->id;
        // Has to come before the row is replaced, since the moves and amounts to reverse are those
        // of the old version. Without it a re-save would book stock, money and debt twice.
        undoEffects(db, *old);
        db.exec(QStringLiteral("DELETE FROM bill_line WHERE bill_id = ?"), {id});
    } else {
        id = db.nextId(QStringLiteral("bill"));
    }
    // A re-save keeps the first creation time; the time of this save goes into updated_time.
    const QString createTime = old && !old->createTime.isEmpty() ? old->createTime : stamp;
    QString accountTime = old ? old->accountTime : QString();
    QString sendTime = old ? old->sendTime : QString();
    QString accountName = old ? text(old->doc, "account_name") : QString();
    QString sendName = old ? text(old->doc, "send_name") : QString();
    // Stamped the first time the bill is placed and then kept, so a later edit by someone else
    // changes neither the time nor the name. A bill saved directly with status 2 gets both stamps
    // at once.
    if (status >= 1 && accountTime.isEmpty()) {
        accountTime = stamp;
        accountName = who.name;
    }
    if (status >= 2 && sendTime.isEmpty()) {
        sendTime = stamp;
        sendName = who.name;
    }
    // Saving as a draft forgets who placed and sent the bill, so placing it again stamps it
    // afresh.
    if (status == 0) {
        accountTime.clear();
        sendTime.clear();
        accountName.clear();
        sendName.clear();
    }
    // The maker is whoever saved the bill first; the current user fills in only when the old
    // document names none.
    const qint64 makerId = old ? whole(old->doc, "maker_id", who.userId) : who.userId;
    const QString makerName = old && !text(old->doc, "maker_name").isEmpty() ? text(old->doc, "maker_name") : who.name;
    // The server's values overwrite whatever the client sent for these members. The number is
    // stored under both code and bill_code, and update_code has to change both as well.
    doc["id"] = id;
    doc["code"] = code.toStdString();
    doc["bill_code"] = code.toStdString();
    doc["date"] = day.toStdString();
    doc["settle"] = settle;
    doc["maker_id"] = makerId;
    doc["maker_name"] = makerName.toStdString();
    doc["account_name"] = accountName.toStdString();
    doc["send_name"] = sendName.toStdString();
    // Removed so that this member of the request does not become part of the stored bill.
    doc.erase("force_process");

    // For an existing id SQLite deletes the old row and inserts a new one, which also clears child
    // rows where foreign keys are enforced. New lines, moves and money therefore have to be
    // written after this statement. The values follow the column list by position.
    db.exec(QStringLiteral("INSERT OR REPLACE INTO bill (id, type_id, code, status, settle, source, tp_id, whse_id, "
                           "whse_ex_id, owner_id, shop_id, date, qty, total, cart_total, final_total, cash_money, "
                           "expenses_money, order_money, round, ended, maker_id, maker_name, account_name, send_name, "
                           "create_time, account_time, send_time, updated_time, json) VALUES (?, ?, ?, ?, ?, ?, ?, ?, "
                           "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {id,
             typeId,
             code,
             status,
             settle,
             whole(doc, "source"),
             tpId,
             headWhse,
             headWhseEx,
             ownerId,
             shopId,
             day,
             qty,
             num(doc, "total"),
             num(doc, "cart_total"),
             finalTotal,
             cash,
             num(doc, "expenses_money"),
             orderMoney,
             num(doc, "round"),
             0,
             makerId,
             makerName,
             accountName,
             sendName,
             createTime,
             accountTime.isEmpty() ? QVariant() : QVariant(accountTime),
             sendTime.isEmpty() ? QVariant() : QVariant(sendTime),
             stamp,
             textOfJson(doc)});
    // The old lines were deleted above, so the numbers starting again at 1 cannot clash with the
    // primary key.
    for (const auto &[ln, dn, goodsId, sku, whse, batch, lineQty, price, total, json] : lineRows)
        db.exec(QStringLiteral("INSERT INTO bill_line (bill_id, line_no, detail_no, goods_id, sku_id, whse_id, batch, "
                               "qty, price, total, json) VALUES (?, ?, ?, ?, ?, ?, coalesce(?, ''), ?, ?, ?, ?)"),
                {id, ln, dn, goodsId, sku, whse, batch, lineQty, price, total, textOfJson(json)});
    // An order's moves were collected like any others for its type, but they are not booked, since
    // goods move with the bills made from the order.
    if (!isOrder(typeId))
        applyMoves(db, id, moves);
    // Money and debt are booked from the row as read back, the same form a later undo will read,
    // so both directions work on equal values.
    const Saved placed = *savedBill(db, id);
    applyMoney(db, placed);
    shiftPartnerDebt(db, placed, 1);
    // Covers the bills written off now, those the old version wrote off, and this one. If a
    // receipt covered bills 7 and 8 and now names only 8, bill 7 has to be recalculated too or it
    // would stay marked as paid.
    QList<qint64> written = writeOffIds(placed.doc);
    if (old)
        written << writeOffIds(old->doc);
    written << id;
    for (const qint64 other : written)
        resettle(db, other);

    // The settlement is read again because the loop above may have changed it since it was first
    // worked out.
    return Json{{"id", id},
                {"code", code.toStdString()},
                {"type_id", typeId},
                {"summary", summary.toStdString()},
                {"settle", savedBill(db, id)->settle},
                {"warns", ""}};
}

// Returns are stored with positive amounts, so this sign is needed where they are set against
// purchases or sales of the same partner.
double returnSign(qint64 typeId)
{
    return typeId == 2 || typeId == 5 ? -1 : 1;
}

// Adds up what has been paid on a bill. Write-offs of a return carry a negative amount, which the
// sign turns round: a return with cash 40 and a write-off of -60 has 40 + 60 = 100 settled. Pass a
// payment's id as the exception to leave out its own share.
double settledOf(DemoDb &db, const Saved &bill, qint64 except)
{
    return std::abs(bill.cashMoney) + std::abs(bill.orderMoney) +
           returnSign(bill.typeId) * writtenOff(db, bill.id, except);
}

// The effects are reversed while the logs still exist. The bills it wrote off are recalculated
// last, because writtenOff would still count this bill as long as its row is there.
void deleteBill(DemoDb &db, qint64 id)
{
    const auto b = savedBill(db, id);
    if (!b)
        refuse(-1, QStringLiteral("单据不存在或已被删除"));
    undoEffects(db, *b);
    db.exec(QStringLiteral("DELETE FROM bill_line WHERE bill_id = ?"), {id});
    db.exec(QStringLiteral("DELETE FROM bill WHERE id = ?"), {id});
    for (const qint64 other : writeOffIds(b->doc))
        resettle(db, other);
}

namespace {

// Keeps a missing or null member apart from a real zero, which num alone would blur; a value of
// the wrong kind is still refused.
std::optional<double> optNum(const Json &o, const char *key)
{
    if (!o.is_object() || !o.contains(key) || o[key].is_null())
        return std::nullopt;
    return num(o, key);
}

// The same rule for whole numbers; callers that treat a missing value as 0 say so with
// value_or(0).
std::optional<qint64> optInt(const Json &o, const char *key)
{
    if (!o.is_object() || !o.contains(key) || o[key].is_null())
        return std::nullopt;
    return whole(o, key);
}

// An empty text that was sent stays an empty text; only a missing or null member gives no value.
std::optional<QString> optText(const Json &o, const char *key)
{
    if (!o.is_object() || !o.contains(key) || o[key].is_null())
        return std::nullopt;
    return text(o, key);
}

// A saved bill as "bill/info" GET answers it.
BillInfoData billInfo(DemoDb &db, const Saved &b)
{
    // Members that have a column are taken from the bill row, and the rest come from the stored
    // document. The warehouse, shop, staff and partner names are looked up now, so a renamed
    // warehouse shows its new name on old bills.
    const Json &doc = b.doc;
    BillInfoData out;
    out.id = b.id;
    out.typeId = b.typeId;
    out.code = b.code;
    out.status = b.status;
    out.settle = b.settle;
    out.source = b.source;
    out.date = b.date;
    out.createTime = b.createTime;
    // Left unset for a bill that was not placed or sent, so that the answer does not carry an
    // empty time.
    if (!b.accountTime.isEmpty())
        out.accountTime = b.accountTime;
    if (!b.sendTime.isEmpty())
        out.sendTime = b.sendTime;
    out.makerId = optInt(doc, "maker_id");
    out.makerName = optText(doc, "maker_name");
    out.accountName = optText(doc, "account_name");
    out.sendName = optText(doc, "send_name");
    out.comment = text(doc, "comment");
    out.summary = text(doc, "summary");
    out.deliveryName = text(doc, "delivery_name");
    out.courierCode = text(doc, "courier_no");
    out.promoteTips = text(doc, "promote_tips");
    out.discount = num(doc, "discount", 1);
    out.round = b.round;
    out.qty = b.qty;
    out.total = b.total;
    out.cartTotal = b.cartTotal;
    out.finalTotal = b.finalTotal;
    out.cashMoney = b.cashMoney;
    out.expensesMoney = b.expensesMoney;
    out.orderMoney = b.orderMoney;
    out.firmId = 1;
    out.shopId = b.shopId;
    out.shopName = recordName(db, QStringLiteral("shop"), b.shopId);
    // An unknown shop has no name at all in the answer, instead of an empty one.
    if (out.shopName->isEmpty())
        out.shopName.reset();
    out.invoice = optInt(doc, "invoice");
    out.tpAddrId = optInt(doc, "tp_addr_id");
    if (b.tpId > 0) {
        // The id is given even when the partner cannot be found or is of the wrong side; only the
        // details below depend on the record.
        out.tpId = b.tpId;
        if (const auto tp = partnerOf(db, b.typeId, b.tpId)) {
            out.tpName = text(*tp, "name");
            out.tpTel = optText(*tp, "tel");
            out.tpLevelId = optInt(*tp, "level_id");
            out.tpType = partnerSide(b.typeId);
            out.tpComment = optText(*tp, "comment");
        }
    }
    if (b.whseId > 0) {
        out.whseId = b.whseId;
        out.whseName = recordName(db, QStringLiteral("warehouse"), b.whseId);
    }
    if (b.whseExId > 0) {
        out.whseExId = b.whseExId;
        out.whseExName = recordName(db, QStringLiteral("warehouse"), b.whseExId);
    }
    if (b.ownerId > 0) {
        out.ownerId = b.ownerId;
        out.ownerName = DemoParties::staffName(db, b.ownerId);
    }
    if (doc.contains("attach_info") && doc["attach_info"].is_array()) {
        QList<QString> names;
        // Entries that are not text are passed over, so one odd entry does not spoil the whole
        // list.
        for (const Json &n : doc["attach_info"])
            if (n.is_string())
                names << QString::fromStdString(n.get<std::string>());
        out.attachInfo = names;
    }
    QList<BillInfoDataSubject> subjects;
    int subjectNo = 0;
    for (const Json &s : list(doc, "subject")) {
        BillInfoDataSubject line;
        // Subject lines have no stored number, so they are counted afresh in document order on
        // each read.
        line.id = ++subjectNo;
        line.money = num(s, "money");
        line.code = text(s, "code");
        line.name = text(s, "name");
        line.linkId = optInt(s, "link_id");
        line.type = whole(s, "type");
        line.comment = text(s, "comment");
        subjects << line;
    }
    out.subject = subjects;

    QList<BillInfoDataRows> rows;
    for (const Json &g : list(doc, "goods")) {
        BillInfoDataRows row;
        const qint64 goodsId = whole(g, "id");
        // An empty object stands in for goods that no longer exist, so an old bill can still be
        // opened.
        const Json goodsRec = db.record(QStringLiteral("goods"), goodsId).value_or(Json::object());
        row.id = whole(g, "row_id");
        row.billId = b.id;
        row.firmId = 1;
        row.goodsId = goodsId;
        // The name and code written on the bill win; the goods record helps out only when the line
        // left them blank.
        row.goodsName = text(g, "name").isEmpty() ? text(goodsRec, "name") : text(g, "name");
        row.goodsCode = text(g, "code").isEmpty() ? text(goodsRec, "code") : text(g, "code");
        row.goodsPhoto = optText(g, "photo");
        row.barcode = optText(g, "barcode");
        row.goodsUnitId = optInt(g, "unit_id");
        row.goodsUnitName = optText(g, "unit_name");
        row.goodsUnitType = optInt(g, "unit_type");
        row.dualName = optText(g, "dual_name");
        row.specCount = optInt(g, "spec_count");
        row.sizeCount = optInt(g, "size_count");
        row.colorCount = optInt(g, "color_count");
        row.batchState = flag(g, "batch_state");
        row.expState = flag(g, "exp_state");
        row.snState = flag(g, "sn_state");
        row.expand = flag(g, "expand");
        row.expDays = optInt(g, "exp_days");
        row.levelId = optInt(g, "level_id");
        row.promoteLimitId = optInt(g, "promote_limit_id");
        row.promoteReachId = optInt(g, "promote_reach_id");
        row.promoteSpecialId = optInt(g, "promote_special_id");
        row.defaultSpecId = whole(g, "default_spec_id");
        row.defaultSpecName = optText(g, "default_spec_name");
        row.qty = optNum(g, "qty");
        row.dualQty = optNum(g, "dual_qty");
        row.discount = optNum(g, "discount");
        row.round = optNum(g, "round");
        row.total = optNum(g, "total");
        row.cartTotal = optNum(g, "cart_total");
        row.comment = optText(g, "comment");
        row.whseId = whole(g, "whse_id");
        row.whseName = recordName(db, QStringLiteral("warehouse"), *row.whseId);
        // Only a real second warehouse is answered: 0, null and a missing member all leave both
        // fields unset.
        if (const auto ex = optInt(g, "whse_ex_id"); ex && *ex > 0) {
            row.whseExId = *ex;
            row.whseExName = recordName(db, QStringLiteral("warehouse"), *ex);
        }
        row.type = whole(g, "type");
        QList<BillInfoDataRowsDetails> details;
        for (const Json &item : list(g, "item_list")) {
            BillInfoDataRowsDetails d;
            d.id = whole(item, "detail_id");
            d.billId = b.id;
            d.rowId = row.id;
            d.firmId = 1;
            d.goodsId = goodsId;
            d.specId = optInt(item, "spec_id");
            d.sizeId = optInt(item, "size_id");
            d.colorId = optInt(item, "color_id");
            d.specName = optText(item, "spec_name");
            d.sizeName = optText(item, "size_name");
            d.colorName = optText(item, "color_name");
            d.qty = num(item, "qty");
            d.dualQty = optNum(item, "dual_qty");
            d.diffQty = optNum(item, "diff_qty");
            d.endQty = num(item, "end_qty");
            d.price = optNum(item, "price");
            d.cartPrice = optNum(item, "cart_price");
            d.billCostPrice = optNum(item, "bill_cost_price");
            d.total = optNum(item, "total");
            d.round = num(item, "round");
            d.cartTotal = optNum(item, "cart_total");
            d.discount = optNum(item, "discount");
            d.unitRate = num(item, "unit_rate", 1);
            d.cartState = optInt(item, "cart_state");
            d.custom1 = text(item, "custom1");
            d.custom2 = text(item, "custom2");
            d.custom3 = text(item, "custom3");
            if (item.contains("sn_list") && item["sn_list"].is_array()) {
                QStringList sns;
                for (const Json &sn : item["sn_list"])
                    if (sn.is_string())
                        sns << QString::fromStdString(sn.get<std::string>());
                // The serials are joined into one text, as S1,S2, and left unset when the list
                // holds none.
                if (!sns.isEmpty())
                    d.snList = sns.join(u',');
            }
            QList<BillInfoDataRowsDetailsBatchs> batchs;
            for (const Json &batch : list(item, "batchs")) {
                BillInfoDataRowsDetailsBatchs bt;
                bt.id = whole(batch, "id");
                bt.code = text(batch, "code");
                bt.qty = num(batch, "qty");
                bt.diffQty = optNum(batch, "diff_qty");
                bt.prodDate = optText(batch, "prod_date");
                batchs << bt;
            }
            d.batchs = batchs;
            details << d;
        }
        row.details = details;
        rows << row;
    }
    out.rows = rows;
    // Filled in elsewhere from the document, since the write-off lines need details of the bills
    // they name.
    out.writeOff = DemoPhoneReceipt::writeOffsOf(db, b.typeId, doc);
    return out;
}

// A saved bill as a row of "bill/list".
Json listRow(DemoDb &db, const Saved &b)
{
    // Looks up several names per bill, which is why the list path sorts and pages first and
    // formats only the rows it sends.
    BillListData row;
    row.id = b.id;
    row.typeId = b.typeId;
    row.code = b.code;
    row.status = b.status;
    row.settle = b.settle;
    row.source = b.source;
    row.date = b.date;
    row.createTime = b.createTime;
    if (!b.accountTime.isEmpty())
        row.accountTime = b.accountTime;
    if (!b.sendTime.isEmpty())
        row.sendTime = b.sendTime;
    row.comment = text(b.doc, "comment");
    row.summary = text(b.doc, "summary");
    row.makerId = optInt(b.doc, "maker_id");
    row.makerName = optText(b.doc, "maker_name");
    row.accountName = optText(b.doc, "account_name");
    row.sendName = optText(b.doc, "send_name");
    row.tpName = partnerName(db, b.typeId, b.tpId);
    row.whseName = recordName(db, QStringLiteral("warehouse"), b.whseId);
    if (b.whseExId > 0)
        row.whseExName = recordName(db, QStringLiteral("warehouse"), b.whseExId);
    row.ownerName = DemoParties::staffName(db, b.ownerId);
    row.shopName = recordName(db, QStringLiteral("shop"), b.shopId);
    row.qty = b.qty;
    row.total = b.total;
    row.cartTotal = b.cartTotal;
    row.finalTotal = b.finalTotal;
    row.cashMoney = b.cashMoney;
    row.expensesMoney = b.expensesMoney;
    row.orderMoney = b.orderMoney;
    row.round = b.round;
    row.courierCode = text(b.doc, "courier_no");
    row.deliveryName = text(b.doc, "delivery_name");
    if (const auto inv = optInt(b.doc, "invoice"))
        row.invoice = double(*inv);
    return row.toJson();
}

double bound(const DemoCall &call, const char *key, double fallback)
{
    // Lets a limit that was not sent fall back to a value so extreme that it excludes nothing, so
    // the comparison needs no special case.
    return call.has(key) ? call.real(key) : fallback;
}

} // namespace

// Applies the request's filters to all saved bills in id order; a filter that was not sent is
// skipped. Sorting and paging are left to the caller, so the list and its sum can share the same
// selection. With byType false the two type filters are ignored, for callers that choose the types
// themselves.
QList<Saved> filteredBills(DemoDb &db, const DemoCall &call, bool byType)
{
    const QList<qint64> types = DemoJson::idsOfText(call.text("type_id_list"), "type_id_list");
    const QList<qint64> tps = DemoJson::idsOfText(call.text("tp_id_list"), "tp_id_list");
    const QList<qint64> goodsIds = DemoJson::idsOfText(call.text("goods_id_list"), "goods_id_list");
    // These are optional because 0 is a real value to search for, such as status 0 for drafts. The
    // id filters below use 0 to mean no filter instead.
    const std::optional<qint64> typeId = call.has("type_id") ? std::optional(call.integer("type_id")) : std::nullopt;
    const std::optional<qint64> status = call.has("status") ? std::optional(call.integer("status")) : std::nullopt;
    const std::optional<qint64> settle = call.has("settle") ? std::optional(call.integer("settle")) : std::nullopt;
    const std::optional<qint64> source = call.has("source") ? std::optional(call.integer("source")) : std::nullopt;
    const qint64 id = call.integer("id");
    const qint64 whse = call.integer("whse_id");
    const qint64 whseEx = call.integer("whse_ex_id");
    const qint64 shop = call.integer("shop_id");
    const qint64 owner = call.integer("owner_id");
    const double minQty = bound(call, "min_qty", -1e300), maxQty = bound(call, "max_qty", 1e300);
    const double minTotal = bound(call, "min_total", -1e300), maxTotal = bound(call, "max_total", 1e300);
    // Either pair of names works, with min_date and max_date going first. Only the day is kept,
    // and yyyy-MM-dd sorts as text in date order, so plain comparison is enough.
    const QString minDate = call.text("min_date", call.text("start_time")).left(10);
    const QString maxDate = call.text("max_date", call.text("end_time")).left(10);
    // Cut to 19 characters and compared as text with the stored time, so the bounds have to be in
    // the same layout as the stored one.
    const QString minCreate = call.text("min_create_time").left(19);
    const QString maxCreate = call.text("max_create_time").left(19);
    const QString minAccount = call.text("min_account_time").left(19);
    const QString maxAccount = call.text("max_account_time").left(19);
    const QString q = call.text("q");
    const QString comment = call.text("comment");
    const QString delivery = call.text("delivery_name");
    const std::optional<qint64> invoice = call.has("invoice") ? std::optional(call.integer("invoice")) : std::nullopt;
    // Only an explicit 0 narrows the list to the user's own bills; leaving the parameter out does
    // not.
    const bool onlyMine = call.has("view_other_bill") && call.integer("view_other_bill") == 0;
    const qint64 me = call.user ? call.user->userId : 0;

    QList<Saved> out;
    for (const Saved &b : savedBills(db)) {
        if (id > 0 && b.id != id)
            continue;
        if (byType && typeId && *typeId > 0 && b.typeId != *typeId)
            continue;
        if (byType && !types.isEmpty() && !types.contains(b.typeId))
            continue;
        if (status && b.status != *status)
            continue;
        if (settle && b.settle != *settle)
            continue;
        if (source && b.source != *source)
            continue;
        if (!tps.isEmpty() && !tps.contains(b.tpId))
            continue;
        if (whse > 0 && b.whseId != whse)
            continue;
        if (whseEx > 0 && b.whseExId != whseEx)
            continue;
        if (shop > 0 && b.shopId != shop)
            continue;
        if (owner > 0 && b.ownerId != owner)
            continue;
        // Both ends are inclusive, and the total meant here is the final total, not the sum before
        // reductions.
        if (b.qty < minQty || b.qty > maxQty || b.finalTotal < minTotal || b.finalTotal > maxTotal)
            continue;
        if ((!minDate.isEmpty() && b.date < minDate) || (!maxDate.isEmpty() && b.date > maxDate))
            continue;
        if ((!minCreate.isEmpty() && b.createTime < minCreate) || (!maxCreate.isEmpty() && b.createTime > maxCreate))
            continue;
        // Drafts have no placing time. The lower bound drops them by itself, because empty text
        // sorts first, but the upper bound would let them through and so tests for it.
        if ((!minAccount.isEmpty() && b.accountTime < minAccount) ||
            (!maxAccount.isEmpty() && (b.accountTime.isEmpty() || b.accountTime > maxAccount)))
            continue;
        // A bill without an invoice member counts as 0, so searching for 0 finds bills that were
        // never marked.
        if (invoice && optInt(b.doc, "invoice").value_or(0) != *invoice)
            continue;
        // A bill is the user's own if they made it or are named as its owner.
        if (onlyMine && optInt(b.doc, "maker_id").value_or(0) != me && b.ownerId != me)
            continue;
        // Applied in addition to the filters, so the user's rights narrow the result even when the
        // request asks for more.
        if (call.user && !DemoRights::seesBill(*call.user, optInt(b.doc, "maker_id").value_or(0), b.ownerId))
            continue;
        if (!comment.isEmpty() && !text(b.doc, "comment").contains(comment, Qt::CaseInsensitive))
            continue;
        if (!delivery.isEmpty() && !text(b.doc, "delivery_name").contains(delivery, Qt::CaseInsensitive))
            continue;
        if (!goodsIds.isEmpty()) {
            // One matching line is enough; the bill need not hold all the goods asked for.
            bool has = false;
            for (const Json &g : list(b.doc, "goods"))
                has = has || goodsIds.contains(whole(g, "id"));
            if (!has)
                continue;
        }
        if (!q.isEmpty()) {
            // The fields are joined with spaces, so a search text may match in any one of them.
            const QString hay = b.code + u' ' + text(b.doc, "summary") + u' ' + text(b.doc, "comment") + u' ' +
                                partnerName(db, b.typeId, b.tpId);
            if (!hay.contains(q, Qt::CaseInsensitive))
                continue;
        }
        out.append(b);
    }
    return out;
}

namespace {

// Orders by the key named under asc, or under desc when asc is absent. An unknown or missing key
// falls back to the id, so without either parameter the newest bill comes first.
void sortBills(QList<Saved> &bills, const DemoCall &call)
{
    const bool asc = call.has("asc");
    const QString key = asc ? call.text("asc") : call.text("desc");
    const auto value = [&key](const Saved &b) -> QVariant {
        if (key == u"account_time")
            return b.accountTime;
        if (key == u"qty")
            return b.qty;
        if (key == u"total" || key == u"final_total")
            return b.finalTotal;
        // Counts only the bill's own cash and deposit; amounts written off by other bills are not
        // part of this key.
        if (key == u"debt")
            return b.finalTotal - b.cashMoney - b.orderMoney;
        if (key == u"bill_date" || key == u"date")
            return b.date;
        if (key == u"tp")
            return b.tpId;
        if (key == u"owner")
            return b.ownerId;
        if (key == u"whse")
            return b.whseId;
        return b.id;
    };
    std::stable_sort(bills.begin(), bills.end(), [&](const Saved &x, const Saved &y) {
        const QVariant a = value(x), b = value(y);
        const int c = QVariant::compare(a, b) == QPartialOrdering::Less      ? -1
                      : QVariant::compare(a, b) == QPartialOrdering::Greater ? 1
                                                                             : 0;
        // Ties follow the id in the chosen direction, so bills of the same day keep a fixed order
        // and do not jump between pages.
        if (c == 0)
            return asc ? x.id < y.id : x.id > y.id;
        return asc ? c < 0 : c > 0;
    });
}

// Adds up the whole selection, not one page. Money is rounded once at the end, so rounding errors
// of single bills do not pile up.
Json listSum(const QList<Saved> &bills)
{
    double qty = 0, total = 0, round = 0, cartTotal = 0, expenses = 0, finalTotal = 0, cash = 0, order = 0;
    for (const Saved &b : bills) {
        qty += b.qty;
        total += b.total;
        round += b.round;
        cartTotal += b.cartTotal;
        expenses += b.expensesMoney;
        finalTotal += b.finalTotal;
        cash += b.cashMoney;
        order += b.orderMoney;
    }
    return Json{{"count", bills.size()},
                {"qty", qty},
                {"total", roundMoney(total)},
                {"round", roundMoney(round)},
                {"cart_total", roundMoney(cartTotal)},
                {"expenses_money", roundMoney(expenses)},
                {"final_total", roundMoney(finalTotal)},
                {"cash_money", roundMoney(cash)},
                {"order_money", roundMoney(order)}};
}

// The id a body names under one of the keys, refused when missing or unknown.
Saved billNamed(DemoDb &db, const Json &body, const char *key)
{
    // The key is a parameter because some paths send the bill as id and others as bill_id.
    const qint64 id = whole(body, key);
    const auto b = savedBill(db, id);
    if (!b)
        refuse(-1, QStringLiteral("单据不存在或已被删除"));
    return *b;
}

// Writes only the document and the change time. A caller that changes a member which also has a
// column has to update that column itself, as update_code does.
void putDoc(DemoDb &db, const Saved &b, const Json &doc)
{
    db.exec(QStringLiteral("UPDATE bill SET json = ?, updated_time = ? WHERE id = ?"),
            {textOfJson(doc), nowText(), b.id});
}

// Sets the force-ended quantity of every SKU line of an order: all of it, or none.
Json withEndQty(Json doc, bool ended)
{
    // Works on its own copy, so the caller's bill keeps the old document. With ended true, a line
    // of 10 gets end_qty 10; with false it goes back to 0.
    if (!doc.contains("goods") || !doc["goods"].is_array())
        return doc;
    for (Json &g : doc["goods"])
        if (g.is_object() && g.contains("item_list") && g["item_list"].is_array())
            for (Json &item : g["item_list"])
                if (item.is_object())
                    item["end_qty"] = ended ? num(item, "qty") : 0.0;
    return doc;
}

const DemoUser &seedUser()
{
    // Created once and then shared; the seeded bills carry this user as maker and as the one who
    // placed them.
    static const DemoUser user{1, 1, QStringLiteral("13800000001"), QStringLiteral("管理员"), true, Json::object()};
    return user;
}

} // namespace

void schema(DemoDb &db)
{
    // Each statement uses IF NOT EXISTS, so running them again is harmless. It also means a column
    // added here does not reach a table that already exists.
    for (const char *statement : kSchema)
        db.exec(QString::fromLatin1(statement));
}

void install(DemoService &service)
{
    const auto signedIn = DemoAccess::SignedIn;
    service.route(QStringLiteral("POST"), QStringLiteral("bill/info"), signedIn,
                  [](DemoCall &call) { return ok(saveBill(call.db, call.body(), call.who(), true)); });
    service.route(QStringLiteral("PUT"), QStringLiteral("bill/info"), signedIn, [](DemoCall &call) {
        // Checked before saving, so an update without an id is reported as a wrong parameter and
        // not as a missing bill.
        if (whole(call.body(), "id") < 1)
            refuse(-1, QStringLiteral("参数错误：id"));
        return ok(saveBill(call.db, call.body(), call.who(), false));
    });
    service.route(QStringLiteral("GET"), QStringLiteral("bill/info"), signedIn, [](DemoCall &call) {
        const auto b = savedBill(call.db, call.integer("id"));
        // When the request names a type and the bill has another one, it is answered as if the
        // bill did not exist.
        if (!b || (call.integer("type_id") > 0 && b->typeId != call.integer("type_id")))
            refuse(-1, QStringLiteral("单据不存在或已被删除"));
        return ok(billInfo(call.db, *b).toJson());
    });
    service.route(QStringLiteral("DELETE"), QStringLiteral("bill/info"), signedIn, [](DemoCall &call) {
        // The id may come in the body or in the query; the body is looked at first.
        const qint64 id = call.body().contains("id") ? whole(call.body(), "id") : call.integer("id");
        deleteBill(call.db, id);
        return ok();
    });
    service.route(QStringLiteral("GET"), QStringLiteral("bill/list"), signedIn, [](DemoCall &call) {
        // Filter, sort, page and format, in this order: sorting after paging would order only the
        // rows of one page.
        QList<Saved> bills = filteredBills(call.db, call);
        sortBills(bills, call);
        const int size = call.pageSize(20);
        Json rows = Json::array();
        for (const Saved &b : pageRows(bills, call.page(), size))
            rows.push_back(listRow(call.db, b));
        return ok(std::move(rows));
    });
    // Uses the same filters as bill/list, so the sums belong to the full result behind the pages.
    service.route(QStringLiteral("GET"), QStringLiteral("bill/list/sum"), signedIn,
                  [](DemoCall &call) { return ok(listSum(filteredBills(call.db, call))); });
    service.route(QStringLiteral("GET"), QStringLiteral("bill/search_list"), signedIn, [](DemoCall &call) {
        // Bills whose lines hold the text: goods names and codes, batches, serials, line comments.
        const QString q = call.text("q");
        QList<Json> rows;
        QList<Saved> bills = savedBills(call.db);
        // The saved bills come oldest first, so turning them round puts the newest hits on the
        // first page.
        std::reverse(bills.begin(), bills.end());
        for (const Saved &b : bills) {
            // This path does not go through filteredBills, so the rights check has to be made here
            // as well.
            if (!DemoRights::seesBill(call.who(), optInt(b.doc, "maker_id").value_or(0), b.ownerId))
                continue;
            QString hit;
            for (const Json &g : list(b.doc, "goods")) {
                QStringList parts{text(g, "name"), text(g, "code"), text(g, "comment")};
                for (const Json &item : list(g, "item_list")) {
                    for (const Json &batch : list(item, "batchs"))
                        parts << text(batch, "code");
                    if (item.contains("sn_list") && item["sn_list"].is_array())
                        for (const Json &sn : item["sn_list"])
                            if (sn.is_string())
                                parts << QString::fromStdString(sn.get<std::string>());
                }
                const QString line = parts.join(u' ').simplified();
                // The first matching goods line stands for the bill, so it is listed once however
                // many lines match. An empty search text takes the first goods line; a bill
                // without goods lines has no hit and is left out.
                if (q.isEmpty() || line.contains(q, Qt::CaseInsensitive)) {
                    hit = line;
                    break;
                }
            }
            if (hit.isEmpty())
                continue;
            const QString info = QStringLiteral("%1 %2 %3").arg(b.date, b.code, partnerName(call.db, b.typeId, b.tpId));
            rows.append(Json{{"id", b.id},
                             {"code", b.code.toStdString()},
                             {"type_id", b.typeId},
                             {"search_str", hit.toStdString()},
                             {"bill_info", info.trimmed().toStdString()},
                             {"bill", listRow(call.db, b)}});
        }
        return pageOf(rows, call, 30);
    });
    // Turns a bill back into a draft: its effects are reversed, the names and times of placing and
    // sending are cleared, and its lines stay for editing.
    service.route(QStringLiteral("POST"), QStringLiteral("bill/rollback"), signedIn, [](DemoCall &call) {
        Saved b = billNamed(call.db, call.body(), "id");
        // Has to run on the bill as read, with its old status, because accountEffect returns
        // nothing for a draft and the debt would stay booked.
        undoEffects(call.db, b);
        Json doc = withEndQty(b.doc, false);
        doc["account_name"] = "";
        doc["send_name"] = "";
        doc["status"] = 0;
        call.db.exec(QStringLiteral("UPDATE bill SET status = 0, settle = 0, ended = 0, account_time = NULL, "
                                    "send_time = NULL WHERE id = ?"),
                     {b.id});
        putDoc(call.db, b, doc);
        // Comes after the status was set to 0, since writtenOff counts only placed bills. Doing it
        // earlier would leave the written-off bills looking paid.
        for (const qint64 other : writeOffIds(b.doc))
            resettle(call.db, other);
        return ok();
    });
    service.route(QStringLiteral("POST"), QStringLiteral("bill/force_end"), signedIn, [](DemoCall &call) {
        const Json &body = call.body();
        if (!body.contains("bill_id_list") || !body["bill_id_list"].is_array() || body["bill_id_list"].empty())
            refuse(-1, QStringLiteral("参数错误：bill_id_list"));
        for (const Json &idValue : body["bill_id_list"]) {
            if (!idValue.is_number_integer())
                refuse(-1, QStringLiteral("参数错误：bill_id_list"));
            const auto b = savedBill(call.db, idValue.get<qint64>());
            if (!b)
                refuse(-1, QStringLiteral("单据不存在或已被删除"));
            // Only an order with status 1 can be ended by force; a draft, a finished order or any
            // other type is refused with its number.
            if (!isOrder(b->typeId) || b->status != 1)
                refuse(-1, QStringLiteral("只有已下单的订单可以强制完成：%1").arg(b->code));
            // The status becomes 2 as for a finished order, and ended records that it was forced,
            // which is what bill/restore_end asks for.
            call.db.exec(QStringLiteral("UPDATE bill SET status = 2, ended = 1, send_time = ? WHERE id = ?"),
                         {nowText(), b->id});
            putDoc(call.db, *b, withEndQty(b->doc, true));
        }
        return ok();
    });
    service.route(QStringLiteral("POST"), QStringLiteral("bill/restore_end"), signedIn, [](DemoCall &call) {
        const Saved b = billNamed(call.db, call.body(), "bill_id");
        // Orders that reached status 2 in the normal way have ended at 0 and cannot be reopened
        // here.
        if (!b.ended)
            refuse(-1, QStringLiteral("订单没有强制完成"));
        // Mirrors force_end: status, mark and send time go back, and the next line clears the
        // ended quantities.
        call.db.exec(QStringLiteral("UPDATE bill SET status = 1, ended = 0, send_time = NULL WHERE id = ?"), {b.id});
        putDoc(call.db, b, withEndQty(b.doc, false));
        return ok();
    });
    service.route(QStringLiteral("POST"), QStringLiteral("bill/update_code"), signedIn, [](DemoCall &call) {
        const Saved b = billNamed(call.db, call.body(), "bill_id");
        const QString code = text(call.body(), "code").trimmed();
        if (code.isEmpty() || code.size() > 50)
            refuse(-1, QStringLiteral("单据编号不能为空，且不能超过50个字符"));
        // Numbers are unique within a type. Leaving out the bill's own id lets it be given the
        // number it already has, and checking first gives a clear message instead of a constraint
        // error.
        if (call.db
                .scalar(QStringLiteral("SELECT 1 FROM bill WHERE type_id = ? AND code = ? AND id <> ?"),
                        {b.typeId, code, b.id})
                .isValid())
            refuse(-1, QStringLiteral("单据编号 %1 已存在").arg(code));
        Json doc = b.doc;
        // The number lives in the column and in two document members, so all three are changed
        // together.
        doc["code"] = code.toStdString();
        doc["bill_code"] = code.toStdString();
        call.db.exec(QStringLiteral("UPDATE bill SET code = ? WHERE id = ?"), {code, b.id});
        putDoc(call.db, b, doc);
        return ok();
    });
    service.route(QStringLiteral("POST"), QStringLiteral("bill/modify_address"), signedIn, [](DemoCall &call) {
        const Saved b = billNamed(call.db, call.body(), "bill_id");
        Json doc = b.doc;
        // The address exists only in the document, so no column has to follow.
        doc["tp_addr_id"] = whole(call.body(), "tp_addr_id");
        putDoc(call.db, b, doc);
        return ok();
    });
    service.route(QStringLiteral("POST"), QStringLiteral("bill/update_invoice"), signedIn, [](DemoCall &call) {
        const Saved b = billNamed(call.db, call.body(), "bill_id");
        Json doc = b.doc;
        // Also kept only in the document, which is where filteredBills looks for it.
        doc["invoice"] = whole(call.body(), "invoice");
        putDoc(call.db, b, doc);
        return ok();
    });
    service.route(QStringLiteral("POST"), QStringLiteral("bill/action/log"), signedIn, [](DemoCall &call) {
        const Saved b = billNamed(call.db, call.body(), "bill_id");
        call.db.exec(
            QStringLiteral("INSERT INTO bill_log (bill_id, action_type, action_name, user_id, time) "
                           "VALUES (?, ?, ?, ?, ?)"),
            {b.id, text(call.body(), "action_type"), text(call.body(), "action_name"), call.who().userId, nowText()});
        // Printing is also counted on the bill itself; a bill that was not printed before starts
        // from 0.
        if (text(call.body(), "action_type") == u"print") {
            Json doc = b.doc;
            doc["print_count"] = whole(doc, "print_count") + 1;
            putDoc(call.db, b, doc);
        }
        return ok();
    });
    service.route(QStringLiteral("GET"), QStringLiteral("bill/order_bill"), signedIn, [](DemoCall &call) {
        // The order a bill was made from, for one of its goods.
        const Saved b = billNamed(call.db, Json{{"id", call.integer("bill_id")}}, "id");
        const qint64 goodsId = call.integer("goods_id");
        // Orders are tried in the sequence the bill lists them, and the first one that holds the
        // goods is answered. Entries that are not whole numbers and orders since deleted are
        // passed over.
        if (b.doc.contains("order_id_list") && b.doc["order_id_list"].is_array())
            for (const Json &o : b.doc["order_id_list"])
                if (o.is_number_integer())
                    if (const auto order = savedBill(call.db, o.get<qint64>()))
                        for (const Json &g : list(order->doc, "goods"))
                            if (whole(g, "id") == goodsId)
                                return ok(Json{{"id", order->id}});
        // No matching order is a normal result and is answered with null, not with an error.
        return ok(nullptr);
    });
    service.route(QStringLiteral("GET"), QStringLiteral("bill/exec_bill"), signedIn, [](DemoCall &call) {
        // The bills made from an order, with what each took of one goods.
        const qint64 orderId = call.integer("order_id");
        if (!savedBill(call.db, orderId))
            refuse(-1, QStringLiteral("单据不存在或已被删除"));
        const qint64 goodsId = call.integer("goods_id");
        Json rows = Json::array();
        for (const Saved &b : savedBills(call.db)) {
            // A bill without the member gives a temporary null value, which the reference keeps
            // alive and the array test then rejects.
            const Json &orders = b.doc.contains("order_id_list") ? b.doc["order_id_list"] : Json();
            if (!orders.is_array() || std::find(orders.begin(), orders.end(), Json(orderId)) == orders.end())
                continue;
            // Several lines of the same goods are added up. A bill made from the order without
            // these goods is still listed, with quantity 0.
            double qty = 0;
            for (const Json &g : list(b.doc, "goods"))
                if (whole(g, "id") == goodsId)
                    qty += num(g, "qty");
            rows.push_back(Json{{"bill_id", b.id},
                                {"code", b.code.toStdString()},
                                {"comment", text(b.doc, "comment").toStdString()},
                                {"qty", qty},
                                {"summary", text(b.doc, "summary").toStdString()},
                                {"type_id", b.typeId}});
        }
        return ok(std::move(rows));
    });
    service.route(QStringLiteral("GET"), QStringLiteral("bill/search_write_off"), signedIn, [](DemoCall &call) {
        // The number of a placed payment or receipt that wrote the bill off, or "".
        const qint64 id = call.integer("bill_id");
        // The lowest bill id wins when several payments wrote off the same bill. Entries with an
        // amount of 0 do not count.
        for (const Saved &b : savedBills(call.db))
            if (b.status >= 1)
                for (const Json &w : list(b.doc, "write_off_list"))
                    if (whole(w, "id") == id && num(w, "money") != 0)
                        return ok(Json(b.code.toStdString()));
        return ok(Json(""));
    });
    service.route(QStringLiteral("GET"), QStringLiteral("report/account/bill"), signedIn, [](DemoCall &call) {
        // A partner's placed bills that still wait for money: what a receipt (or, with
        // cash_or_pay, a payment) may write off.
        const qint64 tpId = call.integer("tp_id");
        if (tpId <= 0)
            refuse(-1, QStringLiteral("参数错误：tp_id"));
        const QString flag = call.text("cash_or_pay");
        const bool paying = flag == u"true" || flag == u"1";
        const QString from = call.text("start_time").left(10), to = call.text("end_time").left(10);
        Json rows = Json::array();
        for (const Saved &b : savedBills(call.db)) {
            // A payment may cover purchases and purchase returns, and a receipt sales and sales
            // returns. Orders and bills without a partner stay out.
            const bool fits = paying ? (b.typeId == 1 || b.typeId == 2) : (b.typeId == 4 || b.typeId == 5);
            if (!fits || b.tpId != tpId || b.status < 1 || (!from.isEmpty() && b.date < from) ||
                (!to.isEmpty() && b.date > to))
                continue;
            // Settled is all that was paid on it, its deposit and what placed receipts wrote off
            // of it: the bill's amount less that is what is open.
            const double settled = settledOf(call.db, b);
            const double open = b.finalTotal - settled;
            // Less than half a cent open counts as paid. The absolute value keeps overpaid bills
            // in the list, with a negative open amount.
            if (std::abs(open) < 0.005)
                continue;
            const double sign = returnSign(b.typeId);
            // Returns are answered with negative amounts so that they reduce what the partner
            // owes. A return of 50 with 20 settled shows final_total -50, cash_money -20 and
            // un_total -30.
            rows.push_back(Json{{"id", b.id},
                                {"code", b.code.toStdString()},
                                {"date", b.date.toStdString()},
                                {"type_id", b.typeId},
                                {"final_total", sign * b.finalTotal},
                                {"cash_money", roundMoney(sign * settled)},
                                {"settle", b.settle},
                                {"status", b.status},
                                {"un_total", roundMoney(sign * open)},
                                {"write_money", 0.0},
                                {"shop_name", recordName(call.db, QStringLiteral("shop"), b.shopId).toStdString()}});
        }
        return ok(std::move(rows));
    });
    // The report and phone paths each register their own routes on the same service, so one call
    // to install makes the whole area available.
    installReports(service);
    installPriceTrackPaths(service);
    installOrderTotalPaths(service);
    installRebuyImportPaths(service);
    installCustSalePaths(service);
    installTrendPaths(service);
    installLedgerPaths(service);
    installFinanceTotalPaths(service);
    installFinanceCashPaths(service);
    installFinanceBalancePaths(service);
    installPhoneTrendMoneyPaths(service);
    installSaleTrendPaths(service);
    installHomeBlockPaths(service);
    installStockQueryPaths(service);
    installStockInfoPaths(service);
    installStockWarnPaths(service);
    installBatchExpPaths(service);
    installStockTrendPaths(service);
    installGoodsTotalPaths(service);
    installGoodsTotalInfoPaths(service);
    installGoodsClassTotalPaths(service);
    installGoodsJxcPaths(service);
    installGoodsAnalysisPaths(service);
    installStatementExpirePaths(service);
    DemoPhoneSend::install(service);
    installPhoneListPaths(service);
    installPhoneGridPaths(service);
    installPhoneSearchPaths(service);
    installPhoneCustomerPaths(service);
}

namespace {

// Goods the demo bills may use without choosing colours, sizes, batches or serials.
struct SeedGoods
{
    qint64 id = 0, spec = 0;
    QString name, code, unit;
    double sale = 0, cost = 0;
};

// The order by code and id matters, because the seed lines name goods by their position in this
// list.
QList<SeedGoods> plainGoods(DemoDb &db)
{
    QList<SeedGoods> out;
    QSqlQuery q = db.exec(QStringLiteral("SELECT json FROM record WHERE kind = 'goods' ORDER BY code, id"));
    while (q.next()) {
        const Json g = jsonFromText(q.value(0).toString());
        // Goods with colours, sizes, batches, serials or expiry dates are left out, since a seeded
        // line gives none of these.
        if (!g.is_object() || whole(g, "color_count") > 0 || whole(g, "size_count") > 0 || flag(g, "batch_state") ||
            flag(g, "sn_state") || flag(g, "exp_state") || whole(g, "type") != 0)
            continue;
        SeedGoods s;
        s.id = whole(g, "id");
        s.spec = whole(g, "unit_default_spec_id", whole(g, "default_spec_id"));
        s.name = text(g, "name");
        s.code = text(g, "code");
        s.unit = text(g, "unit_name");
        // Goods without a cost price get 10, and without a sale price one and a half times the
        // cost, so a record with neither is sold at 15.
        s.cost = num(g, "cost_price") > 0 ? num(g, "cost_price") : 10;
        s.sale = num(g, "def_price") > 0 ? num(g, "def_price") : roundMoney(s.cost * 1.5);
        out << s;
    }
    return out;
}

// The first partners of a side (1 customers, 0 suppliers), as the parties area keeps them.
QList<qint64> seedPartners(DemoDb &db, int side)
{
    QList<qint64> ids;
    for (const Json &tp : DemoParties::partnersOf(db, side))
        ids << whole(tp, "id");
    return ids;
}

struct SeedLine
{
    int goods; // index into the plain goods
    double qty;
};

// One demo bill, placed, in warehouse 1, through the same save as the path; skipped when the
// goods, partner or warehouse it needs are missing. Money bills carry `paid` as their amount.
void seedBill(DemoDb &db, const QList<SeedGoods> &catalogue, qint64 typeId, std::optional<qint64> tpId, int daysAgo,
              const QList<SeedLine> &lines, double paid, qint64 whseEx = 0)
{
    if (!db.record(QStringLiteral("warehouse"), 1) || (whseEx > 0 && !db.record(QStringLiteral("warehouse"), whseEx)))
        return;
    // Only types with a partner side need one, so a transfer passes without.
    if (partnerSide(typeId) >= 0 && (!tpId || !partnerOf(db, typeId, *tpId)))
        return;
    // Purchases, their returns and orders are priced at cost, and so are transfers; the other
    // types use the sale price.
    const bool buying = typeId == 1 || typeId == 2 || typeId == 3 || typeId == 7;
    Json goods = Json::array();
    double qty = 0, total = 0;
    for (const SeedLine &l : lines) {
        // A position beyond the catalogue drops just that line, so a small catalogue still gives
        // shorter bills.
        if (l.goods >= catalogue.size())
            continue;
        const SeedGoods &g = catalogue[l.goods];
        const double price = buying ? g.cost : g.sale;
        const double lineTotal = roundMoney(l.qty * price);
        const Json item{{"spec_id", g.spec},      {"qty", l.qty},
                        {"price", price},         {"cart_price", price},
                        {"total", lineTotal},     {"cart_total", lineTotal},
                        {"round", 0.0},           {"discount", 1.0},
                        {"unit_rate", 1.0},       {"bill_cost_price", g.cost},
                        {"batchs", Json::array()}};
        goods.push_back(Json{{"id", g.id},
                             {"name", g.name.toStdString()},
                             {"code", g.code.toStdString()},
                             {"unit_name", g.unit.toStdString()},
                             {"default_spec_id", g.spec},
                             {"spec_count", 1},
                             {"whse_id", 1},
                             {"whse_ex_id", whseEx > 0 ? Json(whseEx) : Json()},
                             {"qty", l.qty},
                             {"price", price},
                             {"cart_price", price},
                             {"total", lineTotal},
                             {"cart_total", lineTotal},
                             {"discount", 1.0},
                             {"round", 0.0},
                             {"item_list", Json::array({item})}});
        qty += l.qty;
        total += lineTotal;
    }
    if (goods.empty() && isGoodsBill(typeId))
        return;
    const bool moneyBill = !isGoodsBill(typeId);
    // On a goods bill the amount paid is capped at the total: 1e9 on a sale of 75 means paid in
    // full, while 20 leaves 55 open. A money bill takes the amount as it is.
    const double cash = moneyBill ? paid : std::min(paid, total);
    Json subject = Json::array();
    // The cash has to appear as a subject line as well as in cash_money: applyMoney books the
    // account from the line, while accountEffect reads the cash amount for the debt.
    if (cash != 0)
        subject.push_back(Json{{"name", "现金"}, {"code", "1001"}, {"money", cash}, {"type", 0}});
    const QString tpName = tpId ? partnerName(db, typeId, *tpId) : QString();
    const QString what = goods.empty() ? QStringLiteral("现金") : text(goods.front(), "name") + QStringLiteral(" 等");
    const Json doc{{"id", 0},
                   {"type_id", typeId},
                   {"status", 1},
                   {"date", QDate::currentDate().addDays(-daysAgo).toString(Qt::ISODate).toStdString()},
                   {"tp_id", tpId ? Json(*tpId) : Json()},
                   {"whse_id", 1},
                   {"whse_ex_id", whseEx > 0 ? Json(whseEx) : Json()},
                   {"owner_id", DemoParties::staffName(db, 1).isEmpty() ? Json() : Json(1)},
                   {"qty", qty},
                   {"total", total},
                   {"cart_total", total},
                   {"final_total", moneyBill ? cash : total},
                   {"cash_money", cash},
                   {"discount", 1.0},
                   {"goods", goods},
                   {"subject", subject},
                   {"shop_id", 1},
                   {"comment", "演示单据"},
                   {"summary", (tpName + u' ' + what).trimmed().toStdString()}};
    // Goes through the normal save, so seeded bills get numbers, stock moves, account bookings and
    // debt like bills entered by a user.
    saveBill(db, doc, seedUser(), true);
}

} // namespace

void seed(DemoDb &db)
{
    const QList<SeedGoods> goods = plainGoods(db);
    const QList<qint64> customers = seedPartners(db, 1), suppliers = seedPartners(db, 0);
    // Gives no value when there are fewer customers than asked for, and seedBill then skips that
    // bill.
    const auto customer = [&customers](int i) {
        return i < customers.size() ? std::optional(customers[i]) : std::nullopt;
    };
    const auto supplier = [&suppliers](int i) {
        return i < suppliers.size() ? std::optional(suppliers[i]) : std::nullopt;
    };
    // Purchases first, so that the sales after them find stock; dated over the last three weeks.
    seedBill(db, goods, 1, supplier(0), 20, {{0, 50}, {2, 30}, {4, 20}}, 500);
    seedBill(db, goods, 1, supplier(1), 14, {{1, 40}, {3, 24}}, 0);
    seedBill(db, goods, 2, supplier(0), 12, {{2, 2}}, 0);
    // The huge amount stands for paid in full, because seedBill cuts it down to the bill's total.
    seedBill(db, goods, 4, customer(0), 10, {{0, 5}, {2, 2}}, 1e9);
    seedBill(db, goods, 4, customer(1), 6, {{1, 10}, {4, 3}}, 100);
    seedBill(db, goods, 4, customer(2), 2, {{3, 4}}, 0);
    seedBill(db, goods, 4, customer(0), 0, {{0, 2}, {4, 1}}, 1e9);
    seedBill(db, goods, 5, customer(1), 4, {{1, 1}}, 0);
    seedBill(db, goods, 6, customer(2), 1, {{0, 10}, {3, 6}}, 0);
    seedBill(db, goods, 3, supplier(1), 3, {{4, 30}}, 0);
    // A transfer of 5 from warehouse 1 to warehouse 2; it is skipped when the second warehouse
    // does not exist.
    seedBill(db, goods, 7, std::nullopt, 5, {{0, 5}}, 0, 2);
    // Money bills have no goods lines, so the amount alone makes the bill. This one and the next
    // name no bills to write off.
    seedBill(db, goods, 14, customer(1), 3, {}, 150);
    seedBill(db, goods, 13, supplier(1), 8, {}, 200);
    DemoPhoneSend::seed(db);
}

} // namespace DemoBills
