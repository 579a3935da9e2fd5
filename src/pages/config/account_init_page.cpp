/*
 * Lets the user mark base data for deletion and, once the main account has been typed, has the
 * server clear the firm. m_chosen holds the choices and everything else is derived from it: a
 * switch reports to choose(), which settles the dependent choices and has showChoices() bring rows
 * and labels into line, while flags() turns the array into the request. initAccount() goes through
 * account check, server call, reload and login screen in that order, and ends early when the check
 * yields nothing or the server call fails.
 */
#include "pages/config/account_init_page.h"

#include "pages/config/main_account_check.h"
#include "pages/config/settings_rows.h"
#include "pages/login/leave_account.h"
#include "util/env.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/button/ex_button.h"
#include "widgets/layout/layout_builder.h"
#include "widgets/module/module_icon.h"
#include "widgets/switch/f_switch.h"
#include "widgets/switch/item_switch.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/theme/theme.h"
#include "widgets/toast/toast.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// The help video of the initialisation.
constexpr qint64 kHelpModule = 606;

// The object names of the choices' rows.
const char *const kRowNames[AccountInitPage::ChoiceCount] = {"initGoods", "initUnit", "initSku", "initClass",
                                                             "initAttr",  "initWhse", "initTp",  "initSubject"};

} // namespace

AccountInitPage::AccountInitPage(QWidget *parent) : InfoPageState(parent)
{
    setObjectName(QStringLiteral("AccountInitPage"));
}

// Copied field by field, so the order of the enum and that of Firm::InitFlags need not agree. The
// bills have no entry here because the page offers no choice about them.
Firm::InitFlags AccountInitPage::flags() const
{
    Firm::InitFlags f;
    f.delGoods = m_chosen[Goods];
    f.delUnit = m_chosen[Unit];
    f.delClass = m_chosen[Class];
    f.delSku = m_chosen[Sku];
    f.delAttr = m_chosen[Attr];
    f.delWhse = m_chosen[Whse];
    f.delTp = m_chosen[Tp];
    f.delSubject = m_chosen[Subject];
    return f;
}

QWidget *AccountInitPage::title()
{
    return videoTitle(tt(QStringLiteral("账套初始化")), {.id = kHelpModule}, 0, QStringLiteral("accountInitTitle"),
                      QStringLiteral("accountInitVideo"));
}

// `c` must be a real choice, below ChoiceCount, because it indexes m_chosen. The text depends on
// the current choice, so it has to be set again whenever m_chosen changes.
QString AccountInitPage::choiceLabel(Choice c) const
{
    QString name;
    switch (c) {
    case Goods:
        name = tt(QStringLiteral("货品资料"));
        break;
    case Unit:
        name = tt(QStringLiteral("单位规格"));
        break;
    case Sku: {
        // The firm's own names of the two, as configured.
        const FirmDataConfig &cfg = Firm::cfg();
        // The two names are joined without a separator and an unset one adds nothing: 颜色 and 尺码
        // give 颜色尺码.
        name = cfg.colorTypeName.optional().value_or(QString()) + cfg.sizeTypeName.optional().value_or(QString());
        break;
    }
    case Class:
        name = tt(QStringLiteral("货品分类"));
        break;
    case Attr:
        name = tt(QStringLiteral("辅助属性"));
        break;
    case Whse:
        name = tt(QStringLiteral("仓库档案"));
        break;
    case Tp:
        name = tt(QStringLiteral("客户/供应商"));
        break;
    case Subject:
        name = tt(QStringLiteral("各类科目"));
        break;
    case ChoiceCount:
        break;
    }
    // A chosen entry is one to delete: Goods reads "删除 货品资料" when its switch is on and "保留 货品资料"
    // when it is off.
    return (m_chosen[c] ? tt(QStringLiteral("删除")) : tt(QStringLiteral("保留"))) + u' ' + name;
}

