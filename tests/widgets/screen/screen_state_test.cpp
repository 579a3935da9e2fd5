/*
 * Runs one start-up test against four small screens, one on each screen base, that do nothing but
 * count their hook calls. Each screen writes into a Seen owned by the test, so the test can read
 * what happened without access to the protected hooks. A factory in each BaseCase builds the
 * screen, the fixture provides a shown navigator with a home page, and the test pushes the screen,
 * lets the event loop turn, rebuilds it and takes it off again.
 */
#include "widgets/screen/screen_state.h"

#include "util/env.h"
#include "widgets/route/routes.h"
#include "widgets/screen/group_list_page_state.h"
#include "widgets/screen/info_page_state.h"
#include "widgets/screen/list_page_state.h"
#include "widgets/screen/window_state.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QTest>

#include <functional>

namespace {
// What a screen's hooks saw, whichever base it derives from.
struct Seen
{
    // Counts the load hook, whose name differs by base: initialData, loadData or initData.
    int loads = 0;
    int shows = 0;
    // Calls of title(); the test takes this as the number of times the frame was built.
    int titles = 0;
    // Whether the frame was built when onShow ran.
    bool frameAtShow = false;
};

struct Row
{
    qint64 goodsId = 0;
};

class SeenList : public ListPageState<Row>
{
public:
    // Only a reference is kept, so the Seen has to outlive every hook call the screen may still
    // get.
    explicit SeenList(Seen &seen) : m_seen(seen) {}

protected:
    QCoro::Task<void> initialData() override
    {
        // The count rises before any suspension point, so it can be read as soon as the hook has
        // been called.
        ++m_seen.loads;
        co_return;
    }
    void onShow() override
    {
        ++m_seen.shows;
        m_seen.frameAtShow = appBar() != nullptr;
    }
    QWidget *title() override
    {
        ++m_seen.titles;
        return new QLabel(QStringLiteral("列表"));
    }
    // An engaged optional around an empty list: the page holds no rows, so there is none for
    // buildListItem to draw.
    QCoro::Task<std::optional<QList<Row>>> loadPageData(int) override { co_return QList<Row>{}; }
    QWidget *buildListItem(int, const Row &) override { return new QLabel; }

private:
    Seen &m_seen;
};

class SeenGroupList : public GroupListPageState<Row>
{
public:
    explicit SeenGroupList(Seen &seen) : m_seen(seen) {}

protected:
    QCoro::Task<void> initialData() override
    {
        ++m_seen.loads;
        co_return;
    }
    void onShow() override
    {
        ++m_seen.shows;
        m_seen.frameAtShow = appBar() != nullptr;
    }
    QWidget *title() override
    {
        ++m_seen.titles;
        return new QLabel(QStringLiteral("分组"));
    }
    // Hands the list back unwrapped, so the screen has no container of its own around the groups.
    QWidget *listContainer(QWidget *groupedList) override { return groupedList; }
    QCoro::Task<std::optional<QList<Row>>> loadPageData(int) override { co_return QList<Row>{}; }
    QWidget *buildGroupItem(const Row &) override { return new QLabel; }
    QWidget *buildListItem(const Row &, GroupPosition) override { return new QLabel; }

private:
    Seen &m_seen;
};

class SeenInfo : public InfoPageState
{
public:
    explicit SeenInfo(Seen &seen) : m_seen(seen) {}

protected:
    QCoro::Task<void> loadData() override
    {
        ++m_seen.loads;
        co_return;
    }
    void onShow() override
    {
        ++m_seen.shows;
        m_seen.frameAtShow = appBar() != nullptr;
    }
    QWidget *title() override
    {
        ++m_seen.titles;
        return new QLabel(QStringLiteral("详情"));
    }
    QWidget *buildBody() override { return new QLabel(QStringLiteral("内容")); }

private:
    Seen &m_seen;
};

class SeenWindow : public WindowState
{
public:
    explicit SeenWindow(Seen &seen) : m_seen(seen) {}

protected:
    QCoro::Task<void> initData() override
    {
        ++m_seen.loads;
        co_return;
    }
    void onShow() override
    {
        ++m_seen.shows;
        // This base is probed through titleArea(), where the other three screens ask for appBar().
        m_seen.frameAtShow = titleArea() != nullptr;
    }
    QWidget *title() override
    {
        ++m_seen.titles;
        return new QLabel(QStringLiteral("窗口"));
    }
    QWidget *body() override { return new QLabel(QStringLiteral("内容")); }

private:
    Seen &m_seen;
};

struct BaseCase
{
    // Becomes the last part of the test's name, so it must be unique among the cases and a valid
    // GoogleTest name, without spaces.
    const char *name;
    std::function<ScreenState *(Seen &)> make;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BaseCase; a failure then prints the case's name instead of its raw bytes.
void PrintTo(const BaseCase &c, std::ostream *os)
{
    *os << c.name;
}
} // namespace

class ScreenStateTest : public ::testing::TestWithParam<BaseCase>
{
protected:
    void SetUp() override
    {
        ENV::desktopMode = true;
        // The reset comes before navigatorKey(), so that the pointer kept in nav is taken after
        // the old routes are gone.
        Routes::resetForTest();
        nav = Routes::inst().navigatorKey();
        nav->resize(400, 500);
        nav->show();
        // A page beneath the screen under test, so that back() has something to return to.
        Routes::inst().removeUntil(new QLabel(QStringLiteral("home")));
    }
    void TearDown() override { Routes::resetForTest(); }
    RouteNavigator *nav = nullptr;
};

// Every base starts its screen at the first show, once: the first load, the frame, then onShow
// on the next turn of the event loop; a rebuild draws the frame again without loading; a screen
// taken off the navigator is no longer mounted.
TEST_P(ScreenStateTest, StartsOnceAtFirstShowAndEndsWhenTakenOff)
{
    Seen seen;
    ScreenState *screen = GetParam().make(seen);
    EXPECT_FALSE(screen->isMounted());
    EXPECT_EQ(seen.loads, 0);
    Routes::inst().to(screen);
    ASSERT_TRUE(screen->isVisible());
    EXPECT_TRUE(screen->isMounted());
    // Load and frame have already happened when to() returns, with no event processed in between;
    // only onShow is still outstanding.
    EXPECT_EQ(seen.loads, 1);
    EXPECT_EQ(seen.titles, 1);
    EXPECT_EQ(seen.shows, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(seen.shows, 1);
    EXPECT_TRUE(seen.frameAtShow);

    // Hiding and showing must not count as a second first show. Of these three calls only
    // rebuild() may call title() again, which takes titles from 1 to 2 while loads and shows stay
    // at 1.
    screen->hide();
    screen->show();
    screen->rebuild();
    QCoreApplication::processEvents();
    EXPECT_EQ(seen.loads, 1);
    EXPECT_EQ(seen.shows, 1);
    EXPECT_EQ(seen.titles, 2);

    // back() must not delete the screen on the spot: the guarded pointer proves the object is
    // still there before isMounted() is called on it.
    QPointer<ScreenState> alive(screen);
    ASSERT_TRUE(Routes::inst().back());
    ASSERT_TRUE(alive);
    EXPECT_FALSE(screen->isMounted());
}

// The last argument names each instance after its case, giving for example
// Bases/ScreenStateTest.StartsOnceAtFirstShowAndEndsWhenTakenOff/List.
INSTANTIATE_TEST_SUITE_P(
    Bases, ScreenStateTest,
    ::testing::Values(BaseCase{"List", [](Seen &s) -> ScreenState * { return new SeenList(s); }},
                      BaseCase{"GroupList", [](Seen &s) -> ScreenState * { return new SeenGroupList(s); }},
                      BaseCase{"Info", [](Seen &s) -> ScreenState * { return new SeenInfo(s); }},
                      BaseCase{"Window", [](Seen &s) -> ScreenState * { return new SeenWindow(s); }}),
    [](const auto &info) { return std::string(info.param.name); });
