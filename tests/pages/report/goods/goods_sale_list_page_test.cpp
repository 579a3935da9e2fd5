/*
 * Tests the sales and purchase totals lists, which share one base page, through opening, paging,
 * sorting, filtering, export and the way into a goods' detail. The fixture's server builds its
 * rows from their number and raises its totals with every successful answer, so a shown figure
 * tells which answer it came from. The parameterised class runs a test once per side; the plain
 * fixture serves cases that concern one side or need both in turn. Most tests act on a page, wait
 * for the running number of requests and the end of loading, and then compare the request, the
 * widgets or the exported sheet.
 */
#include "pages/report/goods/goods_sale_list_page.h"

#include "forms/bill/common/screen_fixture.h"
#include "model/sent_request.h"
#include "pages/report/goods/goods_pur_info_page.h"
#include "pages/report/goods/goods_pur_list_page.h"
#include "pages/report/goods/goods_sale_info_page.h"
#include "support/test_paths.h"
#include "util/prefs.h"
#include "widgets/button/ex_button.h"
#include "widgets/date/date_scope_page_selector.h"
#include "widgets/date/two_date_selector.h"
#include "widgets/grid/form_grid_test_support.h"
#include "widgets/list/list_footer.h"
#include "widgets/list/super_selector.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"
#include "widgets/tab_bar/page_label_bar/scroll_page_bar.h"
#include "widgets/text/super_rich_text.h"

#include <QScrollBar>
#include <QTemporaryDir>

namespace {

// The envelope of a successful answer: retCode 0 with the payload under data. The failures in this
// fixture use -1 and carry no data.
Json okAnswer(Json data)
{
    return Json{{"retCode", 0}, {"msg", "ok"}, {"data", std::move(data)}};
}

// Goods i: code "G<i>", i bills, 2i pieces at 1.5 (3i), profit i - 1 on sales.
Json goodsRow(int i, bool sales)
{
    Json row{{"id", i},
             {"code", "G" + std::to_string(i)},
             {"name", "货品" + std::to_string(i)},
             {"photo", ""},
             {"unit_name", "个"},
             {"count", i},
             {"qty", 2 * i},
             {"price", 1.5},
             {"total", 3.0 * i}};
    // Profit and cost figures are sent for sales only. Profit is i - 1, so goods 1 gives a zero
    // and goods 2 a +1, which covers both the unsigned and the signed text.
    if (sales) {
        row["profit"] = i - 1;
        row["cost_price"] = 1.0;
        row["cost_total"] = 2.0 * i;
    }
    return row;
}

// Decoding fully lets times with blanks and colons and Chinese comments be compared as plain text.
// A missing key gives an empty string, the same as a key sent empty.
QString query(const StandinServer::Request &r, const char *key)
{
    return r.query.queryItemValue(QString::fromLatin1(key), QUrl::FullyDecoded);
}

// Tells a key that is sent empty from one that is not sent; the sort by "时间" sends desc with an
// empty value.
bool has(const StandinServer::Request &r, const char *key)
{
    return r.query.hasQueryItem(QString::fromLatin1(key));
}

// The name becomes part of the test's name, so it has to stay within the letters, digits and
// underscores googletest allows.
struct KindCase
{
    const char *name;
    bool purchase;
};

} // namespace

// Both totals pages in the phone layout against the stand-in; the clock stands at 2026-03-04
// 09:30. The server holds `rowsTotal` goods and answers their totals with every page.
class GoodsTotalListPageTest : public PhoneScreenFixture
{
protected:
    void SetUp() override
    {
        PhoneScreenFixture::SetUp();
        // The cost right is on by default here; the tests of the mask switch it off before opening
        // a page.
        Firm::data.viewCostPrice = true;
        // Filters and the button's place are kept in the preferences and would carry over from one
        // test to the next, changing the first request or the expected offsets.
        for (const QString &key :
             {GoodsTotalReport::kSaleFilterKey, GoodsTotalReport::kPurchaseFilterKey, GoodsTotalPageBase::kButtonKey})
            Prefs::getInstance().remove(key);
        // One handler serves both sides, with sales captured by value for each path. The counters
        // and switches belong to the fixture, so both paths share them.
        for (const bool sales : {true, false})
            server.on("GET", sales ? "report/goods_sale/list" : "report/goods_pur/list",
                      [this, sales](const StandinServer::Request &r) {
                          // A one-shot switch. The failed request returns before answers is
                          // raised, so failures do not move the figures: after two successes and a
                          // failure the next quantity is 7 + 2 = 9.
                          if (failNext) {
                              failNext = false;
                              return StandinServer::Reply::json(Json{{"retCode", -1}, {"msg", "服务忙"}});
                          }
                          const int page = query(r, "page").toInt(), size = query(r, "page_size").toInt();
                          Json ls = Json::array();
                          // Cuts the requested page out of goods 1 to rowsTotal. With 30 goods and
                          // size 20, page 2 runs from 21 to 30; with 40, page 3 would start at 41
                          // and stays empty.
                          for (int i = (page - 1) * size + 1; i <= std::min(rowsTotal, page * size); ++i)
                              ls.push_back(goodsRow(i, sales));
                          // The first answer gives a quantity of 7 and an amount of 70.5, the
                          // second 8 and 71.5. These totals are deliberately unrelated to the sum
                          // of the rows, so a page that added up its rows would be noticed.
                          Json data{{"count", 100 + answers},
                                    {"ls", std::move(ls)},
                                    {"qty", 7 + answers},
                                    {"total", 70.5 + answers},
                                    {"dual_qty", 0}};
                          if (sales)
                              data["profit"] = 12.25 + answers;
                          ++answers;
                          StandinServer::Reply reply = StandinServer::Reply::json(okAnswer(std::move(data)));
                          // exchange reads the switch and clears it in one step, so just this
                          // answer is held back and the next goes out at once.
                          reply.held = std::exchange(holdNext, false);
                          return reply;
                      });
    }

