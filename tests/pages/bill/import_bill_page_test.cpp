#include "pages/bill/import_bill_page.h"

#include "model/bill/bill_fixture.h"
#include "model/firm.h"
#include "network/http_utils.h"
#include "util/env.h"
#include "widgets/button/circle_button.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_env.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/qty_editor.h"
#include "widgets/editor/search_editor.h"
#include "widgets/list/empty_list_widget.h"
#include "widgets/mouse/mouse_moved_title.h"
#include "widgets/route/routes.h"
#include "widgets/tab_bar/text_tab_bar.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/toast/toast.h"

#include "support/eventually.h"
#include "support/shown_toasts.h"
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

// An order or bill of the partner with one goods line of one variant.
Json importBill(qint64 id, qint64 type, double ordered, double arrived)
{
    // `unit_rate` is 1 here, so ordered and arrived quantities are in the same unit. With 10
    // ordered and 4 arrived, as most callers ask, 6 stay open.
    Json detail{{"cart_state", 0},       {"spec_id", 10},  {"spec_name", "默认"}, {"qty", ordered},
                {"arrive_qty", arrived}, {"unit_rate", 1}, {"price", 5}};
    Json line{{"id", id * 10},         {"goods_id", 11},
              {"code", "A01"},         {"goods_name", "毛巾"},
              {"default_spec_id", 10}, {"default_spec_name", "默认"},
              {"qty", ordered},        {"price", 5},
              {"unit_name", "条"},     {"detail", Json::array({detail})}};
    // The amount follows from the quantity and the price of 5: 10 ordered give 50, the figure the
    // cost price test looks for. The code is "XD" and the id, so the bill 105 shows as XD105.
    return Json{{"id", id},
                {"code", "XD" + std::to_string(id)},
                {"type_id", type},
                {"date", "2026-03-01"},
                {"whse_name", "一号仓"},
                {"cart_total", ordered * 5},
                {"cash_money", 20},
                {"qty", ordered},
                {"row", Json::array({line})}};
}

// Bills with consecutive ids starting at `from`, each with 10 ordered and 4 arrived. A `count` of
// 0 gives an empty array, not null.
Json bills(qint64 from, int count, qint64 type)
{
    Json out = Json::array();
    for (int i = 0; i < count; ++i)
        out.push_back(importBill(from + i, type, 10, 4));
    return out;
}

// An order of one goods in two colours: 5 boxes of 12 each, 24 pieces of the red one arrived.
Json twoColourOrder(qint64 id)
{
    // `qty` counts boxes but `arrive_qty` counts pieces: 24 pieces at 12 a box are 2 boxes, so 3
    // of the 5 stay open.
    Json red{{"spec_id", 10},      {"spec_name", "箱"},
             {"color_id", 1},      {"color_name", "红"},
             {"qty", 5},           {"arrive_qty", 24},
             {"unit_rate", 12},    {"price", 60},
             {"batch_code", "B1"}, {"prod_date", "2026-01-02 00:00:00"}};
    Json blue{{"spec_id", 10}, {"spec_name", "箱"}, {"color_id", 2},   {"color_name", "蓝"},
              {"qty", 5},      {"arrive_qty", 0},   {"unit_rate", 12}, {"price", 60}};
    // The line's `qty` is in pieces again: 5 red and 5 blue boxes of 12 make 120.
    Json line{{"id", 1},
              {"goods_id", 12},
              {"code", "C02"},
              {"goods_name", "浴巾"},
              {"qty", 120},
              {"price", 60},
              {"unit_name", "条"},
              {"photo", "/goods/c02.png"},
              {"detail", Json::array({red, blue})}};
    // Borrows the one-variant line as a second row, so the order has a row with two details and a
    // row with one. The totals below cover both: 120 + 10 pieces, and 600 + 50 in money.
    Json single = importBill(id, 6, 10, 4)["row"][0];
    return Json{{"id", id},
                {"code", "XD" + std::to_string(id)},
                {"type_id", 6},
                {"date", "2026-03-01"},
                {"whse_name", "一号仓"},
                {"cart_total", 650},
                {"cash_money", 100},
                {"qty", 130},
                {"row", Json::array({line, single})}};
}

// The texts the page shows in labels and marked texts, joined by new lines.
QString shownTexts(const QWidget *page)
{
    // Visibility is asked relative to `page`, so parts hidden inside it are left out even though
    // they exist. All labels come before all marked texts; the order is not that of the screen, so
    // a search across a line break only works for neighbours of the same kind.
    QStringList texts;
    for (const QLabel *l : page->findChildren<QLabel *>())
        if (l->isVisibleTo(page))
            texts << l->text();
    for (const SuperRichText *t : page->findChildren<SuperRichText *>())
        if (t->isVisibleTo(page))
            texts << t->plainText();
    return texts.join(QLatin1Char('\n'));
}

// The page opened through the navigation of the layout (desktop: a floating window of the forms'
// navigator; phone: pushed on the page stack) in a shown window, for a bill with a partner;
// "bill/rebuy/import" answers m_pageSizes[page - 1] bills for each page (held while m_holdPages),
// numbered from page * 100, + 50 when descending, + 20 with a query; "report/account/total"
// answers 10 × the type's bills (the type-6 answer held while m_holdSalesOrderTotal).
class ImportBillPageTest : public BillFixture
{
protected:
    // Chooses the layout for the whole fixture: window size, desktop flags and the way `open`
    // navigates. It is called from SetUp and later, not from a constructor, so an override takes
    // effect.
    virtual bool phone() const { return false; }

