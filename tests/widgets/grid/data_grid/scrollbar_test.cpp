/*
 * Tests the grid's scrollbar in two layers: first the painter alone, drawing into an image, then
 * the widget over a small host with real scroll positions. Painter tests feed scroll metrics in,
 * paint once, then compare rectangles, pixels and hit tests. Widget tests scroll or press the host
 * and move a manual clock forward, so fades, holds and flings run without real waiting. Posted
 * events have to be flushed after the clock moves, or the repaints that a check relies on may not
 * have happened yet.
 */
#include "widgets/grid/data_grid/helper/grid_scheduler.h"
#include "widgets/grid/data_grid/model/data_grid_configuration.h"
#include "widgets/grid/data_grid/widgets/data_scrollbar.h"
#include "widgets/grid/data_grid/widgets/linked_scroll_controller_group.h"
#include "widgets/theme/theme.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QTest>
#include <QWheelEvent>

#include <memory>
#include <vector>

namespace {

// The minimum is fixed at 0, so max is the whole distance that can be scrolled and the content is
// max plus viewport long.
ScrollMetrics metrics(double pixels, double max, double viewport = 300, AxisDirection axis = AxisDirection::Down)
{
    return ScrollMetrics{0, max, pixels, viewport, axis};
}

// A painter that has painted once into an area of 400 x 300.
struct PaintedBar
{
    explicit PaintedBar(const ScrollMetrics &m, Qt::LayoutDirection dir = Qt::LeftToRight, double opacity = 1)
        : painter(QColor(0, 0, 0, 0x59), dir, 6, 3), image(400, 300, QImage::Format_ARGB32)
    {
        // Opacity and metrics come before the paint, because the hit tests answer only for a bar
        // that has been painted.
        painter.setFadeOpacity(opacity);
        painter.update(m, m.axisDirection);
        paint();
    }
    void paint()
    {
        // Starting from transparent means that a pixel with any alpha was drawn by the bar.
        image.fill(Qt::transparent);
        QPainter p(&image);
        painter.paint(p, image.size());
    }
    DataScrollbarPainter painter;
    QImage image;
};

} // namespace

TEST(ScrollbarPainterTest, ThumbKeepsItsMinimumAndShrinksOnlyWhenPulledPastAnEnd)
{
    struct Row
    {
        const char *name;
        double pixels, max, viewport, thumb;
    };
    const double longMax = 100000;
    // For the long table a true share would be under one pixel (294 * 300 / 100300), so the
    // minimum of 36 holds. Pulling 30 past an end, a tenth of the viewport, halves it to 18; from
    // a fifth on it stays at 8. With 300 of 600 shown the share itself counts: 294 / 2 = 147. A
    // track of 20 is shorter than the minimum and caps the thumb at 20.
    const Row rows[] = {
        {"middle of a long table", 50000, longMax, 300, 36},   {"start of a long table", 0, longMax, 300, 36},
        {"end of a long table", longMax, longMax, 300, 36},    {"a tenth past the end", longMax + 30, longMax, 300, 18},
        {"a tenth before the start", -30, longMax, 300, 18},   {"a fifth past the end", longMax + 60, longMax, 300, 8},
        {"half past the end", longMax + 150, longMax, 300, 8}, {"half the content shown", 150, 300, 300, 147},
        {"track of 20 in the middle", 5, 10, 26, 20},          {"track of 20 at the end", 10, 10, 26, 20},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        PaintedBar bar(metrics(r.pixels, r.max, r.viewport));
        const auto g = bar.painter.geometry(bar.image.size());
        ASSERT_TRUE(g);
        // The track leaves 3 free at each end of the viewport.
        EXPECT_EQ(g->trackExtent, r.viewport - 6);
        EXPECT_NEAR(g->thumbExtent, r.thumb, 1e-9);
        EXPECT_LE(g->thumbExtent, g->trackExtent);
    }
}

