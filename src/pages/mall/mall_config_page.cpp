/*
 * Keeps the shop's settings in m_settings, builds the cards' rows from it and posts it as one
 * object when the page is saved. Two loads run side by side, one for users, price levels and
 * configuration, one for the warehouse name, and each redraws the page when its data is in. A
 * handler whose change affects the rows writes the state first and then calls redraw(), which
 * builds the body anew. The push switches stand apart: they live in m_users and go to the server
 * at once. Handlers that wait for a dialog or a request hold a QPointer to the page and stop when
 * it is gone.
 */
#include "pages/mall/mall_config_page.h"

#include "model/bill/bill_math.h"
#include "model/firm.h"
#include "model/owner_model.h"
#include "model/user_rights.h"
#include "model/warehouse_model.h"
#include "network/api_request.h"
#include "pages/config/settings_rows.h"
#include "pages/mall/mall_license_page.h"
#include "pages/mall/select_sku_style_page.h"
#include "services/push_util.h"
#include "util/pub_function.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/card/field_card.h"
#include "widgets/check/ex_check_box.h"
#include "widgets/dialog/custom_dialog.h"
#include "widgets/dialog/dialog_env.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/click_item.h"
#include "widgets/list/super_selector.h"
#include "widgets/module/module_icon.h"
#include "widgets/switch/item_switch.h"
#include "widgets/text/marker_text.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/theme/theme.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace {

constexpr qint64 kHelpModule = 705;
// The upper limit for dialogWidth(); a narrow root window makes the dialog smaller.
constexpr int kDialogWidth = 400;
const QColor kOrange = QColor::fromRgba(0xFFFF9800);

// An unset id becomes an explicit null, so its key is still present in the body that save() posts.
Json idJson(const std::optional<qint64> &id)
{
    return id ? Json(*id) : Json(nullptr);
}

// The option at index; an index the options do not have shows nothing.
QString optionText(const QStringList &options, int index)
{
    return index >= 0 && index < options.size() ? options.at(index) : QString();
}

// The name of the listed price level with the id; empty when it is not listed.
QString levelName(const QList<PriceLevelData> &levels, const std::optional<qint64> &id)
{
    // id is tested before the comparison because two empty optionals are equal: without the test
    // an unset id would match a level that has no id itself.
    for (const PriceLevelData &level : levels)
        if (id && level.id.optional() == id)
            return level.name.optional().value_or(QString());
    return {};
}

QLabel *heading(const QString &text, const QString &name)
{
    auto *l = plainLabel(text, 14, currentTheme().page.text, QFont::Bold);
    l->setObjectName(name);
    l->setContentsMargins(15, 15, 15, 8);
    return l;
}

// A row's title over its small grey explanation.
QWidget *titleColumn(const QString &title, const QString &note, QWidget *second = nullptr)
{
    // A given second widget takes the note's place, and the note is then ignored. The layout hands
    // the widget to box, which deletes it along with itself.
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(plainLabel(title, 14.2, currentTheme().page.text));
    if (second)
        column->addWidget(second);
    else if (!note.isEmpty()) {
        auto *n = plainLabel(note, 11, currentTheme().page.secondaryText);
        n->setWordWrap(true);
        column->addWidget(n);
    }
    return box;
}

CustomCheckBox *checkBox(const QString &name, bool value, std::function<void(bool)> onChanged)
{
    auto *box = new CustomCheckBox({.value = value, .onChanged = std::move(onChanged)});
    box->setObjectName(name);
    return box;
}