    void SetUp() override
    {
        BillFixture::SetUp();
        // The mode is set before the navigator and the page are built, so both are made for the
        // layout under test.
        ENV::desktopMode = !phone();
        m_root = std::make_unique<QWidget>();
        m_root->resize(phone() ? 420 : 900, phone() ? 800 : 700);
        auto *layout = new QVBoxLayout(m_root.get());
        layout->setContentsMargins(0, 0, 0, 0);
        // The reset comes before `navigatorKey()` is put into the layout, so the window holds the
        // navigator of this test and not one left from an earlier test.
        Routes::resetForTest();
        layout->addWidget(Routes::inst().navigatorKey());
        m_root->show();
        m_root->activateWindow();
        // The search case sets the focus and types, and that needs an active window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_root.get()));
        DialogEnv::setRoot(m_root.get());
        DialogEnv::setDesktopMode(!phone());
        // A plain label stands for the form beneath the import page, so there is something to go
        // back to when the page is left.
        Routes::inst().removeUntil(new QLabel(QStringLiteral("form")));
        QApplication::processEvents();
        // Requests without a handler of their own succeed with null data, so they raise no errors
        // that would disturb a test.
        server.setFallback([](const StandinServer::Request &) { return StandinServer::Reply::json(ok(Json())); });
        // The handlers capture the fixture and run once per request. A flag changed by a test
        // therefore counts from the next request on and does not touch answers already held.
        server.on("GET", "report/account/total", [this](const StandinServer::Request &r) {
            const qint64 type = r.query.queryItemValue("type_id_list").toLongLong();
            // The count carries the type, so the origin of a total can be told from its number: 60
            // for sales orders (type 6), 40 for sales bills (type 4).
            StandinServer::Reply reply = StandinServer::Reply::json(ok(Json{
                {"bill_count", type * 10}, {"bill_total", 120}, {"acnt_count", 0}, {"acnt_total", 0}, {"debt", 40}}));
            reply.held = m_holdSalesOrderTotal && type == 6;
            return reply;
        });
        server.on("GET", "bill/rebuy/import", [this](const StandinServer::Request &r) {
            // Refuses before looking at the query, so a failing page uses up nothing: asked again,
            // the same page number still gets its own entry of `m_pageSizes`.
            if (m_failPages)
                return StandinServer::Reply::json(Json{{"code", -1}, {"msg", "出错了"}});
            const int page = r.query.queryItemValue("page").toInt();
            const qint64 type = r.query.queryItemValue("type_id").toLongLong();
            // Pages are numbered from 1. A page outside the list is answered with no bills rather
            // than an error.
            const int count = page >= 1 && page <= m_pageSizes.size() ? m_pageSizes[page - 1] : 0;
            // The first id tells which request was answered: page 1 starts at 100, with `q` at
            // 120, with `desc` at 150, and page 2 at 200. The type is not part of it, so both tabs
            // return the same ids.
            const qint64 from =
                page * 100 + (r.query.hasQueryItem("desc") ? 50 : 0) + (r.query.hasQueryItem("q") ? 20 : 0);
            // A set `m_answer` replaces the generated bills whatever the page; `m_pageSizes`, the
            // sort and the query then have no effect on the answer.
            StandinServer::Reply reply =
                StandinServer::Reply::json(ok(m_answer.is_null() ? bills(from, count, type) : m_answer));
            // Held answers wait until `releaseHeld()`. Clearing the flag alone lets later requests
            // through but leaves the held ones waiting.
            reply.held = m_holdPages;
            return reply;
        });
        m_bm = std::make_unique<BM>();
        // The default bill is a sales return (5), for which the page lists sales orders (6) and
        // sales bills (4). Tests that need another kind change the type before `open`.
        m_bm->typeId = 5;
        TpData tp;
        tp.id = 7;
        tp.name = QStringLiteral("王五");
        m_bm->customer = tp;
        // The id shows up in requests as `bill_id` when generating; an ordinary import must not
        // send it.
        m_bm->id = 55;
    }

    void TearDown() override
    {
        // Held requests are answered first, while the page that waits for them still exists.
        server.releaseHeld();
        ToastHost::dismissAll();
        for (auto *route : DialogRoute::openRoutes())
            route->close();
        QApplication::processEvents();
        // The navigator is taken out of the window's layout before the reset replaces it, so the
        // layout keeps no entry for a widget that is going away.
        m_root->layout()->removeWidget(Routes::inst().navigatorKey());
        Routes::resetForTest();
        QApplication::processEvents();
        // Withdrawn before `m_root` is destroyed, or the dialogs would keep a pointer to a dead
        // window.
        DialogEnv::setRoot(nullptr);
        DialogEnv::setDesktopMode(true);
        // The mode flags are global, so a phone test has to put the desktop values back for the
        // tests after it.
        ENV::desktopMode = true;
        m_root.reset();
        // Pages were given the raw pointer to this bill, so it goes after the window and its
        // pages.
        m_bm.reset();
        BillFixture::TearDown();
    }

