/*
 * Drives the bill list page in a phone-sized window against scripted server replies, and checks
 * both what the page shows and what it requests. The handlers registered in SetUp call listAnswer
 * and sumAnswer at the time of each request, so a test sets them before open() for the first load
 * and may swap them later for the next one. After open() has waited for that load, the tests act
 * on the page mostly through real mouse events sent to the window. Loads, dialogs and page changes
 * end asynchronously, so their results are awaited by condition. Counts of requests serve to show
 * what was not sent.
 */
#include "pages/bill/bill_list_page.h"

#include "forms/bill/common/screen_fixture.h"
#include "pages/bill/cart/goods_swipe_row.h"
#include "pages/bill/info/bill_info_page.h"
#include "pages/bill/list/bill_batch_process.h"
#include "support/list_row.h"
#include "support/picture_colours.h"
#include "support/test_paths.h"
#include "util/prefs.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/check/ex_check_box.h"
#include "widgets/editor/text_editor.h"
#include "widgets/list/list_footer.h"
#include "widgets/list/super_selector.h"
#include "widgets/module/bill_type_icon.h"
#include "widgets/text/super_rich_text.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <QVariantAnimation>

#include <functional>

namespace {

// Builds one bill in the shape of a list reply. Entries of extra overwrite the defaults or add to
// them: row(5, 4, 0, {{"settle", 2}}) keeps all the names and dates and changes only the
// settlement. The code comes from the id, so bill 5 is "D5"; tests rely on this to recognise a
// bill by its text.
Json row(qint64 id, qint64 type, qint64 status, Json extra = Json::object())
{
    Json r{{"id", id},
           {"type_id", type},
           {"status", status},
           {"settle", 0},
           {"source", 0},
           {"code", "D" + std::to_string(id)},
           {"date", "2026-03-01"},
           {"create_time", "2026-03-01 08:00:00"},
           {"maker_name", "张三"},
           {"tp_name", "客户甲"},
           {"whse_name", "一号仓"},
           {"shop_name", "总店"},
           {"qty", 3.0},
           {"final_total", 12.5}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        r[it.key()] = it.value();
    return r;
}

// Gives count bills with consecutive ids and status 0: rows(100, 5) holds the ids 100 to 104. A
// count of 0 gives an empty array rather than null, because the list starts as an array.
Json rows(qint64 firstId, int count, qint64 type = 4)
{
    Json list = Json::array();
    for (int i = 0; i < count; ++i)
        list.push_back(row(firstId + i, type, 0));
    return list;
}

// Joins the visible texts below w with "|", first those of all labels and then those of all rich
// texts, so the order follows the kind of widget and not the place on the screen. The text of w
// itself is not read, as findChildren looks only at descendants. isVisible() is false under a
// hidden parent too, which leaves out whatever lies in a hidden part.
QString textsUnder(const QWidget *w)
{
    QStringList out;
    for (const QLabel *l : w->findChildren<QLabel *>())
        if (l->isVisible())
            out << l->text();
    for (const SuperRichText *t : w->findChildren<SuperRichText *>())
        if (t->isVisible())
            out << t->plainText();
    return out.join(u'|');
}

// Holds what the tests share: the preferences and bill types set afresh for each test, the two
// replaceable answers, and helpers that turn a widget into a point in the window and send the
// mouse there.
class BillListPageTest : public PhoneScreenFixture
{
protected:
    // Once batch mode shows the bar, runs its slide to the end, as its 200 ms would.
    static void barInPlace(BillListPage *page)
    {
        EXPECT_EVENTUALLY(page->batchBar()->isVisible());
        // Setting the time to the full duration puts the animation on its end value at once. Taps
        // on the bar then hit its resting place and not a spot it is still sliding through.
        // Without an animation nothing is moved.
        if (QVariantAnimation *slide = page->batchBarSlide())
            slide->setCurrentTime(slide->duration());
    }

    // The base set-up runs first, then this one adds its own state. Both preferences are removed
    // here as well as in TearDown, so a filter remembered by a run that broke off cannot narrow
    // the first request of the next test.
    void SetUp() override
    {
        PhoneScreenFixture::SetUp();
        Prefs::getInstance().remove(QStringLiteral("billListFilter"));
        Prefs::getInstance().remove(QStringLiteral("billListQuery"));
        // These six types share the same three state names. A test that uses rows of another type
        // has to insert a configuration for it first, as the test of the add button does for type
        // 0.
        for (qint64 t : {1, 4, 5, 8, 13, 14})
            Firm::billConfigList.insert(t, billConfig(t, QStringLiteral("草稿,审核,发货")));
        Firm::data.deleteBill = true;
        server.on("GET", "bill/list", [this](const StandinServer::Request &r) {
            StandinServer::Reply reply = StandinServer::Reply::json(ok(listAnswer(r)));
            // Only pages after the first are held, and only while holdList is set, so a full
            // reload still gets its reply at once. The flag is read when the request arrives:
            // clearing it later does not touch a reply already held, which needs releaseHeld().
            reply.held = holdList && r.query.queryItemValue(QStringLiteral("page")) != QStringLiteral("1");
            return reply;
        });
        server.on("GET", "bill/list/sum",
                  [this](const StandinServer::Request &r) { return StandinServer::Reply::json(ok(sumAnswer(r))); });
    }

    // Held replies are let go before the base class tears down. A test that leaves early through
    // an ASSERT while holding a page would otherwise take the pending reply into the tear-down.
    void TearDown() override
    {
        server.releaseHeld();
        Prefs::getInstance().remove(QStringLiteral("billListFilter"));
        Prefs::getInstance().remove(QStringLiteral("billListQuery"));
        PhoneScreenFixture::TearDown();
    }

    // Opens the page on the phone stack and waits until its first reload has ended.
    BillListPage *open(BillListPage::Args args = {})
    {
        Routes::inst().to<BillListPage>(std::move(args)); // not awaited
        BillListPage *page = nullptr;
        // The condition assigns page on each poll, so it stays null until the top of the phone
        // stack really is a bill list. If that never happens null is returned, which is why the
        // tests assert the result before using it.
        EXPECT_EVENTUALLY((page = qobject_cast<BillListPage *>(phoneTop())) != nullptr);
        // Not being busy is not enough by itself, since a page could look idle before its first
        // load has begun. The started totals request shows that the reload got that far.
        if (page)
            EXPECT_EVENTUALLY(!page->busy() && startedTo(QStringLiteral("bill/list/sum")) >= 1);
        QApplication::processEvents();
        return page;
    }

    // Returns the visible rows from top to bottom. They are sorted by their position on the screen
    // because findChildren follows the object tree, whose order need not be the one shown. An
    // index here equals the index in billList only while the list stands at its top.
    QList<QWidget *> rowButtons(BillListPage *page) const
    {
        QList<QWidget *> out;
        for (QWidget *b : page->listView()->findChildren<QWidget *>(QStringLiteral("billRow")))
            if (b->isVisible())
                out << b;
        std::sort(out.begin(), out.end(),
                  [](QWidget *a, QWidget *b) { return a->mapToGlobal(QPoint()).y() < b->mapToGlobal(QPoint()).y(); });
        return out;
    }

    // Gives the centre of w in root's coordinates, which the events sent to root's window need. As
    // they go through the window, Qt delivers them to whatever lies at that point, so a covered
    // widget would not get the tap.
    QPoint at(QWidget *w) const { return w->mapTo(root(), w->rect().center()); }
    void tap(QWidget *w)
    {
        // ASSERT_NE leaves only this helper, not the test that called it. With a null widget the
        // failure is recorded and the test goes on without the click.
        ASSERT_NE(w, nullptr);
        QTest::mouseClick(root()->windowHandle(), Qt::LeftButton, {}, at(w));
        QApplication::processEvents();
    }
    // Held until the menu of the row is up, then released on the same point.
    void longPress(QWidget *w)
    {
        ASSERT_NE(w, nullptr);
        QTest::mousePress(root()->windowHandle(), Qt::LeftButton, {}, at(w));
        EXPECT_EVENTUALLY(visible(QStringLiteral("billMenu")) != nullptr);
        QTest::mouseRelease(root()->windowHandle(), Qt::LeftButton, {}, at(w));
        QApplication::processEvents();
    }
    // A mouse drag towards the start with the button held, through the window: the press, the
    // moves and the release go to the part of the row under the pointer, as the mouse's do.
    void swipeLeft(QWidget *button, int distance)
    {
        ASSERT_NE(button, nullptr);
        // The press lands at 80 % of the row's width, which leaves room for the drag to the left:
        // on a row 350 wide it starts at 280, and a distance of 200 ends at 80, still inside the
        // row.
        const QPoint start = button->mapTo(root(), QPoint(button->width() * 8 / 10, button->height() / 2));
        QTest::mousePress(root()->windowHandle(), Qt::LeftButton, {}, start);
        QPoint to = start;
        // Five equal moves: a distance of 200 gives offsets of 40, 80, 120, 160 and 200.
        // Multiplying before dividing makes the last move reach the full distance even when it is
        // not a multiple of five.
        for (int step = 1; step <= 5; ++step) {
            to = start - QPoint(distance * step / 5, 0);
            QTest::mouseMove(root()->windowHandle(), to);
        }
        QTest::mouseRelease(root()->windowHandle(), Qt::LeftButton, {}, to);
        QApplication::processEvents();
    }
    void shotTo(const QString &name)
    {
        // Handling one event may post others, such as a layout followed by a repaint, so several
        // rounds run before the picture is taken.
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        root()->grab().save(artefactPath(name + QStringLiteral(".png")));
    }

    // Ignores the page number, so each request gets the bills 1 to 3. Tests that load a second
    // page set an answer that tells the pages apart.
    std::function<Json(const StandinServer::Request &)> listAnswer = [](const StandinServer::Request &) {
        return rows(1, 3);
    };
    // Agrees with the default rows: 3 times 3.0 is 9 and 3 times 12.5 is 37.5. Nothing ties it to
    // listAnswer, so a test with other rows still sees these totals unless it replaces this one
    // too.
    std::function<Json(const StandinServer::Request &)> sumAnswer = [](const StandinServer::Request &) {
        return Json{{"count", 3}, {"qty", 9.0}, {"cart_total", 37.5}};
    };
    bool holdList = false;
};

// Without a remembered filter the page lists every type under "单据中心", newest first, and shows
// the totals of the set.
TEST_F(BillListPageTest, OpensAsTheBillCentreNewestFirstWithTheTotals)
{
    BillListPage *page = open();
    ASSERT_NE(page, nullptr);
    const auto lists = server.requestsTo(QStringLiteral("bill/list"));
    ASSERT_EQ(lists.size(), 1);
    EXPECT_EQ(lists[0].query.queryItemValue(QStringLiteral("desc")), QStringLiteral("id"));
    // To get every type the page leaves the parameter out altogether; an empty value would fail
    // here.
    EXPECT_FALSE(lists[0].query.hasQueryItem(QStringLiteral("type_id_list")));
    EXPECT_EQ(lists[0].query.queryItemValue(QStringLiteral("page_size")), QStringLiteral("40"));
    EXPECT_EQ(textsUnder(page->titleButton()), QStringLiteral("单据中心"));
    // The reply's 9.0 is shown without decimals, while 37.5 keeps its one.
    EXPECT_EQ(page->totalsLine()->plainText(), QStringLiteral("合计 3 单\n数量 9，金额 37.5"));
    EXPECT_EQ(rowButtons(page).size(), 3);
    // Each pair is a bill's id and its type, in the order of the list; 4 is the type that rows()
    // uses by default.
    EXPECT_EQ(page->steppingList(), (BillList{{1, 4}, {2, 4}, {3, 4}}));
    shotTo(QStringLiteral("bill_list_plain"));
}

// A bill centre of 320 bills scrolled to its middle shows the bills of that place, in order and
// edge to edge, though only the slots near the view are built.
TEST_F(BillListPageTest, ALongListScrolledToItsMiddleShowsTheBillsOfThatPlace)
{
    listAnswer = [](const StandinServer::Request &r) {
        // Page p starts at id (p - 1) * 40 + 1, so page 5 begins with bill 161 and page 8 ends
        // with bill 320. Pages outside 1 to 8 are empty, so a request past the end adds no bills.
        const int p = r.query.queryItemValue(QStringLiteral("page")).toInt();
        return p >= 1 && p <= 8 ? rows(qint64(p - 1) * 40 + 1, 40) : Json::array();
    };
    sumAnswer = [](const StandinServer::Request &) {
        return Json{{"count", 320}, {"qty", 960.0}, {"cart_total", 4000.0}};
    };
    BillListPage *page = open();
    ASSERT_NE(page, nullptr);
    BillRowList *list = page->listView();
    QScrollBar *bar = list->verticalScrollBar();
    // Each turn waits until the running load has ended and there is something to scroll, then
    // jumps to the bottom, which makes the page fetch the next 40. After the first page seven more
    // are needed; the limit of 60 turns ends the loop if the list stops growing, and the check
    // after it reports that.
    for (int i = 0; i < 60 && page->model().billList.size() < 320; ++i) {
        EXPECT_EVENTUALLY(!page->busy() && bar->maximum() > 0);
        bar->setValue(bar->maximum());
        QApplication::processEvents();
    }
    ASSERT_EQ(page->model().billList.size(), 320);
    // Bill 161 (item 160, slot 321) to the view's top; the heights met replace their guesses.
    const VirtualRows *column = list->column();
    // Moving the bar builds the slots around the new place, and their real heights can shift
    // rowTop(321). The target is therefore read again on each turn, until the slot exists and the
    // bar stands exactly on it.
    for (int i = 0; i < 20 && !(list->slotAt(321) && bar->value() == column->rowTop(321)); ++i) {
        bar->setValue(column->rowTop(321));
        QApplication::processEvents();
    }
    EXPECT_EVENTUALLY(list->slotAt(321) != nullptr && list->slotAt(321)->isVisible());
    EXPECT_EQ(bar->value(), column->rowTop(321));
    // A list that built all of its slots could pass the other checks of this test, so this one is
    // what guards the sparse building.
    EXPECT_LT(list->builtSlots(), list->slotCount() / 2);
    expectRowsEdgeToEdge(list->column(), list->viewport());
    // The bills shown, by their codes, follow one another.
    static const QRegularExpression code(QStringLiteral("(?:^|\\|)D(\\d+)(?:\\||$)"));
    // The pattern accepts a code only as a whole part between "|" marks or the ends of the text,
    // so a D followed by digits inside a longer text is not taken for one. From "D161" it captures
    // 161.
    QList<int> ids;
    for (QWidget *row : rowButtons(page)) {
        const QRegularExpressionMatch m = code.match(textsUnder(row));
        ASSERT_TRUE(m.hasMatch()) << textsUnder(row).toStdString();
        ids << m.captured(1).toInt();
    }
    // With fewer than two ids the loop over neighbours would compare nothing and still pass.
    ASSERT_GE(ids.size(), 3);
    for (int k = 1; k < ids.size(); ++k)
        EXPECT_EQ(ids.at(k), ids.at(k - 1) + 1);
    EXPECT_TRUE(ids.contains(161));
    EXPECT_EQ(list->slotAt(321)->mapTo(list->viewport(), QPoint()).y(), 0) << "bill 161 at the view's top";
    shotTo(QStringLiteral("bill_list_long_middle"));
}

// Each row's title, new mark and settlement tag follow its type, age, state and settlement.
TEST_F(BillListPageTest, RowsShowTitleNewMarkAndSettlement)
{
    // Pairs one bill with what its row has to show. An empty settle means that no settlement text
    // is expected.
    struct Case
    {
        const char *name;
        Json row;
        QString title;
        bool newMark;
        QString settle;
    };
    // The case names fix the present at 09:30: nine minutes after 09:21 and ten after 09:20. The
    // new mark is thus gone once a bill is ten minutes old. Settlement 2 appears in three cases
    // but gets its tag only on the placed sale, not on the draft nor on the bill of type 8. The
    // second half of a title is the customer, except for type 8, which shows the warehouse, and
    // type 13, which shows the shop; source 2 replaces the type's name.
    const QList<Case> cases{
        {"nine minutes old", row(1, 4, 0, {{"create_time", "2026-03-04 09:21:00"}}), "单据4-客户甲", true, ""},
        {"ten minutes old", row(2, 4, 0, {{"create_time", "2026-03-04 09:20:00"}}), "单据4-客户甲", false, ""},
        {"unreadable time", row(3, 4, 0, {{"create_time", "soon"}}), "单据4-客户甲", false, ""},
        {"placed settled sale", row(4, 4, 1, {{"settle", 2}}), "单据4-客户甲", false, "已结清"},
        {"settled draft", row(5, 4, 0, {{"settle", 2}}), "单据4-客户甲", false, ""},
        {"settled transfer", row(6, 8, 1, {{"settle", 2}}), "单据8-一号仓", false, ""},
        {"payment", row(7, 13, 1), "单据13-总店", false, ""},
        {"shop order", row(8, 4, 0, {{"source", 2}}), "商城销售单-客户甲", false, ""},
    };
    listAnswer = [&cases](const StandinServer::Request &) {
        Json list = Json::array();
        for (const Case &c : cases)
            list.push_back(c.row);
        return list;
    };
    BillListPage *page = open();
    ASSERT_NE(page, nullptr);
    const QList<QWidget *> shown = rowButtons(page);
    ASSERT_EQ(shown.size(), cases.size());
    for (int i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        auto *title = shown[i]->findChild<QLabel *>(QStringLiteral("billRowTitle"));
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->text(), cases[i].title);
        // A row that is not new has no such child at all, so the check is on its existence and not
        // on its visibility.
        EXPECT_EQ(shown[i]->findChild<QWidget *>(QStringLiteral("billNewMark")) != nullptr, cases[i].newMark);
        auto *settle = shown[i]->findChild<QWidget *>(QStringLiteral("billSettleTag"));
        EXPECT_EQ(settle ? textsUnder(settle) : QString(), cases[i].settle);
        const QString maker = shown[i]->findChild<QLabel *>(QStringLiteral("billRowMaker"))->text();
        // The row with index 2 has "soon" as its creation time, which cannot be read as a time.
        // Its maker line must then lack the word for creation, while the line of each other row
        // has it.
        EXPECT_EQ(maker.contains(QStringLiteral("创建")), i != 2) << maker.toStdString();
    }
}

// The next page leaves the totals and the stepping list of the last full reload alone.
TEST_F(BillListPageTest, TheSecondPageLeavesTotalsAndSteppingList)
{
    listAnswer = [](const StandinServer::Request &r) {
        // The first page is full, with the 40 bills of the page size, so a next one is worth
        // asking for. The second brings only 5, which makes 45 in all and has to leave isLastPage
        // set.
        return r.query.queryItemValue(QStringLiteral("page")) == QStringLiteral("1") ? rows(1, 40) : rows(100, 5);
    };
    BillListPage *page = open();
    ASSERT_NE(page, nullptr);
    // Swapped in after the first load: if loading the next page asked for the totals again, the
    // line would say 99 and the checks below would fail.
    sumAnswer = [](const StandinServer::Request &) { return Json{{"count", 99}}; };
    QScrollBar *bar = page->listView()->verticalScrollBar();
    // The bottom can move while the layout settles, so the bar is pushed there again until the
    // second request is seen, for at most 200 turns.
    for (int i = 0; i < 200 && server.requestsTo(QStringLiteral("bill/list")).size() < 2; ++i) {
        bar->setValue(bar->maximum());
        QApplication::processEvents();
    }
    EXPECT_EVENTUALLY(page->model().billList.size() == 45 && !page->busy());
    EXPECT_EQ(server.requestsTo(QStringLiteral("bill/list")).last().query.queryItemValue(QStringLiteral("page")),
              QStringLiteral("2"));
    EXPECT_EQ(page->listView()->items().size(), 45);
    EXPECT_EQ(page->steppingList().size(), 40);
    EXPECT_EQ(startedTo(QStringLiteral("bill/list/sum")), 1);
    EXPECT_TRUE(page->totalsLine()->plainText().startsWith(QStringLiteral("合计 3 单")));
    EXPECT_TRUE(page->model().isLastPage);
}

// A type filter asked for while a next page loads runs once that load ends: the list, the
// totals and the stepping list end as the new filter's.
TEST_F(BillListPageTest, AFilterAppliedDuringAPageLoadEndsWithItsOwnRowsAndTotals)
{
    // The three answers share no ids: the filter gives 500 and 501, the first page 1 to 40 and the
    // next page 100 to 104. Rows left over from the held load would show up at once.
    listAnswer = [](const StandinServer::Request &r) {
        if (r.query.queryItemValue(QStringLiteral("type_id_list")) == QStringLiteral("1"))
            return rows(500, 2, 1);
        return r.query.queryItemValue(QStringLiteral("page")) == QStringLiteral("1") ? rows(1, 40) : rows(100, 5);
    };
    sumAnswer = [](const StandinServer::Request &r) {
        return r.query.queryItemValue(QStringLiteral("type_id_list")) == QStringLiteral("1")
                   ? Json{{"count", 2}, {"qty", 6.0}, {"cart_total", 25.0}}
                   : Json{{"count", 45}};
    };
    BillListPage *page = open();
    ASSERT_NE(page, nullptr);
    // From here on the reply for page 2 hangs, which keeps the page busy while the filter is asked
    // for.
    holdList = true;
    page->loadMore(); // not awaited
    EXPECT_EVENTUALLY(server.heldCount() == 1);
    page->loadData(BillListPage::TypeList{1}); // not awaited: held behind the page load
    QApplication::processEvents();
    // The two requests are the first page and the held second one. The filter's own request has
    // not gone out, so it waits for the running load and does not overlap it.
    EXPECT_EQ(server.requestsTo(QStringLiteral("bill/list")).size(), 2);
    holdList = false;
    server.releaseHeld();
    // One totals request belongs to open() and the other to the filter. Waiting for the second as
    // well as for an idle page keeps the wait from ending in the gap between the two loads.
    EXPECT_EVENTUALLY(!page->busy() && startedTo(QStringLiteral("bill/list/sum")) == 2);
    const auto lists = server.requestsTo(QStringLiteral("bill/list"));
    ASSERT_EQ(lists.size(), 3);
    EXPECT_EQ(lists[2].query.queryItemValue(QStringLiteral("type_id_list")), QStringLiteral("1"));
    EXPECT_EQ(lists[2].query.queryItemValue(QStringLiteral("page")), QStringLiteral("1"));
    EXPECT_EVENTUALLY(page->totalsLine()->plainText().startsWith(QStringLiteral("合计 2 单")));
    // The filter's rows replace the 45 loaded before; appending them would give 47.
    EXPECT_EQ(page->model().billList.size(), 2);
    EXPECT_EQ(page->steppingList(), (BillList{{500, 1}, {501, 1}}));
    EXPECT_EQ(rowButtons(page).size(), 2);
    EXPECT_EQ(textsUnder(page->titleButton()), QStringLiteral("单据1"));
}

// A tap opens the bill with the stepping list; what the bill page reports back changes the row,
// and once the list has gone its callbacks do nothing.
TEST_F(BillListPageTest, ATapOpensTheBillWhoseCallbacksOutliveTheList)
{
    BillListPage *page = open();
    ASSERT_NE(page, nullptr);
    tap(rowButtons(page)[1]);
    BillInfoPage *bill = nullptr;
    EXPECT_EVENTUALLY((bill = qobject_cast<BillInfoPage *>(phoneTop())) != nullptr);
    ASSERT_NE(bill, nullptr);
    EXPECT_EQ(bill->args().typeId, 4);
    EXPECT_EQ(bill->args().billId, std::optional<qint64>(2));
    EXPECT_EQ(bill->args().nextBillList, page->steppingList());
    // The callbacks are called by hand, with no bill really saved or deleted on the server. What
    // is under test is how the list takes the report: the row with index 1 is bill 2, the one that
    // was tapped.
    EffectBillData saved;
    saved.status = 1;
    saved.code = QStringLiteral("XS-NEW");
    saved.finalTotal = 99;
    bill->args().onSaved(saved);
    EXPECT_EQ(page->model().billList[1].code, std::optional<QString>(QStringLiteral("XS-NEW")));
    EXPECT_EQ(page->model().billList[1].status.get(), 1);
    bill->args().onDeleted();
    // The row leaves the model, and the single totals request is still the one from open(), so
    // neither callback reloads the totals.
    EXPECT_EQ(page->model().billList.size(), 2);
    EXPECT_EQ(startedTo(QStringLiteral("bill/list/sum")), 1);
    // Copies are taken so that the functions can still be called once the list is gone. The list
    // is then deleted while the bill page stays on top, and the calls must notice this themselves:
    // using the deleted page inside them would be undefined behaviour.
    const auto onSaved = bill->args().onSaved;
    const auto onDeleted = bill->args().onDeleted;
    delete page;
    onSaved(saved);
    onDeleted();
}

// While no single type is current, "+" asks for the type, in groups that each offer a type (the
// opening balances' class offers none and shows no heading); the type chosen opens a new bill and
// stays current, so that the next "+" opens one at once.
TEST_F(BillListPageTest, TheAddButtonAsksTheTypeUntilOneIsCurrent)
{
    // Seven types in five classes: 4 and 5 share one class, 13 and 14 another. The dialog must
    // show each class once and leave out that of type 0, which makes four headings.
    const QList<std::pair<qint64, const char *>> classes{{0, "期初"}, {1, "进货"},  {4, "销售"}, {5, "销售"},
                                                         {8, "库存"}, {13, "资金"}, {14, "资金"}};
    for (const auto &[type, name] : classes) {
        BillConfigData c = billConfig(type, QStringLiteral("草稿,审核,发货"));
        c.className = QString::fromUtf8(name);
        // Replaces the entries that SetUp made for six of the types and adds type 0, before the
        // page is opened.
        Firm::billConfigList.insert(type, c);
    }
    BillListPage *page = open();
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->singleType().has_value());
    tap(page->addButton());
    QWidget *dialog = nullptr;
    EXPECT_EVENTUALLY((dialog = visible(QStringLiteral("billTypeDialog"))) != nullptr);
    ASSERT_NE(dialog, nullptr);
    QStringList headings;
    for (QLabel *l : dialog->findChildren<QLabel *>(QStringLiteral("billClassName")))
        headings << l->text();
    EXPECT_EQ(headings, (QStringList{QStringLiteral("进货"), QStringLiteral("销售"), QStringLiteral("库存"),
                                     QStringLiteral("资金")}));
    shotTo(QStringLiteral("bill_list_add_types"));
    tap(visible(QStringLiteral("billTypeButton1")));
    BillInfoPage *bill = nullptr;
    EXPECT_EVENTUALLY((bill = qobject_cast<BillInfoPage *>(phoneTop())) != nullptr);
    ASSERT_NE(bill, nullptr);
    EXPECT_EQ(bill->args().typeId, 1);
    EXPECT_FALSE(bill->args().billId.has_value());
    EXPECT_EQ(page->singleType(), std::optional<qint64>(1));

