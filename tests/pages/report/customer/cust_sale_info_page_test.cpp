/*
 * Opens the page with one customer's sales against a StandinServer and checks what it shows, what
 * it asks for and where a tap leads. The handlers build their answers when a request arrives, so a
 * phone test sets the fixture's fields first, opens the page by route, waits until it has loaded
 * and then compares labels, rows and recorded queries. Bill ids tell the answers apart: id 1 is a
 * return, and ids from 900 belong to a list asked without a period. The desktop test has its own
 * fixture, which records the arguments of the bill form instead of building one.
 */
#include "pages/report/customer/cust_sale_info_page.h"

#include "forms/bill/common/screen_fixture.h"
#include "pages/base/customer/customer_info_page.h"
#include "pages/bill/info/bill_info_page.h"
#include "pages/report/report_page_support.h"
#include "support/test_paths.h"
#include "util/pub_function.h"
#include "util/time_utils.h"
#include "widgets/button/ex_button.h"
#include "widgets/date/date_scope_page_selector.h"
#include "widgets/date/two_date_selector.h"
#include "widgets/editor/text_editor.h"
#include "widgets/list/list_footer.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"
#include "widgets/route/bill_form_args.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QUrl>

using ReportPageSupport::allTimeOf;
using ReportPageSupport::keepPicture;
using ReportPageSupport::okAnswer;
using ReportPageSupport::presetOf;
using ReportPageSupport::query;
using ReportPageSupport::swipe;
using ReportPageSupport::tap;

namespace {

// One goods line of the summary. The quantity is fixed at 2 and the price follows from it, so a
// total of 30 means 2 at 15. Empty variant, colour and size names go out as empty strings, which
// the check of the joined variant text relies on.
Json goodsLine(const char *name, const char *variant, const char *colour, const char *size, double total)
{
    return Json{{"id", 1},           {"goods_name", name}, {"spec_name", variant}, {"color_name", colour},
                {"size_name", size}, {"qty", 2},           {"price", total / 2},   {"total", total}};
}

// A summary in which the return count alone varies. The three lines add up to 30 + 10 + 50 = 90
// while sale_total is 102, so a page that summed the lines itself would fail the check for 102. In
// this order the line totals neither rise nor fall, so both sort directions change what is shown.
Json summaryOf(double backCount)
{
    return Json{{"sale_count", 5},
                {"sale_qty", 12},
                {"sale_total", 102},
                {"price", 8.5},
                {"back_count", backCount},
                {"back_qty", 3},
                {"back_total", 150},
                {"detail", Json::array({goodsLine("牛奶", "L", "", "XL", 30), goodsLine("面包", "M", "", "", 10),
                                        goodsLine("果汁", "S", "红", "", 50)})}};
}

// Bills id first, first + 1, ...; the first of the first page is a return of 3 for 150.
Json bills(qint64 first, int count)
{
    Json list = Json::array();
    for (int i = 0; i < count; ++i) {
        // A return is picked by its id, not by its place in the list: bills(1, 19) starts with
        // one, while bills(21, 3) and bills(900, 2) hold sales alone.
        const qint64 id = first + i;
        const bool back = id == 1;
        list.push_back(Json{{"id", id},
                            {"type_id", back ? 5 : 4},
                            {"date", "2024-05-02 10:00:00"},
                            {"qty", back ? -3 : 2},
                            {"total", back ? -150 : 20},
                            {"summary", "牛奶 x2"}});
    }
    return list;
}

} // namespace