    // Opens the page as its callers do: pushed on the phone, a floating window on the desktop.
    ImportBillPage *open(bool generate = false)
    {
        ImportBillPage::Args args;
        // The page borrows the bill; the fixture stays its owner and must outlive the page.
        args.bm = m_bm.get();
        args.generate = generate;
        ToOptions options;
        options.opaque = false;
        // The task is kept and not waited for, since it ends only when the page is left; waiting
        // here would block the test. Later checks read its state and its value from `m_result`.
        m_result = std::make_unique<QCoro::Task<QVariant>>(phone() ? Routes::inst().to<ImportBillPage>(args)
                                                                   : Routes::inst().to<ImportBillPage>(args, options));
        // The page is already on top when `to` hands back its task, so no events need to run
        // first. That lets a test act while the first request is still under way.
        auto *page = qobject_cast<ImportBillPage *>(Routes::inst().navigatorKey()->top());
        EXPECT_NE(page, nullptr);
        return page;
    }

public:
    // A press and release at the centre of w, scrolled into view first when it lies in the list.
    void click(QWidget *w)
    {
        // Public because the case tables call it through an `ImportBillPageTest` reference, and
        // C++ refuses a derived test access to a protected member through its base class.
        ASSERT_NE(w, nullptr);
        for (QWidget *p = w->parentWidget(); p; p = p->parentWidget())
            if (auto *page = qobject_cast<ImportBillPage *>(p)) {
                // Scrolls for widgets in the list only. The save button, tabs and search lie
                // outside it and are clicked where they are.
                if (page->scrollController->isAncestorOf(w)) {
                    page->scrollController->scrollArea()->ensureWidgetVisible(w);
                    QApplication::processEvents();
                }
                break;
            }
        // The click goes to the window at a position, not straight to the widget, so Qt finds the
        // receiver as it does for a real press. A widget that is covered or out of view would not
        // get it.
        QTest::mouseClick(m_root->windowHandle(), Qt::LeftButton, {}, w->mapTo(m_root.get(), w->rect().center()));
        QApplication::processEvents();
    }

protected:
    // The first widget of the kind and name that is shown.
    template <class W> W *shown(ImportBillPage *page, const QString &name) const
    {
        // Goes through all matches because each card repeats the same object names, and a part can
        // exist while hidden. A null result means that nothing of this name is shown, which some
        // tests check for.
        for (W *w : page->findChildren<W *>(name))
            if (w->isVisibleTo(page))
                return w;
        return nullptr;
    }

    void shot(const QString &name) const
    {
        // Pictures are saved only when the variable names a directory; otherwise the call does
        // nothing and the test result is the same.
        const QString dir = qEnvironmentVariable("ERP_SHOT_DIR");
        if (dir.isEmpty())
            return;
        QApplication::processEvents();
        QDir().mkpath(dir);
        m_root->grab().save(dir + QStringLiteral("/") + name + QStringLiteral(".png"));
    }

    QList<StandinServer::Request> pageRequests() const { return server.requestsTo("bill/rebuy/import"); }

    std::unique_ptr<QWidget> m_root;
    std::unique_ptr<BM> m_bm;
    std::unique_ptr<QCoro::Task<QVariant>> m_result;
    // Number of bills for each page, from page 1. The page asks for 6 at a time, so 6 means that
    // more may follow and a smaller number ends the paging.
    QList<int> m_pageSizes{6, 5};
    Json m_answer; // when set, every page answers these bills
    bool m_holdPages = false;
    bool m_failPages = false;
    bool m_holdSalesOrderTotal = false;
};

// Runs the same fixture in the phone layout: a narrow window with the page pushed on the stack
// instead of floating.
class ImportBillPhoneTest : public ImportBillPageTest
{
protected:
    bool phone() const override { return true; }
};

TEST_F(ImportBillPageTest, ListsTheSalesOrdersOfThePartnerSixAtATime)
{
    ImportBillPage *page = open();
    ASSERT_NE(page, nullptr);
    EXPECT_EVENTUALLY_EQ(page->listData.size(), qsizetype(6));
    ASSERT_FALSE(pageRequests().isEmpty());
    // The first request must carry the source type 6 and not the bill's own 5. `bill_id`, `q` and
    // `desc` have to be absent, not merely empty.
    const QUrlQuery first = pageRequests().first().query;
    EXPECT_EQ(first.queryItemValue("type_id"), QStringLiteral("6"));
    EXPECT_EQ(first.queryItemValue("tp_id"), QStringLiteral("7"));
    EXPECT_EQ(first.queryItemValue("page"), QStringLiteral("1"));
    EXPECT_EQ(first.queryItemValue("page_size"), QStringLiteral("6"));
    EXPECT_FALSE(first.hasQueryItem("bill_id"));
    EXPECT_FALSE(first.hasQueryItem("q"));
    EXPECT_FALSE(first.hasQueryItem("desc"));
    EXPECT_EVENTUALLY(page->accountTotal().has_value());
    const auto totals = server.requestsTo("report/account/total");
    ASSERT_FALSE(totals.isEmpty());
    EXPECT_EQ(totals.first().query.queryItemValue("tp_id"), QStringLiteral("7"));
    EXPECT_EQ(totals.first().query.queryItemValue("type_id_list"), QStringLiteral("6"));
    // The summary names the partner and the account's bills once they have come.
    EXPECT_EVENTUALLY(shownTexts(page).contains(QStringLiteral("王五\n历史交易 60 笔 120")));
    // The floating window is dragged by its title.
    EXPECT_NE(page->findChild<MouseMovedTitle *>(), nullptr);
    shot(QStringLiteral("import_bill_page"));

    // Six bills allow one more page; five end the paging.
    QScrollBar *bar = page->scrollController->verticalScrollBar();
    EXPECT_EVENTUALLY(bar->maximum() > 0);
    bar->setValue(bar->maximum());
    // 6 bills from page 1 and 5 from page 2.
    EXPECT_EVENTUALLY_EQ(page->listData.size(), qsizetype(11));
    ASSERT_EQ(pageRequests().size(), 2);
    EXPECT_EQ(pageRequests()[1].query.queryItemValue("page"), QStringLiteral("2"));
    EXPECT_TRUE(page->noMore);
    ASSERT_NE(page->endLine(), nullptr);
    EXPECT_TRUE(page->endLine()->isVisibleTo(page));
    // A scroll bar reports nothing when set to the value it already has, so it is moved away and
    // back to make a real second arrival at the end. The request count must stay at 2.
    bar->setValue(0);
    QApplication::processEvents();
    bar->setValue(bar->maximum());
    QApplication::processEvents();
    EXPECT_EQ(pageRequests().size(), 2);
}

