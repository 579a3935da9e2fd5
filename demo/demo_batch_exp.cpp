/*
 * Answers report/stock/batch_exp by listing the batches in stock of goods that track expiry, with
 * the days left until each one expires. Dates come first from the saved bills, then from the batch
 * code and the goods' shelf life, because the stock query yields no dates. The path gathers rows
 * by state and warehouse, filters them by goods and batch text, sorts them, sums them per goods
 * and then cuts out the page. That order matters: the sums have to see the filtered rows before
 * paging.
 */
#include "demo/demo_bills.h"
#include "demo/demo_stock_rows.h"

#include "entity/report/stock_batch_exp_entity.h"

#include <QDate>
#include <QMap>
#include <QSqlQuery>

#include <algorithm>

namespace DemoBills {

namespace {

using DemoJson::flagOf;
using DemoJson::roundMoney;

// An empty needle matches any text, so a filter left blank lets the rows through.
bool matches(const QString &hay, const QString &needle)
{
    return needle.isEmpty() || hay.contains(needle, Qt::CaseInsensitive);
}

// 1 expired or near expiry, 2 expired (today included), 3 near expiry; anything else all.
bool inState(qint64 state, qint64 validDays, qint64 warnDays)
{
    // With 30 warning days, a batch with -2 or 0 days left passes states 1 and 2, and one with 12
    // days left passes states 1 and 3.
    switch (state) {
    case 1:
        return validDays <= warnDays;
    case 2:
        return validDays <= 0;
    case 3:
        return validDays > 0 && validDays <= warnDays;
    default:
        return true;
    }
}

// The order of two rows under the sort key; rows without it keep the stock's order.
int compareBy(const Json &a, const Json &b, const std::string &key)
{
    // Values are compared as numbers only when both sides hold one; otherwise a value that is not
    // text counts as empty. Two rows without the key therefore compare equal, and the stable sort
    // leaves them in place.
    const Json va = a.value(key, Json()), vb = b.value(key, Json());
    if (va.is_number() && vb.is_number()) {
        const double x = va.get<double>(), y = vb.get<double>();
        return x < y ? -1 : x > y ? 1 : 0;
    }
    const QString x = va.is_string() ? QString::fromStdString(va.get<std::string>()) : QString();
    const QString y = vb.is_string() ? QString::fromStdString(vb.get<std::string>()) : QString();
    return x.compare(y);
}

} // namespace

QMap<QPair<qint64, QString>, BatchDates> savedBatchDates(DemoDb &db)
{
    QMap<QPair<qint64, QString>, BatchDates> dates;
    for (const Saved &b : savedBills(db))
        for (const Json &g : list(b.doc, "goods"))
            for (const Json &item : list(g, "item_list"))
                for (const Json &batch : list(item, "batchs")) {
                    // Bills come in id order, so a later bill's valid date replaces an earlier
                    // one, while a blank or malformed date leaves the earlier one standing.
                    BatchDates &d = dates[{whole(g, "id"), text(batch, "code")}];
                    const QString prod = text(batch, "prod_date").left(10), exp = text(batch, "exp_date").left(10);
                    if (QDate::fromString(prod, Qt::ISODate).isValid())
                        d.prod = prod;
                    if (QDate::fromString(exp, Qt::ISODate).isValid())
                        d.exp = exp;
                }
    return dates;
}

// Fills gaps in the saved dates. A missing production date is read from the last eight characters
// of the batch code, and a missing expiry is the production date plus exp_days. With exp_days 30,
// batch A20240110 without saved dates gets production 2024-01-10 and expiry 2024-02-09.
BatchDates batchDatesOf(const QMap<QPair<qint64, QString>, BatchDates> &saved, const Json &goods, const QString &batch)
{
    BatchDates d = saved.value({whole(goods, "id"), batch});
    if (d.prod.isEmpty()) {
        const QDate coded = QDate::fromString(batch.right(8), QStringLiteral("yyyyMMdd"));
        if (coded.isValid())
            d.prod = coded.toString(Qt::ISODate);
    }
    const QDate prod = QDate::fromString(d.prod, Qt::ISODate);
    if (d.exp.isEmpty() && prod.isValid() && whole(goods, "exp_days") > 0)
        d.exp = prod.addDays(whole(goods, "exp_days")).toString(Qt::ISODate);
    return d;
}

QList<Json> batchExpRows(DemoDb &db, qint64 state, qint64 whse)
{
    const QMap<QPair<qint64, QString>, BatchDates> saved = savedBatchDates(db);
    const QDate today = QDate::currentDate();
    // The warehouse is bound twice because 0 switches that condition off. Stock rows of different
    // SKUs merge into one batch; a batch whose quantities cancel to zero drops out, but a negative
    // one stays.
    QSqlQuery q = db.exec(QStringLiteral("SELECT goods_id, whse_id, batch, sum(qty), max(cost) FROM stock "
                                         "WHERE batch <> '' AND (? = 0 OR whse_id = ?) GROUP BY goods_id, whse_id, "
                                         "batch HAVING sum(qty) <> 0 ORDER BY goods_id, whse_id, batch"),
                          {whse, whse});
    QList<Json> rows;
    while (q.next()) {
        const qint64 goodsId = q.value(0).toLongLong();
        const std::optional<Json> g = db.record(QStringLiteral("goods"), goodsId);
        if (!g || !flagOf(*g, "exp_state").value_or(false))
            continue;
        const QString batch = q.value(2).toString();
        StockBatchExpData d;
        d.goodsId = goodsId;
        d.goodsCode = text(*g, "code");
        d.goodsName = text(*g, "name");
        d.goodsPhoto = text(*g, "photo");
        d.whseId = q.value(1).toLongLong();
        d.whseName = recordName(db, QStringLiteral("warehouse"), *d.whseId);
        d.batchCode = batch;
        d.expDays = whole(*g, "exp_days");
        d.warnDays = whole(*g, "warn_days");
        const BatchDates dates = batchDatesOf(saved, *g, batch);
        const QDate exp = QDate::fromString(dates.exp, Qt::ISODate);
        if (!dates.prod.isEmpty())
            d.prodDate = dates.prod;
        if (exp.isValid()) {
            d.expDate = dates.exp;
            // Zero on the expiry day itself and negative after it, which is the scale inState
            // works on.
            d.validDays = today.daysTo(exp);
        }
        // A batch without an expiry date is neither expired nor near it.
        if (!exp.isValid() && (state == 1 || state == 2 || state == 3))
            continue;
        if (!inState(state, d.validDays, d.warnDays))
            continue;
        const double qty = q.value(3).toDouble(), cost = q.value(4).toDouble();
        d.qty = qty;
        // The highest cost among the merged stock rows prices the whole batch.
        d.price = cost;
        d.total = roundMoney(qty * cost);
        rows << d.toJson();
    }
    return rows;
}

void installBatchExpPaths(DemoService &service)
{
    // The batches on hand of the goods kept with a shelf life, one row per goods, warehouse and
    // batch, with the days left counted from today.
    service.route(QStringLiteral("GET"), QStringLiteral("report/stock/batch_exp"), DemoAccess::SignedIn,
                  [](DemoCall &call) {
                      const qint64 state = call.integer("exp_state");
                      const qint64 whse = call.integer("whse_id");
                      const QString goodsStr = call.text("goods_str"), batchStr = call.text("batch_str");
                      const int page = call.page(), pageSize = call.pageSize();
                      QList<Json> rows;
                      for (const Json &r : batchExpRows(call.db, state, whse))
                          if (matches(text(r, "goods_code") + u' ' + text(r, "goods_name"), goodsStr) &&
                              matches(text(r, "batch_code"), batchStr))
                              rows << r;
                      const bool asc = call.has("asc");
                      const std::string key = (asc ? call.text("asc") : call.text("desc")).toStdString();
                      if (!key.empty())
                          std::stable_sort(rows.begin(), rows.end(), [&](const Json &a, const Json &b) {
                              const int c = compareBy(a, b, key);
                              return asc ? c < 0 : c > 0;
                          });
                      // The sums are the goods' own, over its batches in the query.
                      QMap<qint64, std::pair<double, double>> sums;
                      // Totalled before paging, so two batches of one goods with 5 and 7 pieces
                      // both show sum_qty 12 even when they fall on different pages.
                      for (const Json &r : rows) {
                          std::pair<double, double> &s = sums[r.value("goods_id", qint64(0))];
                          s.first += r.value("qty", 0.0);
                          s.second += r.value("total", 0.0);
                      }
                      Json out = Json::array();
                      // Page 2 with 20 rows covers indexes 20 to 39. Widening to qsizetype before
                      // multiplying keeps a large page number from overflowing an int.
                      for (qsizetype i = qsizetype(page - 1) * pageSize; i < rows.size() && i < qsizetype(page) * pageSize;
                           ++i) {
                          Json r = rows[i];
                          const std::pair<double, double> s = sums.value(r.value("goods_id", qint64(0)));
                          r["sum_qty"] = s.first;
                          r["sum_total"] = roundMoney(s.second);
                          out.push_back(std::move(r));
                      }
                      return ok(std::move(out));
                  });
}

} // namespace DemoBills
