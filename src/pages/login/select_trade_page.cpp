/*
 * Shows the choice of trade and then enters the system, either by registering a new firm or by
 * logging in to a demo; registration() decides which, and the firm and password fields exist only
 * in the first case. The trades come from the shared Firm::tradeList: fillTrades draws what is
 * there when the frame is built and draws again when initData has loaded the list. m_selected is
 * an index into that list and picks the trade that enter sends. enter runs one request at a time
 * under m_busy and replaces the screens with the home after an accepted login.
 */
#include "pages/login/select_trade_page.h"

#include "model/firm.h"
#include "model/login_model.h"
#include "model/login_rules.h"
#include "pages/home/home_navigator.h"
#include "util/device_utils.h"
#include "util/env.h"
#include "util/language.h"
#include "util/translate.h"
#include "widgets/area/server_area_select.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/display/language_select.h"
#include "widgets/editor/text_editor.h"
#include "widgets/route/route_args.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr double kTextSize = 14.2;
constexpr int kFieldHeight = 40;
constexpr int kButtonHeight = 44;
constexpr int kGridColumns = 3;
constexpr int kGridSpacing = 10;

TextStyle boldStyle()
{
    return TextStyle{kTextSize, QFont::Bold, currentTheme().components.textColor};
}

// An optional text of the arguments: absent or null is empty, anything but a text is refused.
Result<QString> optionalText(const QVariantMap &map, const QString &key)
{
    const QVariant value = map.value(key);
    if (!value.isValid() || value.isNull())
        return QString();
    return routeRequiredText(map, key);
}

// The trades three to a row, each three times as wide as it is high.
class TradeGrid : public QWidget
{
public:
    using QWidget::QWidget;

    // Takes the buttons in as children and lays them out at once. show is needed because a child
    // added to a widget that is already visible stays hidden. updateGeometry tells the surrounding
    // layout that the number of rows, and so the height, may have changed.
    void setButtons(const QList<ExIconButton *> &buttons)
    {
        m_buttons = buttons;
        for (ExIconButton *b : buttons) {
            b->setParent(this);
            b->show();
        }
        updateGeometry();
        place();
    }
    // Makes the layout ask heightForWidth, since the grid's height follows from its width.
    bool hasHeightForWidth() const override { return true; }
    // Rounds the number of rows up. Seven buttons give (7 + 2) / 3 = 3 rows; at width 320 a cell
    // is 100 by 33, so the height is 3 * 33 + 2 * 10 = 119. No buttons give 0 rows, which is
    // answered separately because the gaps would otherwise count as -10.
    int heightForWidth(int w) const override
    {
        const int rows = (int(m_buttons.size()) + kGridColumns - 1) / kGridColumns;
        return rows == 0 ? 0 : rows * cellHeight(w) + (rows - 1) * kGridSpacing;
    }
    QSize sizeHint() const override { return {300, heightForWidth(300)}; }

protected:
    void resizeEvent(QResizeEvent *) override { place(); }

private:
    // Two gaps of 10 come off before the division by three. The division drops the remainder, so
    // up to two pixels stay free at the right; a width below 20 gives 0 and not a negative size.
    static int cellWidth(int w) { return qMax(0, (w - (kGridColumns - 1) * kGridSpacing) / kGridColumns); }
    static int cellHeight(int w) { return cellWidth(w) / 3; }
    // Places the buttons by hand, row by row, with the same cell sizes that heightForWidth uses;
    // the two must stay in step or the last row is cut off. At width 320 button 4 lands in row 1,
    // column 1, at x 110 and y 43.
    void place()
    {
        const int cw = cellWidth(width());
        const int ch = cellHeight(width());
        for (int i = 0; i < m_buttons.size(); ++i) {
            const int r = i / kGridColumns;
            const int c = i % kGridColumns;
            m_buttons[i]->setFixedSize(cw, ch);
            m_buttons[i]->move(c * (cw + kGridSpacing), r * (ch + kGridSpacing));
        }
    }
    QList<ExIconButton *> m_buttons;
};

} // namespace

// Stops at the first argument that is refused and hands its error on. Missing arguments are no
// error: they arrive as empty texts.
Result<SelectTradePage::Args> SelectTradePage::Args::fromVariant(const QVariant &arguments)
{
    const QVariantMap map = routeArgMap(arguments);
    Result<QString> account = optionalText(map, QStringLiteral("account"));
    if (!account)
        return account.error();
    Result<QString> password = optionalText(map, QStringLiteral("password"));
    if (!password)
        return password.error();
    return Args{*account, *password};
}

