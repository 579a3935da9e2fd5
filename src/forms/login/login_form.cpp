#include "forms/login/login_form.h"

#include "util/app_exit.h"
#include "forms/home/main_form.h"
#include "forms/home/select_trade_form.h"
#include "forms/login/login_sms_form.h"
#include "forms/login/register_form.h"
#include "forms/login/reset_pass_form.h"
#include "model/firm.h"
#include "model/login_model.h"
#include "network/server_area.h"
#include "util/device_utils.h"
#include "util/env.h"
#include "util/json.h"
#include "util/language.h"
#include "util/prefs.h"
#include "util/seam_timer.h"
#include "util/translate.h"
#include "util/translate_fix.h"
#include "widgets/area/select_server_area_widget.h"
#include "widgets/area/server_area_select.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/card/ex_icon.h"
#include "widgets/dialog/dialog_env.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/wechat_service_dialog.h"
#include "widgets/display/language_select.h"
#include "widgets/editor/text_editor.h"
#include "widgets/layout/box_decoration.h"
#include "widgets/layout/layout_builder.h"
#include "widgets/list/bottom_data_sheet.h"
#include "widgets/list/list_sheet.h"
#include "widgets/media/load_image.h"
#include "widgets/route/routes.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"
#include "widgets/toast/toast.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

using namespace Layouting;
using LoginRules::AccountMode;

namespace {

constexpr int kAccountGlyph = 0xE6E5;
constexpr int kAccountsGlyph = 0xE79A;
constexpr int kRememberOnGlyph = 0xE729;
constexpr int kRememberOffGlyph = 0xE775;
constexpr int kServiceGlyph = 0xE7B3;

constexpr int kCardWidth = 320;
constexpr int kCardHeight = 420;
constexpr int kCardShadow = 12; // room around the card for its shadow
constexpr int kDemoGap = 10;    // between the card's title and the demo choice under it
constexpr int kPasswordRowHeight = 50;

// The window's background: the cover picture over a diagonal gradient of the primary colours.
class LoginBackground : public QWidget
{
public:
    explicit LoginBackground(QWidget *parent = nullptr) : QWidget(parent)
    {
        auto *cover = new LoadAssetImage(QStringLiteral("login/pc_log_back"), std::nullopt, std::nullopt,
                                         ImageFit::cover, QStringLiteral("webp"), this);
        cover->setAttribute(Qt::WA_TransparentForMouseEvents);
        cover->lower();
        m_cover = cover;
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const ThemeData &theme = currentTheme();
        QPainter p(this);
        QLinearGradient g(rect().topLeft(), rect().bottomRight());
        g.setColorAt(0, theme.primary);
        g.setColorAt(1, theme.deepPrimary);
        p.fillRect(rect(), g);
    }
    // The picture is made as large as it is: it follows the window's size instead.
    void resizeEvent(QResizeEvent *) override
    {
        m_cover->setFixedSize(size());
        m_cover->move(0, 0);
    }

private:
    QWidget *m_cover;
};

// The login card: rounded, card-coloured, with a soft shadow in the room around it.
class LoginCard : public QWidget
{
public:
    explicit LoginCard(QWidget *parent = nullptr) : QWidget(parent)
    {
        setFixedSize(kCardWidth + 2 * kCardShadow, kCardHeight + 2 * kCardShadow);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const ThemeData &theme = currentTheme();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        paintBoxDecoration(p, QRectF(rect()).adjusted(kCardShadow, kCardShadow, -kCardShadow, -kCardShadow),
                           {.color = theme.general.card,
                            .radius = CornerRadii::all(10),
                            .shadows = {BoxShadow{QColor(0, 0, 0, 40), 12, QPointF(0, 2)}}});
    }
};

QString accountHint()
{
    return Language::currLan().code == QLatin1String("zh_CN") ? tt(QStringLiteral("输入手机号或邮箱地址"))
                                                              : tt(QStringLiteral("输入邮箱地址"));
}

// The codes of the remembered accounts; entries without a code are passed over.
QStringList rememberedCodes()
{
    QStringList codes;
    const QList<Json> list = Prefs::getInstance().getObjectList(QStringLiteral("accountList")).value_or(QList<Json>{});
    for (const Json &entry : list) {
        if (!entry.is_object())
            continue;
        const auto it = entry.find("code");
        if (it != entry.end() && it->is_string() && !it->get<std::string>().empty())
            codes << QString::fromStdString(it->get<std::string>());
    }
    return codes;
}

} // namespace

LoginForm::LoginForm(QWidget *parent) : WindowState(parent)
{
    setObjectName(QStringLiteral("loginForm"));
    m_buttonText = LoginRules::modeButtonText(AccountMode::Unknown);
}

