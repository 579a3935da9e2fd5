/*
 * Turns a navigator's push and pop reports into callbacks on the subscribers whose route is the
 * affected screen or lies inside it. Subscriptions hold raw RouteAware pointers and guarded
 * routes: the first are removed when the RouteAware is destroyed, the second are swept out at the
 * next lookup.
 */
#include "widgets/route/app_route_observer.h"

#include "widgets/route/routes.h"

RouteAware::~RouteAware()
{
    AppRouteObserver::routeObserver().unsubscribe(this);
}

void RouteObserver::subscribe(RouteAware *aware, QWidget *route)
{
    if (!aware || !route)
        return;
    // Only the exact pair is a duplicate; one aware may be subscribed for several routes.
    for (const Subscription &s : std::as_const(m_subscriptions))
        if (s.aware == aware && s.route == route)
            return;
    m_subscriptions.append({aware, route});
    // Called once the pair is stored, so didPush may already unsubscribe.
    aware->didPush();
}

void RouteObserver::unsubscribe(RouteAware *aware)
{
    m_subscriptions.removeIf([aware](const Subscription &s) { return s.aware == aware; });
}

bool RouteObserver::isSubscribed(const RouteAware *aware) const
{
    return std::any_of(m_subscriptions.cbegin(), m_subscriptions.cend(),
                       [aware](const Subscription &s) { return s.aware == aware; });
}

void RouteObserver::observe(RouteNavigator *navigator)
{
    if (!navigator)
        return;
    // Connections of navigators destroyed since test false and are dropped here.
    m_connections.removeIf([](const QMetaObject::Connection &c) { return !bool(c); });
    // The navigator is also the context object, so the connection ends with it.
    m_connections.append(QObject::connect(navigator, &RouteNavigator::routePushed, navigator,
                                          [this](QWidget *route, QWidget *previous) { didPush(route, previous); }));
    m_connections.append(QObject::connect(navigator, &RouteNavigator::routePopped, navigator,
                                          [this](QWidget *route, QWidget *previous) { didPop(route, previous); }));
}

QList<RouteAware *> RouteObserver::subscribersOf(const QWidget *screen)
{
    // Routes that are gone can no longer be reported.
    m_subscriptions.removeIf([](const Subscription &s) { return s.route.isNull(); });
    QList<RouteAware *> found;
    if (!screen)
        return found;
    // An aware with two routes inside the same screen is listed once, and so called once per
    // report.
    for (const Subscription &s : std::as_const(m_subscriptions))
        if ((s.route == screen || screen->isAncestorOf(s.route)) && !found.contains(s.aware))
            found.append(s.aware);
    return found;
}

void RouteObserver::didPush(QWidget *route, QWidget *previous)
{
    Q_UNUSED(route);
    // A subscriber may unsubscribe another one from its callback: each is asked again.
    for (RouteAware *aware : subscribersOf(previous))
        if (isSubscribed(aware))
            aware->didPushNext();
}

void RouteObserver::didPop(QWidget *route, QWidget *previous)
{
    // The list is a copy, so callbacks may change the subscriptions while it is walked.
    for (RouteAware *aware : subscribersOf(route))
        if (isSubscribed(aware))
            aware->didPop();
    // Looked up after the didPop calls, so subscriptions changed there already count.
    for (RouteAware *aware : subscribersOf(previous))
        if (isSubscribed(aware))
            aware->didPopNext();
}

RouteObserver &AppRouteObserver::routeObserver()
{
    static RouteObserver observer;
    return observer;
}