    static const char *path(bool purchase) { return purchase ? "report/goods_pur/list" : "report/goods_sale/list"; }

    // Opens the page through the router and returns it once its first load is over. Checking
    // loading() alone could succeed before the load has begun, so a request must have been seen
    // too. Each evaluation looks at the top page again.
    GoodsTotalPageBase *open(bool purchase)
    {
        if (purchase)
            (void)Routes::inst().to<GoodsPurListPage>({});
        else
            (void)Routes::inst().to<GoodsSaleListPage>({});
        GoodsTotalPageBase *page = nullptr;
        EXPECT_EVENTUALLY((page = qobject_cast<GoodsTotalPageBase *>(phoneTop())) && !page->loading() &&
                          !asked(purchase).isEmpty());
        return page;
    }

    // The requests to one side's list since the test began; the sizes the tests compare are
    // therefore running totals, with the opening load as the first.
    QList<StandinServer::Request> asked(bool purchase) const
    {
        return server.requestsTo(QString::fromLatin1(path(purchase)));
    }

    // Press and release at the widget's centre. The ASSERT leaves only this helper when the widget
    // is null: the failure is recorded and the test goes on.
    static void tap(QWidget *w)
    {
        ASSERT_NE(w, nullptr);
        QTest::mousePress(w, Qt::LeftButton, {}, w->rect().center());
        QTest::mouseRelease(w, Qt::LeftButton, {}, w->rect().center());
    }

    // Scrolls the rows to their end and waits for the page that asks for.
    void scrollToEnd(GoodsTotalPageBase *page, bool purchase, qsizetype requests)
    {
        // Waits for room to scroll, jumps to the end, and then expects the running total of
        // requests to equal the number passed in, not to grow by it.
        QScrollBar *bar = page->rowsView()->verticalScrollBar();
        // The rows last added are laid out: there is further to go.
        EXPECT_EVENTUALLY(bar->maximum() > bar->value());
        bar->setValue(bar->maximum());
        EXPECT_EVENTUALLY(asked(purchase).size() == requests && !page->loading());
    }

    // Collects the visible texts of that name without their markup. Hidden ones are skipped, so a
    // figure that is built but not shown does not count.
    static QStringList texts(QWidget *within, const QString &name)
    {
        QStringList out;
        for (auto *t : within->findChildren<SuperRichText *>(name))
            if (t->isVisibleTo(within))
                out << t->plainText();
        return out;
    }

    // Looks through the widgets of the whole application, so it does not matter under which parent
    // the sheet lives. That list has no useful order; sorting by height on the screen makes an
    // index mean the entry's place from the top.
    QList<QWidget *> sheetItems() const
    {
        QList<QWidget *> out;
        for (QWidget *w : QApplication::allWidgets())
            if (w->objectName() == u"goodsTotalSortItem" && w->isVisible())
                out << w;
        std::sort(out.begin(), out.end(),
                  [](QWidget *a, QWidget *b) { return a->mapToGlobal(QPoint()).y() < b->mapToGlobal(QPoint()).y(); });
        return out;
    }

    void chooseSort(GoodsTotalPageBase *page, int index, const QString &shot = {})
    {
        // Opens the sheet, waits for all its entries and for the end of the slide, and taps the
        // entry. The wait matters because a tap on a moving entry could miss it.
        tap(page->sortButton());
        EXPECT_EVENTUALLY_EQ(sheetItems().size(), page->sortTable().size());
        // The sheet hangs from the bar's lower edge once it has slid in.
        const int barBottom = page->sortButton()->parentWidget()->mapTo(root(), QPoint(0, 0)).y() +
                              page->sortButton()->parentWidget()->height();
        EXPECT_EVENTUALLY(!sheetItems().isEmpty() && sheetItems().first()->mapTo(root(), QPoint()).y() >= barBottom);
        if (!shot.isEmpty())
            picture(shot);
        // Fetched again after the slide, so the tapped widgets are those now on screen.
        const QList<QWidget *> items = sheetItems();
        ASSERT_GT(items.size(), index);
        tap(items[index]);
    }

    void picture(const QString &name) const
    {
        // A few rounds of events let pending layouts and animations take effect before the grab.
        // The image is only saved, not compared.
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        root()->grab().save(artefactPath(name + QStringLiteral(".png")));
    }

    void TearDown() override
    {
        // Lets a reply that a test left held go out while the fixture still stands, before the
        // base class takes it down.
        server.releaseHeld();
        PhoneScreenFixture::TearDown();
    }

    // Read at every answer, so a test sets it before opening the page.
    int rowsTotal = 5;
    // The number of successful answers so far, added to the totals.
    int answers = 0;
    // Fails the next list request on either side, then resets itself.
    bool failNext = false;
    // Holds back the next successful answer until releaseHeld().
    bool holdNext = false;
};

// Adds the side as a parameter and nothing else, so its tests have the whole fixture at hand.
class GoodsTotalKindTest : public GoodsTotalListPageTest, public ::testing::WithParamInterface<KindCase>
{
};

INSTANTIATE_TEST_SUITE_P(Kinds, GoodsTotalKindTest,
                         ::testing::Values(KindCase{"sales", false}, KindCase{"purchase", true}),
                         [](const auto &info) { return std::string(info.param.name); });