// One choice of the visitor entry dialog: the check box, the title (bold when chosen, else
// grey) and its explanation; a tap on the tile or the box closes the dialog with the index.
QWidget *entryTile(int index, bool chosen, const QString &title, const QString &note)
{
    const ThemeData &theme = currentTheme();
    // The tile's tap names the tile, which exists only once the area is made.
    auto self = std::make_shared<QPointer<QWidget>>();
    // The tile and its check box each hold a copy of this closure. Both copies share one pointer,
    // so filling it after the tile is made reaches both, and it reads null once the tile is
    // destroyed.
    const auto close = [self, index] {
        if (*self)
            popDialog(*self, QVariant(index));
    };
    auto *tile = new ClickArea(close);
    *self = tile;
    tile->setObjectName(QStringLiteral("mallEntryTile%1").arg(index));
    auto *row = new QHBoxLayout(tile);
    row->setContentsMargins(10, 10, 10, 10);
    row->setSpacing(8);
    // The box's new value is ignored: a tap on the box that is already checked answers its index
    // again instead of clearing the choice.
    row->addWidget(checkBox(QStringLiteral("mallEntryCheck%1").arg(index), chosen, [close](bool) { close(); }), 0,
                   Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto *t = plainLabel(title, 14.2, chosen ? theme.page.text : theme.page.secondaryText,
                         chosen ? QFont::Bold : QFont::Normal);
    auto *n = plainLabel(note, 12, theme.page.secondaryText);
    n->setWordWrap(true);
    texts->addWidget(t);
    texts->addWidget(n);
    row->addLayout(texts, 1);
    return tile;
}

// At most kDialogWidth, and 40 less than a narrow root: a root 360 wide gives 320, one 600 wide
// gives 400. With no root the full 400 is used.
int dialogWidth()
{
    QWidget *root = DialogEnv::root();
    return root ? std::min(kDialogWidth, root->width() - 40) : kDialogWidth;
}

} // namespace

// The body of save(). Settings whose rows are hidden or inactive are written too, so a visitor
// price level is still sent when visitors need approval, and a freight amount is still sent under
// free shipping.
Json MallConfigPage::Settings::toJson() const
{
    Json o = Json::object();
    o["online_whse_id"] = idJson(onlineWhseId);
    o["online_bill_flow"] = onlineBillFlow;
    o["online_bill_low_total"] = onlineBillLowTotal;
    o["freight_type"] = freightType;
    o["freight"] = freight;
    o["open"] = open;
    o["new_cust_in"] = newCustIn;
    o["new_cust_user_id"] = idJson(newCustUserId);
    o["new_cust_price_level"] = idJson(newCustPriceLevel);
    o["visitor_price_level"] = idJson(visitorPriceLevel);
    o["select_sku_style"] = selectSkuStyle;
    o["bill_debt"] = billDebt;
    o["online_pay"] = onlinePay;
    o["insufficient"] = insufficient;
    return o;
}

// The position of a text in its list is the value that is stored: choosing the second bill flow
// text sets onlineBillFlow to 1. Reordering a list would therefore change the meaning of saved
// settings. The texts are translated once, here, and not again on a redraw.
MallConfigPage::MallConfigPage()
{
    setObjectName(QStringLiteral("MallConfigPage"));
    m_entryTexts = {tt(QStringLiteral("开放进入")), tt(QStringLiteral("需审核"))};
    m_billFlowTexts = {tt(QStringLiteral("生成草稿(不扣减库存)")), tt(QStringLiteral("自动下单(扣减库存)"))};
    m_billDebtTexts = {tt(QStringLiteral("允许欠款下单")), tt(QStringLiteral("支付后才能下单"))};
    m_insufficientTexts = {tt(QStringLiteral("允许下单")), tt(QStringLiteral("不允许下单"))};
    m_styleTexts = {tt(QStringLiteral("批量下单")), tt(QStringLiteral("零售下单")), tt(QStringLiteral("栎川码下单"))};
}

QWidget *MallConfigPage::title()
{
    // The label is found again by its object name, so the name given here and the one searched for
    // below must stay the same.
    QWidget *t = videoTitle(tt(QStringLiteral("商城设置")), {.id = kHelpModule}, 0, QStringLiteral("mallConfigTitle"),
                            QStringLiteral("mallConfigVideo"));
    if (auto *label = t->findChild<QLabel *>(QStringLiteral("mallConfigTitle")))
        label->setWordWrap(true); // at most two lines in a narrow bar
    return t;
}

// Finishes before either load has its data, so its end does not mean that the page is filled.
// m_configLoaded and m_whseLoaded record that for each load.
QCoro::Task<void> MallConfigPage::loadData()
{
    // Neither waits for the other.
    loadMallConfig(); // not awaited
    loadWhse();       // not awaited
    co_return;
}