TEST(ScrollbarPainterTest, PlacementFollowsAxisAndTextDirection)
{
    struct Row
    {
        const char *name;
        ScrollMetrics m;
        Qt::LayoutDirection dir;
        QRectF thumb, track;
    };
    // 3000 of content in 300: a 36 thumb on a 294 track, 258 free; the middle puts it at 3 + 129.
    const Row rows[] = {
        {"vertical, left to right: right edge", metrics(1350, 2700), Qt::LeftToRight, QRectF(391, 132, 6, 36),
         QRectF(388, 3, 12, 294)},
        {"vertical at the top", metrics(0, 2700), Qt::LeftToRight, QRectF(391, 3, 6, 36), QRectF(388, 3, 12, 294)},
        {"vertical at the bottom", metrics(2700, 2700), Qt::LeftToRight, QRectF(391, 261, 6, 36),
         QRectF(388, 3, 12, 294)},
        {"vertical, right to left: left edge, still from the top", metrics(0, 2700), Qt::RightToLeft,
         QRectF(3, 3, 6, 36), QRectF(0, 3, 12, 294)},
        {"bottom to top runs from the bottom", metrics(0, 2700, 300, AxisDirection::Up), Qt::LeftToRight,
         QRectF(391, 261, 6, 36), QRectF(388, 3, 12, 294)},
        {"horizontal: bottom edge", metrics(0, 4400, 400, AxisDirection::Right), Qt::LeftToRight, QRectF(3, 291, 36, 6),
         QRectF(3, 288, 394, 12)},
        {"horizontal, right to left: from the right", metrics(0, 4400, 400, AxisDirection::Left), Qt::RightToLeft,
         QRectF(361, 291, 36, 6), QRectF(3, 288, 394, 12)},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        PaintedBar bar(r.m, r.dir);
        EXPECT_EQ(bar.painter.thumbRect(), r.thumb);
        EXPECT_EQ(bar.painter.trackRect(), r.track);
        // Only the thumb shows, in the bar colour.
        const QPoint inThumb = r.thumb.center().toPoint();
        EXPECT_EQ(bar.image.pixelColor(inThumb), QColor(0, 0, 0, 0x59));
        // One pixel in from the track's corner is still within the 3 of margin, so it misses the
        // thumb in each row of the table.
        const QPoint inTrackOnly = r.track.topLeft().toPoint() + QPoint(1, 1);
        EXPECT_EQ(bar.image.pixelColor(inTrackOnly).alpha(), 0);
    }
}

TEST(ScrollbarPainterTest, NothingIsPaintedOrHitWhenTheContentCannotScroll)
{
    // Three ways to have no bar: nothing to scroll, a viewport of 6 that leaves a track of 0, and
    // one of 4 that would make it negative.
    for (const ScrollMetrics &m : {metrics(0, 0), metrics(0, 100, 6), metrics(0, 100, 4)}) {
        SCOPED_TRACE(m.viewportDimension);
        PaintedBar bar(m);
        EXPECT_FALSE(bar.painter.geometry(bar.image.size()));
        for (int y = 0; y < 300; y += 10)
            EXPECT_EQ(bar.image.pixelColor(395, y).alpha(), 0);
        EXPECT_FALSE(bar.painter.hitTest(QPointF(395, 5)));
        EXPECT_FALSE(bar.painter.hitTestOnlyThumbInteractive(QPointF(394, 5), ScrollbarPointerKind::Touch));
    }
}

TEST(ScrollbarPainterTest, UnchangedMetricsAreIgnoredAndTheLastAxisWins)
{
    DataScrollbarPainter p(QColor(0, 0, 0, 0x59), Qt::LeftToRight, 6, 3);
    int repaints = 0;
    // Counts repaint requests. Setting a value that is already set must not raise the count, or
    // idle updates would keep the bar painting.
    p.onChanged = [&] { ++repaints; };
    p.update(metrics(100, 2700), AxisDirection::Down);
    p.update(metrics(100, 2700), AxisDirection::Down);
    EXPECT_EQ(repaints, 1);
    p.update(metrics(101, 2700), AxisDirection::Down);
    EXPECT_EQ(repaints, 2);
    p.update(metrics(0, 0), AxisDirection::Down); // stored, but nothing to paint
    EXPECT_EQ(repaints, 2);
    p.update(metrics(40, 900, 400, AxisDirection::Right), AxisDirection::Right);
    EXPECT_EQ(repaints, 3);
    EXPECT_EQ(p.lastAxisDirection(), AxisDirection::Right);
    // These four calls repeat the present values, so the count stays at 3.
    p.update(metrics(40, 900, 400, AxisDirection::Right), AxisDirection::Right);
    p.updateThickness(6, 3);
    p.setColor(QColor(0, 0, 0, 0x59));
    p.setTextDirection(Qt::LeftToRight);
    EXPECT_EQ(repaints, 3);
    p.update(metrics(101, 2700), AxisDirection::Down);
    EXPECT_EQ(p.lastAxisDirection(), AxisDirection::Down);
    EXPECT_EQ(p.lastMetrics()->pixels, 101);
    p.setFadeOpacity(0.5);
    p.updateThickness(8, 4);
    // Three more since then: the return to the vertical axis, the opacity and the thickness.
    EXPECT_EQ(repaints, 6);
}