// One customer's sales on the phone against the stand-in: the summary answers summaryOf(backCount)
// (or fails), the history answers historySizes[page - 1] bills per page (numbered on from the
// pages before) and, without a period in the query, two bills numbered from 900.
class CustSaleInfoPageTest : public PhoneScreenFixture
{
protected:
    // Types 4 and 5 get a configuration because bills() hands out just these two. The handlers
    // capture this and read the fields at the time of the request, so a test may change them after
    // SetUp, even between two requests of the same page.
    void SetUp() override
    {
        PhoneScreenFixture::SetUp();
        Firm::billConfigList[4] = billConfig(4, QStringLiteral("销售"));
        Firm::billConfigList[5] = billConfig(5, QStringLiteral("退"));
        server.on("GET", "report/cust_sale/info", [this](const StandinServer::Request &) {
            // The failure is a normal JSON reply whose retCode is 500, so the page meets an answer
            // that refuses rather than a lost connection.
            if (failSummary)
                return StandinServer::Reply::json(Json{{"retCode", 500}, {"msg", "服务器忙"}});
            return StandinServer::Reply::json(okAnswer(summaryOf(backCount)));
        });
        server.on("GET", "report/cust_sale/history", [this](const StandinServer::Request &r) {
            const int page = query(r, "page").toInt();
            Json list;
            // Without a start_time the first page holds bills 900 and 901 and later pages are
            // empty. These ids cannot occur in a list with a period, so a test can tell which
            // question an answer belongs to.
            if (query(r, "start_time").isEmpty()) {
                list = bills(900, page == 1 ? 2 : 0);
            } else {
                // A page outside historySizes, or one that is not a number and so reads as 0, gets
                // an empty list instead of an index past the end.
                const int count = page >= 1 && page <= historySizes.size() ? historySizes[page - 1] : 0;
                // Ids run on over the pages: with sizes {20, 3}, page 2 has 20 bills before it and
                // answers bills(21, 3), that is 21, 22 and 23.
                int before = 0;
                for (int p = 1; p < page && p <= historySizes.size(); ++p)
                    before += historySizes[p - 1];
                list = bills(before + 1, count);
            }
            StandinServer::Reply reply = StandinServer::Reply::json(okAnswer(list));
            // The hold works once. Clearing the flag here lets the next request be answered at
            // once while this one waits for releaseHeld(), so a later answer can overtake an
            // earlier one.
            reply.held = holdNextHistory;
            holdNextHistory = false;
            return reply;
        });
    }

    // Held answers are released before the base fixture is torn down, so a test that stops early
    // at an ASSERT leaves no request waiting.
    void TearDown() override
    {
        server.releaseHeld();
        PhoneScreenFixture::TearDown();
    }

    // Each call makes a new model set to May 2024, from the first second to the last, so a test
    // that changes the period cannot affect the next one. The model is shared with the page, which
    // lets a test read the filter back through page->args().
    static CustSaleInfoPage::Args args()
    {
        auto model = std::make_shared<CustTotalModel>();
        model->drawerData->begDate = QDateTime(QDate(2024, 5, 1), QTime(0, 0));
        model->drawerData->endDate = QDateTime(QDate(2024, 5, 31), QTime(23, 59, 59));
        return {
            .tpId = 7, .tel = QStringLiteral("13800000000"), .name = QStringLiteral("张三"), .img = {}, .model = model};
    }

    // Opens the page and waits until its first load is over. The result is null when another page
    // stays on top, because the cast fails, so callers check it with ASSERT_NE before use.
    CustSaleInfoPage *open()
    {
        (void)Routes::inst().to<CustSaleInfoPage>(args());
        CustSaleInfoPage *page = nullptr;
        // The assignment sits inside the condition so that each try looks at the top page afresh.
        // The request check keeps the wait from ending on a page that is idle because it has not
        // asked yet.
        EXPECT_EVENTUALLY((page = qobject_cast<CustSaleInfoPage *>(phoneTop())) && !page->busy() &&
                          !server.requestsTo(QStringLiteral("report/cust_sale/history")).isEmpty());
        return page;
    }

    // The history requests recorded so far, in the order used below: index 0 is the first one and
    // last() the newest. Call it again after each step, since a list taken earlier does not grow.
    QList<StandinServer::Request> historyAsked() const
    {
        return server.requestsTo(QStringLiteral("report/cust_sale/history"));
    }

    static QString textOf(QWidget *under, const QString &name)
    {
        auto *l = under ? under->findChild<QLabel *>(name) : nullptr;
        return l ? l->text() : QStringLiteral("<none>");
    }

    // Texts of the labels with this name that the page shows, in widget tree order. The sort test
    // takes that order for the order on screen, so it depends on the rows being arranged in the
    // tree as they are displayed.
    static QStringList texts(CustSaleInfoPage *page, const QString &name)
    {
        QStringList out;
        for (QLabel *l : page->findChildren<QLabel *>(name))
            if (l->isVisibleTo(page))
                out << l->text();
        return out;
    }