    Routes::inst().back();
    EXPECT_EVENTUALLY(phoneTop() == page);
    tap(page->addButton());
    // bill still holds the address of the first bill page, but the condition assigns it anew on
    // each poll. It is null while the list is on top, so only a newly opened bill ends the wait.
    EXPECT_EVENTUALLY((bill = qobject_cast<BillInfoPage *>(phoneTop())) != nullptr);
    ASSERT_NE(bill, nullptr);
    EXPECT_EQ(bill->args().typeId, 1);
    EXPECT_EQ(visible(QStringLiteral("billTypeDialog")), nullptr);
}

// The swipe's "删除" on a draft asks, deletes and drops the row without reloading the totals; a
// placed bill is refused with the warning from the long-press menu.
TEST_F(BillListPageTest, DeleteRemovesADraftAndRefusesAPlacedBill)
{
    listAnswer = [](const StandinServer::Request &) {
        // Bills 1 and 2 are drafts and bill 3 has status 1, so one list serves both the deletion
        // and the refusal.
        Json list = rows(1, 2);
        list.push_back(row(3, 4, 1));
        return list;
    };
    server.onJson("DELETE", "bill/info", ok(Json::object()));
    BillListPage *page = open();
    ASSERT_NE(page, nullptr);
    swipeLeft(rowButtons(page)[0], 200);
    ExButton *remove = nullptr;
    EXPECT_EVENTUALLY((remove = visible<ExButton>(QStringLiteral("billSwipeDelete"))) != nullptr);
    shotTo(QStringLiteral("bill_list_swipe"));
    tap(remove);
    QWidget *confirm = nullptr;
    EXPECT_EVENTUALLY((confirm = visible(QStringLiteral("confirmButton"))) != nullptr);
    tap(confirm);
    EXPECT_EVENTUALLY(page->model().billList.size() == 2);
    ASSERT_EQ(server.requestsTo(QStringLiteral("bill/info")).size(), 1);
    EXPECT_EQ(server.requestsTo(QStringLiteral("bill/info"))[0].bodyJson(), (Json{{"id", 1}}));
    EXPECT_EQ(startedTo(QStringLiteral("bill/list/sum")), 1);

    // The rows left are built again and show once laid out.
    EXPECT_EVENTUALLY(rowButtons(page).size() == 2);
    // The row widgets are looked up again after the deletion, because pointers from before it may
    // belong to rows that were destroyed in the rebuild.
    const QList<QWidget *> left = rowButtons(page);
    ASSERT_EQ(left.size(), 2);
    // Bills 2 and 3 are left, so the last row is the placed one, D3, which the warning has to
    // name.
    QWidget *placed = left.last();
    longPress(placed);
    shotTo(QStringLiteral("bill_list_menu"));
    tap(visible(QStringLiteral("billMenuDelete")));
    QWidget *tips = nullptr;
    EXPECT_EVENTUALLY((tips = visible(QStringLiteral("tipsDialog"))) != nullptr);
    ASSERT_NE(tips, nullptr);
    EXPECT_TRUE(textsUnder(tips).contains(QStringLiteral("警告"))) << textsUnder(tips).toStdString();
    EXPECT_TRUE(textsUnder(tips).contains(QStringLiteral("D3已下单或入账")));
    // The one request is still the draft's. The refusal comes before anything is sent, and bill 3
    // stays in the list.
    EXPECT_EQ(server.requestsTo(QStringLiteral("bill/info")).size(), 1);
    EXPECT_EQ(page->model().billList.size(), 2);
}

