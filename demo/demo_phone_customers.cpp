// The customers behind the customer trend's counts and the dormant and birthday lists: one page
// of customers of a kind within a span.
#include "demo/demo_bills.h"
#include "demo/demo_parties.h"

#include <QDateTime>
#include <QMap>

#include <algorithm>

namespace DemoBills {

namespace {

QDateTime timeOf(const QString &text)
{
    // The client sends the full local date-time with milliseconds; the service keeps seconds.
    QDateTime t = QDateTime::fromString(text.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // A text without a readable time counts as midnight of its date. When the date cannot be read
    // either, the result is invalid, and callers must test for that.
    if (!t.isValid())
        t = QDateTime(QDate::fromString(text.left(10), Qt::ISODate), QTime(0, 0));
    return t;
}

// Whether the birthday's month and day fall within the span (checked in the span's years).
bool birthdayWithin(const QString &birthday, const QDateTime &from, const QDateTime &to)
{
    const QDate day = QDate::fromString(birthday.left(10), Qt::ISODate);
    if (!day.isValid() || !from.isValid() || !to.isValid())
        return false;
    // Tries each year the span touches, so a span from December into January still finds a January
    // birthday: it fails in the first year and fits in the second.
    for (int year = from.date().year(); year <= to.date().year(); ++year) {
        // Noon lies inside a day that runs from 00:00 to 23:59. A birthday on 29 February gives no
        // valid date in a common year and is skipped for that year.
        const QDateTime at(QDate(year, day.month(), day.day()), QTime(12, 0));
        if (at.isValid() && at >= from && at <= to)
            return true;
    }
    return false;
}

} // namespace

// Sums the goods lines of the bills of one type; without a goodsId all goods count. Bills are not
// filtered by customer or date here, so the caller passes just those that should count.
Json custSaleGoodsLines(const QList<Saved> &bills, qint64 typeId, std::optional<qint64> goodsId)
{
    // One line per goods and SKU, in the order first traded.
    QList<QString> order;
    // The map sorts by key, so the separate order list is what remembers which line came first.
    QMap<QString, Json> lines;
    for (const Saved &b : bills) {
        if (b.typeId != typeId)
            continue;
        for (const Json &g : list(b.doc, "goods")) {
            if (goodsId && whole(g, "id") != *goodsId)
                continue;
            for (const Json &item : list(g, "item_list")) {
                // Variants are told apart by their names, not by ids. The separator keeps
                // neighbouring names from running together: "a" and "bc" must not give the same
                // key as "ab" and "c".
                const QString key = QStringList{QString::number(whole(g, "id")), text(item, "spec_name"),
                                                text(item, "color_name"), text(item, "size_name")}
                                        .join(QLatin1Char('\x1f'));
                // The names shown are those of the first bill that trades the SKU; later bills add
                // only to the sums.
                if (!lines.contains(key)) {
                    order << key;
                    lines.insert(key, Json{{"id", whole(g, "id")},
                                           {"goods_name", text(g, "name").toStdString()},
                                           {"spec_name", text(item, "spec_name").toStdString()},
                                           {"color_name", text(item, "color_name").toStdString()},
                                           {"size_name", text(item, "size_name").toStdString()},
                                           {"qty", 0.0},
                                           {"dual_qty", 0.0},
                                           {"total", 0.0}});
                }
                Json &line = lines[key];
                line["qty"] = num(line, "qty") + num(item, "qty");
                line["dual_qty"] = num(line, "dual_qty") + num(item, "dual_qty");
                // Prefers the item's cart_total and falls back to its total. Rounding after each
                // addition keeps floating-point drift out of the sum.
                line["total"] = DemoJson::roundMoney(num(line, "total") + num(item, "cart_total", num(item, "total")));
            }
        }
    }
    Json out = Json::array();
    for (const QString &key : std::as_const(order)) {
        Json line = lines.value(key);
        const double qty = num(line, "qty");
        // The price is the average over all the bills: a total of 50 for 4 pieces gives 12.5. A
        // quantity of 0 gets the price 0, which avoids a division by zero.
        line["price"] = qty != 0 ? DemoJson::roundMoney(num(line, "total") / qty) : 0.0;
        out.push_back(std::move(line));
    }
    return out;
}

void installPhoneCustomerPaths(DemoService &service)
{
    service.route(
        QStringLiteral("GET"), QStringLiteral("report/customer/list"), DemoAccess::SignedIn, [](DemoCall &call) {
            const QString type = call.text("type");
            if (type != u"new" && type != u"active" && type != u"lazy" && type != u"birthday")
                refuse(-1, QStringLiteral("type 只能是 new、active、lazy 或 birthday"));
            const QDateTime from = timeOf(call.text("start_time"));
            const QDateTime to = timeOf(call.text("end_time"));
            if (!from.isValid() || !to.isValid())
                refuse(-1, QStringLiteral("没有指定时间段"));
            // Each customer's placed sales in the span, the latest last.
            QMap<qint64, QList<Saved>> sales;
            for (const Saved &b : savedBills(call.db)) {
                if (b.typeId != 4 || b.status < 1)
                    continue;
                // Sales are compared by day, set to noon, so a bill of the first day counts in a
                // span that starts at 00:00, whatever its time of day.
                const QDateTime day(QDate::fromString(b.date.left(10), Qt::ISODate), QTime(12, 0));
                if (day >= from && day <= to)
                    sales[b.tpId].append(b);
            }
            QList<Json> rows;
            for (const Json &tp : DemoParties::partnersOf(call.db, DemoParties::kCustomerSide)) {
                const qint64 id = whole(tp, "id");
                const QDateTime created = timeOf(text(tp, "create_time"));
                bool wanted = false;
                // "lazy" means no placed sale in the span, and leaves out customers created after
                // its end, who could not have bought in it. One whose create time cannot be read
                // still counts as lazy, but never as new.
                if (type == u"new")
                    wanted = created.isValid() && created >= from && created <= to;
                else if (type == u"active")
                    wanted = sales.contains(id);
                else if (type == u"lazy")
                    wanted = !sales.contains(id) && (!created.isValid() || created <= to);
                else
                    wanted = birthdayWithin(text(tp, "birthday"), from, to);
                if (!wanted)
                    continue;
                Json row{{"id", id},
                         {"name", text(tp, "name").toStdString()},
                         {"tel", text(tp, "tel").toStdString()},
                         {"img", text(tp, "img").toStdString()},
                         {"create_time", text(tp, "create_time").toStdString()}};
                // Customers without a sale in the span get a row without recent_date and
                // final_total, which is the case for every lazy one. The check also matters below,
                // where the result of max_element is dereferenced.
                if (const QList<Saved> bills = sales.value(id); !bills.isEmpty()) {
                    // Chosen by bill date and then by id, so the result does not depend on the
                    // order in which the bills were read.
                    const Saved &last =
                        *std::max_element(bills.cbegin(), bills.cend(), [](const Saved &a, const Saved &b) {
                            return a.date != b.date ? a.date < b.date : a.id < b.id;
                        });
                    row["recent_date"] = (last.createTime.isEmpty() ? last.date : last.createTime).toStdString();
                    // The amount of that latest bill alone, not the sum over the span.
                    row["final_total"] = last.finalTotal;
                }
                rows.append(std::move(row));
            }
            // Paging comes after the filter, so pages hold wanted customers only.
            Json page = Json::array();
            for (const Json &r : pageRows(rows, call.page(), call.pageSize(20)))
                page.push_back(r);
            return ok(page);
        });
}

} // namespace DemoBills