TEST_F(ImportBillPageTest, AScrollDuringARequestLoadsNothing)
{
    m_pageSizes = {6, 6, 6};
    ImportBillPage *page = open();
    ASSERT_NE(page, nullptr);
    EXPECT_EVENTUALLY_EQ(page->listData.size(), qsizetype(6));
    // Set once page 1 has come, so that page 2 is the one held.
    m_holdPages = true;
    QScrollBar *bar = page->scrollController->verticalScrollBar();
    EXPECT_EVENTUALLY(bar->maximum() > 0);
    bar->setValue(bar->maximum());
    // Waits until the server really holds page 2; before that, the scrolling below would prove
    // nothing about a request under way.
    EXPECT_EVENTUALLY_EQ(server.heldCount(), 1);
    // Away from the end and back while page 2 is under way.
    bar->setValue(0);
    QApplication::processEvents();
    bar->setValue(bar->maximum());
    QApplication::processEvents();
    EXPECT_EQ(pageRequests().size(), 2);
    // Cleared before the release, or page 3 would be held as well.
    m_holdPages = false;
    server.releaseHeld();
    EXPECT_EVENTUALLY_EQ(page->listData.size(), qsizetype(12));
    // The next scroll to the end after it loads page 3.
    bar->setValue(0);
    QApplication::processEvents();
    EXPECT_EVENTUALLY(bar->maximum() > 0);
    bar->setValue(bar->maximum());
    EXPECT_EVENTUALLY_EQ(page->listData.size(), qsizetype(18));
    EXPECT_EQ(pageRequests().last().query.queryItemValue("page"), QStringLiteral("3"));
}

// A later page that fails adds nothing and keeps the paging open: the next scroll to the end asks
// for the same page again.
TEST_F(ImportBillPageTest, AFailedPageAddsNothingAndTheNextScrollAsksAgain)
{
    // The sizes belong to page numbers, not to requests: page 2 fails once and still brings its 6
    // bills on the second try.
    m_pageSizes = {6, 6, 2};
    ImportBillPage *page = open();
    ASSERT_NE(page, nullptr);
    EXPECT_EVENTUALLY_EQ(page->listData.size(), qsizetype(6));
    QScrollBar *bar = page->scrollController->verticalScrollBar();
    // Starts from the top because a bar already at its end would send no change, and waits for a
    // range because the layout may not be done yet.
    const auto toTheEnd = [&] {
        bar->setValue(0);
        QApplication::processEvents();
        EXPECT_EVENTUALLY(bar->maximum() > 0);
        bar->setValue(bar->maximum());
    };
    m_failPages = true;
    toTheEnd();
    EXPECT_EVENTUALLY_EQ(pageRequests().size(), 2);
    // The list has 6 bills before and after the failure, so the check means something only once
    // the request has ended.
    EXPECT_EVENTUALLY(!page->loading);
    EXPECT_EQ(page->listData.size(), qsizetype(6));
    EXPECT_FALSE(page->noMore);
    EXPECT_EVENTUALLY(std::any_of(ui->toasts.cbegin(), ui->toasts.cend(),
                                  [](const auto &t) { return t.message == QStringLiteral("出错了"); }));

    m_failPages = false;
    toTheEnd();
    EXPECT_EVENTUALLY_EQ(page->listData.size(), qsizetype(12));
    // Three requests for two loaded pages: page 1, the failed page 2 and page 2 again.
    ASSERT_EQ(pageRequests().size(), 3);
    EXPECT_EQ(pageRequests()[2].query.queryItemValue("page"), QStringLiteral("2"));
    toTheEnd();
    // 6 + 6 + 2 bills; the short last page closes the paging.
    EXPECT_EVENTUALLY_EQ(page->listData.size(), qsizetype(14));
    EXPECT_EQ(pageRequests().last().query.queryItemValue("page"), QStringLiteral("3"));
    EXPECT_TRUE(page->noMore);
}

TEST_F(ImportBillPageTest, TheBillsTabListsSalesBillsAndItsAccount)
{
    // A sales return bill lists sales orders first, sales bills on the second tab.
    ImportBillPage *page = open();
    ASSERT_NE(page, nullptr);
    EXPECT_EVENTUALLY_EQ(page->listData.size(), qsizetype(6));
    EXPECT_EVENTUALLY(page->accountTotal().has_value());
    QApplication::processEvents();
    // A pick on the orders tab goes with the tab.
    click(shown<ExIconButton>(page, QStringLiteral("importFillBill")));
    // The pick has to exist before the tab changes, or the zeros checked later would hold anyway:
    // 10 ordered less 4 arrived gives 6.
    ASSERT_DOUBLE_EQ(page->listData[0].row[0].detail[0].orderQty, 6);
    auto *tabs = page->findChild<TextTabBar *>(QStringLiteral("importTabs"));
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tab(0)->text(), QStringLiteral("销售订单"));
    EXPECT_EQ(tabs->tab(1)->text(), QStringLiteral("销售单"));
    click(tabs->tab(1));
    EXPECT_EVENTUALLY_EQ(page->typeId(), qint64(4));
    EXPECT_EVENTUALLY(pageRequests().size() >= 2 &&
                      pageRequests().last().query.queryItemValue("type_id") == QStringLiteral("4"));
    EXPECT_EQ(pageRequests().last().query.queryItemValue("page"), QStringLiteral("1"));
    EXPECT_EVENTUALLY(server.requestsTo("report/account/total").size() >= 2);
    EXPECT_EQ(server.requestsTo("report/account/total").last().query.queryItemValue("type_id_list"),
              QStringLiteral("4"));
    EXPECT_EVENTUALLY(page->accountTotal() && page->accountTotal()->billCount == 40);
    EXPECT_EVENTUALLY_EQ(page->listData.size(), qsizetype(6));
    // The second tab returns bills with the same ids 100 to 105, so picks wrongly carried over by
    // id would show up here.
    for (const BillImportData &bill : page->listData)
        EXPECT_EQ(bill.row[0].detail[0].orderQty, 0);
    // Bills show their own quantity, not an order's remainder.
    EXPECT_EVENTUALLY(shownTexts(page).contains(QStringLiteral("本单数量：10")));
    EXPECT_FALSE(shownTexts(page).contains(QStringLiteral("未到货：")));
}