// "批量处理" in the menu starts batch mode with just that row ticked; the bar's place and ship
// send the ticked bills, and with none ticked it only asks to tick some.
TEST_F(BillListPageTest, BatchModePlacesTheTickedBills)
{
    server.onJson("POST", "bill/batch_process", ok(Json{{"process_count", 1}, {"send_count", 0}}));
    BillListPage *page = open();
    ASSERT_NE(page, nullptr);
    longPress(rowButtons(page)[1]);
    tap(visible(QStringLiteral("billMenuBatch")));
    EXPECT_EVENTUALLY(page->batchBar()->isVisible());
    // The bar slides up from below the page in its configured time, and ends resting on the
    // bottom edge.
    QVariantAnimation *slide = page->batchBarSlide();
    ASSERT_NE(slide, nullptr);
    EXPECT_EQ(slide->duration(), BillListPage::kBatchBarSlideMs);
    EXPECT_EQ(BillListPage::kBatchBarSlideMs, 200);
    EXPECT_EQ(slide->endValue().toReal(), 1.0);
    slide->setCurrentTime(slide->duration());
    EXPECT_EQ(page->batchBarShown(), 1.0);
    // QRect::bottom() is the last row of pixels inside the rectangle, top + height - 1, hence the
    // extra 1. On a page 800 high the bar ends at 794.
    EXPECT_EQ(page->batchBar()->geometry().bottom(), page->height() - 5 - 1);
    EXPECT_TRUE(page->model().batchMode);
    EXPECT_EQ(page->model().selectCount, 1);
    EXPECT_TRUE(page->model().billList[1].isSelected.value_or(false));
    // Batch mode gives every row a check box, while only the row that was pressed is ticked.
    EXPECT_EQ(page->listView()->findChildren<ExCheckBox *>(QStringLiteral("billRowCheck")).size(), 3);
    shotTo(QStringLiteral("bill_list_batch"));

    tap(page->batchBar()->findChild<QWidget *>(QStringLiteral("batchProcessButton")));
    BillBatchProcess *sheet = nullptr;
    EXPECT_EVENTUALLY((sheet = visible<BillBatchProcess>(QStringLiteral("billBatchProcess"))) != nullptr);
    ASSERT_NE(sheet, nullptr);
    // questionText() keeps the marks around the number and plainText() does not, so they are taken
    // out before the two are compared. The 1 is the number of ticked bills.
    EXPECT_EQ(sheet->question()->plainText(), BillBatchProcess::questionText(1).remove(QStringLiteral("┋")));
    shotTo(QStringLiteral("bill_list_batch_sheet"));
    tap(sheet->placeButton());
    EXPECT_EVENTUALLY(server.requestsTo(QStringLiteral("bill/batch_process")).size() == 1);
    const Json body = server.requestsTo(QStringLiteral("bill/batch_process"))[0].bodyJson();
    // The place button asks for status 1, and only for bill 2, the row with index 1.
    EXPECT_EQ(body, (Json{{"dst_status", 1}, {"id_list", {2}}, {"select_all", false}}));
    // The batch ends with a second request for the list. Waiting until the page is idle makes sure
    // that the rows pressed next belong to the reloaded list.
    EXPECT_EVENTUALLY(server.requestsTo(QStringLiteral("bill/list")).size() == 2 && !page->busy());
    EXPECT_FALSE(page->model().batchMode);

    // Batch mode again, the tick taken off: nothing is sent.
    longPress(rowButtons(page)[0]);
    tap(visible(QStringLiteral("billMenuBatch")));
    barInPlace(page);
    tap(page->listView()->findChildren<ExCheckBox *>(QStringLiteral("billRowCheck"))[0]);
    EXPECT_EQ(page->model().selectCount, 0);
    tap(page->batchBar()->findChild<QWidget *>(QStringLiteral("batchProcessButton")));
    QWidget *toast = nullptr;
    // The check for an empty list comes first, since last() must not be called on one.
    EXPECT_EVENTUALLY(!ToastHost::toasts().isEmpty() && (toast = ToastHost::toasts().last()) != nullptr);
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(ToastHost::messageOf(toast), QStringLiteral("请先勾选单据"));
    EXPECT_EQ(ToastHost::durationOf(toast), 2000);
    EXPECT_EQ(visible(QStringLiteral("billBatchProcess")), nullptr);
    tap(page->batchBar()->findChild<QWidget *>(QStringLiteral("batchClose")));
    EXPECT_FALSE(page->model().batchMode);
    // It slides back down, out of view, and is gone at the end.
    ASSERT_EQ(page->batchBarSlide(), slide);
    // One animation object serves both directions: on the way out its end value becomes 0, and the
    // pointer kept from the first slide is still valid.
    EXPECT_EQ(slide->endValue().toReal(), 0.0);
    slide->setCurrentTime(slide->duration());
    EXPECT_EQ(page->batchBarShown(), 0.0);
    // A top edge at or beyond the page's height means that no part of the bar is left in view.
    EXPECT_GE(page->batchBar()->geometry().top(), page->height());
    EXPECT_FALSE(page->batchBar()->isVisible());
}

