#pragma once

#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>

class RouteNavigator;

// A screen part that wants to know when a screen is opened over its own and closed again.
// Destroying it unsubscribes it.
class RouteAware
{
public:
    virtual ~RouteAware();
    // Right after subscribing.
    virtual void didPush() {}
    // Its own screen was closed.
    virtual void didPop() {}
    // Another screen was opened over its own.
    virtual void didPushNext() {}
    // The screen over its own was closed; its own shows again.
    virtual void didPopNext() {}
};

// Tells subscribers about the screens opened and closed over theirs on the navigators it
// observes. A subscriber's route is its own screen on the navigator, or any widget inside it.
class RouteObserver
{
public:
    // Subscribes aware for route and calls its didPush; a second subscription of the same pair
    // changes nothing.
    void subscribe(RouteAware *aware, QWidget *route);
    // Removes aware from every route.
    void unsubscribe(RouteAware *aware);
    bool isSubscribed(const RouteAware *aware) const;

    // Listens to navigator's screen changes for as long as both live.
    void observe(RouteNavigator *navigator);

    // What a navigator reports: route opened over previous, route closed with previous on top.
    void didPush(QWidget *route, QWidget *previous);
    void didPop(QWidget *route, QWidget *previous);

private:
    struct Subscription
    {
        RouteAware *aware;
        QPointer<QWidget> route;
    };
    // The subscribers whose route is screen or lies inside it, in subscription order.
    QList<RouteAware *> subscribersOf(const QWidget *screen);

    QList<Subscription> m_subscriptions;
    QList<QMetaObject::Connection> m_connections;
};

// The holder of the program's one route observer of page screens; the root navigator reports to
// it from start-up on.
class AppRouteObserver
{
public:
    AppRouteObserver() = delete;
    static RouteObserver &routeObserver();
};
