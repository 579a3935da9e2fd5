/*
 * Draws the firm and user page, a coloured title bar with the logo above a scrolled column of
 * cards, and runs the edits started from it. Each drawing copies texts from Firm::data into new
 * widgets, so a change shows only after redraw() has thrown the frame away and built it again. The
 * text edits share askFirmText, which prompts and sends; the caller then stores the accepted text
 * and redraws. The trade is stored before it is sent and restored on refusal. The edits are
 * coroutines that can outlast the page, so they hold it through a QPointer and test that before
 * drawing.
 */
#include "pages/config/firm_info_page.h"

#include "model/firm.h"
#include "pages/home/about_page.h"
#include "pages/login/leave_account.h"
#include "util/env.h"
#include "util/language.h"
#include "util/soft_assert.h"
#include "util/state_notify.h"
#include "util/translate.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/button/logo_button.h"
#include "widgets/card/card_panel.h"
#include "widgets/card/ex_icon.h"
#include "widgets/card/ex_tile.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/wechat_service_dialog.h"
#include "widgets/list/list_sheet.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Both colours are ARGB with the alpha byte at FF. pageColor() reads them with fromRgba, which
// keeps that byte, so the bar and the band are opaque.
constexpr QRgb kLightPageColor = 0xFF2979FF;
constexpr QRgb kDarkPageColor = 0xFF272727;
constexpr int kMenuGlyph = 0xE5D2;
constexpr int kCloseGlyph = 0xE6F3;
constexpr int kThemeGlyph = 0xE3A9;
constexpr int kEditGlyph = 0xE3C9;
constexpr int kArrowGlyph = 59148;
constexpr int kMargin = 10;
constexpr int kLogoBorder = 3;
constexpr int kEndSpace = 80;
constexpr double kCardOpacity = 0.9;
constexpr double kHeadingSize = 18;
constexpr double kSectionSize = 14.2;
constexpr double kCaptionSize = 12;
constexpr double kRowTitleSize = 14.2;
constexpr double kRowSubSize = 12;

// initData listens under this name and the destructor cancels under it, so both have to use the
// same constant. The value published with it is ignored.
const QString kRefreshHome = QStringLiteral("refreshHomePage");

QColor textColor()
{
    return currentTheme().components.textColor;
}

// The cards stand translucent on the band and the fade.
QColor cardColor()
{
    // The theme's colour is copied first; setting the alpha on the copy leaves the theme itself
    // untouched.
    QColor c = currentTheme().general.card;
    c.setAlphaF(kCardOpacity);
    return c;
}

// Opens the screen registered under name over the current one: a floating window on the desktop
// (where the routes' toNamed would open a work-area tab), a pushed page on the phone.
void openNamed(const QString &name)
{
    // A name for which no screen can be built gives null, and the tap then does nothing.
    QWidget *screen = Routes::inst().buildNamed(name);
    if (!screen)
        return;
    (void)Routes::inst().to(screen);
}

// Asks for a new text of the firm record and sends it as the member field of the update; the text
// the server accepted, or none. An empty text is sent only when emptySent.
QCoro::Task<std::optional<QString>> askFirmText(QString title, QString current, bool emptySent,
                                                std::optional<QString> Firm::FirmUpdate::*field)
{
    // The parameters are taken by value because the coroutine still needs them after it has been
    // suspended in the dialog, when a caller's temporaries would be gone.
    InputDialogArgs args;
    args.iniValue = std::move(current);
    const std::optional<QString> text = co_await showInputDialog(title, args);
    // No value means the dialog was left without an answer, which is different from an empty
    // answer. With emptySent false both end here; with it true an empty text goes on to the server
    // and can clear the field.
    if (!text || (text->isEmpty() && !emptySent))
        co_return std::nullopt;
    // The pointer to member selects the one field to fill, so the same function serves the name,
    // the user name and the contact. The other fields of the update stay as constructed.
    Firm::FirmUpdate update;
    update.*field = *text;
    if (!co_await Firm::updateFirm(std::move(update)))
        co_return std::nullopt; // the request has told the user
    // Reached only after the server accepted the text, so a caller may write a returned value to
    // Firm::data without further checks.
    co_return text;
}

