/*
 * Exercises the goods detail page from opening to leaving it: the requests it sends, the figures
 * and bill rows it shows, paging, period choice, sorting and the pages reached by a tap. Most
 * tests use the sales side, and table-driven ones run the purchase side through the same steps.
 * The fixture owns the server, the opener's filter model and the switches that shape the next
 * answers, so a switch is set before the action that triggers the request. Because answers arrive
 * through the event loop, results are awaited with the EXPECT_EVENTUALLY macros before widgets are
 * read. The desktop class repeats the row tap with a recording bill form factory.
 */
#include "pages/report/goods/goods_sale_info_page.h"

#include "pages/base/goods/goods_info_page.h"
#include "pages/bill/info/bill_info_page.h"
#include "pages/report/goods/goods_info_detail_fixture.h"
#include "pages/report/goods/goods_tp_total_page.h"
#include "util/pub_function.h"
#include "util/time_utils.h"
#include "widgets/button/ex_button.h"
#include "widgets/date/date_scope_page_selector.h"
#include "widgets/date/period_pages_view.h"
#include "widgets/date/two_date_selector.h"
#include "widgets/list/list_footer.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"
#include "widgets/route/bill_form_args.h"

#include <QScrollBar>

using ReportPageSupport::allTimeOf;
using ReportPageSupport::okAnswer;
using ReportPageSupport::presetOf;
using ReportPageSupport::query;
using ReportPageSupport::swipe;
using ReportPageSupport::tap;

using GoodsSaleInfoPageTest = GoodsInfoDetailFixture;

// This is the full picture of a normal opening; the later tests change one condition each and lean
// on the same three bills and three SKU lines.
TEST_F(GoodsSaleInfoPageTest, ShowsTheFiguresTheLinesAndTheBillsOfTheOpenersPeriod)
{
    GoodsInfoDetailPage *page = open(Side::sale);
    ASSERT_NE(page, nullptr);
    EXPECT_EVENTUALLY_EQ(page->historyRows().size(), qsizetype(3));
    // Compared by pointer: the page works on the opener's own model and not on a copy, which is
    // what lets a period picked here reach the opener.
    EXPECT_EQ(page->totalModel(), model);

    // Both requests carry the goods and the opener's period.
    const auto infos = server.requestsTo(infoPath(Side::sale));
    ASSERT_EQ(infos.size(), 1);
    EXPECT_EQ(query(infos[0], "goods_id"), QStringLiteral("5"));
    EXPECT_EQ(query(infos[0], "start_time"), QStringLiteral("2024-05-01 00:00:00.000"));
    ASSERT_EQ(historyAsked(Side::sale).size(), 1);
    const StandinServer::Request &first = historyAsked(Side::sale)[0];
    EXPECT_EQ(query(first, "goods_id"), QStringLiteral("5"));
    EXPECT_EQ(query(first, "page"), QStringLiteral("1"));
    EXPECT_EQ(query(first, "page_size"), QStringLiteral("20"));
    EXPECT_EQ(query(first, "end_time"), QStringLiteral("2024-05-31 23:59:59.000"));

    // The figures agree with one another: 12 pieces at 8.5 make 102, and 3 returned pieces at 8.5
    // make 25.5. Collecting them in one list makes a failure print all six together.
    const QStringList figures{
        textOf(page, QStringLiteral("goodsDetailQty")),       textOf(page, QStringLiteral("goodsDetailPrice")),
        textOf(page, QStringLiteral("goodsDetailTotal")),     textOf(page, QStringLiteral("goodsDetailBackQty")),
        textOf(page, QStringLiteral("goodsDetailBackTotal")), textOf(page, QStringLiteral("goodsDetailProfit"))};
    EXPECT_EQ(figures,
              (QStringList{marked(roundToQty(12)), marked(roundToCurrency(8.5)), marked(roundToCurrency(102)),
                           marked(roundToQty(3)), marked(roundToCurrency(25.5)), marked(roundToCurrency(40))}));

    // The SKU name leaves out the empty colour and size names.
    EXPECT_EQ(texts(page, QStringLiteral("goodsDetailLineName")),
              (QStringList{QStringLiteral("红/L"), QStringLiteral("蓝/深"), QStringLiteral("白")}));
    // textOf reads one text, here that of the first SKU line: 4 pieces at 8.
    EXPECT_EQ(textOf(page, QStringLiteral("goodsDetailLineQty")),
              roundToQty(4) + QStringLiteral(" x ") + roundToPrice(8));

    // Code first, as the firm's goods fields have it by default.
    EXPECT_EQ(textOf(page->goodsHead(), QStringLiteral("goodsDetailFirstName")), QStringLiteral("G-005"));
    EXPECT_EQ(textOf(page->goodsHead(), QStringLiteral("goodsDetailSecondName")), QStringLiteral("保温杯"));

    // Row 0 is the return bill and row 1 an ordinary sale, so the partner, date and summary are
    // read from row 1.
    QWidget *row = page->historyRows().value(1);
    EXPECT_EQ(textOf(row, QStringLiteral("goodsDetailRowType")), QStringLiteral("销售"));
    EXPECT_EQ(textOf(row, QStringLiteral("goodsDetailRowPartner")), QStringLiteral("客户甲"));
    // The expected date is produced by the helper from the raw time, so the check does not pin one
    // date format.
    EXPECT_EQ(textOf(row, QStringLiteral("goodsDetailRowDate")),
              timeStrToDate(QStringLiteral("2024-05-02 10:00:00")).value());
    EXPECT_EQ(textOf(row, QStringLiteral("goodsDetailRowSummary")), QStringLiteral("整箱"));
    EXPECT_EQ(row->height(), GoodsInfoDetailPage::kHistoryRowHeight);

    // Three rows are fewer than the page size of 20, so the first answer already ends the paging
    // and the end line counts the list.
    EXPECT_TRUE(page->noMore());
    EXPECT_EQ(page->endLine()->shownText(), QStringLiteral("全部共3条数据"));
    picture(QStringLiteral("goods_sale_info_page"));
}

