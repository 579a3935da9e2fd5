#include "forms/report/stock/stock_query_info_form.h"

#include "forms/bill/common/screen_fixture.h"
#include "widgets/editor/item_editor.h"
#include "widgets/text/super_rich_text.h"

#include <QLabel>

namespace {

Json skuLine(qint64 id, qint64 whseId, const char *spec, double qty, double price, double total)
{
    return Json{{"id", id},          {"goods_id", 1},     {"color_id", 0}, {"size_id", 0},   {"spec_id", 10 + id},
                {"spec_name", spec}, {"whse_id", whseId}, {"qty", qty},    {"price", price}, {"total", total}};
}

// Goods 1 in two warehouses: 南仓 5 at 50 (one SKU), 北仓 3 at 36 (one SKU).
Json stockAnswer()
{
    return Json{{"goods_id", 1},
                {"goods_code", "G001"},
                {"goods_name", "货品1"},
                {"unit_name", "个"},
                {"whse_list", Json::array({Json{{"whse_id", 1},
                                                {"whse_name", "南仓"},
                                                {"qty", 5},
                                                {"total", 50},
                                                {"order_qty", 2},
                                                {"detail", Json::array({skuLine(1, 1, "盒", 5, 10, 50)})}},
                                           Json{{"whse_id", 2},
                                                {"whse_name", "北仓"},
                                                {"qty", 3},
                                                {"total", 36},
                                                {"order_qty", 0},
                                                {"detail", Json::array({skuLine(2, 2, "箱", 3, 12, 36)})}}})}};
}

} // namespace

class StockQueryInfoFormTest : public BillScreenFixture
{
protected:
    StockQueryInfoForm *open(qint64 whseId)
    {
        auto *form = place(new StockQueryInfoForm(StockQueryInfoForm::Args{1, whseId}));
        EXPECT_EVENTUALLY(form->loaded());
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        return form;
    }

    QString value(const char *name) const
    {
        auto *item = visible<ItemText>(QString::fromLatin1(name));
        auto *text = item ? qobject_cast<SuperRichText *>(item->valueLabel()) : nullptr;
        return text ? text->plainText() : QStringLiteral("<none>");
    }

    // The texts of each shown SKU line, cell by cell.
    QList<QStringList> lines() const
    {
        QList<QStringList> out;
        for (QWidget *line : shown<QWidget>(QStringLiteral("stockLine"))) {
            QStringList cells;
            for (const QLabel *cell : line->findChildren<QLabel *>(QStringLiteral("stockCell")))
                cells << cell->text();
            out << cells;
        }
        return out;
    }
};

// One warehouse shows its own figures, warehouse 0 the sums over all; costs need the cost right.
TEST_F(StockQueryInfoFormTest, ShowsTheStockOfTheWarehouseAskedForAndHidesCostsWithoutTheRight)
{
    struct Case
    {
        const char *name;
        qint64 whseId;
        bool costs;
        const char *whse, *qty, *price, *total, *orderQty;
        QList<QStringList> lines;
    };
    const Case cases[] = {
        {"OneWarehouse", 1, true, "南仓", "5", "10", "50", "2", {{"盒", "5", "10", "50"}}},
        {"EveryWarehouse",
         0,
         true,
         "全部仓库",
         "8",
         "10.75",
         "86",
         "2",
         {{"南仓", "盒", "5", "10", "50"}, {"北仓", "箱", "3", "12", "36"}}},
        {"NoCostRight", 2, false, "北仓", "3", "***", "***", "0", {{"箱", "3", "***", "***"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Firm::data.viewCostPrice = c.costs;
        server.onJson("GET", "report/stock/info", ok(stockAnswer()));
        StockQueryInfoForm *form = open(c.whseId);
        const auto asked = server.requestsTo("report/stock/info");
        ASSERT_FALSE(asked.isEmpty());
        EXPECT_EQ(asked.last().query.queryItemValue("goods_id"), QStringLiteral("1"));
        EXPECT_EQ(value("stockGoodsCode"), QStringLiteral("G001"));
        EXPECT_EQ(value("stockGoodsName"), QStringLiteral("货品1"));
        EXPECT_EQ(value("stockUnit"), QStringLiteral("个"));
        EXPECT_EQ(value("stockWhse"), QString::fromUtf8(c.whse));
        EXPECT_EQ(value("stockQty"), QString::fromUtf8(c.qty));
        EXPECT_EQ(value("stockPrice"), QString::fromUtf8(c.price));
        EXPECT_EQ(value("stockTotal"), QString::fromUtf8(c.total));
        EXPECT_EQ(value("stockOrderQty"), QString::fromUtf8(c.orderQty));
        EXPECT_EQ(lines(), c.lines);
        if (c.whseId == 0)
            shot(QStringLiteral("stock_query_info"));
        delete form;
        QApplication::processEvents();
    }
}

// A failed load and a warehouse without any SKU stock both say there is nothing.
TEST_F(StockQueryInfoFormTest, AFailedLoadOrAnEmptyWarehouseShowsNoData)
{
    server.onJson("GET", "report/stock/info", Json{{"retCode", -1}, {"msg", "服务器忙"}});
    StockQueryInfoForm *form = open(1);
    EXPECT_FALSE(form->stockInfo());
    ASSERT_NE(visible<QLabel>(QStringLiteral("stockNote")), nullptr);
    EXPECT_EQ(visible<QLabel>(QStringLiteral("stockNote"))->text(), QStringLiteral("暂无数据"));
    EXPECT_EQ(visible<ItemText>(QStringLiteral("stockQty")), nullptr);
    delete form;
    QApplication::processEvents();

    server.onJson("GET", "report/stock/info", ok(stockAnswer()));
    open(5);
    EXPECT_EQ(value("stockQty"), QStringLiteral("0"));
    EXPECT_TRUE(lines().isEmpty());
    ASSERT_NE(visible<QLabel>(QStringLiteral("stockNote")), nullptr);
    EXPECT_EQ(visible<QLabel>(QStringLiteral("stockNote"))->text(), QStringLiteral("暂无数据"));
}

TEST_F(StockQueryInfoFormTest, ArgumentsNeedAnIntegerGoodsId)
{
    struct Case
    {
        const char *name;
        QVariant arguments;
        std::optional<std::pair<qint64, qint64>> read;
    };
    const Case cases[] = {
        {"GoodsAndWarehouse", QVariantMap{{"goodsId", 7}, {"whseId", 2}}, std::pair<qint64, qint64>{7, 2}},
        {"GoodsOnly", QVariantMap{{"goodsId", 7}}, std::pair<qint64, qint64>{7, 0}},
        {"NoGoods", QVariantMap{{"whseId", 2}}, std::nullopt},
        {"GoodsText", QVariantMap{{"goodsId", "七"}}, std::nullopt},
        {"WarehouseText", QVariantMap{{"goodsId", 7}, {"whseId", "北仓"}}, std::nullopt},
        {"NoMap", QVariant(7), std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto args = StockQueryInfoForm::Args::fromVariant(c.arguments);
        ASSERT_EQ(args.ok(), c.read.has_value());
        if (c.read) {
            EXPECT_EQ(args->goodsId, c.read->first);
            EXPECT_EQ(args->whseId, c.read->second);
        }
    }
}
