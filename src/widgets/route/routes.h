#pragma once

#include "util/result.h"
#include "widgets/route/bill_form_args.h"
#include "widgets/route/form_tab_controller.h"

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
#include <optional>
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
    // Whether the screen floats in a layer of its own over the stack instead of being on it.
    bool isWindow() const { return bool(m_closeLayer); }
    const std::shared_ptr<RouteOutcome> &outcome() const { return m_outcome; }
    // Records the result; the awaiting coroutine resumes on the next turn of the event loop, so
    // it never runs inside the navigator's own bookkeeping.
    void finish(const QVariant &result);

private:
    friend class RouteNavigator;
    QPointer<QWidget> m_screen;
    // Closes the layer of a floating window; empty for a screen on the stack.
    std::function<void()> m_closeLayer;
    QString m_name;
    std::shared_ptr<RouteOutcome> m_outcome = std::make_shared<RouteOutcome>();
};

// The root navigator: a stack of screens of which the top one is shown. It owns the screens on
// it and deletes a screen once it leaves the stack. Floating windows are recorded on it too, above
// the screens: the topmost one is the top route (top, pop, the observer's signals), while the
// navigator keeps showing the screen beneath; a window's layer owns its screen.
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
    // Records screen, shown by a floating window's layer, as the top route; closeLayer closes that
    // layer when the record is closed here (pop, resetTo), and the layer reports an end of its own
    // through windowClosed.
    RouteRecord *pushWindow(QWidget *screen, const QString &name, std::function<void()> closeLayer);
    // The layer of the window record ended by itself (a barrier click) with result.
    void windowClosed(RouteRecord *record, const QVariant &result);
    // The layer of the window record is being destroyed, its screen with it.
    void windowGone(RouteRecord *record);

    // Every route, floating windows included.
    int depth() const { return int(m_routes.size()); }
    int windowCount() const;
    // The top route's screen: the topmost floating window's, else the shown screen.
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
    // A screen that deletes itself leaves the stack as if closed without a value.
    void screenDestroyed(RouteRecord *record);
    // Shows the topmost screen that is on the stack (not a window).
    void showTopScreen();
    // Ends a window record that has left the list; its screen leaves the tree at once when the
    // layer does not take it along.
    void endWindow(RouteRecord *record, const QVariant &result, bool wasTop, bool releaseScreen);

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
// The value a screen or dialog closed with, when it holds a T; none when it was dismissed or
// closed with something else.
template <class T> std::optional<T> routeResult(const QVariant &result)
{
    if (result.metaType() != QMetaType::fromType<T>())
        return std::nullopt;
    return result.value<T>();
}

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

// The named options of Routes::to. In the desktop layout a screen opened with `to` floats over the
// main window; the phone layout pushes it and ignores the sizes.
struct ToOptions
{
    // Matched against the module's stored arguments by the rights check.
    QVariant arguments;
    // A click on the barrier closes the window (with no value).
    bool barrierDismissible = false;
    std::optional<qreal> height;
    // The window fills the main window, with square corners.
    bool maxWindow = false;
    // Accepted and ignored: the main window always stays visible beneath a floating window.
    bool opaque = false;
    // The form paints its own card, which parts of it may stand out of; the window adds none.
    bool seeThrough = false;
    std::optional<qreal> width;
};

// The navigation object through which every screen opens, closes and replaces screens. The
// desktop layout uses FormRoutes, the phone layout PageRoutes; each drives its own navigator.
// Every opening asks Firm::modulePower first; a refusal opens nothing and answers none.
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

    // Builds the screen registered under "/" + name; a missing name, or arguments its screen
    // cannot take, toast "模块没有找到或不支持在此处使用" and give none.
    QWidget *buildNamed(const QString &name, const QVariant &arguments = QVariant()) const;

    // The root navigator (the navigator key): toasts and dialogs reach the root through it.
    RouteNavigator *navigatorKey() const { return m_navigator; }

    // Opens screen (the rights check asks under its plain class name); answers the value it is
    // closed with, none when refused or dismissed. The screen is deleted when refused.
    QCoro::Task<QVariant> to(QWidget *screen, ToOptions options = {});
    // Opens the screen of Screen with its arguments; code that knows the screen opens it so.
    template <RoutedScreen Screen> QCoro::Task<QVariant> to(typename Screen::Args args = {}, ToOptions options = {})
    {
        return open(buildRouteScreen<Screen>(args), QStringView(Screen::routeName).toString(), std::move(options));
    }
    // Opens the screen registered under "/" + name: the desktop layout as a tab (answering once
    // it is open), the phone layout as a pushed screen (answering the value it is closed with). A
    // missing name, or arguments its screen cannot take, show a toast and answer none.
    virtual QCoro::Task<QVariant> toNamed(const QString &name, const QVariant &arguments = QVariant()) = 0;
    // Closes the top screen (the topmost floating window on the desktop) with result, when there
    // is one beneath it; tabs are never closed by back.
    bool back(const QVariant &result = QVariant());
    // Puts screen in the top screen's place (phone only; the desktop refuses it with a toast).
    virtual QCoro::Task<QVariant> replace(QWidget *screen, const QVariant &result = QVariant()) = 0;
    // Makes screen the only one, without transition and without a rights check.
    QCoro::Task<QVariant> removeUntil(QWidget *screen);

    // Drops both navigation objects and their screens (tests only).
    static void resetForTest();