// Both sides are run because only sales rows carry a profit. The return is 3 pieces for 25.5 with
// a loss of 6: quantity and amount appear without a minus and the loss with one, while the sale's
// gain of 4 gets an explicit plus.
TEST_F(GoodsSaleInfoPageTest, AReturnShowsItsQuantityAndAmountUnsignedAndItsProfitSigned)
{
    struct Case
    {
        Side side;
        QStringList back;  // quantity, amount, profit of the return bill
        QStringList trade; // the same of a sale or purchase
    };
    const QString none = QStringLiteral("<none>");
    const QString qty = QStringLiteral("数量："), amount = QStringLiteral("金额："), profit = QStringLiteral("利润：");
    const Case cases[] = {
        {Side::sale,
         {qty + marked(roundToQty(3)), amount + marked(roundToCurrency(25.5)), profit + marked(roundToCurrency(-6))},
         {qty + marked(roundToQty(2)), amount + marked(roundToCurrency(17)),
          profit + marked(u'+' + roundToCurrency(4))}},
        {Side::purchase,
         {qty + marked(roundToQty(3)), amount + marked(roundToCurrency(25.5)), none},
         {qty + marked(roundToQty(2)), amount + marked(roundToCurrency(17)), none}},
    };
    // Guards the expectation itself: if the helper dropped the minus, the expected return profit
    // would be unsigned and the case would no longer test the sign.
    ASSERT_TRUE(roundToCurrency(-6).contains(u'-'));
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.side));
        GoodsInfoDetailPage *page = open(c.side);
        ASSERT_NE(page, nullptr);
        EXPECT_EVENTUALLY_EQ(page->historyRows().size(), qsizetype(3));
        const auto figures = [](QWidget *row) {
            return QStringList{textOf(row, QStringLiteral("goodsDetailRowQty")),
                               textOf(row, QStringLiteral("goodsDetailRowTotal")),
                               textOf(row, QStringLiteral("goodsDetailRowProfit"))};
        };
        EXPECT_EQ(figures(page->historyRows().value(0)), c.back);
        EXPECT_EQ(figures(page->historyRows().value(1)), c.trade);
        close(page);
    }
}