SelectTradePage::SelectTradePage(Args args, QWidget *parent) : ScreenState(parent), m_args(std::move(args))
{
    setObjectName(QStringLiteral("selectTradePage"));
}

QWidget *SelectTradePage::title()
{
    return buttonLabel(tt(QStringLiteral("行业选择")), currentTheme().components.appBarTitle);
}

// The list is loaded while the page may already be showing, so the grid is filled again
// afterwards. self keeps an answer that comes after the page has closed from touching it.
QCoro::Task<void> SelectTradePage::initData()
{
    ThemeEnv::setStatusBarColor(false);
    const QPointer<SelectTradePage> self(this);
    co_await Firm::loadTradeList();
    if (self)
        fillTrades();
}

void SelectTradePage::buildFrame(bool again)
{
    auto *root = makeRootColumn();
    root->addWidget(makeAppBar(title(), true, 0));
    if (again) {
        // The fields keep their widgets (and what was typed) across a rebuild.
        root->addWidget(findChild<QWidget *>(QStringLiteral("selectTradeScroll"), Qt::FindDirectChildrenOnly), 1);
        // The foot has no member or name of its own and is reached through the button, whose
        // parent it became when the foot's layout took it in.
        root->addWidget(m_enter->parentWidget());
        return;
    }

    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("selectTradeScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);
    auto *content = new QWidget;
    content->setAutoFillBackground(false);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(12);

    // Outside a registration m_firm and m_password stay null, which enter tests before reading
    // them.
    if (registration()) {
        column->addWidget(buttonLabel(tt(QStringLiteral("商户名称")), boldStyle()));
        TextEditor::Params firm;
        firm.font = sysFont(kTextSize);
        firm.height = kFieldHeight;
        firm.fillColor = currentTheme().general.card;
        firm.hintText = tt(QStringLiteral("请输入您的机构名称或企业名称"));
        m_firm = new TextEditor(firm);
        m_firm->setObjectName(QStringLiteral("selectTradeFirm"));
        column->addWidget(m_firm);
        column->addWidget(buttonLabel(QChar(0x3000) + tt(QStringLiteral("输入密码")), boldStyle()));
        TextEditor::Params password;
        // The password from the arguments is only the starting value: enter reads the field, so a
        // change made here counts.
        password.initialText = m_args.password;
        password.font = sysFont(kTextSize);
        password.height = kFieldHeight;
        password.fillColor = currentTheme().general.card;
        password.hintText = LoginRules::passwordRuleText();
        m_password = new TextEditor(password);
        m_password->setObjectName(QStringLiteral("selectTradePassword"));
        column->addWidget(m_password);
    }

    m_tradeLine = buttonLabel(ttArgs(QStringLiteral("请选择你 %s 的行业"),
                                     {registration() ? tt(QStringLiteral("所属")) : tt(QStringLiteral("体验"))}),
                              boldStyle());
    m_tradeLine->setObjectName(QStringLiteral("selectTradeLine"));
    column->addWidget(m_tradeLine);
    m_grid = new TradeGrid;
    m_grid->setObjectName(QStringLiteral("selectTradeGrid"));
    column->addWidget(m_grid);

    auto *area = new ServerAreaSelect({.textStyle = boldStyle(), .barrierDismissible = false});
    column->addWidget(area, 0, Qt::AlignLeft);
    auto *language = new LanguageSelect({.showName = true, .style = boldStyle()});
    column->addWidget(language, 0, Qt::AlignLeft);
    column->addStretch(1);
    scroll->setWidget(content);
    root->addWidget(scroll, 1);

    auto *foot = new QWidget(this);
    auto *footLayout = new QVBoxLayout(foot);
    footLayout->setContentsMargins(20, 8, 20, 16);
    ExIconButton::Params enter;
    enter.text = buttonLabel(tt(QStringLiteral("进入系统")), TextStyle{15, QFont::Normal, Qt::white});
    enter.backgroundColor = RGB::primary;
    enter.height = kButtonHeight;
    enter.onPressed = [this] { this->enter(); };
    m_enter = new ExIconButton(enter);
    m_enter->setObjectName(QStringLiteral("selectTradeEnter"));
    footLayout->addWidget(m_enter);
    root->addWidget(foot);
    // Shows the trades that are loaded already; with an empty list the grid has no height until
    // initData or enter fills it.
    fillTrades();
}

// Makes all the buttons anew, because the highlight of the chosen trade is given to a button when
// it is made. It runs after each load and each choice.
void SelectTradePage::fillTrades()
{
    // The list may arrive before the frame is built; buildFrame then fills the grid itself.
    if (!m_grid)
        return;
    qDeleteAll(m_tradeButtons);
    m_tradeButtons.clear();
    // A reloaded list can be shorter: with index 5 chosen and four trades left, the choice falls
    // back to the first. An empty list also gives 0, and the loop below makes nothing.
    if (m_selected >= Firm::tradeList.size())
        m_selected = 0;
    for (int i = 0; i < Firm::tradeList.size(); ++i) {
        const bool selected = i == m_selected;
        ExIconButton::Params p;
        p.text = buttonLabel(Language::trans(Firm::tradeList[i].name),
                             selected ? TextStyle{13, QFont::Bold, Qt::white}
                                      : TextStyle{13, QFont::Normal, currentTheme().components.textColor});
        p.backgroundColor = selected ? RGB::primary : currentTheme().general.card;
        p.borderColor = selected ? RGB::primary : currentTheme().general.divider;
        p.padding = QMargins(2, 2, 2, 2);
        p.onPressed = [this, i] {
            m_selected = i;
            fillTrades();
        };
        auto *button = new ExIconButton(p);
        button->setObjectName(QStringLiteral("selectTrade%1").arg(i));
        m_tradeButtons << button;
    }
    // The pointers the grid still holds are those of the deleted buttons until this call replaces
    // them, so nothing before it may lay the grid out.
    static_cast<TradeGrid *>(m_grid)->setButtons(m_tradeButtons);
}

// Checks the password, makes sure there is a trade to send, prepares the device and the zone, then
// registers or logs in to the demo. Each of these steps waits for the one before it.
QCoro::Task<void> SelectTradePage::enter()
{
    const QString account = m_args.account;
    // A registration without a firm name uses the account as the name.
    const QString firmName = m_firm && !m_firm->text().isEmpty() ? m_firm->text() : account;
    const QString password = m_password ? m_password->text() : QString();
    const QPointer<SelectTradePage> self(this);
    // The rule is checked again although the page before may have done so, because the password
    // can be edited here.
    if (registration() && !LoginRules::passwordOk(password)) {
        TipsDialogArgs tips;
        tips.content = tt(QStringLiteral("须包含字母和数字，至少6个字符"));
        co_await showTipsDialog(std::move(tips));
        if (self)
            m_password->focusField();
        co_return;
    }
    // A press during a running request is dropped. m_busy is set before each wait that follows, so
    // the second press finds it.
    if (m_busy)
        co_return;
    // No trade to send: the list has not come (or its request failed); ask for it again.
    if (Firm::tradeList.isEmpty()) {
        m_busy = true;
        co_await Firm::loadTradeList();
        if (!self)
            co_return;
        // This press only fetches the list. The user sees the trades, can choose one and has to
        // press again.
        m_busy = false;
        fillTrades();
        co_return;
    }
    m_busy = true;
    // The id is taken before the waits, so a later choice or a reloaded list does not change what
    // is sent. front is evaluated even when m_selected is valid and needs a list with entries,
    // which the check above ensures.
    const qint64 tradeId = Firm::tradeList.value(m_selected, Firm::tradeList.front()).id;
    co_await DeviceUtils::init();
    co_await LoginModel::setAvailableZone(account);
    LoginResult result;
    if (registration()) {
        LoginRules::newlyRegistered = true;
        result = co_await LoginModel::registerApp(account, password, firmName, tradeId);
    } else {
        result = co_await LoginModel::loginDemo(tradeId);
    }
    // If the page was closed during the request, the answer is dropped and no login is carried
    // out.
    if (!self)
        co_return;
    // Released before the result is judged, so that after a refused login the button works again.
    m_busy = false;
    if (!co_await LoginModel::LoginProcess(std::move(result)))
        co_return;
    // The phone layout makes its own home. In desktop mode desktopHome supplies it, and when that
    // is not set home is null and the current screen stays.
    QWidget *home = !ENV::desktopMode ? new HomeNavigator : desktopHome ? desktopHome() : nullptr;
    if (home)
        Routes::inst().removeUntil(home);
}
