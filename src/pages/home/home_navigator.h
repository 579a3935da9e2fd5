#pragma once

#include "widgets/route/app_route_observer.h"
#include "widgets/route/routes.h"
#include "widgets/screen/screen_state.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QStringView>

#include <qcoro/qcorotask.h>

#include <optional>

class ExIconButton;
class HomePage;
class PageController;
class QPropertyAnimation;
class QStackedWidget;

// The home of the phone layout, which an accepted phone login opens and under which every other
// phone page is pushed: five pages behind a bottom tab bar (home, bills, shop, statistics, mine)
// and the side drawer. The back button never leaves the screen by itself: it goes back to the
// home page, then to the home page's first view, and only a second press within 2 seconds
// leaves the program. After the first frame it sets up the printers, the push messages and asks
// for a password when the user has none.
class HomeNavigator : public ScreenState, public RouteAware
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"HomeNavigator";
    using Args = NoRouteArgs;

    static constexpr int kTabCount = 5;
    // A second back press at most this long after the first leaves the program.
    static constexpr qint64 kExitWindowUs = 2'000'000;

    explicit HomeNavigator(QWidget *parent = nullptr);
    ~HomeNavigator() override;

    // The background of the page frame behind the tab with index of count tabs.
    static QColor navBackColor(int index, int count);

    int currentPage() const { return m_current; }
    QColor navBackColor() const { return m_navBack; }
    // The controller of the home page's six views.
    PageController *homeTabs() const { return m_homeTabs; }
    HomePage *homePage() const { return m_homePage; }
    QWidget *page(int index) const;
    ExIconButton *tabButton(int index) const { return m_tabButtons.value(index); }
    QWidget *drawer() const { return m_drawer; }
    bool drawerOpen() const { return m_drawerOpen; }

    // A tap on tab index: its page at once, without animation.
    void selectTab(int index);
    // What the back button does.
    void handleBack();
    void openDrawer();
    void closeDrawer();

    void requestBack() override { handleBack(); }
    void didPopNext() override;

protected:
    QWidget *title() override;
    void buildFrame(bool again) override;
    void onShow() override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct TabRecord
    {
        QString title; // untranslated
        int glyph = 0;
        QString iconSet; // the tab's picture set; only the home tab names one
    };

    void onPageChanged(int index);
    void refreshNavBackColor();
    void redrawTabBar();
    void placeFrame();
    QRect frameRect(bool open) const;
    QCoro::Task<void> initSystemInfo();

    QList<TabRecord> m_records;
    PageController *m_homeTabs = nullptr;
    HomePage *m_homePage = nullptr;
    QList<QWidget *> m_pages;
    int m_current = 0;
    QColor m_navBack;
    std::optional<QDateTime> m_lastBack;
    bool m_systemInfoDone = false;

    QWidget *m_content = nullptr; // the drawer and the frame over it
    QWidget *m_drawer = nullptr;
    QWidget *m_frame = nullptr;
    QStackedWidget *m_stack = nullptr;
    QWidget *m_tabBar = nullptr;
    QList<ExIconButton *> m_tabButtons;
    bool m_drawerOpen = false;
    QPointer<QPropertyAnimation> m_drawerAnimation;
    QMetaObject::Connection m_lifecycle; // the application's life cycle, watched while this lives
};
