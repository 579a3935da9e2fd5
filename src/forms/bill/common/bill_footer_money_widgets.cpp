/*
 * Draws the money part of a bill's footer and writes the user's answers back into the bill. A
 * constructor or redraw() turns the bill's current values into a label and a button, and a tap
 * starts a coroutine that opens a dialog, form or route. Status 0 decides what a bill may still
 * change here. Since a footer rebuild can destroy a widget while its dialog is open, the
 * coroutines take life tokens before they wait and test them before touching members or the bill.
 * The discount answer goes to the host's handler, while fees are written into the bill first and
 * the host is told afterwards.
 */
#include "forms/bill/common/bill_footer_money_widgets.h"

#include "forms/bill/info/cash_list_form.h"
#include "forms/bill/info/expense_info_form.h"
#include "model/bill/bill_edit.h"
#include "model/bill/bill_subject.h"
#include "model/bill/bm.h"
#include "model/firm.h"
#include "model/user_rights.h"
#include "util/pub_function.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/bill/bill_footer_parts.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/discount_dialog.h"
#include "widgets/layout/retire_layout.h"
#include "widgets/route/routes.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>

#include <cmath>

namespace {

// Subject code of the expense line that applyFees() leaves out when it rebuilds the bill's lines.
const QString kRoundCode = QStringLiteral("640300");

// Sizes and colours of the footer's money widgets, read from the theme in force.
struct FooterMoneyStyle
{
    TextStyle totalText;
    TextStyle totalValue; // the final total between its marks
    int rowSpacing = 4;
    int roundGap = 6;

    // Reads the theme at the moment of the call and keeps nothing, so a widget built after a theme
    // change gets the new colours.
    static FooterMoneyStyle current()
    {
        const ThemeData &t = currentTheme();
        FooterMoneyStyle s;
        s.totalText = TextStyle{13, QFont::Normal, t.page.text};
        s.totalValue = TextStyle{13.6, QFont::Bold, t.page.text};
        return s;
    }
};

// Status 0 is the one editable state for this footer. It gates the rounding button, the locks, and
// whether an empty cash or expense widget is still drawn.
bool isDraft(const BM &bill)
{
    return bill.status == 0;
}

} // namespace

// --- final total ---------------------------------------------------------------------------------

BillTotalWidget::BillTotalWidget(BM &bill, std::function<void()> onRefresh, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("BillTotalWidget"));
    const FooterMoneyStyle s = FooterMoneyStyle::current();
    auto *row = bill_footer::widgetRow(this, s.roundGap);
    // For users who may not see the costs of this bill type the amount is replaced before the text
    // is built, so the number never reaches the label.
    const bool masked = UserRights::masksCostOf(bill.typeId);
    const QString value = masked ? QStringLiteral("***") : roundToCurrency(bill.finalTotal);
    // The marker is put on both sides of the value, and the rich text applies the bold style to
    // what stands between the two. The label in front keeps the plain style.
    const QString marker = QStringLiteral("┋");
    RichTextStyle bold;
    bold.size = s.totalValue.size;
    bold.weight = s.totalValue.weight;
    bold.color = s.totalValue.color;
    SuperRichText::Options o;
    o.style.size = s.totalText.size;
    o.style.color = s.totalText.color;
    o.softWrap = false;
    m_text = new SuperRichText({MarkerText(marker, bold)},
                               tt(QStringLiteral("成交金额")) + tt(QStringLiteral("：")) + marker + value + marker, o);
    m_text->setObjectName(QStringLiteral("billTotalText"));
    row->addWidget(m_text, 0, Qt::AlignVCenter);
    // On other bills, and once a sales bill is saved, m_round stays null, so callers of
    // roundWidget() must test it.
    if (BT::isSaleBill(bill.typeId) && isDraft(bill)) {
        m_round = new TotalRoundWidget(bill, std::move(onRefresh));
        row->addWidget(m_round, 0, Qt::AlignVCenter);
    }
}

// --- whole-bill discount -------------------------------------------------------------------------