// Opening: the filter remembered under the page's key (by either side) is used, but its period
// never is: the page asks for today, 00:00:00 to 23:59:59, even under a date format whose text
// with a 12-hour time cannot be read back. The date bar starts with the seven days up to today.
TEST_P(GoodsTotalKindTest, OpensOnTodayWithTheRememberedFilter)
{
    const bool purchase = GetParam().purchase;
    configScope->change([](FirmConfigValues &v) {
        v.dateFormat = QStringLiteral("dd/MM/yyyy");
        v.timeFormat = QStringLiteral("hh:mm a");
    });
    // The remembered filter joins a comment, which must be sent, with a period in January 2025,
    // which must not. It is stored before open() because the page reads it while opening.
    ReportDrawerData remembered;
    remembered.comment = QStringLiteral("老客户");
    remembered.begDate = QDateTime(QDate(2025, 1, 1), QTime(0, 0));
    remembered.endDate = QDateTime(QDate(2025, 1, 31), QTime(23, 59, 59));
    Prefs::getInstance().putObject(GoodsTotalReport::filterKey(purchase), remembered.toJson());

    GoodsTotalPageBase *page = open(purchase);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(asked(purchase).size(), 1);
    const StandinServer::Request first = asked(purchase).first();
    EXPECT_EQ(query(first, "start_time"), QStringLiteral("2026-03-04 00:00:00.000"));
    EXPECT_EQ(query(first, "end_time"), QStringLiteral("2026-03-04 23:59:59.000"));
    EXPECT_EQ(query(first, "comment"), QStringLiteral("老客户"));
    EXPECT_EQ(query(first, "page"), QStringLiteral("1"));
    EXPECT_EQ(query(first, "page_size"), QStringLiteral("20"));
    EXPECT_EQ(query(first, "expand_sku"), QStringLiteral("false"));
    // Before a sort is chosen neither direction is sent, although the model already stands at
    // entry 0.
    EXPECT_FALSE(has(first, "asc") || has(first, "desc")) << sentItems(first).join(u'&').toStdString();

    QStringList titles;
    for (const DateScopeEntry &e : page->dateEntries())
        titles << e.title;
    // Seven days ending on 4 March 2026; as February has 28 days that year, the bar begins with
    // the 26th.
    EXPECT_EQ(titles, (QStringList{"26号", "27号", "28号", "1号", "2号", "3号", "今日"}));
    EXPECT_EQ(page->dateBar()->scopeList().size(), 7);
    // The text follows the firm's dd/MM/yyyy, while the request above keeps its fixed form
    // whatever that format is.
    EXPECT_EQ(page->periodText(*page->model()->drawerData), QStringLiteral("(04/03/2026 至 04/03/2026)"));
    EXPECT_EQ(page->rowWidgets().size(), 5);
    picture(purchase ? QStringLiteral("goods_pur_list_page") : QStringLiteral("goods_sale_list_page"));
}

// Full pages keep paging; the empty page after them ends the list, whose footer then counts it.
TEST_P(GoodsTotalKindTest, FullPagesKeepPagingAndAnEmptyOneEndsTheList)
{
    const bool purchase = GetParam().purchase;
    // An exact multiple of the page size: page 2 is full as well, so only the empty page 3 can
    // tell the page that the list is over.
    rowsTotal = 40;
    GoodsTotalPageBase *page = open(purchase);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->rows().size(), 20);
    EXPECT_FALSE(page->allLoaded());
    // While more may follow, the footer must not yet present the loaded rows as the total.
    EXPECT_NE(page->footer()->shownText(), QStringLiteral("全部共20条数据"));

    scrollToEnd(page, purchase, 2);
    EXPECT_EQ(query(asked(purchase).last(), "page"), QStringLiteral("2"));
    EXPECT_EQ(page->rows().size(), 40);
    EXPECT_FALSE(page->allLoaded());

    scrollToEnd(page, purchase, 3);
    EXPECT_EQ(query(asked(purchase).last(), "page"), QStringLiteral("3"));
    EXPECT_TRUE(page->allLoaded());
    EXPECT_EQ(page->rowWidgets().size(), 40);
    EXPECT_EVENTUALLY_EQ(page->footer()->shownText(), QStringLiteral("全部共40条数据"));

    // Nothing more is asked once the list is complete.
    page->rowsView()->verticalScrollBar()->setValue(0);
    // The bar was moved to 0 first, so this is a real arrival at the end; with the list complete
    // it must not lead to a fourth request.
    page->rowsView()->verticalScrollBar()->setValue(page->rowsView()->verticalScrollBar()->maximum());
    QApplication::processEvents();
    EXPECT_EQ(asked(purchase).size(), 3);
}