// The wording depends on the count: none gives no line, one names the partner alone, and from the
// three-partner cases on 等 follows the name. The purchase side has its own sentence.
TEST_F(GoodsSaleInfoPageTest, ThePartnerLineNamesTheFirstPartnerAndTheCount)
{
    struct Case
    {
        Side side;
        qint64 count;
        QString shown; // "<none>": no line
    };
    const Case cases[] = {
        {Side::sale, 0, QStringLiteral("<none>")},
        {Side::sale, 1, QStringLiteral("销售给了【A】 ┋1┋ 家客户")},
        {Side::sale, 3, QStringLiteral("销售给了【A】等 ┋3┋ 家客户")},
        {Side::purchase, 3, QStringLiteral("从【A】等 ┋3┋ 家供应商进货")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.shown.toStdString());
        // tpCount feeds the totals answer, so it has to change before the page opens.
        tpCount = c.count;
        GoodsInfoDetailPage *page = open(c.side);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(textOf(page, QStringLiteral("goodsDetailPartnerText")), c.shown);
        // The line's widget must be missing too, not just its text, when the count is 0.
        EXPECT_EQ(page->partnerLine() != nullptr, c.count > 0);
        close(page);
    }
}

// The raw text is compared, so blanks count: the sales text keeps a blank after 笔 even without
// returns, while the purchase text joins 笔 and 退 directly.
TEST_F(GoodsSaleInfoPageTest, TheBillCountCarriesTheReturnsOnlyWhenThereAreSome)
{
    struct Case
    {
        Side side;
        double backCount;
        QString shown;
    };
    const Case cases[] = {
        {Side::sale, 0, QStringLiteral("销售 ┋5┋ 笔 ")},
        {Side::sale, 2, QStringLiteral("销售 ┋5┋ 笔 退 ‡2‡ 单")},
        {Side::purchase, 0, QStringLiteral("进货 ┋5┋ 笔")},
        {Side::purchase, 2, QStringLiteral("进货 ┋5┋ 笔退 ‡2‡ 单")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.shown.toStdString());
        // The fixture's backCount is set per case and read when the totals are answered. With 2
        // the return part is appended; with 0 it is left out entirely instead of showing a zero.
        backCount = c.backCount;
        GoodsInfoDetailPage *page = open(c.side);
        ASSERT_NE(page, nullptr);
        ASSERT_NE(page->billCountText(), nullptr);
        EXPECT_EQ(page->billCountText()->text(), c.shown);
        close(page);
    }
}

// args(false) opens the page without a model. The page then holds a non-null one of its own with
// no begin date, and the opener's model is not touched.
TEST_F(GoodsSaleInfoPageTest, WithoutAModelTheSalesPageReportsUnderAFilterOfItsOwn)
{
    GoodsInfoDetailPage *page = open(Side::sale, args(false));
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->totalModel(), nullptr);
    EXPECT_NE(page->totalModel(), model);
    EXPECT_FALSE(page->totalModel()->drawerData->begDate);
    // Totals and history requests go through the same checks: the goods id is sent, but an unset
    // period leaves both time keys out of the query instead of sending them empty.
    for (const StandinServer::Request &r :
         server.requestsTo(infoPath(Side::sale)) + server.requestsTo(historyPath(Side::sale))) {
        EXPECT_EQ(query(r, "goods_id"), QStringLiteral("5"));
        EXPECT_FALSE(r.query.hasQueryItem(QStringLiteral("start_time")));
        EXPECT_FALSE(r.query.hasQueryItem(QStringLiteral("end_time")));
    }
    // The picker still shows a range of its own.
    EXPECT_TRUE(page->periodPicker()->start().has_value());
    EXPECT_EVENTUALLY_EQ(page->historyRows().size(), qsizetype(3));
}