QCoro::Task<void> MallConfigPage::loadMallConfig()
{
    // The page can be closed while a request is under way, and the coroutine then still resumes.
    // Members may be touched after an await only once self has been checked.
    const QPointer<MallConfigPage> self(this);
    QList<UserData> users = co_await OwnerModel::loadUserList();
    if (!self)
        co_return;
    m_users = std::move(users);
    co_await Firm::loadMallConfig();
    if (!self)
        co_return;
    // Cost levels are left out of the choices. A stored id that belongs to one is then not found
    // by levelName(), and its row shows an empty value.
    m_levels.clear();
    for (const PriceLevelData &level : Firm::priceLevelList)
        if (!UserRights::isCostLevel(level))
            m_levels << level;
    if (Firm::mallConfig) {
        // A key the configuration lacks takes the value the page starts with.
        const FirmDataMallConfig &c = *Firm::mallConfig;
        const Settings start;
        Settings &s = m_settings;
        s.onlineWhseId = c.onlineWhseId;
        s.onlineBillFlow = int(c.onlineBillFlow.optional().value_or(start.onlineBillFlow));
        s.onlineBillLowTotal = c.onlineBillLowTotal.value_or(0);
        s.freightType = int(c.freightType.optional().value_or(start.freightType));
        s.freight = c.freight.value_or(0);
        s.open = c.open.optional().value_or(start.open);
        s.newCustIn = int(c.newCustIn.optional().value_or(start.newCustIn));
        s.newCustUserId = c.newCustUserId;
        // The ids keep their absence instead of taking a default: controlCard() leaves out the row
        // of an unset price level, and toJson() sends it as null.
        s.newCustPriceLevel = c.newCustPriceLevel.optional();
        s.visitorPriceLevel = c.visitorPriceLevel;
        s.selectSkuStyle = int(c.selectSkuStyle.optional().value_or(start.selectSkuStyle));
        s.billDebt = int(c.billDebt.value_or(0));
        s.onlinePay = int(c.onlinePay.optional().value_or(start.onlinePay));
        s.insufficient = int(c.insufficient);
    }
    // Set even when there is no configuration; m_settings then keeps the values it had.
    m_configLoaded = true;
    redraw();
}

// Fetches the configured warehouse to learn its name, since the configuration supplies just the
// id. The first entry of the answer is the one shown.
QCoro::Task<void> MallConfigPage::loadWhse()
{
    const QPointer<MallConfigPage> self(this);
    WarehouseModel::ListArgs args;
    if (Firm::mallConfig)
        args.id = Firm::mallConfig->onlineWhseId;
    const QList<WhseData> list = co_await WarehouseModel::loadList(args);
    if (!self)
        co_return;
    m_whseLoaded = true;
    // An empty answer leaves the id and the name as they were, and nothing needs drawing again.
    if (list.isEmpty())
        co_return;
    m_settings.onlineWhseId = Firm::mallConfig ? Firm::mallConfig->onlineWhseId : std::nullopt;
    m_whseName = list.first().name;
    redraw();
}

// Shows the current state by building the body anew, while keeping the scroll position and the
// keyboard focus.
void MallConfigPage::redraw()
{
    // Read before rebuild(), which replaces the content this position belongs to. Setting it later
    // is limited to the bar's range, so a body that has become shorter ends up at its bottom.
    QScrollBar *bar = scrollController->scrollArea()->verticalScrollBar();
    const int top = bar->value();
    rebuild();
    // The new body is laid out on the next turn; the position is kept once it can be.
    QTimer::singleShot(0, this, [this, top] { scrollController->scrollArea()->verticalScrollBar()->setValue(top); });
    // The row that had the focus may have gone with the old body. focusWidget() is then null, for
    // which isAncestorOf() answers false, so the page takes the focus in that case too. A focus
    // still inside the page is left alone.
    if (!isAncestorOf(QApplication::focusWidget()))
        setFocus(Qt::OtherFocusReason); // Alt+S and Esc after a closed dialog
}

