/*
 * Tests the totals on the home page: the texts of the cards, the smaller set on a tablet, the
 * report each card opens, and both ways to refresh. The helpers find the cards by object name in
 * the widget tree, so the tests compare what is displayed and not what was received. Each test
 * registers totals() before placing the widget, then waits for the request or for the first card's
 * text. The refresh button asks the server again, whereas the refreshHomePage notice redraws the
 * figures already held.
 */
#include "forms/home/top_total_widget.h"

#include "forms/home/home_widget_fixture.h"
#include "util/state_notify.h"
#include "widgets/text/total_text.h"

#include <QLabel>

namespace {

const QString kPath = QStringLiteral("home/block/desktop_total");

// The figures all differ, so a line bound to the wrong field shows a wrong number. None is zero,
// which lets the failure test tell cleared figures from loaded ones.
Json totals()
{
    return Json{{"today_pur_total", 1200.5}, {"yesterday_pur_total", 300},  {"seven_pur_total", 9000},
                {"stock_total", 45678.9},    {"stock_qty", 321},            {"warn_count", 4},
                {"today_sale_total", 2500},  {"yesterday_sale_total", 1800}, {"seven_sale_total", 16000.25},
                {"balance_total", 700},      {"receipt_total", 1500},       {"pay_total", 800}};
}

} // namespace

class TopTotalWidgetTest : public HomeWidgetFixture
{
protected:
    // Per card, in order: its lines as "title amount".
    QList<QStringList> cards(TopTotalWidget *w) const
    {
        QList<QStringList> out;
        for (QWidget *card : w->findChildren<QWidget *>()) {
            if (!card->objectName().startsWith(QLatin1String("totalCard_")))
                continue;
            QStringList lines;
            // Titles and amounts are two separate lists matched by position, so a card has to
            // create both in the same order. Entries beyond the shorter list are dropped.
            const auto titles = card->findChildren<QLabel *>(QStringLiteral("homeLabelTitle"));
            const auto amounts = card->findChildren<TotalText *>(QStringLiteral("homeLabelAmount"));
            for (qsizetype i = 0; i < titles.size() && i < amounts.size(); ++i)
                lines << titles[i]->text() + u' ' + amounts[i]->amountText();
            out << lines;
        }
        return out;
    }
    QStringList cardNames(TopTotalWidget *w) const
    {
        QStringList names;
        // The search returns every descendant widget, hence the filter on the prefix. Its length
        // is the 10 passed to mid(), so totalCard_sale gives "sale"; the two have to change
        // together.
        for (QWidget *card : w->findChildren<QWidget *>())
            if (card->objectName().startsWith(QLatin1String("totalCard_")))
                names << card->objectName().mid(10);
        return names;
    }
};

TEST_F(TopTotalWidgetTest, ShowsTheFourCardsAndLeavesTheStockCardOutOnATablet)
{
    server.onJson("GET", kPath, ok(totals()));
    auto *w = place(new TopTotalWidget);
    // Waits for the text and not for the request, which is counted before its answer is drawn. The
    // isEmpty() check has to come first, as cards(w)[0] needs a card.
    EXPECT_EVENTUALLY(!cards(w).isEmpty() && cards(w)[0][0] == "今日进货 1200.5");
    EXPECT_EQ(w->findChild<QLabel *>("topTotalTitle")->text(), "经营统计");
    EXPECT_EQ(cardNames(w), (QStringList{"purchase", "stock", "sale", "money"}));
    EXPECT_EQ(cards(w)[0], (QStringList{"今日进货 1200.5", "昨日进货 300", "七日进货 9000"}));
    EXPECT_EQ(cards(w)[1], (QStringList{"库存总额 45678.9", "库存数量 321", "库存预警 4"}));
    EXPECT_EQ(cards(w)[2], (QStringList{"今日销售 2500", "昨日销售 1800", "七日销售 16000.25"}));
    EXPECT_EQ(cards(w)[3], (QStringList{"今日结余 700", "今日收入 1500", "今日支出 800"}));
    // Only the first line of a card carries the currency sign.
    const auto amounts = w->findChild<QWidget *>("totalCard_sale")->findChildren<TotalText *>("homeLabelAmount");
    // Has to stop the test on a mismatch, because the lines below index all three amounts.
    ASSERT_EQ(amounts.size(), 3);
    EXPECT_NE(amounts[0]->currencyLabel(), nullptr);
    EXPECT_EQ(amounts[1]->currencyLabel(), nullptr);
    w->resize(900, w->sizeHint().height());
    shot(w, "top_total");

    // Set before the second widget is built, so that it is built as on a tablet. The first widget
    // still exists, and the two requests are one from each.
    setPad(true);
    auto *pad = place(new TopTotalWidget);
    EXPECT_EVENTUALLY_EQ(server.requestsTo(kPath).size(), 2);
    EXPECT_EQ(cardNames(pad), (QStringList{"purchase", "sale", "money"}));
}

