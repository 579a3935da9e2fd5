/*
 * Lets the user enter an amount for each account, grouped by shop, for a transfer or a balance
 * change. loadData fetches the accounts, fills in the amounts the bill already holds, fetches the
 * shops and then has the body rebuilt. The input fields write straight into m_accounts by index,
 * and confirm hands that list back through the route. Whether an amount is a new balance or a
 * moved sum depends on the bill's type alone, so the receiver has to read it by the same rule.
 */
#include "pages/bill/info/account_info_page.h"

#include "model/bill/bill_math.h"
#include "model/bill/bill_subject.h"
#include "model/bill/bm.h"
#include "model/shop_model.h"
#include "model/subject_model.h"
#include "util/pub_function.h"
#include "util/translate.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/card/card_panel.h"
#include "widgets/editor/text_editor.h"
#include "widgets/focus_keeper.h"
#include "widgets/route/routes.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

constexpr int kCheckGlyph = 58906;
constexpr int kRowHeight = 52;
constexpr int kFieldWidth = 100;
constexpr int kSideMargin = 10;

// Type 17 is the balance change; any other type, and a missing bill, is treated as a transfer.
bool isChange(const BM *bm)
{
    return bm && bm->typeId == 17;
}

} // namespace

// The result is an error for any arguments, since the page needs a pointer to the open bill from
// its caller.
Result<AccountInfoPage::Args> AccountInfoPage::Args::fromVariant(const QVariant &)
{
    return Error{QStringLiteral("the account page works on an open bill and is not opened by name")};
}

AccountInfoPage::AccountInfoPage(const Args &args) : m_args(args)
{
    setObjectName(QStringLiteral("AccountInfoPage"));
}

QWidget *AccountInfoPage::title()
{
    auto *t = new QLabel(isChange(m_args.bm) ? tt(QStringLiteral("调账处理")) : tt(QStringLiteral("转账处理")));
    t->setObjectName(QStringLiteral("accountPageTitle"));
    t->setAlignment(Qt::AlignCenter);
    return t;
}

QList<QWidget *> AccountInfoPage::buildHeaderActions()
{
    ExIconButton::Params p;
    p.icon = kCheckGlyph;
    p.iconSize = 26;
    p.color = currentTheme().primary;
    const QPointer<AccountInfoPage> self(this);
    p.onPressed = [self] {
        if (self)
            self->confirm();
    };
    auto *ok = new ExIconButton(std::move(p));
    ok->setObjectName(QStringLiteral("accountConfirm"));
    return {ok};
}

// Gives back a copy of all loaded accounts, including those left untouched, with the entries in
// inputTotal. Before loading has finished the list may still be empty.
void AccountInfoPage::confirm()
{
    takeFocusAway();
    Routes::inst().back(QVariant::fromValue(m_accounts));
}

QCoro::Task<void> AccountInfoPage::loadData()
{
    const QPointer<AccountInfoPage> self(this);
    QList<SubjectAccountData> accounts = co_await SubjectModel::loadAccountList(QStringLiteral("10"));
    // The page can be closed during either request, so it is tested after each one before a member
    // is touched.
    if (!self)
        co_return;
    m_accounts = std::move(accounts);
    if (BM *bm = m_args.bm) {
        // With a balance of 500 and a line of -120, a change shows 380 in the field and a transfer
        // shows -120.
        const bool change = isChange(bm);
        for (const auto &line : bm->account().itemList) {
            // Empty and zero lines carry no entry, so their accounts keep the inputTotal they were
            // loaded with.
            if (!line || line->money == 0)
                continue;
            for (SubjectAccountData &account : m_accounts) {
                // The code alone does not identify an account, as shops can share one; the line's
                // linkId has to match the shop as well.
                if (account.code != line->code || account.shopId != line->linkId)
                    continue;
                // A change is entered as the balance it leads to, a transfer as the amount moved.
                account.inputTotal = change ? account.total.value_or(0) + line->money : line->money;
                break;
            }
        }
    }
    QList<ShopListData> shops = co_await ShopModel::loadList();
    if (!self)
        co_return;
    m_shops = std::move(shops);
    // Set only after both lists are in place, because buildBody draws the shops as soon as it is
    // true.
    m_loaded = true;
    // A page that is not mounted is not rebuilt here; the data is kept and a later buildBody shows
    // it.
    if (isMounted())
        rebuild();
}

