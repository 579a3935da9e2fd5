/*
 * Tests the right-hand column of the home page against StandinServer: which page a width selects,
 * how the block list is sorted and reloaded, how a drag changes the width, and how a choice of
 * blocks is saved. SetUp gives the blocks' own requests empty data, and each test registers its
 * list for kPath before it places a widget. Since loading is asynchronous, the tests wait on
 * request counts or on the blocks' load counts before they compare. The width passes from one
 * widget to the next through Prefs under kWidthKey.
 */
#include "forms/home/right_block_widget.h"

#include "forms/home/home_widget_fixture.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"
#include "widgets/mouse/mouse_resize_widget.h"

#include <QScrollBar>
#include <QStackedWidget>

namespace {

const QString kPath = QStringLiteral("home/block/list");
// Has to be the key the widget itself uses, since the tests both seed the width through it and
// read it back after a drag.
const QString kWidthKey = QStringLiteral("mainFormRightWidth");

// Builds one entry of the server's list. An empty optional leaves its key out of the JSON instead
// of writing null: block(202, std::nullopt) has no sort_id at all, while block(204, 3, 2) has
// place 3 and state 2.
Json block(qint64 id, std::optional<qint64> sortId, std::optional<qint64> state = std::nullopt)
{
    Json b{{"id", id}, {"title", QStringLiteral("栏目%1").arg(id).toStdString()}, {"type", "chart"}};
    if (sortId)
        b["sort_id"] = *sortId;
    if (state)
        b["state"] = *state;
    return b;
}

} // namespace

class RightBlockWidgetTest : public HomeWidgetFixture
{
protected:
    void SetUp() override
    {
        HomeWidgetFixture::SetUp();
        // The blocks' own data: none to show, so that what the column does is all that is heard.
        server.setFallback([](const StandinServer::Request &r) {
            // The prefix also matches kPath, so a test without its own list answer gets null data
            // and not the 404.
            if (r.path.startsWith(QLatin1String("home/block/")) || r.path == QLatin1String("report/performance/list"))
                return StandinServer::Reply::json(Json{{"retCode", 0}, {"msg", "ok"}, {"data", nullptr}});
            return StandinServer::Reply::json(Json{{"retCode", -404}, {"msg", "no stand-in answer for " + r.path.toStdString()}}, 404);
        });
    }