TEST(ScrollbarPainterTest, TouchGrabsAroundTheThumbAndAMouseMustHitIt)
{
    // Metrics and full opacity are not enough: before its first paint the painter refuses hits,
    // even where the thumb will be.
    DataScrollbarPainter unpainted(QColor(0, 0, 0, 0x59), Qt::LeftToRight, 6, 3);
    unpainted.setFadeOpacity(1);
    unpainted.update(metrics(0, 2700), AxisDirection::Down);
    EXPECT_FALSE(unpainted.hitTestOnlyThumbInteractive(QPointF(394, 20), ScrollbarPointerKind::Mouse));
    EXPECT_FALSE(unpainted.hitTest(QPointF(394, 20)));

    PaintedBar bar(metrics(1350, 2700)); // thumb (391, 132) 6 x 36, centre (394, 150)
    struct Row
    {
        QPointF at;
        bool mouse, touch;
    };
    // A mouse must be on the thumb itself, so 390.5 misses its left edge at 391. Touch reaches
    // further, measured from the centre: 23 above it (127) still grabs, 25 above (125) does not,
    // and 25 to the left (369) does not either.
    for (const Row &r : {Row{{394, 150}, true, true}, Row{{391, 132}, true, true}, Row{{390.5, 150}, false, true},
                         Row{{374.5, 150}, false, true}, Row{{369, 150}, false, false}, Row{{394, 127}, false, true},
                         Row{{394, 125}, false, false}}) {
        SCOPED_TRACE(QStringLiteral("%1,%2").arg(r.at.x()).arg(r.at.y()).toStdString());
        EXPECT_EQ(bar.painter.hitTestOnlyThumbInteractive(r.at, ScrollbarPointerKind::Mouse), r.mouse);
        EXPECT_EQ(bar.painter.hitTestOnlyThumbInteractive(r.at, ScrollbarPointerKind::Touch), r.touch);
    }
    EXPECT_TRUE(bar.painter.hitTest(QPointF(389, 10))); // the track, away from the thumb
    // The track starts at 388, so 389 was inside and 387 is outside.
    EXPECT_FALSE(bar.painter.hitTest(QPointF(387, 10)));
    // A fully faded bar gives up its hits too, so an invisible thumb cannot block what lies under
    // it.
    bar.painter.setFadeOpacity(0);
    EXPECT_FALSE(bar.painter.hitTest(QPointF(394, 150)));
    EXPECT_FALSE(bar.painter.hitTestOnlyThumbInteractive(QPointF(394, 150), ScrollbarPointerKind::Mouse));
}

TEST(ScrollbarPainterTest, FadeAndThemeSetTheThumbsColour)
{
    PaintedBar half(metrics(0, 2700), Qt::LeftToRight, 0.5);
    // Half of 0x59 is 44.5, so the tolerance of 1 allows rounding either way.
    EXPECT_NEAR(half.image.pixelColor(394, 20).alpha(), 0x59 / 2, 1);
    PaintedBar none(metrics(0, 2700), Qt::LeftToRight, 0);
    EXPECT_EQ(none.image.pixelColor(394, 20).alpha(), 0);

    ThemeData light = currentTheme(), dark = currentTheme();
    // Both flags are set outright, so the result does not depend on the theme the test run starts
    // with.
    light.dark = false;
    dark.dark = true;
    EXPECT_EQ(DataScrollbarStyle::of(light).color, QColor(0, 0, 0, 0x59));
    EXPECT_EQ(DataScrollbarStyle::of(dark).color, QColor(255, 255, 255, 0x80));
}

