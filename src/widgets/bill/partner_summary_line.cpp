/*
 * Shows a partner's trading summary beside the picker, followed by either the rebuy button or the
 * money bill shortcut. refresh() throws the whole row away and builds it again from the bill, so
 * the host has to call it after the bill's partner, status or account data change. The static
 * functions decide what is shown and read only the bill and the firm's configuration; the click
 * handlers test the partner again, since the bill may have changed after the last refresh. The
 * bill is held by reference and must outlive the line.
 */
#include "widgets/bill/partner_summary_line.h"

#include "model/bill/bm.h"
#include "model/firm.h"
#include "util/pub_function.h"
#include "util/translate.h"
#include "widgets/bill/bill_head_style.h"
#include "widgets/bill/cash_or_pay_button.h"
#include "widgets/button/ex_button.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/layout/retire_layout.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/toast/toast.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPointer>

#include <functional>
#include <utility>

namespace {
// summaryText() writes these marks out in its literals, so a change here has to be made there too,
// or the parts lose their styles.
const QString kSetApart = QStringLiteral("┋");
const QString kDebtMark = QStringLiteral("‡");

bool hasPartner(const BM &bm)
{
    return bm.customer.id.has_value();
}

// A flat button around the summary: no focus, so the Tab order skips it.
class SummaryBox : public QWidget
{
public:
    explicit SummaryBox(std::function<void()> onClick, QWidget *parent = nullptr)
        : QWidget(parent), m_onClick(std::move(onClick))
    {
        setObjectName(QStringLiteral("partnerSummaryBox"));
        setFocusPolicy(Qt::NoFocus);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    // Accepting the left press makes this widget receive the release as well. Other buttons are
    // ignored and go on to the parent.
    void mousePressEvent(QMouseEvent *e) override { e->setAccepted(e->button() == Qt::LeftButton); }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        // Letting go outside the box cancels the click.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && m_onClick)
            m_onClick();
    }

private:
    std::function<void()> m_onClick;
};
} // namespace