protected:
    Routes();
    // Opens screen as `to` does; name is its rights name (a class or route name, without "/").
    virtual QCoro::Task<QVariant> open(QWidget *screen, QString name, ToOptions options) = 0;
    // Pushes screen onto the navigator under path and answers the value it is closed with.
    QCoro::Task<QVariant> push(QWidget *screen, QString path);
    // The screen's plain class name ("CustomerInfoPage"), namespaces dropped.
    static QString typeName(const QWidget *screen);

private:
    // Made without parent; start-up places it in the root window, which then owns it.
    QPointer<RouteNavigator> m_navigator;
};

// Desktop navigation: modules open as tabs of the main window's work area, screens opened with
// `to` float over the main window, bill forms open by bill type.
class FormRoutes final : public Routes
{
public:
    static FormRoutes &inst();

    // The work area's tabs. Starts as an empty list; the main window installs its own, holding the
    // home tab. The controller stays until the next one is installed.
    static FormTabController &formTabController();
    static void setFormTabController(std::unique_ptr<FormTabController> controller);

    // Builds the form of "/" + name, checks the module's right, removes the open tab of the same
    // module (its input is discarded) and appends the new one, selected. Answers at once.
    QCoro::Task<QVariant> toNamed(const QString &name, const QVariant &arguments = QVariant()) override;
    // Always appends a new tab with form, titled title or the module's name, and selects it;
    // routeName only finds the module and its right. A refused form is deleted. A form given as
    // its maker is made again in its tab after a language switch (TabForm::remadeForLanguage).
    void newTab(TabContent form, const QString &routeName, const QVariant &arguments = QVariant(),
                std::optional<TabTitle> title = std::nullopt);
    // The shown name of a bill type as a tab's title, looked up again after a language switch.
    static TabTitle billTypeTitle(qint64 type);
    // The form of "/" + name as a tab's maker (see newTab).
    static TabContent named(const QString &name, const QVariant &arguments = QVariant());
    // Selects the open tab of routeName's module (form is then deleted unused), or adds form
    // (made again after a language switch when given as its maker).
    void toTab(TabContent form, const QString &routeName);
    // Closes the selected tab, whatever its closable flag, and selects its left neighbour.
    void closeTab();
    // Closes the tab that holds form, found by its key: the selected one as closeTab does; another
    // one leaves the selected tab selected. A tab already gone closes nothing.
    void closeTabOf(const QWidget *form);
    // Not supported on the desktop: toasts "桌面版不支持该调用！" and answers none.
    QCoro::Task<QVariant> replace(QWidget *screen, const QVariant &result = QVariant()) override;

    // Opens the bill form of type's family in a new tab, under the type's module and right; type
    // 0 opens nothing. Returns at once.
    void goBillForm(qint64 type, GoBillFormArgs args = {});
    // Installs the builder of one bill form family by its route name.
    static void setBillFormFactory(const QString &routeName, BillFormFactory factory);

protected:
    QCoro::Task<QVariant> open(QWidget *screen, QString name, ToOptions options) override;

private:
    friend class Routes;
    FormRoutes() = default;
};

// Opens a bill from a list page, with `following` as the bills to step through, not waiting for
// it: over a desktop window the page gives way and the bill form opens in a tab beneath it; in the
// phone layout the bill page ("BillInfoPage") opens over the list. The loading box shows until the
// bill is up.
void openBillFromPage(qint64 typeId, qint64 billId, const BillList &following);

// Phone navigation: a plain stack of screens; keeps the names of the routes it has pushed ("/" +
// screen type or route name).
class PageRoutes final : public Routes
{
public:
    static PageRoutes &inst();
    QStringList routeNames() const { return navigatorKey()->routeNames(); }

    QCoro::Task<QVariant> toNamed(const QString &name, const QVariant &arguments = QVariant()) override;
    QCoro::Task<QVariant> replace(QWidget *screen, const QVariant &result = QVariant()) override;

protected:
    QCoro::Task<QVariant> open(QWidget *screen, QString name, ToOptions options) override;

private:
    friend class Routes;
    PageRoutes() = default;
};