// "No more" is on before the first page, so nothing is fetched by scrolling; a failed page adds
// nothing and turns it on; a failed totals request shows zeros and the history is still fetched.
TEST_F(GoodsSaleInfoPageTest, FailedRequestsShowZerosAndEndThePaging)
{
    {
        // A page built directly, never routed or shown, exposes the state before any request: page
        // number 1, no rows and paging off. The inner scope destroys it before the routed page
        // opens.
        GoodsSaleInfoPage unshown(args());
        EXPECT_TRUE(unshown.noMore());
        EXPECT_EQ(unshown.pageNumber(), 1);
        EXPECT_TRUE(unshown.history().isEmpty());
    }
    failTotals = true;
    failHistory = true;
    GoodsInfoDetailPage *page = open(Side::sale);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->noMore());
    // The page number moves on to 2 although the first page failed, so the counter follows
    // answered requests and not successful ones.
    EXPECT_EQ(page->pageNumber(), 2);
    EXPECT_TRUE(page->historyRows().isEmpty());
    EXPECT_EQ(page->endLine()->shownText(), QStringLiteral("全部共0条数据"));
    EXPECT_EQ(textOf(page, QStringLiteral("goodsDetailTotal")), marked(roundToCurrency(0)));
    EXPECT_EQ(page->partnerLine(), nullptr);
    EXPECT_TRUE(texts(page, QStringLiteral("goodsDetailLineName")).isEmpty());
    // The sales page hides the SKU head without lines.
    EXPECT_EQ(page->sortButton(), nullptr);

    // A pull down at the top of the content loads both again.
    failTotals = false;
    failHistory = false;
    // The drag starts on a child of the scrolled content, as a finger would land on it, so the
    // gesture has to work from there and not only on the bare viewport.
    QWidget *figures = page->content()->findChild<QWidget *>(QStringLiteral("goodsDetailFigures"));
    ASSERT_NE(figures, nullptr);
    const QPoint from = figures->rect().center();
    QTest::mousePress(figures, Qt::LeftButton, {}, from);
    // Five moves of 24 pixels make up the 120 pixels at which the button is released; the pull
    // arrives as a gradual drag, not as one jump.
    for (int step = 1; step <= 5; ++step)
        QTest::mouseMove(figures, from + QPoint(0, 24 * step));
    QTest::mouseRelease(figures, Qt::LeftButton, {}, from + QPoint(0, 120));
    EXPECT_EVENTUALLY(!page->busy() && page->historyRows().size() == 3);
    // The reload starts again at page 1 although the counter stood at 2 after the failure.
    EXPECT_EQ(query(historyAsked(Side::sale).last(), "page"), QStringLiteral("1"));
    EXPECT_EQ(textOf(page, QStringLiteral("goodsDetailTotal")), marked(roundToCurrency(102)));
}

// A full page of 20 keeps the paging on; a scroll to the end while the next page loads asks for
// nothing more; an empty page then ends the list.
TEST_F(GoodsSaleInfoPageTest, TwentyRowsKeepPagingUntilAShortPage)
{
    // The sizes of the successive history answers: a full first page, then an empty second one.
    historySizes = {20, 0};
    GoodsInfoDetailPage *page = open(Side::sale);
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->noMore());
    EXPECT_TRUE(page->endLine()->showsSpinner());
    QScrollBar *bar = page->content()->verticalScrollBar();
    // The bar has a range only once the rows are laid out; before that, setting its value to the
    // maximum of 0 would scroll nowhere.
    EXPECT_EVENTUALLY(bar->maximum() > 0);
    // Set after the first page has arrived, so that it is the second request that stays
    // unanswered.
    holdNextHistory = true;
    bar->setValue(bar->maximum());
    EXPECT_EVENTUALLY_EQ(server.heldCount(), 1);
    ASSERT_EQ(historyAsked(Side::sale).size(), 2);
    EXPECT_EQ(query(historyAsked(Side::sale)[1], "page"), QStringLiteral("2"));
    // QScrollBar reports only changes of value, so the bar has to leave the end by 10 and return
    // to reach it a second time.
    bar->setValue(bar->maximum() - 10);
    bar->setValue(bar->maximum());
    // Gives a wrongly queued request the chance to go out before the count is compared.
    QApplication::processEvents();
    EXPECT_EQ(historyAsked(Side::sale).size(), 2);

    server.releaseHeld();
    EXPECT_EVENTUALLY(page->noMore() && !page->busy());
    EXPECT_EQ(page->history().size(), 20);
    EXPECT_EVENTUALLY_EQ(page->endLine()->shownText(), QStringLiteral("全部共20条数据"));
    // The same trip to the end once more, now with the list complete: the count of requests has to
    // stay at 2.
    bar->setValue(0);
    bar->setValue(bar->maximum());
    QApplication::processEvents();
    EXPECT_EQ(historyAsked(Side::sale).size(), 2);
}