// Reads the members as they are at this moment; the rows do not follow later changes by
// themselves, which is why the handlers call redraw().
QWidget *MallConfigPage::buildBody()
{
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(heading(tt(QStringLiteral("控制设置")), QStringLiteral("mallControlHeading")));
    column->addWidget(controlCard());
    column->addWidget(heading(tt(QStringLiteral("交易设置")), QStringLiteral("mallTradeHeading")));
    column->addWidget(tradeCard());
    column->addWidget(heading(tt(QStringLiteral("消息提醒")), QStringLiteral("mallMessageHeading")));
    auto *note = plainLabel(tt(QStringLiteral("设置哪些员工手机接收商城消息，他需重新登录app后生效")), 12,
                            currentTheme().page.secondaryText);
    note->setWordWrap(true);
    note->setContentsMargins(15, 0, 15, 8);
    column->addWidget(note);
    column->addWidget(messageCard());
    column->addSpacing(40);
    // Takes up the spare height of a tall window, so that the cards are not stretched.
    column->addStretch(1);
    return body;
}

// The number of rows varies: the two price level rows depend on the stored levels, the loaded list
// and, for visitors, the entry rule.
QWidget *MallConfigPage::controlCard()
{
    const ThemeData &theme = currentTheme();
    Settings &s = m_settings;
    QList<QWidget *> rows;

    RichTextStyle small;
    small.size = 11;
    small.color = theme.page.secondaryText;
    SuperRichText::Options o;
    o.style.size = 14.2;
    o.style.color = theme.page.text;
    // The part between the two ┋ marks is drawn in the small grey style, so a translation has to
    // keep both marks.
    auto *openTitle = new SuperRichText({MarkerText(QStringLiteral("┋"), small)},
                                        tt(QStringLiteral("商城开启\n┋关闭后，所有客户都不能登录小程序┋")), o);
    // No redraw is needed here: the switch already shows its new position and no other row depends
    // on it.
    rows << settingsSwitchRow(QStringLiteral("mallOpen"), openTitle, s.open, [this](bool on) { m_settings.open = on; });

    rows << settingsTapRow(QStringLiteral("mallVisitor"), tt(QStringLiteral("商城访客")),
                           tt(QStringLiteral("设置商城在线新客进入权限")), optionText(m_entryTexts, s.newCustIn),
                           [this] { chooseVisitorEntry(); });

    QStringList levelNames;
    for (const PriceLevelData &level : m_levels)
        levelNames << level.name.optional().value_or(QString());
    // key names the Settings field to read and write, so the visitor and the new customer row
    // share this builder. levelNames can be captured by reference because the builder is used only
    // inside this method; the tap handler outlives the method and holds just this and key.
    const auto levelChooser = [this, &levelNames](const QString &name, const QString &title, const QString &note,
                                                  std::optional<qint64> Settings::*key) {
        return settingsChooser(name, title, note, levelNames, levelName(m_levels, m_settings.*key), std::nullopt,
                               [this, key](int index) {
                                   // The index counts in m_levels, which has the same order as
                                   // levelNames. The range is checked because the handler runs
                                   // later and reads the list as it is then.
                                   if (index >= 0 && index < m_levels.size())
                                       m_settings.*key = m_levels.at(index).id.optional();
                                   redraw();
                               });
    };
    // The row appears only while visitors may enter freely and a level is stored. Changing
    // newCustIn to 1 hides the row but keeps the level, so it is back unchanged when newCustIn
    // returns to 0.
    if (s.newCustIn == 0 && s.visitorPriceLevel && !m_levels.isEmpty())
        rows << levelChooser(QStringLiteral("mallVisitorLevel"), tt(QStringLiteral("游客报价类型")),
                             tt(QStringLiteral("未注册客户访问商城使用的报价类型")), &Settings::visitorPriceLevel);
    if (s.newCustPriceLevel && !m_levels.isEmpty())
        rows << levelChooser(QStringLiteral("mallNewCustLevel"), tt(QStringLiteral("新客报价类型")),
                             tt(QStringLiteral("新客户注册后默认报价类型")), &Settings::newCustPriceLevel);

    // A style from 0 to 2 equals its clamped value and picks its own text. Another value differs
    // from it and falls back to the third text: 5 clamps to 2 and -1 clamps to 0, yet both show
    // index 2. Only the display falls back; the stored value stays until a style is chosen.
    rows << settingsTapRow(
        QStringLiteral("mallSkuStyle"), tt(QStringLiteral("下单样式")), tt(QStringLiteral("小程序下单界面显示方式")),
        m_styleTexts.at(std::clamp(s.selectSkuStyle, 0, 2) == s.selectSkuStyle ? s.selectSkuStyle : 2),
        [this] { chooseSkuStyle(); });
    rows << settingsTapRow(QStringLiteral("mallWhse"), tt(QStringLiteral("线上库存")),
                           tt(QStringLiteral("商城库存对应仓库")), m_whseName, [this] { chooseWhse(); });
    // Any value other than 0 is shown as the second option, so at() stays within the two texts
    // whatever was stored.
    rows << settingsChooser(QStringLiteral("mallInsufficient"), tt(QStringLiteral("下单控制")),
                            tt(QStringLiteral("库存不足是否允许下单")), m_insufficientTexts,
                            m_insufficientTexts.at(s.insufficient == 0 ? 0 : 1), s.insufficient == 0 ? 0 : 1,
                            [this](int index) {
                                m_settings.insufficient = index;
                                redraw();
                            });
    auto *card = FieldCard::column(rows);
    card->setObjectName(QStringLiteral("mallControlCard"));
    return card;
}