PartnerSummaryLine::PartnerSummaryLine(const BM &bm, Params params, QWidget *parent)
    : QWidget(parent), m_bm(bm), m_params(std::move(params))
{
    setObjectName(QStringLiteral("partnerSummaryLine"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    // The row layout must be in place by now, as refresh() fetches it through layout().
    refresh();
}

bool PartnerSummaryLine::shown(qint64 billType)
{
    // A bill type without a configuration entry counts as not shown.
    const auto cfg = Firm::billConfigList.constFind(billType);
    return cfg != Firm::billConfigList.cend() && cfg->showDebt;
}

// Each part to be styled stands between a pair of equal marks, so they must stay paired. For a
// customer with 3 bills the first line starts "交易 ┋3┋ 单 ┋", then come the total, the closing mark
// and the line break. For a supplier the first space falls inside the pair.
QString PartnerSummaryLine::summaryText(const BM &bm, bool customer)
{
    const std::optional<AcntTotalData> &acnt = bm.tpAccount;
    const qint64 billCount = acnt ? acnt->billCount : 0;
    const double billTotal = acnt ? acnt->billTotal : 0.0;
    const qint64 acntCount = acnt ? acnt->acntCount : 0;
    // A supplier's payments come as negative amounts; shown as paid.
    const double acntTotal = acnt ? (customer ? acnt->acntTotal : -acnt->acntTotal) : 0.0;
    // Without account data the counts and totals show as zero, but the debt stays empty, so
    // nothing stands between its marks.
    const QString debt = acnt ? roundToCurrency(acnt->debt) : QString();

    QString s;
    s += tt(QStringLiteral("交易"));
    s += customer ? QStringLiteral(" ┋") : QStringLiteral("┋ ");
    s += QString::number(billCount);
    s += QStringLiteral("┋ ");
    s += tt(QStringLiteral("单"));
    s += QStringLiteral(" ┋");
    s += roundToCurrency(billTotal);
    s += QStringLiteral("┋\n");
    s += (customer ? tt(QStringLiteral("收款")) : tt(QStringLiteral("付款")));
    s += QStringLiteral(" ┋");
    s += QString::number(acntCount);
    s += QStringLiteral("┋ ");
    s += tt(QStringLiteral("笔"));
    s += QStringLiteral(" ┋");
    s += roundToCurrency(acntTotal);
    s += QStringLiteral("┋,");
    s += (customer ? tt(QStringLiteral("欠款")) : tt(QStringLiteral("欠")));
    s += QStringLiteral(" ‡");
    s += debt;
    s += QStringLiteral("‡");
    return s;
}

bool PartnerSummaryLine::offersRebuy(const BM &bm)
{
    // A draft that was saved once fails on isSaved and gets the shortcut in place of the rebuy
    // button.
    return bm.status == 0 && BT::isTradeBill(bm.typeId) && !bm.isSaved && hasPartner(bm);
}

bool PartnerSummaryLine::offersShortcut(const BM &bm)
{
    // Every trade bill has one of the two, never both: a new draft without a partner has the
    // shortcut until one is chosen. Other bills have neither.
    return BT::isTradeBill(bm.typeId) && !offersRebuy(bm);
}

void PartnerSummaryLine::refresh()
{
    auto *row = static_cast<QHBoxLayout *>(layout());
    retireLayoutItems(row);
    // These widgets leave with the retired row. Clearing the pointers first keeps the accessors at
    // null when the line is hidden below.
    m_box = nullptr;
    m_text = nullptr;
    m_rebuy = nullptr;
    m_shortcut = nullptr;
    if (!shown(m_bm.typeId)) {
        hide();
        return;
    }
    show();

    const BillHeadStyle style = BillHeadStyle::current();
    m_box = new SummaryBox([this] { summaryClicked(); }, this);
    // Two lines of the summary's font need a little more than the head's field height.
    m_box->setFixedWidth(style.fieldWidth + 20);
    auto *boxRow = new QHBoxLayout(m_box);
    boxRow->setContentsMargins(0, 0, 0, 0);
    SuperRichText::Options o;
    o.style = RichTextStyle{style.summary.size, int(style.summary.weight), style.summary.color};
    o.softWrap = m_params.customer;
    // Text between "┋" marks is given only a size, text between "‡" marks only the weight 700 and
    // the debt colour.
    QList<MarkerText> markers{MarkerText(kSetApart, RichTextStyle{style.summaryMarkSize, std::nullopt, std::nullopt}),
                              MarkerText(kDebtMark, RichTextStyle{std::nullopt, 700, style.debt})};
    m_text = new SuperRichText(std::move(markers), summaryText(m_bm, m_params.customer), o, m_box);
    m_text->setObjectName(QStringLiteral("partnerSummary"));
    // Lets the clicks through to the box, which handles them.
    m_text->setAttribute(Qt::WA_TransparentForMouseEvents);
    boxRow->addWidget(m_text, 1, Qt::AlignVCenter);
    // Measured at the box's own fixed width. With a field height of 30, a text of 34 makes the box
    // 34 high, and one of 26 leaves it at 30.
    m_box->setMinimumHeight(qMax(style.fieldHeight, m_text->heightForWidth(style.fieldWidth + 20)));
    row->addWidget(m_box);
    // Made after the line may have been shown: they show with it only when told.
    m_box->show();

    if (offersRebuy(m_bm)) {
        ExButton::Params p;
        p.text = tt(QStringLiteral("调单"));
        p.style = style.rebuyText;
        p.borderColor = style.rebuyBorder;
        p.radius = style.shortcutRadius;
        p.padding = style.shortcutPadding;
        // The returned task is dropped; the coroutine runs on by itself.
        p.onPressed = [this] { rebuyClicked(); };
        m_rebuy = new ExButton(std::move(p), this);
        m_rebuy->setObjectName(QStringLiteral("rebuyButton"));
        m_rebuy->setToolTip(tt(QStringLiteral("调出历史交易单据进行快速批量添加货品")));
        row->addWidget(m_rebuy, 0, Qt::AlignVCenter);
        m_rebuy->show();
    } else if (offersShortcut(m_bm)) {
        m_shortcut = new CashOrPayDeskTopButton(m_bm, this);
        row->addWidget(m_shortcut, 0, Qt::AlignVCenter);
        m_shortcut->show();
    }
    row->addStretch(1);
}

void PartnerSummaryLine::summaryClicked()
{
    if (!hasPartner(m_bm)) {
        Toast::show(m_params.customer ? tt(QStringLiteral("请先选择客户")) : tt(QStringLiteral("请先选择供应商")));
        return;
    }
    // The callback is optional; without one the click has no effect.
    if (m_params.onStatement)
        m_params.onStatement();
}

QCoro::Task<void> PartnerSummaryLine::rebuyClicked()
{
    // The button is offered only with a partner, but the bill can lose its partner before the next
    // refresh.
    if (!hasPartner(m_bm)) {
        TipsDialogArgs args;
        args.content = tt(QStringLiteral("必须选择客户才能调入单据"));
        co_await showTipsDialog(std::move(args));
        co_return;
    }
    // Called on a copy: the lambda's captures must outlive this line, which a redraw may delete.
    const auto onRebuy = m_params.onRebuy;
    if (onRebuy)
        co_await onRebuy();
}
