/*
 * Builds the panel and keeps it in step with the bill's cash group. The handlers for a tick, an
 * amount and a new account change the bill first and then call redraw, which makes the totals, the
 * rows and the debt anew from the bill. The bill is held only by reference, so the handlers ask
 * billThere first, and those that wait for a dialog ask again after it. m_busy keeps a second
 * action from starting meanwhile, and m_life tells a waiting coroutine that the panel itself is
 * gone.
 */
#include "forms/bill/info/cash_list_form.h"

#include "model/bill/bill_edit.h"
#include "model/bill/bill_subject.h"
#include "model/bill/bm.h"
#include "model/subject_model.h"
#include "pages/base/subject/subject_info_page.h"
#include "util/pub_function.h"
#include "util/translate.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/button/save_and_cancel.h"
#include "widgets/card/ex_icon.h"
#include "widgets/dialog/custom_dialog.h"
#include "widgets/dialog/dialog_env.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/layout/retire_layout.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/total_text.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

constexpr int kSelectedGlyph = 0xE61A;
constexpr int kUnselectedGlyph = 0xE638;
constexpr int kAddGlyph = 0xE6E0;
const QString kAccountParent = QStringLiteral("10");
constexpr int kAccountPageWidth = 360;

// Sizes and colours of the panel, read from the theme in force.
struct CashPanelStyle
{
    TextStyle title;    // the head's and the debt's titles
    TextStyle total;    // their amounts
    TextStyle name;     // an account's name
    TextStyle amount;   // an account's amount
    TextStyle askInput; // "输入 收款" where the amount is empty
    TextStyle add;      // the add button
    QColor selected;    // the name and tick of a selected line
    QColor grey;        // the tick of a line that is not selected
    int padding = 10;
    int gap = 10;
    double tickSize = 22;
    int buttonHeight = 36;

    // Built afresh on each call, so the rows and totals made by a redraw take the colours of the
    // theme at that moment.
    static CashPanelStyle current()
    {
        const ThemeData &t = currentTheme();
        CashPanelStyle s;
        s.title = TextStyle{13.6, QFont::Normal, t.page.text};
        s.total = TextStyle{15.5, QFont::Bold, t.primary};
        s.name = TextStyle{14.2, QFont::Bold, t.page.text};
        s.amount = TST::bigPrimaryBold();
        s.askInput = TextStyle{13.6, QFont::Normal, t.page.secondaryText};
        s.add = TextStyle{14.2, QFont::Normal, t.primary};
        s.selected = t.primary;
        s.grey = t.page.secondaryText;
        return s;
    }
};

// The widget has no parent until the caller's layout takes it in.
TotalText *totalText(const QString &title, double amount, const CashPanelStyle &s, const QString &name)
{
    TotalText::Params p;
    p.title = title;
    p.titleStyle = s.title;
    p.total = amount;
    p.totalStyle = s.total;
    auto *t = new TotalText(p);
    t->setObjectName(name);
    return t;
}

// The one characters an amount is typed in.
QString keepAmountChars(const QString &, const QString &text)
{
    QString out;
    // This filters characters and not their order: "1a2,5" becomes "125", but "1-2" passes as it
    // is. Reading the text as a number is left to inputAmount.
    for (const QChar c : text)
        if (c == u'-' || c == u'.' || (c >= u'0' && c <= u'9'))
            out += c;
    return out;
}

} // namespace

