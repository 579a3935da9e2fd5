#include "widgets/screen/list_page_state.h"

#include "list_server.h"
#include "support/eventually.h"
#include "widgets/theme/theme.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QScrollBar>
#include <QTest>

namespace {
// A list page whose rows come from the stand-in under the current filter.
class TestListPage : public ListPageState<TestRow>
{
public:
    QString filter = QStringLiteral("a");
    // Makes the loader give no list at all, which differs from an empty list: the empty one is a
    // page that ends the list, the missing one leaves the page to be asked for again.
    bool giveNone = false;
    // The scroll tests count on this height: row n starts at n * 40 in the row column.
    int rowHeight = 40;
    QList<QString> pressed;
    // How often the list's provider has announced a change.
    int listTells = 0;
    std::function<QCoro::Task<void>()> onLongPress;

    TestListPage()
    {
        // With the page as context object, the connection ends when the page is destroyed.
        QObject::connect(listProvider, &ChangeNotifier::changed, this, [this] { ++listTells; });
    }
    void setFilter(const QString &f)
    {
        // Stored before the reload is asked for, since a load that starts at once already reads
        // it.
        filter = f;
        loadListData(true);
    }

protected:
    QWidget *title() override { return new QLabel(QStringLiteral("测试列表")); }
    QCoro::Task<std::optional<QList<TestRow>>> loadPageData(int page) override
    {
        // Returns before any request is made, so such a load leaves no trace in asked().
        if (giveNone)
            co_return std::nullopt;
        co_return co_await ListServerTest::fetchRows(filter, page, pageSize);
    }
    QWidget *buildListItem(int, const TestRow &row) override
    {
        auto *label = new QLabel(row.name);
        label->setFixedHeight(rowHeight);
        label->setContentsMargins(12, 0, 12, 0);
        return label;
    }
    void onPressedItem(const TestRow &row) override { pressed << row.name; }
    QCoro::Task<void> onLongPressItem(const TestRow &) override
    {
        // Calling an empty std::function throws, so tests that set no action need this check.
        if (onLongPress)
            co_await onLongPress();
    }
    QWidget *buildListHead() override { return new QLabel(QStringLiteral("共 %1 行").arg(listData.size())); }
};

QString rowText(QWidget *row)
{
    // The page wraps the item from buildListItem() in a row widget, so the label is looked for
    // among its children.
    const auto *label = row->findChild<QLabel *>();
    return label ? label->text() : QString();
}
} // namespace

class ListPageTest : public ListServerTest
{
protected:
    void TearDown() override
    {
        // The page goes before the base class resets the toast hook.
        page.reset();
        ListServerTest::TearDown();
    }
    TestListPage &open(int width = 360, int height = 640)
    {
        // The page is left hidden, so that a test can set pageSize, removedCount or emptyWidget
        // before the first load. A second call destroys the earlier page, and references to it are
        // then no longer valid.
        page = std::make_unique<TestListPage>();
        page->resize(width, height);
        return *page;
    }
    bool settle(int ms = 5000)
    {
        // The item count tells a finished first load from one that has not begun, as both are
        // idle.
        return QTest::qWaitFor([this] { return !page->loading && page->listProvider->itemCount.has_value(); }, ms);
    }
    void scrollToEnd()
    {
        // The scroll range follows the new rows' layout, which a busy machine may lay out late.
        QScrollBar *bar = page->scrollController->verticalScrollBar();
        EXPECT_TRUE(QTest::qWaitFor([bar] { return bar->maximum() > 0; }, 5000));
        // A scroll bar already at its maximum signals nothing when set to it again. Tests that
        // want to reach the end a second time therefore move it to 0 first.
        bar->setValue(bar->maximum());
    }
    QStringList shownRows() const
    {
        QStringList out;
        // Only rows that have a widget at present are listed; in a long list that is a part of
        // listData.
        for (QWidget *w : page->rowWidgets())
            out << rowText(w);
        return out;
    }
    std::unique_ptr<TestListPage> page;
};