    // The last widget of the name that the page shows.
    static QWidget *shownUnder(QWidget *page, const QString &name)
    {
        QWidget *found = nullptr;
        for (QWidget *w : page->findChildren<QWidget *>(name))
            if (w->isVisibleTo(page))
                found = w;
        return found;
    }

    // Keeps a picture of the phone window among the test artefacts.
    void picture(const QString &name) const { keepPicture(root(), name); }

    bool failSummary = false;
    double backCount = 2;
    // One entry per page. The page asks for 20 bills at a time, so 19 makes the first page short
    // and ends the list, while a 20 leads on to a further page.
    QList<int> historySizes{19};
    bool holdNextHistory = false;
};

TEST_F(CustSaleInfoPageTest, ShowsTheSumsTheGoodsAndTheBillsOfThePeriod)
{
    CustSaleInfoPage *page = open();
    ASSERT_NE(page, nullptr);
    // The rows are waited for separately, since open() watches the requests and the busy state but
    // not the row widgets.
    EXPECT_EVENTUALLY_EQ(page->historyRows().size(), qsizetype(19));

    // Both requests carry the caller's period and the customer.
    const auto infos = server.requestsTo(QStringLiteral("report/cust_sale/info"));
    ASSERT_EQ(infos.size(), 1);
    EXPECT_EQ(query(infos[0], "tp_id"), QStringLiteral("7"));
    EXPECT_EQ(query(infos[0], "start_time"), QStringLiteral("2024-05-01 00:00:00.000"));
    ASSERT_EQ(historyAsked().size(), 1);
    const StandinServer::Request &first = historyAsked()[0];
    EXPECT_EQ(query(first, "page"), QStringLiteral("1"));
    EXPECT_EQ(query(first, "page_size"), QStringLiteral("20"));
    EXPECT_EQ(query(first, "tp_id"), QStringLiteral("7"));
    EXPECT_EQ(query(first, "end_time"), QStringLiteral("2024-05-31 23:59:59.000"));

    EXPECT_EQ(textOf(page, QStringLiteral("custSaleName")), QStringLiteral("张三"));
    EXPECT_EQ(textOf(page, QStringLiteral("custSaleTel")), QStringLiteral("电话：13800000000"));
    // The expected figures go through the same rounding functions as the display, so these checks
    // pin which field is shown where and not the number of decimals.
    EXPECT_EQ(textOf(page, QStringLiteral("custSaleSaleQty")), roundToQty(12));
    EXPECT_EQ(textOf(page, QStringLiteral("custSalePrice")), roundToPrice(8.5));
    EXPECT_EQ(textOf(page, QStringLiteral("custSaleSaleTotal")), roundToTotal(102));
    EXPECT_EQ(textOf(page, QStringLiteral("custSaleBackQty")), roundToQty(3));
    EXPECT_EQ(textOf(page, QStringLiteral("custSaleBackTotal")), roundToTotal(150));

    // The variant text joins the variant, colour and size names with "/", leaving out the empty ones.
    EXPECT_EVENTUALLY_EQ(texts(page, QStringLiteral("custSaleGoodsVariant")),
                         (QStringList{QStringLiteral("L/XL"), QStringLiteral("M"), QStringLiteral("S/红")}));
    EXPECT_EQ(texts(page, QStringLiteral("custSaleGoodsQty")).value(0), QStringLiteral("x ") + roundToQty(2));

    // A return bill shows its figures without the sign.
    QWidget *back = page->historyRows().value(0);
    // The bill was sent with quantity -3 and total -150.
    EXPECT_EQ(textOf(back, QStringLiteral("custSaleRowQty")), QStringLiteral("3"));
    EXPECT_EQ(textOf(back, QStringLiteral("custSaleRowTotal")), roundToTotal(150));
    // Guards the check above: if roundToTotal itself wrote a minus sign for 150, equal texts would
    // not prove that the sign was dropped.
    EXPECT_FALSE(roundToTotal(150).contains(QLatin1Char('-')));
    EXPECT_EQ(textOf(page->historyRows().value(1), QStringLiteral("custSaleRowTotal")), roundToTotal(20));

    // Nineteen bills are the whole list.
    EXPECT_TRUE(page->noMore());
    EXPECT_EQ(page->endLine()->shownText(), QStringLiteral("全部共19条数据"));
    picture(QStringLiteral("cust_sale_info_page"));
}