// ---- the widget, over a host of its own

namespace {

// A body-rows stand-in: two positions in two groups, striped rows drawn at the vertical offset,
// and the bar over all of it; its mouse handlers ask the bar first.
class ScrollHost : public QWidget
{
public:
    ScrollHost(GridScheduler &clock, double maxH, double maxV, bool alwaysShown = false)
        : m_hGroup(clock), m_vGroup(clock), m_maxH(maxH), m_maxV(maxV)
    {
        // Both controllers are attached before the bar receives them and before their positions
        // are connected below.
        h = m_hGroup.addAndGet();
        v = m_vGroup.addAndGet();
        h->attach(AxisDirection::Right);
        v->attach(AxisDirection::Down);
        DataGridScrollbarConfig config;
        config.isAlwaysShown = alwaysShown;
        // The bar has to exist before the host gets a size, as resizeEvent uses it without a
        // check.
        bar = new DataScrollbar(DataScrollbar::Params::of(config, h.get(), v.get()), clock, this);
        setMouseTracking(true);
        connect(v->position(), &DataScrollPosition::pixelsChanged, this, [this] { update(); });
        connect(h->position(), &DataScrollPosition::pixelsChanged, this, [this] { update(); });
        resize(400, 286);
    }
    DataScrollPosition *vertical() const { return v->position(); }
    DataScrollPosition *horizontal() const { return h->position(); }
    void wheel(int steps, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        // A positive step turns the wheel towards the user, a negative angle. wheelEvent flips the
        // sign back, so one step scrolls 3 rows of 31, or 93, forward.
        QWheelEvent e(QPointF(100, 100), mapToGlobal(QPointF(100, 100)), QPoint(), QPoint(0, -120 * steps),
                      Qt::NoButton, mods, Qt::NoScrollPhase, false);
        QApplication::sendEvent(this, &e);
    }

    std::unique_ptr<LinkedScrollController> h, v;
    DataScrollbar *bar = nullptr;
    int presses = 0, moves = 0, releases = 0;
    std::vector<QRect> painted;

protected:
    void resizeEvent(QResizeEvent *) override
    {
        bar->setGeometry(rect());
        h->position()->applyViewportDimension(width());
        // The scroll range is passed in as it is, not worked out from the size, so it stays the
        // same at any host size.
        h->position()->applyContentDimensions(0, m_maxH);
        v->position()->applyViewportDimension(height());
        v->position()->applyContentDimensions(0, m_maxV);
    }
    void paintEvent(QPaintEvent *e) override
    {
        // Kept so that a test can tell how much of the rows a bar repaint drags along.
        painted.push_back(e->rect());
        QPainter p(this);
        const int row = 31;
        const double top = vertical()->pixels(), left = horizontal()->pixels();
        // Starts at the first row in view and stops below the bottom edge. At an offset of 93 in a
        // height of 286 it draws rows 3 to 12.
        for (int i = int(top / row); i * row - top < height(); ++i) {
            const QRectF r(0, i * row - top, width(), row);
            p.fillRect(r, i % 2 ? QColor(0xF6, 0xF7, 0xFB) : Qt::white);
            p.setPen(QColor(0x33, 0x33, 0x33));
            for (int c = 0; c < 6; ++c)
                p.drawText(r.adjusted(8 + c * 120 - left, 0, 0, 0), Qt::AlignVCenter,
                           QStringLiteral("R%1 C%2").arg(i).arg(c));
            p.setPen(QColor(0xE0, 0xE0, 0xE0));
            p.drawLine(r.bottomLeft(), r.bottomRight());
        }
    }
    void mousePressEvent(QMouseEvent *e) override
    {
        // The counters go up only for events the bar declined, so 0 means that the bar took them
        // and 1 that they reached the rows.
        if (!bar->handleMousePress(e))
            ++presses;
    }
    void mouseMoveEvent(QMouseEvent *e) override
    {
        if (!bar->handleMouseMove(e))
            ++moves;
    }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        if (!bar->handleMouseRelease(e))
            ++releases;
    }
    void wheelEvent(QWheelEvent *e) override
    {
        // One notch of 120 is three rows of 31; Shift sends the same distance sideways.
        const double delta = -e->angleDelta().y() / 120.0 * 3 * 31;
        (e->modifiers() & Qt::ShiftModifier ? horizontal() : vertical())->pointerScroll(delta);
    }

private:
    LinkedScrollControllerGroup m_hGroup, m_vGroup;
    double m_maxH, m_maxV;
};