LoginForm::~LoginForm() = default;

void LoginForm::onWindowClose()
{
    exitApp(0);
}

QString LoginForm::mainButtonText() const
{
    if (countdownShown())
        return tt(QStringLiteral("等待")) + QString::number(m_countdown) + tt(QStringLiteral("秒后再试"));
    return Language::trans(m_buttonText);
}

bool LoginForm::countdownShown() const
{
    return m_codeSent && m_countdown > 0;
}

bool LoginForm::demoShown() const
{
    const QString area = ServerArea::currArea().server;
    return (area == QLatin1String("china") || area == QLatin1String("develop")) && !countdownShown();
}

QCoro::Task<void> LoginForm::initData()
{
    const Alive alive = m_life.watch();
    Prefs &prefs = Prefs::getInstance();
    m_remember = prefs.getBool(QStringLiteral("rememberState"));
    m_accounts = rememberedCodes();
    if (!m_accounts.isEmpty()) {
        m_account = m_accounts.first();
        co_await refreshBtnText(m_account);
        if (!alive)
            co_return;
        if (m_remember)
            m_password = prefs.getString(QStringLiteral("password")).value_or(QString());
    }
    // The steps after start-up wait for the ready screen's first frame.
    QMetaObject::invokeMethod(
        this, [this] { postStart(); }, Qt::QueuedConnection);
    m_ready = true;
    rebuild();
}

QCoro::Task<void> LoginForm::postStart()
{
    const Alive alive = m_life.watch();
    if (!ServerArea::currServer()) {
        // The first start: an area must be chosen before anything can be asked.
        BottomScrollSheetArgs args;
        args.height = ServerAreaSelect::sheetHeight;
        args.barrierDismissible = false;
        const QVariant answer = co_await showBottomScrollSheet(new SelectServerAreaWidget, args);
        if (const std::optional<Area> area = SelectServerAreaWidget::areaOf(answer))
            ServerArea::changeArea(*area);
        if (!alive)
            co_return;
        rebuild();
    }
    co_await DeviceUtils::init();
    if (!alive)
        co_return;
    if (!m_account.isEmpty() && !m_password.isEmpty() && m_remember)
        co_await loginSystem();
}

QCoro::Task<void> LoginForm::refreshBtnText(QString account)
{
    const Alive alive = m_life.watch();
    m_isPhone = LoginModel::matchedTel(account);
    m_isEmail = LoginModel::matchedEmail(account);
    if (!m_isPhone && !m_isEmail) {
        // The mode stays, and with it a password row already shown.
        m_buttonText = LoginRules::modeButtonText(AccountMode::Unknown);
        redraw();
        co_return;
    }
    const std::optional<SearchCodeData> answer = co_await LoginModel::searchCode(account);
    if (!alive)
        co_return;
    m_mode = LoginRules::modeOf(answer);
    m_buttonText = LoginRules::modeButtonText(m_mode);
    redraw();
}

void LoginForm::accountChanged(const QString &text)
{
    m_account = text;
    if (text == QLatin1String(" "))
        return;
    ++m_pendingEdits;
    SeamTimer::singleShot(queryDelayMs, this, [this, text] {
        if (--m_pendingEdits == 0 && !text.isEmpty())
            refreshBtnText(text);
    });
    if (text.isEmpty())
        refreshBtnText(text);
}

void LoginForm::pressMain()
{
    if (m_countdown == 0)
        loginSystem();
}

QCoro::Task<void> LoginForm::loginSystem()
{
    if (m_busy)
        co_return;
    const Alive alive = m_life.watch();
    BusyScope busy(m_busy, alive);
    co_await mainAction();
}

