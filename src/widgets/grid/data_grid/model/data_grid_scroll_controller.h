#pragma once

#include <QObject>

#include <optional>

class GridScheduler;

// One axis of linked scrolling: every part attached to the group shows the same offset. The
// body's extent and viewport are told by the view once it has laid the body out.
class LinkedScrollGroup : public QObject
{
    Q_OBJECT
public:
    explicit LinkedScrollGroup(GridScheduler &scheduler, QObject *parent = nullptr)
        : QObject(parent), m_scheduler(scheduler)
    {
    }

    double offset() const { return m_offset; }
    bool hasPixels() const { return m_hasPixels; }
    double maxScrollExtent() const { return m_maxExtent; }
    double viewportDimension() const { return m_viewport; }
    bool isAnimating() const { return m_animTimer != 0; }
    std::optional<double> animationTarget() const { return m_animTarget; }
    int animationDurationMs() const { return m_animDuration; }

    // Called by the view after layout: content extent beyond the viewport.
    void setExtent(double maxScrollExtent);
    void applyViewportDimension(double viewport);
    void jumpTo(double offset);
    void animateTo(double offset, int durationMs);
    // Tells every attached part to re-check what it shows.
    void notifyPositions() { emit positionsChanged(); }

signals:
    void offsetChanged(double offset);
    void positionsChanged();

private:
    void stopAnimation();
    GridScheduler &m_scheduler;
    double m_offset = 0;
    double m_maxExtent = 0;
    double m_viewport = 0;
    bool m_hasPixels = false;
    int m_animTimer = 0;
    int m_animDuration = 0;
    std::optional<double> m_animTarget;
};

class DataGridScrollController
{
public:
    explicit DataGridScrollController(GridScheduler &scheduler) : vertical(scheduler), horizontal(scheduler) {}

    LinkedScrollGroup vertical;
    LinkedScrollGroup horizontal;
    // The body rows' own positions are members of the groups; one offset per axis.
    LinkedScrollGroup &bodyRowsVertical() { return vertical; }
    LinkedScrollGroup &bodyRowsHorizontal() { return horizontal; }
    double verticalOffset() const { return vertical.offset(); }
    double horizontalOffset() const { return horizontal.offset(); }
    double maxScrollVertical() const { return vertical.maxScrollExtent(); }
    double maxScrollHorizontal() const { return horizontal.maxScrollExtent(); }
};