// A sort choice goes with its reload and with every request after it (later pages, a period
// change); the same entry again reverses it, and "时间" sends its empty key.
TEST_F(GoodsTotalListPageTest, APageAfterASortChoiceKeepsItsOrder)
{
    // Page 1 has 20 rows and page 2 the remaining 10, which leaves one later page to carry the
    // order.
    rowsTotal = 30;
    GoodsTotalPageBase *page = open(false);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->model()->sortIndex, 0);

    // The first choice of an entry sorts descending and starts again at page 1.
    chooseSort(page, 1);
    EXPECT_EVENTUALLY(asked(false).size() == 2 && !page->loading());
    EXPECT_EQ(query(asked(false).last(), "desc"), QStringLiteral("qty"));
    EXPECT_EQ(query(asked(false).last(), "page"), QStringLiteral("1"));
    EXPECT_EQ(page->model()->sortIndex, 1);
    EXPECT_FALSE(page->model()->sortAsc);
    const auto *sortName = page->sortButton()->findChild<QLabel *>(QStringLiteral("goodsTotalSortTitle"));
    ASSERT_NE(sortName, nullptr);
    EXPECT_EQ(sortName->text(), QStringLiteral("数量"));
    // The rows show the chosen measure at the right, and the measures line leaves it out.
    QWidget *firstRow = page->rowWidgets().value(0);
    ASSERT_NE(firstRow, nullptr);
    // Goods 1 has 2 pieces for 3 and a profit of 0. With the quantity chosen, it moves to the sort
    // value and the measures line keeps amount and profit.
    EXPECT_EQ(texts(firstRow, QStringLiteral("goodsTotalSortValue")), QStringList{QStringLiteral("2\n数量")});
    EXPECT_EQ(texts(firstRow, QStringLiteral("goodsTotalMeasures")), QStringList{QStringLiteral("金额：3   毛利：0")});

    // The third request: after the opening load and the sort reload comes page 2. It must repeat
    // the order without stepping the sort again.
    scrollToEnd(page, false, 3);
    const StandinServer::Request second = asked(false).last();
    EXPECT_EQ(query(second, "page"), QStringLiteral("2"));
    EXPECT_EQ(query(second, "desc"), QStringLiteral("qty"));
    EXPECT_FALSE(has(second, "asc"));
    EXPECT_EQ(page->model()->sortIndex, 1);
    EXPECT_FALSE(page->model()->sortAsc);

    // A period change (a tap on the day at the bar's left) reloads in the same order.
    EXPECT_EVENTUALLY(page->dateBar()->pageBar() != nullptr);
    ScrollPageBar *days = page->dateBar()->pageBar();
    // Half an item's width from the left edge is the middle of the first day in view.
    const QPoint leftDay(int(days->itemWidth() / 2), days->height() / 2);
    QTest::mousePress(days, Qt::LeftButton, {}, leftDay);
    QTest::mouseRelease(days, Qt::LeftButton, {}, leftDay);
    EXPECT_EVENTUALLY(asked(false).size() == 4 && !page->loading());
    const StandinServer::Request day = asked(false).last();
    // Which day it is depends on the bar's position, so the check is only that it is not today,
    // yet still begins at midnight.
    EXPECT_NE(query(day, "start_time"), QStringLiteral("2026-03-04 00:00:00.000"));
    EXPECT_TRUE(query(day, "start_time").endsWith(QStringLiteral(" 00:00:00.000")));
    EXPECT_EQ(query(day, "page"), QStringLiteral("1"));
    EXPECT_EQ(query(day, "desc"), QStringLiteral("qty"));

    struct Step
    {
        int entry;
        const char *dir;
        const char *key;
    };
    // The steps build on the state so far: entry 1 is already descending and turns to ascending,
    // entry 0 is new and starts descending with an empty key, and entry 4 starts descending by
    // profit.
    for (const Step &s : {Step{1, "asc", "qty"}, Step{0, "desc", ""}, Step{4, "desc", "profit"}}) {
        SCOPED_TRACE(s.entry);
        const qsizetype before = asked(false).size();
        EXPECT_EVENTUALLY(!page->loading());
        chooseSort(page, s.entry, s.entry == 1 ? QStringLiteral("goods_sale_list_sort_sheet") : QString());
        EXPECT_EVENTUALLY(asked(false).size() == before + 1 && !page->loading());
        const StandinServer::Request r = asked(false).last();
        // The presence of the key is checked on its own, because for entry 0 the value is empty
        // and would match a missing key too.
        EXPECT_TRUE(has(r, s.dir)) << sentItems(r).join(u'&').toStdString();
        EXPECT_EQ(query(r, s.dir), QString::fromLatin1(s.key));
        EXPECT_EQ(query(r, "page"), QStringLiteral("1"));
    }
    EXPECT_EQ(page->model()->sortIndex, 4);
    // The second row is goods 2 with a profit of 2 - 1, shown with its plus sign.
    EXPECT_EQ(texts(page->rowWidgets().value(1), QStringLiteral("goodsTotalSortValue")),
              QStringList{QStringLiteral("+1\n毛利")});
}

// The sales card shows the last reload's answer: a later page leaves it, a failed reload too.
// The purchase card keeps copies of a reload's figures, while its export totals follow the last
// answer, none after a failure.
TEST_P(GoodsTotalKindTest, TheCardFollowsReloadsOnly)
{
    const bool purchase = GetParam().purchase;
    configScope->change([](FirmConfigValues &v) { v.currency = QStringLiteral("¥"); });
    // Leaves a second page to load, whose answer carries a quantity of 8 against the 7 of the
    // opening.
    rowsTotal = 30;
    GoodsTotalPageBase *page = open(purchase);
    ASSERT_NE(page, nullptr);
    const QStringList first = purchase ? QStringList{"进货数量\n7", "进货总额\n¥70.5"}
                                       : QStringList{"销售数量\n7", "销售总额\n¥70.5", "销售毛利\n¥12.25"};
    EXPECT_EQ(texts(page->card(), QStringLiteral("goodsTotalFigure")), first);

    scrollToEnd(page, purchase, 2);
    EXPECT_EQ(texts(page->card(), QStringLiteral("goodsTotalFigure")), first);
    ASSERT_TRUE(page->lastAnswer().has_value());
    // Here the sides differ: on the purchase side the stored answer is that of page 2, on the
    // sales side still that of the opening, though both cards show the first figures.
    EXPECT_EQ(GoodsTotalPageBase::numberOf(*page->lastAnswer(), QStringLiteral("qty")), purchase ? 8 : 7);

    // A failed reload empties the list and keeps the card.
    failNext = true;
    (void)page->loadData(true);
    EXPECT_EVENTUALLY(asked(purchase).size() == 3 && !page->loading());
    EXPECT_TRUE(page->rows().isEmpty());
    EXPECT_EQ(texts(page->card(), QStringLiteral("goodsTotalFigure")), first);
    // After the failure the sales page still has its stored answer and the purchase page has none.
    EXPECT_EQ(page->lastAnswer().has_value(), !purchase);
    if (purchase) {
        // Without an answer the sheet still ends in a totals line, filled with zeros.
        const QList<ExcelRow> sheet = GoodsPurListPage::sheetRows(page->rows(), page->lastAnswer(), QString(), true);
        EXPECT_EQ(sheet.last(), (ExcelRow{QStringLiteral("合计"), std::monostate{}, qint64(0), 0.0, 0.0, 0.0}));
    }

    // The next reload's answer is the card's.
    (void)page->loadData(true);
    // The fourth request is the third success, since the failure did not count, so the quantity is
    // 7 + 2 = 9.
    EXPECT_EVENTUALLY(asked(purchase).size() == 4 && !page->loading());
    EXPECT_EQ(texts(page->card(), QStringLiteral("goodsTotalFigure")).first(),
              purchase ? QStringLiteral("进货数量\n9") : QStringLiteral("销售数量\n9"));
}

