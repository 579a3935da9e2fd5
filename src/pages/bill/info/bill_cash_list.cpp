/*
 * Draws the money block of a bill page from the shared bill m_bm: the accounts, the debt, the
 * discount and the open bills being written off. The handlers change the bill and then call
 * rebuild, which drops the whole widget tree and makes a new one, so the widgets hold no state of
 * their own. A change to write-off amounts goes through calcWriteTotal, which recounts the totals
 * before that redraw. Loads and allocations made elsewhere arrive as notifications under m_event.
 * The input handlers are coroutines: list and bill may both be gone when a dialog closes, so each
 * checks them before going on.
 */
#include "pages/bill/info/bill_cash_list.h"

#include "model/bill/bill_math.h"
#include "model/bill/bill_subject.h"
#include "model/bill/bm.h"
#include "model/firm.h"
#include "model/subject_model.h"
#include "model/user_rights.h"
#include "pages/base/subject/subject_info_page.h"
#include "pages/bill/info/bill_info_page.h"
#include "util/num_util.h"
#include "util/pub_function.h"
#include "util/state_notify.h"
#include "util/time_utils.h"
#include "util/translate.h"
#include "widgets/button/ex_button.h"
#include "widgets/card/ex_icon.h"
#include "widgets/date/two_date_selector.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/route/routes.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/theme/theme.h"
#include "widgets/toast/toast.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

const QColor kAmber = QColor::fromRgb(0xFF, 0x98, 0x00);
// A debt above this is drawn at size 12 instead of 14.2 in buildDebt; 99999999 itself still gets
// the larger size.
constexpr double kBigAmount = 99999999;

// An admin passes whatever the single right says; for others a right that is not set counts as
// refused.
bool mayReceive()
{
    return Firm::data.admin || Firm::data.receiptBill.optional().value_or(false);
}

QString rmb(double value)
{
    return roundToCurrency(value);
}

// Exact decimal sum: the recount must not drift from the allocation it counts.
double exactAdd(double a, double b)
{
    // When the decimal addition fails, binary addition stands in, so the recount goes on with a
    // sum that may be slightly off, as 0.1 + 0.2 gives 0.30000000000000004.
    const Result<double> r = NumUtil::add(a, b);
    return r ? r.value() : a + b;
}

// The label has no parent until the caller puts it in a layout. A style without a valid colour
// leaves the palette alone, so the inherited text colour stays.
QLabel *label(const QString &text, const TextStyle &style, const QString &name = {})
{
    auto *l = new QLabel(text);
    l->setFont(style.font());
    if (style.color.isValid()) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, style.color);
        l->setPalette(p);
    }
    if (!name.isEmpty())
        l->setObjectName(name);
    return l;
}

// A button stripped to its text: no fill, no visible border, no rounding. The handler runs inside
// the button's own press, and many handlers rebuild the list the button sits in, which is why
// rebuild must not delete the old widgets at once.
ExButton *tapText(const QString &text, const TextStyle &style, const QString &name, std::function<void()> onTap,
                  Qt::Alignment alignment = Qt::AlignCenter)
{
    ExButton::Params p;
    p.text = text;
    p.style = style;
    p.borderColor = Qt::transparent;
    p.color = QColor(Qt::transparent);
    p.radius = 0;
    p.padding = QMargins(4, 0, 4, 0);
    p.onPressed = std::move(onTap);
    p.alignment = alignment;
    auto *b = new ExButton(std::move(p));
    b->setObjectName(name);
    return b;
}

QFrame *divider()
{
    auto *line = new QFrame;
    line->setFixedHeight(1);
    // A child widget does not paint its Window colour by itself; without this flag the line would
    // be invisible.
    line->setAutoFillBackground(true);
    QPalette p = line->palette();
    p.setColor(QPalette::Window, currentTheme().general.divider);
    line->setPalette(p);
    return line;
}

// Returns the box and hands its layout back through inner, overwriting whatever the pointer held.
// The caller fills inner with rows and must place the box, which has no parent yet.
QWidget *card(QVBoxLayout *&inner)
{
    auto *box = new QWidget;
    box->setAutoFillBackground(true);
    QPalette p = box->palette();
    p.setColor(QPalette::Window, currentTheme().general.card);
    box->setPalette(p);
    inner = new QVBoxLayout(box);
    inner->setContentsMargins(12, 4, 12, 4);
    inner->setSpacing(0);
    return box;
}

