/*
 * Draws a coloured side panel whose whole content is thrown away and made again by build(). The
 * constructor sets up an empty layout, listens for the refresh event and builds once; each later
 * event runs build() again, which picks up the current language and firm data. The entries hold no
 * state: each runs a static method or opens a route by name. The background is not part of the
 * content but painted by paintEvent().
 */
#include "pages/home/home_drawer.h"

#include "model/firm.h"
#include "model/login_model.h"
#include "pages/config/feed_back_page.h"
#include "pages/home/about_page.h"
#include "pages/login/leave_account.h"
#include "util/env.h"
#include "util/prefs.h"
#include "util/state_notify.h"
#include "util/translate.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/button/logo_button.h"
#include "widgets/dialog/wechat_service_dialog.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"
#include "widgets/route/routes.h"
#include "widgets/theme/theme.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <functional>

namespace {

const QString kRefreshEvent = QStringLiteral("refreshHomeDrawer");
constexpr int kSettingsGlyph = 0xE8B8;
constexpr int kStaffGlyph = 0xE7EF;
constexpr int kHelpGlyph = 0xE8FD;
constexpr int kFeedbackGlyph = 0xE87F;
constexpr int kWechatGlyph = 0xE0B7;
constexpr int kAboutGlyph = 0xE88E;
constexpr int kSwitchGlyph = 0xE879;
constexpr int kLogoSize = 70;
constexpr double kEntryTextSize = 14.2;
// The firm's agent id that stands for no agent.
constexpr qint64 kNoAgent = 0;

// Read from the theme at each paint, so a changed colour needs a repaint and no rebuild.
QColor drawerColor()
{
    return currentTheme().scheme.inversePrimary;
}

// One entry: a white glyph and the translated label in a row.
ExIconButton *entry(const QString &name, int glyph, const QString &label, std::function<void()> action)
{
    ExIconButton::Params p;
    p.icon = glyph;
    p.iconSize = 20;
    p.iconColor = QColor(Qt::white);
    // The label arrives already translated and is fixed in the button, so a change of language
    // shows after the next build().
    p.text = buttonLabel(label, TextStyle{kEntryTextSize, QFont::Normal, QColor(Qt::white)});
    p.infoStyle = ButtonInfoStyle::RIT;
    p.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    p.padding = QMargins(20, 12, 20, 12);
    p.overlayColor = QColor(255, 255, 255, 30);
    p.onPressed = std::move(action);
    auto *button = new ExIconButton(p);
    button->setObjectName(name);
    return button;
}

// Opens a page by its registered name, so this code needs no header of that page. The name must
// match the route table exactly; the compiler cannot check it.
void toNamed(const char *route)
{
    Routes::inst().toNamed(QString::fromLatin1(route));
}

} // namespace

HomeDrawer::HomeDrawer(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("homeDrawer"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Registered with this as the owner, which lets the destructor withdraw exactly this drawer's
    // listener and leave one that a newer drawer has put in its place.
    StateNotify::inst().listen(kRefreshEvent, this, [this](const QVariant &) { build(); });
    build();
}

HomeDrawer::~HomeDrawer()
{
    StateNotify::inst().cancelOwn(kRefreshEvent, this);
}

bool HomeDrawer::showsWechatService()
{
    // Asked anew in each build(), so the customer service entry comes or goes with the firm's data
    // at the next refresh.
    return Firm::data.agentId == kNoAgent;
}

void HomeDrawer::openAbout()
{
    Routes::inst().to<AboutPage>();
}

void HomeDrawer::openFeedback()
{
    Routes::inst().to<FeedBackPage>();
}

void HomeDrawer::openWechatService()
{
    WechatService::openWechatServiceDialog();
}

void HomeDrawer::switchAccount()
{
    leaveAccount();
}

void HomeDrawer::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), drawerColor());
}

void HomeDrawer::build()
{
    // Null on the first build, which delete accepts. Deleting the old content also takes it out of
    // the layout and destroys the logo and the entries in it, so a pointer got from logo() is good
    // only until the next build.
    delete m_content;
    ++m_builds;
    m_content = new QWidget;
    auto *column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 40, 0, 20);
    column->setSpacing(0);
    m_logo = new LogoButton(kLogoSize, kLogoSize, true);
    m_logo->setObjectName(QStringLiteral("drawerLogo"));
    column->addWidget(m_logo, 0, Qt::AlignHCenter);
    column->addSpacing(20);

    // Only the entries go into this inner widget, which becomes the scrolling part. The logo above
    // and the account switch below are added to the outer column and stay in place on a low
    // screen.
    auto *list = new QWidget;
    auto *entries = new QVBoxLayout(list);
    entries->setContentsMargins(0, 0, 0, 0);
    entries->setSpacing(0);
    entries->addWidget(entry(QStringLiteral("drawerSysConfig"), kSettingsGlyph, tt(QStringLiteral("系统设置")),
                             [] { toNamed("SysConfigPage"); }));
    entries->addWidget(entry(QStringLiteral("drawerStaff"), kStaffGlyph, tt(QStringLiteral("员工管理")),
                             [] { toNamed("OwnerListPage"); }));
    entries->addWidget(entry(QStringLiteral("drawerHelp"), kHelpGlyph, tt(QStringLiteral("帮助中心")),
                             [] { toNamed("HelpCenterPage"); }));
    entries->addWidget(
        entry(QStringLiteral("drawerFeedback"), kFeedbackGlyph, tt(QStringLiteral("意见反馈")), &openFeedback));
    if (showsWechatService())
        entries->addWidget(
            entry(QStringLiteral("drawerWechat"), kWechatGlyph, tt(QStringLiteral("微信客服")), &openWechatService));
    entries->addWidget(entry(QStringLiteral("drawerAbout"), kAboutGlyph, tt(QStringLiteral("关于我们")), &openAbout));
    // On a tall screen the spare height gathers below the last entry instead of spreading the
    // entries apart.
    entries->addStretch(1);
    auto *scroll = new MousePanScrollView(list);
    scroll->setObjectName(QStringLiteral("drawerEntries"));
    // An unfilled list does not cover the drawer's own colour. This is set after the list has been
    // handed to the scroll view, since a Qt scroll area turns the filling on for the widget it is
    // given.
    list->setAutoFillBackground(false);
    // The stretch of 1 gives the scrolling part all the height left over, which keeps the account
    // switch at the bottom.
    column->addWidget(scroll, 1);
    column->addWidget(
        entry(QStringLiteral("drawerSwitchAccount"), kSwitchGlyph, tt(QStringLiteral("切换账号")), &switchAccount));
    layout()->addWidget(m_content);
}