// The purchase totals line: the average price is the amount over the quantity at the price
// decimals, 0 without a quantity; without the cost right every price and amount is 0.
TEST_F(GoodsTotalListPageTest, PurchaseTotalsLineAveragesTheAnswer)
{
    // The second row has no price and no amount, to test that missing figures are read as 0.
    const QList<Json> rows{goodsRow(1, false), Json{{"code", "X"}, {"name", "无价"}, {"count", 1}, {"qty", 1}}};
    struct Case
    {
        const char *name;
        Json answer;
        bool cost;
        ExcelRow totals;
    };
    // 10 over 3 gives 3.33 at two decimals. A quantity of 0 must give a price of 0 instead of a
    // division by zero, and the amount of 10 stays.
    const Case cases[] = {
        {"normal", Json{{"count", 4}, {"qty", 3}, {"total", 10}}, true,
         ExcelRow{QStringLiteral("合计"), std::monostate{}, qint64(4), 3.0, 3.33, 10.0}},
        {"zero quantity", Json{{"count", 2}, {"qty", 0}, {"total", 10}}, true,
         ExcelRow{QStringLiteral("合计"), std::monostate{}, qint64(2), 0.0, 0.0, 10.0}},
        {"missing figures", Json::object(), true,
         ExcelRow{QStringLiteral("合计"), std::monostate{}, qint64(0), 0.0, 0.0, 0.0}},
        {"no cost right", Json{{"count", 4}, {"qty", 3}, {"total", 10}}, false,
         ExcelRow{QStringLiteral("合计"), std::monostate{}, qint64(4), 3.0, 0.0, 0.0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QList<ExcelRow> sheet = GoodsPurListPage::sheetRows(rows, c.answer, QStringLiteral("(全部时间)"), c.cost);
        // Title, blank, header, two goods, blank and totals make seven lines, so the goods are at
        // indexes 3 and 4 and the totals at 6.
        ASSERT_EQ(sheet.size(), 7);
        EXPECT_EQ(sheet[6], c.totals);
        // Goods 1 is 2 pieces at 1.5, so 3; without the cost right both are 0 while count and
        // quantity remain.
        const double price = c.cost ? 1.5 : 0, amount = c.cost ? 3 : 0;
        EXPECT_EQ(sheet[3], (ExcelRow{QStringLiteral("G1"), QStringLiteral("货品1"), qint64(1), 2.0, price, amount}));
        // A row without a price counts it 0.
        EXPECT_EQ(sheet[4], (ExcelRow{QStringLiteral("X"), QStringLiteral("无价"), qint64(1), 1.0, 0.0, 0.0}));
    }
}

// Without the cost right the page's masked value reads "***" in the card, the measures line and
// the sort value; the exports, read back, carry 0 there.
TEST_P(GoodsTotalKindTest, WithoutTheCostRightTheMaskedValueIsHiddenAndExportedAsZero)
{
    const bool purchase = GetParam().purchase;
    Firm::data.viewCostPrice = false;
    // Three rows are a short page, so the list is complete and the export goes ahead without
    // asking first.
    rowsTotal = 3;
    GoodsTotalPageBase *page = open(purchase);
    ASSERT_NE(page, nullptr);
    const QStringList card = texts(page->card(), QStringLiteral("goodsTotalFigure"));
    ASSERT_EQ(card.size(), purchase ? 2 : 3);
    EXPECT_EQ(card.last(), purchase ? QStringLiteral("进货总额\n***") : QStringLiteral("销售毛利\n***"));
    // The row of goods 2: 4 pieces in 2 bills for 6. Sales hide only the profit, purchases the
    // amount.
    QWidget *row = page->rowWidgets().value(1);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(texts(row, QStringLiteral("goodsTotalMeasures")),
              QStringList{purchase ? QStringLiteral("数量：4   笔数：2   金额：***")
                                   : QStringLiteral("数量：4   金额：6   毛利：***")});
    // Picks the entry whose value is masked: the amount is entry 3 on the purchase side, the
    // profit entry 4 on the sales side.
    chooseSort(page, purchase ? 3 : 4);
    EXPECT_EVENTUALLY(asked(purchase).size() == 2 && !page->loading());
    EXPECT_EQ(texts(page->rowWidgets().value(1), QStringLiteral("goodsTotalSortValue")),
              QStringList{purchase ? QStringLiteral("***\n金额") : QStringLiteral("***\n毛利")});

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("totals.xlsx"));
    // The answer to the export's question for a file is prepared before the tap, because the
    // export takes it as it runs.
    ui->answerRoute(file);
    tap(page->exportButton());
    EXPECT_EVENTUALLY(QFileInfo::exists(file));
    // The file can exist before it is completely written, so the tip is awaited as well before it
    // is read back.
    EXPECT_EVENTUALLY(!ui->tips.isEmpty());
    const auto sheet = readXlsxWithOpenpyxl(file);
    ASSERT_TRUE(sheet.has_value());
    // Lines read back may be shorter than the column asked for; such a cell counts as empty
    // instead of reading past the end.
    const auto cell = [&sheet](size_t r, size_t c) { return (*sheet)[r].size() > c ? (*sheet)[r][c] : std::nullopt; };
    if (purchase) {
        ASSERT_EQ(sheet->size(), size_t(8));
        EXPECT_EQ(cell(0, 0), QStringLiteral("货品进货统计"));
        EXPECT_EQ(cell(0, 1), QStringLiteral("(2026-03-04 至 2026-03-04)"));
        EXPECT_EQ(cell(2, 5), QStringLiteral("金额"));
        EXPECT_EQ(cell(3, 0), QStringLiteral("G1"));
        EXPECT_EQ(cell(3, 2).value_or(QString()).toDouble(), 1);
        for (size_t r : {size_t(3), size_t(4), size_t(5), size_t(7)}) {
            EXPECT_EQ(cell(r, 4).value_or(QString()).toDouble(), 0) << r;
            EXPECT_EQ(cell(r, 5).value_or(QString()).toDouble(), 0) << r;
        }
        // 8 is the total of the second answer, the one after the sort (7 + 1), and not the sum of
        // the rows, 2 + 4 + 6 = 12.
        EXPECT_EQ(cell(7, 3).value_or(QString()).toDouble(), 8);
    } else {
        // The sales sheet's header is found by its 货号 title and the columns by theirs, so the
        // check does not depend on how many lines stand above or on the column order.
        int header = -1;
        for (size_t r = 0; r < sheet->size(); ++r)
            if (cell(r, 0) == QStringLiteral("货号"))
                header = int(r);
        ASSERT_GE(header, 0);
        const std::vector<std::optional<QString>> &titles = (*sheet)[size_t(header)];
        const int profit = sheetColumn(titles, "毛利"), amount = sheetColumn(titles, "金额");
        ASSERT_GE(profit, 0);
        ASSERT_GE(amount, 0);
        for (size_t r = size_t(header) + 1; r <= size_t(header) + 3; ++r) {
            EXPECT_EQ(cell(r, size_t(profit)).value_or(QString()).toDouble(), 0) << r;
            // The amount has to stay above 0, which shows that only the profit is blanked and not
            // the whole line.
            EXPECT_GT(cell(r, size_t(amount)).value_or(QString()).toDouble(), 0) << r;
        }
    }
}

// A reset in the filter drawer clears the period: the reload asks for all time, and the exports'
// period text says so.
TEST_P(GoodsTotalKindTest, AFilterResetClearsThePeriod)
{
    const bool purchase = GetParam().purchase;
    GoodsTotalPageBase *page = open(purchase);
    ASSERT_NE(page, nullptr);
    // The drawer opens over the page, so the reset button is awaited before it is tapped. The page
    // was opened on today, so the absent time keys below can only come from the reset.
    tap(page->filterAction());
    QWidget *reset = nullptr;
    EXPECT_EVENTUALLY((reset = visible(QStringLiteral("reportFilterReset"))) != nullptr);
    picture(QStringLiteral("goods_total_filter"));
    tap(reset);
    EXPECT_EVENTUALLY(asked(purchase).size() == 2 && !page->loading());
    EXPECT_FALSE(has(asked(purchase).last(), "start_time"));
    EXPECT_FALSE(has(asked(purchase).last(), "end_time"));
    EXPECT_EQ(GoodsTotalPageBase::periodText(*page->model()->drawerData), QStringLiteral("(全部时间)"));
}

// The export button: 10 from the right and the bottom of the body with nothing stored; dragged
// past an edge it stops half outside; its place is kept for both pages under one key.
TEST_F(GoodsTotalListPageTest, TheExportButtonDragsWithinTheBodyAndKeepsItsPlace)
{
    GoodsTotalPageBase *page = open(false);
    ASSERT_NE(page, nullptr);
    QWidget *body = page->body();
    QWidget *button = page->exportButton();
    ASSERT_NE(button, nullptr);
    // QRect's bottomRight lies one pixel inside the true edge; adding one each way makes it
    // comparable with the body's width and height.
    EXPECT_EVENTUALLY_EQ(button->geometry().bottomRight() + QPoint(1, 1),
                         QPoint(body->width() - 10, body->height() - 10));

    // Drags by the given distance in ten steps from the button's centre. The moves are built by
    // hand so that they carry the left button as held down, and the ring must be there before the
    // release.
    const auto drag = [&](QPoint by) {
        const QPoint from = button->rect().center();
        QTest::mousePress(button, Qt::LeftButton, {}, from);
        for (int step = 1; step <= 10; ++step) {
            const QPoint at = from + by * step / 10;
            QMouseEvent move(QEvent::MouseMove, at, button->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, {});
            QApplication::sendEvent(button, &move);
        }
        EXPECT_NE(body->findChild<QWidget *>(QStringLiteral("goodsTotalExportRing")), nullptr);
        QTest::mouseRelease(button, Qt::LeftButton, {}, from + by);
    };
    struct Case
    {
        const char *name;
        QPoint by;
        QPointF offsets;
    };
    // Offsets are measured from the right and bottom edges, so dragging left and up makes them
    // grow: 10 + 40 = 50 and 10 + 50 = 60. The limits of -30 and size - 30 put half of a 60 pixel
    // button outside.
    const QSize size = body->size();
    const Case cases[] = {
        {"a little up and left, from 10 and 10", QPoint(-40, -50), QPointF(50, 60)},
        {"past the bottom right", QPoint(500, 900), QPointF(-30, -30)},
        {"past the top left", QPoint(-900, -2000), QPointF(size.width() - 30, size.height() - 30)},
    };
    // The drags follow one another on the same page, each starting where the last one ended.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        drag(c.by);
        const QPointF expected = c.offsets;
        EXPECT_EQ(page->buttonOffsets(), expected);
        EXPECT_EQ(button->geometry().bottomRight() + QPoint(1, 1),
                  QPoint(int(size.width() - expected.x()), int(size.height() - expected.y())));
    }
    picture(QStringLiteral("goods_total_button_moved"));
    const QPointF kept = page->buttonOffsets();
    // The page is gone before the preferences are read, so the place is proved to outlive it; the
    // purchase page then starts from the same offsets.
    const QPointer<GoodsTotalPageBase> closing(page);
    Routes::inst().back();
    EXPECT_EVENTUALLY(closing.isNull());
    const std::optional<Json> stored = Prefs::getInstance().getObject(GoodsTotalPageBase::kButtonKey);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(*stored, (Json{{"x", kept.x()}, {"y", kept.y()}}));

    GoodsTotalPageBase *purchase = open(true);
    ASSERT_NE(purchase, nullptr);
    EXPECT_EQ(purchase->buttonOffsets(), kept);
}