// Figures put between two ┋ signs come out bold and amber, so the text handed to SuperRichText
// needs the signs in pairs.
QList<MarkerText> amberMarks()
{
    return {MarkerText(QStringLiteral("┋"), RichTextStyle{std::nullopt, 700, kAmber})};
}

// Tries ISO first, then the fixed pattern, then the firm's own format; the first that parses wins.
// Empty or unreadable text yields the present time, so callers get a date they can compare without
// checking it.
QDateTime billDate(const QString &text)
{
    if (text.isEmpty())
        return TimeUtils::now();
    QDateTime d = QDateTime::fromString(text, Qt::ISODate);
    if (!d.isValid())
        d = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!d.isValid())
        d = QDateTime::fromString(text, Firm::cfg().dateFormat);
    return d.isValid() ? d : TimeUtils::now();
}

} // namespace

BillCashList::BillCashList(BM &bm, QWidget *parent) : QWidget(parent), m_bm(bm), m_event(bm.writeOffEvent())
{
    setObjectName(QStringLiteral("billCashList"));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    // The figures of the open bills the bill holds now (a reopened bill's saved write-offs, or
    // those loaded before this block was built), with the date range they span.
    countWriteOffs();
    // Listened for under this bill's own name: a second bill of the same kind on the stack has
    // its own and cannot take this one's over. The amounts a saved bill wrote off are shown as
    // they were saved; a fresh list takes the money entered.
    StateNotify::inst().listen(m_event, this, [this](const QVariant &savedAmounts) {
        // A notification without a value reads as false and so allocates the money anew before the
        // count.
        if (!savedAmounts.toBool())
            m_bm.autoAllocWriteTotal();
        calcWriteTotal();
    });
    // Comes after the count because the write-off card prints the totals found there.
    rebuild();
}

// The listener captures this, so it must be gone before the list is. It is cancelled under the
// name stored at construction, the same one it was registered with.
BillCashList::~BillCashList()
{
    StateNotify::inst().cancelOwn(m_event, this);
}

// Status 0 is the one state in which amounts can be entered; in any other the builders show them
// as plain labels.
bool BillCashList::isDraft() const
{
    return m_bm.status == 0;
}

