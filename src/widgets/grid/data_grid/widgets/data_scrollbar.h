#pragma once

#include "widgets/grid/data_grid/helper/grid_animation.h"
#include "widgets/grid/data_grid/widgets/data_scroll_position.h"

#include <QColor>
#include <QMarginsF>
#include <QMetaObject>
#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class GridScheduler;
class LinkedScrollController;
class QMouseEvent;
class QPainter;
struct DataGridScrollbarConfig;
struct ThemeData;

enum class ScrollbarPointerKind
{
    Mouse,
    Touch
};

// The bar's colour for the theme's brightness.
struct DataScrollbarStyle
{
    QColor color;
    static DataScrollbarStyle of(const ThemeData &theme);
};

// The geometry and drawing of the grid's scrollbar, one bar at a time: the bar of the axis whose
// metrics changed last. Only the thumb is visible; the track is transparent but still the area a
// hit test claims.
class DataScrollbarPainter
{
public:
    static constexpr double kMainAxisMargin = 3;
    static constexpr double kCrossAxisMargin = 3;
    static constexpr double kMinThumbLength = 36;
    static constexpr double kMinOverscrollLength = 8;
    // A touch grabs the thumb anywhere in this square around its centre.
    static constexpr double kTouchTarget = 48;

    struct Geometry
    {
        double trackExtent = 0;
        double thumbExtent = 0;
        double thumbOffset = 0; // along the main axis, from the painted area's start
        QRectF thumb, track;
    };

    DataScrollbarPainter(QColor color, Qt::LayoutDirection textDirection, double thickness, double radius);

    // Asked whenever what is painted changes.
    std::function<void()> onChanged;

    // Takes new metrics for the axis of axisDirection; unchanged extents on the same axis are ignored.
    void update(const ScrollMetrics &metrics, AxisDirection axisDirection);
    void updateThickness(double thickness, double radius);
    void setColor(const QColor &color);
    void setTextDirection(Qt::LayoutDirection direction);
    void setInsets(const QMarginsF &insets);
    void setRadius(double radius);
    void setFadeOpacity(double opacity);

    QColor color() const { return m_color; }
    double thickness() const { return m_thickness; }
    double radius() const { return m_radius; }
    double fadeOpacity() const { return m_fadeOpacity; }
    const std::optional<ScrollMetrics> &lastMetrics() const { return m_lastMetrics; }
    std::optional<AxisDirection> lastAxisDirection() const { return m_lastAxis; }

    // Where the bar goes in an area of that size; none when there is nothing to paint.
    std::optional<Geometry> geometry(const QSizeF &size) const;
    // Draws the thumb (nothing at opacity 0) and keeps the rectangles for hit testing.
    void paint(QPainter &painter, const QSizeF &size);
    bool hasPainted() const { return m_painted.has_value(); }
    QRectF thumbRect() const { return m_painted ? m_painted->thumb : QRectF(); }
    QRectF trackRect() const { return m_painted ? m_painted->track : QRectF(); }

    // A distance along the track turned into a scroll distance (on the last painted track).
    double getTrackToScroll(double thumbDelta) const;
    bool hitTest(const QPointF &position) const;
    bool hitTestOnlyThumbInteractive(const QPointF &position, ScrollbarPointerKind kind) const;

private:
    void changed();
    bool lastCanScroll() const;

    QColor m_color;
    Qt::LayoutDirection m_textDirection;
    double m_thickness;
    double m_radius;
    double m_fadeOpacity = 0;
    QMarginsF m_insets;
    std::optional<ScrollMetrics> m_verticalMetrics, m_horizontalMetrics, m_lastMetrics;
    std::optional<AxisDirection> m_verticalAxis, m_horizontalAxis, m_lastAxis;
    std::optional<Geometry> m_painted; // from the last paint
};

// A thin scrollbar over the grid's body rows: it listens to the scroll notifications of the body
// rows' two positions, fades in while they scroll and out 5 seconds after, and lets the user hold
// the thumb (100 ms) and drag it, growing thicker meanwhile. Its host (the body rows) places it
// over the rows area, keeps it on top and calls handleMousePress/Move/Release first from its own
// mouse handlers: the overlay itself is transparent for mouse events. Desktop has no haptics.
class DataScrollbar : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kFadeMs = 250;
    static constexpr int kFadeOutDelayMs = 5000;
    static constexpr int kThicknessMs = 100;
    static constexpr int kHoldMs = 100;
    static constexpr double kRadiusWhileDragging = 4;
    // Moving further than this before the hold is recognised gives the press up.
    static constexpr double kHoldSlop = 18;

    struct Params
    {
        LinkedScrollController *horizontalController = nullptr;
        LinkedScrollController *verticalController = nullptr;
        bool isAlwaysShown = false;
        double thickness = 6;
        double thicknessWhileDragging = 8;
        double radius = 3;

        static Params of(const DataGridScrollbarConfig &config, LinkedScrollController *horizontal,
                         LinkedScrollController *vertical);
    };

    DataScrollbar(Params params, GridScheduler &scheduler, QWidget *parent);
    ~DataScrollbar() override;

    void setParams(Params params);
    const Params &params() const { return m_params; }

    // True when the bar takes the event: a press on the thumb and everything of that pointer
    // until it is released.
    bool handleMousePress(QMouseEvent *event);
    bool handleMouseMove(QMouseEvent *event);
    bool handleMouseRelease(QMouseEvent *event);

    const DataScrollbarPainter &painter() const { return m_painter; }
    double opacity() const { return m_painter.fadeOpacity(); }
    bool isThumbDragged() const { return m_dragAxisPosition.has_value(); }
    bool isFadeOutPending() const { return m_fadeOutTimer != 0; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void connectPositions();
    void handleScrollNotification(const ScrollNotification &notification);
    void maybeStartFadeOut();
    void cancelFadeOut();
    void surroundingsChanged();
    void showAlwaysAfterFrame();
    void repaintBar();
    void applyThickness();

    void releasePointer(const QPointF &local, double velocity);
    void handleThumbPressStart(const QPointF &local);
    void handleThumbPressUpdate(const QPointF &local);
    void handleThumbPressEnd(const QPointF &local, double velocity);
    DataScrollPosition *currentPosition() const;
    double alongAxis(const QPointF &local) const;
    QPointF localOf(QMouseEvent *event) const;
    void addVelocitySample(const QPointF &local);
    double releaseVelocity() const;

    Params m_params;
    GridScheduler &m_scheduler;
    DataScrollbarPainter m_painter;
    GridAnimationController m_fade;
    GridAnimationController m_thickness;
    int m_fadeOutTimer = 0;
    std::vector<QMetaObject::Connection> m_connections;
    QRectF m_onScreen; // the thumb as painted or about to be

    // The hold on the thumb.
    bool m_pointerTaken = false;
    bool m_holdRecognised = false;
    int m_holdTimer = 0;
    QPointF m_pressLocal, m_lastLocal;
    struct Sample
    {
        qint64 ms;
        QPointF at;
    };
    std::vector<Sample> m_samples;

    // The drag of the thumb.
    std::optional<double> m_dragAxisPosition;
    std::unique_ptr<DataScrollPosition::Drag> m_drag;
    QPointer<LinkedScrollController> m_currentController;
    bool m_lastAxisVertical = true;
};
