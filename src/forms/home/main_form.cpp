#include "forms/home/main_form.h"

#include "forms/home/desktop_warn_widget.h"
#include "forms/home/flow_widget.h"
#include "forms/home/help_widget.h"
#include "forms/home/home_tab_view.h"
#include "forms/home/left_menu_widget.h"
#include "forms/home/right_block_widget.h"
#include "forms/home/top_total_widget.h"
#include "forms/login/login_form.h"
#include "model/firm.h"
#include "model/login_model.h"
#include "network/server_area.h"
#include "pages/config/firm_info_page.h"
#include "pages/home/home_search_page.h"
#include "services/upgrade_util.h"
#include "util/app_exit.h"
#include "util/json.h"
#include "util/language.h"
#include "util/prefs.h"
#include "util/state_notify.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/button/logo_button.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/wechat_service_dialog.h"
#include "widgets/display/language_select.h"
#include "widgets/layout/box_decoration.h"
#include "widgets/media/load_image.h"
#include "widgets/route/routes.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"
#include "widgets/toast/toast.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {
const QString kRefreshHomePage = QStringLiteral("refreshHomePage");

constexpr int kSearchGlyph = 59260;
constexpr int kSupportGlyph = 0xE311;
constexpr int kThemeGlyph = 0xE3A9;
constexpr int kSettingsGlyph = 59309;
constexpr int kLogoutGlyph = 0xE879;

// The home tab's left column: a card rounded on every corner but the top-left one, which meets
// the tab strip.
class HomePanel : public QWidget
{
public:
    explicit HomePanel(QWidget *parent = nullptr) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        paintBoxDecoration(p, QRectF(rect()), {.color = currentTheme().general.card, .radius = {0, 10, 10, 10}});
    }
};

// The home tab. A language switch builds its blocks again, so that each shows its texts in the
// new language (their figures are asked for again).
class HomeTab : public QWidget
{
public:
    HomeTab()
    {
        setObjectName(QStringLiteral("homeTab"));
        fill();
    }

protected:
    void changeEvent(QEvent *event) override
    {
        if (event->type() == QEvent::LanguageChange) {
            // Gone at once, so that the language change reaches only the new blocks.
            qDeleteAll(findChildren<QWidget *>(Qt::FindDirectChildrenOnly));
            delete layout();
            fill();
        }
        QWidget::changeEvent(event);
    }

private:
    void fill()
    {
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);

        auto *panel = new HomePanel(this);
        panel->setObjectName(QStringLiteral("homePanel"));
        auto *column = new QVBoxLayout(panel);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        // Whether the totals show is decided as the blocks are made.
        if (Firm::data.admin)
            column->addWidget(new TopTotalWidget(panel));
        column->addWidget(new FlowWidget(panel), 1);
        column->addSpacing(10);
        column->addWidget(new HelpWidget(panel));
        row->addWidget(panel, 1);
        row->addWidget(new RightBlockWidget(this));
    }
};

// The buttons of the title bar are as high as the title strip leaves room for: a taller one is cut
// at the strip's edge, its glyph or flag with it.
constexpr int kTitleGlyph = 18;
constexpr int kTitleButtonPadding = 3; // applied twice: round the face and round the glyph
constexpr int kTitleButtonSide = kTitleGlyph + 4 * kTitleButtonPadding;
constexpr double kTitleFlagWidth = 30;
constexpr double kTitleFlagHeight = 20;
const QMargins kTitleFlagPadding(8, 5, 8, 5);

ExIconButton *titleButton(const char *name, int glyph, const QString &tooltip, std::function<void()> onPressed)
{
    const ThemeData &theme = currentTheme();
    const int pad = kTitleButtonPadding;
    auto *button = new ExIconButton({.icon = glyph,
                                     .onPressed = std::move(onPressed),
                                     .padding = QMargins(pad, pad, pad, pad),
                                     .iconPadding = QMargins(0, 0, 0, 0),
                                     .iconSize = kTitleGlyph,
                                     .color = theme.components.textColor,
                                     .backgroundColor = theme.general.card,
                                     .borderRadius = CornerRadii::all(kTitleButtonSide / 2.0),
                                     .tooltip = tooltip});
    button->setObjectName(QString::fromLatin1(name));
    return button;
}
} // namespace

