/*
 * Builds the money block of a bill from the bill's own figures and runs the two edits that start
 * from it. redraw() drops the whole column and builds it anew, so nothing shown is updated in
 * place. A change takes one path: the bill is written, refreshTotal() recomputes it, then the body
 * notifier is told, and that notice leads back to redraw() through the constructor's connection.
 * The two edit coroutines share m_busy, so one block runs one of them at a time, and they keep
 * their own handles to the bill and the notifier because the block can be destroyed while they
 * wait.
 */
#include "pages/bill/info/normal_money.h"

#include "model/bill/bill_subject.h"
#include "model/bill/bm.h"
#include "model/firm.h"
#include "model/user_rights.h"
#include "pages/bill/info/bill_head_selectors.h"
#include "pages/bill/info/expenses_info_page.h"
#include "util/pub_function.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/bill/total_round_widget.h"
#include "widgets/card/divider_line.h"
#include "widgets/dialog/discount_dialog.h"
#include "widgets/layout/flex_list.h"
#include "widgets/layout/retire_layout.h"
#include "widgets/route/routes.h"
#include "widgets/screen/bill_notifiers.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/total_text.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// Sizes and colours of the money block, read from the theme in force.
struct MoneyStyle
{
    TextStyle label;  // "货品总额：" and the card's line titles
    TextStyle amount; // the goods total and the card's amounts
    TextStyle tips;   // the small grey texts under a card line
    TextStyle deal;   // the deal amount
    QColor card;
    QColor divider;
    // A minimum, not a fixed height: a line with wrapped tips grows beyond it.
    int lineHeight = 44;

    // Called anew for each redraw and each card, so a changed theme shows at the next redraw
    // without any cached colour to clear.
    static MoneyStyle current()
    {
        const ThemeData &t = currentTheme();
        MoneyStyle s;
        s.label = TextStyle{14, QFont::Normal, t.components.textColor};
        s.amount = TextStyle{14, QFont::Normal, t.components.textColor};
        s.tips = TextStyle{11, QFont::Normal, t.page.secondaryText};
        // The one colour here not taken from the theme. fromRgba reads the value as AARRGGBB, so
        // the leading FF makes it fully opaque.
        s.deal = TextStyle{16, QFont::Bold, QColor::fromRgba(0xFFFF5722)};
        s.card = t.page.card;
        s.divider = t.components.dividerLine;
        return s;
    }
};

// Purchase amounts are the firm's costs.
bool masked(const BM &bm)
{
    // Both conditions are needed: a user without the cost right still sees the totals of a sales
    // bill, while on a purchase bill the same user has them hidden.
    return BT::isPurchaseBill(bm.typeId) && !UserRights::viewCostPrice();
}

QLabel *styled(const QString &text, const TextStyle &style)
{
    return plainLabel(text, style.size, style.color, style.weight);
}

QWidget *divider(const MoneyStyle &s)
{
    return dividerLine(s.divider, QStringLiteral("moneyDivider"));
}

// One line of the card: the title with its tips under it, the amount at the right; taps only on
// a draft.
QWidget *cardLine(const QString &name, const QString &title, const QString &tips, const QString &amount, bool enabled,
                  std::function<void()> onTap, const MoneyStyle &s)
{
    // The labels are laid out inside the tap area itself, which makes the whole line the target
    // and not just its text.
    auto *line = new BillHeadTapArea(std::move(onTap));
    line->setObjectName(name);
    line->setTapEnabled(enabled);
    line->setMinimumHeight(s.lineHeight);
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(0, 6, 0, 6);
    row->setSpacing(10);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel *titleLabel = styled(title, s.label);
    titleLabel->setObjectName(QStringLiteral("moneyLineTitle"));
    texts->addWidget(titleLabel);
    // Empty tips get no label at all, so the title stays centred in the line instead of sitting
    // above a blank row.
    if (!tips.isEmpty()) {
        QLabel *tipsLabel = styled(tips, s.tips);
        tipsLabel->setObjectName(QStringLiteral("moneyLineTips"));
        tipsLabel->setWordWrap(true);
        texts->addWidget(tipsLabel);
    }
    row->addLayout(texts, 1);
    QLabel *value = styled(amount, s.amount);
    value->setObjectName(QStringLiteral("moneyLineAmount"));
    row->addWidget(value, 0, Qt::AlignVCenter);
    // Without this a click on a text would land on the label and not on the tap area. The loop has
    // to come last: the labels become children of the line only once their layouts are attached to
    // it.
    for (QLabel *l : line->findChildren<QLabel *>())
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
    return line;
}

} // namespace