QWidget *MallConfigPage::tradeCard()
{
    Settings &s = m_settings;
    QList<QWidget *> rows;

    rows << settingsTapRow(QStringLiteral("mallLowTotal"), tt(QStringLiteral("订单最低消费")),
                           tt(QStringLiteral("买家下单的最低额，0不限制")), roundToCurrency(s.onlineBillLowTotal),
                           [this] { inputLowTotal(); });

    // A value outside the two options, say 2, shows no text and passes no current choice, so
    // neither option is presented as the firm's setting.
    const bool debtKnown = s.billDebt == 0 || s.billDebt == 1;
    rows << settingsChooser(
        QStringLiteral("mallBillDebt"), tt(QStringLiteral("订单支付")), tt(QStringLiteral("客户在线付款到你的银行卡")),
        m_billDebtTexts, optionText(m_billDebtTexts, s.billDebt),
        debtKnown ? std::optional<int>(s.billDebt) : std::nullopt, [this](int index) { chooseBillDebt(index); });

    {
        // 0 is not opened, 1 is under review and 2 is opened. The switch below is on only at 2, so
        // during a review it stays off and the orange text tells why.
        QString state;
        if (s.onlinePay == 0)
            state = tt(QStringLiteral("未开通"));
        else if (s.onlinePay == 1)
            state = tt(QStringLiteral("资料审核中...（查看资料）"));
        else
            state = tt(QStringLiteral("已开通"));
        auto *stateText = plainLabel(state, 11, kOrange);
        stateText->setObjectName(QStringLiteral("mallOnlinePayState"));
        // A tap on the title opens the merchant data without starting a new submission, and its
        // answer is not used. Opening or closing the payment itself goes through the switch.
        auto *title = new ClickArea([] {
            Routes::inst().to<MallLicensePage>({.newSubmission = false}); // not awaited
        });
        title->setObjectName(QStringLiteral("mallOnlinePayTitle"));
        auto *inner = new QVBoxLayout(title);
        inner->setContentsMargins(0, 0, 0, 0);
        inner->addWidget(titleColumn(tt(QStringLiteral("开通在线支付")), QString(), stateText));
        rows << settingsSwitchRow(QStringLiteral("mallOnlinePay"), title, s.onlinePay == 2,
                                  [this](bool on) { switchOnlinePay(on); });
    }

    rows << settingsChooser(QStringLiteral("mallBillFlow"), tt(QStringLiteral("订单提交后")), QString(),
                            m_billFlowTexts, optionText(m_billFlowTexts, s.onlineBillFlow), std::nullopt,
                            [this](int index) {
                                m_settings.onlineBillFlow = index;
                                redraw();
                            });

    // Both check boxes show the one field freightType, 1 for the uniform freight and 0 for free
    // shipping, so checking one clears the other on the redraw. An amount of 12 kept under free
    // shipping is shown as 0 here and is offered again as 12 when this box is checked.
    const bool oneFreight = s.freightType == 1;
    rows << settingsTapRow(
        QStringLiteral("mallFreight"), tt(QStringLiteral("统一运费")),
        tt(QStringLiteral("订单默认运费，下单后卖家可修改")), roundToCurrency(oneFreight ? s.freight : 0.0), {},
        checkBox(QStringLiteral("mallFreightCheck"), oneFreight, [this](bool on) { checkFreight(on); }));
    rows << settingsTapRow(QStringLiteral("mallFreeShipping"), tt(QStringLiteral("包邮")),
                           tt(QStringLiteral("全国所有地区包邮")), QString(), {},
                           checkBox(QStringLiteral("mallFreeShippingCheck"), s.freightType == 0, [this](bool on) {
                               // The freight stays as it was: checking the other box asks for it.
                               m_settings.freightType = on ? 0 : 1;
                               redraw();
                           }));
    auto *card = FieldCard::column(rows);
    card->setObjectName(QStringLiteral("mallTradeCard"));
    return card;
}