// Makes the content anew from the bill and the last count. It does not count by itself, so after a
// change to write-off amounts calcWriteTotal has to be called instead.
void BillCashList::rebuild()
{
    if (m_content) {
        // Deletion waits for the event loop, as the press being handled may come from a button
        // inside this content. Hiding it right away keeps the old and the new content from showing
        // together until then.
        m_content->hide();
        m_content->deleteLater();
    }
    m_content = new QWidget(this);
    auto *col = new QVBoxLayout(m_content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(8);
    m_layout->addWidget(m_content);
    m_content->show();
    // Without the right to receive money the block stays as an empty widget.
    if (!mayReceive())
        return;
    // No accounts card means no other card either: a saved bill that moved no money and was not
    // written off elsewhere shows nothing at all.
    if (QWidget *w = buildAccounts())
        col->addWidget(w);
    else
        return;
    const qint64 type = m_bm.typeId;
    // Types 1 to 6 get the debt card, types 13 and 14 the discount and write-off cards; other
    // types end with the accounts.
    if (type >= 1 && type <= 6)
        col->addWidget(buildDebt());
    if (type == 13 || type == 14) {
        if (QWidget *w = buildPreferential())
            col->addWidget(w);
        if (QWidget *w = buildWriteOff())
            col->addWidget(w);
    }
}

// Returns null when there is neither an account to show nor money written off by another bill, and
// rebuild then stops.
QWidget *BillCashList::buildAccounts()
{
    const BillSubject &cash = m_bm.cash();
    // Holds positions in itemList, not row numbers. A draft lists every account; a saved bill with
    // the amounts 0, 120, 0 gives {1} and so a single row.
    QList<int> shown;
    for (int i = 0; i < cash.itemList.size(); ++i)
        if (isDraft() || cash.itemList[i]->money != 0)
            shown << i;
    if (shown.isEmpty() && m_bm.otherWriteMoney == 0)
        return nullptr;
    const auto &theme = currentTheme();
    const TextStyle text{14.2, QFont::Normal, theme.components.textColor};
    QVBoxLayout *col = nullptr;
    QWidget *box = card(col);
    box->setObjectName(QStringLiteral("cashAccounts"));
    for (const int i : shown) {
        const SubjectItem &item = *cash.itemList[i];
        auto *row = new QWidget;
        row->setObjectName(QStringLiteral("cashLine"));
        row->setFixedHeight(50);
        auto *h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        const SubjectIcon icon = SubjectModel::icon(item.code);
        h->addWidget(new ExIcon(int(icon.glyph), icon.size, QColor::fromRgb(icon.color)));
        h->addWidget(label(item.name, item.isSelect ? TextStyle{14.2, QFont::Bold, theme.primary} : text,
                           QStringLiteral("cashName")),
                     1);
        // In a draft a zero amount turns into the prompt to enter one, drawn in the hint colour.
        const QString amount = item.money != 0 ? roundToTotal(item.money)
                               : isDraft()     ? tt(QStringLiteral("输入"))
                                               : QStringLiteral("0");
        const TextStyle amountStyle = item.money == 0 && isDraft() ? text.withColor(theme.general.hint) : text;
        if (isDraft()) {
            // The handlers keep the index because item is a reference that ends with this pass of
            // the loop. Accounts added later go to the end of the list, so the index still fits.
            h->addWidget(tapText(amount, amountStyle, QStringLiteral("cashMoney"), [this, i] { inputAccount(i); }));
            h->addWidget(tapText(item.isSelect ? QStringLiteral("●") : QStringLiteral("○"),
                                 text.withColor(item.isSelect ? theme.primary : theme.general.hint),
                                 QStringLiteral("cashSelect"), [this, i] { selectAccount(i); }));
        } else {
            h->addWidget(label(amount, amountStyle, QStringLiteral("cashMoney")));
        }
        col->addWidget(row);
    }
    if (m_bm.otherWriteMoney != 0) {
        const qint64 t = m_bm.typeId;
        // Picks the type of the bill that did the writing off: a bill of type 5 leads to type 14,
        // one of type 2 to type 13. For other types the row still shows the amount, but tapping it
        // does nothing.
        const std::optional<qint64> writer = t >= 4 && t <= 6   ? std::optional<qint64>(14)
                                             : t >= 1 && t <= 3 ? std::optional<qint64>(13)
                                                                : std::nullopt;
        col->addWidget(tapText(QStringLiteral("⇄ ") + tt(QStringLiteral("已被收款单核销")) + QStringLiteral(": ") +
                                   roundToTotal(m_bm.otherWriteMoney),
                               text.withColor(kAmber), QStringLiteral("otherWrite"), [this, writer] {
                                   if (!writer || !m_bm.otherWriteId)
                                       return;
                                   BillInfoPage::Args args;
                                   args.typeId = *writer;
                                   args.billId = m_bm.otherWriteId;
                                   Routes::inst().to(new BillInfoPage(args));
                               }));
    }
    // A draft needs this row even with one account, since it carries the add button. On a saved
    // bill it appears from two accounts on; with one it would only repeat the amount above.
    if (isDraft() || shown.size() >= 2) {
        col->addWidget(divider());
        auto *total = new QWidget;
        total->setObjectName(QStringLiteral("cashTotal"));
        auto *h = new QHBoxLayout(total);
        h->setContentsMargins(0, 6, 0, 6);
        if (isDraft())
            h->addWidget(tapText(QStringLiteral("＋"), TextStyle{18, QFont::Bold, theme.primary},
                                 QStringLiteral("cashAdd"), [this] { addAccount(); }));
        h->addStretch(1);
        h->addWidget(label(tt(QStringLiteral("合计")) + QStringLiteral(" ") + BT::moneyWord(m_bm.typeId) +
                               tt(QStringLiteral("：")),
                           text));
        h->addWidget(
            label(roundToTotal(cash.sumMoney), TextStyle{14.2, QFont::Bold, text.color}, QStringLiteral("cashSum")));
        col->addWidget(total);
    }
    return box;
}

QWidget *BillCashList::buildDebt()
{
    const auto &theme = currentTheme();
    const TextStyle text{14.2, QFont::Normal, theme.components.textColor};
    const TextStyle small{12, QFont::Normal, theme.components.textColor};
    QVBoxLayout *col = nullptr;
    QWidget *box = card(col);
    box->setObjectName(QStringLiteral("cashDebt"));
    auto *row = new QWidget;
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(0, 8, 0, 8);
    const double order = m_bm.orderMoney;
    const double debt = m_bm.billDebt();
    if (order != 0)
        h->addWidget(label(tt(QStringLiteral("订金")) + QStringLiteral(":") + roundToTotal(order), text,
                           QStringLiteral("orderMoney")));
    // For types 1 to 3 this bill's debt is masked with *** for a user who may not see cost prices.
    const bool hideDebt = m_bm.typeId >= 1 && m_bm.typeId <= 3 && !UserRights::viewCostPrice();
    h->addWidget(label(tt(QStringLiteral("本单欠")) + QStringLiteral(":") +
                           (hideDebt ? QStringLiteral("***") : roundToTotal(debt)),
                       debt > kBigAmount ? small : text, QStringLiteral("billDebt")));
    h->addStretch(1);
    // A saved bill shows the debt held by its account, or 0 without one. A draft works it out:
    // with an earlier debt of 500, 200 owed on this bill and a deposit of 50 it shows 750. For
    // types 3 and 6 the money entered is taken off instead, so 500 with 80 entered gives 420.
    double total = 0;
    if (!isDraft())
        total = m_bm.tpAccount ? m_bm.tpAccount->debt : 0.0;
    else if (m_bm.typeId == 3 || m_bm.typeId == 6)
        total = m_bm.foreDebt - m_bm.cash().sumMoney;
    else
        total = m_bm.foreDebt + debt + order;
    h->addWidget(label(tt(QStringLiteral("累计欠")) + QStringLiteral(":") + roundToTotal(total),
                       m_bm.foreDebt + debt > kBigAmount ? small : text, QStringLiteral("totalDebt")));
    col->addWidget(row);
    return box;
}

// Returns null, and the card is left out, when the bill type has no configuration or its showPay
// is off.
QWidget *BillCashList::buildPreferential()
{
    const BillConfigData *config = Firm::billConfig(m_bm.typeId);
    if (!config || !config->showPay)
        return nullptr;
    const auto &theme = currentTheme();
    const TextStyle text{14.2, QFont::Normal, theme.components.textColor};
    QVBoxLayout *col = nullptr;
    QWidget *box = card(col);
    box->setObjectName(QStringLiteral("cashPreferential"));
    auto *row = new QWidget;
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(0, 6, 0, 6);
    auto *titles = new QVBoxLayout;
    titles->addWidget(label(tt(QStringLiteral("优惠")), text));
    titles->addWidget(label(ttArgs(QStringLiteral("输入本次%s的优惠金额"), {BT::moneyWord(m_bm.typeId)}),
                            TextStyle{12, QFont::Normal, theme.general.hint}));
    h->addLayout(titles, 1);
    const QString amount = roundToTotal(m_bm.getPreferential()) + (isDraft() ? QStringLiteral("  ✎") : QString());
    if (isDraft())
        h->addWidget(tapText(amount, text, QStringLiteral("preferential"), [this] { inputPreferential(); }));
    else
        h->addWidget(label(amount, text, QStringLiteral("preferential")));
    col->addWidget(row);
    return box;
}

// Returns null until a customer is chosen, as the open bills belong to one. The totals come from
// the last countWriteOffs, while the rows are read straight from the bill, so the two agree only
// after a fresh count.
QWidget *BillCashList::buildWriteOff()
{
    if (!m_bm.customer.id)
        return nullptr;
    const auto &theme = currentTheme();
    const QList<TpAcntBillData> &bills = m_bm.writeOffBills;
    QVBoxLayout *col = nullptr;
    QWidget *box = card(col);
    box->setObjectName(QStringLiteral("cashWriteOff"));
    auto *top = new QWidget;
    auto *h = new QHBoxLayout(top);
    h->setContentsMargins(0, 6, 0, 6);
    auto *left = new QVBoxLayout;
    // A saved bill that wrote nothing off gets no date range, only the line saying there are no
    // bills.
    if (isDraft() || !bills.isEmpty()) {
        TwoDateSelector::Params p;
        p.start = rangeStart();
        p.end = rangeEnd();
        p.onChanged = [this](std::optional<QDateTime> s, std::optional<QDateTime> e) {
            // The status is asked when the date changes, not when the selector is built, so a bill
            // saved in between no longer loads a new list.
            if (isDraft())
                pickRange(s, e);
        };
        auto *range = new TwoDateSelector(std::move(p));
        range->setObjectName(QStringLiteral("writeOffRange"));
        range->setEnabled(isDraft());
        left->addWidget(range);
    }
    auto *line = new QHBoxLayout;
    if (!bills.isEmpty()) {
        // The sum is what was open before this bill: the amounts being written off now are not
        // taken from it, so it stays the same while they are typed.
        line->addWidget(new SuperRichText(amberMarks(), tt(QStringLiteral("待核销")) + QStringLiteral(" ┋") +
                                                            QString::number(bills.size()) + QStringLiteral("┋ ") +
                                                            tt(QStringLiteral("笔")) + QStringLiteral("\n┋") +
                                                            rmb(m_openTotal) + QStringLiteral("┋")));
        // The layout was created just above, so its first item is the summary added in the
        // previous statement.
        line->itemAt(0)->widget()->setObjectName(QStringLiteral("openSummary"));
    } else {
        line->addWidget(label(tt(QStringLiteral("没有单据需要核销")),
                              TextStyle{14.2, QFont::Normal, theme.general.hint}, QStringLiteral("noOpenBills")));
    }
    // The button to write off everything appears from six bills on; with five or fewer each is
    // tapped by itself.
    if (isDraft() && bills.size() > 5)
        line->addWidget(tapText(QStringLiteral("【") + tt(QStringLiteral("全销")) + QStringLiteral("】"),
                                TextStyle{14.2, QFont::Bold, theme.primary}, QStringLiteral("writeAll"),
                                [this] { writeAll(); }));
    line->addStretch(1);
    left->addLayout(line);
    h->addLayout(left, 1);
    if (!bills.isEmpty()) {
        auto *right = new QVBoxLayout;
        auto *title = label(tt(QStringLiteral("本次核销")), TextStyle{14.2, QFont::Normal, theme.components.textColor});
        title->setAlignment(Qt::AlignRight);
        right->addWidget(title);
        SuperRichText::Options o;
        o.textAlign = Qt::AlignRight;
        auto *sum = new SuperRichText(amberMarks(),
                                      QStringLiteral("┋") + QString::number(m_writeCount) + QStringLiteral("┋ ") +
                                          tt(QStringLiteral("笔")) + QStringLiteral(" ┋") + rmb(m_writeTotal) +
                                          QStringLiteral("┋"),
                                      o);
        sum->setObjectName(QStringLiteral("writeSummary"));
        right->addWidget(sum);
        h->addLayout(right);
    }
    col->addWidget(top);
    if (!bills.isEmpty())
        col->addWidget(divider());
    for (int i = 0; i < bills.size(); ++i)
        col->addWidget(buildOpenBill(i));
    return box;
}

// One row for the open bill at this position. Its handlers hold the position, not the bill,
// because the list in m_bm can be replaced while the row exists; each handler checks the range
// again before using it.
QWidget *BillCashList::buildOpenBill(int index)
{
    const auto &theme = currentTheme();
    const TpAcntBillData &b = m_bm.writeOffBills[index];
    const TextStyle text{14.2, QFont::Normal, theme.components.textColor};
    const TextStyle small{12, QFont::Normal, theme.general.hint};
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("openBill"));
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(0, 6, 0, 6);
    auto *left = new QVBoxLayout;
    left->setSpacing(2);
    // The code stays a button on a saved bill too, so the open bill can be visited in either
    // state.
    left->addWidget(tapText(
        b.code.value_or(QString()) + QStringLiteral("（") + b.shopName.value_or(QString()) + QStringLiteral("）"), text,
        QStringLiteral("openBillCode"), [this, index] { openBill(index); }, Qt::AlignLeft | Qt::AlignVCenter));
    left->addWidget(label(b.date.value_or(QString()) + QStringLiteral("，") + tt(QStringLiteral("单据金额")) +
                              tt(QStringLiteral("：")) + roundToTotal(b.finalTotal),
                          small));
    // The balance leaves out the amount being written off now, which stands in its own column on
    // the right.
    if (isDraft())
        left->addWidget(new SuperRichText(
            amberMarks(), tt(QStringLiteral("已核销")) + QStringLiteral(": ") + roundToTotal(b.cashMoney) +
                              QStringLiteral("，") + tt(QStringLiteral("余额")) + QStringLiteral(": ┋") +
                              rmb(BillMath::openBalance(b.finalTotal, b.cashMoney)) + QStringLiteral("┋")));
    h->addLayout(left, 1);
    // With nothing written off a draft shows a prompt to enter an amount and a saved bill shows 0.
    const QString amount = b.writeMoney != 0 ? rmb(b.writeMoney)
                           : isDraft()       ? tt(QStringLiteral("核销金额"))
                                             : QStringLiteral("0");
    const TextStyle amountStyle = b.writeMoney != 0 ? TextStyle{14.2, QFont::Bold, text.color}
                                  : isDraft()       ? text.withColor(theme.general.hint)
                                                    : text;
    if (isDraft()) {
        h->addWidget(
            tapText(amount, amountStyle, QStringLiteral("writeMoney"), [this, index] { inputWriteOff(index); }));
        h->addWidget(tapText(b.select ? QStringLiteral("●") : QStringLiteral("○"),
                             text.withColor(b.select ? theme.primary : theme.general.hint),
                             QStringLiteral("writeSelect"), [this, index] { flipOpenBill(index); }));
    } else {
        h->addWidget(label(amount, amountStyle, QStringLiteral("writeMoney")));
    }
    return row;
}