// The band of the page colour under the title bar and, below it, its fade into the background.
class FirmBackground : public QWidget
{
public:
    FirmBackground() { setObjectName(QStringLiteral("firmInfoBackground")); }

protected:
    // The order matters: the plain background covers everything, then the band is laid over its
    // top 120 pixels and the fade over the next 480, from y 120 to 600. The colours are read at
    // each paint. In the desktop window of 680, less the title bar of 90, some 590 remain, so the
    // last 10 pixels of the fade fall outside.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const QColor page = FirmInfoPage::pageColor();
        const QColor back = currentTheme().page.pageBackground;
        p.fillRect(rect(), back);
        p.fillRect(QRect(0, 0, width(), FirmInfoPage::kBandHeight), page);
        QLinearGradient fade(0, FirmInfoPage::kBandHeight, 0, FirmInfoPage::kBandHeight + FirmInfoPage::kFadeHeight);
        fade.setColorAt(0, page);
        fade.setColorAt(1, back);
        p.fillRect(QRect(0, FirmInfoPage::kBandHeight, width(), FirmInfoPage::kFadeHeight), fade);
    }
};

// The round frame around the logo, in the theme's highlight colour.
class LogoFrame : public QWidget
{
public:
    explicit LogoFrame(QWidget *logo)
    {
        setObjectName(QStringLiteral("firmInfoLogoFrame"));
        // The frame is the logo plus the border on both sides, 70 + 2 * 3 = 76. The margins set
        // below equal the border, so the logo never covers the ring.
        const int side = FirmInfoPage::kLogoSize + 2 * kLogoBorder;
        setFixedSize(side, side);
        auto *l = new QVBoxLayout(this);
        l->setContentsMargins(kLogoBorder, kLogoBorder, kLogoBorder, kLogoBorder);
        l->addWidget(logo);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPen pen(currentTheme().general.highlight, kLogoBorder);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        // A pen is centred on the outline it draws. Moving the outline in by half the pen, 1.5 of
        // 3 pixels, keeps the whole ring within the widget; without it the outer half would be
        // clipped at the edges.
        const qreal half = kLogoBorder / 2.0;
        p.drawEllipse(QRectF(rect()).adjusted(half, half, -half, -half));
    }
};

// Used for the title bar's buttons; the glyph is white in both themes because the bar is coloured,
// not the plain background.
ExIconButton *glyphButton(int glyph, const QString &name, std::function<void()> onPressed)
{
    ExIconButton::Params p;
    p.icon = glyph;
    p.iconSize = 24;
    p.iconColor = QColor(Qt::white);
    p.onPressed = std::move(onPressed);
    auto *b = new ExIconButton(std::move(p));
    b->setObjectName(name);
    return b;
}

} // namespace

FirmInfoPage::FirmInfoPage(QWidget *parent) : ScreenState(parent)
{
    setObjectName(QStringLiteral("FirmInfoPage"));
}

// Takes back the two registrations made in initData, both of which refer to this page and must not
// be called once it is gone.
FirmInfoPage::~FirmInfoPage()
{
    StateNotify::inst().cancel(kRefreshHome, this);
    AppRouteObserver::routeObserver().unsubscribe(this);
}

// Evaluated at each call and never stored. The title bar copies the colour into its palette when
// it is built, so a change of theme needs a rebuild and not just a repaint.
QColor FirmInfoPage::pageColor()
{
    return QColor::fromRgba(ENV::darkMode ? kDarkPageColor : kLightPageColor);
}

// Finds the card by its object name, so the list is empty until the frame has been built. The
// pointers belong to the current frame and dangle after the next redraw; callers should ask again
// instead of keeping them.
QList<ExIconButton *> FirmInfoPage::functionButtons() const
{
    QList<ExIconButton *> out;
    if (QWidget *card = findChild<QWidget *>(QStringLiteral("firmInfoFunctions")))
        out = card->findChildren<ExIconButton *>(QString(), Qt::FindChildrenRecursively);
    return out;
}

