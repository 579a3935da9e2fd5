#include "util/env.h"
#include "util/ui_seam.h"
#include "widgets/route/routes.h"
#include "widgets/ui_root_fixture.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace {
// A screen with a button that closes it with its label as the result.
class CloseScreen : public QWidget
{
    Q_OBJECT
public:
    explicit CloseScreen(const QString &answer)
    {
        button = new QPushButton(answer, this);
        auto *lay = new QVBoxLayout(this);
        lay->addWidget(button);
        connect(button, &QPushButton::clicked, this, [answer] { Routes::inst().back(answer); });
    }
    QPushButton *button;
};

class LoginScreen : public QLabel
{
    Q_OBJECT
};

// A screen with typed route arguments.
class GoodsScreen : public QLabel
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"GoodsForm";
    struct Args
    {
        qint64 typeId = 0;
        static Result<Args> fromVariant(const QVariant &arguments)
        {
            bool ok = false;
            const qint64 typeId = arguments.toMap().value(QStringLiteral("typeId")).toLongLong(&ok);
            if (!ok)
                return makeError(QStringLiteral("no type id"));
            return Args{typeId};
        }
    };
    explicit GoodsScreen(const Args &args) : typeId(args.typeId) {}
    const qint64 typeId;
};

class AboutScreen : public QLabel
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"about";
    using Args = NoRouteArgs;
};

void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
} // namespace

// The desktop navigator in a shown root window, its first screen in; the phone navigator stands
// alone.
class RoutesTest : public UiRootFixture
{
protected:
    void SetUp() override
    {
        UiRootFixture::SetUp();
        ENV::desktopMode = true;
        hostNavigator();
        nav = Routes::inst().navigatorKey();
        home = nav->top();
    }
    void TearDown() override
    {
        uiSeam().toast = nullptr;
        Routes::routesList.clear();
        ENV::desktopMode = true;
        UiRootFixture::TearDown();
    }
    // The phone navigator with its first screen.
    RouteNavigator *phone()
    {
        ENV::desktopMode = false;
        RouteNavigator *pages = PageRoutes::inst().navigatorKey();
        pages->resize(400, 300);
        pages->show();
        PageRoutes::inst().removeUntil(new QLabel("phone home"));
        return pages;
    }
    RouteNavigator *nav = nullptr;
    QWidget *home = nullptr;
};

TEST_F(RoutesTest, OneObjectPerLayout)
{
    EXPECT_EQ(&Routes::inst(), &Routes::inst());
    EXPECT_EQ(&Routes::inst(), static_cast<Routes *>(&FormRoutes::inst()));
    ENV::desktopMode = false;
    EXPECT_EQ(&Routes::inst(), static_cast<Routes *>(&PageRoutes::inst()));
    EXPECT_NE(PageRoutes::inst().navigatorKey(), FormRoutes::inst().navigatorKey());
}

// On the desktop a screen opened with `to` floats over the first screen, which stays the shown
// one; on the phone it is pushed. Either way it answers the value it is closed with.
TEST_F(RoutesTest, ToAnswersTheValueTheScreenIsClosedWith)
{
    for (const bool desktop : {true, false}) {
        SCOPED_TRACE(desktop ? "desktop" : "phone");
        RouteNavigator *stack = desktop ? nav : phone();
        QWidget *first = stack->top();
        auto *screen = new CloseScreen("picked");
        QPointer<QWidget> guard(screen);
        auto task = Routes::inst().to(screen);
        EXPECT_EQ(stack->top(), screen);
        EXPECT_EQ(stack->currentWidget(), desktop ? first : screen);
        EXPECT_EQ(stack->windowCount(), desktop ? 1 : 0);
        EXPECT_EQ(stack->depth(), 2);
        EXPECT_EQ(stack->routeNames().last(), "/CloseScreen");
        QTest::mouseClick(screen->button, Qt::LeftButton);
        EXPECT_EQ(QCoro::waitFor(std::move(task)).toString(), "picked");
        EXPECT_EQ(stack->depth(), 1);
        EXPECT_EQ(stack->top(), first);
        flushDeletes();
        EXPECT_TRUE(guard.isNull());

        // The root screen stays: there is nothing beneath it to go back to.
        EXPECT_FALSE(Routes::inst().back());
        EXPECT_EQ(stack->depth(), 1);
    }
}