BillDiscountWidget::BillDiscountWidget(BM &bill, OnDiscount onDiscount, QWidget *parent)
    : QWidget(parent), m_bill(bill), m_onDiscount(std::move(onDiscount))
{
    setObjectName(QStringLiteral("BillDiscountWidget"));
    const FooterMoneyStyle s = FooterMoneyStyle::current();
    auto *row = bill_footer::widgetRow(this, s.rowSpacing);
    const QString shown = text();
    // A saved bill without a discount leaves the constructor before any button is made, so
    // valueButton() is null then. A draft goes on, as its empty button is the way into the dialog.
    if (locked() && shown.isEmpty()) {
        setVisible(false);
        return;
    }
    row->addWidget(bill_footer::fieldLabel(tt(QStringLiteral("打折优惠")) + tt(QStringLiteral("："))));
    m_value = bill_footer::valueButton(
        shown, shown.isEmpty(), TST::smallPrimary(), locked(), [this] { tap(); });
    row->addWidget(m_value);
    row->addStretch(1);
}

bool BillDiscountWidget::locked() const
{
    return !isDraft(m_bill);
}

QString BillDiscountWidget::text() const
{
    QString out;
    // A rate of 1 means no discount and is left out. With rate 1, promoteTips "A" and discountTips
    // "B" the result is "A,B"; with all three unset it is empty, which the constructor uses to
    // hide the widget on a saved bill.
    if (m_bill.discount != 1)
        out += ttArgs(QStringLiteral("折扣率%s,"), {roundToDiscount(m_bill.discount)});
    out += m_bill.promoteTips;
    if (!m_bill.promoteTips.isEmpty())
        out += tt(QStringLiteral(","));
    out += m_bill.discountTips;
    return out;
}

QCoro::Task<void> BillDiscountWidget::tap()
{
    if (m_busy || locked())
        co_return;
    // Bills of type 4 also need the right to change sale prices. It is tested before the dialog
    // opens, so the user learns of it before typing anything.
    if (m_bill.typeId == 4 && !Firm::data.modifySalePrice) {
        uiToast(tt(QStringLiteral("你没有权限修改单价折扣！")));
        co_return;
    }
    // The widget and the bill can go independently while the dialog is open, so each has its own
    // token, taken before the wait.
    const Alive alive = m_life.watch();
    const Alive billAlive = m_bill.alive();
    // The host's handler, kept here: the answer is the user's, applied even when the footer was
    // rebuilt meanwhile.
    const OnDiscount onDiscount = m_onDiscount;
    m_busy = true;
    DiscountDialogArgs args;
    args.width = 500;
    const std::optional<DiscountAnswer> answer = co_await showDiscountDialog(m_bill, args);
    // m_busy is a member, so it may be written only while the widget still exists. From here on
    // the code uses locals alone.
    if (alive)
        m_busy = false;
    if (!billAlive || !answer || !onDiscount)
        co_return;
    onDiscount(answer->discount, answer->round, answer->cartTotal, answer->calcType);
}

// --- money received or paid ----------------------------------------------------------------------

BillCashWidget::BillCashWidget(BM &bill, QWidget *parent) : QWidget(parent), m_bill(bill)
{
    setObjectName(QStringLiteral("BillCashWidget"));
    m_row = bill_footer::widgetRow(this, FooterMoneyStyle::current().rowSpacing);
    redraw();
}

QString BillCashWidget::tips() const
{
    const BillSubject &cash = m_bill.cash();
    const qint64 type = m_bill.typeId;
    QString out = cash.tips;
    // The write-off and the deposit are added whenever they are not zero, whatever the bill type.
    if (m_bill.otherWriteMoney != 0)
        out += QLatin1Char(' ') + tt(QStringLiteral("收款单核销")) + QStringLiteral(":") +
               roundToTotal(m_bill.otherWriteMoney);
    if (m_bill.orderMoney != 0)
        out += QLatin1Char(' ') + tt(QStringLiteral("订金")) + QStringLiteral(":") + roundToTotal(m_bill.orderMoney);
    // The debt is added for these types when money has been entered, or for any type with a
    // deposit. Type 4 with cash tips "A" and a debt of 50 gives "A，本单欠款:50" and two spaces; type 7
    // with the same tips and no deposit stays "A".
    const bool moneyType = (type >= 1 && type <= 6) || type == 13 || type == 14;
    if ((!cash.tips.isEmpty() && moneyType) || m_bill.orderMoney != 0) {
        if (m_bill.billDebt() > 0)
            out += QStringLiteral("，") + tt(QStringLiteral("本单欠款")) + QStringLiteral(":") +
                   roundToTotal(m_bill.billDebt()) + QStringLiteral("  ");
        else
            out += QStringLiteral("  ");
    }
    return out;
}

