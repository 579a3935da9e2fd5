/*
 * Holds the main tabs of the phone home in one stack, with a tab bar under them and a drawer
 * behind them. A tab press goes through selectTab() to onPageChanged(), which records m_current;
 * the colours of the bar and the background are then derived from it. The constructor makes the
 * pages, while buildFrame() makes the widgets around them, so methods that events can reach
 * earlier check for a missing frame. Opening and closing the drawer just flips m_drawerOpen and
 * calls placeFrame(), which moves everything to match. The first onShow() also starts the printer,
 * push and password steps.
 */
#include "pages/home/home_navigator.h"

#include "model/cloud_print_model.h"
#include "model/firm.h"
#include "pages/bill/bill_list_page.h"
#include "pages/config/firm_info_page.h"
#include "pages/home/home_drawer.h"
#include "pages/home/home_page.h"
#include "pages/home/home_report_page.h"
#include "pages/login/reset_password_page.h"
#include "pages/mall/mall_desktop_page.h"
#include "services/mobile_printer.h"
#include "services/push_util.h"
#include "util/app_exit.h"
#include "util/state_notify.h"
#include "util/time_utils.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/tab_bar/page_label_bar/page_controller.h"
#include "widgets/theme/theme.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

constexpr int kTabBarHeight = 56;
constexpr int kDrawerMs = 300;
// The open drawer moves the page aside to this share of the width and shrinks it to the other.
constexpr double kDrawerShift = 0.75;
constexpr double kDrawerScale = 0.85;
const QColor kGreyTab = QColor::fromRgba(0xFFA5A5A5);
const QColor kMineColor = QColor::fromRgba(0xFF2979FF);
const QColor kReportColor = QColor::fromRgba(0xFFF4725C);
const QColor kDarkBar = QColor::fromRgba(0xFF272727);
const QString kShowDrawer = QStringLiteral("showHomeDrawer");
const QString kRefreshHome = QStringLiteral("refreshHomePage");

// Falls back to onPrimary when the theme leaves inversePrimary unset, so the result is not an
// invalid colour as long as onPrimary is set.
QColor inversePrimary()
{
    const auto &scheme = currentTheme().scheme;
    return scheme.inversePrimary.isValid() ? scheme.inversePrimary : scheme.onPrimary;
}

// A sheet over the page moved aside by the open drawer; a press on it closes the drawer.
class DrawerShade : public QWidget
{
public:
    DrawerShade(std::function<void()> onPress, QWidget *parent) : QWidget(parent), m_onPress(std::move(onPress))
    {
        setObjectName(QStringLiteral("homeDrawerShade"));
    }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        // Accepting the press ends it here; an ignored one would travel on to the frame and the
        // widgets around it.
        event->accept();
        m_onPress();
    }

private:
    std::function<void()> m_onPress;
};

} // namespace

HomeNavigator::HomeNavigator(QWidget *parent) : ScreenState(parent)
{
    setObjectName(QStringLiteral("homeNavigator"));
    setFocusPolicy(Qt::StrongFocus);
    m_homeTabs = new PageController(0, this);
    // Records and pages are parallel lists: entry i of one belongs to entry i of the other. A new
    // tab has to be added to both at the same place.
    m_records = {{QStringLiteral("首页"), 59097, QStringLiteral("home.png")}};
    m_navBack = RGB::deepPrimary;

    // initNavigator: the home colours on the bars and the other four tabs after the home page.
    ThemeEnv::setStatusBarColor(true);
    m_homePage = new HomePage(m_homeTabs);
    // The pages have no parent yet; they get one when buildFrame() puts them into the stack.
    m_pages << m_homePage << new BillListPage << new MallDesktopPage << new HomeReportPage << new FirmInfoPage;
    m_records << TabRecord{QStringLiteral("单据"), 59098} << TabRecord{QStringLiteral("商城"), 59102}
              << TabRecord{QStringLiteral("统计"), 59099} << TabRecord{QStringLiteral("我的"), 59314};

    StateNotify::inst().listen(kShowDrawer, this, [this](const QVariant &) { openDrawer(); });
    StateNotify::inst().listen(kRefreshHome, this, [this](const QVariant &) {
        refreshNavBackColor();
        redrawTabBar();
    });
    // The bars take the home colours again when the program comes back to the front.
    m_lifecycle = connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        // applyStatusBar is a hook that may be unset, and then there is nothing to colour.
        if (state != Qt::ApplicationActive || !ThemeEnv::applyStatusBar)
            return;
        if (auto style = ThemeEnv::statusBarStyle(m_current == 0, std::nullopt, false)) {
            style->navigationBar = currentTheme().dark ? kDarkBar : QColor(Qt::white);
            ThemeEnv::applyStatusBar(*style);
        }
    });
    refreshNavBackColor();
}

