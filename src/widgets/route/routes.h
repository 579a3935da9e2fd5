#pragma once

#include "util/result.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QStackedWidget>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariant>

#include <qcoro/qcorotask.h>

#include <concepts>
#include <coroutine>
#include <functional>
#include <memory>
#include <type_traits>

// How a route ended; shared by the route and the coroutine awaiting it, which may outlive it.
struct RouteOutcome
{
    bool done = false;
    QVariant result;
    std::coroutine_handle<> waiter;
};

// One screen on the route stack; ends once, when the screen leaves the stack, with the value it
// was closed with (an invalid QVariant when it was left without one).
class RouteRecord : public QObject
{
    // Its own meta-object lets findChildren<RouteRecord *> tell records from the navigator's other
    // children (its layout).
    Q_OBJECT
public:
    RouteRecord(QWidget *screen, QString name, QObject *parent);
    QWidget *screen() const { return m_screen; }
    const QString &name() const { return m_name; }
    const std::shared_ptr<RouteOutcome> &outcome() const { return m_outcome; }
    // Records the result; the awaiting coroutine resumes on the next turn of the event loop, so
    // it never runs inside the navigator's own bookkeeping.
    void finish(const QVariant &result);

private:
    QPointer<QWidget> m_screen;
    QString m_name;
    std::shared_ptr<RouteOutcome> m_outcome = std::make_shared<RouteOutcome>();
};

// The root navigator: a stack of screens of which the top one is shown. It owns the screens on
// it and deletes a screen once it leaves the stack.
class RouteNavigator : public QStackedWidget
{
    Q_OBJECT
public:
    explicit RouteNavigator(QWidget *parent = nullptr);
    ~RouteNavigator() override;

    RouteRecord *push(QWidget *screen, const QString &name);
    // Closes the top screen with result; the last screen is never closed (answers false).
    bool pop(const QVariant &result = QVariant());
    // Puts screen in the top screen's place; the top one is closed with result.
    RouteRecord *replaceTop(QWidget *screen, const QString &name, const QVariant &result = QVariant());
    // Pushes screen and closes every screen beneath it, so it is the only one.
    RouteRecord *resetTo(QWidget *screen, const QString &name);

    int depth() const { return int(m_routes.size()); }
    QWidget *top() const;
    QStringList routeNames() const;

Q_SIGNALS:
    // A screen was pushed over previous (nullptr for the first one); replacing the top screen
    // reports neither signal, as the screens beneath stay covered.
    void routePushed(QWidget *route, QWidget *previous);
    // The top screen was closed by pop; previous is the screen shown again.
    void routePopped(QWidget *route, QWidget *previous);

private:
    RouteRecord *place(QWidget *screen, const QString &name);
    void drop(RouteRecord *record, const QVariant &result);

    QList<RouteRecord *> m_routes;
};

// Builds a screen from its route arguments; context is the navigator it will be shown in.
using RouteBuilder = std::function<QWidget *(QWidget *context, const QVariant &arguments)>;

// The arguments of a route whose screen takes none; the generic arguments are ignored.
struct NoRouteArgs
{
    static Result<NoRouteArgs> fromVariant(const QVariant &) { return NoRouteArgs{}; }
};

// A screen with a route: its header names the route (routeName, opened as "/" + routeName) and
// its arguments (Args, a small struct). Args::fromVariant reads them from the generic arguments
// of a route opened by name, with an error for arguments the screen cannot take. The screen is
// built as Screen(args), or as Screen() when it takes none.
template <class Screen>
concept RoutedScreen = std::derived_from<Screen, QWidget> && requires(const QVariant &arguments) {
    { Screen::routeName } -> std::convertible_to<QStringView>;
    { Screen::Args::fromVariant(arguments) } -> std::same_as<Result<typename Screen::Args>>;
};

template <RoutedScreen Screen> QString routePath()
{
    return QLatin1Char('/') + QStringView(Screen::routeName).toString();
}

template <RoutedScreen Screen> QWidget *buildRouteScreen(const typename Screen::Args &args)
{
    if constexpr (std::is_constructible_v<Screen, const typename Screen::Args &>) {
        return new Screen(args);
    } else {
        static_assert(std::is_same_v<typename Screen::Args, NoRouteArgs>,
                      "a screen with route arguments is built from them");
        return new Screen;
    }
}

// One line of the route table: the path a screen is opened by and its builder.
struct RouteEntry
{
    QString path;
    RouteBuilder build;
};

// Logs route arguments that the screen refused.
void routeArgumentsRefused(const QString &path, const Error &error);

// The route table's line of Screen. Opened by name, the generic arguments become Screen::Args;
// arguments it cannot take open nothing (toNamed then tells the user).
template <RoutedScreen Screen> RouteEntry routeOf()
{
    return {routePath<Screen>(), [](QWidget *, const QVariant &arguments) -> QWidget * {
                Result<typename Screen::Args> args = Screen::Args::fromVariant(arguments);
                if (!args) {
                    routeArgumentsRefused(routePath<Screen>(), args.error());
                    return nullptr;
                }
                return buildRouteScreen<Screen>(*args);
            }};
}

// The navigation object through which every screen opens, closes and replaces screens. The
// desktop layout uses FormRoutes, the phone layout PageRoutes; each drives its own navigator.
class Routes
{
public:
    virtual ~Routes();

    // The desktop or phone navigation object, by ENV.desktopMode; each made once, on first use.
    static Routes &inst();
    // Named route builders, keyed "/" + route name; start-up installs the route table here.
    static inline QHash<QString, RouteBuilder> routesList;
    // Makes table the named routes.
    static void setRoutes(const QList<RouteEntry> &table);

    // The root navigator (the navigator key): toasts and dialogs reach the root through it.
    RouteNavigator *navigatorKey() const { return m_navigator; }

    // Opens screen; answers the value it is closed with.
    QCoro::Task<QVariant> to(QWidget *screen);
    // Opens the route of Screen with its arguments, as "/" + Screen::routeName; answers the value
    // it is closed with. Code that knows the screen opens it so; toNamed is for names from data.
    template <RoutedScreen Screen> QCoro::Task<QVariant> to(typename Screen::Args args = {})
    {
        return push(buildRouteScreen<Screen>(args), routePath<Screen>());
    }
    // Opens the screen registered under "/" + name; a missing name, or arguments its screen
    // cannot take, show a toast and answer none.
    QCoro::Task<QVariant> toNamed(const QString &name, const QVariant &arguments = QVariant());
    // Closes the top screen with result, when there is one beneath it.
    bool back(const QVariant &result = QVariant());
    // Puts screen in the top screen's place.
    QCoro::Task<QVariant> replace(QWidget *screen, const QVariant &result = QVariant());
    // Makes screen the only one, without transition.
    QCoro::Task<QVariant> removeUntil(QWidget *screen);

    // Drops both navigation objects and their screens (tests only).
    static void resetForTest();

protected:
    Routes();

private:
    static QString typeRouteName(const QWidget *screen);
    QCoro::Task<QVariant> push(QWidget *screen, QString path);

    // Made without parent; start-up places it in the root window, which then owns it.
    QPointer<RouteNavigator> m_navigator;
};

// Desktop navigation.
class FormRoutes final : public Routes
{
public:
    static FormRoutes &inst();

private:
    FormRoutes() = default;
};

// Phone navigation; keeps the names of the routes it has pushed ("/" + screen type or route name).
class PageRoutes final : public Routes
{
public:
    static PageRoutes &inst();
    QStringList routeNames() const { return navigatorKey()->routeNames(); }

private:
    PageRoutes() = default;
};