// The alive token is taken together with the reference, so that billThere can answer later without
// touching the bill.
CashListForm::CashListForm(BM &bill, QWidget *parent) : QWidget(parent), m_bill(bill), m_billAlive(bill.alive())
{
    setObjectName(QStringLiteral("CashListForm"));
    const CashPanelStyle s = CashPanelStyle::current();
    QSize size(kWidth, kHeight);
    // The panel shrinks with a low window but keeps room for four row heights: a root 800 high
    // gives 520, one of 500 gives 420, and one of 200 gives 180 rather than 120.
    if (const QWidget *root = DialogEnv::root())
        size.setHeight(qMin(kHeight, qMax(kRowHeight * 4, root->height() - 80)));
    setFixedSize(size);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(s.padding, s.padding, s.padding, s.padding);
    column->setSpacing(0);

    // The head, the rows and the debt start as empty layouts; redraw alone fills them.
    m_head = new QHBoxLayout;
    m_head->setContentsMargins(0, 0, 0, s.gap);
    m_head->setSpacing(s.gap);
    column->addLayout(m_head);
    column->addWidget(makeDivider(Qt::Horizontal));
    column->addSpacing(s.gap);

    auto *rows = new QWidget;
    rows->setObjectName(QStringLiteral("cashRows"));
    m_rows = new QVBoxLayout(rows);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
    m_rows->setAlignment(Qt::AlignTop);
    m_list = new MousePanScrollView(rows);
    m_list->setObjectName(QStringLiteral("cashList"));
    // The rows lie on the panel's own colour.
    rows->setAutoFillBackground(false);
    // The only stretching part of the column, so the list takes the height that the head, the bar
    // and the buttons leave.
    column->addWidget(m_list, 1);

    column->addWidget(makeDivider(Qt::Horizontal));
    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(0, 4, 0, 0);
    ExIconButton::Params add;
    add.icon = kAddGlyph;
    add.iconColor = s.add.color;
    add.iconSize = 18;
    add.infoStyle = ButtonInfoStyle::RIT;
    add.text = plainLabel(tt(QStringLiteral("添加")), s.add.size, s.add.color, s.add.weight);
    add.onPressed = [this] { addAccount(); }; // runs on by itself
    m_add = new ExIconButton(add);
    m_add->setObjectName(QStringLiteral("cashAdd"));
    bar->addWidget(m_add);
    bar->addStretch(1);
    m_debt = new QHBoxLayout;
    m_debt->setContentsMargins(0, 0, 0, 0);
    bar->addLayout(m_debt);
    column->addLayout(bar);
    column->addSpacing(s.gap);

    SaveAndCancel::Params buttons;
    buttons.height = s.buttonHeight;
    buttons.margin = QMargins();
    // Cancel passes no answer and save passes true; open turns these into its result.
    buttons.onCancel = [this] { popDialog(this); };
    buttons.onSave = [this] { popDialog(this, true); };
    auto *pair = new SaveAndCancel(buttons);
    m_cancel = pair->cancelButton();
    m_save = pair->saveButton();
    column->addWidget(pair);

    // Comes last, because redraw uses the head, the list, the rows and the debt layout made above.
    redraw();
}

QCoro::Task<bool> CashListForm::open(BM &bill)
{
    const QVariant answer = co_await showCustomDialog(new CashListForm(bill));
    co_return answer.isValid() && answer.toBool();
}

bool CashListForm::billThere()
{
    // Asks the token and not m_bill, whose reference may no longer be valid. On false the panel is
    // already being closed, so the caller must return without reading the bill.
    if (m_billAlive)
        return true;
    popDialog(this);
    return false;
}

void CashListForm::redraw()
{
    if (!billThere())
        return;
    const CashPanelStyle s = CashPanelStyle::current();
    const QString word = BT::moneyWord(m_bill.typeId);
    const QString colon = tt(QStringLiteral("："));
    const BillSubject &cash = m_bill.cash();

    retireLayoutItems(m_head);
    m_head->addWidget(
        totalText(tt(QStringLiteral("本单金额")) + colon, m_bill.finalTotal, s, QStringLiteral("cashFinal")));
    // A bill without a deposit shows no deposit title at all.
    if (m_bill.orderMoney != 0)
        m_head->addWidget(
            totalText(tt(QStringLiteral("订金")) + colon, m_bill.orderMoney, s, QStringLiteral("cashDeposit")));
    m_head->addWidget(totalText(tt(QStringLiteral("合计")) + QLatin1Char(' ') + word + colon, cash.sumMoney, s,
                                QStringLiteral("cashSum")));

    // The list keeps its place while its rows are made again.
    const int scrolled = m_list->verticalScrollBar()->value();
    // When toggle calls redraw, the pressed tick is itself among the widgets retired here. The two
    // lists point into these rows and are emptied with them; buildRow then fills them again in the
    // order of the lines.
    retireLayoutItems(m_rows);
    m_amounts.clear();
    m_ticks.clear();
    for (int i = 0; i < cash.itemList.size(); ++i)
        m_rows->addWidget(buildRow(i));
    m_list->verticalScrollBar()->setValue(scrolled);

    retireLayoutItems(m_debt);
    // A bill that is settled or overpaid has a debt of 0 or less and shows nothing here.
    if (m_bill.billDebt() > 0)
        m_debt->addWidget(
            totalText(tt(QStringLiteral("本单欠款")) + colon, m_bill.billDebt(), s, QStringLiteral("cashDebt")));
}

