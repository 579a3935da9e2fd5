/*
 * Checks the block that lists staff sales: a tab sets the period, the block asks the server for
 * it, and the rows show each member's share of the summed sales. The phone fixture covers the
 * periods, the shares, a failed load and the performance page; the desktop fixture covers the same
 * button opening a form and a row opening its member. Answers are registered before the click or
 * load that needs them, and results are waited for because they arrive through the event loop.
 */
#include "pages/home/block/block_owner_sale.h"

#include "forms/bill/common/screen_fixture.h"
#include "pages/home/block/owner_sale_row.h"
#include "pages/report/owner/performance_info_page.h"
#include "pages/report/owner/performance_page.h"
#include "sales_block_fixture.h"
#include "util/time_utils.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/picture_test_support.h"
#include "widgets/tab_bar/text_tab_bar.h"

#include <QLabel>

namespace {

const QString kListPath = QStringLiteral("report/performance/list");

Json member(qint64 id, const char *name, double sales)
{
    // Shares and totals here come from sale_total alone; the remaining figures are constant
    // filler.
    return Json{{"id", id},       {"name", name},   {"sale_total", sales}, {"sale_qty", 1},       {"sale_bill_count", 1},
                {"back_qty", 0}, {"back_total", 0}, {"profit", 0},        {"return_money", 0}};
}

// A date-time member of a query as it is sent.
QString kv(const char *key, const QDateTime &t)
{
    // The text must match the sent query to the millisecond, since the tests compare whole
    // strings.
    QString out = QString::fromLatin1(key);
    out.append(u'=');
    out.append(t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")));
    return out;
}

class BlockOwnerSaleTest : public PhoneBlockFixture
{
protected:
    static QStringList shares(BlockOwnerSale *block)
    {
        // Reads the row widgets in their shown order, one text a row such as "王五 75.00%", so a
        // single comparison covers order, names and shares.
        QStringList out;
        for (OwnerSaleRow *r : block->rowWidgets())
            out << r->nameLabel()->text() + u' ' + r->shareText();
        return out;
    }
};

} // namespace

// Today first: the members in the answer's order with their shares of the total; each tab asks
// for its period; a period without sales shows no rows and 0; a total of 0 leaves every ring empty.
TEST_F(BlockOwnerSaleTest, EachTabAsksItsPeriodAndTheRowsShareTheTotal)
{
    // The total is 300 + 100 = 400, which makes the shares 300 / 400 = 75% and 100 / 400 = 25%.
    server.onJson("GET", kListPath, ok(Json::array({member(7, "王五", 300), member(8, "赵六", 100)})));
    BlockOwnerSale *block = showBlock<BlockOwnerSale>();
    // The day is the last tab, index 3, yet it is the one selected at the start.
    EXPECT_EQ(block->tabs()->selectedIndex(), 3);
    EXPECT_EQ(block->start(), TimeUtils::dayStart());
    EXPECT_EQ(block->end(), TimeUtils::dayEnd());
    (void)block->loadData();
    EXPECT_EVENTUALLY_EQ(block->totalLabel()->text(), QStringLiteral("¥400.00"));
    EXPECT_EQ(shares(block), (QStringList{"王五 75.00%", "赵六 25.00%"}));
    EXPECT_EQ(salesBlockOnlyQuery(server, kListPath),
              (QStringList{kv("start_time", TimeUtils::dayStart()), kv("end_time", TimeUtils::dayEnd()),
                           "desc=sale_total"}));
    stillCharts(block);
    shot(QStringLiteral("block_owner_sale_phone"));

    struct Case
    {
        // Index of the tab to click: 0 is the year, 1 the quarter, 2 the month and 3 the day.
        int tab;
        QDateTime start, end;
        Json answer;
        QStringList shares;
        const char *total;
        bool failed = false; // the rows and total shown before stay, under the failure notice
    };
    // The order counts: the failing day case expects the month's row and its ¥50.00 to remain, so
    // it must come right after the month. In the year case both members sold 0, and the share is
    // shown as 0% without dividing by the zero total.
    const QList<Case> cases{
        {0, TimeUtils::yearStart(), TimeUtils::yearEnd(), ok(Json::array({member(9, "孙七", 0), member(7, "王五", 0)})),
         {"孙七 0%", "王五 0%"}, "¥0.00"},
        {1, TimeUtils::quarterStart(), TimeUtils::quarterEnd(), ok(Json::array()), {}, "¥0.00"},
        {2, TimeUtils::monthStart(), TimeUtils::monthEnd(), ok(Json::array({member(7, "王五", 50)})), {"王五 100.00%"},
         "¥50.00"},
        {3, TimeUtils::dayStart(), TimeUtils::dayEnd(), Json{{"retCode", -1}, {"msg", "服务暂不可用"}}, {"王五 100.00%"},
         "¥50.00", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tab);
        // Each case counts from zero, so the single request waited for below is the one its own
        // tab click sent.
        server.clearRequests();
        server.onJson("GET", kListPath, c.answer);
        QTest::mouseClick(block->tabs()->tab(c.tab), Qt::LeftButton);
        EXPECT_EVENTUALLY_EQ(server.requestsTo(kListPath).size(), 1);
        // Waited for in the successful cases as well as in the failing one, before the rows and
        // the total are compared.
        EXPECT_EVENTUALLY_EQ(block->loadFailed(), c.failed);
        EXPECT_EVENTUALLY_EQ(shares(block), c.shares);
        EXPECT_EQ(block->totalLabel()->text(), QString::fromUtf8(c.total));
        // The period follows the tab even when the load fails: the block then holds today's bounds
        // while its rows are still the month's.
        EXPECT_EQ(block->start(), c.start);
        EXPECT_EQ(block->end(), c.end);
        const QStringList query = salesBlockQuery(server.requestsTo(kListPath).value(0));
        EXPECT_EQ(query.value(0), kv("start_time", c.start));
        EXPECT_EQ(query.value(1), kv("end_time", c.end));
        // The rows left after a failure belong to the earlier period, so their bounds are not
        // compared with this case's.
        if (c.failed)
            continue;
        // Each row carries the period it was loaded for. With the quarter's empty answer there are
        // no rows and the loop does nothing.
        for (OwnerSaleRow *r : block->rowWidgets()) {
            EXPECT_EQ(r->params().start, c.start);
            EXPECT_EQ(r->params().end, c.end);
        }
    }
}

// "更多" opens the staff performance: the phone's page here.
TEST_F(BlockOwnerSaleTest, MoreOpensThePerformancePage)
{
    // No answer is registered and nothing is loaded: the button works without any rows.
    BlockOwnerSale *block = showBlock<BlockOwnerSale>();
    QTest::mouseClick(block->moreButton(), Qt::LeftButton, {}, block->moreButton()->rect().center());
    EXPECT_EVENTUALLY(qobject_cast<PerformancePage *>(phoneTop()) != nullptr);
}

class BlockOwnerSaleDesktopTest : public SalesBlockFixture
{
};

// On the desktop "更多" opens the performance form as a work-area tab; a row still opens the
// member's page.
TEST_F(BlockOwnerSaleDesktopTest, MoreOpensThePerformanceFormAsATab)
{
    server.onJson("GET", kListPath, ok(Json::array({member(7, "王五", 300), member(8, "赵六", 100)})));
    auto *block = showBlock(new BlockOwnerSale);
    (void)block->loadData();
    EXPECT_EVENTUALLY_EQ(block->rowWidgets().size(), 2);
    // Gives the new rows a few passes of the event loop for layout before the picture is taken.
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    stillCharts(block);
    saveShot(*block, QStringLiteral("block_owner_sale_desktop"));
    QTest::mouseClick(block->moreButton(), Qt::LeftButton, {}, block->moreButton()->rect().center());
    // The fixture's list of built tabs shows that a form was opened by its route, in contrast to
    // the page expected on the phone.
    EXPECT_EVENTUALLY_EQ(built.size(), 1);
    EXPECT_EQ(built.value(0).route, QStringLiteral("PerformanceForm"));

    // The second row is used so that id 8 below proves the clicked member was passed on, and not
    // just the first one.
    OwnerSaleRow *second = block->rowWidgets().value(1);
    ASSERT_NE(second, nullptr);
    QTest::mouseClick(second, Qt::LeftButton, {}, second->rect().center());
    PerformanceInfoPage *page = nullptr;
    EXPECT_EVENTUALLY((page = qobject_cast<PerformanceInfoPage *>(topPage())) != nullptr);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->args().data.id, 8);
    // No tab was clicked, so the row still carries the initial period, today.
    EXPECT_EQ(page->args().startTime, TimeUtils::dayStart());
}
