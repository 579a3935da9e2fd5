/*
 * Keeps the scroll positions of a group's controllers at one shared offset. A position that moves
 * first puts a LinkedScrollActivity on its attached peers, pushes the new value into them through
 * those activities, and then takes it itself. Driver and activity point at each other, and the
 * link lasts until the driver begins another activity or either side is destroyed. Listeners may
 * destroy controllers, positions or activities in the middle of a move, so the loops that can run
 * them hold guarded pointers and recheck them.
 */
#include "widgets/grid/data_grid/widgets/linked_scroll_controller_group.h"

#include "widgets/grid/data_grid/helper/grid_scheduler.h"

#include <algorithm>

// ---- LinkedScrollController

LinkedScrollController::LinkedScrollController(LinkedScrollControllerGroup &group, GridScheduler &scheduler,
                                               double initialOffset)
    : m_group(&group), m_scheduler(scheduler), m_initialOffset(initialOffset)
{
}

LinkedScrollController::~LinkedScrollController()
{
    // Destroying the position unlinks its followers and uses its reference to this controller, so
    // it happens first, while the controller is still whole and listed in the group.
    m_position.reset();
    if (m_group)
        m_group->remove(this);
}

DataScrollPosition *LinkedScrollController::attach(AxisDirection axis)
{
    // A second attach keeps the same position object and only changes its axis; positionChanged is
    // not emitted.
    if (m_position) {
        m_position->setAxisDirection(axis);
        return m_position.get();
    }
    m_position = std::make_unique<LinkedScrollPosition>(*this, m_scheduler, axis, initialScrollOffset());
    // Every move of any controller reaches the group's offset listeners, which hear each offset once.
    connect(m_position.get(), &DataScrollPosition::pixelsChanged, this, [this] {
        if (m_group)
            m_group->notifyOffset();
    });
    emit positionChanged();
    return m_position.get();
}

void LinkedScrollController::detach()
{
    if (!m_position)
        return;
    // Saved so that offset() still answers after the detach and a later attach can resume here.
    m_initialOffset = m_position->pixels();
    m_position.reset();
    emit positionChanged();
}

DataScrollPosition *LinkedScrollController::position() const
{
    return m_position.get();
}

double LinkedScrollController::offset() const
{
    return m_position ? m_position->pixels() : m_initialOffset;
}

double LinkedScrollController::initialScrollOffset() const
{
    // An attached peer outranks the controller's own memory: detached at 120 while a peer stands
    // at 300, it attaches again at 300; with no peer attached it resumes at 120.
    return m_group && m_group->hasAttached() ? m_group->offset() : m_initialOffset;
}

void LinkedScrollController::jumpTo(double value)
{
    if (m_position)
        m_position->jumpTo(value);
}

void LinkedScrollController::animateTo(double value, int durationMs, GridCurve curve, std::function<void()> done)
{
    // While detached the request is dropped and done is not called, unlike the group's animateTo,
    // which still hands done to its scheduler.
    if (m_position)
        m_position->animateTo(value, durationMs, std::move(curve), std::move(done));
}

std::vector<LinkedScrollController *> LinkedScrollController::allPeersWithClients() const
{
    std::vector<LinkedScrollController *> peers;
    if (!m_group)
        return peers;
    for (LinkedScrollController *c : m_group->controllers())
        if (c != this && c->isAttached())
            peers.push_back(c);
    return peers;
}

// ---- LinkedScrollControllerGroup

LinkedScrollControllerGroup::LinkedScrollControllerGroup(GridScheduler &scheduler) : m_scheduler(scheduler)
{
}

LinkedScrollControllerGroup::~LinkedScrollControllerGroup() = default;

std::unique_ptr<LinkedScrollController> LinkedScrollControllerGroup::addAndGet()
{
    // The caller owns the controller. The group keeps only a raw pointer, which the controller's
    // destructor takes out again through remove().
    std::unique_ptr<LinkedScrollController> c(
        new LinkedScrollController(*this, m_scheduler, hasAttached() ? offset() : 0));
    m_controllers.push_back(c.get());
    return c;
}

void LinkedScrollControllerGroup::remove(LinkedScrollController *controller)
{
    m_controllers.erase(std::remove(m_controllers.begin(), m_controllers.end(), controller), m_controllers.end());
}

bool LinkedScrollControllerGroup::hasAttached() const
{
    return std::any_of(m_controllers.begin(), m_controllers.end(),
                       [](LinkedScrollController *c) { return c->isAttached(); });
}

std::vector<LinkedScrollController *> LinkedScrollControllerGroup::attachedControllers() const
{
    std::vector<LinkedScrollController *> out;
    for (LinkedScrollController *c : m_controllers)
        if (c->isAttached())
            out.push_back(c);
    return out;
}