// One first page and the verdict expected of it: noMore holds when returned + removed is less than
// pageSize. With 17 rows returned, 3 dropped make 20 of 20 and more may follow, while 2 dropped
// make 19 and end the list.
struct NoMoreCase
{
    const char *name;
    int pageSize;
    int removed;
    int returned;
    bool noMore;
};
// GoogleTest finds this by the argument's type and prints the case's name in messages instead of
// its raw bytes.
void PrintTo(const NoMoreCase &c, std::ostream *os)
{
    *os << c.name;
}

// WithParamInterface adds only the parameter. TestWithParam would bring in a second Test base
// beside the one ListPageTest already has.
class ListPageNoMoreTest : public ListPageTest, public ::testing::WithParamInterface<NoMoreCase>
{
};

// The last page is the one short of a full page, counting the rows the loader dropped.
TEST_P(ListPageNoMoreTest, LastPageTest)
{
    const NoMoreCase c = GetParam();
    rowsFor = [&c](const QString &, int page) { return page == 1 ? c.returned : 0; };
    TestListPage &p = open();
    // Both values must stand before show(), as the first load asks and judges by them.
    p.pageSize = c.pageSize;
    p.removedCount = c.removed;
    p.show();
    ASSERT_TRUE(settle());
    EXPECT_EQ(p.noMore, c.noMore);
    // pageNum is the page to ask for next, so it moves on to 2 even when the first page was the
    // last.
    EXPECT_EQ(p.pageNum, 2);
    EXPECT_EQ(p.listData.size(), c.returned);
    EXPECT_EQ(p.rowWidgets().size(), c.returned);
}

// The case names become part of the test names, so they must be unique and free of blanks.
// PageOfThirty shows that the page's own size is the measure: 29 rows would fill a page of 20.
INSTANTIATE_TEST_SUITE_P(Pages, ListPageNoMoreTest,
                         ::testing::Values(NoMoreCase{"FullPage", 20, 0, 20, false},
                                           NoMoreCase{"OneShort", 20, 0, 19, true},
                                           NoMoreCase{"DroppedRowsCount", 20, 3, 17, false},
                                           NoMoreCase{"DroppedTooFew", 20, 2, 17, true},
                                           NoMoreCase{"PageOfThirty", 30, 0, 29, true}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(ListPageTest, FullPageThenScrollAsksNextAndEmptyPageEnds)
{
    rowsFor = [](const QString &, int page) { return page == 1 ? 20 : 0; };
    TestListPage &p = open();
    p.show();
    ASSERT_TRUE(settle());
    ASSERT_FALSE(p.noMore);
    scrollToEnd();
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked().size() == 2 && !p.loading; }, 5000));
    EXPECT_EQ(asked(), (QStringList{"a/1", "a/2"}));
    EXPECT_TRUE(p.noMore);
    EXPECT_EQ(p.listData.size(), 20);
    // The empty answer counts as a page that came, so the number moves from 2 to 3.
    EXPECT_EQ(p.pageNum, 3);
    // Once the last page has come, the end asks nothing more.
    p.scrollController->verticalScrollBar()->setValue(0);
    scrollToEnd();
    // Gives a surplus request time to reach the server before the count is checked.
    QTest::qWait(50);
    EXPECT_EQ(asked().size(), 2);
}