// The count must come first, since the rebuild prints the totals it leaves behind.
void BillCashList::calcWriteTotal()
{
    countWriteOffs();
    rebuild();
}

// Starts from zero on each call, so it can be repeated at will. The open total takes in each bill,
// the count and the write-off total only those with an amount other than 0.
void BillCashList::countWriteOffs()
{
    m_writeTotal = 0;
    m_writeCount = 0;
    m_openTotal = 0;
    const QDateTime now = TimeUtils::now();
    if (m_bm.writeOffBills.isEmpty()) {
        // With no bills to span, the range covers the last 365 days.
        m_rangeStart = now.addDays(-365);
        m_rangeEnd = now;
    } else {
        // The range starts out inside out, its end long before its start, so that the bills' dates
        // set both ends. With today 20 March and bills of 3 and 10 March it ends up as 3 March
        // 00:00:00 to 10 March 23:59:59, whatever their order.
        m_rangeStart = now;
        m_rangeEnd = now.addDays(-9999);
        for (const TpAcntBillData &b : m_bm.writeOffBills) {
            m_openTotal = exactAdd(m_openTotal, BillMath::openBalance(b.finalTotal, b.cashMoney));
            if (b.writeMoney != 0) {
                ++m_writeCount;
                m_writeTotal = exactAdd(m_writeTotal, b.writeMoney);
            }
            const QDateTime d = billDate(b.date.value_or(QString()));
            // daysTo counts calendar days and ignores the time. Equality counts as well, so a bill
            // dated today moves the start from the present moment back to midnight.
            if (m_rangeStart.daysTo(d) <= 0)
                m_rangeStart = QDateTime(d.date(), QTime(0, 0, 0));
            if (m_rangeEnd.daysTo(d) >= 0)
                m_rangeEnd = QDateTime(d.date(), QTime(23, 59, 59));
        }
    }
}