// A sort option from the sheet reloads in that order; the same option again reverses it.
TEST_F(BillListPageTest, TheSortSheetReordersTheList)
{
    BillListPage *page = open();
    ASSERT_NE(page, nullptr);
    tap(page->sortButton());
    QList<QWidget *> items;
    // The twelve items include the sheet's headings, which carry the same object name: index 3 is
    // an option, index 6 a heading.
    EXPECT_EVENTUALLY((items = shown<QWidget>(QStringLiteral("billSortItem"))).size() == 12);
    shotTo(QStringLiteral("bill_list_sort"));
    tap(items[3]); // "销售数量"
    EXPECT_EVENTUALLY(server.requestsTo(QStringLiteral("bill/list")).size() == 2 && !page->busy());
    // The direction lies in the parameter's name and the column in its value: the first tap sends
    // desc=qty, the second asc=qty.
    EXPECT_EQ(server.requestsTo(QStringLiteral("bill/list")).last().query.queryItemValue(QStringLiteral("desc")),
              QStringLiteral("qty"));
    tap(page->sortButton());
    EXPECT_EVENTUALLY((items = shown<QWidget>(QStringLiteral("billSortItem"))).size() == 12);
    tap(items[3]);
    EXPECT_EVENTUALLY(server.requestsTo(QStringLiteral("bill/list")).size() == 3 && !page->busy());
    EXPECT_EQ(server.requestsTo(QStringLiteral("bill/list")).last().query.queryItemValue(QStringLiteral("asc")),
              QStringLiteral("qty"));
    // A heading changes nothing.
    tap(page->sortButton());
    EXPECT_EVENTUALLY((items = shown<QWidget>(QStringLiteral("billSortItem"))).size() == 12);
    tap(items[6]);
    QApplication::processEvents();
    EXPECT_EQ(server.requestsTo(QStringLiteral("bill/list")).size(), 3);
}