TEST_F(CustSaleInfoPageTest, TheReturnsPartOfTheHistoryHeadShowsOnlyWithReturnBills)
{
    struct Case
    {
        double backCount;
        QString shown; // "<none>": the part is left out
    };
    // Both cases run in one test, so the count has to be set before open(): the summary reads it
    // when the page asks.
    for (const Case &c : {Case{0, QStringLiteral("<none>")}, Case{2, QStringLiteral("2")}}) {
        SCOPED_TRACE(c.backCount);
        backCount = c.backCount;
        CustSaleInfoPage *page = open();
        ASSERT_NE(page, nullptr);
        QWidget *head = nullptr;
        // The head's sale count of 5 comes from the summary, so once it shows, the answer has
        // arrived and a missing returns part is a result and not a matter of timing.
        EXPECT_EVENTUALLY((head = shownUnder(page, QStringLiteral("custSaleHistoryHead"))) &&
                          textOf(head, QStringLiteral("custSaleCount")) == u"5");
        QWidget *part = shownUnder(page, QStringLiteral("custSaleBackPart"));
        EXPECT_EQ(part ? textOf(part, QStringLiteral("custSaleBackCount")) : QStringLiteral("<none>"), c.shown);
        Routes::inst().back();
        // The old page has to leave the top before the next round. Otherwise open() could find it
        // there and hand back the page with the previous count.
        EXPECT_EVENTUALLY(phoneTop() != page);
    }
}

TEST_F(CustSaleInfoPageTest, AScrollToTheEndAsksForTheNextPageUntilAShortOne)
{
    // The first page is exactly full at 20 bills, so the page cannot know that the list ends
    // there. The 3 bills of the second page are fewer than 20 and finish it, with 23 in all.
    historySizes = {20, 3};
    CustSaleInfoPage *page = open();
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->noMore());
    EXPECT_TRUE(page->endLine()->showsSpinner());
    QScrollBar *bar = page->content()->verticalScrollBar();
    // Until the rows are laid out the maximum is 0, and setting the bar to its maximum would move
    // nothing and trigger no load.
    EXPECT_EVENTUALLY(bar->maximum() > 0);
    bar->setValue(bar->maximum());
    EXPECT_EVENTUALLY_EQ(page->history().size(), qsizetype(23));
    ASSERT_EQ(historyAsked().size(), 2);
    EXPECT_EQ(query(historyAsked()[1], "page"), QStringLiteral("2"));
    EXPECT_EQ(page->history().last().id.get(), 23);
    EXPECT_EVENTUALLY(page->endLine()->shownText() == u"全部共23条数据");

    // The list is complete: the end asks for nothing more.
    bar->setValue(0);
    // The bar was moved to the top first because a scroll bar reports a change only when its value
    // differs. Setting the maximum while already there would pass without testing anything.
    EXPECT_EVENTUALLY(bar->maximum() > 0);
    bar->setValue(bar->maximum());
    // Gives an unwanted third request the chance to be sent before the count is compared.
    QApplication::processEvents();
    EXPECT_EQ(historyAsked().size(), 2);
}

TEST_F(CustSaleInfoPageTest, TheSortButtonSortsTheGoodsByAmountUpThenDown)
{
    CustSaleInfoPage *page = open();
    ASSERT_NE(page, nullptr);
    // Reads the labels anew on each call, so the waits below see the rows that replace the old
    // ones after a tap.
    const auto names = [page] { return texts(page, QStringLiteral("custSaleGoodsName")); };
    EXPECT_EVENTUALLY_EQ(names(),
                         (QStringList{QStringLiteral("牛奶"), QStringLiteral("面包"), QStringLiteral("果汁")}));
    // The totals are 30, 10 and 50 in the order sent. The first tap gives 10, 30, 50 and the
    // second 50, 30, 10.
    tap(page->sortButton());
    EXPECT_EVENTUALLY_EQ(names(),
                         (QStringList{QStringLiteral("面包"), QStringLiteral("牛奶"), QStringLiteral("果汁")}));
    tap(page->sortButton());
    EXPECT_EVENTUALLY_EQ(names(),
                         (QStringList{QStringLiteral("果汁"), QStringLiteral("牛奶"), QStringLiteral("面包")}));
}