class ScrollbarWidgetTest : public ::testing::Test
{
protected:
    // 286 high: a 280 track; 2000 past the viewport gives a 36 thumb with 244 to travel.
    std::unique_ptr<ScrollHost> makeHost(double maxH = 1200, double maxV = 2000, bool alwaysShown = false)
    {
        auto host = std::make_unique<ScrollHost>(clock, maxH, maxV, alwaysShown);
        host->show();
        // The window must be exposed before events are flushed, since a hidden widget does not
        // paint.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(host.get()));
        clock.endFrame();
        flush();
        return host;
    }
    static void flush()
    {
        // Delivers queued repaints now, so that painted rectangles and thumb positions are current
        // for the next check.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    // Scrolls once and lets the bar fade fully in and paint.
    void showBar(ScrollHost &host)
    {
        host.wheel(1);
        clock.advance(DataScrollbar::kFadeMs);
        flush();
    }
    // Useful only after the bar has painted; showBar sees to that.
    QPoint thumbCentre(const ScrollHost &host) const { return host.bar->painter().thumbRect().center().toPoint(); }

    // Time moves only when a test advances it. The hosts are locals of the tests, so they are gone
    // before the clock they refer to.
    ManualGridScheduler clock;
};

} // namespace

TEST_F(ScrollbarWidgetTest, RowsThatFitShowNoBarAndKeepEveryPress)
{
    auto host = makeHost(0, 0);
    host->wheel(3);
    clock.advance(1000);
    flush();
    EXPECT_EQ(host->bar->opacity(), 0);
    // This is where a thumb would be if the rows could scroll, so it shows that an absent bar
    // takes nothing.
    QTest::mousePress(host.get(), Qt::LeftButton, {}, QPoint(395, 20));
    QTest::mouseRelease(host.get(), Qt::LeftButton, {}, QPoint(395, 20));
    EXPECT_EQ(host->presses, 1);
    EXPECT_EQ(host->releases, 1);
}

TEST_F(ScrollbarWidgetTest, VerticalScrollShowsTheRightBarAndASidewaysScrollTheBottomOne)
{
    auto host = makeHost();
    showBar(*host);
    EXPECT_EQ(host->vertical()->pixels(), 93);
    EXPECT_EQ(host->bar->opacity(), 1);
    EXPECT_EQ(host->bar->painter().thumbRect().x(), 400 - 6 - 3);
    host->wheel(1, Qt::ShiftModifier);
    // Flushed before the checks so that the bar has painted on its new axis.
    flush();
    EXPECT_EQ(host->horizontal()->pixels(), 93);
    EXPECT_EQ(host->bar->painter().lastAxisDirection(), AxisDirection::Right);
    EXPECT_EQ(host->bar->painter().thumbRect().y(), 286 - 6 - 3);
    // The picture is for looking at. The result of the save is not checked, so a failed write does
    // not fail the test.
    host->grab().save(QStringLiteral("/tmp/data_scrollbar_horizontal.png"));
}

TEST_F(ScrollbarWidgetTest, TheBarFadesFiveSecondsAfterTheLastScroll)
{
    auto host = makeHost();
    host->wheel(1);
    // Lands in the middle of the fade-in, where the opacity is neither 0 nor 1.
    clock.advance(125);
    EXPECT_GT(host->bar->opacity(), 0);
    EXPECT_LT(host->bar->opacity(), 1);
    clock.advance(3000 - 125);
    host->wheel(1); // scrolling again puts the fade-out off
    // The first scroll alone would have started the fade at 5000, which is 2000 after this second
    // one. Full opacity 4999 after it proves that the wait began anew.
    clock.advance(4999);
    EXPECT_EQ(host->bar->opacity(), 1);
    EXPECT_TRUE(host->bar->isFadeOutPending());
    clock.advance(1);
    EXPECT_FALSE(host->bar->isFadeOutPending());
    // The wait ending only starts the fade; the opacity drops with the next frame.
    clock.advance(16);
    EXPECT_LT(host->bar->opacity(), 1);
    clock.advance(DataScrollbar::kFadeMs);
    EXPECT_EQ(host->bar->opacity(), 0);
    flush();
    QTest::mousePress(host.get(), Qt::LeftButton, {}, thumbCentre(*host)); // a faded bar takes nothing
    EXPECT_EQ(host->presses, 1);
}