TEST_F(TopTotalWidgetTest, APressOnACardOpensItsReportInANewTab)
{
    struct Case
    {
        const char *card;
        const char *route;
        QVariant arguments;
        const char *title;
    };
    // The two bill reports share a route and differ in typeId, 1 for purchases and 4 for sales.
    // The other two pass no arguments, and their tabs carry the route's name as title.
    const QList<Case> cases{
        {"purchase", "BillTotalForm", QVariantMap{{"typeId", 1}}, "进货统计"},
        {"stock", "StockQueryForm", QVariant(), "StockQueryForm"},
        {"sale", "BillTotalForm", QVariantMap{{"typeId", 4}}, "销售统计"},
        {"money", "FinanceCashForm", QVariant(), "FinanceCashForm"},
    };
    server.onJson("GET", kPath, ok(totals()));
    auto *w = place(new TopTotalWidget);
    EXPECT_EVENTUALLY_EQ(server.requestsTo(kPath).size(), 1);
    // Starts with the home tab and grows by one title per case, since the tabs opened earlier stay
    // open.
    QStringList titles{"首页"};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.card);
        click(w->findChild<QWidget *>(QStringLiteral("totalCard_") + c.card));
        ASSERT_FALSE(built.isEmpty());
        EXPECT_EQ(built.last().route, c.route);
        EXPECT_EQ(built.last().arguments, c.arguments);
        titles << c.title;
        EXPECT_EQ(tabTitles(), titles);
        EXPECT_EQ(selectedTitle(), c.title);
    }
    // Always a new tab: a second press adds another one.
    click(w->findChild<QWidget *>("totalCard_stock"));
    EXPECT_EQ(tabTitles().count("StockQueryForm"), 2);
}

TEST_F(TopTotalWidgetTest, AFailedRefreshClearsTheFiguresToZero)
{
    server.onJson("GET", kPath, ok(totals()));
    auto *w = place(new TopTotalWidget);
    EXPECT_EVENTUALLY(!cards(w).isEmpty() && cards(w)[0][0] == "今日进货 1200.5");
    // Takes the place of the first answer, so only the request made by the refresh button fails.
    server.onJson("GET", kPath, Json{{"retCode", -1}, {"msg", "busy"}, {"data", nullptr}});
    click(w->findChild<QWidget *>("topTotalRefresh"));
    EXPECT_EVENTUALLY_EQ(server.requestsTo(kPath).size(), 2);
    EXPECT_EVENTUALLY(!cards(w).isEmpty() && cards(w)[0][0] == "今日进货 0");
    // The space in " 0" matters: "今日结余 700" ends in a zero as well, but not in a zero standing
    // alone.
    for (const QStringList &card : cards(w))
        for (const QString &line : card)
            EXPECT_TRUE(line.endsWith(" 0")) << line.toStdString();
}

TEST_F(TopTotalWidgetTest, RefreshHomePageRedrawsWithoutARequest)
{
    server.onJson("GET", kPath, ok(totals()));
    auto *w = place(new TopTotalWidget);
    EXPECT_EVENTUALLY(!cards(w).isEmpty() && cards(w)[0][0] == "今日进货 1200.5");
    // The figures stay the same, so the text cannot prove a redraw. The pointer can: it turns null
    // once the old card is destroyed.
    QPointer<QWidget> before = w->findChild<QWidget *>("totalCard_purchase");
    StateNotify::inst().publish(QStringLiteral("refreshHomePage"));
    QApplication::processEvents();
    EXPECT_TRUE(before.isNull());
    EXPECT_EQ(cards(w)[0][0], "今日进货 1200.5");
    EXPECT_EQ(server.requestsTo(kPath).size(), 1);
}