// A tab, a search or a sort asked while a page is under way runs when it ends, and that page's
// bills are dropped: the list shows only the answer to the latest ask.
TEST_F(ImportBillPageTest, AReloadAskedDuringARequestShowsOnlyTheLatestAnswer)
{
    struct Case
    {
        const char *name;
        std::function<void(ImportBillPageTest &, ImportBillPage *)> ask;
        const char *key;
        const char *value; // of the last request
        // Tells the wanted answer from the dropped one, which starts at 100. For the tab both
        // start at 100, and there `type` makes the difference.
        qint64 firstId;    // of the bills shown after it
        qint64 type;
    };
    const QList<Case> cases{
        {"tab",
         [](ImportBillPageTest &t, ImportBillPage *page) {
             t.click(page->findChild<TextTabBar *>(QStringLiteral("importTabs"))->tab(1));
         },
         "type_id", "4", 100, 4},
        {"search",
         [](ImportBillPageTest &, ImportBillPage *page) {
             auto *search = page->findChild<SearchEditor *>(QStringLiteral("importSearch"));
             QLineEdit *line = search->findChild<QLineEdit *>();
             line->setFocus();
             QTest::keyClicks(line, QStringLiteral("A0"));
             // Waits until the page has taken the text over, so the search is asked before the
             // held page is released.
             EXPECT_EVENTUALLY_EQ(page->query(), QStringLiteral("A0"));
         },
         "q", "A0", 120, 6},
        {"sort",
         [](ImportBillPageTest &t, ImportBillPage *page) {
             t.click(page->findChild<ExIconButton *>(QStringLiteral("importSort")));
             EXPECT_TRUE(page->descending());
         },
         "desc", "true", 150, 6},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The counts below are per case, so the requests of the turn before are forgotten.
        server.clearRequests();
        m_holdPages = true;
        ImportBillPage *page = open();
        ASSERT_NE(page, nullptr);
        EXPECT_EVENTUALLY_EQ(server.heldCount(), 1);
        c.ask(*this, page);
        QApplication::processEvents();
        // The new ask must wait: still just the held request has been sent.
        EXPECT_EQ(pageRequests().size(), 1);
        m_holdPages = false;
        server.releaseHeld();
        // The second request may go out only after the held page has ended. It asks for page 1
        // again, with the changed tab, query or sort.
        EXPECT_EVENTUALLY_EQ(pageRequests().size(), 2);
        const QUrlQuery last = pageRequests().last().query;
        EXPECT_EQ(last.queryItemValue(c.key), QString::fromUtf8(c.value));
        EXPECT_EQ(last.queryItemValue("page"), QStringLiteral("1"));
        EXPECT_EVENTUALLY(page->listData.size() == 6 && page->listData[0].id.optional() == c.firstId);
        for (const BillImportData &bill : page->listData)
            EXPECT_EQ(bill.typeId.optional().value_or(0), c.type);
        // Closes the page, so the next turn starts with a fresh one that has no query or sort.
        Routes::inst().back();
        QApplication::processEvents();
    }
}

TEST_F(ImportBillPageTest, TheAccountTotalFollowsTheLatestTab)
{
    m_holdSalesOrderTotal = true;
    ImportBillPage *page = open();
    ASSERT_NE(page, nullptr);
    // Only the total of the sales orders is held; their bills arrive as usual, so the tab can be
    // changed with a full list.
    EXPECT_EVENTUALLY_EQ(server.heldCount(), 1);
    EXPECT_EVENTUALLY_EQ(page->listData.size(), qsizetype(6));
    click(page->findChild<TextTabBar *>(QStringLiteral("importTabs"))->tab(1));
    EXPECT_EVENTUALLY(page->accountTotal() && page->accountTotal()->billCount == 40);
    // The orders' answer comes last and is dropped.
    QSignalSpy finished(&HttpUtils::instance().manager(), &QNetworkAccessManager::finished);
    server.releaseHeld();
    // Waits for an answer to reach the client after the release. Without this the check for 40
    // could pass before the late total of 60 had a chance to overwrite it.
    EXPECT_EVENTUALLY(finished.count() >= 1);
    QApplication::processEvents();
    ASSERT_TRUE(page->accountTotal().has_value());
    EXPECT_EQ(page->accountTotal()->billCount, 40);
    EXPECT_EVENTUALLY(shownTexts(page).contains(QStringLiteral("历史交易 40 笔")));
}