TEST_F(CustSaleInfoPageTest, ARowOpensTheBillPageWithEveryLoadedBill)
{
    historySizes = {3};
    CustSaleInfoPage *page = open();
    ASSERT_NE(page, nullptr);
    EXPECT_EVENTUALLY_EQ(page->historyRows().size(), qsizetype(3));
    // Row 1 is the second bill, id 2. It is a sale, so the bill page has to open with type 4
    // although the list begins with a return.
    tap(page->historyRows().value(1));
    BillInfoPage *bill = nullptr;
    EXPECT_EVENTUALLY((bill = qobject_cast<BillInfoPage *>(phoneTop())) != nullptr);
    ASSERT_NE(bill, nullptr);
    EXPECT_EQ(bill->args().typeId, 4);
    EXPECT_EQ(bill->args().billId, std::optional<qint64>(2));
    // The pairs are id and type in list order. The tapped bill is part of the list, and the return
    // before it keeps its own type 5.
    EXPECT_EQ(bill->args().nextBillList, (BillList{{1, 5}, {2, 4}, {3, 4}}));
}

// A failed summary shows zeros; a history answer for the period before the change is dropped and
// the list shows the bills of all time, asked without a period.
TEST_F(CustSaleInfoPageTest, AFailedSummaryShowsZerosAndAnAnswerForAnOldPeriodIsDropped)
{
    // Both flags are set before the route is opened, because the page's first requests use them.
    // open() does not fit here: it waits for a page that is no longer busy, while this one has a
    // history answer outstanding.
    failSummary = true;
    holdNextHistory = true;
    (void)Routes::inst().to<CustSaleInfoPage>(args());
    CustSaleInfoPage *page = nullptr;
    EXPECT_EVENTUALLY((page = qobject_cast<CustSaleInfoPage *>(phoneTop())) && server.heldCount() == 1);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(textOf(page, QStringLiteral("custSaleSaleTotal")), roundToTotal(0));
    EXPECT_TRUE(texts(page, QStringLiteral("custSaleGoodsName")).isEmpty());

    // Choosing another period asks for the summary again, and this time it succeeds. That is why
    // the sales amount goes from 0 to 102 below.
    failSummary = false;
    tap(allTimeOf(page->periodPicker()));
    EXPECT_EVENTUALLY(page->periodKind() == TimeScopeType::all);
    // The choice is written through to the caller's model, where the beginning is now unset.
    EXPECT_FALSE(page->args().model->drawerData->begDate);
    // The answer for May goes out only after the period has changed. It carries bills 1 to 19, so
    // if the page took it in, the ids compared below would not be 900 and 901.
    server.releaseHeld();
    EXPECT_EVENTUALLY(!page->busy() && !page->history().isEmpty());
    QList<qint64> ids;
    for (const CustSaleHistoryData &b : page->history())
        ids << b.id.get();
    EXPECT_EQ(ids, (QList<qint64>{900, 901}));
    const auto asked = historyAsked();
    ASSERT_GE(asked.size(), 2);
    EXPECT_FALSE(asked.last().query.hasQueryItem(QStringLiteral("start_time")));
    EXPECT_FALSE(asked.last().query.hasQueryItem(QStringLiteral("end_time")));
    EXPECT_EQ(textOf(page, QStringLiteral("custSaleSaleTotal")), roundToTotal(102));
    EXPECT_EVENTUALLY_EQ(page->historyRows().size(), qsizetype(2));
}