MainForm::MainForm(QWidget *parent) : WindowState(parent)
{
    setObjectName(QStringLiteral("mainForm"));
    addFormTabs();
    StateNotify::inst().listen(kRefreshHomePage, this, [this](const QVariant &) { redraw(); });
}

MainForm::~MainForm()
{
    StateNotify::inst().cancel(kRefreshHomePage, this);
}

HomeTabView *MainForm::tabView() const
{
    return m_tabView;
}

void MainForm::addFormTabs()
{
    auto controller = std::make_unique<FormTabController>();
    controller->add(
        new HomeTab, [] { return tt(QStringLiteral("首页")) + QStringLiteral("  "); }, false);
    FormRoutes::setFormTabController(std::move(controller));
    m_tabView = new HomeTabView(this);
}

QWidget *MainForm::title()
{
    const ThemeData &theme = currentTheme();
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("mainTitleBar"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(10, 0, 10, 0);
    row->setSpacing(0);

    auto *logo = new LogoButton(18, 18, false, bar);
    logo->setObjectName(QStringLiteral("firmLogo"));
    // The firm centre has no other way in on the desktop: it floats over the window, and a click
    // beside it closes it.
    logo->setOnTap([] { (void)Routes::inst().to<FirmInfoPage>({}, {.barrierDismissible = true}); });
    row->addWidget(logo);
    row->addSpacing(15);
    auto *name = new ExIconButton({.text = plainLabel(Firm::data.firmName, 15, theme.components.textColor, QFont::Bold),
                                   .onPressed = [this] { renameFirm(); },
                                   .padding = QMargins(4, 2, 4, 2)},
                                  bar);
    name->setObjectName(QStringLiteral("firmName"));
    row->addWidget(name);
    row->addStretch(1);

    row->addWidget(new DesktopWarnWidget(bar));
    row->addSpacing(15);
    // The flag of the language in use, at the height of the round buttons beside it, on a face of
    // the same fill.
    auto *flagRow = new QWidget;
    auto *flagLayout = new QHBoxLayout(flagRow);
    flagLayout->setContentsMargins(kTitleFlagPadding);
    auto *flag = new LoadAssetImage(LanguageSelect::flagAsset(Language::currLan().flag), kTitleFlagWidth,
                                    kTitleFlagHeight, ImageFit::contain);
    flag->setObjectName(QStringLiteral("languageFlag"));
    flagLayout->addWidget(flag, 0, Qt::AlignCenter);
    auto *language = new LanguageSelect({.child = flagRow}, bar);
    language->setObjectName(QStringLiteral("languageSelect"));
    language->button()->setBackgroundColor(theme.general.card);
    row->addWidget(language);
    row->addSpacing(5);
    row->addWidget(titleButton("homeSearch", kSearchGlyph, QString(), [] {
        Routes::inst().to(new HomeSearchPage);
    }));
    row->addSpacing(5);
    if (Firm::data.agentId == 0) {
        row->addWidget(titleButton("onlineSupport", kSupportGlyph, QString(),
                                   [] { WechatService::openWechatServiceDialog(); }));
        row->addSpacing(5);
    }
    row->addWidget(titleButton("themeSwitch", kThemeGlyph, tt(QStringLiteral("切换暗黑模式和白色模式")), [] {
        if (ThemeProvider *provider = ThemeProvider::inst())
            provider->setTheme(currentTheme().dark ? ThemeMode::Light : ThemeMode::Dark);
    }));
    row->addSpacing(10);
    row->addWidget(titleButton("sysConfig", kSettingsGlyph, tt(QStringLiteral("系统设置")), [] {
        if (QWidget *page = Routes::inst().buildNamed(QStringLiteral("SysConfigPage")))
            Routes::inst().to(page);
    }));
    return bar;
}

QWidget *MainForm::body()
{
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("mainBody"));
    auto *row = new QHBoxLayout(body);
    row->setContentsMargins(0, currentTheme().page.windowTitleHeight, 5, 0);
    row->setSpacing(0);
    row->addWidget(new LeftMenuWidget(body));
    row->addSpacing(2);
    auto *column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The one tab view lives as long as the window, so a redraw keeps every open form.
    m_tabView->setParent(body);
    column->addWidget(m_tabView, 1);
    m_tabView->show();
    column->addWidget(statusBar());
    row->addLayout(column, 1);
    return body;
}

