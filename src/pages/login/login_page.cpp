#include "pages/login/login_page.h"

#include "model/login_model.h"
#include "model/login_rules.h"
#include "network/deploy_config.h"
#include "network/server_area.h"
#include "pages/home/home_navigator.h"
#include "pages/login/input_password_page.h"
#include "pages/login/select_trade_page.h"
#include "pages/login/sms_code_page.h"
#include "pages/login/web_page.h"
#include "util/device_utils.h"
#include "util/language.h"
#include "util/prefs.h"
#include "util/seam_timer.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/area/select_server_area_widget.h"
#include "widgets/area/server_area_select.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/card/card_panel.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/display/language_select.h"
#include "widgets/editor/text_editor.h"
#include "widgets/focus_keeper.h"
#include "widgets/list/list_sheet.h"
#include "widgets/media/load_image.h"
#include "widgets/theme/icon_font.h"
#include "widgets/theme/theme.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

const QString kStarting = QStringLiteral("正在启动系统");
const QString kModeStart = QStringLiteral("注册 / 登录");
const QString kModePassword = QStringLiteral("登录");
const QString kAskAccount = QStringLiteral("请输入登录账号");
const QString kPhoneOrEmail = QStringLiteral("输入手机号或邮箱地址");

constexpr int kPersonGlyph = 0xE7FD;
constexpr int kLockGlyph = 0xE897;
constexpr int kDropDownGlyph = 58951;
constexpr int kFieldHeight = 46;
constexpr int kMainButtonHeight = 44;

// The login screen's colours, the gradient behind it first.
struct LoginLook
{
    QColor gradientFrom = QColor::fromRgba(0xFFDCE4FF);
    QColor gradientTo = QColor::fromRgba(0xFFFFFFFF);
    QColor topText = QColor::fromRgba(0xFF4A4A4A);
    QColor hint = QColor::fromRgba(0xFFA5A5A5);
    QColor iconColor = QColor::fromRgba(0xFF8A8A8A);
    QColor divider = QColor::fromRgba(0xFFE6E6E6);
    QColor topDivider = QColor::fromRgba(0xFFB0B0B0);
    QColor plainButtonText = QColor::fromRgba(0xFF9E9E9E);
};

const LoginLook &look()
{
    static const LoginLook l;
    return l;
}

// The login screen's background: a diagonal gradient.
class GradientBox : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        QLinearGradient g(rect().topLeft(), rect().bottomRight());
        g.setColorAt(0, look().gradientFrom);
        g.setColorAt(1, look().gradientTo);
        p.fillRect(rect(), g);
    }
};

QLabel *glyphLabel(int codePoint, double size, const QColor &color)
{
    auto *label = new QLabel(IconFont::glyph(codePoint));
    label->setFont(IconFont::font(size));
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color);
    label->setPalette(pal);
    return label;
}

QWidget *thinLine(bool vertical)
{
    auto *line = new QWidget;
    line->setAutoFillBackground(true);
    QPalette pal = line->palette();
    pal.setColor(QPalette::Window, vertical ? look().topDivider : look().divider);
    line->setPalette(pal);
    if (vertical)
        line->setFixedSize(1, 14);
    else
        line->setFixedHeight(1);
    return line;
}

bool demoArea()
{
    const QString server = ServerArea::currArea().server;
    return server == QLatin1String("china") || server == QLatin1String("develop");
}

} // namespace

LoginPage::LoginPage(QWidget *parent) : ScreenState(parent), m_modeText(kModeStart)
{
    setObjectName(QStringLiteral("loginPage"));
    // The remembered logins; a missing or unreadable list counts as none.
    const QList<Json> stored =
        Prefs::getInstance().getObjectList(QStringLiteral("accountList")).value_or(QList<Json>{});
    for (const Json &entry : stored) {
        if (!entry.is_object())
            continue;
        Remembered r;
        r.code = jsonMemberText(entry, "code");
        r.password = jsonMemberText(entry, "password");
        if (!r.code.isEmpty())
            m_accounts << r;
    }
    if (!m_accounts.isEmpty()) {
        m_startAccount = m_accounts.front().code;
        m_rememberedPassword = m_accounts.front().password;
    }
}

