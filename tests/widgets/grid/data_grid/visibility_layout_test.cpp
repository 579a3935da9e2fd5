#include "widgets/grid/data_grid/ui/data_visibility_layout.h"

#include <gtest/gtest.h>

#include <set>

namespace {
struct Probe
{
    QString id;
};

// A row of equal children over a scroll area whose offset and viewport the test sets.
class VisibilityLayoutTest : public ::testing::Test
{
protected:
    std::unique_ptr<DataVisibilityLayout<Probe>> make(int count, double width, double viewport = 800)
    {
        m_viewport = viewport;
        for (int i = 0; i < count; ++i)
            children.push_back(DataVisibilityChild{QString::number(i), width, i * width, false});
        DataVisibilityWindow window;
        window.offset = [this] { return offset; };
        window.viewportDimension = [this]() -> std::optional<double> { return m_viewport; };
        window.maxScrollExtent = [this, count, width]() -> std::optional<double> { return count * width - m_viewport; };
        auto layout = std::make_unique<DataVisibilityLayout<Probe>>(window, viewport,
                                                                  [this](const DataVisibilityChild &c, int) {
                                                                      ++created;
                                                                      return std::make_unique<Probe>(Probe{c.id});
                                                                  });
        return layout;
    }
    static std::vector<QString> ids(const DataVisibilityLayout<Probe> &l)
    {
        std::vector<QString> out;
        for (const auto &b : l.built())
            out.push_back(b.id);
        return out;
    }

    std::vector<DataVisibilityChild> children;
    double offset = 0;
    double m_viewport = 800;
    int created = 0;
};
} // namespace

TEST_F(VisibilityLayoutTest, ChildrenTouchingEitherEdgeAreBuiltAndSmallScrollsBuildNothing)
{
    // 200 children of 100 in an 800-wide window at 0: 0..800 inclusive gives nine.
    auto l = make(200, 100);
    l->mount(children, Qt::LeftToRight);
    EXPECT_EQ(l->built().size(), 9u);
    EXPECT_EQ(ids(*l).back(), "8");
    EXPECT_EQ(created, 9);

    const Probe *first = l->find("0");
    // The first scroll notification learns the scroll extent; within the built range nothing is
    // built or removed, and the children keep their identity.
    offset = 50;
    l->scrollListener();
    EXPECT_EQ(created, 9);
    EXPECT_EQ(l->built().size(), 9u);
    EXPECT_EQ(l->find("0"), first);
    offset = 60;
    EXPECT_FALSE(l->scrollListener());

    // One step past the last built child's end rebuilds: the new child is built, the kept ones
    // keep their identity, the one that left is gone.
    offset = 120;
    EXPECT_TRUE(l->scrollListener());
    EXPECT_EQ(ids(*l), (std::vector<QString>{"1", "2", "3", "4", "5", "6", "7", "8", "9"}));
    EXPECT_EQ(created, 10);
    EXPECT_EQ(l->find("0"), nullptr);
}

TEST_F(VisibilityLayoutTest, KeepAliveChildStaysBuiltUntilItLetsGo)
{
    auto l = make(50, 100);
    children[0].keepAlive = true; // the current cell
    l->mount(children, Qt::LeftToRight);
    const Probe *kept = l->find("0");
    offset = 2000;
    l->scrollListener();
    EXPECT_EQ(l->find("0"), kept);
    EXPECT_EQ(ids(*l).front(), "0");
    EXPECT_EQ(ids(*l)[1], "19"); // its end touches the window's start

    children[0].keepAlive = false;
    l->update(children, Qt::LeftToRight);
    EXPECT_EQ(l->find("0"), nullptr);
    EXPECT_EQ(ids(*l).front(), "19");
}

TEST_F(VisibilityLayoutTest, AWiderColumnFailsTheExtentTestWithoutAScroll)
{
    auto l = make(20, 100);
    l->mount(children, Qt::LeftToRight);
    offset = 10;
    // The first scroll notification remembers the extent.
    l->scrollListener();
    const int rebuilds = l->rebuildCount();
    EXPECT_FALSE(l->scrollListener());
    children.back().width = 300; // resized; the grid's horizontal notification follows
    l->update(children, Qt::LeftToRight);
    EXPECT_TRUE(l->scrollListener());
    EXPECT_EQ(l->rebuildCount(), rebuilds + 1);
}

TEST_F(VisibilityLayoutTest, RightToLeftWalksFromTheLastConfiguredChild)
{
    auto l = make(20, 100);
    // The part gives its columns reversed in right-to-left text; the walk reverses them back, so
    // the window's start is at the last configured child.
    std::vector<DataVisibilityChild> reversed(children.rbegin(), children.rend());
    l->mount(reversed, Qt::RightToLeft);
    EXPECT_EQ(ids(*l).front(), "0");
    EXPECT_EQ(l->built().size(), 9u);
    EXPECT_EQ(l->maxSize(), 2000);
}

TEST_F(VisibilityLayoutTest, NoChildrenAndAnUnknownViewport)
{
    auto l = make(0, 100);
    l->mount({}, Qt::LeftToRight);
    EXPECT_TRUE(l->built().empty());
    EXPECT_EQ(l->maxSize(), 0);

    // Until the scroll area knows its width, the window is the initial viewport dimension.
    DataVisibilityWindow window;
    window.offset = [] { return 0.0; };
    window.viewportDimension = [] { return std::optional<double>(); };
    DataVisibilityLayout<Probe> early(window, 250, [](const DataVisibilityChild &c, int) {
        return std::make_unique<Probe>(Probe{c.id});
    });
    std::vector<DataVisibilityChild> three{{"a", 100, 0, false}, {"b", 100, 100, false}, {"c", 100, 200, false},
                                           {"d", 100, 300, false}};
    early.mount(three, Qt::LeftToRight);
    EXPECT_EQ(early.built().size(), 3u);
}
