#include "util/env.h"
#include "widgets/mouse/mouse_moved_title.h"
#include "widgets/mouse/mouse_moved_window.h"
#include "widgets/route/routes.h"
#include "widgets/route/window_provider.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

namespace {
// A floating window over a 1000 × 800 area, its title strip on top.
struct FloatingWindow
{
    FloatingWindow()
    {
        host.resize(1000, 800);
        window = new QWidget(&host);
        title = new MouseMovedTitle(new QLabel(QStringLiteral("窗口标题")));
        auto *col = new QVBoxLayout(window);
        col->setContentsMargins(0, 0, 0, 0);
        col->addWidget(title);
        col->addStretch();
        provider = new WindowProvider(std::nullopt, false, host.size(), std::nullopt);
        provider->place(window);
        host.show();
    }
    // A left drag on the title by (dx, dy), past the drag distance first.
    void drag(int dx, int dy)
    {
        const QPoint from(100, 20);
        QTest::mousePress(title, Qt::LeftButton, {}, from);
        QTest::mouseMove(title, from + QPoint(0, 20)); // past the drag distance
        QTest::mouseMove(title, from + QPoint(dx, dy + 20));
        QTest::mouseRelease(title, Qt::LeftButton, {}, from + QPoint(dx, dy + 20));
    }
    QWidget host;
    QWidget *window;
    MouseMovedTitle *title;
    WindowProvider *provider;
};

struct DragCase
{
    const char *name;
    int dx, dy;
    QPoint expected; // left, top; from (266, 40), 468 wide
};
void PrintTo(const DragCase &c, std::ostream *os)
{
    *os << c.name;
}
class MouseMovedTitleDrag : public ::testing::TestWithParam<DragCase>
{
protected:
    void SetUp() override { ENV::desktopMode = true; }
};
} // namespace

// The window follows the drag, at least half inside on the left, 100 inside on the right and
// the bottom, never above the top.
TEST_P(MouseMovedTitleDrag, MovesWithinTheArea)
{
    const DragCase &c = GetParam();
    FloatingWindow f;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.host));
    ASSERT_TRUE(f.title->isActive());
    f.drag(c.dx, c.dy);
    EXPECT_EQ(QPoint(qRound(f.provider->left), qRound(f.provider->top)), c.expected);
    EXPECT_EQ(f.window->pos(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Drags, MouseMovedTitleDrag,
                         ::testing::Values(DragCase{"Free", 100, 50, {366, 90}},
                                           DragCase{"HalfOutAtTheLeft", -600, 0, {-234, 40}},
                                           DragCase{"NotAboveTheTop", 0, -100, {266, 0}},
                                           DragCase{"HundredInsideOnTheRight", 900, 0, {900, 40}},
                                           DragCase{"HundredAboveTheBottom", 0, 900, {266, 700}}),
                         [](const auto &info) { return std::string(info.param.name); });

// A right click on the title goes back, closing the top screen; in the phone layout the title
// is only its child.
TEST(MouseMovedTitleTest, RightClickClosesAndPhoneLayoutDoesNothing)
{
    ENV::desktopMode = true;
    Routes::resetForTest();
    RouteNavigator *nav = Routes::inst().navigatorKey();
    nav->resize(600, 400);
    nav->show();
    Routes::inst().removeUntil(new QLabel(QStringLiteral("home")));
    auto *screen = new QWidget;
    auto *label = new QLabel(QStringLiteral("标题"));
    auto *title = new MouseMovedTitle(label, {}, screen);
    Routes::inst().to(screen);
    ASSERT_EQ(nav->depth(), 2);
    EXPECT_EQ(title->layout()->contentsMargins(), QMargins(10, 10, 10, 10));
    QTest::mouseClick(label, Qt::LeftButton);
    EXPECT_EQ(nav->depth(), 2);
    QTest::mouseClick(label, Qt::RightButton);
    EXPECT_EQ(nav->depth(), 1);

    // Made in the phone layout; the clicks would reach the same navigator as above.
    ENV::desktopMode = false;
    auto *phoneScreen = new QWidget;
    auto *phoneTitle = new MouseMovedTitle(new QLabel(QStringLiteral("标题")), {}, phoneScreen);
    ENV::desktopMode = true;
    auto *provider = new WindowProvider(std::nullopt, false, QSizeF(1000, 800), std::nullopt);
    provider->place(phoneScreen);
    Routes::inst().to(phoneScreen);
    ASSERT_EQ(nav->depth(), 2);
    EXPECT_FALSE(phoneTitle->isActive());
    EXPECT_EQ(phoneTitle->layout()->contentsMargins(), QMargins());
    QTest::mouseClick(phoneTitle->child(), Qt::RightButton);
    EXPECT_EQ(nav->depth(), 2);
    QTest::mousePress(phoneTitle, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseMove(phoneTitle, QPoint(5, 60));
    QTest::mouseMove(phoneTitle, QPoint(80, 90));
    QTest::mouseRelease(phoneTitle, Qt::LeftButton, {}, QPoint(80, 90));
    EXPECT_EQ(provider->geometry().topLeft(), QPointF(266, 40));
    Routes::resetForTest();
}

// The row drags the native window once the pointer moved; a press alone moves nothing.
TEST(MouseMovedWindowTest, DragMovesTheWindow)
{
    QWidget window;
    auto *row = new QLabel(QStringLiteral("主窗口"));
    auto *handle = new MouseMovedWindow(row, &window);
    (new QVBoxLayout(&window))->addWidget(handle);
    window.resize(400, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(handle->layout()->contentsMargins(), QMargins(10, 10, 10, 10));
    const QPoint start = window.pos();
    QTest::mousePress(row, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(row, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(window.pos(), start);
    QTest::mousePress(row, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseMove(row, QPoint(45, 35));
    QTest::mouseRelease(row, Qt::LeftButton, {}, QPoint(45, 35));
    EXPECT_EQ(window.pos(), start + QPoint(40, 30));
}
