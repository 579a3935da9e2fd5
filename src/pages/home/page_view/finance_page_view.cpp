/*
 * Shows the finance area's module flow with today's income, spending and balance above it. The
 * constructor builds the flow, then starts loadData(), which looks up the cash report's module and
 * fetches the totals. buildFigures() runs once before the fetch and again after it, replacing the
 * figures row each time. It shows that row only if the module was found and its power is granted,
 * working from m_module and m_totals.
 */
#include "pages/home/page_view/finance_page_view.h"

#include "model/finance_model.h"
#include "model/firm.h"
#include "util/pub_function.h"
#include "util/time_utils.h"
#include "util/translate.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/route/routes.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// Serves both as the lookup for the module whose power decides on the figures and as the route a
// figure opens, so the two stay matched.
const QString kCashRoute = QStringLiteral("FinanceCashPage");
constexpr int kFigureHeight = 50;
constexpr int kFigureGap = 10;
constexpr int kFlowPadding = 10;
// The arrows stand as those of the other area views do.
constexpr int kArrowWidth = 30;
constexpr int kArrowTop = 40;
constexpr int kArrowSides = 9;
constexpr double kAmountSize = 13;
constexpr double kCaptionSize = 11;
constexpr QRgb kIncome = 0xFFF7A447;
// The dark variants are the same colours at alpha 0x88, 136 of 255 or about 53 %, so the card
// shows through. They need QColor::fromRgba(), as the plain QColor constructor ignores alpha.
constexpr QRgb kIncomeDark = 0x88F7A447;
constexpr QRgb kSpending = 0xFF3FC5A6;
constexpr QRgb kSpendingDark = 0x883FC5A6;
constexpr QRgb kFigureShadow = 0x1F000000;

// Follows the theme's primary colour, at half opacity in a dark theme to match the other two
// figures.
QColor balanceColour()
{
    QColor c = currentTheme().primary;
    if (currentTheme().dark)
        c.setAlphaF(0.5);
    return c;
}

// One figure: the amount over its caption, in white on its colour; a tap opens the cash report.
ExIconButton *figureButton(const QString &name, std::optional<double> amount, const QString &caption,
                           const QColor &colour)
{
    auto *text = new QWidget;
    auto *column = new QVBoxLayout(text);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // A missing amount shows as "0", so the figure is never blank.
    const QString shown = amount ? roundToTotal(*amount, {.def = QStringLiteral("0")}) : QStringLiteral("0");
    auto *value = plainLabel(shown, kAmountSize, Qt::white, QFont::Bold);
    value->setObjectName(QStringLiteral("figureAmount"));
    value->setAlignment(Qt::AlignCenter);
    auto *title = plainLabel(caption, kCaptionSize, Qt::white);
    title->setObjectName(QStringLiteral("figureCaption"));
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(value);
    column->addWidget(title);
    ExIconButton::Params p;
    p.text = text;
    p.padding = QMargins();
    p.height = kFigureHeight;
    p.backgroundColor = colour;
    p.borderRadius = CornerRadii::all(5);
    p.boxShadow = {BoxShadow{QColor::fromRgba(kFigureShadow), 6, QPointF(0, 2)}};
    p.onPressed = [] { Routes::inst().toNamed(kCashRoute); };
    auto *button = new ExIconButton(p);
    button->setObjectName(name);
    return button;
}

} // namespace

const QList<QList<qint64>> &FinancePageView::flowColumns()
{
    // One inner list for each tile column; buildFlow() reads exactly three, so fewer would index
    // past the end.
    static const QList<QList<qint64>> columns{{501, 502, 503, 504}, {505, 506, 305, 203, 511, 510}, {508, 509, 512}};
    return columns;
}

FinancePageView::FinancePageView(QWidget *parent) : AreaPageFrame(parent)
{
    setObjectName(QStringLiteral("financePageView"));
    cardColumn()->addWidget(buildFlow());
    loadData(); // not awaited: the flow shows at once, the figures once the module is known
}

QList<ExIconButton *> FinancePageView::figureButtons() const
{
    // The search covers direct children only, so buttons nested deeper are not returned. Without a
    // figures row the list is empty.
    return m_figures ? m_figures->findChildren<ExIconButton *>(QString(), Qt::FindDirectChildrenOnly)
                     : QList<ExIconButton *>{};
}

QCoro::Task<void> FinancePageView::loadData()
{
    const ModuleData module = Firm::findModule(kCashRoute);
    // A result without an id counts as not found and leaves m_module unset, so no figures appear.
    if (module.id)
        m_module = module;
    buildFigures();
    // The view can be deleted while the request runs, so members may be touched after the wait
    // only if this pointer is still set.
    QPointer<FinancePageView> self(this);
    const QDateTime today = TimeUtils::now();
    // The same moment is given as start and end, so the totals cover today.
    std::optional<CashTotalData> totals = co_await FinanceModel::getCashTotal(today, today);
    if (!self)
        co_return;
    m_totals = std::move(totals);
    buildFigures();
}

void FinancePageView::buildFigures()
{
    // Deleting the old row also takes it out of the card's column. The pointer is cleared at once
    // because the return below may leave no new row, and figureButtons() tests it.
    delete m_figures;
    m_figures = nullptr;
    // A power that is not set counts as refused.
    if (!m_module || !m_module->power.optional().value_or(false))
        return;
    const bool dark = currentTheme().dark;
    // Until totals have arrived, or when none came, a default CashTotalData stands in, so the row
    // already has its place.
    const CashTotalData t = m_totals.value_or(CashTotalData{});
    m_figures = new QWidget;
    m_figures->setObjectName(QStringLiteral("financeFigures"));
    auto *row = new QHBoxLayout(m_figures);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kFigureGap);
    row->addWidget(figureButton(QStringLiteral("incomeFigure"), t.receiptTotal, tt(QStringLiteral("今日收入")),
                                QColor::fromRgba(dark ? kIncomeDark : kIncome)),
                   1);
    row->addWidget(figureButton(QStringLiteral("spendingFigure"), t.payTotal, tt(QStringLiteral("今日支出")),
                                QColor::fromRgba(dark ? kSpendingDark : kSpending)),
                   1);
    row->addWidget(
        figureButton(QStringLiteral("balanceFigure"), t.total, tt(QStringLiteral("今日结余")), balanceColour()), 1);
    // Position 0 puts the figures above the flow, which the constructor added earlier.
    cardColumn()->insertWidget(0, m_figures);
}

QWidget *FinancePageView::buildFlow()
{
    AreaFlow flow;
    const QList<QList<qint64>> &columns = flowColumns();
    for (int i = 0; i < 3; ++i)
        for (const qint64 id : columns[i])
            flow.columns[i].pieces << FlowPiece::tile(id);
    flow.arrows = {FlowArrowPicture{QStringLiteral("3-4"), kArrowWidth, kArrowTop, kArrowSides},
                   FlowArrowPicture{QStringLiteral("4-3"), kArrowWidth, kArrowTop, kArrowSides}};
    QWidget *row = buildAreaFlow(flow);
    row->setObjectName(QStringLiteral("financeFlow"));
    // buildAreaFlow() leaves the row without margins; this adds 10 above and below, parting the
    // flow from the figures.
    row->layout()->setContentsMargins(0, kFlowPadding, 0, kFlowPadding);
    return row;
}