// One switch for each loaded user; until loadMallConfig() has filled m_users the card has no rows.
QWidget *MallConfigPage::messageCard()
{
    const ThemeData &theme = currentTheme();
    QList<QWidget *> rows;
    for (const UserData &user : m_users) {
        // The handler keeps the id and not a reference to the user, because loadMallConfig()
        // replaces the whole list and would leave such a reference dangling.
        const qint64 id = user.id.optional().value_or(0);
        auto *title = new QWidget;
        auto *texts = new QVBoxLayout(title);
        texts->setContentsMargins(0, 0, 0, 0);
        texts->setSpacing(2);
        texts->addWidget(plainLabel(user.name.value_or(QString()), 14.2, theme.page.text));
        texts->addWidget(plainLabel(user.code.value_or(QString()), 11, theme.page.secondaryText));
        rows << settingsSwitchRow(QStringLiteral("mallPush%1").arg(id), title, user.pushMsg,
                                  [this, id](bool on) { switchPush(id, on); });
    }
    auto *card = FieldCard::column(rows);
    card->setObjectName(QStringLiteral("mallMessageCard"));
    return card;
}

// Each tile closes the dialog with its own index, which is also the value of newCustIn. The choice
// stays on the page until it is saved.
QCoro::Task<void> MallConfigPage::chooseVisitorEntry()
{
    const QPointer<MallConfigPage> self(this);
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("mallEntryDialog"));
    // The fixed width gives the long explanations an edge to wrap at.
    content->setFixedWidth(dialogWidth());
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(5, 10, 5, 10);
    column->setSpacing(5);
    column->addWidget(entryTile(0, m_settings.newCustIn == 0, m_entryTexts.at(0),
                                tt(QStringLiteral("游客可进入商城浏览，下单需注册为客户"))));
    column->addWidget(makeDivider(Qt::Horizontal));
    column->addWidget(
        entryTile(1, m_settings.newCustIn == 1, m_entryTexts.at(1),
                  tt(QStringLiteral("游客不能进入小程序商城，需后台商户审核通过，适合批发商户对货品和价格的管控。"))));
    const QVariant chosen = co_await showCustomDialog(content);
    if (!self)
        co_return;
    // The type is tested because an empty answer converts to 0 with toInt(): a dialog that was
    // dismissed would otherwise open the shop to visitors.
    if (chosen.metaType() == QMetaType::fromType<int>())
        m_settings.newCustIn = chosen.toInt();
    redraw();
}

QCoro::Task<void> MallConfigPage::chooseSkuStyle()
{
    const QPointer<MallConfigPage> self(this);
    const std::optional<int> style = co_await SelectSkuStylePage::choose(m_settings.selectSkuStyle);
    // Leaving the style page without a choice keeps the current style, and nothing is redrawn.
    if (!self || !style)
        co_return;
    m_settings.selectSkuStyle = *style;
    redraw();
}

