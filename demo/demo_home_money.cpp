// The money-account and guide blocks of the dashboard: the receipts and payments of the period per
// settlement account, from the placed bills' bookings, and the groups of learning videos.
#include "demo/demo_bills.h"

#include <QHash>
#include <QSqlQuery>

#include <map>

namespace DemoBills {

namespace {

constexpr auto money = DemoJson::roundMoney;

// Per settlement account (the subjects under "10") in code order: what came in, and what went
// out as a negative amount, as the service sends it. Bills of the period of the query only.
DemoAnswer moneyAccounts(DemoCall &call)
{
    QHash<qint64, bool> placed;
    for (const Saved &b : filteredBills(call.db, call, false))
        if (b.status >= 1)
            placed.insert(b.id, true);
    struct Sum
    {
        double receipt = 0, pay = 0;
    };
    std::map<QString, Sum> sums;
    QSqlQuery q = call.db.exec(QStringLiteral("SELECT bill_id, code, amount FROM bill_money ORDER BY rowid"));
    while (q.next()) {
        const QString code = q.value(1).toString();
        if (!placed.contains(q.value(0).toLongLong()) || !code.startsWith(QStringLiteral("10")))
            continue;
        const double amount = q.value(2).toDouble();
        (amount > 0 ? sums[code].receipt : sums[code].pay) += amount;
    }
    Json rows = Json::array();
    for (const auto &[code, s] : sums) {
        const QString name =
            call.db.scalar(QStringLiteral("SELECT name FROM subject WHERE code = ?"), {code}).toString();
        rows.push_back(Json{{"subject_code", code.toStdString()},
                            {"subject_name", name.toStdString()},
                            {"receipt_total", money(s.receipt)},
                            {"pay_total", money(s.pay)}});
    }
    return ok(rows);
}

Json helpItem(qint64 id, const char *title, const char *video)
{
    const QString file = QString::fromLatin1(video);
    return Json{{"id", id},
                {"title", title},
                {"video", file.toStdString()},
                {"video_thumbnail", (file.section(u'.', 0, 0) + QStringLiteral(".png")).toStdString()}};
}

// The learning videos by group; the titles are keys of the translation table and each item's
// description is "help-" + its id there. The phone's and the desktop's groups carry the names the
// help centre orders by ("手机端", "电脑端"); the phone's comes first, as the service lists it.
Json helpGroups()
{
    return Json::array(
        {Json{{"type_name", "手机端"},
              {"items", Json::array({helpItem(1, "手机端开销售单", "mobile_sale.mp4"),
                                     helpItem(2, "手机端新增货品", "mobile_goods.mp4"),
                                     helpItem(3, "手机端盘点库存", "mobile_stock.mp4"),
                                     helpItem(11, "手机端蓝牙打印", "mobile_print.mp4")})}},
         Json{{"type_name", "电脑端"},
              {"items", Json::array({helpItem(4, "开单与收款", "desktop_bill.mp4"),
                                     helpItem(5, "打印单据", "desktop_print.mp4")})}},
         Json{{"type_name", "进阶"}, {"items", Json::array({helpItem(12, "资金账户与收支", "money_account.mp4")})}}});
}

} // namespace

void installHomeMoneyPaths(DemoService &service)
{
    service.route(QStringLiteral("GET"), QStringLiteral("home/block/money_account"), DemoAccess::SignedIn,
                  moneyAccounts);
    service.route(QStringLiteral("GET"), QStringLiteral("other/help/list"), DemoAccess::SignedIn,
                  [](DemoCall &) { return ok(helpGroups()); });
}

} // namespace DemoBills
