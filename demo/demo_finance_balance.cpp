#include "demo/demo_bills.h"

#include <QDate>
#include <QHash>
#include <QMap>

#include <algorithm>

namespace DemoBills {

namespace {

const QString kMoney = QStringLiteral("10");
const QString kIncome = QStringLiteral("6003");
const QString kExpense = QStringLiteral("6403");

// One movement of a subject: the day of its bill and the signed amount.
struct Move
{
    QString day;
    double amount = 0;
};

// A subject's figures for the asked span, and its name.
struct Figures
{
    QString name;
    double init = 0, curr = 0, end = 0, year = 0;

    void add(const Figures &o)
    {
        init += o.init;
        curr += o.curr;
        end += o.end;
        year += o.year;
    }
};

// The parent of an income or expense code; none for the money accounts and any other code.
QString parentOf(const QString &code)
{
    for (const QString &p : {kIncome, kExpense})
        if (code.startsWith(p) && code.size() > p.size())
            return p;
    return QString();
}

// Every movement of the placed bills of the institution (0: all), by subject code. A money
// account moves as its balance was booked; an income or expense line by its amount, as the
// ledger shows it.
QHash<QString, QList<Move>> movesOf(DemoDb &db, qint64 shop, QHash<QString, QString> &lineNames)
{
    QHash<qint64, QString> dayOf;
    QHash<QString, QList<Move>> moves;
    for (const Saved &b : savedBills(db)) {
        if (b.status < 1 || (shop > 0 && b.shopId != shop))
            continue;
        dayOf.insert(b.id, b.date);
        for (const Json &s : list(b.doc, "subject")) {
            const QString code = text(s, "code");
            if (parentOf(code).isEmpty())
                continue;
            moves[code].append({b.date, num(s, "money")});
            lineNames.insert(code, text(s, "name"));
        }
    }
    QSqlQuery q = db.exec(QStringLiteral("SELECT bill_id, code, shop_id, amount FROM bill_money"));
    while (q.next()) {
        if (shop > 0 && q.value(2).toLongLong() != shop)
            continue;
        const auto day = dayOf.constFind(q.value(0).toLongLong());
        if (day != dayOf.constEnd())
            moves[q.value(1).toString()].append({*day, q.value(3).toDouble()});
    }
    return moves;
}

Json rowOf(const QString &code, const Figures &f)
{
    return Json{{"curr_total", DemoJson::roundMoney(f.curr)}, {"end_total", DemoJson::roundMoney(f.end)},
                {"init_total", DemoJson::roundMoney(f.init)}, {"subject_code", code.toStdString()},
                {"subject_name", f.name.toStdString()},       {"year_total", DemoJson::roundMoney(f.year)}};
}

// The balances of every subject for the query's period ("start_time", "end_time", either may be
// missing) and institution ("shop_id", 0 for all): the opening balance is the subject's opening
// amount and everything before the period, the closing one adds the period's movement; the
// year's movement is that of the current calendar year. The income and expense parents carry
// the sums of their subjects; the money accounts' head row is the client's own.
DemoAnswer balances(DemoCall &call)
{
    const qint64 shop = call.integer("shop_id");
    if (shop < 0)
        refuse(-1, QStringLiteral("参数错误：shop_id"));
    const QString from = call.text("start_time").left(10);
    const QString to = call.text("end_time").left(10);
    const QString year = QString::number(QDate::currentDate().year());

    QHash<QString, QString> lineNames;
    const QHash<QString, QList<Move>> moves = movesOf(call.db, shop, lineNames);

    QMap<QString, Figures> figures; // by code, in code order
    QSqlQuery s = call.db.exec(
        QStringLiteral("SELECT s.code, s.name, coalesce((SELECT sum(b.ini_total) FROM subject_balance b WHERE "
                       "b.code = s.code AND (? = 0 OR b.shop_id = ?)), 0) FROM subject s"),
        {shop, shop});
    while (s.next())
        figures.insert(s.value(0).toString(), Figures{s.value(1).toString(), s.value(2).toDouble()});
    // A subject the bills name but the list does not (the rounding line) still has its row.
    for (auto it = lineNames.constBegin(); it != lineNames.constEnd(); ++it)
        if (!figures.contains(it.key()))
            figures.insert(it.key(), Figures{it.value()});

    for (auto it = figures.begin(); it != figures.end(); ++it) {
        Figures &f = it.value();
        for (const Move &m : moves.value(it.key())) {
            if (!from.isEmpty() && m.day < from)
                f.init += m.amount;
            else if (to.isEmpty() || m.day <= to)
                f.curr += m.amount;
            if (m.day.startsWith(year))
                f.year += m.amount;
        }
        f.end = f.init + f.curr;
    }

    Figures income{QStringLiteral("收入")}, expense{QStringLiteral("费用")};
    for (auto it = figures.constBegin(); it != figures.constEnd(); ++it) {
        const QString parent = parentOf(it.key());
        if (parent == kIncome)
            income.add(it.value());
        else if (parent == kExpense)
            expense.add(it.value());
    }
    figures.insert(kIncome, income);
    figures.insert(kExpense, expense);

    QList<Json> rows;
    for (auto it = figures.constBegin(); it != figures.constEnd(); ++it)
        if (it.key() != kMoney)
            rows << rowOf(it.key(), it.value());
    sortRows(rows, call);
    Json out = Json::array();
    for (Json &r : rows)
        out.push_back(std::move(r));
    return ok(std::move(out));
}

} // namespace

void installFinanceBalancePaths(DemoService &service)
{
    service.route(QStringLiteral("GET"), QStringLiteral("report/finance/account"), DemoAccess::SignedIn, balances);
}

} // namespace DemoBills
