#include "util/env.h"
#include "util/ui_seam.h"
#include "widgets/route/routes.h"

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

class RoutesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ENV::desktopMode = true;
        Routes::resetForTest();
        nav = Routes::inst().navigatorKey();
        nav->resize(400, 300);
        nav->show();
        Routes::inst().to(new QLabel("home"));
    }
    void TearDown() override
    {
        uiSeam().toast = nullptr;
        Routes::routesList.clear();
        Routes::resetForTest();
        ENV::desktopMode = true;
    }
    RouteNavigator *nav = nullptr;
};

TEST_F(RoutesTest, OneObjectPerLayout)
{
    EXPECT_EQ(&Routes::inst(), &Routes::inst());
    EXPECT_EQ(&Routes::inst(), static_cast<Routes *>(&FormRoutes::inst()));
    ENV::desktopMode = false;
    EXPECT_EQ(&Routes::inst(), static_cast<Routes *>(&PageRoutes::inst()));
    EXPECT_NE(PageRoutes::inst().navigatorKey(), FormRoutes::inst().navigatorKey());
}

TEST_F(RoutesTest, ToAnswersTheValueTheScreenIsClosedWith)
{
    auto *screen = new CloseScreen("picked");
    QPointer<QWidget> guard(screen);
    auto task = Routes::inst().to(screen);
    EXPECT_EQ(nav->currentWidget(), screen);
    EXPECT_EQ(nav->depth(), 2);
    QTest::mouseClick(screen->button, Qt::LeftButton);
    EXPECT_EQ(QCoro::waitFor(std::move(task)).toString(), "picked");
    EXPECT_EQ(nav->depth(), 1);
    flushDeletes();
    EXPECT_TRUE(guard.isNull());

    // The root screen stays: there is nothing beneath it to go back to.
    EXPECT_FALSE(Routes::inst().back());
    EXPECT_EQ(nav->depth(), 1);
}

TEST_F(RoutesTest, ToNamedBuildsFromTheRouteTableOrTellsItIsMissing)
{
    QStringList toasts;
    uiSeam().toast = [&](const QString &m, int) { toasts << m; };
    QVariant seenArgs;
    Routes::routesList.insert("/GoodsForm", [&](QWidget *context, const QVariant &args) -> QWidget * {
        seenArgs = args;
        EXPECT_EQ(context, nav);
        return new CloseScreen("saved");
    });

    auto missing = Routes::inst().toNamed("NoSuchForm");
    EXPECT_FALSE(QCoro::waitFor(std::move(missing)).isValid());
    EXPECT_EQ(toasts, QStringList{QString::fromUtf8("模块没有找到或不支持在此处使用")});
    EXPECT_EQ(nav->depth(), 1);

    auto task = Routes::inst().toNamed("GoodsForm", QVariantMap{{"typeId", 4}});
    EXPECT_EQ(seenArgs.toMap().value("typeId").toInt(), 4);
    auto *screen = qobject_cast<CloseScreen *>(nav->currentWidget());
    ASSERT_TRUE(screen);
    EXPECT_EQ(nav->routeNames().last(), "/GoodsForm");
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
    auto *goods = qobject_cast<GoodsScreen *>(nav->currentWidget());
    ASSERT_TRUE(goods);
    EXPECT_EQ(goods->typeId, 7);
    EXPECT_EQ(nav->routeNames().last(), "/GoodsForm");
    ASSERT_TRUE(Routes::inst().back(QStringLiteral("done")));
    EXPECT_EQ(QCoro::waitFor(std::move(typed)).toString(), "done");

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
            EXPECT_EQ(nav->depth(), 1);
            continue;
        }
        EXPECT_TRUE(toasts.isEmpty());
        ASSERT_EQ(nav->depth(), 2);
        EXPECT_EQ(nav->routeNames().last(), QLatin1Char('/') + QString::fromLatin1(c.name));
        if (auto *screen = qobject_cast<GoodsScreen *>(nav->currentWidget()))
            EXPECT_EQ(screen->typeId, c.typeId);
        else
            EXPECT_TRUE(qobject_cast<AboutScreen *>(nav->currentWidget()));
        Routes::inst().back();
        QCoro::waitFor(std::move(task));
    }
}

TEST_F(RoutesTest, ReplaceAndRemoveUntil)
{
    auto *first = new CloseScreen("a");
    auto firstTask = Routes::inst().to(first);
    auto *second = new CloseScreen("b");
    auto secondTask = Routes::inst().replace(second, "replaced");
    EXPECT_EQ(QCoro::waitFor(std::move(firstTask)).toString(), "replaced");
    EXPECT_EQ(nav->depth(), 2);
    EXPECT_EQ(nav->currentWidget(), second);

    // Logging out: the login screen becomes the only screen; every screen beneath is closed.
    ENV::desktopMode = false;
    RouteNavigator *pages = PageRoutes::inst().navigatorKey();
    PageRoutes::inst().to(new CloseScreen("p1"));
    PageRoutes::inst().to(new CloseScreen("p2"));
    EXPECT_EQ(PageRoutes::inst().routeNames(), QStringList({"/CloseScreen", "/CloseScreen"}));
    auto *login = new LoginScreen();
    PageRoutes::inst().removeUntil(login);
    EXPECT_EQ(pages->depth(), 1);
    EXPECT_EQ(pages->currentWidget(), login);
    EXPECT_EQ(PageRoutes::inst().routeNames(), QStringList({"/LoginScreen"}));

    ENV::desktopMode = true;
    Routes::inst().removeUntil(new LoginScreen());
    EXPECT_FALSE(QCoro::waitFor(std::move(secondTask)).isValid());
    EXPECT_EQ(nav->depth(), 1);
}

TEST_F(RoutesTest, ScreenThatDeletesItselfLeavesTheStack)
{
    auto *screen = new CloseScreen("x");
    auto task = Routes::inst().to(screen);
    delete screen;
    EXPECT_FALSE(QCoro::waitFor(std::move(task)).isValid());
    EXPECT_EQ(nav->depth(), 1);
    EXPECT_NE(nav->currentWidget(), nullptr);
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