QCoro::Task<void> FirmInfoPage::initData()
{
    ThemeEnv::setStatusBarColor(true, pageColor());
    // The handler goes through redraw(), which does nothing before the first frame, so a notice
    // that comes early is harmless.
    StateNotify::inst().listen(kRefreshHome, this, [this](const QVariant &) { redraw(); });
    AppRouteObserver::routeObserver().subscribe(this, this);
    co_return;
}

// Climbs to the ancestor that sits directly in a RouteNavigator, or to the topmost widget if there
// is none. isVisibleTo then asks whether the page would show if that screen did, so the answer
// holds even while another screen covers it. When the page is itself the screen there is no tab to
// consider and the result is true.
bool FirmInfoPage::chosenOnItsScreen() const
{
    const QWidget *screen = this;
    while (screen->parentWidget() && !qobject_cast<RouteNavigator *>(screen->parentWidget()))
        screen = screen->parentWidget();
    return screen == this || isVisibleTo(screen);
}

// Behind another tab of the phone home the navigator colours the bar for that one.
void FirmInfoPage::didPushNext()
{
    if (chosenOnItsScreen())
        ThemeEnv::setStatusBarColor(false, pageColor());
}

// Colours the status bar again after the screen above has gone, as that screen may have set its
// own colour.
void FirmInfoPage::didPopNext()
{
    if (chosenOnItsScreen())
        ThemeEnv::setStatusBarColor(true, pageColor());
}

QWidget *FirmInfoPage::title()
{
    return plainLabel(tt(QStringLiteral("我的")), kSectionSize, Qt::white);
}

// Before the first frame there is nothing to replace, and that first frame will read the current
// data anyway.
void FirmInfoPage::redraw()
{
    if (frameBuilt())
        rebuild();
}

// On a rebuild the old frame is deleted with all its children, the scroll view and the logo among
// them. m_scroll and m_logo are assigned anew further down, so nothing may use them in between.
void FirmInfoPage::buildFrame(bool again)
{
    if (again)
        delete m_frame;
    auto *root = makeRootColumn();
    m_frame = new QWidget;
    m_frame->setObjectName(QStringLiteral("firmInfoFrame"));
    auto *column = new QVBoxLayout(m_frame);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader());

    auto *background = new FirmBackground;
    auto *backLayout = new QVBoxLayout(background);
    backLayout->setContentsMargins(0, 0, 0, 0);
    QWidget *content = buildContent();
    m_scroll = new MousePanScrollView(content);
    m_scroll->setObjectName(QStringLiteral("firmInfoScroll"));
    // The band and the fade show through the scrolled content.
    content->setAutoFillBackground(false);
    backLayout->addWidget(m_scroll);
    // The stretch of 1 gives the background all the height that the fixed title bar leaves.
    column->addWidget(background, 1);
    root->addWidget(m_frame, 1);
}

QWidget *FirmInfoPage::buildHeader()
{
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("firmInfoTitleBar"));
    // At a height of 90 the logo's frame of 76 keeps 7 pixels free above and below.
    bar->setFixedHeight(kTitleHeight);
    bar->setAutoFillBackground(true);
    QPalette pal = bar->palette();
    pal.setColor(QPalette::Window, pageColor());
    bar->setPalette(pal);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(kMargin, 0, kMargin, 0);
    row->setSpacing(0);

    QWidget *leading = nullptr;
    // The floating desktop window needs a way to close, so its left button goes back. On the phone
    // the page is a tab of the home screen, and the same place opens the home drawer through two
    // notices, shown first and then refreshed.
    if (ENV::desktopMode) {
        leading = glyphButton(kCloseGlyph, QStringLiteral("firmInfoCloseButton"), [] { Routes::inst().back(); });
    } else {
        leading = glyphButton(kMenuGlyph, QStringLiteral("firmInfoDrawerButton"), [] {
            StateNotify::inst().publish(QStringLiteral("showHomeDrawer"));
            StateNotify::inst().publish(QStringLiteral("refreshHomeDrawer"));
        });
    }
    auto *theme = glyphButton(kThemeGlyph, QStringLiteral("firmInfoThemeButton"), [this] { switchTheme(); });
    // The two sides take the same room, so that the logo stands in the middle.
    const int side = qMax(leading->sizeHint().width(), theme->sizeHint().width());
    leading->setFixedWidth(side);
    theme->setFixedWidth(side);

    m_logo = new LogoButton(kLogoSize, kLogoSize, true);
    m_logo->setObjectName(QStringLiteral("firmInfoLogo"));
    row->addWidget(leading, 0, Qt::AlignVCenter);
    row->addStretch(1);
    row->addWidget(new LogoFrame(m_logo), 0, Qt::AlignCenter);
    row->addStretch(1);
    row->addWidget(theme, 0, Qt::AlignVCenter);
    return bar;
}