HomeNavigator::~HomeNavigator()
{
    // Only this navigator's own registrations go: a newer one that took the events over keeps them.
    StateNotify::inst().cancelOwn(kShowDrawer, this);
    StateNotify::inst().cancelOwn(kRefreshHome, this);
    AppRouteObserver::routeObserver().unsubscribe(this);
    disconnect(m_lifecycle);
    if (m_drawerAnimation)
        m_drawerAnimation->stop();
}

// Goes by place, counted from both ends. With five tabs, 0 takes the home colour, 4 and 3 their
// own colours or the dark bar in a dark theme, and 1 and 2 the general background. Moving a tab
// therefore changes its colour too.
QColor HomeNavigator::navBackColor(int index, int count)
{
    const bool dark = currentTheme().dark;
    if (index == 0)
        return inversePrimary();
    if (index == count - 1)
        return dark ? kDarkBar : kMineColor;
    if (index == count - 2)
        return dark ? kDarkBar : kReportColor;
    return currentTheme().general.scaffoldBackground;
}

QWidget *HomeNavigator::page(int index) const
{
    return m_pages.value(index);
}

QWidget *HomeNavigator::title()
{
    return nullptr;
}

void HomeNavigator::buildFrame(bool again)
{
    auto *root = makeRootColumn();
    // The content, the pages and the drawer are made once and survive a rebuild, so the pages keep
    // their state; a later call renews just the tab buttons and puts the content into the new root
    // column.
    if (!m_content) {
        m_content = new QWidget(this);
        m_content->setObjectName(QStringLiteral("homeNavigatorContent"));
        m_content->setAutoFillBackground(true);
        m_content->installEventFilter(this);

        // Made before the frame, so as an earlier sibling it lies beneath it and comes into view
        // when the frame moves aside.
        m_drawer = new HomeDrawer(m_content);

        m_frame = new QWidget(m_content);
        m_frame->setObjectName(QStringLiteral("homeNavigatorFrame"));
        m_frame->setAutoFillBackground(true);
        auto *column = new QVBoxLayout(m_frame);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        m_stack = new QStackedWidget;
        m_stack->setObjectName(QStringLiteral("homeNavigatorPages"));
        for (QWidget *page : std::as_const(m_pages))
            m_stack->addWidget(page);
        // A tab chosen before the stack existed is already in m_current and is shown from here on.
        m_stack->setCurrentIndex(m_current);
        column->addWidget(m_stack, 1);
        m_tabBar = new QWidget;
        m_tabBar->setObjectName(QStringLiteral("homeTabBar"));
        m_tabBar->setFixedHeight(kTabBarHeight);
        m_tabBar->setAutoFillBackground(true);
        column->addWidget(m_tabBar);
        // A child of the frame but not part of its column, so no layout sizes it; placeFrame()
        // finds it by its object name and lays it over the whole frame.
        auto *shade = new DrawerShade([this] { closeDrawer(); }, m_frame);
        shade->hide();
    }
    if (again) {
        // The tab titles are texts of the language in force.
        qDeleteAll(m_tabButtons);
        m_tabButtons.clear();
        // A widget takes only one layout, so the old one has to go before a new one is installed
        // on the bar. It does not own the buttons, which is why they are deleted separately.
        delete m_tabBar->layout();
    }
    auto *tabs = new QHBoxLayout(m_tabBar);
    tabs->setContentsMargins(0, 4, 0, 4);
    tabs->setSpacing(0);
    for (int i = 0; i < m_records.size(); ++i) {
        ExIconButton::Params p;
        p.icon = m_records[i].glyph;
        p.iconSize = 22;
        // Every button starts grey; redrawTabBar() marks the current one once all are made.
        p.text = buttonLabel(tt(m_records[i].title), TextStyle{11, QFont::Normal, kGreyTab});
        p.infoStyle = ButtonInfoStyle::CIT;
        p.padding = QMargins(0, 0, 0, 0);
        p.onPressed = [this, i] { selectTab(i); };
        auto *button = new ExIconButton(p);
        button->setObjectName(QStringLiteral("homeTab%1").arg(i));
        m_tabButtons << button;
        tabs->addWidget(button, 1);
    }
    redrawTabBar();
    refreshNavBackColor();
    root->addWidget(m_content);
    placeFrame();
}

