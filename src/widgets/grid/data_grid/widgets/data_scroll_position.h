#pragma once

#include "widgets/grid/data_grid/helper/grid_animation.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class GridScheduler;

// Down: vertical; Right: horizontal, left to right; Left: horizontal, right to left (the offset
// grows leftwards); Up: vertical, bottom to top.
enum class AxisDirection
{
    Up,
    Down,
    Left,
    Right
};
bool isVerticalAxis(AxisDirection axis);
// Up and Left: the offset grows against the screen's coordinates.
bool isReversedAxis(AxisDirection axis);

// Forward: the offset grows; Reverse: it shrinks; Idle: nobody is scrolling.
enum class ScrollDirection
{
    Idle,
    Forward,
    Reverse
};

struct ScrollMetrics
{
    double minScrollExtent = 0, maxScrollExtent = 0, pixels = 0, viewportDimension = 0;
    AxisDirection axisDirection = AxisDirection::Down;

    // Content above (before) the viewport, inside it and below (after) it.
    double extentBefore() const;
    double extentInside() const;
    double extentAfter() const;
    bool canScroll() const { return maxScrollExtent > minScrollExtent; }
    bool operator==(const ScrollMetrics &) const = default;
};

struct ScrollNotification
{
    enum class Kind
    {
        Start,
        Update,
        Overscroll,
        End,
        UserScroll
    } kind;
    ScrollMetrics metrics;
    double scrollDelta = 0;                            // Update: how far the offset moved
    double overscroll = 0;                             // Overscroll: how far past the extent a move asked for
    ScrollDirection direction = ScrollDirection::Idle; // UserScroll: the new direction
    bool byUser = false;                               // the user's drag moves the position
};

class DataScrollPosition;

// What a position is doing: resting, following the user's drag, coasting after a fling,
// animating to an offset, or following a linked peer. The position owns its one activity.
class DataScrollActivity : public QObject
{
public:
    explicit DataScrollActivity(DataScrollPosition &delegate) : m_delegate(&delegate) {}
    DataScrollPosition &delegate() const { return *m_delegate; }

    virtual bool isScrolling() const = 0;
    virtual bool shouldIgnorePointer() const = 0;
    virtual double velocity() const = 0;
    virtual bool isUserDrag() const { return false; }
    // The position's extents changed under it.
    virtual void applyNewDimensions() {}
    // Called once, when the position replaces or drops the activity (before it is destroyed).
    virtual void dispose() {}

private:
    DataScrollPosition *m_delegate;
};

// A scroll offset along one axis with clamping physics: the user cannot drag or fling past the
// extents; the program may put the offset anywhere (jumpTo), and a position left out of range
// springs back when it comes to rest. A host widget (a scrolling part of the grid) attaches a
// position to its controller when it is built, tells it its viewport and content extents after
// every layout, paints at pixels() and moves it from user input.
class DataScrollPosition : public QObject
{
    Q_OBJECT
public:
    // Speeds (pixels per second) below this end a drag without a fling.
    static constexpr double kMinFlingVelocity = 50;

    DataScrollPosition(GridScheduler &scheduler, AxisDirection axis, double initialPixels);
    ~DataScrollPosition() override;

    double pixels() const { return m_pixels; }
    double minScrollExtent() const { return m_min.value_or(0); }
    double maxScrollExtent() const { return m_max.value_or(0); }
    double viewportDimension() const { return m_viewport.value_or(0); }
    bool hasPixels() const { return true; }
    bool hasContentDimensions() const { return m_min.has_value(); }
    bool hasViewportDimension() const { return m_viewport.has_value(); }
    bool outOfRange() const;
    ScrollMetrics metrics() const;
    AxisDirection axisDirection() const { return m_axis; }
    void setAxisDirection(AxisDirection axis) { m_axis = axis; }
    ScrollDirection userScrollDirection() const { return m_userDirection; }
    GridScheduler &scheduler() const { return m_scheduler; }

    DataScrollActivity *activity() const { return m_activity.get(); }
    bool isScrolling() const { return m_activity && m_activity->isScrolling(); }
    bool shouldIgnorePointer() const { return m_activity && m_activity->shouldIgnorePointer(); }
    // An animateTo is running.
    bool isAnimating() const;

    // Both answer true: the layout they come from is final (the position never corrects it).
    bool applyViewportDimension(double viewport);
    bool applyContentDimensions(double minExtent, double maxExtent);

    void jumpTo(double value);
    // done runs (after the caller returns) when the animation ends or is replaced.
    void animateTo(double to, int durationMs, GridCurve curve, std::function<void()> done = {});
    // A wheel step: a jump by delta, clamped to the extents.
    void pointerScroll(double delta);

    // A user drag: update(delta) moves the content by delta pixels along the axis direction (the
    // offset shrinks by delta), end(velocity) lets it fling on with that content speed in pixels
    // per second, cancel() lets it come to rest. A drag whose activity was replaced (the program
    // jumped, another drag began) does nothing; destroying a running drag cancels it.
    class Drag
    {
    public:
        virtual ~Drag();
        virtual void update(double delta) = 0;
        virtual void end(double velocity) = 0;
        virtual void cancel() = 0;
    };
    std::unique_ptr<Drag> drag();

    // velocity: of the offset, in pixels per second.
    void goBallistic(double velocity);
    void goIdle();
    virtual void beginActivity(std::unique_ptr<DataScrollActivity> activity);

    // The clamped move: returns the part of the move refused at an extent (the overscroll).
    virtual double setPixels(double newPixels);
    // The unclamped move.
    virtual void forcePixels(double value);
    void updateUserScrollDirection(ScrollDirection direction);
    // Tells the listeners of pixelsChanged to re-read the position, moved or not.
    void notifyListeners() { emit pixelsChanged(); }

    // Scroll notifications of the running activity.
    void didStartScroll();
    void didUpdateScrollPositionBy(double delta);
    void didOverscrollBy(double value);
    void didEndScroll();
    // Moves to `value` unclamped as one whole scroll, told from start to end; false when the
    // position went away while it was being told.
    bool moveAsOneScroll(double value);

signals:
    // Every change of pixels, and every notifyListeners(): hosts repaint and re-check what they build.
    void pixelsChanged();
    // Scroll start, update, overscroll, end and user-scroll direction, for the scrollbar.
    void notification(const ScrollNotification &notification);

protected:
    // Drops the activity without any notification (a position being destroyed).
    void dropActivity();

private:
    friend class LinkedScrollControllerGroup;
    double applyBoundaryConditions(double value) const;
    void send(ScrollNotification::Kind kind, double delta = 0, double overscroll = 0);

    GridScheduler &m_scheduler;
    AxisDirection m_axis;
    double m_pixels;
    std::optional<double> m_min, m_max, m_viewport;
    bool m_viewportChanged = false;
    ScrollDirection m_userDirection = ScrollDirection::Idle;
    std::unique_ptr<DataScrollActivity> m_activity;
};