// The heading and the first section title are white because they lie over the coloured band when
// the page is scrolled to the top; the second section title uses the theme's text colour as it
// comes further down the fade.
QWidget *FirmInfoPage::buildContent()
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("firmInfoContent"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(kMargin, kMargin, kMargin, 0);
    column->setSpacing(0);

    // The firm name; a tap renames the firm.
    ExIconButton::Params heading;
    // The name is copied into the label here, so a rename shows only after a redraw.
    heading.text = buttonLabel(QStringLiteral("  ") + Firm::data.firmName,
                               TextStyle{kHeadingSize, QFont::Bold, QColor(Qt::white)});
    heading.icon = kEditGlyph;
    heading.iconSize = 16;
    heading.iconColor = QColor(Qt::white);
    heading.infoStyle = ButtonInfoStyle::RTI;
    heading.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    heading.onPressed = [this] { renameFirm(); };
    auto *name = new ExIconButton(std::move(heading));
    name->setObjectName(QStringLiteral("firmInfoHeading"));
    column->addWidget(name, 0, Qt::AlignLeft);
    column->addSpacing(12);

    auto *functions = plainLabel(tt(QStringLiteral("系统功能")), kSectionSize, Qt::white, QFont::Bold);
    functions->setContentsMargins(5, 0, 0, 6);
    column->addWidget(functions);
    column->addWidget(buildFunctions());
    column->addSpacing(16);
    auto *others = plainLabel(tt(QStringLiteral("其它")), kSectionSize, textColor(), QFont::Bold);
    others->setContentsMargins(5, 0, 0, 6);
    column->addWidget(others);
    column->addWidget(buildOthers());
    column->addSpacing(kEndSpace);
    // Takes up spare height when the window is taller than the content; without it the cards and
    // labels would be pulled apart.
    column->addStretch(1);
    return content;
}