// A row opens the goods' detail with its id, code, name and photo and the page's own model, so
// that the detail reports under the same filter and period.
TEST_P(GoodsTotalKindTest, ARowOpensItsDetailWithThePagesModel)
{
    const bool purchase = GetParam().purchase;
    GoodsTotalPageBase *page = open(purchase);
    ASSERT_NE(page, nullptr);
    // The third row is goods 3. The two sides are checked apart because their detail pages are
    // different types.
    tap(page->rowWidgets().value(2));
    if (purchase) {
        GoodsPurInfoPage *detail = nullptr;
        EXPECT_EVENTUALLY((detail = qobject_cast<GoodsPurInfoPage *>(phoneTop())) != nullptr);
        ASSERT_NE(detail, nullptr);
        EXPECT_EQ(detail->args().goodsId, 3);
        EXPECT_EQ(detail->args().goodsCode, QStringLiteral("G3"));
        EXPECT_EQ(detail->args().goodsName, QStringLiteral("货品3"));
        // The same object, not an equal one: a change of filter in the detail is also seen by this
        // list.
        EXPECT_EQ(detail->args().model, page->model());
    } else {
        GoodsSaleInfoPage *detail = nullptr;
        EXPECT_EVENTUALLY((detail = qobject_cast<GoodsSaleInfoPage *>(phoneTop())) != nullptr);
        ASSERT_NE(detail, nullptr);
        EXPECT_EQ(detail->args().goodsId, 3);
        EXPECT_EQ(detail->args().goodsCode, QStringLiteral("G3"));
        EXPECT_EQ(detail->args().goodsName, QStringLiteral("货品3"));
        EXPECT_EQ(detail->args().photo, QString());
        EXPECT_EQ(detail->args().model, page->model());
    }
}