// Flips the account's selection and hands setSelect the sum now being written off, added up from
// the bills themselves and not taken from m_writeTotal.
void BillCashList::selectAccount(int index)
{
    BillSubject &cash = m_bm.cash();
    if (index < 0 || index >= cash.itemList.size())
        return;
    double sum = 0;
    for (const TpAcntBillData &b : m_bm.writeOffBills)
        sum = exactAdd(sum, b.writeMoney);
    cash.setSelect(index, !cash.itemList[index]->isSelect, sum, m_bm);
    // sumMoney is read after the flip. When both sums are other than 0 the amounts already written
    // off are kept and only the display is renewed; otherwise the money is allocated again and
    // recounted.
    if (sum != 0 && cash.sumMoney != 0) {
        rebuild();
    } else {
        m_bm.autoAllocWriteTotal();
        calcWriteTotal();
    }
    if (QWidget *f = QApplication::focusWidget())
        f->clearFocus();
}

// Asks for an amount and leaves everything as it was when the dialog is cancelled.
QCoro::Task<void> BillCashList::inputAccount(int index)
{
    QPointer<BillCashList> self(this);
    const Alive bill = m_bm.alive();
    if (index < 0 || index >= m_bm.cash().itemList.size())
        co_return;
    // The item itself is held across the dialog, because positions may shift while it is open.
    const std::shared_ptr<SubjectItem> item = m_bm.cash().itemList[index];
    InputDialogArgs args;
    args.keyboardType = KeyboardType::number(true, true);
    args.maxLength = 10;
    // An amount of 0 opens an empty field, so the user need not delete a zero first.
    args.iniValue = item->money != 0 ? roundToTotal(item->money) : QString();
    const std::optional<QString> typed = co_await showInputDialog(
        ttArgs(QStringLiteral("输入 %s %s 金额"), {item->name, BT::moneyWord(m_bm.typeId)}), std::move(args));
    // m_bm is a reference, so the bill must be known to be alive before it is touched; self is
    // checked for the same reason, as members are read through this.
    if (!typed || !self || !bill)
        co_return;
    // The position is looked up again from the item. If the account has left the list, indexOf
    // gives -1 and applyAccountAmount returns without a change.
    applyAccountAmount(int(m_bm.cash().itemList.indexOf(item)), *typed);
}