// Before the first screen is in there is nothing to float over: `to` answers none at once.
TEST_F(RoutesTest, ToBeforeTheFirstScreenOpensNothing)
{
    Routes::resetForTest();
    QPointer<QWidget> screen = new CloseScreen("early");
    auto task = FormRoutes::inst().to(screen);
    ASSERT_TRUE(task.isReady());
    EXPECT_FALSE(QCoro::waitFor(std::move(task)).isValid());
    EXPECT_EQ(FormRoutes::inst().navigatorKey()->depth(), 0);
    EXPECT_TRUE(screen.isNull());
}

// The phone opens a name of the route table as a pushed screen (the desktop opens it as a tab:
// form_routes_test).
TEST_F(RoutesTest, ToNamedBuildsFromTheRouteTableOrTellsItIsMissing)
{
    RouteNavigator *pages = phone();
    QStringList toasts;
    uiSeam().toast = [&](const QString &m, int) { toasts << m; };
    QVariant seenArgs;
    Routes::routesList.insert("/GoodsForm", [&](QWidget *context, const QVariant &args) -> QWidget * {
        seenArgs = args;
        EXPECT_EQ(context, pages);
        return new CloseScreen("saved");
    });

    auto missing = Routes::inst().toNamed("NoSuchForm");
    EXPECT_FALSE(QCoro::waitFor(std::move(missing)).isValid());
    EXPECT_EQ(toasts, QStringList{QString::fromUtf8("模块没有找到或不支持在此处使用")});
    EXPECT_EQ(pages->depth(), 1);

    auto task = Routes::inst().toNamed("GoodsForm", QVariantMap{{"typeId", 4}});
    EXPECT_EQ(seenArgs.toMap().value("typeId").toInt(), 4);
    auto *screen = qobject_cast<CloseScreen *>(pages->currentWidget());
    ASSERT_TRUE(screen);
    EXPECT_EQ(pages->routeNames().last(), "/GoodsForm");
    QTest::keyClick(screen->button, Qt::Key_Space);
    EXPECT_EQ(QCoro::waitFor(std::move(task)).toString(), "saved");
}

// Code opens a screen by its type with typed arguments; names (from data) go through the route
// table, whose lines read the arguments, and open nothing for arguments the screen cannot take.
TEST_F(RoutesTest, TypedRoutesOpenUnderTheirNamesWithTheirArguments)
{
    QStringList toasts;
    uiSeam().toast = [&](const QString &m, int) { toasts << m; };
    Routes::setRoutes({routeOf<GoodsScreen>(), routeOf<AboutScreen>()});

    auto typed = Routes::inst().to<GoodsScreen>({.typeId = 7});
    auto *goods = qobject_cast<GoodsScreen *>(nav->top());
    ASSERT_TRUE(goods);
    EXPECT_EQ(goods->typeId, 7);
    EXPECT_EQ(nav->routeNames().last(), "/GoodsForm");
    ASSERT_TRUE(Routes::inst().back(QStringLiteral("done")));
    EXPECT_EQ(QCoro::waitFor(std::move(typed)).toString(), "done");

    RouteNavigator *pages = phone();
    struct NamedCase
    {
        const char *name;
        QVariant arguments;
        bool opens;
        qint64 typeId;
    };
    const NamedCase cases[] = {
        {"GoodsForm", QVariantMap{{"typeId", 4}}, true, 4},
        {"GoodsForm", QVariantMap{{"typeId", "four"}}, false, 0},
        {"GoodsForm", QVariant(), false, 0},
        {"about", QVariantMap{{"typeId", 4}}, true, 0},
    };
    for (const NamedCase &c : cases) {
        SCOPED_TRACE(c.name);
        toasts.clear();
        auto task = Routes::inst().toNamed(QString::fromLatin1(c.name), c.arguments);
        if (!c.opens) {
            EXPECT_FALSE(QCoro::waitFor(std::move(task)).isValid());
            EXPECT_EQ(toasts, QStringList{QString::fromUtf8("模块没有找到或不支持在此处使用")});
            EXPECT_EQ(pages->depth(), 1);
            continue;
        }
        EXPECT_TRUE(toasts.isEmpty());
        ASSERT_EQ(pages->depth(), 2);
        EXPECT_EQ(pages->routeNames().last(), QLatin1Char('/') + QString::fromLatin1(c.name));
        if (auto *screen = qobject_cast<GoodsScreen *>(pages->currentWidget()))
            EXPECT_EQ(screen->typeId, c.typeId);
        else
            EXPECT_TRUE(qobject_cast<AboutScreen *>(pages->currentWidget()));
        Routes::inst().back();
        QCoro::waitFor(std::move(task));
    }
}