QCoro::Task<void> LoginForm::mainAction()
{
    const Alive alive = m_life.watch();
    const QString account = m_account;
    if (account.isEmpty()) {
        Toast::show(m_accounts.isEmpty() ? tt(QStringLiteral("输入手机号或邮箱地址"))
                                         : tt(QStringLiteral("请输入登录账号")));
        co_return;
    }
    m_isPhone = LoginModel::matchedTel(account);
    m_isEmail = LoginModel::matchedEmail(account);
    if (!m_isPhone && !m_isEmail) {
        co_await showTipsDialog({.content = tt(QStringLiteral("输入手机号或邮箱地址"))});
        co_return;
    }
    switch (m_mode) {
    case AccountMode::PasswordLogin: {
        const QString password = m_password;
        if (password.isEmpty()) {
            co_await showTipsDialog({.content = tt(QStringLiteral("密码不能为空！"))});
            co_return;
        }
        co_await LoginModel::setAvailableZone(account);
        if (!alive)
            co_return;
        LoginResult answer = co_await LoginModel::loginApp(account, password);
        if (!alive)
            co_return;
        const bool ok = co_await LoginModel::LoginProcess(std::move(answer));
        if (!alive || !ok)
            co_return;
        if (m_remember)
            Prefs::getInstance().putString(QStringLiteral("password"), password);
        Routes::inst().removeUntil(new MainForm);
        co_return;
    }
    case AccountMode::CodeLogin:
        if (!LoginModel::codeSent()) {
            const bool sent = co_await LoginModel::sendVerifyCode(account, QStringLiteral("login"));
            if (!alive)
                co_return;
            m_codeSent = sent;
        }
        if (m_codeSent)
            co_await showScaffoldDialog(new LoginSmsForm(account));
        co_return;
    case AccountMode::Register: {
        const bool isPhone = m_isPhone;
        if (!LoginModel::codeSent()) {
            const bool sent = co_await LoginModel::sendVerifyCode(account, QStringLiteral("register"));
            if (!alive)
                co_return;
            m_codeSent = sent;
            redraw();
        }
        if (!m_codeSent)
            co_return;
        if (m_countdown == 0)
            startCountdown();
        co_await showScaffoldDialog(new RegisterForm(account, isPhone),
                                    {.barrierDismissible = false, .width = RegisterForm::width});
        co_return;
    }
    case AccountMode::Unknown:
        co_await refreshBtnText(account);
        co_return;
    }
}

void LoginForm::startCountdown()
{
    m_tickLimit =
        LoginRules::codeWaitSeconds(m_isPhone ? LoginRules::AccountKind::Phone : LoginRules::AccountKind::Email);
    m_ticks = 0;
    if (!m_ticker) {
        m_ticker = new SeamTimer(this);
        m_ticker->setInterval(1000);
        connect(m_ticker, &SeamTimer::timeout, this, &LoginForm::tick);
    }
    m_ticker->start();
}

void LoginForm::tick()
{
    m_countdown = m_tickLimit - m_ticks - 1;
    if (++m_ticks >= m_tickLimit)
        m_ticker->stop();
    redraw();
}

void LoginForm::toggleRemember()
{
    m_remember = !m_remember;
    Prefs::getInstance().putBool(QStringLiteral("rememberState"), m_remember);
    redraw();
}

QCoro::Task<void> LoginForm::chooseAccount()
{
    const Alive alive = m_life.watch();
    const QStringList codes = m_accounts;
    ListSheetArgs args;
    args.itemCount = int(codes.size());
    args.titleWidget = plainLabel(tt(QStringLiteral("请选择一个登录账号...")), 14, currentTheme().components.textColor);
    args.titleWidget->setContentsMargins(15, 10, 15, 5);
    args.builder = [codes](int i) {
        auto *label = plainLabel(codes.value(i), 15, currentTheme().components.textColor);
        label->setObjectName(QStringLiteral("rememberedAccount"));
        label->setContentsMargins(15, 12, 15, 12);
        return label;
    };
    const std::optional<int> index = co_await showListSheet(SheetPosition::bottom, std::move(args));
    if (!alive || !index || *index < 0 || *index >= codes.size())
        co_return;
    m_account = codes.at(*index);
    if (m_accountEditor)
        m_accountEditor->setText(m_account);
    co_await refreshBtnText(m_account);
}

QCoro::Task<void> LoginForm::forgetPassword()
{
    const Alive alive = m_life.watch();
    const QString account = m_account;
    if (!co_await LoginModel::sendVerifyCode(account, QStringLiteral("reset_password")))
        co_return;
    if (!alive)
        co_return;
    const QVariant answer = co_await showScaffoldDialog(new ResetPassForm(account), {.width = ResetPassForm::width});
    if (!alive || answer.typeId() != QMetaType::QString)
        co_return;
    m_password = answer.toString();
    if (m_passwordEditor)
        m_passwordEditor->setText(m_password);
}

QCoro::Task<void> LoginForm::openDemo()
{
    if (!demoShown())
        co_return;
    // Over a dimmed window and below the card's title, which stays in view.
    CustomDialogArgs args;
    QWidget *root = DialogEnv::root();
    QWidget *title = m_card ? m_card->findChild<QWidget *>(QStringLiteral("loginProduct")) : nullptr;
    if (root && title && title->isVisible()) {
        const int below = title->mapTo(root, QPoint(0, title->height())).y() + kDemoGap;
        args.insetPadding = QMargins(30, qMax(20, below), 30, 20);
    }
    co_await showCustomDialog(new SelectDemoTradeForm, args);
}