// A reload awaited while a load runs is held like any other, and its caller goes on only once the
// held reload's rows are the ones shown; a plain reload still returns at once.
TEST_F(ListPageTest, AwaitedReloadHeldBehindALoadEndsWithItsOwnRows)
{
    rowsFor = [](const QString &, int) { return 20; };
    delayMs = 150;
    TestListPage &p = open();
    p.show();
    EXPECT_EVENTUALLY(asked().size() == 1 && p.loading);
    p.filter = QStringLiteral("b");
    // The running load is not awaited here: the reload is only noted, so the task is done at once.
    const QCoro::Task<void> plain = p.loadListData(true);
    EXPECT_TRUE(plain.isReady());
    // Changed after the reload was asked for. The held reload reads the filter when it starts, so
    // "b" is never asked for.
    p.filter = QStringLiteral("c");
    std::optional<QStringList> seenAtEnd;
    // A coroutine lambda reaches its captures through the lambda object, so it is kept in a named
    // variable that outlives the call.
    auto awaitReload = [&]() -> QCoro::Task<void> {
        co_await p.reloadAndWait();
        // The names are copied at the moment the caller goes on, which is what the test is about;
        // a look at listData later could hide a resume that came too early.
        QStringList names;
        for (const TestRow &r : std::as_const(p.listData))
            names << r.name;
        seenAtEnd = names;
    };
    const QCoro::Task<void> awaited = awaitReload();
    EXPECT_FALSE(seenAtEnd.has_value());
    EXPECT_EVENTUALLY(seenAtEnd.has_value());
    ASSERT_TRUE(seenAtEnd.has_value());
    ASSERT_EQ(seenAtEnd->size(), 20);
    EXPECT_EQ(seenAtEnd->first(), QStringLiteral("c-1-0"));
    // The plain and the awaited reload are served by one request.
    EXPECT_EQ(asked(), (QStringList{"a/1", "c/1"}));
    EXPECT_FALSE(p.loading);
}

// A page that goes while a caller awaits its held reload still lets that caller go on.
TEST_F(ListPageTest, AwaitedReloadEndsWhenThePageGoes)
{
    rowsFor = [](const QString &, int) { return 20; };
    delayMs = 150;
    TestListPage &p = open();
    p.show();
    EXPECT_EVENTUALLY(asked().size() == 1 && p.loading);
    bool resumed = false;
    // The page comes in as a parameter, copied into the coroutine. After the await only the flag
    // is touched, because the page is gone by then.
    auto awaitReload = [&resumed](TestListPage *page) -> QCoro::Task<void> {
        co_await page->reloadAndWait();
        resumed = true;
    };
    const QCoro::Task<void> awaited = awaitReload(&p);
    EXPECT_FALSE(resumed);
    // Destroys the page while its first load still runs and the reload is held. Without a resume
    // from the page's end, the caller would wait for ever.
    page.reset();
    EXPECT_EVENTUALLY(resumed);
}

TEST_F(ListPageTest, EmptyFirstPageShowsThePictureUnlessNone)
{
    rowsFor = [](const QString &, int) { return 0; };
    TestListPage &p = open();
    p.show();
    ASSERT_TRUE(settle());
    ASSERT_NE(p.emptyPicture(), nullptr);
    const auto labels = p.emptyPicture()->findChildren<QLabel *>();
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels.first()->text(), QStringLiteral("没有数据"));

    // From here on p refers to a destroyed page, hence the new reference q.
    page.reset();
    TestListPage &q = open();
    // A null emptyWidget means that an empty list shows no picture.
    q.emptyWidget = nullptr;
    q.show();
    ASSERT_TRUE(settle());
    EXPECT_EQ(q.emptyPicture(), nullptr);
    EXPECT_TRUE(q.rowWidgets().isEmpty());
}

// A reload the page asks for during a load is not lost: the list ends with the new filter's rows
// and never shows the old filter's.
TEST_F(ListPageTest, ReloadDuringFirstLoadEndsWithNewFilterRows)
{
    rowsFor = [](const QString &, int) { return 20; };
    delayMs = 150;
    TestListPage &p = open();
    p.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked().size() == 1; }, 5000));
    ASSERT_TRUE(p.loading);
    p.setFilter(QStringLiteral("b"));
    p.setFilter(QStringLiteral("c")); // several changes during one load make one reload
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked().size() == 2 && !p.loading; }, 5000));
    // Longer than one answer takes, so a second held reload would have reached the server by now.
    QTest::qWait(delayMs + 50);
    EXPECT_EQ(asked(), (QStringList{"a/1", "c/1"}));
    ASSERT_EQ(p.listData.size(), 20);
    for (const TestRow &r : p.listData)
        EXPECT_TRUE(r.name.startsWith("c-1-")) << r.name.toStdString();
    EXPECT_EQ(shownRows().first(), QStringLiteral("c-1-0"));
    EXPECT_EQ(p.pageNum, 2);
}

