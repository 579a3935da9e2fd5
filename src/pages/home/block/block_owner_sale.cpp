/*
 * Lays out the staff sales block and keeps it in step with the chosen period. A tab choice goes
 * through choose, which sets m_start and m_end, to loadData, which asks the model for that range
 * and stores the rows and their sum. redraw then rebuilds the total and the row widgets from those
 * members. The constructor draws the block with no rows and sends no request itself.
 */
#include "pages/home/block/block_owner_sale.h"

#include "model/owner_model.h"
#include "pages/home/block/block_parts.h"
#include "pages/home/block/owner_sale_row.h"
#include "util/pub_function.h"
#include "util/time_utils.h"
#include "util/translate.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/tab_bar/text_tab_bar.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr double kCaptionSize = 12;
constexpr double kMoreSize = 13;

} // namespace

BlockOwnerSale::BlockOwnerSale(QWidget *parent) : HomeBlockState(parent)
{
    setObjectName(QStringLiteral("homeBlock203"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // These bounds belong to the tab given as initialIndex below, so a loadData before any tab
    // choice asks for today.
    std::tie(m_start, m_end) = periodOf(Today);
    const ThemeData &theme = currentTheme();
    const int m = BlockParts::kBlockMargin;
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(m, m, m, m);
    column->setSpacing(4);
    column->addWidget(BlockParts::title(tt(QStringLiteral("业绩统计"))));

    auto *card = new BlockParts::BlockCard;
    column->addWidget(card);
    m_tabs = new TextTabBar({.titles = {tt(QStringLiteral("今年")), tt(QStringLiteral("本季")), tt(QStringLiteral("本月")),
                                        tt(QStringLiteral("今日"))},
                             .onChange = [this](int index) { choose(index); },
                             .initialIndex = Today});
    m_tabs->setObjectName(QStringLiteral("ownerSaleTabs"));
    card->column()->addWidget(m_tabs);
    card->column()->addSpacing(8);
    card->column()->addWidget(plainLabel(tt(QStringLiteral("销售金额")), kCaptionSize, theme.components.textColor));
    const TextStyle &big = TST::bigPrimaryBold();
    m_totalText = plainLabel(QString(), big.size, big.color, big.weight);
    m_totalText->setObjectName(QStringLiteral("ownerSaleTotal"));
    m_totalText->setWordWrap(true);
    // At most two lines.
    m_totalText->setMaximumHeight(QFontMetrics(m_totalText->font()).lineSpacing() * 2);
    card->column()->addWidget(m_totalText);
    card->column()->addSpacing(6);

    // The rows have a box and layout of their own, so redraw can empty them without touching the
    // caption, total and link in the same card.
    m_rowBox = new QWidget;
    m_rowBox->setObjectName(QStringLiteral("ownerSaleRows"));
    m_rowColumn = new QVBoxLayout(m_rowBox);
    m_rowColumn->setContentsMargins(0, 0, 0, 0);
    m_rowColumn->setSpacing(0);
    card->column()->addWidget(m_rowBox);

    auto *divider = new QFrame;
    divider->setFixedHeight(1);
    // A child widget fills no background by default; without this the palette colour set below
    // would not show.
    divider->setAutoFillBackground(true);
    QPalette pal = divider->palette();
    pal.setColor(QPalette::Window, theme.general.divider);
    divider->setPalette(pal);
    card->column()->addSpacing(6);
    card->column()->addWidget(divider);
    m_more = BlockParts::linkButton(tt(QStringLiteral("更多")), kMoreSize, QColor::fromRgba(BlockParts::kGrey), [] {
        BlockParts::openReport(
            {.formRoute = QStringLiteral("PerformanceForm"), .pageRoute = QStringLiteral("PerformancePage")});
    });
    m_more->setObjectName(QStringLiteral("ownerSaleMore"));
    card->column()->addWidget(m_more, 0, Qt::AlignHCenter);
    redraw();
}

std::pair<QDateTime, QDateTime> BlockOwnerSale::periodOf(Period period)
{
    switch (period) {
    case ThisYear:
        return {TimeUtils::yearStart(), TimeUtils::yearEnd()};
    case ThisQuarter:
        return {TimeUtils::quarterStart(), TimeUtils::quarterEnd()};
    case ThisMonth:
        return {TimeUtils::monthStart(), TimeUtils::monthEnd()};
    case Today:
        break;
    }
    return {TimeUtils::dayStart(), TimeUtils::dayEnd()};
}

void BlockOwnerSale::choose(int index)
{
    // The tab index doubles as the Period value, so the titles must keep the enum's order. The
    // clamp guards the cast: -1 becomes ThisYear and 9 becomes Today.
    std::tie(m_start, m_end) = periodOf(Period(std::clamp(index, int(ThisYear), int(Today))));
    loadData();
}

QCoro::Task<void> BlockOwnerSale::loadData()
{
    // The block may be deleted while the answer is awaited. The pointer is then null, and it must
    // be tested before tookAnswer or a member is used.
    const QPointer<BlockOwnerSale> self(this);
    // Answers apply as they come, so the last to arrive is shown; a failure keeps what is shown
    // under the failure notice.
    std::optional<QList<PerformanceData>> rows =
        co_await OwnerModel::performanceList(m_end, QStringLiteral("sale_total"), m_start);
    if (!self || !tookAnswer(rows.has_value()))
        co_return;
    // The rows are cut before they are summed, so the total covers the rows drawn: of 25 rows the
    // first 20 count.
    m_rows = BlockParts::drawnRows(std::move(*rows));
    m_total = 0;
    for (const PerformanceData &row : std::as_const(m_rows))
        m_total += row.saleTotal;
    redraw();
}

QList<OwnerSaleRow *> BlockOwnerSale::rowWidgets() const
{
    return m_rowBox->findChildren<OwnerSaleRow *>(Qt::FindDirectChildrenOnly);
}

void BlockOwnerSale::redraw()
{
    m_totalText->setText(roundToCurrency(m_total, {.def = QStringLiteral("0")}));
    // takeAt hands over the layout item but leaves its widget alive, so both are deleted, the
    // widget first because it is reached through the item. A widget left behind would stay a child
    // of m_rowBox.
    while (QLayoutItem *item = m_rowColumn->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // Each row is given the block's total, so m_total must be final before redraw runs.
    for (qsizetype i = 0; i < m_rows.size(); ++i)
        m_rowColumn->addWidget(new OwnerSaleRow(
            {.member = m_rows[i], .blockTotal = m_total, .start = m_start, .end = m_end, .index = int(i)}));
}