// Grouped rows get their group's header with its count, and one card per group.
TEST_F(BillListPageTest, GroupedRowsShowTheirGroupHeaders)
{
    listAnswer = [](const StandinServer::Request &) {
        Json list = Json::array();
        // The first three rows share the key "a" and the fourth has "b". The states run 0, 1, 2,
        // 0, so rows with different states stand in one group.
        for (int i = 0; i < 4; ++i)
            list.push_back(row(i + 1, 4, i % 3,
                               {{"group_key", i < 3 ? "a" : "b"},
                                {"group_name", i < 3 ? "客户甲" : "客户乙"},
                                {"bill_count", i < 3 ? 3 : 1},
                                {"comment", "加急"}}));
        return list;
    };
    BillListPage *page = open();
    ASSERT_NE(page, nullptr);
    const QList<QWidget *> headers = page->listView()->findChildren<QWidget *>(QStringLiteral("billGroupHeader"));
    ASSERT_EQ(headers.size(), 2);
    EXPECT_EQ(textsUnder(headers[0]), QStringLiteral("客户甲|3 单"));
    EXPECT_EQ(textsUnder(headers[1]), QStringLiteral("客户乙|1 单"));
    // The first group has three rows, so its first is TOP and its second CENTER. The fourth row is
    // alone in its group, thus first and last at once, which is ALL.
    EXPECT_EQ(page->listView()->positionOf(0), GroupPosition::TOP);
    EXPECT_EQ(page->listView()->positionOf(1), GroupPosition::CENTER);
    EXPECT_EQ(page->listView()->positionOf(3), GroupPosition::ALL);
    shotTo(QStringLiteral("bill_list_grouped"));
}

} // namespace