TEST_F(ImportBillPageTest, AFailedFirstPageShowsTheEmptyList)
{
    m_failPages = true;
    ImportBillPage *page = open();
    ASSERT_NE(page, nullptr);
    // The first half guards the second: the picture may not have been made yet, and the condition
    // is tried again until it holds.
    EXPECT_EVENTUALLY(page->emptyPicture() != nullptr && page->emptyPicture()->isVisibleTo(page));
    auto *empty = qobject_cast<EmptyListWidget *>(page->emptyPicture());
    ASSERT_NE(empty, nullptr);
    auto *title = qobject_cast<QLabel *>(empty->title());
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), QStringLiteral("没有符合条件的单据"));
    EXPECT_TRUE(page->listData.isEmpty());
}

TEST_F(ImportBillPageTest, GeneratingSendsTheOrdersIdOnEveryPage)
{
    // A purchase order (3) is the source itself when generating, so the requests carry its own
    // type and not that of another kind of bill.
    m_bm->typeId = 3;
    ImportBillPage *page = open(true);
    ASSERT_NE(page, nullptr);
    EXPECT_EVENTUALLY_EQ(page->listData.size(), qsizetype(6));
    QScrollBar *bar = page->scrollController->verticalScrollBar();
    EXPECT_EVENTUALLY(bar->maximum() > 0);
    bar->setValue(bar->maximum());
    EXPECT_EVENTUALLY_EQ(page->listData.size(), qsizetype(11));
    ASSERT_EQ(pageRequests().size(), 2);
    // Both pages are checked, since a later page without `bill_id` would bring in other orders.
    for (const auto &r : pageRequests()) {
        EXPECT_EQ(r.query.queryItemValue("type_id"), QStringLiteral("3"));
        EXPECT_EQ(r.query.queryItemValue("bill_id"), QStringLiteral("55"));
    }
    // With a single source there is nothing to choose between, so the tabs are not even created.
    EXPECT_EQ(page->findChild<TextTabBar *>(QStringLiteral("importTabs")), nullptr);
    const QString texts = shownTexts(page);
    EXPECT_TRUE(texts.contains(QStringLiteral("生成进货单")));
    EXPECT_TRUE(texts.contains(QStringLiteral("请先在下面点选到货数量，再生成")));
    auto *save = page->findChild<AddIconButton *>(QStringLiteral("importSave"));
    ASSERT_NE(save, nullptr);
    EXPECT_TRUE(shownTexts(save).contains(QStringLiteral("生成")));
    bar->setValue(0);
    QApplication::processEvents();
    shot(QStringLiteral("import_bill_page_generate"));
}

TEST_F(ImportBillPageTest, SavingNeedsAPickAndReturnsTheBillsWithTheirPicks)
{
    // One bill keeps the texts unambiguous, as `shownTexts` joins those of all cards.
    m_pageSizes = {1};
    ImportBillPage *page = open();
    ASSERT_NE(page, nullptr);
    EXPECT_EVENTUALLY_EQ(page->listData.size(), qsizetype(1));
    EXPECT_EVENTUALLY(page->accountTotal().has_value());
    QApplication::processEvents();
    auto *save = page->findChild<AddIconButton *>(QStringLiteral("importSave"));
    ASSERT_NE(save, nullptr);
    EXPECT_TRUE(shownTexts(save).contains(QStringLiteral("保存")));
    click(save);
    EXPECT_EVENTUALLY(!ToastHost::toasts().isEmpty());
    EXPECT_EQ(shownToasts().last(), QStringLiteral("请勾选或者添加明细，再保存处理"));
    // The task must still be open: a save without picks shows the hint and leaves the page where
    // it is.
    EXPECT_FALSE(m_result->isReady());
    ToastHost::dismissAll();

    // Ordered 10, 4 arrived: the bill's toggle picks the open 6 and the card shows it complete.
    EXPECT_TRUE(shownTexts(page).contains(QStringLiteral("订货 10 - 已到货 4 = 未到货：6")));
    EXPECT_EQ(shown<QWidget>(page, QStringLiteral("importDone")), nullptr);
    click(shown<ExIconButton>(page, QStringLiteral("importFillBill")));
    ASSERT_EQ(page->listData.size(), 1);
    EXPECT_DOUBLE_EQ(page->listData[0].row[0].detail[0].orderQty, 6);
    EXPECT_TRUE(page->listData[0].fillAll);
    // The pick is shown as if it had arrived: 4 + 6 = 10, which leaves 0 open.
    EXPECT_EVENTUALLY(shownTexts(page).contains(QStringLiteral("订货 10 - 已到货 10 = 未到货：0")));
    EXPECT_NE(shown<QWidget>(page, QStringLiteral("importDone")), nullptr);
    EXPECT_TRUE(shown<ExIconButton>(page, QStringLiteral("importFillBill"))->property("checked").toBool());

    // A second tap clears the picks.
    click(shown<ExIconButton>(page, QStringLiteral("importFillBill")));
    EXPECT_DOUBLE_EQ(page->listData[0].row[0].detail[0].orderQty, 0);
    EXPECT_EVENTUALLY(shownTexts(page).contains(QStringLiteral("未到货：6")));

    // The line's "+" picks one; saving returns the whole list with it.
    QtyEditor *editor = shown<QtyEditor>(page, QStringLiteral("importQty"));
    ASSERT_NE(editor, nullptr);
    // At a quantity of 0 there is nothing to take away, so the minus button is hidden.
    EXPECT_FALSE(editor->minusButton()->isVisibleTo(page));
    click(editor->plusButton());
    EXPECT_DOUBLE_EQ(page->listData[0].row[0].detail[0].orderQty, 1);
    EXPECT_EVENTUALLY(shownTexts(page).contains(QStringLiteral("合计：1")));
    click(save);
    EXPECT_EVENTUALLY(m_result->isReady());
    // The task is ready, so this returns at once. It also moves the task out, so `m_result` can't
    // be asked again afterwards.
    const QVariant result = QCoro::waitFor(std::move(*m_result));
    ASSERT_TRUE(result.canConvert<QList<BillImportData>>());
    const QList<BillImportData> picked = result.value<QList<BillImportData>>();
    ASSERT_EQ(picked.size(), 1);
    EXPECT_DOUBLE_EQ(picked[0].row[0].detail[0].orderQty, 1);
    // The row's sum is returned with the pick; with a `unit_rate` of 1 it equals the detail's 1.
    EXPECT_DOUBLE_EQ(picked[0].row[0].orderQty, 1);
}