QWidget *FirmInfoPage::buildFunctions()
{
    // The caption is kept as source text and translated when its button is made, so each rebuild
    // uses the current language. The line break in it makes the two lines.
    struct Entry
    {
        const char *name;
        int glyph;
        const char *caption;
        std::function<void()> tap;
    };
    const auto button = [](const Entry &e) {
        ExIconButton::Params p;
        p.icon = e.glyph;
        p.iconSize = 30;
        p.iconColor = RGB::primary;
        p.infoStyle = ButtonInfoStyle::CIT;
        // The source texts are plain char strings holding UTF-8, hence fromUtf8 here, while the
        // object names are ASCII and go through fromLatin1.
        auto *caption = plainLabel(tt(QString::fromUtf8(e.caption)), kCaptionSize, textColor());
        caption->setAlignment(Qt::AlignCenter);
        // Both lines stay whole: the caption does not give way to the glyph.
        caption->setMinimumHeight(caption->sizeHint().height());
        p.text = caption;
        p.onPressed = e.tap;
        p.padding = QMargins(4, 10, 4, 10);
        auto *b = new ExIconButton(std::move(p));
        b->setObjectName(QString::fromLatin1(e.name));
        return b;
    };
    // This list is not const because the third entry is added by condition. With an agentId other
    // than 0 it keeps two entries and the row's third place stays empty.
    QList<Entry> first{
        {"firmInfoHelp", 0xE8FD, "软件使用视频\n帮助中心", [] { openNamed(QStringLiteral("HelpCenterPage")); }},
        {"firmInfoFeedback", 0xE87F, "软件使用\n建议和反馈", [] { openNamed(QStringLiteral("FeedBackPage")); }},
    };
    // Customer service of the maker only for a firm that no agent serves.
    if (Firm::data.agentId == 0)
        first << Entry{"firmInfoWechat", 0xE0B7, "在线微信\n客服支持",
                       [] { (void)WechatService::openWechatServiceDialog(); }};
    const QList<Entry> second{
        {"firmInfoSysConfig", 0xE8B8, "软件全局\n设置", [] { openNamed(QStringLiteral("SysConfigPage")); }},
        {"firmInfoAccountInit", 59051, "清空数据\n账套初始化", [] { openNamed(QStringLiteral("AccountInitPage")); }},
        {"firmInfoStaff", 0xE7EF, "邀请更多同事\n来共用", [this] { openStaff(); }},
    };
    // Entries beyond the third would not be drawn, so a new one needs a row of its own. For two
    // entries the loop adds two buttons and then a stretch of the same weight, which keeps each
    // button a third of the width.
    const auto line = [&](const QList<Entry> &entries) {
        auto *row = new QWidget;
        auto *h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(0);
        // Three places a row, so that the buttons of both rows line up.
        for (int i = 0; i < 3; ++i) {
            if (i < entries.size())
                h->addWidget(button(entries[i]), 1);
            else
                h->addStretch(1);
        }
        return row;
    };
    auto *card = new CardPanel({.children = {line(first), line(second)},
                                .axis = FlexAxis::column,
                                .crossAxisAlignment = CrossAxisAlignment::stretch,
                                .padding = QMargins(0, 6, 0, 6),
                                .borderRadius = CornerRadii::all(10),
                                .color = cardColor()});
    card->setObjectName(QStringLiteral("firmInfoFunctions"));
    return card;
}

QWidget *FirmInfoPage::buildOthers()
{
    // Unlike the caption of the function buttons, the title is a finished QString, because some
    // titles carry values of the firm's record. The subtitle is still source text and is
    // translated in the loop below.
    struct Entry
    {
        const char *name;
        int glyph;
        QString title;
        const char *subTitle;
        std::function<void()> tap;
    };
    // The entries copy the values out of this record, so the rows do not follow later changes by
    // themselves. A missing contact becomes an empty string and the row then ends at the colon.
    const FirmData &firm = Firm::data;
    const QString colon = tt(QStringLiteral("："));
    const QList<Entry> entries{
        {"firmInfoPassword", 0xE897, tt(QStringLiteral("修改密码")), "修改您的登录密码",
         [] { openNamed(QStringLiteral("ResetPasswordPage")); }},
        {"firmInfoUserName", 0xE7FD, firm.userName, "修改您的账号名称", [this] { changeUserName(); }},
        {"firmInfoTel", 0xE0B0, tt(QStringLiteral("联系方式")) + colon + firm.tel.value_or(QString()),
         "对外联系方式，常用于微信小程序商城", [this] { changeTel(); }},
        {"firmInfoTrade", 0xE77F,
         tt(QStringLiteral("所属行业")) + colon + Language::trans(firm.tradeName.value_or(QString())),
         "切换属于您的行业和软件特性", [this] { changeTrade(); }},
        {"firmInfoAbout", 0xE88E, tt(QStringLiteral("关于我们")), "了解版本更新历史及其它信息",
         [] { (void)Routes::inst().to<AboutPage>(); }},
        {"firmInfoCancel", 0xE872, tt(QStringLiteral("注销商户")), "注销你的商户。所有账号将再也无法使用",
         [] { openNamed(QStringLiteral("CancelRegisterPage")); }},
        {"firmInfoSwitch", 0xE879, tt(QStringLiteral("切换账号")), "回到登录界面，重新登录，刷新信息",
         [this] { switchAccount(); }},
    };
    QList<QWidget *> rows;
    for (const Entry &e : entries) {
        auto *face = new QWidget;
        auto *h = new QHBoxLayout(face);
        h->setContentsMargins(12, 8, 8, 8);
        h->setSpacing(12);
        h->addWidget(new ExIcon(e.glyph, 22, textColor()));
        auto *tile = new ExTile({.title = e.title,
                                 .subTitle = tt(QString::fromUtf8(e.subTitle)),
                                 .trailing = new ExIcon(kArrowGlyph, 20, currentTheme().page.secondaryText),
                                 .titleStyle = TextStyle{kRowTitleSize, QFont::Normal, textColor()}});
        // The subtitle's size follows the user's font scale: at a scale of 1.5 the 12 becomes 18.
        tile->subTitleLabel()->setFont(sysFont(kRowSubSize * ENV::fontScale));
        h->addWidget(tile, 1);
        ExIconButton::Params p;
        p.text = face;
        // The face takes the whole row, so that the arrow stands at its end.
        p.alignment = Qt::Alignment();
        // The face already has its own margins of 8 to 12 pixels; padding on the button would add
        // to them.
        p.padding = QMargins();
        p.onPressed = e.tap;
        auto *row = new ExIconButton(std::move(p));
        row->setObjectName(QString::fromLatin1(e.name));
        rows << row;
    }
    auto *card = new CardPanel({.children = rows,
                                .axis = FlexAxis::column,
                                .crossAxisAlignment = CrossAxisAlignment::stretch,
                                .padding = QMargins(0, 4, 0, 4),
                                .borderRadius = CornerRadii::all(10),
                                .color = cardColor()});
    card->setObjectName(QStringLiteral("firmInfoOthers"));
    return card;
}

