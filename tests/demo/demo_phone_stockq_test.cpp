// The stock list as the phone stock query asks it, through the stock model and the real client.
#include "demo/demo_admin_fixture.h"
#include "model/stock_model.h"
#include "network/api_request.h"

#include <algorithm>

namespace {

class DemoPhoneStockqTest : public DemoAdminFixture
{
protected:
    // Every seeded goods (zero stock listed too), in the order asked.
    QList<StockListData> list(std::optional<bool> asc, QString key, GoodsListDrawerData filter = {})
    {
        StockModel::StockListQuery q;
        q.pageSize = 100;
        q.showZero = true;
        q.showPackage = true;
        q.sortAsc = asc;
        q.sortKey = std::move(key);
        q.filter = std::move(filter);
        return QCoro::waitFor(StockModel::loadStockList(std::move(q)));
    }

    // What the goods search asks: a page of 30 for the typed text, or one goods by its id.
    QList<StockListData> search(Json query)
    {
        query["page"] = 1;
        query["page_size"] = 30;
        return dataList(QCoro::waitFor(
            apiRequest<StockListEntity>(Method::GET, QStringLiteral("report/stock/list"), std::move(query))));
    }
};

// The amount and cost price orders sort by the stock's own figures, both ways.
TEST_F(DemoPhoneStockqTest, AmountAndCostPriceOrdersSortByTheStockFigures)
{
    const struct
    {
        const char *key;
        bool asc;
        double (*figure)(const StockListData &);
    } cases[] = {
        {"total", false, [](const StockListData &r) { return r.stockTotal; }},
        {"total", true, [](const StockListData &r) { return r.stockTotal; }},
        {"price", false, [](const StockListData &r) { return r.stockPrice; }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.key) + (c.asc ? " asc" : " desc"));
        const QList<StockListData> rows = list(c.asc, QString::fromLatin1(c.key));
        ASSERT_GE(rows.size(), 3);
        QList<double> figures;
        for (const StockListData &r : rows)
            figures << c.figure(r);
        EXPECT_NE(figures.first(), figures.last());
        if (c.asc)
            EXPECT_TRUE(std::is_sorted(figures.begin(), figures.end()));
        else
            EXPECT_TRUE(std::is_sorted(figures.rbegin(), figures.rend()));
    }
}

// The goods search's text finds by code, name or barcode; its look-up by id finds that goods
// alone. Rows carry the unit kind, so several-package goods show their packages.
TEST_F(DemoPhoneStockqTest, TheSearchFindsByTextOrIdAndRowsCarryTheUnitKind)
{
    const QList<StockListData> all = list(std::nullopt, QString());
    ASSERT_GE(all.size(), 3);
    // A name and a code in other case each find their goods, and only goods that hold the text.
    for (const QString &text : {all.at(1).name, all.at(2).code.toLower()}) {
        SCOPED_TRACE(text.toStdString());
        const QList<StockListData> found = search(Json{{"q", text.toStdString()}});
        EXPECT_FALSE(found.isEmpty());
        EXPECT_LT(found.size(), all.size());
        for (const StockListData &r : found)
            EXPECT_TRUE(r.name.contains(text, Qt::CaseInsensitive) || r.code.contains(text, Qt::CaseInsensitive) ||
                        r.barcode.contains(text, Qt::CaseInsensitive))
                << r.code.toStdString();
    }
    const qint64 id = all.at(2).id.get();
    const QList<StockListData> byId = search(Json{{"id", id}});
    ASSERT_EQ(byId.size(), 1);
    EXPECT_EQ(byId.first().id.get(), id);

    const auto packaged =
        std::find_if(all.cbegin(), all.cend(), [](const StockListData &r) { return r.unitType == 3; });
    ASSERT_NE(packaged, all.cend()) << "the demo seeds goods sold by the case";
    EXPECT_EQ(packaged->specList.size(), 2);
}

// The filter's stock bounds and goods state narrow the list.
TEST_F(DemoPhoneStockqTest, TheFilterBoundsAndStateNarrowTheList)
{
    const QList<StockListData> all = list(false, QStringLiteral("stock_qty"));
    ASSERT_GE(all.size(), 3);
    const double middle = all.at(all.size() / 2).stockQty;
    GoodsListDrawerData bounds;
    bounds.minStock = QString::number(middle);
    const QList<StockListData> above = list(false, QStringLiteral("stock_qty"), bounds);
    EXPECT_FALSE(above.isEmpty());
    EXPECT_LT(above.size(), all.size());
    for (const StockListData &r : above)
        EXPECT_GE(r.stockQty, middle) << r.code.toStdString();
    GoodsListDrawerData stopped;
    stopped.status = 0;
    EXPECT_TRUE(list(std::nullopt, QString(), stopped).isEmpty()) << "the demo seeds goods in use only";
}

} // namespace