void HomeNavigator::redrawTabBar()
{
    // The refresh event is listened to from the constructor on and can arrive before the first
    // buildFrame().
    if (!m_tabBar)
        return;
    QPalette pal = m_tabBar->palette();
    pal.setColor(QPalette::Window, currentTheme().general.card);
    m_tabBar->setPalette(pal);
    for (int i = 0; i < m_tabButtons.size(); ++i) {
        const bool current = i == m_current;
        const QColor colour = current ? currentTheme().primary : kGreyTab;
        m_tabButtons[i]->setIconColor(colour);
        m_tabButtons[i]->setText(
            buttonLabel(tt(m_records[i].title), TextStyle{11, current ? QFont::Bold : QFont::Normal, colour}));
        m_tabButtons[i]->setProperty("current", current);
    }
}

void HomeNavigator::selectTab(int index)
{
    // Refuses an index outside the pages, so m_current stays a valid place in both lists.
    if (index < 0 || index >= m_pages.size())
        return;
    if (m_stack)
        m_stack->setCurrentIndex(index);
    onPageChanged(index);
}

void HomeNavigator::onPageChanged(int index)
{
    m_current = index;
    if (index == 0)
        ThemeEnv::setStatusBarColor(true);
    refreshNavBackColor();
    redrawTabBar();
}

void HomeNavigator::refreshNavBackColor()
{
    m_navBack = navBackColor(m_current, int(m_records.size()));
    if (m_frame) {
        QPalette pal = m_frame->palette();
        pal.setColor(QPalette::Window, m_navBack);
        m_frame->setPalette(pal);
    }
    // The content takes the home colour whatever the tab, and it shows in the gaps above and below
    // the shrunken frame while the drawer is open.
    if (m_content) {
        QPalette pal = m_content->palette();
        pal.setColor(QPalette::Window, inversePrimary());
        m_content->setPalette(pal);
    }
}

// Each back press undoes one step: first to the home tab, then to the first of the home page's own
// tabs, and only from there does it count towards leaving the program.
void HomeNavigator::handleBack()
{
    if (m_current != 0) {
        selectTab(0);
        return;
    }
    // The position may be fractional during a swipe, so it is rounded: 0.4 counts as the first
    // tab, 0.6 as the second. No position counts as the first.
    if (m_homeTabs && std::lround(m_homeTabs->page().value_or(0)) != 0) {
        m_homeTabs->jumpToPage(0);
        return;
    }
    const QDateTime now = TimeUtils::now();
    // The window is in microseconds and msecsTo() in milliseconds, hence the factor: a gap of 1500
    // ms is compared as 1500000. With no earlier press the test fails and the hint below is shown.
    if (m_lastBack && m_lastBack->msecsTo(now) * 1000 <= kExitWindowUs) {
        uiDismissToasts();
        exitApp(0);
        return;
    }
    // A press after the window has passed starts a new one, so two presses close together are
    // needed each time.
    m_lastBack = now;
    uiToast(tt(QStringLiteral("再次点击返回退出APP")));
}

void HomeNavigator::openDrawer()
{
    // Before the frame is built a request to open is dropped, not remembered.
    if (m_drawerOpen || !m_frame)
        return;
    m_drawerOpen = true;
    placeFrame();
}

void HomeNavigator::closeDrawer()
{
    if (!m_drawerOpen)
        return;
    m_drawerOpen = false;
    placeFrame();
}

// With an area of 400 by 800 the open frame is 340 by 680 at x 300, y 60: centred in height, with
// its right part beyond the edge so that a strip of 100 pixels stays in view.
QRect HomeNavigator::frameRect(bool open) const
{
    const QRect area = m_content ? m_content->rect() : rect();
    if (!open)
        return area;
    const int w = int(area.width() * kDrawerScale);
    const int h = int(area.height() * kDrawerScale);
    return QRect(int(area.width() * kDrawerShift), (area.height() - h) / 2, w, h);
}

