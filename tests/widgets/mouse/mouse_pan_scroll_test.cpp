#include "support/eventually.h"
#include "widgets/mouse/mouse_pan_scroll.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"

#include <gtest/gtest.h>

#include <limits>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

namespace {
// A window that records the keys its content passes on.
class KeyWindow : public QWidget
{
public:
    QList<int> keys;

protected:
    void keyPressEvent(QKeyEvent *e) override { keys.append(e->key()); }
};

// A tall column: a button at the top, then plain rows.
QWidget *tallContent(QPushButton **button, int height = 5000)
{
    auto *content = new QWidget;
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(0, 0, 0, 0);
    *button = new QPushButton(QStringLiteral("行"));
    (*button)->setFixedHeight(60);
    col->addWidget(*button);
    auto *rest = new QLabel(QStringLiteral("内容"));
    rest->setFixedHeight(height - 60);
    col->addWidget(rest);
    return content;
}

void wheel(QWidget *target, int angleY)
{
    const QPointF at = QRectF(target->rect()).center();
    QWheelEvent e(at, target->mapToGlobal(at), QPoint(), QPoint(0, angleY), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    // As from the window system: a wheel the widget under the pointer leaves goes to its parents.
    QSpontaneKeyEvent::setSpontaneous(&e);
    qApp->notify(target, &e);
}

// A mouse event at a time of the test's choosing.
void mouseAt(QWidget *target, QEvent::Type type, QPoint pos, quint64 at, Qt::MouseButtons buttons)
{
    QMouseEvent e(type, pos, target->mapToGlobal(pos), Qt::LeftButton, buttons, Qt::NoModifier);
    e.setTimestamp(at);
    QApplication::sendEvent(target, &e);
}
} // namespace

class MousePanScrollTest : public ::testing::Test
{
protected:
    void make(MousePanScrollViewOptions options = {})
    {
        window = std::make_unique<KeyWindow>();
        view = new MousePanScrollView(tallContent(&button), options, window.get());
        (new QVBoxLayout(window.get()))->addWidget(view);
        window->layout()->setContentsMargins(0, 0, 0, 0);
        window->resize(300, 400);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        bar = options.scrollDirection == Qt::Vertical ? view->verticalScrollBar()
                                                      : view->scrollArea()->horizontalScrollBar();
    }
    std::unique_ptr<KeyWindow> window;
    MousePanScrollView *view = nullptr;
    QPushButton *button = nullptr;
    QScrollBar *bar = nullptr;
};

struct FlingCase
{
    const char *name;
    int start;
    QPointF velocity;
    bool runs;
    int durationMs;
    int target; // -1: the maximum extent + 50
};
void PrintTo(const FlingCase &c, std::ostream *os)
{
    *os << c.name;
}
class MousePanScrollFlingTest : public MousePanScrollTest, public ::testing::WithParamInterface<FlingCase>
{
};

// Upward flings run for |vy| ms without a cap, downward ones at most 600 ms; the target is
// half the speed away, 0 at the least and 50 past the end at the most.
TEST_P(MousePanScrollFlingTest, DurationAndTarget)
{
    const FlingCase &c = GetParam();
    make();
    bar->setValue(c.start);
    ASSERT_EQ(bar->value(), c.start);
    view->fling(c.velocity);
    const QVariantAnimation *anim = view->animation();
    EXPECT_EQ(anim->state() == QAbstractAnimation::Running, c.runs);
    if (!c.runs)
        return;
    EXPECT_EQ(anim->duration(), c.durationMs);
    EXPECT_EQ(anim->endValue().toInt(), c.target < 0 ? bar->maximum() + 50 : c.target);
}

INSTANTIATE_TEST_SUITE_P(Flings, MousePanScrollFlingTest,
                         ::testing::Values(FlingCase{"Up3000", 1000, {0, -3000}, true, 3000, 2500},
                                           FlingCase{"Down3000", 2000, {0, 3000}, true, 600, 500},
                                           FlingCase{"Down300", 2000, {0, 300}, true, 300, 1850},
                                           FlingCase{"DownPastTheTop", 1000, {0, 3000}, true, 600, 0},
                                           FlingCase{"UpPastTheEnd", 4400, {0, -3000}, true, 3000, -1},
                                           FlingCase{"MostlyHorizontal", 1000, {3000, -2000}, false, 0, 0},
                                           FlingCase{"Diagonal", 1000, {2000, -2000}, false, 0, 0}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(MousePanScrollDuration, ReadFromTheVerticalSpeed)
{
    EXPECT_EQ(MousePanScroll::flingDuration(-3000), 3000);
    EXPECT_EQ(MousePanScroll::flingDuration(-9000.7), 9000);
    EXPECT_EQ(MousePanScroll::flingDuration(3000), 600);
    EXPECT_EQ(MousePanScroll::flingDuration(600), 600);
    EXPECT_EQ(MousePanScroll::flingDuration(599.9), 599);
}

// A real drag: the list follows the pointer once it moved past the drag distance, the row under
// the press is not tapped, and the release flings on at the pointer's speed.
TEST_F(MousePanScrollTest, DragPansAndReleaseFlings)
{
    make();
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    bar->setValue(2000);
    // The button is scrolled away; a plain row takes the drag, then a drag that starts on the
    // button must not click it.
    QWidget *vp = view->viewport();
    const quint64 t = 100000;
    mouseAt(vp, QEvent::MouseButtonPress, {150, 100}, t, Qt::LeftButton);
    mouseAt(vp, QEvent::MouseMove, {150, 130}, t + 10, Qt::LeftButton); // past the drag distance
    EXPECT_TRUE(view->isPanning());
    mouseAt(vp, QEvent::MouseMove, {150, 160}, t + 20, Qt::LeftButton);
    mouseAt(vp, QEvent::MouseMove, {150, 190}, t + 30, Qt::LeftButton);
    mouseAt(vp, QEvent::MouseMove, {150, 220}, t + 40, Qt::LeftButton);
    EXPECT_EQ(bar->value(), 2000 - 90);
    mouseAt(vp, QEvent::MouseButtonRelease, {150, 220}, t + 40, Qt::NoButton);
    // 120 px down in 40 ms: 3000 px/s, so 600 ms towards 1500 px up.
    const QVariantAnimation *anim = view->animation();
    ASSERT_EQ(anim->state(), QAbstractAnimation::Running);
    EXPECT_EQ(anim->duration(), 600);
    EXPECT_EQ(anim->endValue().toInt(), 2000 - 90 - 1500);
    // Moving the list another way stops the fling.
    bar->setValue(0);
    EXPECT_EQ(anim->state(), QAbstractAnimation::Stopped);

    QWidget *b = button;
    mouseAt(b, QEvent::MouseButtonPress, {20, 20}, t + 1000, Qt::LeftButton);
    mouseAt(b, QEvent::MouseMove, {20, 10}, t + 1010, Qt::LeftButton);
    mouseAt(b, QEvent::MouseMove, {20, 0}, t + 1020, Qt::LeftButton);
    mouseAt(b, QEvent::MouseButtonRelease, {20, 20}, t + 1500, Qt::NoButton);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(b->property("down").toBool());
    // A slow release flings nothing; a tap still reaches the button.
    EXPECT_NE(anim->state(), QAbstractAnimation::Running);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
}

// Pulling down at the top reports how far the pointer went past the start.
TEST_F(MousePanScrollTest, PullAtTheTopIsReported)
{
    make();
    QList<qreal> pulls;
    QObject::connect(view, &MousePanScroll::pulledPastStart, [&](qreal d) { pulls.append(d); });
    bar->setValue(30);
    QWidget *vp = view->viewport();
    mouseAt(vp, QEvent::MouseButtonPress, {150, 100}, 5000, Qt::LeftButton);
    mouseAt(vp, QEvent::MouseMove, {150, 120}, 5100, Qt::LeftButton);
    mouseAt(vp, QEvent::MouseMove, {150, 200}, 5200, Qt::LeftButton);
    EXPECT_EQ(bar->value(), 0);
    mouseAt(vp, QEvent::MouseButtonRelease, {150, 200}, 5400, Qt::NoButton);
    EXPECT_EQ(pulls, (QList<qreal>{50}));
}

struct WheelCase
{
    const char *name;
    int start; // negative: from the maximum extent; kEnd: the maximum itself
    int angle; // positive: the wheel turned away from the user, towards the top
    int expected;
};
constexpr int kEnd = std::numeric_limits<int>::min();
void PrintTo(const WheelCase &c, std::ostream *os)
{
    *os << c.name;
}
class MousePanScrollWheelTest : public MousePanScrollTest, public ::testing::WithParamInterface<WheelCase>
{
};

// One notch is one step, whatever its size, and the last notch lands on either end.
TEST_P(MousePanScrollWheelTest, StepsReachBothEnds)
{
    const WheelCase &c = GetParam();
    make();
    const int max = bar->maximum();
    const auto at = [max](int v) { return v == kEnd ? max : v < 0 ? max + v : v; };
    bar->setValue(at(c.start));
    wheel(view->viewport(), c.angle);
    EXPECT_EQ(bar->value(), at(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Notches, MousePanScrollWheelTest,
                         ::testing::Values(WheelCase{"UpAt30ReachesTheTop", 30, 120, 0},
                                           WheelCase{"UpAt50ReachesTheTop", 50, 120, 0},
                                           WheelCase{"UpAt80JumpsTo30", 80, 120, 30},
                                           WheelCase{"UpAtTheTopStays", 0, 120, 0},
                                           WheelCase{"DownAt200", 200, -120, 250},
                                           WheelCase{"TwoNotchesAreOneStep", 200, -240, 250},
                                           WheelCase{"DownNearTheEndReachesIt", -30, -120, kEnd},
                                           WheelCase{"DownAtOneStepFromTheEndReachesIt", -50, -120, kEnd},
                                           WheelCase{"DownAt80FromTheEnd", -80, -120, -30},
                                           WheelCase{"DownAtTheEndStays", kEnd, -120, kEnd},
                                           WheelCase{"HorizontalOnlyDoesNothing", 200, 0, 200}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(MousePanScrollTest, WheelOverTheContentAndTheBarAndAnotherStep)
{
    make();
    view->setWheelStep(70);
    bar->setValue(300);
    wheel(button, -120); // a button leaves the wheel to the list
    EXPECT_EQ(bar->value(), 370);
    wheel(bar, 120);
    EXPECT_EQ(bar->value(), 300);
}

struct KeyCase
{
    const char *name;
    QList<KeyType> types;
    Qt::Key key;
    int target; // -1: nothing runs; -2: the maximum extent
    int durationMs;
};
void PrintTo(const KeyCase &c, std::ostream *os)
{
    *os << c.name;
}
class MousePanScrollKeyTest : public MousePanScrollTest, public ::testing::WithParamInterface<KeyCase>
{
};

// The listed groups scroll from 1000, unclamped; the others scroll nothing (the view's own key
// scrolling is gone); every key goes on to the window.
TEST_P(MousePanScrollKeyTest, ListedGroupsScrollAndPassTheKeyOn)
{
    const KeyCase &c = GetParam();
    make();
    view->setKeyTypes(c.types);
    bar->setValue(1000);
    view->scrollArea()->setFocus();
    QTest::keyClick(view->scrollArea(), c.key);
    const QVariantAnimation *anim = view->animation();
    EXPECT_EQ(window->keys, (QList<int>{c.key}));
    if (c.target == -1) {
        EXPECT_NE(anim->state(), QAbstractAnimation::Running);
        EXPECT_EQ(bar->value(), 1000);
        return;
    }
    ASSERT_EQ(anim->state(), QAbstractAnimation::Running);
    EXPECT_EQ(anim->duration(), c.durationMs);
    EXPECT_EQ(anim->endValue().toInt(), c.target == -2 ? bar->maximum() : c.target);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, MousePanScrollKeyTest,
    ::testing::Values(KeyCase{"PageDown", {KeyType::Page}, Qt::Key_PageDown, 1500, 200},
                      KeyCase{"PageUp", {KeyType::Page}, Qt::Key_PageUp, 500, 200},
                      KeyCase{"ArrowWithPageOnly", {KeyType::Page}, Qt::Key_Down, -1, 0},
                      KeyCase{"HomeWithPageOnly", {KeyType::Page}, Qt::Key_Home, -1, 0},
                      KeyCase{"ArrowDown", {KeyType::Arrow}, Qt::Key_Down, 1200, 200},
                      KeyCase{"ArrowUp", {KeyType::Arrow}, Qt::Key_Up, 800, 200},
                      KeyCase{"PageWithArrowOnly", {KeyType::Arrow}, Qt::Key_PageDown, -1, 0},
                      KeyCase{"Home", {KeyType::Home}, Qt::Key_Home, 0, 500},
                      KeyCase{"End", {KeyType::Home}, Qt::Key_End, -2, 500},
                      KeyCase{"OtherKey", {KeyType::Page, KeyType::Arrow, KeyType::Home}, Qt::Key_A, -1, 0}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(MousePanScrollTest, KeyScrollReachesItsTarget)
{
    make();
    bar->setValue(1000);
    QTest::keyClick(view->scrollArea(), Qt::Key_PageDown);
    EXPECT_EVENTUALLY_EQ(bar->value(), 1500);
}

TEST_F(MousePanScrollTest, HorizontalScrollableIgnoresEveryKey)
{
    auto *row = new QWidget;
    row->setMinimumSize(3000, 100);
    window = std::make_unique<KeyWindow>();
    MousePanScrollViewOptions options;
    options.scrollDirection = Qt::Horizontal;
    view = new MousePanScrollView(row, options, window.get());
    view->setKeyTypes({KeyType::Page, KeyType::Arrow, KeyType::Home});
    (new QVBoxLayout(window.get()))->addWidget(view);
    window->resize(300, 200);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QScrollBar *h = view->scrollArea()->horizontalScrollBar();
    ASSERT_GT(h->maximum(), 1000);
    h->setValue(600);
    for (Qt::Key k : {Qt::Key_PageDown, Qt::Key_Down, Qt::Key_End, Qt::Key_Right})
        QTest::keyClick(view->scrollArea(), k);
    EXPECT_NE(view->animation()->state(), QAbstractAnimation::Running);
    EXPECT_EQ(h->value(), 600);
    EXPECT_EQ(window->keys.size(), 4);
    // The wheel moves the horizontal position.
    wheel(view->viewport(), -120);
    EXPECT_EQ(h->value(), 650);
}

// The view asks for its content's height when shrink-wrapped, for the usual room otherwise.
TEST_F(MousePanScrollTest, ShrinkWrapFollowsTheContent)
{
    auto *content = new QLabel(QStringLiteral("短"));
    content->setFixedHeight(80);
    MousePanScrollViewOptions options;
    options.padding = QMargins(0, 10, 0, 5);
    MousePanScrollView v(content, options);
    const int loose = v.sizeHint().height();
    v.setShrinkWrap(true);
    EXPECT_EQ(v.sizeHint().height(), 95);
    content->setFixedHeight(200);
    QApplication::processEvents();
    EXPECT_EQ(v.sizeHint().height(), 215);
    v.setShrinkWrap(false);
    EXPECT_EQ(v.sizeHint().height(), loose);
    EXPECT_EQ(v.widget(), content);
}