LoginPage::~LoginPage() = default;

QWidget *LoginPage::title()
{
    return nullptr;
}

void LoginPage::buildFrame(bool again)
{
    // A rebuild (another language) keeps what was typed.
    QString account = m_startAccount;
    QString password;
    if (again) {
        account = m_account->text();
        password = m_password->text();
        delete m_stack;
    }
    auto *root = makeRootColumn();
    m_stack = new QStackedWidget(this);
    m_splash = new QLabel;
    m_splash->setAlignment(Qt::AlignCenter);
    m_splash->setObjectName(QStringLiteral("loginSplash"));
    m_stack->addWidget(m_splash);
    m_stack->addWidget(buildLogin());
    m_account->setText(account);
    m_password->setText(password);
    root->addWidget(m_stack);
    applyTexts();
    applyMode();
    m_stack->setCurrentIndex(m_startState);
    if (!again && !m_startAccount.isEmpty())
        refreshBtnText(m_startAccount);
}

QWidget *LoginPage::buildLogin()
{
    const LoginLook &l = look();
    auto *box = new GradientBox;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(24, 8, 24, 0);
    column->setSpacing(0);

    // Top right: the area, a thin line, the language.
    auto *top = new QHBoxLayout;
    top->setSpacing(6);
    top->addStretch(1);
    auto *area = new ServerAreaSelect({.textStyle = TextStyle{13, QFont::Normal, l.topText},
                                       .onChanged =
                                           [this](const Area &) {
                                               applyMode();
                                               refreshBtnText(m_account->text());
                                           },
                                       .barrierDismissible = true});
    area->setObjectName(QStringLiteral("loginArea"));
    top->addWidget(area);
    top->addWidget(thinLine(true));
    auto *flag = buttonLabel(Language::currLan().flag.toUpper(), TextStyle{13, QFont::Normal, l.topText});
    auto *language = new LanguageSelect({.child = flag, .askRelogin = false});
    language->setObjectName(QStringLiteral("loginLanguage"));
    top->addWidget(language);
    column->addLayout(top);
    column->addSpacing(48);

    // The title and the logo.
    const bool chinese = Language::currLan().code.startsWith(QLatin1String("zh"));
    column->addWidget(
        new LoadAssetImage(chinese ? QStringLiteral("login/app_title") : QStringLiteral("login/app_title_en"),
                           chinese ? 180 : 240, 40),
        0, Qt::AlignHCenter);
    column->addSpacing(16);
    column->addWidget(new LoadAssetImage(QStringLiteral("login/logo"), 72, 72), 0, Qt::AlignHCenter);
    column->addSpacing(32);

    // The card: the account row and, for a password login, the password row.
    auto *accountRow = new QWidget;
    auto *accountLine = new QHBoxLayout(accountRow);
    accountLine->setContentsMargins(12, 0, 4, 0);
    accountLine->addWidget(glyphLabel(kPersonGlyph, 22, l.iconColor));
    m_account = new TextEditor({.hintStyle = TextStyle{15, QFont::Normal, l.hint},
                                .font = sysFont(15),
                                .selectAllOnFocus = true,
                                .fillColor = QColor(Qt::transparent),
                                .borderColor = QColor(Qt::transparent),
                                .height = kFieldHeight,
                                .onChange = [this](const QString &text) { accountChanged(text); }});
    m_account->setObjectName(QStringLiteral("loginAccount"));
    accountLine->addWidget(m_account, 1);
    m_pickerButton = new ExIconButton(
        {.icon = kDropDownGlyph, .onPressed = [this] { pickAccount(); }, .iconSize = 26, .iconColor = l.iconColor});
    m_pickerButton->setObjectName(QStringLiteral("loginPicker"));
    m_pickerButton->setVisible(m_accounts.size() >= 2);
    accountLine->addWidget(m_pickerButton);

    m_passwordRow = new QWidget;
    m_passwordRow->setObjectName(QStringLiteral("loginPasswordRow"));
    auto *passwordColumn = new QVBoxLayout(m_passwordRow);
    passwordColumn->setContentsMargins(0, 0, 0, 0);
    passwordColumn->setSpacing(0);
    passwordColumn->addWidget(thinLine(false));
    auto *passwordLine = new QHBoxLayout;
    passwordLine->setContentsMargins(12, 0, 4, 0);
    passwordLine->addWidget(glyphLabel(kLockGlyph, 22, l.iconColor));
    m_password = new TextEditor({.hintStyle = TextStyle{15, QFont::Normal, l.hint},
                                 .font = sysFont(15),
                                 .obscureText = true,
                                 .fillColor = QColor(Qt::transparent),
                                 .borderColor = QColor(Qt::transparent),
                                 .height = kFieldHeight});
    m_password->setObjectName(QStringLiteral("loginPassword"));
    passwordLine->addWidget(m_password, 1);
    m_forgetLabel = buttonLabel(QString(), TextStyle{13, QFont::Normal, RGB::primary});
    m_forgetButton = new ExIconButton({.text = m_forgetLabel, .onPressed = [this] { forgetPassword(); }});
    m_forgetButton->setObjectName(QStringLiteral("loginForget"));
    passwordLine->addWidget(m_forgetButton);
    passwordColumn->addLayout(passwordLine);

    auto *card = new CardPanel({.children = {accountRow, m_passwordRow},
                                .axis = FlexAxis::column,
                                .crossAxisAlignment = CrossAxisAlignment::stretch,
                                .borderRadius = CornerRadii::all(10)});
    column->addWidget(card);
    column->addSpacing(28);

    // The main button, then the demo.
    m_mainLabel = buttonLabel(QString(), TextStyle{16, QFont::Bold, QColor(Qt::white)});
    m_mainButton = new ExIconButton({.text = m_mainLabel,
                                     .onPressed = [this] { loginSystem(); },
                                     .backgroundColor = RGB::primary,
                                     .height = kMainButtonHeight,
                                     .borderRadius = CornerRadii::all(22)});
    m_mainButton->setObjectName(QStringLiteral("loginMain"));
    column->addWidget(m_mainButton);
    column->addSpacing(12);
    m_demoLabel = buttonLabel(QString(), TextStyle{14, QFont::Normal, RGB::primary});
    m_demoButton =
        new ExIconButton({.text = m_demoLabel, .onPressed = [] {
                              Routes::inst().to<SelectTradePage>({.account = QString(), .password = QString()});
                          }});
    m_demoButton->setObjectName(QStringLiteral("loginDemo"));
    column->addWidget(m_demoButton, 0, Qt::AlignHCenter);
    column->addStretch(1);
    column->addWidget(new LoadAssetImage(QStringLiteral("login/network"), std::nullopt, 120, ImageFit::fitWidth));
    return box;
}

