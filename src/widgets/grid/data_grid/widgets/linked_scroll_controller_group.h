#pragma once

#include "widgets/grid/data_grid/widgets/data_scroll_position.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class GridScheduler;
class LinkedScrollControllerGroup;
class LinkedScrollPosition;

// One scrolling part's controller in a group; it has at most one position, made by its host.
// Destroying it takes it out of its group.
class LinkedScrollController : public QObject
{
    Q_OBJECT
public:
    ~LinkedScrollController() override;

    // Makes the position, starting at initialScrollOffset(); a controller already attached keeps
    // its position (with the new axis).
    DataScrollPosition *attach(AxisDirection axis);
    void detach();
    DataScrollPosition *position() const;
    bool isAttached() const { return m_position != nullptr; }
    // The position's pixels; the initial offset while unattached.
    double offset() const;
    // The group's offset while some controller of the group is attached, else the offset it was made with.
    double initialScrollOffset() const;
    LinkedScrollControllerGroup *group() const { return m_group; }

    // Do nothing while unattached.
    void jumpTo(double value);
    void animateTo(double value, int durationMs, GridCurve curve, std::function<void()> done = {});

signals:
    // A position was attached or detached.
    void positionChanged();

private:
    friend class LinkedScrollControllerGroup;
    friend class LinkedScrollPosition;
    LinkedScrollController(LinkedScrollControllerGroup &group, GridScheduler &scheduler, double initialOffset);
    // The group's other attached controllers.
    std::vector<LinkedScrollController *> allPeersWithClients() const;

    QPointer<LinkedScrollControllerGroup> m_group;
    GridScheduler &m_scheduler;
    double m_initialOffset;
    std::unique_ptr<LinkedScrollPosition> m_position;
};

// Ties scroll controllers together: moving any attached one (the user's wheel, drag or scrollbar,
// or the program) moves all of them to the same offset at once.
class LinkedScrollControllerGroup : public QObject
{
    Q_OBJECT
public:
    static constexpr int kAnimationMs = 300;

    explicit LinkedScrollControllerGroup(GridScheduler &scheduler);
    ~LinkedScrollControllerGroup() override;

    // A new controller; it starts at the group's offset when some controller is attached, else at 0.
    std::unique_ptr<LinkedScrollController> addAndGet();
    bool hasAttached() const;
    // The first attached controller's pixels; 0 while nothing is attached.
    double offset() const;
    void jumpTo(double value);
    // Every attached controller animates to value over 300 ms with GridCurves::ease; done runs once
    // all of them have finished.
    void animateTo(double value, std::function<void()> done = {});
    // Gives every attached position a new viewport size without moving it now; its next
    // applyContentDimensions re-checks the offset against the extents.
    void applyViewportDimension(double viewport);
    // Every attached position tells its listeners to re-read it.
    void notifyListeners();
    // In the order they were added.
    const std::vector<LinkedScrollController *> &controllers() const { return m_controllers; }
    std::vector<LinkedScrollController *> attachedControllers() const;

signals:
    // The group's offset changed: once per distinct offset, however many controllers moved.
    void offsetChanged(double offset);

private:
    friend class LinkedScrollController;
    void remove(LinkedScrollController *controller);
    void notifyOffset();

    GridScheduler &m_scheduler;
    std::vector<LinkedScrollController *> m_controllers;
    std::optional<double> m_lastOffset;
};

class LinkedScrollActivity;

// A position of a linked controller: its moves carry its peers along.
class LinkedScrollPosition : public DataScrollPosition
{
    Q_OBJECT
public:
    LinkedScrollPosition(LinkedScrollController &owner, GridScheduler &scheduler, AxisDirection axis,
                         double initialPixels);
    ~LinkedScrollPosition() override;

    LinkedScrollController &owner() const { return m_owner; }
    double setPixels(double newPixels) override;
    void forcePixels(double value) override;
    // Beginning anything new stops this position driving its followers first.
    void beginActivity(std::unique_ptr<DataScrollActivity> activity) override;
    // The followers this position drives.
    std::vector<LinkedScrollActivity *> peerActivities() const;

private:
    friend class LinkedScrollActivity;
    double move(double value, bool force);
    void linkWithPeers();
    // Stops driving: every follower left without a driver comes to rest.
    void unlinkFromPeers();

    LinkedScrollController &m_owner;
    std::vector<QPointer<LinkedScrollActivity>> m_peerActivities;
};

// A follower's activity: its position moves only as the positions driving it move. When the
// user takes hold of a follower, the link breaks and is built again the other way.
class LinkedScrollActivity : public DataScrollActivity
{
public:
    explicit LinkedScrollActivity(LinkedScrollPosition &delegate);
    ~LinkedScrollActivity() override;

    // Scrolling (its peers' movement is its scroll), taking the pointer, never moving by itself.
    bool isScrolling() const override { return true; }
    bool shouldIgnorePointer() const override { return false; }
    double velocity() const override { return 0; }

    void link(LinkedScrollPosition *driver);
    // With no driver left, the follower comes to rest.
    void unlink(LinkedScrollPosition *driver);
    std::vector<LinkedScrollPosition *> drivers() const;
    // The drivers moved to value: take their common direction (idle when they disagree) and
    // move there without carrying anybody along.
    void moveTo(double value, bool force);

private:
    LinkedScrollPosition &linkedDelegate() const;
    std::vector<QPointer<LinkedScrollPosition>> m_drivers;
};