// The period picked goes into the opener's filter, which every later request carries.
TEST_F(GoodsSaleInfoPageTest, AChosenPeriodGoesIntoTheSharedFilter)
{
    GoodsInfoDetailPage *page = open(Side::sale);
    ASSERT_NE(page, nullptr);
    // Until this tap the period is the opener's custom range; a preset turns the kind to section.
    // Waiting for busy to end as well makes sure the reload under the new period has been
    // answered.
    tap(presetOf(page->periodPicker(), u"本月"));
    EXPECT_EVENTUALLY(page->periodKind() == TimeScopeType::section && !page->busy());
    const QDate today = TimeUtils::now().date();
    // Steps back to the first of the month: on the 17th it adds 1 - 17 = -16 days.
    const QDate thisMonth = today.addDays(1 - today.day());
    ASSERT_TRUE(model->drawerData->begDate);
    EXPECT_EQ(model->drawerData->begDate->date(), thisMonth);
    EXPECT_EQ(page->periods().size(), GoodsInfoDetailPage::kPeriodCount);
    // The first ten characters of the sent time are its date, yyyy-MM-dd, which compares directly
    // with the ISO text.
    EXPECT_EQ(query(server.requestsTo(infoPath(Side::sale)).last(), "start_time").left(10),
              thisMonth.toString(Qt::ISODate));
    EXPECT_EQ(query(historyAsked(Side::sale).last(), "start_time").left(10), thisMonth.toString(Qt::ISODate));
    EXPECT_EQ(query(historyAsked(Side::sale).last(), "page"), QStringLiteral("1"));

    // All time is expressed by clearing both ends of the shared filter, and a cleared end is left
    // out of the next request.
    tap(allTimeOf(page->periodPicker()));
    EXPECT_EVENTUALLY(page->periodKind() == TimeScopeType::all && !page->busy());
    EXPECT_FALSE(model->drawerData->begDate);
    EXPECT_FALSE(model->drawerData->endDate);
    EXPECT_FALSE(historyAsked(Side::sale).last().query.hasQueryItem(QStringLiteral("start_time")));
    EXPECT_EVENTUALLY_EQ(page->historyRows().size(), qsizetype(3));
}

// The first tap replaces the order of the answer, and the second gives the exact reverse of the
// first tap's order, not a return to the answer's.
TEST_F(GoodsSaleInfoPageTest, TwoTapsOnSortLeaveTheLinesInDescendingQuantity)
{
    GoodsInfoDetailPage *page = open(Side::sale);
    ASSERT_NE(page, nullptr);
    const auto names = [page] { return texts(page, QStringLiteral("goodsDetailLineName")); };
    EXPECT_EVENTUALLY_EQ(names(), (QStringList{QStringLiteral("红/L"), QStringLiteral("蓝/深"), QStringLiteral("白")}));
    tap(page->sortButton());
    EXPECT_EVENTUALLY_EQ(names(), (QStringList{QStringLiteral("蓝/深"), QStringLiteral("红/L"), QStringLiteral("白")}));
    tap(page->sortButton());
    EXPECT_EVENTUALLY_EQ(names(), (QStringList{QStringLiteral("白"), QStringLiteral("红/L"), QStringLiteral("蓝/深")}));
}

TEST_F(GoodsSaleInfoPageTest, ThePartnerLineOpensThePartnerTotalsUnderTheSameModel)
{
    // Both partner lists answer with an empty array, so the page opened by the tap can finish
    // loading; the loop below waits for that.
    for (const char *path : {"report/goods_sale/tp", "report/goods_pur/tp"})
        server.onJson("GET", path, okAnswer(Json::array()));
    for (const auto &[side, kind] :
         {std::pair{Side::sale, QStringLiteral("销售")}, std::pair{Side::purchase, QStringLiteral("进货")}}) {
        SCOPED_TRACE(kind.toStdString());
        GoodsInfoDetailPage *page = open(side);
        ASSERT_NE(page, nullptr);
        tap(page->partnerLine());
        GoodsTpTotalPage *partners = nullptr;
        // The assignment sits inside the condition because the macro evaluates it repeatedly: each
        // try looks at the top page anew until the partner page is there and loaded.
        EXPECT_EVENTUALLY((partners = qobject_cast<GoodsTpTotalPage *>(phoneTop())) && partners->loaded());
        ASSERT_NE(partners, nullptr);
        EXPECT_EQ(partners->args().model, model);
        EXPECT_EQ(partners->args().tpType, kind);
        EXPECT_EQ(partners->args().goodsName, QStringLiteral("保温杯"));
        EXPECT_EQ(partners->args().goodsId, 5);
        EXPECT_EQ(partners->args().count, 3);
        // Closed from the top down, so the next side starts without pages left from this one.
        close(partners);
        close(page);
    }
}