void LoginPage::applyTexts()
{
    if (!m_stack)
        return;
    m_splash->setFont(sysFont(15));
    m_splash->setText(tt(kStarting) + QStringLiteral("..."));
    if (!m_accounts.isEmpty())
        m_account->setHintText(tt(kAskAccount));
    else
        m_account->setHintText(tt(Language::currLan().isChina() ? kPhoneOrEmail : QStringLiteral("输入邮箱地址")));
    m_password->setHintText(tt(QStringLiteral("输入密码")));
    m_forgetLabel->setText(tt(QStringLiteral("忘记密码")));
    m_demoLabel->setText(tt(QStringLiteral("体验一下")));
}

void LoginPage::applyMode()
{
    if (!m_stack)
        return;
    m_mainLabel->setText(Language::trans(m_modeText));
    m_passwordRow->setVisible(m_modeText == kModePassword);
    m_demoButton->setVisible(demoArea());
}

void LoginPage::setModeText(const QString &mode)
{
    m_modeText = mode;
    applyMode();
}

void LoginPage::onShow()
{
    Language::changeLan(); // not awaited
    initSplash();
}

bool LoginPage::showGuide()
{
    if (!m_showGuide)
        m_showGuide = Prefs::getInstance().getBool(QStringLiteral("keyGuide"), true);
    return *m_showGuide;
}

void LoginPage::quit()
{
    if (exitProgram)
        exitProgram(0);
    else
        QCoreApplication::exit(0);
}