QCoro::Task<void> MallConfigPage::chooseWhse()
{
    const QPointer<MallConfigPage> self(this);
    UiSelectorOptions o;
    o.title = tt(QStringLiteral("仓库列表"));
    o.apiPath = QStringLiteral("base/warehouse/list");
    o.pageSize = 30;
    o.idKey = QStringLiteral("id");
    o.nameKey = QStringLiteral("name");
    o.stateKey = QStringLiteral("status");
    o.recentKey = QStringLiteral("SearchWarehouse");
    o.maxRecent = 9;
    o.showRecent = true;
    // Captures nothing, so it does not depend on the page or on this coroutine while the selector
    // is open. A row shows the code and then the name, each with the searched text marked.
    o.itemBuilder = [](const Json &record, const QString &search) {
        UiSelectorRow row;
        row.text = SuperSelector::markHits(jsonMemberText(record, "code"), search) + QStringLiteral(" ") +
                   SuperSelector::markHits(jsonMemberText(record, "name"), search);
        return row;
    };
    const std::optional<Json> chosen = co_await uiSelect(std::move(o));
    if (!self || !chosen || !chosen->is_object())
        co_return;
    // The id must be a whole number before anything is written. A record without one changes
    // neither member, so the id that is saved and the name that is shown keep belonging to the
    // same warehouse.
    const auto id = chosen->find("id");
    if (id == chosen->end() || !id->is_number_integer())
        co_return;
    m_settings.onlineWhseId = id->get<qint64>();
    m_whseName = jsonMemberText(*chosen, "name");
    redraw();
}

QCoro::Task<void> MallConfigPage::inputLowTotal()
{
    const QPointer<MallConfigPage> self(this);
    UiInputOptions o;
    // The field starts with the amount as totals are written, and confirming it untouched stores
    // that rounded amount. A cancelled input gives no text and leaves the amount alone.
    o.iniValue = roundToTotal(m_settings.onlineBillLowTotal);
    o.keyboard = UiInputOptions::Keyboard::Decimal;
    o.decimalPlaces = BillMath::totalDecimals();
    const std::optional<QString> text = co_await uiInput(tt(QStringLiteral("输入最低金额")), std::move(o));
    if (!self || !text)
        co_return;
    m_settings.onlineBillLowTotal = strToDouble(*text);
    redraw();
}

namespace {

// Asks whether to hand in the merchant data and opens the form for a first submission: none when
// the user declines, else whether the data was sent.
QCoro::Task<std::optional<bool>> offerLicenseForm()
{
    // Declining is kept apart from opening the form without sending it, because chooseBillDebt()
    // treats the two differently.
    if (!co_await uiConfirm(tt(QStringLiteral("开通支付需要提交你的相关营业资质进行审核，去开通吗？"))))
        co_return std::nullopt;
    const QVariant sent = co_await Routes::inst().to<MallLicensePage>({.newSubmission = true});
    // A form left without an answer counts as not sent.
    co_return routeResult<bool>(sent).value_or(false);
}

} // namespace

// Paying before the order needs online payment, so choosing it while none is opened leads to the
// merchant form. With a payment under review or opened the choice is taken as it is.
QCoro::Task<void> MallConfigPage::chooseBillDebt(int index)
{
    const QPointer<MallConfigPage> self(this);
    m_settings.billDebt = index;
    // billDebt is already 1 while the question is open. Declining puts it back to 0; opening the
    // form keeps it at 1, and onlinePay becomes 1 if the data was sent, else 0.
    if (index == 1 && m_settings.onlinePay == 0) {
        const std::optional<bool> sent = co_await offerLicenseForm();
        if (!self)
            co_return;
        if (sent) {
            // The form's answer is the firm's state at once: the payment data went to the server.
            const int pay = *sent ? 1 : 0;
            m_settings.onlinePay = pay;
            if (Firm::mallConfig)
                Firm::mallConfig->onlinePay = pay;
        } else {
            m_settings.billDebt = 0;
        }
    }
    redraw();
}