// The tap handler drops the returned task, but the coroutine runs on to its end, even if the page
// is closed while the dialog or the request is open.
QCoro::Task<void> FirmInfoPage::renameFirm()
{
    const QPointer<FirmInfoPage> self(this);
    // Any text counts, an empty one too.
    const std::optional<QString> text = co_await askFirmText(tt(QStringLiteral("请输入您的公司名或机构名")),
                                                             Firm::data.firmName, true, &Firm::FirmUpdate::name);
    if (!text)
        co_return;
    // Stored whether or not the page still exists, since the server already has the new name, and
    // before publishSession so that the session goes out with it.
    Firm::data.firmName = *text;
    // The mail sender's name is the firm's: the session follows the rename at once.
    Firm::publishSession();
    if (self)
        self->redraw();
}

QCoro::Task<void> FirmInfoPage::changeUserName()
{
    const QPointer<FirmInfoPage> self(this);
    // An account keeps a name: an empty one is not sent.
    const std::optional<QString> text =
        co_await askFirmText(tt(QStringLiteral("请输入名称")), Firm::data.userName, false, &Firm::FirmUpdate::userName);
    // No value covers a cancelled dialog, an empty name and a refused request alike; in each case
    // the old name stays.
    if (!text)
        co_return;
    Firm::data.userName = *text;
    if (self)
        self->redraw();
}

// An empty contact is accepted, which lets the user remove it. It is then stored as an empty
// string and not as a missing value; the row shows both the same way.
QCoro::Task<void> FirmInfoPage::changeTel()
{
    const QPointer<FirmInfoPage> self(this);
    const std::optional<QString> text = co_await askFirmText(
        tt(QStringLiteral("请输入您商户的联系方式")), Firm::data.tel.value_or(QString()), true, &Firm::FirmUpdate::tel);
    if (!text)
        co_return;
    Firm::data.tel = *text;
    if (self)
        self->redraw();
}