QWidget *AccountInfoPage::buildBody()
{
    const ThemeData &theme = currentTheme();
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("accountBody"));
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 10);
    column->setSpacing(0);

    auto *hint = new QLabel(isChange(m_args.bm) ? tt(QStringLiteral("请输入账户调整后的金额"))
                                                : tt(QStringLiteral("请输入转入转出金额，负数代表转出")));
    hint->setObjectName(QStringLiteral("accountHint"));
    hint->setWordWrap(true);
    hint->setContentsMargins(kSideMargin, 8, kSideMargin, 8);
    // A QLabel does not paint its Window colour by itself, so without this the darker background
    // would not appear.
    hint->setAutoFillBackground(true);
    QPalette palette = hint->palette();
    palette.setColor(QPalette::Window, theme.page.pageBackground.darker(106));
    palette.setColor(QPalette::WindowText, theme.page.secondaryText);
    hint->setPalette(palette);
    column->addWidget(hint);

    // Until the data is there, the hint stands alone.
    if (m_loaded)
        for (const ShopListData &shop : m_shops)
            if (QWidget *section = buildShop(shop))
                column->addWidget(section);
    column->addStretch(1);
    return body;
}

// Picks the shop's accounts out of the common list. A shop without accounts still gets its name
// and an empty card, and an account whose shop is not listed is not shown but remains in the
// result.
QWidget *AccountInfoPage::buildShop(const ShopListData &shop)
{
    auto *section = new QWidget;
    section->setObjectName(QStringLiteral("accountShop"));
    auto *column = new QVBoxLayout(section);
    column->setContentsMargins(kSideMargin, 10, kSideMargin, 0);
    column->setSpacing(6);
    column->addWidget(plainLabel(shop.name, 15, currentTheme().page.text, QFont::Bold));

    QList<QWidget *> rows;
    for (int i = 0; i < m_accounts.size(); ++i)
        if (m_accounts[i].shopId == shop.id)
            rows << buildRow(i);
    CardPanel::Params p;
    p.children = rows;
    p.axis = FlexAxis::column;
    p.crossAxisAlignment = CrossAxisAlignment::stretch;
    p.borderRadius = CornerRadii::all(10);
    p.padding = QMargins(12, 0, 12, 0);
    p.boxShadow = {BoxShadow{currentTheme().page.shadow, 8, QPointF(0, 2)}};
    auto *card = new CardPanel(std::move(p));
    card->setObjectName(QStringLiteral("accountCard"));
    column->addWidget(card);
    return section;
}

QWidget *AccountInfoPage::buildRow(int index)
{
    const ThemeData &theme = currentTheme();
    const SubjectAccountData &account = m_accounts[index];
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("accountRow"));
    // The height is the same with and without a balance line, and the stretches above and below
    // the names centre them in it.
    row->setFixedHeight(kRowHeight);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    auto *names = new QVBoxLayout;
    names->setSpacing(2);
    names->addStretch(1);
    names->addWidget(plainLabel(account.name, 15, theme.page.text, QFont::Bold));
    const double total = account.total.value_or(0);
    if (total != 0) {
        QLabel *balance =
            plainLabel(tt(QStringLiteral("余额")) + QStringLiteral("（") + roundToTotal(total) + QStringLiteral("）"),
                       12, theme.page.secondaryText);
        balance->setObjectName(QStringLiteral("accountBalance"));
        names->addWidget(balance);
    }
    names->addStretch(1);
    line->addLayout(names, 1);

    TextEditor::Params p;
    // A zero amount is shown as an empty field, so the hint text appears in place of a 0.
    p.initialText = roundToTotal(account.inputTotal, TotalOpts{.emptyZero = true});
    p.hintText = tt(QStringLiteral("输入"));
    // A transfer out is entered as a negative number, so the field has to accept a minus sign as
    // well as decimals.
    p.keyboardType = KeyboardType::number(true, true);
    p.decimalLength = BillMath::totalDecimals();
    p.textAlign = Qt::AlignRight;
    p.textInputAction = TextInputAction::Next;
    p.width = kFieldWidth;
    const QPointer<AccountInfoPage> self(this);
    // Writes the number without a rebuild, so the field being typed in is not replaced. The index
    // is checked again because the list may have changed since the row was built.
    p.onChange = [self, index](const QString &text) {
        if (self && index < self->m_accounts.size())
            self->m_accounts[index].inputTotal = strToDouble(text);
    };
    auto *field = new TextEditor(std::move(p));
    field->setObjectName(QStringLiteral("accountInput"));
    line->addWidget(field, 0, Qt::AlignVCenter);
    return row;
}