// The order matters: the money must be on the account before it is allocated to the open bills,
// and the recount must follow the allocation, as it reads the amounts the allocation set.
void BillCashList::applyAccountAmount(int index, const QString &text)
{
    if (index < 0 || index >= m_bm.cash().itemList.size())
        return;
    m_bm.cash().setMoney(index, strToDouble(text));
    m_bm.refreshTotal();
    m_bm.autoAllocWriteTotal();
    calcWriteTotal();
}

QCoro::Task<void> BillCashList::inputPreferential()
{
    QPointer<BillCashList> self(this);
    const Alive bill = m_bm.alive();
    InputDialogArgs args;
    args.keyboardType = KeyboardType::number(true, true);
    const std::optional<QString> typed = co_await showInputDialog(tt(QStringLiteral("输入优惠金额")), std::move(args));
    if (!typed || !self || !bill)
        co_return;
    m_bm.setPreferential(strToDouble(*typed));
    BillSubject &cash = m_bm.cash();
    // Switching the first selected account off and on again makes setSelect run once more, now
    // with the new discount in the bill. The account ends up selected as before; with none
    // selected the loop changes nothing.
    for (int i = 0; i < cash.itemList.size(); ++i) {
        if (cash.itemList[i]->isSelect) {
            cash.setSelect(i, false, 0, m_bm);
            cash.setSelect(i, true, 0, m_bm);
            break;
        }
    }
    rebuild();
}