// The sales search: the chosen goods' detail opens above the picker, which stays open, without
// the page's model; back returns to the picker. The purchase picker closes with the choice and
// its detail takes the page's model.
TEST_P(GoodsTotalKindTest, AGoodsFoundBySearchOpensItsDetail)
{
    const bool purchase = GetParam().purchase;
    // One goods is enough for the picker; its id of 8 is outside the list's 1 to 5, so the detail
    // can only have come from the search.
    server.onJson("GET", "base/goods/list",
                  okAnswer(Json::array({Json{{"id", 8}, {"code", "B8"}, {"name", "保温杯"}, {"status", 1}}})));
    GoodsTotalPageBase *page = open(purchase);
    ASSERT_NE(page, nullptr);
    tap(page->searchAction());
    SuperSelector *picker = nullptr;
    // Waits for the picker and for its row, since the goods arrive after it has opened.
    EXPECT_EVENTUALLY((picker = qobject_cast<SuperSelector *>(phoneTop())) != nullptr &&
                      picker->list()->rowCount() == 1);
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->list()->rowText(0), QStringLiteral("B8保温杯"));
    const QList<StandinServer::Request> lists = server.requestsTo(QStringLiteral("base/goods/list"));
    ASSERT_FALSE(lists.isEmpty());
    EXPECT_EQ(query(lists.first(), "page_size"), QStringLiteral("30"));
    EXPECT_TRUE(has(lists.first(), "default_lvl_id"));
    // The row is hit through its rectangle in the list's viewport, the coordinates the click is
    // sent in.
    const QRect row = picker->list()->rowRect(0);
    QTest::mouseClick(picker->list()->viewport(), Qt::LeftButton, {}, row.center());
    if (purchase) {
        GoodsPurInfoPage *detail = nullptr;
        EXPECT_EVENTUALLY((detail = qobject_cast<GoodsPurInfoPage *>(phoneTop())) != nullptr);
        ASSERT_NE(detail, nullptr);
        EXPECT_EQ(detail->args().goodsId, 8);
        EXPECT_EQ(detail->args().model, page->model());
        // Going back shows what lay under the detail: the totals page here, as the picker has
        // closed; the sales branch finds the picker instead.
        Routes::inst().back();
        EXPECT_EVENTUALLY(phoneTop() == page);
    } else {
        GoodsSaleInfoPage *detail = nullptr;
        EXPECT_EVENTUALLY((detail = qobject_cast<GoodsSaleInfoPage *>(phoneTop())) != nullptr);
        ASSERT_NE(detail, nullptr);
        EXPECT_EQ(detail->args().goodsId, 8);
        EXPECT_EQ(detail->args().goodsName, QStringLiteral("保温杯"));
        EXPECT_NE(detail->args().model, page->model());
        Routes::inst().back();
        EXPECT_EVENTUALLY(phoneTop() == picker);
    }
}