void LoginForm::areaChanged()
{
    // Accounts live in one area each: the new area may know the account differently.
    redraw();
    refreshBtnText(m_account);
}

void LoginForm::followLanguage()
{
    // Later, so that the language chooser that switched has finished with its widgets.
    QMetaObject::invokeMethod(
        this, [this] { rebuild(); }, Qt::QueuedConnection);
}

QWidget *LoginForm::title()
{
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("loginTitleBar"));
    const TextStyle white{13, QFont::Normal, Qt::white};
    auto *version = buttonLabel(QStringLiteral(" ") + tt(QStringLiteral("当前版本")) + QStringLiteral("（v ") +
                                    PackageInfo::current().version + QStringLiteral("）"),
                                white);
    version->setObjectName(QStringLiteral("loginVersion"));

    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(10, 0, 10, 0);
    row->setSpacing(0);
    row->addWidget(version);
    row->addSpacing(10);
    if (Firm::data.agentId == 0) {
        auto *service =
            new ExIconButton({.icon = kServiceGlyph,
                              .text = buttonLabel(tt(QStringLiteral("在线客服")) + QStringLiteral("  "), white),
                              .onPressed = [] { WechatService::openWechatServiceDialog(); },
                              .iconSize = 16,
                              .color = Qt::white,
                              .infoStyle = ButtonInfoStyle::RIT},
                             bar);
        service->setObjectName(QStringLiteral("loginService"));
        row->addWidget(service);
    }
    row->addStretch(1);
    auto *area = new ServerAreaSelect({.onChanged = [this](const Area &) { areaChanged(); }}, bar);
    row->addWidget(area);
    row->addSpacing(20);
    row->addWidget(new LanguageSelect({.showFlag = false, .showName = true}, bar));
    return bar;
}

QWidget *LoginForm::body()
{
    auto *background = new LoginBackground;
    background->setObjectName(QStringLiteral("loginBody"));
    auto *column = new QVBoxLayout(background);
    column->setContentsMargins(0, currentTheme().page.windowTitleHeight, 0, 0);
    if (!m_ready) {
        auto *starting = plainLabel(tt(QStringLiteral("正在启动系统")) + QStringLiteral("..."), 16, Qt::white);
        starting->setObjectName(QStringLiteral("loginStarting"));
        starting->setAlignment(Qt::AlignCenter);
        column->addWidget(starting);
        return background;
    }
    auto *picture = new LoadAssetImage(QStringLiteral("login/login_web"), 400, std::nullopt, ImageFit::contain,
                                       QStringLiteral("webp"));
    picture->setFixedWidth(400);
    auto *fade = new QGraphicsOpacityEffect(picture);
    fade->setOpacity(0.7);
    picture->setGraphicsEffect(fade);
    column->addStretch(1);
    column->addLayout(Row{Stretch{}, picture, Space{100}, buildCard(), Stretch{}}.build());
    column->addStretch(1);
    redraw();
    return background;
}