QString BillCashWidget::label() const
{
    const qint64 type = m_bill.typeId;
    // Order bills are tested first, so a settled order bill still reads as a deposit and not as
    // settled.
    if (BT::isOrderBill(type))
        return tt(QStringLiteral("订金")) + tt(QStringLiteral("："));
    if (m_bill.settle == 2)
        return tt(QStringLiteral("已结清")) + tt(QStringLiteral("："));
    return BT::moneyWord(type) + tt(QStringLiteral("："));
}

void BillCashWidget::redraw()
{
    retireLayoutItems(m_row);
    // The old button was just retired. Clearing the pointer matters for the hidden case, which
    // returns without making a new one.
    m_value = nullptr;
    const QString shown = tips();
    if (!isDraft(m_bill) && shown.isEmpty()) {
        setVisible(false);
        return;
    }
    setVisible(true);
    m_row->addWidget(bill_footer::fieldLabel(label()));
    // The flag follows the cash tips and not the shown text: a draft with a deposit of 20 and no
    // cash entered has text, yet the flag is set.
    const bool glyph = isDraft(m_bill) && m_bill.cash().tips.isEmpty();
    // A saved bill still takes taps: the bill that wrote it off opens from here.
    m_value = bill_footer::valueButton(
        shown, glyph, TST::smallPrimary(), false, [this] { tap(); });
    m_row->addWidget(m_value);
    m_row->addStretch(1);
}

QCoro::Task<void> BillCashWidget::tap()
{
    if (m_busy)
        co_return;
    if (!isDraft(m_bill)) {
        // otherWriteId is dereferenced below, so a bill without it must stop here, as must one
        // with nothing written off.
        if (m_bill.otherWriteMoney == 0 || !m_bill.otherWriteId)
            co_return;
        const qint64 type = m_bill.typeId;
        qint64 writeOffType = 0;
        // Sales bills are written off by type 14 and purchase bills by type 13. For other types
        // the value stays 0 and the tap does nothing.
        if (BT::isSaleBill(type))
            writeOffType = 14;
        else if (BT::isPurchaseBill(type))
            writeOffType = 13;
        if (writeOffType == 0)
            co_return;
        FormRoutes::inst().goBillForm(writeOffType, GoBillFormArgs{.billId = *m_bill.otherWriteId});
        co_return;
    }
    // This right is asked for on drafts alone; the jump from a saved bill above does not need it.
    if (!Firm::data.receiptBill) {
        uiToast(tt(QStringLiteral("你没有权限进行收款付款")));
        co_return;
    }
    const Alive alive = m_life.watch();
    m_busy = true;
    const bool saved = co_await CashListForm::open(m_bill);
    if (!alive)
        co_return;
    m_busy = false;
    if (saved)
        redraw();
}

// --- preferential amount -------------------------------------------------------------------------

BillPreferentialWidget::BillPreferentialWidget(BM &bill, QWidget *parent) : QWidget(parent), m_bill(bill)
{
    setObjectName(QStringLiteral("BillPreferentialWidget"));
    m_row = bill_footer::widgetRow(this, FooterMoneyStyle::current().rowSpacing);
    redraw();
}

bool BillPreferentialWidget::locked() const
{
    return !isDraft(m_bill);
}

void BillPreferentialWidget::redraw()
{
    // Unlike the cash and expense widgets this one is drawn even for a zero amount on a saved
    // bill, with an empty, locked button.
    retireLayoutItems(m_row);
    m_row->addWidget(bill_footer::fieldLabel(tt(QStringLiteral("优惠金额")) + tt(QStringLiteral("："))));
    const double amount = m_bill.getPreferential();
    m_value = bill_footer::valueButton(
        amount != 0 ? roundToTotal(amount) : QString(), amount == 0, TST::primary(), locked(), [this] { tap(); });
    m_row->addWidget(m_value);
    m_row->addStretch(1);
}

QCoro::Task<void> BillPreferentialWidget::tap()
{
    if (m_busy || locked())
        co_return;
    const Alive alive = m_life.watch();
    const Alive billAlive = m_bill.alive();
    m_busy = true;
    InputDialogArgs args;
    args.keyboardType = KeyboardType::number(true, true);
    args.maxLength = 10;
    const std::optional<QString> text = co_await showInputDialog(tt(QStringLiteral("输入优惠金额")), args);
    if (!alive)
        co_return;
    m_busy = false;
    // No answer leaves the old amount in place, which differs from confirming an empty text.
    if (!billAlive || !text)
        co_return;
    // An empty or unreadable text is no preferential.
    m_bill.setPreferential(strToDouble(*text));
    redraw();
}

