/*
 * Answers parcel tracking from saved bills alone: the courier number is looked up in the bills'
 * JSON, and the parcel's steps are worked out on each request from that bill's date and status.
 * Seeding writes such a number into one sales bill, so the bills have to be saved before it runs;
 * the route then finds that bill like any other.
 */
#include "demo/demo_phone_send.h"

#include "demo/demo_bills.h"

#include <QDateTime>

namespace DemoPhoneSend {

namespace {

// The saved bill that carries a courier number, when one does.
std::optional<DemoBills::Saved> billWithCourier(DemoDb &db, const QString &number)
{
    // The match is exact and case-sensitive; when several bills carry the number, the first in
    // savedBills order answers.
    for (const DemoBills::Saved &b : DemoBills::savedBills(db))
        if (DemoBills::text(b.doc, "courier_no") == number)
            return b;
    return std::nullopt;
}

QString stamp(const QDateTime &t)
{
    return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace

void seed(DemoDb &db)
{
    // The newest placed sales bill ships by courier.
    const QList<DemoBills::Saved> bills = DemoBills::savedBills(db);
    // Walks from the back of the list and stops at the first type 4 bill; with none, nothing is
    // written.
    for (auto it = bills.crbegin(); it != bills.crend(); ++it) {
        if (it->typeId != 4)
            continue;
        Json doc = it->doc;
        doc["courier_no"] = kSeededCourierNo;
        doc["delivery_name"] = "顺丰速运";
        // Only the json column is written, without going through saveBill, so the bill's status
        // and other columns stay as they were.
        db.exec(QStringLiteral("UPDATE bill SET json = ? WHERE id = ?"), {textOfJson(doc), it->id});
        return;
    }
}

void install(DemoService &service)
{
    // A number no bill carries is unknown to the carriers; a shipped bill's parcel is signed for,
    // any other is on its way.
    service.route(
        QStringLiteral("GET"), QStringLiteral("base/cloud/logistics"), DemoAccess::SignedIn, [](DemoCall &call) {
            const QString number = call.text("code").trimmed();
            if (number.isEmpty())
                refuse(-1, QStringLiteral("请输入快递单号"));
            const std::optional<DemoBills::Saved> bill = billWithCourier(call.db, number);
            if (!bill)
                refuse(-1, QStringLiteral("未查询到物流信息"));
            const bool signedFor = bill->status == 2;
            QString company = DemoBills::text(bill->doc, "delivery_name");
            if (company.isEmpty())
                company = QStringLiteral("顺丰速运");
            const QDateTime day(QDate::fromString(bill->date, Qt::ISODate), QTime(9, 0));
            // Latest step first, since updateTime reads the front one. For a bill dated
            // 2026-03-05: picked up 03-05 17:00 (09:00 plus 8 hours), on its way 03-06 09:00,
            // signed for 03-07 09:00.
            Json steps = Json::array();
            if (signedFor)
                steps.push_back(
                    Json{{"status", "已签收，签收人：本人"}, {"time", stamp(day.addDays(2)).toStdString()}});
            steps.push_back(Json{{"status", "快件正在运输途中"}, {"time", stamp(day.addDays(1)).toStdString()}});
            steps.push_back(Json{{"status", "快递员已揽收"}, {"time", stamp(day.addSecs(3600 * 8)).toStdString()}});
            return ok(Json{{"expName", company.toStdString()},
                           {"number", number.toStdString()},
                           {"deliverystatus", signedFor ? "3" : "1"},
                           {"issign", signedFor ? "1" : "0"},
                           {"courier", "王师傅"},
                           {"courierPhone", "13900001111"},
                           {"updateTime", steps.front()["time"]},
                           {"list", steps}});
        });
}

} // namespace DemoPhoneSend