// Moves onlinePay between its three states, where the switch gives just on or off. Switching on
// from 0 leads to 2 when the firm's licence has state 1, and to 1 when no licence exists and the
// form is sent. A licence in another state changes nothing.
QCoro::Task<void> MallConfigPage::switchOnlinePay(bool on)
{
    const QPointer<MallConfigPage> self(this);
    if (m_settings.onlinePay == 0 && on) {
        const std::optional<FirmLicenseData> license = co_await Firm::loadLicense();
        if (!self)
            co_return;
        if (!license) {
            const std::optional<bool> sent = co_await offerLicenseForm();
            if (!self)
                co_return;
            // onlinePay is looked at again because the form may have been open for long and the
            // value can have changed meanwhile.
            if (sent.value_or(false) && m_settings.onlinePay == 0)
                m_settings.onlinePay = 1;
        } else if (license->state == 1) {
            m_settings.onlinePay = 2;
        }
    } else if (m_settings.onlinePay == 1) {
        // During a review the switch has no effect in either direction; the user is told to wait
        // and the redraw turns it off again.
        co_await uiTips(
            tt(QStringLiteral("微信支付开通审核中，一般完成需要10~30个工作日...\n如有疑问，请及时联系客服")));
        if (!self)
            co_return;
    } else if (m_settings.onlinePay == 2 && !on) {
        // Closing asks first, and a refusal keeps 2. After closing, switching on again finds the
        // licence, and if that still has state 1 the payment returns to 2 without a new form.
        const bool yes = co_await uiConfirm(tt(QStringLiteral("确认关闭商城的在线支付功能吗？")));
        if (!self)
            co_return;
        if (yes)
            m_settings.onlinePay = 0;
    }
    // The switch shows the state again, whatever it was moved to.
    redraw();
}

QCoro::Task<void> MallConfigPage::checkFreight(bool checked)
{
    const QPointer<MallConfigPage> self(this);
    if (!checked) {
        // Unchecking means free shipping and drops the amount, so the next check starts from 0.
        // Checking the free shipping box instead keeps the amount.
        m_settings.freight = 0;
        m_settings.freightType = 0;
        redraw();
        co_return;
    }
    UiInputOptions o;
    o.iniValue = roundToTotal(m_settings.freight);
    o.keyboard = UiInputOptions::Keyboard::Decimal;
    o.decimalPlaces = BillMath::totalDecimals();
    const std::optional<QString> text = co_await uiInput(tt(QStringLiteral("输入统一运费")), std::move(o));
    if (!self)
        co_return;
    if (text)
        m_settings.freight = strToDouble(*text);
    // Set after a cancelled input as well: the uniform freight is then chosen with the amount it
    // had before.
    m_settings.freightType = 1;
    redraw();
}

QCoro::Task<void> MallConfigPage::switchPush(qint64 userId, bool on)
{
    const QPointer<MallConfigPage> self(this);
    // The list is changed before the request is sent, so a redraw caused by something else in the
    // meantime already shows the new position. These values are not part of m_settings, and save()
    // does not send them.
    for (UserData &user : m_users)
        if (user.id.optional() == userId)
            user.pushMsg = on;
    // A refused change leaves the switch as the user set it; the client has said why.
    co_await OwnerModel::updatePushMsg(userId, on);
    if (!self)
        co_return;
    redraw();
    // Push messages are registered here only for the user who is logged in; switching on a
    // colleague changes that colleague's setting on the server and nothing more.
    if (on && Firm::data.userId == userId)
        JPushUtils::registerUser(Firm::data.firmId.value_or(0), userId);
}

void MallConfigPage::onSaveInfo()
{
    save(); // not awaited
}

QCoro::Task<void> MallConfigPage::save()
{
    // A second save while the first is still running is dropped. The flag is cleared after a
    // failure so that the user can try again; after a success it stays set, as the page closes.
    if (m_saving)
        co_return;
    m_saving = true;
    setFocus(Qt::OtherFocusReason);
    const QPointer<MallConfigPage> self(this);
    // The settings are turned into JSON before the request starts, so a change made while it runs
    // is not part of this save.
    const auto answer = co_await apiRequest<Json>(Method::POST, QStringLiteral("other/config/mall"), Json::object(),
                                                  m_settings.toJson());
    if (!answer.ok) {
        if (self)
            m_saving = false;
        co_return; // the client has shown why; the values stay
    }
    uiToast(tt(QStringLiteral("系统配置信息保存成功!")));
    // The shared configuration is loaded again before the page closes, so whoever receives the
    // result finds the reloaded values in Firm. This happens even when the page is already gone,
    // since the server has taken the change by then.
    co_await Firm::loadMallConfig();
    Firm::loadFirmInfo(); // not awaited
    if (!self)
        co_return;
    // True tells the opener that the settings were saved; it is not sent on the failure path.
    closeWithResult(QVariant(true));
}