TEST_F(CustSaleInfoPageTest, TheCustomerCardOpensTheCustomerOnlyWhenItIsFound)
{
    // The handler holds a reference to this flag, so the same route first answers an empty list
    // and later finds customer 7.
    bool found = false;
    server.on("GET", "base/customer/list", [&found](const StandinServer::Request &) {
        Json list = Json::array();
        if (found)
            list.push_back(Json{{"id", 7}, {"name", "张三"}});
        return StandinServer::Reply::json(okAnswer(list));
    });
    CustSaleInfoPage *page = open();
    ASSERT_NE(page, nullptr);
    tap(page->customerCard());
    EXPECT_EVENTUALLY_EQ(server.requestsTo(QStringLiteral("base/customer/list")).size(), qsizetype(1));
    // Lets the page deal with the empty answer before checking that it stayed on top. The request
    // count alone shows just that the question was sent.
    QApplication::processEvents();
    EXPECT_EQ(phoneTop(), page);

    found = true;
    tap(page->customerCard());
    EXPECT_EVENTUALLY(qobject_cast<CustomerInfoPage *>(phoneTop()) != nullptr);
    const auto asked = server.requestsTo(QStringLiteral("base/customer/list"));
    ASSERT_FALSE(asked.isEmpty());
    EXPECT_EQ(query(asked[1], "id"), QStringLiteral("7"));
}

// In the desktop layout the page floats over the main window; a row closes it and opens the bill
// in its tab with the loaded bills to step through.
class CustSaleInfoDesktopTest : public BillScreenFixture
{
protected:
    // Sets up a sale type and two fixed answers. The list is bill 1, a return, and bill 2, a sale
    // of type 4, which is the bill the test clicks.
    void SetUp() override
    {
        BillScreenFixture::SetUp();
        Firm::billConfigList[4] = billConfig(4, QStringLiteral("销售"));
        // Takes the place of the bill form: it notes the arguments it is called with and returns
        // no widget, so the test can check what would be opened without building a form.
        FormRoutes::setBillFormFactory(QStringLiteral("GoodsBillForm"), [this](const BillFormArgs &a) -> QWidget * {
            opened << a;
            return nullptr;
        });
        server.on("GET", "report/cust_sale/info",
                  [](const StandinServer::Request &) { return StandinServer::Reply::json(okAnswer(summaryOf(0))); });
        server.on("GET", "report/cust_sale/history",
                  [](const StandinServer::Request &) { return StandinServer::Reply::json(okAnswer(bills(1, 2))); });
    }
    void TearDown() override
    {
        // The factory is registered outside this object and its lambda holds this. It is cleared
        // here, or a bill opened after the fixture is gone would write to a destroyed list.
        FormRoutes::setBillFormFactory(QStringLiteral("GoodsBillForm"), {});
        BillScreenFixture::TearDown();
    }
    QList<BillFormArgs> opened;
};

TEST_F(CustSaleInfoDesktopTest, ARowClosesTheWindowAndOpensTheBillTab)
{
    (void)FormRoutes::inst().to<CustSaleInfoPage>(
        {.tpId = 7, .tel = {}, .name = QStringLiteral("张三"), .img = {}, .model = std::make_shared<CustTotalModel>()});
    CustSaleInfoPage *page = nullptr;
    EXPECT_EVENTUALLY((page = qobject_cast<CustSaleInfoPage *>(Routes::inst().navigatorKey()->top())) &&
                      page->historyRows().size() == 2);
    ASSERT_NE(page, nullptr);
    // The click may delete the page. The QPointer turns null in that case, so the last check can
    // ask about the page without touching freed memory.
    const QPointer<CustSaleInfoPage> alive(page);
    QWidget *row = page->historyRows().value(1);
    QTest::mouseClick(row, Qt::LeftButton, {}, row->rect().center());
    EXPECT_EVENTUALLY_EQ(opened.size(), qsizetype(1));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].billId, std::optional<qint64>(2));
    // Checked before it is dereferenced on the next line, since a bill can be opened without a
    // list to step through.
    ASSERT_TRUE(opened[0].nextBillList);
    EXPECT_EQ(*opened[0].nextBillList, (BillList{{1, 5}, {2, 4}}));
    // Closed means either deleted or no longer on top; which of the two is seen first depends on
    // when the deletion runs.
    EXPECT_EVENTUALLY(!alive || Routes::inst().navigatorKey()->top() != alive);
}