TEST_F(RoutesTest, ReplaceAndRemoveUntil)
{
    // The desktop does not replace: it says so and opens nothing.
    QStringList toasts;
    uiSeam().toast = [&](const QString &m, int) { toasts << m; };
    QPointer<QWidget> refused = new CloseScreen("r");
    auto refusedTask = Routes::inst().replace(refused, "replaced");
    EXPECT_FALSE(QCoro::waitFor(std::move(refusedTask)).isValid());
    EXPECT_EQ(toasts, QStringList{QString::fromUtf8("桌面版不支持该调用！")});
    EXPECT_TRUE(refused.isNull());
    EXPECT_EQ(nav->depth(), 1);
    auto window = Routes::inst().to(new CloseScreen("w"));
    ASSERT_EQ(nav->windowCount(), 1);

    // The phone puts the new screen in the top one's place.
    RouteNavigator *pages = phone();
    auto *first = new CloseScreen("a");
    auto firstTask = Routes::inst().to(first);
    auto *second = new CloseScreen("b");
    auto secondTask = Routes::inst().replace(second, "replaced");
    EXPECT_EQ(QCoro::waitFor(std::move(firstTask)).toString(), "replaced");
    EXPECT_EQ(pages->depth(), 2);
    EXPECT_EQ(pages->currentWidget(), second);

    // Logging out: the login screen becomes the only screen; every screen beneath is closed.
    PageRoutes::inst().to(new CloseScreen("p1"));
    PageRoutes::inst().to(new CloseScreen("p2"));
    EXPECT_EQ(PageRoutes::inst().routeNames(),
              QStringList({"/QLabel", "/CloseScreen", "/CloseScreen", "/CloseScreen"}));
    auto *login = new LoginScreen();
    PageRoutes::inst().removeUntil(login);
    EXPECT_EQ(pages->depth(), 1);
    EXPECT_EQ(pages->currentWidget(), login);
    EXPECT_EQ(PageRoutes::inst().routeNames(), QStringList({"/LoginScreen"}));
    EXPECT_FALSE(QCoro::waitFor(std::move(secondTask)).isValid());

    // On the desktop the floating window goes with the main window.
    ENV::desktopMode = true;
    auto *desktopLogin = new LoginScreen();
    Routes::inst().removeUntil(desktopLogin);
    EXPECT_FALSE(QCoro::waitFor(std::move(window)).isValid());
    EXPECT_EQ(nav->depth(), 1);
    EXPECT_EQ(nav->currentWidget(), desktopLogin);
    EXPECT_EQ(nav->windowCount(), 0);
    EXPECT_TRUE(DialogRoute::openRoutes().isEmpty());
}

TEST_F(RoutesTest, ScreenThatDeletesItselfLeavesTheStack)
{
    for (const bool desktop : {true, false}) {
        SCOPED_TRACE(desktop ? "desktop" : "phone");
        RouteNavigator *stack = desktop ? nav : phone();
        auto *screen = new CloseScreen("x");
        auto task = Routes::inst().to(screen);
        delete screen;
        EXPECT_FALSE(QCoro::waitFor(std::move(task)).isValid());
        EXPECT_EQ(stack->depth(), 1);
        EXPECT_NE(stack->currentWidget(), nullptr);
        EXPECT_EQ(stack->windowCount(), 0);
        // The window's layer goes with the screen it showed.
        EXPECT_TRUE(DialogRoute::openRoutes().isEmpty());
    }
}

// The navigator's end deletes its route records by looking them up among its children, which
// also hold its layout: the lookup must find the records only.
TEST(RouteNavigatorTest, ChildLookupFindsOnlyTheRecords)
{
    RouteNavigator nav;
    nav.push(new QLabel("home"), "/home");
    nav.push(new QLabel("next"), "/next");
    ASSERT_NE(nav.layout(), nullptr);
    EXPECT_EQ(nav.findChildren<RouteRecord *>(Qt::FindDirectChildrenOnly).size(), 2);
}

#include "routes_test.moc"