TEST_F(ScrollbarWidgetTest, AnAlwaysShownBarShowsWithoutScrollingAndNeverFades)
{
    auto host = makeHost(1200, 2000, true);
    clock.advance(DataScrollbar::kFadeMs);
    EXPECT_EQ(host->bar->opacity(), 1);
    EXPECT_EQ(host->bar->painter().lastAxisDirection(), AxisDirection::Down);
    host->wheel(2);
    clock.advance(60000);
    EXPECT_EQ(host->bar->opacity(), 1);
    EXPECT_FALSE(host->bar->isFadeOutPending());

    DataScrollbar::Params params = host->bar->params();
    params.isAlwaysShown = false;
    host->bar->setParams(params);
    // Switching the option off fades the bar out at once, without the five-second wait that
    // follows a scroll.
    clock.advance(DataScrollbar::kFadeMs);
    EXPECT_EQ(host->bar->opacity(), 0);
    params.isAlwaysShown = true;
    host->bar->setParams(params);
    // Switching it on again takes the end of a frame first, then the usual fade-in.
    clock.endFrame();
    clock.advance(DataScrollbar::kFadeMs);
    EXPECT_EQ(host->bar->opacity(), 1);
}

TEST_F(ScrollbarWidgetTest, HoldingAndDraggingTheThumbScrollsByTheTrackShare)
{
    auto host = makeHost();
    showBar(*host);
    const QPoint grab = thumbCentre(*host);
    QTest::mousePress(host.get(), Qt::LeftButton, {}, grab);
    EXPECT_EQ(host->presses, 0); // the bar took it
    // Pressing only starts the hold; the drag begins once kHoldMs has passed, and the bar then
    // grows from 6 to 8 thick.
    EXPECT_FALSE(host->bar->isThumbDragged());
    clock.advance(DataScrollbar::kHoldMs);
    EXPECT_TRUE(host->bar->isThumbDragged());
    clock.advance(DataScrollbar::kThicknessMs);
    EXPECT_EQ(host->bar->painter().thickness(), 8);
    EXPECT_EQ(host->bar->painter().radius(), 4);
    flush();
    host->grab().save(QStringLiteral("/tmp/data_scrollbar_held.png"));

    // A quarter of the thumb's free travel (280 - 36 = 244) is a quarter of the 2000 to scroll.
    QTest::mouseMove(host.get(), grab + QPoint(0, 61));
    // 61 of 244 is a quarter, so the rows go 2000 / 4 = 500 beyond the 93 already scrolled.
    EXPECT_EQ(host->vertical()->pixels(), 93 + 500);
    EXPECT_EQ(host->moves, 0);
    // The pause lets the pointer's speed die away, so the offset must still be 593 a second later.
    clock.advance(100); // held still before letting go: no fling
    QTest::mouseRelease(host.get(), Qt::LeftButton, {}, grab + QPoint(0, 61));
    EXPECT_EQ(host->releases, 0);
    EXPECT_FALSE(host->bar->isThumbDragged());
    EXPECT_TRUE(host->bar->isFadeOutPending());
    clock.advance(DataScrollbar::kThicknessMs);
    EXPECT_EQ(host->bar->painter().thickness(), 6);
    EXPECT_EQ(host->bar->painter().radius(), 3);
    clock.advance(1000);
    EXPECT_EQ(host->vertical()->pixels(), 593);
    // Waits out the whole delay and fade, enough wherever in the delay the last check stood.
    clock.advance(DataScrollbar::kFadeOutDelayMs + DataScrollbar::kFadeMs);
    EXPECT_EQ(host->bar->opacity(), 0);
}