    // The object names of the blocks in the list, top to bottom.
    static QStringList shownBlocks(RightBlockWidget *w)
    {
        QStringList names;
        for (const BlockItem &item : w->blocks())
            names << item.widget->objectName();
        return names;
    }
    // Entries whose key gives no state are left out, so the result can be shorter than blocks():
    // in the sorting test five entries give three states.
    static QList<HomeBlockState *> states(RightBlockWidget *w)
    {
        QList<HomeBlockState *> out;
        for (const BlockItem &item : w->blocks())
            if (HomeBlockState *state = item.blockKey.currentState())
                out << state;
        return out;
    }
    // An empty list counts as not loaded, because std::all_of is true for an empty range and a
    // wait would end before any block is built. The count has to match exactly, so a block that
    // loaded twice fails a check for one.
    static bool allLoaded(RightBlockWidget *w, int times)
    {
        const auto list = states(w);
        return !list.isEmpty() && std::all_of(list.begin(), list.end(), [&](auto *s) { return s->hostLoads() == times; });
    }
    // Null means that there is no stack or that it is hidden. isVisible() also depends on the
    // parents, so the widget has to be placed in a shown window first.
    static QWidget *shownPage(RightBlockWidget *w)
    {
        auto *pages = w->findChild<QStackedWidget *>();
        return pages && pages->isVisible() ? pages->currentWidget() : nullptr;
    }
    // Drags the handle sideways by dx with real mouse events, in steps.
    static void drag(QWidget *handle, int dx)
    {
        const QPoint start = handle->rect().center();
        QTest::mousePress(handle, Qt::LeftButton, {}, start);
        // Fixed once before the moves, so that the steps stay even on the screen even if the
        // handle shifts with the column's new width.
        QPoint global = handle->mapToGlobal(start);
        for (int step = 1; step <= 4; ++step) {
            // Multiplying before dividing makes the last step land exactly on dx: for -40 the
            // offsets are -10, -20, -30 and -40.
            const QPoint at = start + QPoint(dx * step / 4, 0);
            // A move event has no button of its own, hence NoButton, while the held left button
            // goes into the buttons argument.
            QMouseEvent move(QEvent::MouseMove, at, global + QPoint(dx * step / 4, 0), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QApplication::sendEvent(handle, &move);
        }
        QTest::mouseRelease(handle, Qt::LeftButton, {}, start + QPoint(dx, 0));
        QApplication::processEvents();
    }
};

TEST_F(RightBlockWidgetTest, TheStoredWidthChoosesWhatTheColumnShows)
{
    struct Case
    {
        const char *name;
        std::optional<double> stored;
        double width;
        const char *page; // none: nothing shown
        int requests;
    };
    // The cases sit on both sides of each limit: above 200 the full column, from there down to
    // above 20 the dots, and at 20 or less no page. The list is still requested at 20 but not at
    // 9, and a negative width is taken as 0.
    const QList<Case> cases{
        {"absent", std::nullopt, 340, "rightBlockColumn", 1}, {"201", 201, 201, "rightBlockColumn", 1},
        {"200", 200, 200, "rightBlockDots", 1},               {"21", 21, 21, "rightBlockDots", 1},
        {"20", 20, 20, nullptr, 1},                           {"9", 9, 9, nullptr, 0},
        {"negative", -50, 0, nullptr, 0},
    };
    server.onJson("GET", kPath, ok(Json::array({block(201, 0)})));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        // The absent case removes the key instead of storing 340, so that the widget's own default
        // is what gets measured.
        if (c.stored)
            Prefs::getInstance().putDouble(kWidthKey, *c.stored);
        else
            Prefs::getInstance().remove(kWidthKey);
        auto *w = place(new RightBlockWidget);
        EXPECT_EQ(w->columnWidth(), c.width);
        // The handle's thickness comes on top of the column, so even at a stored -50 the handle
        // remains to be dragged.
        EXPECT_EQ(w->width(), MouseResizeWidget::thickness + int(c.width));
        QWidget *page = shownPage(w);
        EXPECT_EQ(page ? page->objectName() : QString(), c.page ? QString(c.page) : QString());
        EXPECT_TRUE(w->resizeHandle()->isVisible());
        if (c.requests)
            EXPECT_EVENTUALLY_EQ(server.requestsTo(kPath).size(), c.requests);
        // A count that is right now could still grow. These rounds let a late or surplus request
        // show up, which matters most where none is expected and nothing was waited for.
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        EXPECT_EQ(server.requestsTo(kPath).size(), c.requests);
        if (QString(c.name) == "200") {
            w->setFixedHeight(120);
            shot(w, "right_block_dots");
        }
        // Removed before the next width is stored, so that the next case's requests come from its
        // own widget alone.
        delete w;
    }
}

TEST_F(RightBlockWidgetTest, ShowsTheSortedBlocksAndRefreshesEachOne)
{
    // By sort_id this reads 201, 105, 203, 204, 107, 205. 202 has no place and 204 is hidden by
    // its state, so both drop out, and 107 becomes the homeBlockSpace between 203 and 205.
    server.onJson("GET", kPath,
                  ok(Json::array({block(203, 2), block(202, std::nullopt), block(201, 0), block(105, 1),
                                  block(204, 3, 2), block(107, 4), block(205, 5)})));
    auto *w = place(new RightBlockWidget);
    EXPECT_EVENTUALLY(allLoaded(w, 1));
    const auto request = onlyRequest(kPath);
    EXPECT_EQ(queryOf(request), (QStringList{"user_id=7", "trade_id=3"}));
    // The whole list is the chooser's; the blocks are those with a place, in its order, without the
    // hidden one; an unknown kind keeps an empty space.
    EXPECT_EQ(Firm::blockList.size(), 7);
    EXPECT_EQ(shownBlocks(w),
              (QStringList{"homeBlock201", "homeBlock105", "homeBlock203", "homeBlockSpace", "homeBlock205"}));
    EXPECT_EQ(states(w).size(), 3);
    w->setFixedHeight(500);
    shot(w, "right_block_column");

    // "刷新数据" loads the list again: new blocks, each loaded once, the list at its top.
    w->blockView()->verticalScrollBar()->setValue(w->blockView()->verticalScrollBar()->maximum());
    // The QPointer turns null when the state is destroyed. Without it the wait below could end at
    // once, because the old blocks already satisfy allLoaded(w, 1).
    QPointer<HomeBlockState> old = states(w).first();
    click(w->findChild<QWidget *>("rightBlockRefresh"));
    EXPECT_EVENTUALLY_EQ(server.requestsTo(kPath).size(), 2);
    EXPECT_EVENTUALLY(old.isNull() && allLoaded(w, 1));
    EXPECT_EQ(w->blockView()->verticalScrollBar()->value(), 0);

    // A refresh reaches every built block again, without a request.
    w->refreshBlock();
    // Checked without waiting: the count goes from 1 to 2 before refreshBlock() returns, on blocks
    // that are kept and not rebuilt.
    EXPECT_TRUE(allLoaded(w, 2));
    EXPECT_EQ(server.requestsTo(kPath).size(), 2);
}