TEST_F(ListPageTest, ReloadDuringNextPageLoadDropsTheOldPage)
{
    rowsFor = [](const QString &, int) { return 20; };
    TestListPage &p = open();
    p.show();
    ASSERT_TRUE(settle());
    // Set only after the first page has come, so that just the second page is slow enough to be
    // overtaken.
    delayMs = 150;
    scrollToEnd();
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked().size() == 2; }, 5000));
    ASSERT_TRUE(p.loading);
    p.setFilter(QStringLiteral("b"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked().size() == 3 && !p.loading; }, 5000));
    EXPECT_EQ(asked(), (QStringList{"a/1", "a/2", "b/1"}));
    // The late rows of a/2 were not added: 20 rows, not 40.
    ASSERT_EQ(p.listData.size(), 20);
    EXPECT_TRUE(p.listData.first().name.startsWith("b-1-"));
    EXPECT_TRUE(p.listData.last().name.startsWith("b-1-"));
    EXPECT_EQ(shownRows().size(), 20);
}

TEST_F(ListPageTest, PullAndScrollDuringLoadDoNothing)
{
    rowsFor = [](const QString &, int) { return 20; };
    TestListPage &p = open();
    p.show();
    ASSERT_TRUE(settle());
    delayMs = 150;
    scrollToEnd();
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked().size() == 2; }, 5000));
    // A real pull at the top of the list, while the second page loads.
    p.scrollController->verticalScrollBar()->setValue(0);
    QWidget *vp = p.scrollController->viewport();
    QTest::mousePress(vp, Qt::LeftButton, {}, QPoint(100, 10));
    // The pull goes down in steps of 10 pixels, from y 10 to 150, as a finger or mouse would move,
    // and not in one jump.
    for (int y = 20; y <= 150; y += 10)
        QTest::mouseMove(vp, QPoint(100, y));
    QTest::mouseRelease(vp, Qt::LeftButton, {}, QPoint(100, 150));
    scrollToEnd();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !p.loading; }, 5000));
    QTest::qWait(delayMs + 50);
    EXPECT_EQ(asked(), (QStringList{"a/1", "a/2"}));
    // The first page's 20 rows plus the 20 of the page that was loading.
    EXPECT_EQ(p.listData.size(), 40); // not emptied
    // The same pull when idle reloads from page 1.
    delayMs = 0;
    // The pull has to begin at the top of the list, where the drag cannot scroll it any further.
    p.scrollController->verticalScrollBar()->setValue(0);
    QTest::mousePress(vp, Qt::LeftButton, {}, QPoint(100, 10));
    for (int y = 20; y <= 150; y += 10)
        QTest::mouseMove(vp, QPoint(100, y));
    QTest::mouseRelease(vp, Qt::LeftButton, {}, QPoint(100, 150));
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked().size() == 3 && !p.loading; }, 5000));
    EXPECT_EQ(asked().last(), QStringLiteral("a/1"));
    EXPECT_EQ(p.listData.size(), 20);
}

TEST_F(ListPageTest, LoaderWithoutListKeepsPageAndAsksItAgain)
{
    rowsFor = [](const QString &, int) { return 20; };
    TestListPage &p = open();
    p.show();
    ASSERT_TRUE(settle());
    p.giveNone = true;
    scrollToEnd();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !p.loading; }, 2000));
    // Neither the page number nor the end flag moved, so reaching the end again repeats page 2.
    EXPECT_EQ(p.pageNum, 2);
    EXPECT_FALSE(p.noMore);
    EXPECT_EQ(p.listData.size(), 20);
    p.giveNone = false;
    p.scrollController->verticalScrollBar()->setValue(0);
    scrollToEnd();
    // Two requests in all, as the load without a list never reached the server.
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked().size() == 2 && !p.loading; }, 5000));
    EXPECT_EQ(asked().last(), QStringLiteral("a/2"));
    EXPECT_EQ(p.listData.size(), 40);
}