// A sort chosen while a page loads waits for that load, whose rows are then dropped; only the
// request that carries the choice steps the model's sort.
TEST_F(GoodsTotalListPageTest, ASortChosenDuringALoadRunsAfterItAndDropsItsRows)
{
    rowsTotal = 30;
    GoodsTotalPageBase *page = open(false);
    ASSERT_NE(page, nullptr);
    // Switched on after the opening load, so it catches page 2. The scroll below asks for that
    // page and leaves the list in its loading state.
    holdNext = true;
    QScrollBar *bar = page->rowsView()->verticalScrollBar();
    EXPECT_EVENTUALLY(bar->maximum() > 0);
    bar->setValue(bar->maximum());
    EXPECT_EVENTUALLY(asked(false).size() == 2 && page->loading());

    chooseSort(page, 1);
    // The sheet closes at once although the choice has to wait.
    EXPECT_EVENTUALLY(sheetItems().isEmpty());
    // With page 2 still held, no second request may run beside it, and the model's sort must not
    // have moved yet.
    EXPECT_EQ(asked(false).size(), 2);
    EXPECT_EQ(page->model()->sortIndex, 0);

    server.releaseHeld();
    EXPECT_EVENTUALLY(asked(false).size() == 3 && !page->loading());
    const StandinServer::Request r = asked(false).last();
    EXPECT_EQ(query(r, "page"), QStringLiteral("1"));
    EXPECT_EQ(query(r, "desc"), QStringLiteral("qty"));
    EXPECT_EQ(page->model()->sortIndex, 1);
    // 20 rows, not 30: the ten rows of the held page 2 were not added to the newly sorted first
    // page. The page number of 2 is that of the next page to ask for.
    EXPECT_EQ(page->rows().size(), 20);
    EXPECT_EQ(page->rowWidgets().size(), 20);
    EXPECT_EQ(page->paging().pageNum, 2);
}

// An export of a list not wholly loaded asks first; without a yes nothing is written. With it the
// loaded rows go out, read back with openpyxl.
TEST_P(GoodsTotalKindTest, AnIncompleteExportAsksFirst)
{
    const bool purchase = GetParam().purchase;
    // 20 of 30 rows are loaded after opening, so the list is incomplete when the export is tapped.
    rowsTotal = 30;
    GoodsTotalPageBase *page = open(purchase);
    ASSERT_NE(page, nullptr);
    ASSERT_FALSE(page->allLoaded());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("part.xlsx"));

    // The purchase page asks in its own dialog; the sales export asks through the spreadsheet model.
    tap(page->exportButton());
    // The purchase question is answered with no here; the sales one is only recorded, with no yes
    // prepared.
    if (purchase) {
        EXPECT_EQ(
            question(),
            QStringLiteral("数据没有加载完全，可向下滑动全部数据后再试。\n\n确认将列表数据转为excel文件进行分享吗?"));
        answerQuestion(false);
    } else {
        EXPECT_EVENTUALLY_EQ(ui->confirms.size(), qsizetype(1));
    }
    QApplication::processEvents();
    // Without a yes the export must not even reach the question for a file.
    EXPECT_TRUE(ui->routes.isEmpty());

    // The sales answer is laid ready before the tap, while the purchase dialog exists only after
    // it and is answered then.
    ui->answerRoute(file);
    if (!purchase)
        ui->answerConfirm(true);
    tap(page->exportButton());
    if (purchase)
        answerQuestion(true);
    EXPECT_EVENTUALLY(QFileInfo::exists(file));
    EXPECT_EVENTUALLY(!ui->tips.isEmpty());
    const auto sheet = readXlsxWithOpenpyxl(file);
    ASSERT_TRUE(sheet.has_value());
    int dataRows = 0;
    // Counts the lines whose first cell begins with G, the goods codes; the title, the header and
    // the totals line begin otherwise.
    for (const auto &line : *sheet)
        if (!line.empty() && line[0] && line[0]->startsWith(u'G'))
            ++dataRows;
    EXPECT_EQ(dataRows, 20);
    if (purchase) {
        // Title, blank, header, 20 rows, blank, totals of the last answer: 70.5 over 7 at 2 decimals.
        ASSERT_EQ(sheet->size(), size_t(25));
        EXPECT_EQ((*sheet)[24][0], QStringLiteral("合计"));
        EXPECT_EQ((*sheet)[24][4].value_or(QString()).toDouble(), 10.07);
        EXPECT_EQ((*sheet)[24][5].value_or(QString()).toDouble(), 70.5);
        EXPECT_EQ((*sheet)[3][4].value_or(QString()).toDouble(), 1.5);
    }
}

// A stored place missing a key, or holding something else than a number there, gives 10 for it.
TEST_F(GoodsTotalListPageTest, AStoredPlaceWithoutAKeyUsesTenForIt)
{
    struct Case
    {
        const char *name;
        Json stored;
        QPointF offsets;
    };
    // The two keys are read independently: one that is missing or not a number falls back to 10
    // without spoiling the other. A value that is not a map falls back for both.
    const Case cases[] = {
        {"right only", Json{{"x", 40}}, QPointF(40, 10)},
        {"bottom only", Json{{"y", 25.5}}, QPointF(10, 25.5)},
        {"a text for the right", Json{{"x", "far"}, {"y", 30}}, QPointF(10, 30)},
        {"not a map", Json::array({1, 2}), QPointF(10, 10)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Stored before open(), as the page takes its place from the preferences when it opens.
        Prefs::getInstance().putObject(GoodsTotalPageBase::kButtonKey, c.stored);
        GoodsTotalPageBase *page = open(true);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->buttonOffsets(), c.offsets);
        const QPointer<GoodsTotalPageBase> closing(page);
        Routes::inst().back();
        // The old page has to be gone before the next case: open() accepts any totals page on top,
        // and the requests of earlier cases already satisfy its other condition.
        EXPECT_EVENTUALLY(closing.isNull());
    }
}