QCoro::Task<void> BillCashList::inputWriteOff(int index)
{
    QPointer<BillCashList> self(this);
    const Alive bill = m_bm.alive();
    if (index < 0 || index >= m_bm.writeOffBills.size())
        co_return;
    // Remembered so that the bill can be recognised after the dialog; a bill without an id counts
    // as 0.
    const qint64 id = m_bm.writeOffBills[index].id.optional().value_or(0);
    InputDialogArgs args;
    args.keyboardType = KeyboardType::number(false, true);
    args.maxLength = 10;
    const std::optional<QString> typed = co_await showInputDialog(tt(QStringLiteral("输入核销金额")), std::move(args));
    if (!typed || !self || !bill)
        co_return;
    // The list may have been loaded anew meanwhile: the same bill is found again by its id.
    if (index >= m_bm.writeOffBills.size() || m_bm.writeOffBills[index].id.optional().value_or(0) != id)
        co_return;
    // Reached only if the same position still holds the bill with that id; one that moved is not
    // searched for and the input is dropped. The reference is taken after the wait because a
    // reload could have left an earlier one dangling.
    TpAcntBillData &b = m_bm.writeOffBills[index];
    const double v = strToDouble(*typed);
    const double open = BillMath::openBalance(b.finalTotal, b.cashMoney);
    // With 300 open, 301 is refused with a message and changes nothing, 300 is accepted and marks
    // the bill as selected, and 120 is accepted but leaves it unselected.
    if (v > open) {
        Toast::show(tt(QStringLiteral("核销金额不能大于未核销余额！")));
        co_return;
    }
    b.writeMoney = v;
    b.select = v >= open;
    calcWriteTotal();
}

