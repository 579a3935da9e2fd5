#include "util/env.h"
#include "widgets/route/app_route_observer.h"
#include "widgets/route/routes.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QVBoxLayout>

namespace {
// Writes what it hears under its name.
class Listener : public RouteAware
{
public:
    Listener(QString name, QStringList &log) : m_name(std::move(name)), m_log(log) {}
    void didPush() override { m_log << m_name + ":push"; }
    void didPop() override { m_log << m_name + ":pop"; }
    void didPushNext() override { m_log << m_name + ":pushNext"; }
    void didPopNext() override { m_log << m_name + ":popNext"; }

private:
    QString m_name;
    QStringList &m_log;
};

// A screen with a part deep inside it.
struct Screen
{
    QWidget *widget = new QWidget;
    QLabel *inner = new QLabel(QStringLiteral("part"));
    Screen()
    {
        auto *lay = new QVBoxLayout(widget);
        auto *box = new QWidget;
        (new QVBoxLayout(box))->addWidget(inner);
        lay->addWidget(box);
    }
};
} // namespace

class RouteObserverTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ENV::desktopMode = true;
        Routes::resetForTest();
        AppRouteObserver::routeObserver().observe(Routes::inst().navigatorKey());
        Routes::inst().removeUntil(home.widget);
    }
    void TearDown() override
    {
        Routes::resetForTest();
        ENV::desktopMode = true;
    }
    Screen home;
    QStringList log;
};

// The subscriber of the covered screen hears the push and the pop over it; the subscriber of the
// closed screen hears its own pop. A part inside a screen subscribes for that screen.
TEST_F(RouteObserverTest, CoveredScreenHearsPushAndPopOverIt)
{
    Listener homeListener(QStringLiteral("home"), log);
    AppRouteObserver::routeObserver().subscribe(&homeListener, home.inner);
    EXPECT_EQ(log, QStringList{QStringLiteral("home:push")});

    Screen next;
    Routes::inst().to(next.widget);
    Listener nextListener(QStringLiteral("next"), log);
    AppRouteObserver::routeObserver().subscribe(&nextListener, next.widget);
    AppRouteObserver::routeObserver().subscribe(&nextListener, next.widget); // once only
    ASSERT_TRUE(Routes::inst().back());
    EXPECT_EQ(log, (QStringList{"home:push", "home:pushNext", "next:push", "next:pop", "home:popNext"}));
}

// Replacing the top screen reports nothing: the screen beneath stays covered (the phone layout;
// the desktop one does not replace).
TEST_F(RouteObserverTest, ReplacingTheTopReportsNothing)
{
    ENV::desktopMode = false;
    AppRouteObserver::routeObserver().observe(PageRoutes::inst().navigatorKey());
    Screen phoneHome;
    PageRoutes::inst().removeUntil(phoneHome.widget);
    Screen over;
    PageRoutes::inst().to(over.widget);
    Listener homeListener(QStringLiteral("home"), log);
    AppRouteObserver::routeObserver().subscribe(&homeListener, phoneHome.widget);
    log.clear();
    PageRoutes::inst().replace(new QLabel(QStringLiteral("other")));
    EXPECT_TRUE(log.isEmpty());
    PageRoutes::inst().back();
    EXPECT_EQ(log, QStringList{QStringLiteral("home:popNext")});
}

// A subscriber that is gone, or that unsubscribed, hears nothing more.
TEST_F(RouteObserverTest, GoneOrUnsubscribedHearsNothing)
{
    auto gone = std::make_unique<Listener>(QStringLiteral("gone"), log);
    Listener left(QStringLiteral("left"), log);
    AppRouteObserver::routeObserver().subscribe(gone.get(), home.widget);
    AppRouteObserver::routeObserver().subscribe(&left, home.widget);
    gone.reset();
    AppRouteObserver::routeObserver().unsubscribe(&left);
    EXPECT_FALSE(AppRouteObserver::routeObserver().isSubscribed(&left));
    log.clear();
    Routes::inst().to(new QLabel(QStringLiteral("over")));
    Routes::inst().back();
    EXPECT_TRUE(log.isEmpty());
}