namespace {

// With only purchase bills ticked (all of them, through the bar), shipping sends nothing and
// says so; the sheet itself was offered with the count of the whole list.
TEST_F(BillListPageTest, ShippingOnlyPurchaseBillsSendsNothing)
{
    listAnswer = [](const StandinServer::Request &) { return rows(1, 3, 1); };
    BillListPage *page = open();
    ASSERT_NE(page, nullptr);
    longPress(rowButtons(page)[0]);
    tap(visible(QStringLiteral("billMenuBatch")));
    barInPlace(page);
    tap(page->batchBar()->findChild<QWidget *>(QStringLiteral("batchSelectAll")));
    // The long press ticked one bill; selecting all raises the count to 3 and also sets a flag of
    // its own.
    EXPECT_TRUE(page->model().selectAll);
    EXPECT_EQ(page->model().selectCount, 3);
    tap(page->batchBar()->findChild<QWidget *>(QStringLiteral("batchProcessButton")));
    BillBatchProcess *sheet = nullptr;
    EXPECT_EVENTUALLY((sheet = visible<BillBatchProcess>(QStringLiteral("billBatchProcess"))) != nullptr);
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->question()->plainText().contains(QStringLiteral(" 3 ")));
    tap(sheet->shipButton());
    // The tip shows that the tap has been handled. Only after it does the absence of a batch
    // request prove that nothing was sent, and the single list request that nothing was reloaded.
    EXPECT_EVENTUALLY(ui->tips.size() == 1);
    EXPECT_TRUE(ui->tips[0].contains(QStringLiteral("你选择的单据都无需发货处理"))) << ui->tips[0].toStdString();
    EXPECT_TRUE(server.requestsTo(QStringLiteral("bill/batch_process")).isEmpty());
    EXPECT_EQ(server.requestsTo(QStringLiteral("bill/list")).size(), 1);
}

} // namespace