NormalMoney::NormalMoney(BM &bm, BillBodyProvider &body, QWidget *parent) : QWidget(parent), m_bm(bm), m_body(body)
{
    setObjectName(QStringLiteral("normalMoney"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(10, 0, 10, 10);
    m_column->setSpacing(8);
    // The connection has this block as its context, so Qt drops it when the block is destroyed.
    connect(&m_body, &ChangeNotifier::changed, this, [this] {
        // A host that rebuilds its column on the same notice has retired this block already.
        if (!isHidden())
            redraw();
    });
    redraw();
}

void NormalMoney::redraw()
{
    // The old widgets go first, then every pointer to them is cleared. The lines are optional, so
    // a pointer left alone would still name a retired widget when its line is not built again, and
    // the getters would hand it out.
    retireLayoutItems(m_column);
    m_goodsTotal = nullptr;
    m_discountLine = nullptr;
    m_expensesLine = nullptr;
    m_dealTotal = nullptr;
    m_round = nullptr;
    const MoneyStyle s = MoneyStyle::current();
    const BillConfigData *config = Firm::billConfig(m_bm.typeId);
    // A bill type without a configuration counts as having both switches off, which leaves the
    // deal line alone in the block.
    const bool discount = config && config->showDiscount;
    const bool expenses = config && config->showExpenses;
    const bool hidden = masked(m_bm);

    const auto totalText = [&](const QString &title, double total, const TextStyle &style) {
        TotalText::Params p;
        p.title = title;
        p.titleStyle = s.label;
        p.total = total;
        p.totalStyle = style;
        p.hidden = hidden;
        return new TotalText(std::move(p));
    };
    // The goods total comes only together with the card, as the figure that the discount or the
    // fees start from. With only one switch on, the card holds just that line.
    if (discount || expenses) {
        m_goodsTotal = totalText(tt(QStringLiteral("货品总额")) + tt(QStringLiteral("：")), m_bm.sumTotal, s.amount);
        m_goodsTotal->setObjectName(QStringLiteral("moneyGoodsTotal"));
        m_column->addWidget(m_goodsTotal);
        m_column->addWidget(buildCard(discount, expenses));
    }

    auto *deal = new QWidget;
    deal->setObjectName(QStringLiteral("moneyDealLine"));
    auto *row = new QHBoxLayout(deal);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    // At the right edge, under the goods total.
    row->addStretch(1);
    m_dealTotal = totalText(tt(QStringLiteral("成交金额")) + QStringLiteral(":"), m_bm.finalTotal, s.deal);
    m_dealTotal->setObjectName(QStringLiteral("moneyDealTotal"));
    m_dealTotal->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    row->addWidget(m_dealTotal, 0, Qt::AlignVCenter);
    // Rounding is offered only on a sales bill whose status is 0. In other cases m_round stays
    // null and the deal amount stands at the right edge by itself.
    if (BT::isSaleBill(m_bm.typeId) && m_bm.status == 0) {
        // The callback belongs to the round widget, which a redraw replaces, so it checks that the
        // block still exists before calling into it.
        const QPointer<NormalMoney> self(this);
        m_round = new TotalRoundWidget(m_bm, [self] {
            if (self)
                self->changed();
        });
        row->addWidget(m_round, 0, Qt::AlignVCenter);
    }
    m_column->addWidget(deal);
}

QWidget *NormalMoney::buildCard(bool discount, bool expenses)
{
    const MoneyStyle s = MoneyStyle::current();
    const bool draft = m_bm.status == 0;
    FlexList::Params card;
    card.axis = FlexAxis::column;
    card.crossAxisAlignment = CrossAxisAlignment::stretch;
    card.padding = QMargins(15, 4, 15, 4);
    card.color = s.card;
    card.borderRadius = CornerRadii::all(10);
    if (discount) {
        // The two tips are joined without a separator. Only the promotion text goes through the
        // translation here; discountTips is shown as the bill holds it.
        QString tips = m_bm.discountTips;
        if (!m_bm.promoteTips.isEmpty())
            tips += tt(m_bm.promoteTips);
        // The returned task is dropped on purpose of the signature: a QCoro task starts at once
        // and runs on without its handle. That is why editDiscount() guards itself against a
        // second tap and against the end of this block.
        m_discountLine = cardLine(
            QStringLiteral("moneyDiscountLine"), tt(QStringLiteral("打折优惠")), tips, roundToTotal(m_bm.discountTotal),
            draft, [this] { editDiscount(); }, s);
        card.children << m_discountLine << divider(s);
    }
    if (expenses) {
        const BillSubject &fees = m_bm.expenses();
        m_expensesLine = cardLine(
            QStringLiteral("moneyExpensesLine"), tt(QStringLiteral("费用收支")), fees.tips,
            roundToTotal(fees.sumMoney, {.def = QStringLiteral("0.0"), .emptyZero = true}), draft,
            [this] { editExpenses(); }, s);
        card.children << m_expensesLine;
    }
    auto *box = new FlexList(std::move(card));
    box->setObjectName(QStringLiteral("moneyCard"));
    return box;
}

// The totals are recomputed before the notice, because listeners, this block among them, read
// finalTotal while they handle it.
void NormalMoney::changed()
{
    m_bm.refreshTotal();
    m_body.notifyListeners();
}

// Checks busy state and status again although the line is tappable only on a draft: the method is
// public, and the bill may have changed since the last redraw.
QCoro::Task<void> NormalMoney::editDiscount()
{
    if (m_busy || m_bm.status != 0)
        co_return;
    // The right is asked for type 4 alone; a bill of another type goes straight on to the dialog.
    if (m_bm.typeId == 4 && !Firm::data.modifySalePrice) {
        uiToast(tt(QStringLiteral("你没有权限修改单价折扣！")));
        co_return;
    }
    const QPointer<NormalMoney> self(this);
    BM *bm = &m_bm;
    // Everything needed after the dialog is taken now. Once the wait is over, this may be gone,
    // and then neither m_bm nor m_body can be read through it.
    const Alive bmAlive = bm->alive();
    // The notifier outlives a redraw of this block, not the page.
    const QPointer<BillBodyProvider> body(&m_body);
    m_busy = true;
    const std::optional<DiscountAnswer> answer = co_await showDiscountDialog(*bm);
    // m_busy is a member, so it may be written only if the block survived the wait. It is lowered
    // before the early return below, or a cancelled dialog would lock both edits.
    if (self)
        m_busy = false;
    if (!bmAlive || !answer)
        co_return;
    // Discount and rounding are both set before the single refreshTotal(), so listeners see one
    // finished result and no total in between.
    bm->setBillDiscount(answer->discount);
    bm->setBillRound(answer->calcType, answer->round, answer->cartTotal);
    bm->refreshTotal();
    if (body)
        body->notifyListeners();
}

QCoro::Task<void> NormalMoney::editExpenses()
{
    if (m_busy || m_bm.status != 0)
        co_return;
    const QPointer<NormalMoney> self(this);
    BM *bm = &m_bm;
    const Alive bmAlive = bm->alive();
    const QPointer<BillBodyProvider> body(&m_body);
    // Raised before the page opens, and shared with the discount: while the page is open, neither
    // edit can start from this block.
    m_busy = true;
    const QVariant result = co_await Routes::inst().to<ExpensesInfoPage>({.bm = bm, .goodsBill = true});
    if (self)
        m_busy = false;
    // An empty result also differs from true, so leaving the page without an answer is treated
    // like a refusal and recomputes nothing.
    if (!bmAlive || routeResult<bool>(result) != true)
        co_return;
    // The sum of the fee lines is refreshed first, then the bill's total.
    bm->expenses().refreshMoney();
    bm->refreshTotal();
    if (body)
        body->notifyListeners();
}