// Loads the trades, lets the user pick one from a sheet, asks for confirmation, and only then
// changes anything. Leaving either dialog ends the coroutine with Firm::data untouched.
QCoro::Task<void> FirmInfoPage::changeTrade()
{
    const QPointer<FirmInfoPage> self(this);
    co_await Firm::loadTradeList();
    // The sheet is not opened for a page that was closed during the loading.
    if (!self)
        co_return;
    // A copy, so that the index chosen in the sheet still points at the row the user saw even if
    // the shared list is loaded again meanwhile. The builder holds its own copy for the same
    // reason.
    const QList<SysTradeData> trades = Firm::tradeList;
    ListSheetArgs sheet;
    sheet.itemCount = int(trades.size());
    sheet.builder = [trades](int index) -> QWidget * {
        auto *row = new QWidget;
        row->setObjectName(QStringLiteral("firmInfoTradeRow"));
        auto *column = new QVBoxLayout(row);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        auto *divider = new QWidget;
        divider->setFixedHeight(1);
        divider->setAutoFillBackground(true);
        QPalette pal = divider->palette();
        pal.setColor(QPalette::Window, currentTheme().general.divider);
        divider->setPalette(pal);
        column->addWidget(divider);
        auto *name = plainLabel(Language::trans(trades.value(index).name), kRowTitleSize, textColor());
        name->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        name->setContentsMargins(15, 12, 15, 12);
        column->addWidget(name);
        return row;
    };
    auto *head =
        plainLabel(tt(QStringLiteral("切换行业会改变行业特性，请谨慎选择你的行业")), kSectionSize, textColor());
    head->setAlignment(Qt::AlignCenter);
    head->setWordWrap(true);
    head->setContentsMargins(15, 10, 15, 10);
    sheet.titleWidget = head;
    const std::optional<int> index = co_await showListSheet(SheetPosition::bottom, std::move(sheet));
    // The sheet gives no value when it is closed without a choice. The range check protects the
    // access by index that follows.
    if (!index || *index < 0 || *index >= trades.size())
        co_return;
    const SysTradeData chosen = trades[*index];
    const QString current = Language::trans(Firm::data.tradeName.value_or(QString()));
    ConfirmDialogArgs confirm;
    confirm.textAlign = Qt::AlignLeft;
    const bool yes = co_await showConfirmDialog(
        ttArgs(QStringLiteral("修改后会导致各类特性进行改变，确认修改你商户所属行业从【%s】为【%s】吗？"),
               {current, Language::trans(chosen.name)}),
        confirm);
    if (!yes)
        co_return;
    // Shown at once; put back when the server does not take it, so that the page and the login
    // state never show a trade the firm does not have.
    const Required<qint64> oldId = Firm::data.tradeId;
    // The name is saved together with the id, each in its own wrapper type, so that a trade that
    // was not set before is restored as not set.
    const std::optional<QString> oldName = Firm::data.tradeName;
    Firm::data.tradeId = chosen.id.get();
    Firm::data.tradeName = chosen.name;
    if (self)
        self->redraw();
    // The page may be closed during this wait. What follows works on Firm::data, so a refusal is
    // undone with or without the page.
    const bool accepted = co_await Firm::updateFirmTrade(chosen.id.get());
    if (accepted)
        co_return;
    // A later change made meanwhile stays.
    if (Firm::data.tradeId.optional() != chosen.id.optional() || Firm::data.tradeName != chosen.name)
        co_return;
    // Reached only if the stored trade is still the one this call set. If trade 2 was sent and the
    // user chose 3 before the refusal came, the check above finds 3 and leaves it alone.
    Firm::data.tradeId = oldId;
    Firm::data.tradeName = oldName;
    if (self)
        self->redraw();
}

void FirmInfoPage::switchTheme()
{
    ThemeProvider *provider = ThemeProvider::inst();
    ERP_ASSERT(provider, return );
    // The theme is switched first because the status bar and the redraw below read their colours
    // from the theme state as they run.
    provider->setTheme(ENV::darkMode ? ThemeMode::Light : ThemeMode::Dark);
    ThemeEnv::setStatusBarColor(true, pageColor());
    redraw();
}

void FirmInfoPage::openStaff()
{
    if (!ENV::desktopMode) {
        openNamed(QStringLiteral("OwnerListPage"));
        return;
    }
    // The staff module opens in its work-area tab, under the window that goes.
    TabContent staff = FormRoutes::named(QStringLiteral("OwnerListForm"));
    QWidget *form = staff.form();
    Routes::inst().back();
    if (form)
        FormRoutes::inst().toTab(std::move(staff), QStringLiteral("OwnerListPage"));
}

void FirmInfoPage::switchAccount()
{
    leaveAccount();
}