// Opened by name the page reports under the caller's model when one is handed over, else under a
// fresh filter of all time.
TEST_F(CustSaleInfoPageTest, OpenedByNameItTakesTheCallersModel)
{
    // Kept in a variable because args() makes a new model on each call, and the test needs the
    // very one it hands over.
    const CustSaleInfoPage::Args given = args();
    const QVariantMap byName{{QStringLiteral("tpId"), 7},
                             {QStringLiteral("name"), QStringLiteral("张三")},
                             {QStringLiteral("model"), QVariant::fromValue(given.model)}};
    (void)Routes::inst().toNamed(QStringLiteral("CustSaleInfoPage"), byName);
    CustSaleInfoPage *page = nullptr;
    EXPECT_EVENTUALLY((page = qobject_cast<CustSaleInfoPage *>(phoneTop())) && !page->busy() &&
                      !historyAsked().isEmpty());
    ASSERT_NE(page, nullptr);
    // Compares the pointers, not the contents: the page has to work on the caller's own model, so
    // that a period chosen there is seen by the caller.
    EXPECT_EQ(page->args().model, given.model);
    EXPECT_EQ(query(historyAsked().last(), "start_time"), QStringLiteral("2024-05-01 00:00:00.000"));

    const Result<CustSaleInfoPage::Args> plain =
        CustSaleInfoPage::Args::fromVariant(QVariantMap{{QStringLiteral("tpId"), 7}, {QStringLiteral("name"), "a"}});
    ASSERT_TRUE(plain.ok());
    ASSERT_NE(plain->model, nullptr);
    EXPECT_FALSE(plain->model->drawerData->begDate);
    // The customer id is required. Without tpId the conversion fails instead of falling back to
    // some default customer.
    EXPECT_FALSE(CustSaleInfoPage::Args::fromVariant(QVariantMap{{QStringLiteral("name"), "a"}}).ok());
}

// With a preset chosen the periods lie side by side: a swipe past half a page to the right
// chooses the period before and asks for its bills; under all time a swipe does nothing.
TEST_F(CustSaleInfoPageTest, ASwipeChoosesTheNeighbouringPeriodOnlyForAPreset)
{
    CustSaleInfoPage *page = open();
    ASSERT_NE(page, nullptr);
    // On the pages' own viewport, which stays put while the content changes page.
    const auto swipeRight = [page] {
        swipe(page->findChild<QScrollArea *>(QStringLiteral("custSalePages"))->viewport(), 250);
    };
    // The first load has already asked once, so the test compares with the count before the swipe
    // and not with zero.
    const qsizetype before = historyAsked().size();
    swipeRight();
    QApplication::processEvents();
    // The picker is expected to report all time although args() set May 2024, because no preset
    // has been tapped yet.
    EXPECT_EQ(page->periodKind(), TimeScopeType::all);
    EXPECT_EQ(historyAsked().size(), before);

    tap(presetOf(page->periodPicker(), u"本月"));
    EXPECT_EVENTUALLY(page->periodKind() == TimeScopeType::section && !page->busy());
    // The index is compared relative to this value, so the test does not depend on where the
    // picker places the current month.
    const int chosen = page->periodIndex();
    const QDate today = TimeUtils::now().date();
    // First day of the current month: on 17 May, addDays(1 - 17) goes back 16 days to 1 May.
    const QDate thisMonth = today.addDays(1 - today.day());
    // The query value is a full timestamp; its first ten characters are the date in ISO form.
    EXPECT_EQ(query(historyAsked().last(), "start_time").left(10), thisMonth.toString(Qt::ISODate));

    swipeRight();
    EXPECT_EVENTUALLY(page->periodIndex() == chosen - 1 && !page->busy());
    // Going back from the first of a month cannot run into a missing day, and January leads to
    // December of the year before.
    EXPECT_EQ(query(historyAsked().last(), "start_time").left(10), thisMonth.addMonths(-1).toString(Qt::ISODate));
    EXPECT_EQ(page->args().model->drawerData->begDate->date(), thisMonth.addMonths(-1));

    // Back to all time the content is in view again.
    tap(allTimeOf(page->periodPicker()));
    EXPECT_EVENTUALLY(page->periodKind() == TimeScopeType::all && !page->busy());
    QWidget *pages = page->findChild<QScrollArea *>(QStringLiteral("custSalePages"))->viewport();
    // Both left edges are mapped to the page's coordinates, as positions in different parents
    // cannot be compared directly. Equal values mean that the content is not left shifted to a
    // side.
    EXPECT_EVENTUALLY_EQ(page->content()->mapTo(page, QPoint(0, 0)).x(), pages->mapTo(page, QPoint(0, 0)).x());
}
