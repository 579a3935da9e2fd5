#include "demo/demo_bills.h"

#include "demo/demo_db.h"
#include "demo/demo_stock_rows.h"

#include <QMap>
#include <QSet>
#include <QSqlQuery>

#include <cmath>

namespace DemoBills {

namespace {

double money(double v)
{
    return std::round(v * 100) / 100;
}

Json goodsOf(DemoDb &db, qint64 goodsId)
{
    const auto goods = db.record(QStringLiteral("goods"), goodsId);
    if (!goods)
        refuse(-1, QStringLiteral("货品不存在：%1").arg(goodsId));
    return *goods;
}

// One stock row of the table: a SKU (colour * 100000 + size) in a warehouse, by batch.
struct StockCell
{
    qint64 whse = 0;
    qint64 sku = 0;
    QString batch;
    double qty = 0;
    double cost = 0;
};

QList<StockCell> stockCells(DemoDb &db, qint64 goodsId)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT whse_id, sku_id, batch, qty, cost FROM stock WHERE goods_id = ? "
                                         "ORDER BY whse_id, sku_id, batch"),
                          {goodsId});
    QList<StockCell> out;
    while (q.next())
        out.append({q.value(0).toLongLong(), q.value(1).toLongLong(), q.value(2).toString(), q.value(3).toDouble(),
                    q.value(4).toDouble()});
    return out;
}

// What a saved bill moved of the goods, per warehouse: the movements of "report/stock/history".
struct Movement
{
    Saved bill;
    qint64 whse = 0;
    double qty = 0;
};

QList<Movement> movements(DemoDb &db, qint64 goodsId, qint64 whse)
{
    QMap<qint64, Saved> bills;
    for (const Saved &b : savedBills(db))
        bills.insert(b.id, b);
    QSqlQuery q = db.exec(QStringLiteral("SELECT bill_id, whse_id, coalesce(sum(qty), 0) FROM bill_move WHERE goods_id = ? "
                                         "AND (? = 0 OR whse_id = ?) GROUP BY bill_id, whse_id ORDER BY bill_id DESC"),
                          {goodsId, whse, whse});
    QList<Movement> out;
    while (q.next()) {
        const auto it = bills.constFind(q.value(0).toLongLong());
        if (it == bills.constEnd())
            continue;
        out.append({*it, q.value(1).toLongLong(), q.value(2).toDouble()});
    }
    return out;
}

double unitCost(DemoDb &db, const Json &goods, qint64 goodsId)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT coalesce(sum(qty), 0), coalesce(sum(qty * cost), 0) FROM stock "
                                         "WHERE goods_id = ?"),
                          {goodsId});
    q.next();
    const double qty = q.value(0).toDouble();
    return qty != 0 ? q.value(1).toDouble() / qty : num(goods, "cost_price");
}

} // namespace

