#include "pages/report/stock/stock_warn_list_page.h"

#include "forms/bill/common/screen_fixture.h"
#include "model/sent_request.h"
#include "pages/report/row_texts.h"
#include "pages/report/stock/stock_query_info_page.h"
#include "widgets/button/menu_button.h"
#include "widgets/button/select_stock_menu.h"
#include "widgets/tab_bar/text_tab_bar.h"
#include "widgets/text/super_rich_text.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QMenu>

namespace {

Json warnRow(std::optional<qint64> id, double qty, qint64 ordered, qint64 lower, qint64 upper)
{
    Json j{{"code", "A01"}, {"name", "苹果"},       {"whse_id", 3},         {"whse_name", "一号仓"},
           {"qty", qty},    {"order_qty", ordered}, {"lower_limit", lower}, {"upper_limit", upper}};
    // With no id the key is left out of the row altogether instead of being sent as null.
    if (id)
        j["id"] = *id;
    return j;
}

} // namespace

// The phone stock warnings against the stand-in.
class StockWarnListPageTest : public PhoneScreenFixture
{
protected:
    void TearDown() override
    {
        // The loop ends at the root page, or as soon as back() returns false, so a page that
        // refuses to close cannot keep teardown spinning. Events run between steps so that queued
        // work from one close is handled before the next.
        while (PageRoutes::inst().navigatorKey()->depth() > 1 && PageRoutes::inst().back())
            QApplication::processEvents();
        Firm::warehouseList.clear();
        PhoneScreenFixture::TearDown();
    }

    // The result can be null when the page never reaches the top, because the wait inside records
    // a failure without stopping the test. Callers therefore assert on it before use.
    StockWarnListPage *open(StockWarnListPage::Args args)
    {
        (void)Routes::inst().to<StockWarnListPage>(std::move(args));
        StockWarnListPage *page = nullptr;
        // The cast is repeated on every poll until the page is on top. A recorded request is
        // required as well, since loading could also be false before the load has begun.
        EXPECT_EVENTUALLY((page = qobject_cast<StockWarnListPage *>(phoneTop())) && !page->loading &&
                          !requests().isEmpty());
        return page;
    }

    QList<StandinServer::Request> requests() const { return server.requestsTo(QStringLiteral("report/stock/warn")); }
    // Needs at least one recorded request, because last() must not be called on an empty list.
    QStringList lastSent() const { return sentItems(requests().last()); }

    static QStringList shown(StockWarnListPage *page, const QString &name)
    {
        return namedTexts(page->rowWidgets(), name);
    }
};

// Opened without a kind the page shows overstock: the first tab is chosen and the request asks
// "upper"; the amount is how far stock and orders pass the upper limit.
TEST_F(StockWarnListPageTest, WithoutAKindShowsOverstockAndItsAmount)
{
    server.onJson("GET", "report/stock/warn", ok(Json::array({warnRow(7, 12.5, 0, 2, 10)})));
    StockWarnListPage *page = open({});
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->tabBar()->selectedIndex(), 0);
    const QStringList sent = lastSent();
    EXPECT_TRUE(sent.contains(QStringLiteral("warn_type=upper"))) << sent.join(u'&').toStdString();
    EXPECT_TRUE(sent.contains(QStringLiteral("page_size=20"))) << sent.join(u'&').toStdString();
    // Matching the prefix also catches an empty "whse_id=", so the parameter has to be absent, not
    // just blank.
    for (const QString &item : sent)
        EXPECT_FALSE(item.startsWith(QLatin1String("whse_id"))) << item.toStdString();
    EXPECT_EVENTUALLY(page->rowWidgets().size() == 1);
    EXPECT_EQ(shown(page, QStringLiteral("stockWarnName")), QStringList{QStringLiteral("A01苹果")});
    EXPECT_EQ(shown(page, QStringLiteral("stockWarnStock")), QStringList{QStringLiteral("一号仓：┋12.5┋")});
    EXPECT_EQ(shown(page, QStringLiteral("stockWarnLimit")), QStringList{QStringLiteral("上限：10")});
    // 12.5 in stock plus 0 ordered, less the upper limit of 10, gives 2.5.
    EXPECT_EQ(shown(page, QStringLiteral("stockWarnPassed")), QStringList{QStringLiteral("积压：‡2.5‡")});
    shot(QStringLiteral("erp-stock-warn-list-page"));
}

// A tap on the shortage tab asks "lower" from page 1 again and shows the lower limit and the
// shortage of stock and orders under it.
TEST_F(StockWarnListPageTest, TheShortageTabAsksLowerAndShowsTheShortage)
{
    // The reply depends on the kind asked for, so the row on screen shows which request it came
    // from.
    server.on("GET", "report/stock/warn", [](const StandinServer::Request &r) {
        const bool lower = r.query.queryItemValue(QStringLiteral("warn_type")) == u"lower";
        return StandinServer::Reply::json(
            ok(Json::array({lower ? warnRow(7, 3, 2, 10, 50) : warnRow(8, 60, 0, 10, 50)})));
    });
    StockWarnListPage *page = open({});
    ASSERT_NE(page, nullptr);
    EXPECT_EVENTUALLY(page->rowWidgets().size() == 1);
    click(page->tabBar()->tab(1));
    // One row is already there from the first tab, so the row count alone would pass at once; the
    // second request and the end of loading must be awaited too.
    EXPECT_EVENTUALLY(requests().size() == 2 && !page->loading && page->rowWidgets().size() == 1);
    EXPECT_EQ(page->warnType(), QStringLiteral("lower"));
    const QStringList sent = lastSent();
    EXPECT_TRUE(sent.contains(QStringLiteral("warn_type=lower"))) << sent.join(u'&').toStdString();
    EXPECT_TRUE(sent.contains(QStringLiteral("page=1"))) << sent.join(u'&').toStdString();
    EXPECT_EQ(shown(page, QStringLiteral("stockWarnLimit")), QStringList{QStringLiteral("下限：10")});
    // 3 in stock plus 2 ordered, less the lower limit of 10, is -5, shown as 5 without a sign.
    EXPECT_EQ(shown(page, QStringLiteral("stockWarnPassed")), QStringList{"缺货：‡" + roundToQty(5.0) + "‡"});
    shot(QStringLiteral("erp-stock-warn-list-shortage"));
}