TEST_F(ImportBillPageTest, LeavingByBackReturnsNothing)
{
    ImportBillPage *page = open();
    ASSERT_NE(page, nullptr);
    EXPECT_EVENTUALLY(shown<ExIconButton>(page, QStringLiteral("importFillBill")) != nullptr);
    // A pick is made first, so the invalid result shows that leaving drops it rather than that
    // there was nothing to return.
    click(shown<ExIconButton>(page, QStringLiteral("importFillBill")));
    Routes::inst().back();
    EXPECT_EVENTUALLY(m_result->isReady());
    EXPECT_FALSE(QCoro::waitFor(std::move(*m_result)).isValid());
}

// Without the right to see cost prices, only the amounts and prices of purchase orders and bills
// are hidden.
TEST_F(ImportBillPageTest, CostAmountsAreHiddenOnPurchaseSourcesWithoutTheRight)
{
    struct Case
    {
        qint64 billType;
        int tab;
        bool right;
        bool hidden;
    };
    // Bill type 2 takes its goods from purchases, so both of its tabs hide amounts without the
    // right; type 5 works on sales and hides nothing on either tab.
    const QList<Case> cases{
        {2, 0, false, true}, {2, 1, false, true}, {2, 0, true, false}, {5, 0, false, false}, {5, 1, false, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("bill %1 tab %2 right %3").arg(c.billType).arg(c.tab).arg(c.right).toStdString());
        Firm::data.viewCostPrice = c.right;
        m_bm->typeId = c.billType;
        ImportBillPage *page = open();
        ASSERT_NE(page, nullptr);
        if (c.tab == 1)
            page->selectTab(1);
        // XD105 is the last of the six bills 100 to 105, so its text shows that the cards have
        // been built and not just the data loaded.
        EXPECT_EVENTUALLY(page->listData.size() == 6 && shownTexts(page).contains(QStringLiteral("XD105")));
        const QString texts = shownTexts(page);
        for (const QString &label : {QStringLiteral("金额："), QStringLiteral("已付款："), QStringLiteral("单价：")}) {
            SCOPED_TRACE(label.toStdString());
            // Works in both directions: the mask must be there when hidden and must be absent
            // otherwise.
            EXPECT_EQ(texts.contains(label + QStringLiteral("***")), c.hidden);
        }
        // 10 ordered at 5 each give 50; the real figures appear exactly where the mask does not.
        EXPECT_EQ(texts.contains(QStringLiteral("金额：50")), !c.hidden);
        EXPECT_EQ(texts.contains(QStringLiteral("单价：5")), !c.hidden);
        // Quantities stay.
        EXPECT_TRUE(texts.contains(QStringLiteral("10")));
        Routes::inst().back();
        QApplication::processEvents();
    }
}

// A row of two details has its own toggle and one editor per detail; a row of one shows the
// detail's spec in itself and its editor beside it.
TEST_F(ImportBillPageTest, RowsOfSeveralDetailsFillByTheirOwnToggle)
{
    m_answer = Json::array({twoColourOrder(9)});
    m_pageSizes = {1};
    ImportBillPage *page = open();
    ASSERT_NE(page, nullptr);
    EXPECT_EVENTUALLY(page->listData.size() == 1 && shownTexts(page).contains(QStringLiteral("XD9")));
    const QString texts = shownTexts(page);
    // Either order of colour and spec is accepted; the test only asks that both appear together.
    EXPECT_TRUE(texts.contains(QStringLiteral("红/箱")) || texts.contains(QStringLiteral("箱/红")));
    EXPECT_TRUE(texts.contains(QStringLiteral("批号：B1")));
    EXPECT_TRUE(texts.contains(QStringLiteral("生产日：2026-01-02")));
    EXPECT_TRUE(texts.contains(QStringLiteral("规格：默认")));
    // Two editors for the two colours of the first row and one for the single detail of the
    // second.
    EXPECT_EQ(page->findChildren<QtyEditor *>(QStringLiteral("importQty")).size(), 3);
    EXPECT_NE(shown<QWidget>(page, QStringLiteral("importPhoto")), nullptr);
    shot(QStringLiteral("import_bill_page_details"));

    // The row's toggle fills both colours: 3 boxes of red, 5 of blue, 96 pieces.
    click(shown<ExIconButton>(page, QStringLiteral("importFillRow")));
    const BillImportDataRow &row = page->listData[0].row[0];
    // Of red, 24 pieces or 2 boxes have arrived, so 3 of 5 are picked; of blue none has, so all 5.
    // The row's sum is in pieces: (3 + 5) × 12 = 96.
    EXPECT_DOUBLE_EQ(row.detail[0].orderQty, 3);
    EXPECT_DOUBLE_EQ(row.detail[1].orderQty, 5);
    EXPECT_TRUE(row.fillAll);
    EXPECT_DOUBLE_EQ(row.orderQty, 96);
    EXPECT_EVENTUALLY(shownTexts(page).contains(QStringLiteral("数量：96")));
    // The bill is not complete yet: its toggle fills only the other row, and keeps these picks.
    EXPECT_FALSE(page->listData[0].fillAll);
    click(shown<ExIconButton>(page, QStringLiteral("importFillBill")));
    EXPECT_DOUBLE_EQ(page->listData[0].row[0].detail[0].orderQty, 3);
    // The one-variant row gets its open 10 - 4 = 6, and with both rows complete the bill counts as
    // filled.
    EXPECT_DOUBLE_EQ(page->listData[0].row[1].detail[0].orderQty, 6);
    EXPECT_TRUE(page->listData[0].fillAll);
    // Tapped again it clears every pick.
    click(shown<ExIconButton>(page, QStringLiteral("importFillBill")));
    for (const BillImportDataRow &r : page->listData[0].row)
        for (const BillImportDataRowDetail &d : r.detail)
            EXPECT_EQ(d.orderQty, 0);
}