// Brings the drawer, the shade and the frame into line with m_drawerOpen. The first two switch at
// once; only the frame's geometry is animated. It can be called again at any time, since it works
// from the present state.
void HomeNavigator::placeFrame()
{
    if (!m_frame || !m_content)
        return;
    // Uses the same share as the frame's shift, so the open drawer ends exactly where the frame
    // begins.
    m_drawer->setGeometry(0, 0, int(m_content->width() * kDrawerShift), m_content->height());
    m_drawer->setVisible(m_drawerOpen);
    if (auto *shade = m_frame->findChild<QWidget *>(QStringLiteral("homeDrawerShade"), Qt::FindDirectChildrenOnly)) {
        // Taken before the animation starts: on opening, the frame still has its full size, so the
        // shade covers it all the way while it shrinks.
        shade->setGeometry(m_frame->rect());
        shade->setVisible(m_drawerOpen);
        shade->raise();
    }
    const QRect target = frameRect(m_drawerOpen);
    // An animation still running would go on writing its old target over the new one.
    if (m_drawerAnimation)
        m_drawerAnimation->stop();
    // The frame jumps straight to its place when nobody would see the movement, when it is already
    // there, or when it has had no size yet and would otherwise grow out of nothing.
    if (!isVisible() || m_frame->geometry() == target || m_frame->geometry().isEmpty()) {
        m_frame->setGeometry(target);
        return;
    }
    auto *animation = new QPropertyAnimation(m_frame, "geometry", this);
    animation->setDuration(kDrawerMs);
    animation->setEasingCurve(QEasingCurve::InOutCubic);
    // No start value is set, so the movement begins at the present geometry; a drawer closed
    // halfway through opening turns back from where it is.
    animation->setEndValue(target);
    m_drawerAnimation = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void HomeNavigator::resizeEvent(QResizeEvent *event)
{
    ScreenState::resizeEvent(event);
}

bool HomeNavigator::eventFilter(QObject *watched, QEvent *event)
{
    // The content gets its size from the layout, so its own resize is watched here rather than the
    // navigator's, at which moment the content may still have the old size.
    if (watched == m_content && event->type() == QEvent::Resize) {
        if (m_drawerAnimation)
            m_drawerAnimation->stop();
        // Setting the frame first makes placeFrame() find it already in place, so a resize is
        // followed at once without animation, and the shade is measured against the new size.
        m_frame->setGeometry(frameRect(m_drawerOpen));
        placeFrame();
    }
    return ScreenState::eventFilter(watched, event);
}

void HomeNavigator::keyPressEvent(QKeyEvent *event)
{
    // The system back key and the mouse's back button below share handleBack(). Both are accepted
    // so that the press is not handled a second time by a parent.
    if (event->key() == Qt::Key_Back) {
        handleBack();
        return event->accept();
    }
    ScreenState::keyPressEvent(event);
}

void HomeNavigator::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::BackButton) {
        handleBack();
        return event->accept();
    }
    ScreenState::mousePressEvent(event);
}

void HomeNavigator::onShow()
{
    // Runs at each show, while the matching unsubscribe is in the destructor.
    AppRouteObserver::routeObserver().subscribe(this, this);
    if (!m_systemInfoDone) {
        // Set before the start, so a further show while the password question is still open does
        // not ask it again.
        m_systemInfoDone = true;
        initSystemInfo(); // not awaited: its only wait is the password question
    }
}

void HomeNavigator::didPopNext()
{
    // The colours are chosen anew from the current tab, as a page that lay on top may have set its
    // own.
    ThemeEnv::setStatusBarColor(m_current == 0);
}

QCoro::Task<void> HomeNavigator::initSystemInfo()
{
    // Takes the focus from any input field before the steps below, so typing does not go on behind
    // the question.
    if (QWidget *focused = QApplication::focusWidget())
        focused->clearFocus();
    // The printer and push steps tell their own failures; the next step follows either way.
    CloudPrintModel::init();
    MobilePrinter::inst().initDevice();
    // Push registration is left out unless the firm's data asks for it; a missing firm or user id
    // is passed as 0.
    if (Firm::data.pushMsg)
        JPushUtils::registerUser(Firm::data.firmId.value_or(0), Firm::data.userId.value_or(0));
    uiDismissToasts();
    // Someone who already has a password is not asked, and the task ends without waiting.
    if (Firm::data.setPassword)
        co_return;
    // The navigator may be gone by the time the question is answered, and then a yes opens
    // nothing.
    const QPointer<HomeNavigator> self(this);
    const bool yes = co_await uiConfirm(tt(QStringLiteral("你还没有设置密码，现在立即设置吗？")));
    if (!self || !yes)
        co_return;
    (void)Routes::inst().to<ResetPasswordPage>();
}