TEST_F(GoodsSaleInfoPageTest, TheGoodsHeadOpensTheGoods)
{
    // The goods request is answered with an error; the test is about the page being opened for
    // goods 5, not about its content.
    server.onJson("GET", "base/goods/info", Json{{"retCode", -1}, {"msg", "货品已删除"}});
    GoodsInfoDetailPage *page = open(Side::sale);
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->goodsHead()->findChild<QWidget *>(QStringLiteral("goodsDetailPhoto")), nullptr);
    tap(page->goodsHead());
    GoodsInfoPage *goods = nullptr;
    EXPECT_EVENTUALLY((goods = qobject_cast<GoodsInfoPage *>(phoneTop())) != nullptr);
    ASSERT_NE(goods, nullptr);
    EXPECT_EQ(goods->goodsId(), 5);
    // Ends only when the request has arrived and the goods page is either loaded or no longer on
    // top. The top page is looked up again each time because the earlier pointer may not outlive
    // the failed load.
    EXPECT_EVENTUALLY(
        !server.requestsTo(QStringLiteral("base/goods/info")).isEmpty() &&
        (!qobject_cast<GoodsInfoPage *>(phoneTop()) || qobject_cast<GoodsInfoPage *>(phoneTop())->loaded()));
}

TEST_F(GoodsSaleInfoPageTest, ARowOpensTheBillPageWithEveryFetchedBillToStepThrough)
{
    struct Case
    {
        Side side;
        qint64 typeId;
        BillList following;
    };
    // The pairs are bill id and type id: the tapped row is bill 2, with type 4 on the sales side,
    // matching {2, 4}. The whole fetched list goes along in row order, the return at its head
    // included.
    const Case cases[] = {{Side::sale, 4, {{1, 5}, {2, 4}, {3, 4}}}, {Side::purchase, 1, {{1, 2}, {2, 1}, {3, 1}}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.side));
        GoodsInfoDetailPage *page = open(c.side);
        ASSERT_NE(page, nullptr);
        EXPECT_EVENTUALLY_EQ(page->historyRows().size(), qsizetype(3));
        tap(page->historyRows().value(1));
        BillInfoPage *bill = nullptr;
        EXPECT_EVENTUALLY((bill = qobject_cast<BillInfoPage *>(phoneTop())) != nullptr);
        ASSERT_NE(bill, nullptr);
        EXPECT_EQ(bill->args().typeId, c.typeId);
        EXPECT_EQ(bill->args().billId, std::optional<qint64>(2));
        EXPECT_EQ(bill->args().nextBillList, c.following);
        close(bill);
        close(page);
    }
}

// In the desktop layout the page floats over the main window. A sales row closes it and opens the
// bill in its tab; a purchase row opens the bill page over it, as on the phone.
class GoodsInfoDetailDesktopTest : public GoodsInfoDetailFixtureOn<BillScreenFixture>
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first, then the real bill form is replaced by a recorder, so
        // a sales row leaves only its arguments behind. Returning nullptr means that no form
        // widget is created.
        GoodsInfoDetailFixtureOn<BillScreenFixture>::SetUp();
        FormRoutes::setBillFormFactory(QStringLiteral("GoodsBillForm"), [this](const BillFormArgs &a) -> QWidget * {
            opened << a;
            return nullptr;
        });
    }
    void TearDown() override
    {
        // The factory captures this, so it is taken out before the test object goes away;
        // otherwise a later opening would call into a destroyed object.
        FormRoutes::setBillFormFactory(QStringLiteral("GoodsBillForm"), {});
        GoodsInfoDetailFixtureOn<BillScreenFixture>::TearDown();
    }
    // Arguments of the forms asked for, in the order of the calls.
    QList<BillFormArgs> opened;
};