TEST_F(ImportBillPhoneTest, PushedOnThePhoneItPicksAndReturns)
{
    // Two bills, of which only the first gets picks, to see what saving does with the other.
    m_answer = Json::array({twoColourOrder(9), importBill(10, 6, 10, 4)});
    m_pageSizes = {2};
    ImportBillPage *page = open();
    ASSERT_NE(page, nullptr);
    EXPECT_EVENTUALLY(page->listData.size() == 2 && shownTexts(page).contains(QStringLiteral("XD10")));
    EXPECT_EVENTUALLY(page->accountTotal().has_value());
    QApplication::processEvents();
    auto *search = page->findChild<SearchEditor *>(QStringLiteral("importSearch"));
    ASSERT_NE(search, nullptr);
    EXPECT_EQ(search->width(), 120);
    shot(QStringLiteral("import_bill_page_phone"));
    click(shown<ExIconButton>(page, QStringLiteral("importFillBill")));
    EXPECT_TRUE(page->listData[0].fillAll);
    click(shown<AddIconButton>(page, QStringLiteral("importSave")));
    EXPECT_EVENTUALLY(m_result->isReady());
    const QList<BillImportData> picked = QCoro::waitFor(std::move(*m_result)).value<QList<BillImportData>>();
    ASSERT_EQ(picked.size(), 2);
    // 3 red boxes are 36 pieces and 5 blue ones 60. The second bill comes back too, with a sum of
    // 0, so a caller has to look at the quantities and not at the number of bills.
    EXPECT_DOUBLE_EQ(picked[0].row[0].orderQty, 36 + 60);
    EXPECT_DOUBLE_EQ(picked[1].orderQty, 0);
}

TEST_F(ImportBillPhoneTest, GeneratingOnThePhone)
{
    // A sales order generates a sales bill, so the title differs from that of the purchase order
    // in the desktop test.
    m_bm->typeId = 6;
    m_answer = Json::array({twoColourOrder(55)});
    ImportBillPage *page = open(true);
    ASSERT_NE(page, nullptr);
    EXPECT_EVENTUALLY(page->listData.size() == 1 && shownTexts(page).contains(QStringLiteral("XD55")));
    EXPECT_TRUE(shownTexts(page).contains(QStringLiteral("生成销售单")));
    shot(QStringLiteral("import_bill_page_phone_generate"));
}

// Calls the page's static functions on plain data, so it needs neither the fixture nor a window or
// server.
TEST(ImportBillSums, FillingAndClearingFollowTheOpenQuantities)
{
    BillImportData bill;
    bill.qty = 10;
    BillImportDataRow row;
    row.qty = 60; // base units: 5 boxes of 12
    BillImportDataRowDetail boxes;
    boxes.qty = 5;
    boxes.unitRate = 12;
    // In pieces, unlike `qty` above: 24 / 12 = 2 boxes arrived and 3 open.
    boxes.arriveQty = 24;
    row.detail = {boxes};
    bill.row = {row};
    bill.qty = 60;

    // Fills the 3 open boxes and updates the sums on the way up: 3 × 12 = 36 pieces for the row
    // and the bill. With the 24 arrived that makes the ordered 60, so both are marked as filled.
    ImportBillPage::toggleBill(bill);
    EXPECT_DOUBLE_EQ(bill.row[0].detail[0].orderQty, 3);
    EXPECT_DOUBLE_EQ(bill.row[0].orderQty, 36);
    EXPECT_DOUBLE_EQ(bill.orderQty, 36);
    EXPECT_TRUE(bill.row[0].fillAll);
    EXPECT_TRUE(bill.fillAll);

    // On a filled bill the same call clears the picks, and the mark goes with them.
    ImportBillPage::toggleBill(bill);
    EXPECT_DOUBLE_EQ(bill.row[0].detail[0].orderQty, 0);
    EXPECT_FALSE(bill.fillAll);

    // Picking more than the remainder is allowed and counts.
    bill.row[0].detail[0].orderQty = 4;
    // A quantity written straight into a detail does not reach the sums until this call. 4 boxes
    // are 48 pieces; with 24 arrived that is 72 of 60, and the bill still counts as filled.
    ImportBillPage::refreshSums(bill);
    EXPECT_DOUBLE_EQ(bill.orderQty, 48);
    EXPECT_TRUE(bill.fillAll);
}

} // namespace