QWidget *AccountInitPage::buildBody()
{
    using namespace Layouting;
    const PageStyle &st = currentTheme().page;

    // The two ┋ marks enclose the deletion warning, which is paired with the theme's error colour,
    // so a translation has to keep both.
    auto *warning = new SuperRichText(
        {MarkerText(QStringLiteral("┋"), RichTextStyle{std::nullopt, std::nullopt, currentTheme().scheme.error})},
        tt(QStringLiteral(
            "账套初始化主要用于特殊情况下，需要将所有业务单据数据清空，类似用于清除此前试用数据等。重新开始做单做账"
            "。┋警告：删除后将不可恢复！┋")),
        SuperRichText::Options{.style = RichTextStyle{14.2, std::nullopt, st.text}});
    warning->setObjectName(QStringLiteral("initWarning"));

    // The bills always go: the switch cannot be turned off.
    m_billsRow = settingsSwitchRow(QStringLiteral("initBills"),
                                   settingsText(tt(QStringLiteral("删除所有业务单据")), 14.2, QFont::Bold, st.text),
                                   true, [this](bool on) {
                                       // m_billsRow is assigned only after settingsSwitchRow() has
                                       // returned, hence the null test.
                                       if (!on && m_billsRow)
                                           m_billsRow->setValue(true);
                                   });

    auto *column = new QVBoxLayout;
    column->setContentsMargins(15, 15, 15, 15);
    column->setSpacing(0);
    column->addWidget(warning);
    column->addSpacing(10);
    column->addWidget(m_billsRow);
    column->addWidget(
        settingsText(tt(QStringLiteral("1、将清除所有业务单据及库存数据。")), 13, QFont::Normal, st.secondaryText));
    column->addSpacing(4);
    column->addWidget(settingsText(tt(QStringLiteral("2、将清除所有财务数据，包括客户欠款等数据")), 13, QFont::Normal,
                                   st.secondaryText));
    column->addSpacing(15);
    column->addWidget(settingsText(tt(QStringLiteral("请谨慎选择其他要处理的数据...")), 14.2, QFont::Bold, st.text));
    column->addSpacing(5);
    for (int i = 0; i < ChoiceCount; ++i) {
        const auto c = Choice(i);
        // The label goes into the row and is also kept in m_labels, so that showChoices() can
        // change its text later.
        m_labels[c] = settingsText(choiceLabel(c), 14.2, QFont::Normal, st.text);
        m_labels[c]->setObjectName(QString::fromLatin1(kRowNames[c]) + QStringLiteral("Label"));
        // The switch starts from m_chosen, so a body built again shows the choices already made.
        m_rows[c] = settingsSwitchRow(QString::fromLatin1(kRowNames[c]), m_labels[c], m_chosen[c],
                                      [this, c](bool on) { choose(c, on); });
        column->addWidget(m_rows[c]);
    }
    column->addSpacing(25);

    ExButton::Params b;
    b.text = tt(QStringLiteral("初始化"));
    b.style = TextStyle{15, QFont::Bold, Qt::white};
    b.color = currentTheme().primary;
    b.borderColor = currentTheme().primary;
    b.height = 40;
    b.width = 200;
    // The returned task is dropped: a QCoro coroutine starts at once and carries on after the
    // handler has returned.
    b.onPressed = [this] { initAccount(); };
    auto *button = new ExButton(std::move(b));
    button->setObjectName(QStringLiteral("initAccount"));
    column->addWidget(button, 0, Qt::AlignHCenter);
    column->addStretch(1);

    auto *body = new QWidget;
    // Installing the layout makes `body` the parent of the widgets in it, so they are deleted
    // together with it.
    body->setLayout(column);
    return body;
}

// Keeps the rule that Unit, Sku or Class is never chosen without Goods. With Goods and Sku on,
// turning Goods off clears both; turning Sku on from nothing also sets Goods but leaves Unit and
// Class alone. The other four choices are independent.
void AccountInitPage::choose(Choice c, bool on)
{
    m_chosen[c] = on;
    // The goods' units, colours and sizes and classes go only with the goods, and keep them.
    if (c == Goods && !on)
        m_chosen[Unit] = m_chosen[Sku] = m_chosen[Class] = false;
    if ((c == Unit || c == Sku || c == Class) && on)
        m_chosen[Goods] = true;
    showChoices();
}

// Only switches that differ from m_chosen are set, so the one the user has just turned is normally
// left alone. The pointers are null until buildBody() has filled them.
void AccountInitPage::showChoices()
{
    for (int i = 0; i < ChoiceCount; ++i) {
        const auto c = Choice(i);
        if (m_rows[c] && m_rows[c]->fswitch()->value() != m_chosen[c])
            m_rows[c]->setValue(m_chosen[c]);
        if (m_labels[c])
            m_labels[c]->setText(choiceLabel(c));
    }
}

QCoro::Task<void> AccountInitPage::initAccount()
{
    // The page may be destroyed during any of the waits below, so after the first one nothing here
    // uses `this`.
    const QPointer<AccountInitPage> self(this);
    // Taken before the first wait, so the request carries the choices as they stood when the
    // button was pressed.
    const Firm::InitFlags chosen = flags();
    std::optional<MainAccountTyped> typed =
        co_await askMainAccount(tt(QStringLiteral("警告!"
                                                  "\n帐套初始化是危险操作！它将删除你所有的单据、库存、财务等相关信息\n"
                                                  "请输入您注册的主账号（手机号或邮箱）确认")),
                                true);
    // Without a confirmed account nothing has been sent, and the page stays as it is.
    if (!typed)
        co_return;
    const bool done = co_await Firm::initFirm(typed->account, chosen);
    // A refusal with a message has replaced the notice already; a refusal without one (a code
    // above 0) leaves it to go here.
    typed->loading.dismiss();
    if (!done)
        co_return;
    // self.data() is null if the page has gone by now; the reload, the notice and the login screen
    // follow all the same, because the server has already cleared the firm.
    co_await reloadReplacedFirm(self.data());
    Toast::show(tt(QStringLiteral("帐套初始化成功！")), {.position = ToastPosition::Center});
    showLoginAlone();
}