QWidget *LoginForm::buildCard()
{
    const ThemeData &theme = currentTheme();
    auto *card = new LoginCard;
    card->setObjectName(QStringLiteral("loginCard"));
    m_card = card;

    auto *welcome = plainLabel(tt(QStringLiteral("欢迎使用")), 13, theme.general.hint);
    auto *product = plainLabel(tFix(QStringLiteral("栎川进销存")), 22, theme.components.textColor, QFont::Bold);
    product->setObjectName(QStringLiteral("loginProduct"));

    auto *accountIcon = new ExIcon(kAccountGlyph, 18, theme.general.hint);
    m_accountEditor = new TextEditor({.initialText = m_account,
                                      .hintText = accountHint(),
                                      .font = sysFont(15),
                                      .textInputAction = TextInputAction::Next,
                                      .selectAllOnFocus = true,
                                      .showClear = false,
                                      .prefix = accountIcon,
                                      .borderColor = theme.general.divider,
                                      .height = 40,
                                      .onChange = [this](const QString &text) { accountChanged(text); }});
    m_accountEditor->setObjectName(QStringLiteral("loginAccount"));
    m_accountsButton = new ExIconButton({.icon = kAccountsGlyph,
                                         .onPressed = [this] { chooseAccount(); },
                                         .iconSize = 22,
                                         .color = theme.general.hint});
    m_accountsButton->setObjectName(QStringLiteral("loginAccounts"));

    m_rememberButton = new ExIconButton({.icon = m_remember ? kRememberOnGlyph : kRememberOffGlyph,
                                         .onPressed = [this] { toggleRemember(); },
                                         .iconSize = 18,
                                         .color = theme.primary});
    m_rememberButton->setObjectName(QStringLiteral("loginRemember"));
    m_passwordEditor = new TextEditor({.initialText = m_password,
                                       .hintText = tt(QStringLiteral("输入密码")),
                                       .font = sysFont(15),
                                       .obscureText = true,
                                       .prefix = m_rememberButton,
                                       .borderColor = theme.general.divider,
                                       .height = kPasswordRowHeight,
                                       .onChange = [this](const QString &text) { m_password = text; },
                                       .onSubmit = [this](const QString &) { loginSystem(); }});
    m_passwordEditor->setObjectName(QStringLiteral("loginPassword"));
    {
        // The field keeps room for its whole hint in every language: its margins, the remember
        // switch, the gap after it and the 2 px the field's text starts in on either side.
        const QLayout *inside = m_passwordEditor->layout();
        const QMargins pad = inside->contentsMargins();
        const int chrome =
            pad.left() + pad.right() + m_rememberButton->sizeHint().width() + inside->spacing() + 2 * 2;
        m_passwordEditor->setMinimumWidth(chrome + QFontMetrics(sysFont(15)).horizontalAdvance(
                                                       m_passwordEditor->hintText().value_or(QString())) + 1);
    }
    // The button beside it wraps its words into what the row leaves it.
    QLabel *forgetText = buttonLabel(tt(QStringLiteral("忘记密码")), TextStyle{13, QFont::Normal, theme.primary});
    forgetText->setWordWrap(true);
    forgetText->setAlignment(Qt::AlignCenter);
    auto *forget = new ExIconButton({.text = forgetText, .onPressed = [this] { forgetPassword(); }});
    forget->setObjectName(QStringLiteral("loginForget"));
    auto *passwordRow = new QWidget;
    passwordRow->setFixedHeight(kPasswordRowHeight);
    Row{flex(1, m_passwordEditor.data()), Space{5}, forget}.attachTo(passwordRow);
    m_passwordRow = passwordRow;
    auto *passwordSlot = new QWidget;
    passwordSlot->setFixedHeight(kPasswordRowHeight);
    Column{passwordRow}.attachTo(passwordSlot);

    m_mainLabel = buttonLabel(QString(), TextStyle{15, QFont::Normal, Qt::white});
    m_mainButton =
        new ExIconButton({.text = m_mainLabel, .onPressed = [this] { pressMain(); }, .backgroundColor = theme.primary});
    m_mainButton->setObjectName(QStringLiteral("loginMain"));
    m_mainButton->setFixedHeight(40);
    m_demoButton = new ExIconButton(
        {.text = buttonLabel(tt(QStringLiteral("体验一下")), TextStyle{14, QFont::Normal, theme.primary}),
         .onPressed = [this] { openDemo(); },
         .borderColor = theme.primary});
    m_demoButton->setObjectName(QStringLiteral("loginDemo"));
    m_demoButton->setFixedSize(100, 40);

    Column{Margins{kCardShadow + 25, kCardShadow + 30, kCardShadow + 25, kCardShadow + 25},
           align(Qt::AlignHCenter, welcome),
           Space{6},
           align(Qt::AlignHCenter, product),
           Space{30},
           Row{flex(1, m_accountEditor.data()), Space{4}, m_accountsButton.data()}.build(),
           Space{15},
           passwordSlot,
           Space{25},
           m_mainButton.data(),
           Space{15},
           align(Qt::AlignHCenter, m_demoButton.data()),
           Stretch{}}
        .attachTo(card);
    return card;
}

void LoginForm::redraw()
{
    if (!m_card)
        return;
    m_card->setVisible(ServerArea::currServer().has_value());
    if (m_accountsButton)
        m_accountsButton->setVisible(m_accounts.size() >= 2);
    const bool passwordShown = m_mode == AccountMode::PasswordLogin;
    if (m_passwordRow)
        m_passwordRow->setVisible(passwordShown);
    if (passwordShown && !m_passwordShown && m_passwordEditor && isVisible())
        m_passwordEditor->focusField();
    m_passwordShown = passwordShown;
    if (m_rememberButton) {
        m_rememberButton->setIcon(m_remember ? kRememberOnGlyph : kRememberOffGlyph);
        m_rememberButton->setToolTip(m_remember ? tt(QStringLiteral("点击取消记住密码"))
                                                : tt(QStringLiteral("点击记住密码")));
    }
    if (m_mainLabel)
        m_mainLabel->setText(mainButtonText());
    if (m_demoButton)
        m_demoButton->setVisible(demoShown());
}