TEST_F(ListPageTest, BackTopShowsBeyondEightWindowHeightsAndJumpsToTop)
{
    rowsFor = [](const QString &, int) { return 40; };
    TestListPage &p = open(360, 100); // 8 window heights: 800
    // One page of 40 rows of 40 pixels makes 1600, enough to scroll past the limit of 800 without
    // a second page.
    p.pageSize = 40;
    p.show();
    ASSERT_TRUE(settle());
    QScrollBar *bar = p.scrollController->verticalScrollBar();
    ASSERT_TRUE(QTest::qWaitFor([bar] { return bar->maximum() > 900; }, 5000));
    bar->setValue(800);
    EXPECT_FALSE(p.scrollProvider->visible); // exactly 8 heights changes nothing
    bar->setValue(801);
    EXPECT_TRUE(p.scrollProvider->visible);
    EXPECT_TRUE(p.backTopButton()->isShown());
    // Going below the limit hides the button again; at exactly 800 it keeps the state it had.
    bar->setValue(799);
    EXPECT_FALSE(p.scrollProvider->visible);
    bar->setValue(900);
    ASSERT_TRUE(p.backTopButton()->isShown());
    // Its right edge 75 from the window's left edge, 20 above the bottom.
    const QRect g = p.backTopButton()->geometry();
    // QRect::right() and bottom() give the last pixel inside, so 1 is added to get the edge.
    EXPECT_EQ(g.right() + 1, 75);
    EXPECT_EQ(g.bottom() + 1, p.listBody()->height() - 20);
    QTest::mouseClick(p.backTopButton(), Qt::LeftButton);
    EXPECT_EQ(bar->value(), 0);
}

TEST_F(ListPageTest, TapAndLongPressOnRows)
{
    rowsFor = [](const QString &, int) { return 3; };
    TestListPage &p = open();
    // Stays at -1 until the action runs, which is what the wait below looks for.
    int tellsDuringAction = -1;
    p.onLongPress = [&]() -> QCoro::Task<void> {
        tellsDuringAction = p.listTells;
        co_return;
    };
    p.show();
    ASSERT_TRUE(settle());
    const auto rows = p.rowWidgets();
    ASSERT_EQ(rows.size(), 3);
    QTest::mouseClick(rows.at(1), Qt::LeftButton);
    EXPECT_EQ(p.pressed, (QStringList{"a-1-1"}));
    const int before = p.listTells;
    QWidget *row = p.rowWidgets().at(2);
    // Pressed and not released: the wait that follows holds the button down until the page takes
    // it for a long press.
    QTest::mousePress(row, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return tellsDuringAction >= 0; }, 2000));
    // The list is told once before the action and once after it, so the action itself sees one
    // more than before.
    EXPECT_EQ(tellsDuringAction, before + 1);
    EXPECT_EQ(p.listTells, before + 2);
    // The rows are looked up again, since a told change may have rebuilt them and left the old
    // pointer behind.
    QTest::mouseRelease(p.rowWidgets().at(2), Qt::LeftButton);
    EXPECT_EQ(p.pressed.size(), 1); // a long press is no tap
}