QCoro::Task<void> LoginPage::initSplash()
{
    const QPointer<LoginPage> self(this);
    const bool guide = showGuide();
    if (guide && !co_await initGuide())
        co_return;
    if (!self)
        co_return;
    co_await selectServerArea();
    if (!self)
        co_return;
    if (startupStep)
        startupStep();
    // The first start logs in by hand, even with a remembered account.
    if (!guide) {
        co_await goLogin();
        if (!self)
            co_return;
    }
    m_startState = 1;
    if (m_stack)
        m_stack->setCurrentIndex(m_startState);
}

QCoro::Task<bool> LoginPage::initGuide()
{
    const LoginLook &l = look();
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("loginGuide"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(20, 20, 20, 16);
    column->setSpacing(14);
    const QColor text = currentTheme().components.textColor;
    auto *heading = buttonLabel(tt(QStringLiteral("温馨提示")), TextStyle{17, QFont::Bold, text});
    column->addWidget(heading, 0, Qt::AlignHCenter);

    // The two links open the pages over the gate, which stays open.
    const QString link = QStringLiteral("<a href=\"%1\" style=\"color:%2;text-decoration:none\">%3</a>");
    const QString linkColour = RGB::primary.name();
    auto *paragraph = new QLabel;
    paragraph->setObjectName(QStringLiteral("loginGuideText"));
    paragraph->setWordWrap(true);
    paragraph->setTextFormat(Qt::RichText);
    paragraph->setFont(sysFont(14));
    paragraph->setText(
        tt(QStringLiteral(
               "尊敬的用户，欢迎您使用栎川进销存，我们非常重视您的个人隐私安全。在使用我们服务前，请认真阅读"))
            .toHtmlEscaped() +
        link.arg(QStringLiteral("agreement"), linkColour, tt(QStringLiteral("《用户协议》")).toHtmlEscaped()) +
        tt(QStringLiteral("和")).toHtmlEscaped() +
        link.arg(QStringLiteral("privacy"), linkColour, tt(QStringLiteral("《隐私政策》。")).toHtmlEscaped()) +
        QStringLiteral("<br>") +
        tt(QStringLiteral("如您点击[同意]，则代表您已经获得您所属组织的授权且同意接受我们的服务。")).toHtmlEscaped());
    QObject::connect(paragraph, &QLabel::linkActivated, paragraph, [](const QString &which) {
        const DeployConfig &deploy = DeployConfig::current();
        if (which == QLatin1String("agreement"))
            WebPage::showOver({QStringLiteral("用户协议"), deploy.agreementUrl});
        else
            WebPage::showOver({QStringLiteral("隐私政策"), deploy.privacyUrl});
    });
    column->addWidget(paragraph);

    auto *disagree = new ExIconButton(
        {.text = buttonLabel(tt(QStringLiteral("不同意")), TextStyle{15, QFont::Normal, l.plainButtonText}),
         .onPressed = [content]() -> void {
             [](QPointer<QWidget> gate) -> QCoro::Task<void> {
                 const bool leave = co_await showConfirmDialog(tt(QStringLiteral("不同意将退出app，确认退出吗？")));
                 if (leave && gate)
                     popDialog(gate, false);
             }(content);
         },
         .height = 40});
    disagree->setObjectName(QStringLiteral("loginDisagree"));
    auto *agree = new ExIconButton(
        {.text = buttonLabel(tt(QStringLiteral("同意并继续")), TextStyle{15, QFont::Bold, QColor(Qt::white)}),
         .onPressed =
             [content] {
                 Prefs::getInstance().putBool(QStringLiteral("keyGuide"), false);
                 popDialog(content, true);
             },
         .backgroundColor = RGB::primary,
         .height = 40,
         .borderRadius = CornerRadii::all(20)});
    agree->setObjectName(QStringLiteral("loginAgree"));
    column->addWidget(disagree);
    column->addWidget(agree);

    const QPointer<LoginPage> self(this);
    const QVariant answer = co_await showCustomDialog(content, {.barrierDismissible = false});
    if (self && answer.toBool()) {
        m_showGuide = false;
        co_return true;
    }
    // Not agreed, or the gate was closed without an answer; a gate that went with the page (the
    // window closing) was no answer of the user's.
    if (self)
        quit();
    co_return false;
}

QCoro::Task<void> LoginPage::selectServerArea()
{
    if (ServerArea::currServer())
        co_return;
    const QPointer<LoginPage> self(this);
    auto *panel = new CardPanel({.children = {new SelectServerAreaWidget},
                                 .axis = FlexAxis::column,
                                 .crossAxisAlignment = CrossAxisAlignment::stretch,
                                 .borderRadius = CornerRadii::all(10)});
    panel->setObjectName(QStringLiteral("loginAreaPanel"));
    const QVariant answer = co_await showScaffoldDialog(panel, {.barrierDismissible = false});
    if (const std::optional<Area> area = SelectServerAreaWidget::areaOf(answer)) {
        ServerArea::changeArea(*area);
        if (self)
            applyMode();
    }
}

QCoro::Task<void> LoginPage::goLogin()
{
    if (!Prefs::getInstance().getBool(QStringLiteral("rememberState"), false) || m_accounts.isEmpty())
        co_return;
    const Remembered first = m_accounts.front();
    if (first.code.isEmpty() || first.password.isEmpty())
        co_return;
    co_await loginApp(first.code, first.password);
}

QCoro::Task<void> LoginPage::loginApp(QString code, QString password, std::optional<QString> smsCode)
{
    const QPointer<LoginPage> self(this);
    co_await DeviceUtils::init();
    co_await LoginModel::setAvailableZone(code);
    LoginResult answer = co_await LoginModel::loginApp(code, password, std::move(smsCode));
    const bool entered = co_await LoginModel::LoginProcess(std::move(answer));
    if (entered && self)
        Routes::inst().removeUntil(new HomeNavigator);
}

void LoginPage::accountChanged(const QString &text)
{
    m_rememberedPassword.reset();
    for (const Remembered &r : m_accounts) {
        if (r.code == text) {
            m_rememberedPassword = r.password;
            break;
        }
    }
    refreshBtnText(text);
}

QCoro::Task<void> LoginPage::refreshBtnText(QString text)
{
    const QPointer<LoginPage> self(this);
    const LoginRules::AccountKind kind = LoginRules::accountKind(text);
    m_isMobile = kind == LoginRules::AccountKind::Phone;
    m_isEmail = kind == LoginRules::AccountKind::Email;
    if (m_passwordRow)
        m_passwordRow->setVisible(false);
    if (kind == LoginRules::AccountKind::None) {
        setModeText(kModeStart);
        co_return;
    }
    const std::optional<SearchCodeData> answer = co_await LoginModel::searchCode(text);
    // Answers are applied in the order they arrive, as the desktop form does.
    if (!self)
        co_return;
    setModeText(LoginRules::modeButtonText(LoginRules::modeOf(answer)));
}

QCoro::Task<void> LoginPage::loginSystem()
{
    takeFocusAway();
    const QPointer<LoginPage> self(this);
    const QString text = m_account->text();
    if (text.isEmpty()) {
        uiToast(tt(m_accounts.isEmpty() ? kPhoneOrEmail : kAskAccount));
        co_return;
    }
    const LoginRules::AccountKind kind = LoginRules::accountKind(text);
    m_isMobile = kind == LoginRules::AccountKind::Phone;
    m_isEmail = kind == LoginRules::AccountKind::Email;
    if (kind == LoginRules::AccountKind::None) {
        co_await uiTips(tt(kPhoneOrEmail));
        co_return;
    }
    // The mode on the button may be old: ask again.
    const std::optional<SearchCodeData> answer = co_await LoginModel::searchCode(text);
    if (!self || !answer)
        co_return;
    const LoginRules::AccountMode mode = LoginRules::modeOf(answer);
    const bool isMobile = m_isMobile;

    if (mode == LoginRules::AccountMode::Register) {
        if (LoginModel::codeSent()) {
            uiToast(tt(QStringLiteral("请稍后再获取验证码")));
            co_return;
        }
        if (!co_await LoginModel::sendVerifyCode(text, QStringLiteral("register")) || !self)
            co_return;
        const QVariant code = co_await Routes::inst().to<SmsCodePage>(
            {.account = text, .purpose = QStringLiteral("register"), .isMobile = isMobile});
        if (!self || code.toString().isEmpty())
            co_return;
        Routes::inst().to<SelectTradePage>({.account = text, .password = QString()}); // not awaited
        co_return;
    }

    co_await LoginModel::setAvailableZone(text);
    if (!self)
        co_return;
    if (mode == LoginRules::AccountMode::PasswordLogin) {
        const QString password = m_password->text();
        if (!password.isEmpty()) {
            co_await loginApp(text, password);
            co_return;
        }
        setModeText(kModePassword);
        SeamTimer::singleShot(passwordFocusDelayMs, this, [this] { m_password->focusField(); });
        co_return;
    }

    // Code login: a code sent lately (for any account) is the one to type.
    if (!LoginModel::codeSent() && (!co_await LoginModel::sendVerifyCode(text, QStringLiteral("login")) || !self))
        co_return;
    const QVariant code = co_await Routes::inst().to<SmsCodePage>(
        {.account = text, .purpose = QStringLiteral("login"), .isMobile = isMobile});
    if (!self || code.toString().isEmpty())
        co_return;
    QString password = m_rememberedPassword.value_or(QString());
    if (password.isEmpty()) {
        const QVariant typed = co_await Routes::inst().to<InputPasswordPage>(
            {.title = QStringLiteral("验证码正确，请设置你的登录密码(须包含字母和数字，至少6个字符)")});
        if (!self || typed.toString().isEmpty())
            co_return;
        password = typed.toString();
        m_rememberedPassword = password;
    }
    if (!co_await LoginModel::resetPassword(text, password) || !self)
        co_return;
    co_await loginApp(text, password, code.toString());
}

QCoro::Task<void> LoginPage::forgetPassword()
{
    const QPointer<LoginPage> self(this);
    const QString text = m_account->text();
    const LoginRules::AccountKind kind = LoginRules::accountKind(text);
    m_isMobile = kind == LoginRules::AccountKind::Phone;
    m_isEmail = kind == LoginRules::AccountKind::Email;
    if (kind == LoginRules::AccountKind::None) {
        uiToast(tt(QStringLiteral("登录账号不合法，无法重设密码")));
        co_return;
    }
    const bool isMobile = m_isMobile;
    if (!co_await LoginModel::sendVerifyCode(text, QStringLiteral("reset_password")) || !self)
        co_return;
    const QVariant code = co_await Routes::inst().to<SmsCodePage>(
        {.account = text, .purpose = QStringLiteral("reset_password"), .isMobile = isMobile});
    if (!self || code.toString().isEmpty())
        co_return;
    const QVariant typed = co_await Routes::inst().to<InputPasswordPage>(
        {.title = QStringLiteral("请输入您的新密码(须包含字母和数字，至少6个字符)")});
    if (!self || typed.toString().isEmpty())
        co_return;
    const QString password = typed.toString();
    if (!co_await LoginModel::resetPassword(text, password) || !self)
        co_return;
    co_await loginApp(text, password);
}

QCoro::Task<void> LoginPage::pickAccount()
{
    const QPointer<LoginPage> self(this);
    const QList<Remembered> accounts = m_accounts;
    const QColor text = currentTheme().components.textColor;
    auto *heading = buttonLabel(tt(QStringLiteral("请选择一个登录账号...")), TextStyle{14, QFont::Normal, look().hint});
    heading->setContentsMargins(16, 8, 16, 8);
    const double screenHeight = window() ? window()->height() : height();
    const std::optional<int> picked = co_await showListSheet(
        SheetPosition::bottom, {.builder = [accounts, text](int i) -> QWidget * {
                                    auto *row = buttonLabel(accounts.value(i).code, TextStyle{16, QFont::Bold, text});
                                    row->setContentsMargins(20, 12, 20, 12);
                                    return row;
                                },
                                .itemCount = int(accounts.size()),
                                .maxHeight = screenHeight * 2 / 3,
                                .titleWidget = heading});
    if (!self || !picked || *picked < 0 || *picked >= accounts.size())
        co_return;
    const Remembered &chosen = accounts[*picked];
    m_account->setText(chosen.code);
    m_rememberedPassword = chosen.password;
    refreshBtnText(chosen.code);
}