void installStockInfoPaths(DemoService &service)
{
    const auto signedIn = DemoAccess::SignedIn;
    service.route(QStringLiteral("GET"), QStringLiteral("report/stock/info"), signedIn, [](DemoCall &call) {
        // One goods' stock over every warehouse, down to its SKUs and batches.
        const qint64 goodsId = call.integer("goods_id");
        const Json goods = goodsOf(call.db, goodsId);
        const bool batchState = goods.value("batch_state", false);
        const bool expState = goods.value("exp_state", false);
        const qint64 expDays = whole(goods, "exp_days");
        Json info{{"goods_id", goodsId},
                  {"goods_code", text(goods, "code").toStdString()},
                  {"goods_name", text(goods, "name").toStdString()},
                  {"goods_photo", text(goods, "photo").toStdString()},
                  {"unit_name", text(goods, "unit_name").toStdString()},
                  {"batch_state", batchState},
                  {"exp_state", expState},
                  {"exp_days", expDays},
                  {"org_price", num(goods, "cost_price")}};
        // A goods without stock limits sends none, so that no warning stands against 0.
        for (const char *limit : {"upper_limit", "lower_limit"})
            if (goods.contains(limit) && goods.at(limit).is_number())
                info[limit] = whole(goods, limit);
        // Per warehouse, per SKU, its batches.
        const auto batchDates = savedBatchDates(call.db);
        QMap<qint64, QMap<qint64, QList<StockCell>>> byWhse;
        for (const StockCell &c : stockCells(call.db, goodsId))
            byWhse[c.whse][c.sku].append(c);
        const qint64 specId = whole(goods, "unit_default_spec_id", whole(goods, "default_spec_id"));
        double sumQty = 0, sumTotal = 0;
        Json whseList = Json::array();
        qint64 detailId = 0;
        for (auto w = byWhse.cbegin(); w != byWhse.cend(); ++w) {
            double whseQty = 0, whseTotal = 0;
            Json details = Json::array();
            for (auto s = w->cbegin(); s != w->cend(); ++s) {
                const qint64 color = s.key() / 100000, size = s.key() % 100000;
                double qty = 0, total = 0;
                Json batches = Json::array();
                for (const StockCell &c : *s) {
                    qty += c.qty;
                    total += c.qty * c.cost;
                    if (c.batch.isEmpty())
                        continue;
                    Json batch{{"code", c.batch.toStdString()},
                               {"qty", c.qty},
                               {"price", money(c.cost)},
                               {"total", money(c.qty * c.cost)}};
                    const BatchDates dates = batchDatesOf(batchDates, goods, c.batch);
                    if (!dates.prod.isEmpty())
                        batch["prod_date"] = dates.prod.toStdString();
                    if (!dates.exp.isEmpty())
                        batch["exp_date"] = dates.exp.toStdString();
                    batches.push_back(std::move(batch));
                }
                details.push_back({{"id", ++detailId},
                                   {"goods_id", goodsId},
                                   {"whse_id", w.key()},
                                   {"spec_id", specId},
                                   {"color_id", color},
                                   {"color_name", recordName(call.db, QStringLiteral("sku"), color).toStdString()},
                                   {"size_id", size},
                                   {"size_name", recordName(call.db, QStringLiteral("sku"), size).toStdString()},
                                   {"unit_name", text(goods, "unit_name").toStdString()},
                                   {"qty", qty},
                                   {"order_qty", 0},
                                   {"price", qty != 0 ? money(total / qty) : 0.0},
                                   {"total", money(total)},
                                   {"batch_list", std::move(batches)},
                                   {"sn_list", Json::array()}});
                whseQty += qty;
                whseTotal += total;
            }
            whseList.push_back({{"whse_id", w.key()},
                                {"whse_name", recordName(call.db, QStringLiteral("warehouse"), w.key()).toStdString()},
                                {"qty", whseQty},
                                {"order_qty", 0},
                                {"price", whseQty != 0 ? money(whseTotal / whseQty) : 0.0},
                                {"total", money(whseTotal)},
                                {"detail", std::move(details)}});
            sumQty += whseQty;
            sumTotal += whseTotal;
        }
        // How many colours and sizes the lines use, which the stock table's columns follow.
        QSet<qint64> colors, sizes;
        for (auto w = byWhse.cbegin(); w != byWhse.cend(); ++w)
            for (auto s = w->cbegin(); s != w->cend(); ++s) {
                if (s.key() / 100000)
                    colors.insert(s.key() / 100000);
                if (s.key() % 100000)
                    sizes.insert(s.key() % 100000);
            }
        info["unit_type"] = whole(goods, "unit_type");
        info["spec_count"] = 1;
        info["color_count"] = colors.size();
        info["size_count"] = sizes.size();
        info["sum_qty"] = sumQty;
        info["sum_order_qty"] = 0;
        info["sum_total"] = money(sumTotal);
        info["whse_list"] = std::move(whseList);
        return ok(std::move(info));
    });
    service.route(QStringLiteral("GET"), QStringLiteral("report/stock/history"), signedIn, [](DemoCall &call) {
        // The bills that moved the goods, newest first, one row per bill and warehouse.
        const qint64 goodsId = call.integer("goods_id");
        const Json goods = goodsOf(call.db, goodsId);
        const double cost = unitCost(call.db, goods, goodsId);
        QList<Json> rows;
        for (const Movement &m : movements(call.db, goodsId, call.integer("whse_id"))) {
            rows.append(Json{{"bill_id", m.bill.id},
                         {"bill_type_id", m.bill.typeId},
                         {"type_id", m.bill.typeId},
                         {"bill_code", m.bill.code.toStdString()},
                         {"bill_date", m.bill.date.toStdString()},
                         {"time", m.bill.accountTime.isEmpty() ? m.bill.createTime.toStdString()
                                                               : m.bill.accountTime.toStdString()},
                         {"whse_id", m.whse},
                         {"whse_name", recordName(call.db, QStringLiteral("warehouse"), m.whse).toStdString()},
                         {"goods_id", goodsId},
                         {"tp_id", m.bill.tpId},
                         {"owner_id", m.bill.ownerId},
                         {"qty", m.qty},
                         {"order_qty", 0},
                         {"dual_qty", 0},
                         {"price", money(cost)},
                         {"total", money(m.qty * cost)},
                         {"comment", text(m.bill.doc, "comment").toStdString()},
                         {"summary", ""},
                         {"firm_id", 1}});
        }
        return pageOf(rows, call);
    });
    service.route(QStringLiteral("GET"), QStringLiteral("report/stock/history/sum"), signedIn, [](DemoCall &call) {
        const qint64 goodsId = call.integer("goods_id");
        const Json goods = goodsOf(call.db, goodsId);
        const double cost = unitCost(call.db, goods, goodsId);
        double qty = 0;
        for (const Movement &m : movements(call.db, goodsId, call.integer("whse_id")))
            qty += m.qty;
        return ok(Json{{"qty", qty}, {"order_qty", 0}, {"dual_qty", 0}, {"total", money(qty * cost)}});
    });
    service.route(QStringLiteral("POST"), QStringLiteral("bill/adjust_cost"), signedIn, [](DemoCall &call) {
        // Rewrites the cost of one SKU of the goods in one warehouse.
        const Json &body = call.body();
        const qint64 goodsId = whole(body, "goods_id");
        goodsOf(call.db, goodsId);
        const qint64 whse = whole(body, "whse_id");
        if (whse <= 0)
            refuse(-1, QStringLiteral("参数错误：whse_id"));
        const double price = num(body, "cost_price");
        if (price < 0)
            refuse(-1, QStringLiteral("成本单价不能为负数"));
        const qint64 sku = std::max<qint64>(whole(body, "color_id"), 0) * 100000 + std::max<qint64>(whole(body, "size_id"), 0);
        call.db.exec(QStringLiteral("UPDATE stock SET cost = ? WHERE goods_id = ? AND whse_id = ? AND sku_id = ?"),
                     {price, goodsId, whse, sku});
        return ok(true);
    });
}

} // namespace DemoBills