// The amount is |stock + ordered - limit|, a missing figure counting as 0.
TEST(StockWarnListPassedBy, CountsStockAndOrdersAgainstTheLimit)
{
    struct Case
    {
        std::optional<double> qty;
        std::optional<qint64> ordered;
        qint64 limit;
        double passed;
    };
    // The first and third cases lie under the limit and check that the sign is dropped: 3 + 2 - 10
    // gives 5, and two missing figures against 4 give 4. The last has only orders: 0 + 12 - 10
    // gives 2.
    const Case cases[] = {{3, 2, 10, 5},
                          {12.5, 0, 10, 2.5},
                          {std::nullopt, std::nullopt, 4, 4},
                          {0.1, 0, 0, 0.1},
                          {std::nullopt, 12, 10, 2}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.limit);
        EXPECT_DOUBLE_EQ(StockWarnListPage::passedBy(c.qty, c.ordered, c.limit), c.passed);
    }
}

// Opened on shortage the second tab is chosen; a warehouse sends its id, "全部仓库" sends none.
TEST_F(StockWarnListPageTest, TheWarehouseMenuSendsItsIdAndAllSendsNone)
{
    WhseData w;
    w.id = 3;
    w.name = QStringLiteral("一号仓");
    Firm::warehouseList = {w};
    server.onJson("GET", "report/stock/warn", ok(Json::array()));
    StockWarnListPage *page = open({QStringLiteral("lower")});
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->tabBar()->selectedIndex(), 1);
    EXPECT_EVENTUALLY(page->emptyPicture() && page->emptyPicture()->isVisible());
    QStringList emptyTexts;
    for (QLabel *l : page->emptyPicture()->findChildren<QLabel *>())
        emptyTexts << l->text();
    EXPECT_TRUE(emptyTexts.contains(QStringLiteral("没有库存预警数据"))) << emptyTexts.join(u'|').toStdString();
    shot(QStringLiteral("erp-stock-warn-list-empty"));
    EXPECT_TRUE(page->whseMenu()->button()->isVisible());
    const auto pick = [&](int entry) {
        // The head is built again with the list: wait for the one on screen.
        MenuButton *button = nullptr;
        // The button is fetched anew on every poll, as a pointer kept from before a rebuild could
        // be stale.
        EXPECT_EVENTUALLY((button = page->whseMenu()->button()) && button->isVisible() && button->width() < 200);
        ASSERT_NE(button, nullptr);
        click(button);
        QWidget *list = nullptr;
        EXPECT_EVENTUALLY((list = button->menu()) != nullptr);
        ASSERT_NE(list, nullptr);
        const QList<QWidget *> entries = shownMenuEntries(list);
        // Entry 0 stands for all warehouses and entry 1 for the single one put in
        // Firm::warehouseList.
        ASSERT_EQ(entries.size(), 2);
        click(entries[entry]);
    };
    pick(1);
    // A failed ASSERT inside the lambda only leaves the lambda, so the test has to stop itself
    // here.
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EVENTUALLY(requests().size() == 2 && !page->loading);
    EXPECT_TRUE(lastSent().contains(QStringLiteral("whse_id=3"))) << lastSent().join(u'&').toStdString();
    // Choosing a warehouse must keep the kind the page was opened with.
    EXPECT_TRUE(lastSent().contains(QStringLiteral("warn_type=lower")));
    pick(0);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EVENTUALLY(requests().size() == 3 && !page->loading);
    for (const QString &item : lastSent())
        EXPECT_FALSE(item.startsWith(QLatin1String("whse_id"))) << item.toStdString();
}

// A row opens the stock detail of its goods in its warehouse; a row without a goods id opens nothing.
TEST_F(StockWarnListPageTest, ARowOpensTheStockDetailOfItsGoods)
{
    server.onJson("GET", "report/stock/warn",
                  ok(Json::array({warnRow(std::nullopt, 20, 0, 1, 10), warnRow(7, 20, 0, 1, 10)})));
    server.onJson("GET", "report/stock/info", ok(Json::object()));
    server.onJson("GET", "report/stock/history", ok(Json::array()));
    StockWarnListPage *page = open({});
    ASSERT_NE(page, nullptr);
    EXPECT_EVENTUALLY(page->rowWidgets().size() == 2);
    click(page->rowWidgets().at(0));
    // There is no change to wait for when nothing should open, so one round of events gives a
    // queued navigation the chance to show itself.
    QApplication::processEvents();
    EXPECT_EQ(phoneTop(), page);
    click(page->rowWidgets().at(1));
    StockQueryInfoPage *info = nullptr;
    EXPECT_EVENTUALLY((info = qobject_cast<StockQueryInfoPage *>(phoneTop())) != nullptr);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->args().goodsId, 7);
    // The 3 is the whse_id that warnRow() puts in every row.
    EXPECT_EQ(info->args().whseId, 3);
}