namespace {

// The swipe's "转换" asks for the target type of the one bill, merges it into a new draft and
// reloads the list from its top.
TEST_F(BillListPageTest, ConvertFromTheSwipeMergesTheBillAndReloads)
{
    server.onJson("POST", "bill/batch_merge", ok(Json{{"id", 77}, {"code", "XS77"}, {"type_id", 4}}));
    BillListPage *page = open();
    ASSERT_NE(page, nullptr);
    swipeLeft(rowButtons(page)[2], 200);
    ExButton *convert = nullptr;
    EXPECT_EVENTUALLY((convert = visible<ExButton>(QStringLiteral("billSwipeMerge"))) != nullptr);
    tap(convert);
    QWidget *confirm = nullptr;
    EXPECT_EVENTUALLY((confirm = visible(QStringLiteral("mergeConfirm"))) != nullptr);
    tap(confirm);
    EXPECT_EVENTUALLY(server.requestsTo(QStringLiteral("bill/batch_merge")).size() == 1);
    // The dialog is confirmed without choosing a type, so 4 is the target it offers from the
    // start. Bill 3 is the row with index 2, the one that was swiped.
    EXPECT_EQ(server.requestsTo(QStringLiteral("bill/batch_merge"))[0].bodyJson(),
              (Json{{"dst_type_id", 4}, {"id_list", {3}}, {"select_all", false}}));
    EXPECT_EVENTUALLY(server.requestsTo(QStringLiteral("bill/list")).size() == 2 && !page->busy());
    ASSERT_FALSE(ui->tips.isEmpty());
    // The tip must name the new draft by the code from the reply.
    EXPECT_TRUE(ui->tips.last().contains(QStringLiteral("XS77"))) << ui->tips.last().toStdString();
    EXPECT_EQ(page->listView()->verticalScrollBar()->value(), 0);
}

} // namespace