double LinkedScrollControllerGroup::offset() const
{
    // The first attached controller in order of creation speaks for the whole group, as linked
    // moves keep the others at the same value.
    for (LinkedScrollController *c : m_controllers)
        if (c->isAttached())
            return c->position()->pixels();
    return 0;
}

namespace {
// The attached controllers as guarded pointers: a move may run listeners that dispose parts.
std::vector<QPointer<LinkedScrollController>> guarded(const std::vector<LinkedScrollController *> &controllers)
{
    return {controllers.begin(), controllers.end()};
}
} // namespace

void LinkedScrollControllerGroup::jumpTo(double value)
{
    for (const QPointer<LinkedScrollController> &c : guarded(attachedControllers()))
        if (c && c->position())
            c->position()->jumpTo(value);
}

void LinkedScrollControllerGroup::animateTo(double value, std::function<void()> done)
{
    const auto attached = guarded(attachedControllers());
    if (attached.empty()) {
        if (done)
            m_scheduler.post(std::move(done));
        return;
    }
    // All copies of finished share this counter, so done runs once, after the last animation. With
    // three controllers it goes 3, 2, 1, 0. It holds the full count before the first animation
    // starts, so one that ends at once cannot trigger done early, and a controller that has
    // vanished is counted as finished.
    auto pending = std::make_shared<int>(int(attached.size()));
    auto finished = [pending, done = std::move(done)] {
        if (--*pending == 0 && done)
            done();
    };
    for (const QPointer<LinkedScrollController> &c : attached) {
        if (c && c->position())
            c->position()->animateTo(value, kAnimationMs, GridCurves::ease, finished);
        else
            finished();
    }
}

void LinkedScrollControllerGroup::applyViewportDimension(double viewport)
{
    for (LinkedScrollController *c : attachedControllers()) {
        DataScrollPosition *p = c->position();
        // Only fields are written here and no listener runs, so plain pointers are enough for this
        // loop.
        if (p->m_viewport != viewport) {
            p->m_viewport = viewport;
            p->m_viewportChanged = true;
        }
    }
}

void LinkedScrollControllerGroup::notifyListeners()
{
    for (const QPointer<LinkedScrollController> &c : guarded(attachedControllers()))
        if (c && c->position())
            c->position()->notifyListeners();
}

void LinkedScrollControllerGroup::notifyOffset()
{
    if (!hasAttached())
        return;
    const double now = offset();
    // One linked move reports once per position. If A and B go from 0 to 50 with B driving, A
    // moves first and 50 is emitted; B's own report then finds 50 already stored and stops here.
    if (m_lastOffset == now)
        return;
    // Stored before the signal, so a listener that scrolls again is compared with the value now
    // being announced.
    m_lastOffset = now;
    emit offsetChanged(now);
}

// ---- LinkedScrollPosition

LinkedScrollPosition::LinkedScrollPosition(LinkedScrollController &owner, GridScheduler &scheduler, AxisDirection axis,
                                           double initialPixels)
    : DataScrollPosition(scheduler, axis, initialPixels), m_owner(owner)
{
}

LinkedScrollPosition::~LinkedScrollPosition()
{
    unlinkFromPeers();
    // A follower's activity leaves its drivers while this is still a linked position.
    dropActivity();
}

double LinkedScrollPosition::setPixels(double newPixels)
{
    return move(newPixels, false);
}

void LinkedScrollPosition::forcePixels(double value)
{
    move(value, true);
}

double LinkedScrollPosition::move(double value, bool force)
{
    // An unchanged value ends here, before any peer is linked or has its activity replaced.
    if (value == pixels())
        return 0;
    const QPointer<DataScrollPosition> self(this);
    // Must precede the peer moves, because moveTo() reads this direction from its drivers. Going
    // from 100 to 140 is Forward, from 140 to 100 Reverse.
    updateUserScrollDirection(value > pixels() ? ScrollDirection::Forward : ScrollDirection::Reverse);
    if (self && !m_owner.allPeersWithClients().empty())
        linkWithPeers();
    if (!self)
        return 0;
    // A copy, because a peer's listeners may end its activity, and that activity's destructor
    // erases entries from m_peerActivities during the loop.
    const std::vector<QPointer<LinkedScrollActivity>> peers = m_peerActivities;
    for (const QPointer<LinkedScrollActivity> &activity : peers) {
        if (activity)
            activity->moveTo(value, force);
        if (!self)
            return 0;
    }
    if (force) {
        DataScrollPosition::forcePixels(value);
        return 0;
    }
    return DataScrollPosition::setPixels(value);
}