TEST_F(ScrollbarWidgetTest, ReleasingTheThumbQuicklyFlingsTheRowsOn)
{
    auto host = makeHost();
    showBar(*host);
    const QPoint grab = thumbCentre(*host);
    QTest::mousePress(host.get(), Qt::LeftButton, {}, grab);
    clock.advance(DataScrollbar::kHoldMs);
    flush();
    // Five moves of 4 in 10 ms each make 400 a second on the track, or about 3280 a second for the
    // rows (times 2000 / 244).
    for (int i = 1; i <= 5; ++i) {
        clock.advance(10);
        QTest::mouseMove(host.get(), grab + QPoint(0, 4 * i));
    }
    const double released = host->vertical()->pixels();
    // Released at once after the last move, with no time passing, so the speed carries over into a
    // fling.
    QTest::mouseRelease(host.get(), Qt::LeftButton, {}, grab + QPoint(0, 20));
    EXPECT_TRUE(host->vertical()->isScrolling());
    clock.advance(100);
    EXPECT_GT(host->vertical()->pixels(), released + 100);
    // Long enough for the fling to come to rest, which must be no further than the end at 2000.
    clock.advance(10000);
    EXPECT_FALSE(host->vertical()->isScrolling());
    EXPECT_LE(host->vertical()->pixels(), 2000);
}

TEST_F(ScrollbarWidgetTest, OnlyAHeldThumbDrags)
{
    auto host = makeHost();
    showBar(*host);
    const QPoint thumb = thumbCentre(*host);
    // A quick click on the thumb belongs to the bar but does nothing.
    QTest::mousePress(host.get(), Qt::LeftButton, {}, thumb);
    clock.advance(50);
    QTest::mouseMove(host.get(), thumb + QPoint(0, 10));
    QTest::mouseRelease(host.get(), Qt::LeftButton, {}, thumb + QPoint(0, 10));
    // Goes past the hold time after the release, to show that the hold was cancelled and no late
    // drag starts.
    clock.advance(200);
    EXPECT_EQ(host->vertical()->pixels(), 93);
    // Press, move and release all stayed with the bar; otherwise one of the counters would have
    // risen.
    EXPECT_EQ(host->presses + host->moves + host->releases, 0);
    // Moving away before the hold gives the press up.
    clock.advance(400);
    QTest::mousePress(host.get(), Qt::LeftButton, {}, thumb);
    QTest::mouseMove(host.get(), thumb + QPoint(0, 30));
    clock.advance(200);
    EXPECT_FALSE(host->bar->isThumbDragged());
    QTest::mouseMove(host.get(), thumb + QPoint(0, 60));
    QTest::mouseRelease(host.get(), Qt::LeftButton, {}, thumb + QPoint(0, 60));
    EXPECT_EQ(host->vertical()->pixels(), 93);
    // The track beside the thumb and the rows take their own presses.
    clock.advance(400);
    // With 93 scrolled the thumb covers about 14 to 50, so 250 is bare track. The painter's
    // hitTest accepts that spot, yet the press belongs to the rows.
    QTest::mousePress(host.get(), Qt::LeftButton, {}, QPoint(thumb.x(), 250));
    QTest::mouseRelease(host.get(), Qt::LeftButton, {}, QPoint(thumb.x(), 250));
    QTest::mouseClick(host.get(), Qt::LeftButton, {}, QPoint(100, 100));
    // One press on the track and one on the rows; neither thumb press above got through.
    EXPECT_EQ(host->presses, 2);
}

TEST_F(ScrollbarWidgetTest, RightToLeftPutsTheVerticalBarOnTheLeft)
{
    auto host = makeHost();
    // Set on the host alone: Qt hands the layout direction down to child widgets that have none of
    // their own, here the bar.
    host->setLayoutDirection(Qt::RightToLeft);
    showBar(*host);
    // The thumb goes 93 / 2000 of its 244 of travel, about 11.3, below the margin of 3. Only the
    // side changes, not the direction of the scroll.
    EXPECT_EQ(host->bar->painter().thumbRect(), QRectF(3, 3 + 93.0 / 2000 * 244, 6, 36));
    host->grab().save(QStringLiteral("/tmp/data_scrollbar_rtl.png"));
}