QWidget *MainForm::statusBar()
{
    const ThemeData &theme = currentTheme();
    const QColor color = theme.components.textColor;
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("mainStatusBar"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(10, 4, 10, 4);
    row->setSpacing(0);
    const QString colon = tt(QStringLiteral("："));
    auto *area = plainLabel(tt(QStringLiteral("区域")) + colon + tt(ServerArea::currArea().title), 12, color);
    area->setObjectName(QStringLiteral("statusArea"));
    auto *shop = plainLabel(tt(QStringLiteral("机构")) + colon + Firm::data.shopName, 12, color);
    shop->setObjectName(QStringLiteral("statusShop"));
    auto *user = plainLabel(tt(QStringLiteral("操作员")) + colon + Firm::data.userName, 12, color);
    user->setObjectName(QStringLiteral("statusUser"));
    auto *logout = new ExIconButton(
        {.icon = kLogoutGlyph,
         .text = plainLabel(QStringLiteral("  ") + tt(QStringLiteral("退出登录")), 12, color),
         .onPressed = [this] { this->logout(); },
         .padding = QMargins(4, 2, 4, 2),
         .iconPadding = QMargins(0, 0, 0, 0),
         .iconSize = 14,
         .color = color,
         .infoStyle = ButtonInfoStyle::RIT,
         .tooltip = tt(QStringLiteral("退出当前登录账号，删除记住的密码，重新登录"))},
        bar);
    logout->setObjectName(QStringLiteral("logoutButton"));
    row->addWidget(area);
    row->addSpacing(25);
    row->addWidget(shop);
    row->addSpacing(25);
    row->addWidget(user);
    row->addSpacing(15);
    row->addWidget(logout);
    row->addStretch(1);
    return bar;
}

void MainForm::redraw()
{
    if (!frameBuilt())
        return;
    // Out of the old body before it goes.
    m_tabView->setParent(this);
    m_tabView->applyTheme();
    rebuild();
}

void MainForm::followLanguage()
{
    // The title bar, the left menu and the status bar are made again in the new language; the
    // tab view stays, and its tabs and forms follow the change on their own.
    redraw();
}

void MainForm::onShow()
{
    if (QWidget *focused = QApplication::focusWidget())
        focused->clearFocus();
    UpgradeUtil::checkAppUpgrade(); // not awaited: it offers the update on its own
    ToastHost::dismissAll();
}

void MainForm::onWindowClose()
{
    // A main window already replaced (waiting for deletion) asks nothing.
    if (isMounted())
        closeWindow();
}

QCoro::Task<void> MainForm::closeWindow()
{
    if (UpgradeUtil::installStarted()) {
        exitApp(0);
        co_return;
    }
    // A second close request while the question is open adds no second question.
    if (m_closing)
        co_return;
    m_closing = true;
    QPointer<MainForm> self(this);
    const bool yes = co_await showConfirmDialog(tt(QStringLiteral("确认退出系统吗？")));
    if (!self)
        co_return;
    m_closing = false;
    if (!yes)
        co_return;
    const QWidget *w = window();
    Prefs::getInstance().putObject(QStringLiteral("windowPosition"),
                                   Json{{"width", double(w->width())},
                                        {"height", double(w->height())},
                                        {"x", double(w->x())},
                                        {"y", double(w->y())}});
    exitApp(0);
}

QCoro::Task<void> MainForm::renameFirm()
{
    if (m_renaming)
        co_return;
    m_renaming = true;
    QPointer<MainForm> self(this);
    InputDialogArgs args;
    args.iniValue = Firm::data.firmName;
    args.maxLength = 50;
    const std::optional<QString> name =
        co_await showInputDialog(tt(QStringLiteral("请输入您的公司名或机构名")), std::move(args));
    if (self)
        m_renaming = false;
    if (!name)
        co_return;
    const bool done = co_await Firm::updateFirm({.name = *name});
    if (!done)
        co_return;
    Firm::data.firmName = *name;
    Firm::publishSession();
    if (self)
        self->redraw();
}

void MainForm::logout()
{
    Prefs &prefs = Prefs::getInstance();
    prefs.putBool(QStringLiteral("rememberState"), false);
    prefs.putString(QStringLiteral("password"), QString());
    // The remembered token pair would let the next request in without a login: it goes too.
    LoginModel::forgetTokenPair();
    if (uiSeam().toLogin)
        uiSeam().toLogin();
    else
        Routes::inst().removeUntil(new LoginForm);
}