// --- fees and incomes ----------------------------------------------------------------------------

BillExpenseWidget::BillExpenseWidget(BM &bill, std::function<void()> onChanged, QWidget *parent)
    : QWidget(parent), m_bill(bill), m_onChanged(std::move(onChanged))
{
    setObjectName(QStringLiteral("BillExpenseWidget"));
    m_row = bill_footer::widgetRow(this, FooterMoneyStyle::current().rowSpacing);
    redraw();
}

void BillExpenseWidget::redraw()
{
    retireLayoutItems(m_row);
    m_value = nullptr;
    const QString &tips = m_bill.expenses().tips;
    if (tips.isEmpty() && !isDraft(m_bill)) {
        setVisible(false);
        return;
    }
    setVisible(true);
    m_row->addWidget(bill_footer::fieldLabel(tt(QStringLiteral("收支费用")) + tt(QStringLiteral("："))));
    m_value = bill_footer::valueButton(
        tips, tips.isEmpty(), TST::smallPrimary(), false, [this] { tap(); });
    m_row->addWidget(m_value);
    m_row->addStretch(1);
}

void BillExpenseWidget::applyFees(BM &bill, const BillSubject &fees, const BillSubject &incomes)
{
    const BillEdit edit(&bill);
    QList<std::shared_ptr<SubjectItem>> lines;
    for (const BillSubject *group : {&fees, &incomes}) {
        for (const auto &item : group->itemList) {
            if (item && item->money != 0 && item->code != kRoundCode)
                lines.append(std::make_shared<SubjectItem>(*item));
        }
    }
    BillSubject &expenses = bill.expenses();
    expenses.itemList = lines;
    // The group's own money is refreshed before the bill's totals, which are recomputed last from
    // the new lines.
    expenses.refreshMoney();
    // The rounding line is gone, so is its amount; an automatic rounding of the firm is made
    // again by the recomputation.
    bill.autoBillRound = 0;
    bill.refreshTotal();
}

QCoro::Task<void> BillExpenseWidget::tap()
{
    if (m_busy)
        co_return;
    const Alive alive = m_life.watch();
    const Alive billAlive = m_bill.alive();
    // Covers all the early returns below, so none of them has to reset m_busy itself.
    const BusyScope busy(m_busy, alive);

    if (!m_expense)
        m_expense = std::make_shared<BillSubject>(&m_bill);
    if (!m_income)
        m_income = std::make_shared<BillSubject>(&m_bill);
    // Held here: the groups outlive this widget while they load and while the form is open.
    const std::shared_ptr<BillSubject> fees = m_expense;
    const std::shared_ptr<BillSubject> incomes = m_income;

    co_await fees->loadSubjectList(QStringLiteral("6403"));
    if (!alive || !billAlive)
        co_return;
    // Amounts are matched by subject code. Fees take over the line's type as well, incomes just
    // its money; subjects without a line on the bill are left as loaded.
    for (const auto &item : fees->itemList) {
        if (const SubjectItem *line = m_bill.expenses().findItem(item->code)) {
            item->type = line->type;
            item->money = line->money;
        }
    }
    co_await incomes->loadSubjectList(QStringLiteral("6003"));
    if (!alive || !billAlive)
        co_return;
    for (const auto &item : incomes->itemList) {
        if (const SubjectItem *line = m_bill.expenses().findItem(item->code))
            item->money = line->money;
    }
    // The user may have switched to another tab during the two loads; the form must not open over
    // it.
    if (!isVisible())
        co_return;

    ExpensesInfoForm::Params params;
    params.feeGroup = fees;
    params.incomeGroup = incomes;
    params.bill = &m_bill;
    QPointer<BillExpenseWidget> self(this);
    // The callback captures no bare this: the bill is guarded by its token, the widget by a
    // QPointer, and the host's handler is a copy. A save therefore still reaches the bill after
    // the footer was rebuilt. The host is told last, since its handler may rebuild the footer.
    params.onSaved = [bill = &m_bill, billAlive, self, onChanged = m_onChanged](const BillSubject &savedFees,
                                                                                const BillSubject &savedIncomes) {
        if (!billAlive)
            return;
        applyFees(*bill, savedFees, savedIncomes);
        if (self)
            self->redraw();
        if (onChanged)
            onChanged();
    };
    // The form is 300 narrower than the window: a window of 1400 gives 1100.
    const int width = window()->width() - 300;
    co_await ExpensesInfoForm::open(std::move(params), width);
}