TEST_F(RightBlockWidgetTest, DraggingTheHandleFarLeftStopsAtHalfTheWindowAndIsKept)
{
    server.onJson("GET", kPath, ok(Json::array()));
    auto *w = place(new RightBlockWidget);
    const double half = w->window()->width() / 2.0;
    // Relies on no width being stored yet: the default 340 plus 40 gives 380, as a move to the
    // left widens the column.
    drag(w->resizeHandle(), -40);
    EXPECT_EQ(w->columnWidth(), 380);
    EXPECT_EQ(Prefs::getInstance().getDouble(kWidthKey, 0), 380);
    // Asks for 3380, and the limited width is what gets stored, not the one asked for.
    drag(w->resizeHandle(), -3000);
    EXPECT_EQ(w->columnWidth(), half);
    EXPECT_EQ(Prefs::getInstance().getDouble(kWidthKey, 0), half);
    delete w;

    auto *next = place(new RightBlockWidget);
    EXPECT_EQ(next->columnWidth(), half);
    // Dragging to the right narrows the column down to the "..." box.
    drag(next->resizeHandle(), int(half) - 150);
    EXPECT_EQ(next->columnWidth(), 150);
    EXPECT_EQ(shownPage(next)->objectName(), "rightBlockDots");
}

TEST_F(RightBlockWidgetTest, AChoiceOfAtMostTenBlocksIsSavedInItsOrder)
{
    struct Case
    {
        const char *name;
        int chosen;
        bool saved;
    };
    for (const Case &c : {Case{"eleven", 11, false}, Case{"ten", 10, true}}) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        // The ten case expects no toast at all, so the one raised by the eleven case has to be
        // gone by then.
        seam->toasts.clear();
        // Chosen blocks in the reverse order of their ids; one more that is not chosen.
        Json list = Json::array();
        QList<qint64> order;
        for (int i = 0; i < c.chosen; ++i) {
            // With ten chosen, 201 gets place 9 and 210 gets place 0, and prepending makes order
            // run from 210 down to 201, as the sorted list does.
            list.push_back(block(201 + i, c.chosen - 1 - i));
            order.prepend(201 + i);
        }
        list.push_back(block(500, std::nullopt));
        server.onJson("GET", kPath, ok(list));
        server.onJson("POST", kPath, ok());
        auto *w = place(new RightBlockWidget);
        EXPECT_EVENTUALLY(allLoaded(w, 1));

        click(w->findChild<QWidget *>("rightBlockSettings"));
        // The chooser's own confirm button, never one of a sheet still closing.
        QWidget *confirm = nullptr;
        // The lookup is repeated on each poll, so confirm ends up as the button of the topmost
        // route at the moment the wait succeeds.
        EXPECT_EVENTUALLY(!DialogRoute::openRoutes().isEmpty() &&
                          (confirm = DialogRoute::openRoutes().last()->findChild<QWidget *>("blockConfirm")) &&
                          confirm->isVisible());
        click(confirm);
        if (c.saved) {
            // requestsTo counts a path whatever the method: the first load, the POST and the
            // reload that follows it make three. A refused choice stays at one.
            EXPECT_EVENTUALLY_EQ(server.requestsTo(kPath).size(), 3);
            const auto posts = server.requestsTo(kPath);
            ASSERT_EQ(posts[1].method, "POST");
            EXPECT_EQ(posts[1].bodyJson(), (Json{{"id_list", jsonOf(order)}}));
            EXPECT_EQ(posts[2].method, "GET");
            EXPECT_TRUE(toastTexts().isEmpty()) << toastTexts().join(u'|').toStdString();
        } else {
            EXPECT_EVENTUALLY_EQ(toastTexts(), QStringList{"首页最多设置10个栏目"});
            EXPECT_EQ(server.requestsTo(kPath).size(), 1);
        }
        // The chooser closes after a refusal too. Waiting for that keeps its sheet out of the next
        // round's search.
        EXPECT_EVENTUALLY(DialogRoute::openRoutes().isEmpty());
        delete w;
    }
}