// A long list builds only the rows near the view: the scroll range holds every row at its height,
// a page appended at the end builds no row it does not show, and rows met again after a scroll
// are built anew and answer a tap as before.
TEST_F(ListPageTest, LongListBuildsOnlyTheRowsNearTheView)
{
    // Ten full pages of 40 make 400 rows.
    rowsFor = [](const QString &, int page) { return page <= 10 ? 40 : 0; };
    TestListPage &p = open(360, 400);
    p.pageSize = 40;
    p.show();
    ASSERT_TRUE(settle());
    QScrollBar *bar = p.scrollController->verticalScrollBar();
    for (int page = 2; page <= 10; ++page) {
        SCOPED_TRACE(page);
        // The range takes in the new rows once the view is laid out again.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                // Maximum plus view height is the full height that can be scrolled. Setting the
                // bar earlier would stop at the old end.
                return bar->maximum() + p.scrollController->viewport()->height() >= p.rowColumn()->contentHeight();
            },
            5000));
        bar->setValue(bar->maximum());
        ASSERT_TRUE(QTest::qWaitFor([&] { return p.listData.size() == page * 40 && !p.loading; }, 5000));
        // The view of at most 400 pixels shows about 10 rows. The bound of 80 already bites at
        // page 2, where the list holds exactly 80 rows.
        ASSERT_LT(p.rowWidgets().size(), 80) << "a page appended builds what is near the view only";
    }
    ASSERT_EQ(p.rowColumn()->count(), 400);
    EXPECT_EQ(p.rowColumn()->contentHeight(), 400 * 40);
    EXPECT_EVENTUALLY(bar->maximum() >= 400 * 40 - p.scrollController->viewport()->height());

    const struct
    {
        const char *name;
        int position;
        int row;
    } stops[] = {{"the end", 400 * 40, 399}, {"the middle", 200 * 40, 200}, {"the top", 0, 0}};
    QWidget *viewport = p.scrollController->viewport();
    for (const auto &stop : stops) {
        SCOPED_TRACE(stop.name);
        // The end stop, 16000, lies beyond the range and is cut to the maximum.
        bar->setValue(std::min(stop.position, bar->maximum()));
        QApplication::processEvents();
        EXPECT_LT(p.rowWidgets().size(), 80);
        // Checks a row far from the stop: row 399 for the top, row 0 for the middle and the end.
        EXPECT_EQ(p.rowColumn()->widgetAt(stop.row < 200 ? 399 : 0), nullptr) << "the far rows go";
        QWidget *row = p.rowColumn()->widgetAt(stop.row);
        ASSERT_NE(row, nullptr);
        const QRect shown(row->mapTo(viewport, QPoint(0, 0)), row->size());
        EXPECT_TRUE(viewport->rect().contains(shown)) << "row " << stop.row << " is in view";
        // Left out for the end stop: its position was cut, so the last row is in view but not at
        // the top.
        if (stop.position < 400 * 40)
            EXPECT_EQ(shown.top(), 0) << "the row at the position is at the view's top";
        // The name follows from the row number: row 399 is page 399 / 40 + 1 = 10, index 39, so
        // "a-10-39", and row 200 is "a-6-0".
        const QString name = QStringLiteral("a-%1-%2").arg(stop.row / 40 + 1).arg(stop.row % 40);
        EXPECT_EQ(rowText(row), name);
        // Cleared at each stop, so the tap must give this row's name and nothing else.
        p.pressed.clear();
        QTest::mouseClick(row, Qt::LeftButton);
        EXPECT_EQ(p.pressed, QStringList{name});
    }
    EXPECT_EQ(p.listData.size(), 400);
}

// Looked at by eye: ERP_SHOT_DIR=dir writes the grabs there.
TEST_F(ListPageTest, FramedListGrab)
{
    rowsFor = [](const QString &, int page) { return page == 1 ? 20 : 5; };
    TestListPage &p = open(360, 640);
    p.appBarColor = QColor::fromRgba(0xFFEEA300);
    p.listMargin = QMargins(10, 10, 10, 10);
    p.show();
    ASSERT_TRUE(settle());
    // Holds the second page back for two seconds, so that the grab shows the end line with its
    // spinner.
    delayMs = 2000;
    scrollToEnd();
    ASSERT_TRUE(QTest::qWaitFor([&] { return p.loading; }, 2000));
    QTest::qWait(30);
    EXPECT_EQ(p.endLine()->shownText(), QStringLiteral("加载中..."));
    EXPECT_TRUE(p.endLine()->showsSpinner());
    const QImage shot = p.grab().toImage();
    if (const QString dir = qEnvironmentVariable("ERP_SHOT_DIR"); !dir.isEmpty())
        shot.save(QDir(dir).filePath("list_page.png"));
    // The list box is white on the page's grey (darkened a little by the shadow), inside its margin.
    EXPECT_NEAR(shot.pixelColor(1, p.appBar()->height() + 300).red(), 0xF3, 4);
    // x 180 is the middle of the 360 pixel wide page, inside the list box, while x 1 above lies in
    // the 10 pixel margin.
    EXPECT_EQ(shot.pixelColor(180, p.appBar()->height() + 300).rgb(), QColor(Qt::white).rgb());
}