void LinkedScrollPosition::linkWithPeers()
{
    const QPointer<DataScrollPosition> self(this);
    for (const QPointer<LinkedScrollController> &peer : guarded(m_owner.allPeersWithClients())) {
        if (!self)
            return;
        if (!peer || !peer->m_position)
            continue;
        LinkedScrollPosition *p = peer->m_position.get();
        // A peer that already follows someone keeps its activity and gains one more driver; any
        // other activity, such as an animation of its own, is replaced.
        QPointer<LinkedScrollActivity> activity = dynamic_cast<LinkedScrollActivity *>(p->activity());
        if (!activity) {
            auto fresh = std::make_unique<LinkedScrollActivity>(*p);
            activity = fresh.get();
            p->beginActivity(std::move(fresh));
            // Beginning the activity can run code that discards it again or destroys this
            // position, so both are checked before they are linked.
            if (!activity || !self)
                continue;
        }
        // Both directions are recorded, each without duplicates, since this runs again on every
        // move.
        activity->link(this);
        if (std::find(m_peerActivities.begin(), m_peerActivities.end(), activity) == m_peerActivities.end())
            m_peerActivities.push_back(activity);
    }
}

void LinkedScrollPosition::unlinkFromPeers()
{
    // The list is moved out first: unlink() may destroy an activity, whose destructor edits the
    // driver's m_peerActivities.
    const std::vector<QPointer<LinkedScrollActivity>> drove = std::move(m_peerActivities);
    m_peerActivities.clear();
    for (const QPointer<LinkedScrollActivity> &activity : drove)
        if (activity)
            activity->unlink(this);
}

void LinkedScrollPosition::beginActivity(std::unique_ptr<DataScrollActivity> activity)
{
    if (!activity)
        return;
    const QPointer<DataScrollPosition> self(this);
    // A driver's new activity releases its followers; the next move links them again. Unlinking
    // may run listeners that destroy this position, hence the check that follows.
    unlinkFromPeers();
    if (self)
        DataScrollPosition::beginActivity(std::move(activity));
}

std::vector<LinkedScrollActivity *> LinkedScrollPosition::peerActivities() const
{
    std::vector<LinkedScrollActivity *> out;
    for (const QPointer<LinkedScrollActivity> &a : m_peerActivities)
        if (a)
            out.push_back(a.data());
    return out;
}

// ---- LinkedScrollActivity

LinkedScrollActivity::LinkedScrollActivity(LinkedScrollPosition &delegate) : DataScrollActivity(delegate)
{
}

LinkedScrollActivity::~LinkedScrollActivity()
{
    for (const QPointer<LinkedScrollPosition> &driver : m_drivers) {
        if (!driver)
            continue;
        auto &list = driver->m_peerActivities;
        // The comparison with this is needed because guarded pointers to an object are cleared
        // only later, in the QObject destructor.
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [this](const QPointer<LinkedScrollActivity> &a) { return !a || a == this; }),
                   list.end());
    }
}

LinkedScrollPosition &LinkedScrollActivity::linkedDelegate() const
{
    // The cast holds because the constructor accepts only a LinkedScrollPosition.
    return static_cast<LinkedScrollPosition &>(delegate());
}

void LinkedScrollActivity::link(LinkedScrollPosition *driver)
{
    if (std::find(m_drivers.begin(), m_drivers.end(), driver) == m_drivers.end())
        m_drivers.push_back(driver);
}

void LinkedScrollActivity::unlink(LinkedScrollPosition *driver)
{
    m_drivers.erase(std::remove_if(m_drivers.begin(), m_drivers.end(),
                                   [driver](const QPointer<LinkedScrollPosition> &d) { return !d || d == driver; }),
                    m_drivers.end());
    // The follower rests only when its last driver leaves: with A and B driving, A's unlink
    // changes nothing else. This call stays last, as going idle may destroy this activity.
    if (m_drivers.empty())
        delegate().goIdle();
}

std::vector<LinkedScrollPosition *> LinkedScrollActivity::drivers() const
{
    std::vector<LinkedScrollPosition *> out;
    for (const QPointer<LinkedScrollPosition> &d : m_drivers)
        if (d)
            out.push_back(d.data());
    return out;
}

void LinkedScrollActivity::moveTo(double value, bool force)
{
    std::optional<ScrollDirection> common;
    bool agree = true;
    // The follower shows a direction only if its living drivers agree: two Forward give Forward,
    // Forward and Reverse give Idle, and so does having no driver left.
    for (const QPointer<LinkedScrollPosition> &d : m_drivers) {
        if (!d)
            continue;
        if (!common)
            common = d->userScrollDirection();
        else if (*common != d->userScrollDirection())
            agree = false;
    }
    LinkedScrollPosition &p = linkedDelegate();
    const QPointer<DataScrollActivity> self(this);
    p.updateUserScrollDirection(agree && common ? *common : ScrollDirection::Idle);
    if (!self)
        return;
    // The base versions are named explicitly. The overrides in LinkedScrollPosition would go
    // through move() and make this follower drive its own driver.
    if (force)
        p.DataScrollPosition::forcePixels(value);
    else
        p.DataScrollPosition::setPixels(value);
}