TEST_F(ScrollbarWidgetTest, AFadeFrameRepaintsOnlyTheThumb)
{
    auto host = makeHost();
    showBar(*host);
    host->grab().save(QStringLiteral("/tmp/data_scrollbar_vertical.png"));
    std::vector<QRect> barPainted;
    struct Spy : QObject
    {
        std::vector<QRect> *out;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Paint)
                out->push_back(static_cast<QPaintEvent *>(e)->rect());
            return false;
        }
    } spy;
    spy.out = &barPainted;
    host->bar->installEventFilter(&spy);
    // Rounded out to whole pixels, with 2 more on each side for soft edges.
    const QRect thumb = host->bar->painter().thumbRect().toAlignedRect().adjusted(-2, -2, 2, 2);
    // The grab above painted the whole host, so its record is emptied before the frame under test.
    host->painted.clear();
    // showBar already used kFadeMs of the delay since the scroll, so only the rest is left to
    // wait.
    clock.advance(DataScrollbar::kFadeOutDelayMs - DataScrollbar::kFadeMs + 16); // one frame into the fade
    ASSERT_GT(host->bar->opacity(), 0);
    ASSERT_LT(host->bar->opacity(), 1);
    flush();
    // Without this check, a bar that never repainted would pass the loop below.
    ASSERT_FALSE(barPainted.empty());
    for (const QRect &r : barPainted)
        EXPECT_TRUE(thumb.contains(r)) << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
    // The host repaints under the see-through bar, so its rows must stay within the thumb's area
    // too.
    for (const QRect &r : host->painted)
        EXPECT_TRUE(thumb.contains(r)) << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
    host->bar->removeEventFilter(&spy);
}

TEST_F(ScrollbarWidgetTest, ADarkThemeGivesAWhiteBar)
{
    const ThemeData before = currentTheme();
    ThemeData dark = before;
    dark.dark = true;
    auto host = makeHost();
    EXPECT_EQ(host->bar->painter().color(), QColor(0, 0, 0, 0x59));
    setCurrentTheme(dark);
    // The bar takes its colour from the theme again on a palette change, so the event is sent here
    // after the theme is set.
    QEvent change(QEvent::PaletteChange);
    QApplication::sendEvent(host->bar, &change);
    EXPECT_EQ(host->bar->painter().color(), QColor(255, 255, 255, 0x80));
    // The theme is shared by the whole test program, so it must be put back or later tests would
    // start dark.
    setCurrentTheme(before);
}

TEST_F(ScrollbarWidgetTest, AReleaseThatWentElsewhereGivesTheRowsTheirEventsBack)
{
    auto host = makeHost();
    showBar(*host);
    const QPoint thumb = thumbCentre(*host);
    // A held thumb whose release never came: the next left press is the rows' again.
    QTest::mousePress(host.get(), Qt::LeftButton, {}, thumb);
    clock.advance(DataScrollbar::kHoldMs);
    EXPECT_TRUE(host->bar->isThumbDragged());
    // A second left press can only mean that the first release was lost, so the bar drops the drag
    // and passes the press on.
    QTest::mousePress(host.get(), Qt::LeftButton, {}, QPoint(100, 100));
    EXPECT_FALSE(host->bar->isThumbDragged());
    EXPECT_EQ(host->presses, 1);
    QTest::mouseRelease(host.get(), Qt::LeftButton, {}, QPoint(100, 100));
    EXPECT_EQ(host->releases, 1);
    // Likewise a move with no button held.
    QTest::mousePress(host.get(), Qt::LeftButton, {}, thumb);
    clock.advance(DataScrollbar::kHoldMs);
    EXPECT_TRUE(host->bar->isThumbDragged());
    // Built by hand so that it surely carries no buttons, which tells the bar that the thumb was
    // let go elsewhere.
    QMouseEvent free(QEvent::MouseMove, QPointF(100, 120), host->mapToGlobal(QPointF(100, 120)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(host.get(), &free);
    EXPECT_FALSE(host->bar->isThumbDragged());
    EXPECT_EQ(host->moves, 1);
    // The stray move ends the drag without scrolling, and the wait for the fade-out starts as
    // after a normal release.
    EXPECT_EQ(host->vertical()->pixels(), 93);
    EXPECT_TRUE(host->bar->isFadeOutPending());
    // Balances the second press on the thumb, so the test does not end with a button held.
    QTest::mouseRelease(host.get(), Qt::LeftButton, {}, QPoint(100, 120));
}