TEST_F(GoodsInfoDetailDesktopTest, ASalesRowOpensTheBillTabAndAPurchaseRowTheBillPage)
{
    GoodsInfoDetailPage *page = open(Side::sale);
    ASSERT_NE(page, nullptr);
    EXPECT_EVENTUALLY_EQ(page->historyRows().size(), qsizetype(3));
    // The click closes the page, so the raw pointer may dangle afterwards; the QPointer turns null
    // when the page is deleted.
    const QPointer<GoodsInfoDetailPage> alive(page);
    QWidget *row = page->historyRows().value(1);
    QTest::mouseClick(row, Qt::LeftButton, {}, row->rect().center());
    EXPECT_EVENTUALLY_EQ(opened.size(), qsizetype(1));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].billId, std::optional<qint64>(2));
    ASSERT_TRUE(opened[0].nextBillList);
    EXPECT_EQ(*opened[0].nextBillList, (BillList{{1, 5}, {2, 4}, {3, 4}}));
    // Holds in either state of closing: the page is already deleted, or it still exists but is no
    // longer on top.
    EXPECT_EVENTUALLY(!alive || top() != alive);

    page = open(Side::purchase);
    ASSERT_NE(page, nullptr);
    EXPECT_EVENTUALLY_EQ(page->historyRows().size(), qsizetype(3));
    row = page->historyRows().value(2);
    QTest::mouseClick(row, Qt::LeftButton, {}, row->rect().center());
    BillInfoPage *bill = nullptr;
    EXPECT_EVENTUALLY((bill = qobject_cast<BillInfoPage *>(top())) != nullptr);
    ASSERT_NE(bill, nullptr);
    EXPECT_EQ(bill->args().typeId, 1);
    EXPECT_EQ(bill->args().billId, std::optional<qint64>(3));
    EXPECT_EQ(bill->args().nextBillList, (BillList{{1, 2}, {2, 1}, {3, 1}}));
    // Still the one entry from the sales row: the purchase row went to the bill page and did not
    // ask for a form.
    EXPECT_EQ(opened.size(), 1);
}

// Under a preset the periods lie side by side: a swipe to the right chooses the period before and
// writes it into the shared filter; under the first custom range a swipe does nothing.
TEST_F(GoodsSaleInfoPageTest, ASwipeChoosesTheNeighbouringPeriodOnlyForAPreset)
{
    GoodsInfoDetailPage *page = open(Side::sale);
    ASSERT_NE(page, nullptr);
    // On the pages' own viewport, which stays put while the content changes page.
    const auto swipeRight = [page] { swipe(page->periodPages()->viewport(), 250); };
    // The count and the begin date are the evidence that the swipe under the opener's range did
    // nothing: no new request, and still 1 May 2024.
    const qsizetype before = historyAsked(Side::sale).size();
    swipeRight();
    QApplication::processEvents();
    EXPECT_EQ(page->periodKind(), TimeScopeType::scope);
    EXPECT_EQ(historyAsked(Side::sale).size(), before);
    EXPECT_EQ(model->drawerData->begDate, QDateTime(QDate(2024, 5, 1), QTime(0, 0)));

    tap(presetOf(page->periodPicker(), u"本月"));
    EXPECT_EVENTUALLY(page->periodKind() == TimeScopeType::section && !page->busy());
    const int chosen = page->periodIndex();
    const QDate today = TimeUtils::now().date();
    // Goes to the first of the month before stepping back a month: from 31 March to 1 March, then
    // to 1 February.
    const QDate lastMonth = today.addDays(1 - today.day()).addMonths(-1);
    swipeRight();
    // Earlier periods have lower indexes, so a swipe to the right lowers the index by one.
    EXPECT_EVENTUALLY(page->periodIndex() == chosen - 1 && !page->busy());
    ASSERT_TRUE(model->drawerData->begDate);
    EXPECT_EQ(model->drawerData->begDate->date(), lastMonth);
    EXPECT_EQ(query(historyAsked(Side::sale).last(), "start_time").left(10), lastMonth.toString(Qt::ISODate));
    picture(QStringLiteral("goods_sale_info_page_month"));
}