// The mark means all or nothing. A bill with 300 open and 120 typed is unselected, so a tap raises
// it to 300, and the next tap sets it to 0.
void BillCashList::flipOpenBill(int index)
{
    if (index < 0 || index >= m_bm.writeOffBills.size())
        return;
    TpAcntBillData &b = m_bm.writeOffBills[index];
    b.select = !b.select;
    b.writeMoney = b.select ? BillMath::openBalance(b.finalTotal, b.cashMoney) : 0;
    calcWriteTotal();
    if (QWidget *f = QApplication::focusWidget())
        f->clearFocus();
}

// Flips one flag for the whole list and applies it to each bill, replacing amounts typed by hand.
// The flag is not worked out from the marks on the bills. The recount comes once, after the loop.
void BillCashList::writeAll()
{
    m_writeAll = !m_writeAll;
    for (TpAcntBillData &b : m_bm.writeOffBills) {
        b.select = m_writeAll;
        b.writeMoney = m_writeAll ? BillMath::openBalance(b.finalTotal, b.cashMoney) : 0;
    }
    calcWriteTotal();
}

void BillCashList::openBill(int index)
{
    if (index < 0 || index >= m_bm.writeOffBills.size())
        return;
    const TpAcntBillData &b = m_bm.writeOffBills[index];
    BillInfoPage::Args args;
    args.typeId = b.typeId.optional().value_or(0);
    args.billId = b.id.optional();
    // The new page also gets the ids and types of all the open bills in list order, the opened one
    // included.
    for (const TpAcntBillData &o : m_bm.writeOffBills) {
        BillListItem item;
        item.id = o.id.optional().value_or(0);
        item.typeId = o.typeId.optional().value_or(0);
        args.nextBillList.append(item);
    }
    Routes::inst().to(new BillInfoPage(args));
}

// Widens the picked dates to whole days: 5 May 14:30 as the start becomes 5 May 00:00:00, and as
// the end 5 May 23:59:59. A side that comes without a date keeps its earlier pick.
void BillCashList::pickRange(std::optional<QDateTime> start, std::optional<QDateTime> end)
{
    if (start)
        m_pickStart = QDateTime(start->date(), QTime(0, 0, 0));
    if (end)
        m_pickEnd = QDateTime(end->date(), QTime(23, 59, 59));
    rebuild();
    // The task is not awaited: this call returns while the bills may still be loading, and
    // loadRange deals with the result.
    loadRange();
}

// Loads the open bills of the picked range. It does not redraw by itself; that is done by the
// listener from the constructor when m_event is notified.
QCoro::Task<void> BillCashList::loadRange()
{
    QPointer<BillCashList> self(this);
    const Alive bill = m_bm.alive();
    co_await m_bm.refreshWriteOffBill(m_pickStart, m_pickEnd);
    // Checked before the list is read, as the page may have been closed during the load; then no
    // message appears either.
    if (!self || !bill)
        co_return;
    if (m_bm.writeOffBills.isEmpty())
        Toast::show(tt(QStringLiteral("无时段内待核销单据！")));
}

QCoro::Task<void> BillCashList::addAccount()
{
    QPointer<BillCashList> self(this);
    const Alive bill = m_bm.alive();
    const std::shared_ptr<SubjectItem> item = co_await SubjectInfoPage::create(QStringLiteral("10"));
    // A null item means no account was created, and the bill stays unchanged.
    if (!item || !self || !bill)
        co_return;
    // Added at the end, so the positions held by other handlers stay right. No write-off amount
    // changes here, so a redraw without a recount is enough.
    m_bm.cash().itemList.append(item);
    rebuild();
}