// The index must lie within the cash group, as it does in the loop of redraw. The handlers keep
// the index, not the line, which holds because the panel redraws after changing the group; toggle
// and inputAmount still check the range.
QWidget *CashListForm::buildRow(int index)
{
    const CashPanelStyle s = CashPanelStyle::current();
    const SubjectItem &item = *m_bill.cash().itemList.at(index);
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("cashRow"));
    row->setFixedHeight(kRowHeight);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(s.gap);

    const SubjectIcon icon = SubjectModel::icon(item.code);
    line->addWidget(new ExIcon(int(icon.glyph), icon.size, QColor::fromRgb(icon.color)));

    auto *name = plainLabel(item.name, s.name.size, item.isSelect ? s.selected : s.name.color, s.name.weight);
    name->setObjectName(QStringLiteral("cashName"));
    line->addWidget(name, 1);

    const QString word = BT::moneyWord(m_bill.typeId);
    ExIconButton::Params amount;
    // An amount of 0 is shown as a grey prompt, so a line never filled in and one set back to 0
    // look the same.
    QLabel *amountLabel = item.money != 0
                              ? plainLabel(roundToTotal(item.money), s.amount.size, s.amount.color, s.amount.weight)
                              : plainLabel(tt(QStringLiteral("输入")) + QLatin1Char(' ') + word, s.askInput.size,
                                           s.askInput.color, s.askInput.weight);
    amountLabel->setObjectName(QStringLiteral("cashAmountText"));
    amountLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    amount.text = amountLabel;
    amount.alignment = Qt::AlignRight | Qt::AlignVCenter;
    amount.onPressed = [this, index] { inputAmount(index); }; // runs on by itself
    auto *amountButton = new ExIconButton(amount);
    amountButton->setObjectName(QStringLiteral("cashAmount"));
    // With a stretch of 2 against 1 for the name, the amount gets the larger share of the width,
    // which makes it easier to hit.
    line->addWidget(amountButton, 2);
    m_amounts.append(amountButton);

    ExIconButton::Params tick;
    tick.icon = item.isSelect ? kSelectedGlyph : kUnselectedGlyph;
    tick.iconSize = s.tickSize;
    tick.iconColor = item.isSelect ? s.selected : s.grey;
    tick.onPressed = [this, index] { toggle(index); };
    auto *tickButton = new ExIconButton(tick);
    tickButton->setObjectName(QStringLiteral("cashTick"));
    line->addWidget(tickButton);
    m_ticks.append(tickButton);
    return row;
}

void CashListForm::toggle(int index)
{
    if (m_busy || !billThere())
        return;
    BillSubject &cash = m_bill.cash();
    if (index < 0 || index >= cash.itemList.size())
        return;
    // The rest of the bill goes on the line, or the line is cleared; the totals follow.
    cash.setSelect(index, !cash.itemList.at(index)->isSelect, m_bill.billDebt(), m_bill);
    redraw();
}

QCoro::Task<void> CashListForm::inputAmount(int index)
{
    if (m_busy || !billThere())
        co_return;
    const BillSubject &cash = m_bill.cash();
    if (index < 0 || index >= cash.itemList.size())
        co_return;
    // Holding the line itself keeps it alive during the dialog and lets it be found again by
    // pointer, even if its index has moved.
    const std::shared_ptr<SubjectItem> item = cash.itemList.at(index);
    const QString word = BT::moneyWord(m_bill.typeId);
    const QString space(QLatin1Char(' '));
    InputDialogArgs args;
    // An amount of 0 opens an empty field, so the user need not delete a zero first.
    args.iniValue = numToStr(item->money, {.emptyZero = true});
    args.inputFormatters = QList<InputFilter>{keepAmountChars};
    args.keyboardType = KeyboardType::number(true, true);
    args.maxLength = 10;
    // Taken before the wait: after it, this token is the only thing that can be asked before any
    // member is touched.
    const Alive alive = m_life.watch();
    m_busy = true;
    const std::optional<QString> text = co_await showInputDialog(
        tt(QStringLiteral("输入")) + space + item->name + space + word + space + tt(QStringLiteral("金额")), args);
    // If the panel is gone, m_busy is gone too, so this check must precede the reset.
    if (!alive)
        co_return;
    m_busy = false;
    // Without a text the line stays as it was; an empty text that was confirmed goes on and
    // becomes 0.
    if (!text || !billThere())
        co_return;
    // The line is found again: the group may have changed while the dialog was open.
    BillSubject &now = m_bill.cash();
    const qsizetype at = now.itemList.indexOf(item);
    if (at < 0)
        co_return;
    {
        // The edit spans both the new amount and the refreshed total, and it ends at the closing
        // brace, before redraw reads the bill.
        const BillEdit edit(&m_bill);
        // Text that reads as no number is an amount of 0.
        now.setMoney(at, strToDouble(*text));
        m_bill.refreshTotal();
    }
    redraw();
}

QCoro::Task<void> CashListForm::addAccount()
{
    if (m_busy || !billThere())
        co_return;
    const Alive alive = m_life.watch();
    m_busy = true;
    const std::shared_ptr<SubjectItem> line = co_await SubjectInfoPage::create(kAccountParent, kAccountPageWidth);
    if (!alive)
        co_return;
    m_busy = false;
    // No line means that no account was created, and the group stays unchanged.
    if (!line || !billThere())
        co_return;
    {
        const BillEdit edit(&m_bill);
        // The account starts empty and without a tick. A line of 0 adds nothing to a sum, so no
        // total is refreshed here.
        line->money = 0;
        line->isSelect = false;
        m_bill.cash().itemList.append(line);
    }
    redraw();
}
