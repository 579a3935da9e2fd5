#pragma once

#include "widgets/route/app_route_observer.h"
#include "widgets/route/routes.h"
#include "widgets/screen/screen_state.h"

#include <QColor>
#include <QList>
#include <QStringView>

#include <qcoro/qcorotask.h>

class ExIconButton;
class LogoButton;
class MousePanScrollView;

// The firm and user centre: the firm's logo and name, the user's account name, the firm's public
// contact and trade, the light or dark theme, and the entries to help, feedback, the settings,
// the initialisation, the staff, the password, the about page, the cancellation and another
// login. It is the "我的" tab of the phone home and a floating window on the desktop. Every change
// reaches Firm::data once the server took it (the trade at once, put back when refused), so the
// other screens read it at their next redraw.
class FirmInfoPage : public ScreenState, public RouteAware
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"FirmInfoPage";
    using Args = NoRouteArgs;
    static constexpr int kTitleHeight = 90;
    static constexpr int kLogoSize = 70;
    static constexpr int kBandHeight = 120;
    static constexpr int kFadeHeight = 480;
    static constexpr int kWindowWidth = 450;
    static constexpr int kWindowHeight = 680;

    explicit FirmInfoPage(QWidget *parent = nullptr);
    ~FirmInfoPage() override;

    // The colour of the title bar, the band behind the content and the phone's status bar: dark
    // grey in the dark theme, blue otherwise. Read again at every redraw.
    static QColor pageColor();

    // The entries of the "系统功能" card, by object name, in their order.
    QList<ExIconButton *> functionButtons() const;
    MousePanScrollView *scrollView() const { return m_scroll; }
    LogoButton *logoButton() const { return m_logo; }

    // The actions of the entries.
    QCoro::Task<void> renameFirm();
    QCoro::Task<void> changeUserName();
    QCoro::Task<void> changeTel();
    QCoro::Task<void> changeTrade();
    void switchTheme();
    void openStaff();
    void switchAccount();

    void didPushNext() override;
    void didPopNext() override;
    // The floating window's size on the desktop; the content scrolls within it.
    QSize sizeHint() const override { return {kWindowWidth, kWindowHeight}; }

protected:
    QCoro::Task<void> initData() override;
    QWidget *title() override;
    void buildFrame(bool again) override;

private:
    QWidget *buildHeader();
    QWidget *buildContent();
    QWidget *buildFunctions();
    QWidget *buildOthers();
    // Whether the page is what its screen shows (on the phone home: its tab is the chosen one).
    bool chosenOnItsScreen() const;
    // Redraws when the page has been drawn and is still there.
    void redraw();

    QWidget *m_frame = nullptr;
    MousePanScrollView *m_scroll = nullptr;
    LogoButton *m_logo = nullptr;
};