namespace {

// The search lists each found bill with its type's icon and its state tag as the list's rows show
// it: a placed bill's in white on the primary colour, a draft's in green outlined in green, a
// shipped bill's in dark grey on pale amber, a placed shop order's in white on pink.
TEST_F(BillListPageTest, FoundBillsShowTheirTypeIconAndStateTag)
{
    // Copies the module list when it is created and puts it back in its destructor, which also
    // runs when an ASSERT leaves the test early. It has to stand before the insertion below, or
    // the copy would already hold module 202. The list is global, so the module would otherwise
    // still be there for later tests.
    struct Restore
    {
        ModuleMap modules = Firm::moduleList;
        ~Restore() { Firm::moduleList = modules; }
    } restore;
    ModuleData sales;
    sales.id = 202;
    sales.name = QStringLiteral("销售单");
    sales.power = true;
    Firm::moduleList.insert(202, sales);
    // Links type 4 to the module added above. This needs no restoring for the tests of this
    // fixture, as SetUp inserts type 4 anew each time.
    Firm::billConfigList[4].modId = 202;
    // Wraps a bill with its texts as one search result. The arguments are id, source and status,
    // so found(4, 2, 1) is a placed shop order.
    const auto found = [](qint64 id, qint64 source, qint64 status) {
        return Json{{"bill", row(id, 4, status, Json{{"source", source}})},
                    {"bill_info", "单据4 D" + std::to_string(id)},
                    {"search_str", "维C片"}};
    };
    server.onJson("GET", "bill/search_list",
                  ok(Json::array({found(1, 1, 1), found(2, 1, 0), found(3, 1, 2), found(4, 2, 1)})));
    BillListPage *page = open();
    ASSERT_NE(page, nullptr);
    tap(visible(QStringLiteral("billListSearch")));
    SuperSelector *selector = nullptr;
    EXPECT_EVENTUALLY((selector = qobject_cast<SuperSelector *>(phoneTop())) != nullptr);
    ASSERT_NE(selector, nullptr);
    // The reply is fixed, so the typed letters only set off the search and do not choose the bills
    // found.
    QTest::keyClicks(selector->searchBox()->field(), QStringLiteral("VC"));
    SuperSelectorList *rows = selector->list();
    EXPECT_EVENTUALLY_EQ(rows->rowCount(), 4);
    shotTo(QStringLiteral("bill_list_page_search_found"));
    // One picture serves all the pixel checks, so the list must not scroll or change its layout
    // afterwards. pixelColor() counts the picture's own pixels while the rectangles are in widget
    // coordinates; the two agree at a device pixel ratio of 1.
    const QImage shown = rows->viewport()->grab().toImage();
    const std::optional<FoundPicture> picture = BillTypeIcon::pictureOf(4);
    ASSERT_TRUE(picture);

    const ThemeData &t = currentTheme();
    const QColor green = QColor::fromRgba(0xFF59B21E);
    // An empty fill means that the row's ground has to show through the tag; with an empty border
    // no outline is looked for.
    struct Case
    {
        int row;
        QString state;
        std::optional<QColor> fill;
        QColor text;
        std::optional<QColor> border;
    };
    // The cases follow the order of the found() calls. Rows 0 and 3 have the same state text, so
    // only the fill colour tells the shop order from the ordinary sale.
    for (const Case &c :
         {Case{0, QStringLiteral("已审核"), t.primary, Qt::white, std::nullopt},
          Case{1, QStringLiteral("已草稿"), std::nullopt, green, green},
          Case{2, QStringLiteral("已发货"), QColor::fromRgba(0xFFFDEBBB), QColor::fromRgba(0xFF333333), std::nullopt},
          Case{3, QStringLiteral("已审核"), QColor::fromRgba(0xFFF13D92), Qt::white, std::nullopt}}) {
        SCOPED_TRACE(c.row);
        EXPECT_TRUE(rows->rowText(c.row).endsWith(QStringLiteral(" | ") + c.state))
            << rows->rowText(c.row).toStdString();
        const QRect tag = rows->tagRect(c.row);
        ASSERT_FALSE(tag.isNull());
        // The row's own ground, beside its text.
        const QColor ground = shown.pixelColor(rows->rowRect(c.row).left() + 2, tag.center().y());
        const int area = tag.width() * tag.height();
        // The letters cover part of the fill, so more than a third of the area is enough: a tag of
        // 60 by 20 has 1200 pixels and needs over 400 of the fill's colour.
        EXPECT_GT(pixelsNear(shown, tag, c.fill.value_or(ground)), area / 3) << "the tag's fill";
        // The tag is shrunk by 2 on each side because a draft's outline has the same green as its
        // text and could otherwise pass for it.
        EXPECT_GT(pixelsNear(shown, tag.adjusted(2, 2, -2, -2), c.text, 48), 0) << "the tag's text";
        if (c.border)
            // Left of the text: the rounded end of the outline.
            EXPECT_GT(pixelsNear(shown, QRect(tag.left(), tag.top(), 3, tag.height()), *c.border, 60), 2)
                << "the tag's outline";
        const QRect icon = rows->iconRect(c.row);
        ASSERT_FALSE(icon.isNull());
        // More than nine tenths of the icon's area has to match: for 20 by 20, over 360 of the 400
        // pixels.
        EXPECT_GT(pixelsOfPicture(shown, icon, picture->pixmap, ground), icon.width() * icon.height() * 9 / 10)
            << "the type's icon";
    }
}

} // namespace
