/*
 * Shows how the number of customers develops by month or quarter, as four figures for the latest
 * period and a stacked bar chart over all periods. A tab change sets m_dateType and starts
 * loadData(), which fills m_rows for the chart and m_shown for the header and figures, then calls
 * build() to make the card's content anew. build() also installs this block as event filter on the
 * card and on the chart's viewport, so a left click on the card opens the report.
 */
#include "pages/home/block/block_customer_trend.h"

#include "model/cust_total_model.h"
#include "pages/home/block/block_parts.h"
#include "util/pub_function.h"
#include "util/time_utils.h"
#include "util/translate.h"
#include "widgets/chart/stacked_bar_chart.h"
#include "widgets/tab_bar/text_tab_bar.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/theme/theme.h"

#include <QChartView>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {

const QString kMark = QStringLiteral("┋");
constexpr QRgb kGreen = 0xFF3BD26B;
constexpr QRgb kOrange = 0xFFFB7135;
constexpr double kFigureSize = 13.6;
constexpr int kChartHeight = 200;
constexpr int kAnimationMs = 150;

// The value goes into the format first and the text is then split at the marks, so each format
// must put kMark on both sides of "%s" to get the coloured bold number. Wrapping is off to keep a
// figure on one line.
SuperRichText *figure(const QString &format, double value, const QColor &colour)
{
    SuperRichText::Options options;
    options.style = RichTextStyle{11, std::nullopt, QColor::fromRgba(BlockParts::kGrey)};
    options.textAlign = Qt::AlignCenter;
    options.softWrap = false;
    auto *text = new SuperRichText({MarkerText(kMark, RichTextStyle{kFigureSize, QFont::Bold, colour})},
                                   ttArgs(format, {numToStr(value)}), options);
    text->setObjectName(QStringLiteral("customerTrendFigure"));
    return text;
}

} // namespace

BlockCustomerTrend::BlockCustomerTrend(QWidget *parent) : HomeBlockState(parent)
{
    setObjectName(QStringLiteral("homeBlock208"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(BlockParts::kBlockMargin, BlockParts::kBlockMargin, BlockParts::kBlockMargin,
                               BlockParts::kBlockMargin);
    column->setSpacing(8);

    SuperRichText::Options headerStyle;
    headerStyle.style = RichTextStyle{BlockParts::kTitleSize, QFont::Bold, currentTheme().components.textColor};
    m_header = new SuperRichText({MarkerText(kMark, RichTextStyle{13, QFont::Normal, std::nullopt})}, QString(),
                                 headerStyle);
    m_header->setObjectName(QStringLiteral("customerTrendHeader"));
    TextTabBar::Params tabs;
    tabs.titles = {tt(QStringLiteral("月")), tt(QStringLiteral("季"))};
    const QPointer<BlockCustomerTrend> self(this);
    // The guarded pointer makes a tab change that arrives after the block's end do nothing.
    tabs.onChange = [self](int index) {
        if (self)
            self->changeTab(index);
    };
    m_tabs = new TextTabBar(std::move(tabs));
    m_tabs->setObjectName(QStringLiteral("customerTrendTabs"));
    column->addWidget(BlockParts::headerRow(m_header, m_tabs));

    m_card = new BlockParts::BlockCard;
    m_card->setCursor(Qt::PointingHandCursor);
    column->addWidget(m_card);
    build();
}

// Searches by the object name that figure() sets; the two names must stay equal.
QList<SuperRichText *> BlockCustomerTrend::figures() const
{
    return m_card->findChildren<SuperRichText *>(QStringLiteral("customerTrendFigure"));
}

// A month such as "2024-03" becomes "2024-03-01" to make a full date, and the pattern "MM" leaves
// "03". Quarters are returned as they came, and so is a month that cannot be parsed.
QString BlockCustomerTrend::barLabel(const QString &date, const QString &dateType)
{
    if (dateType != u"month")
        return date;
    const Result<QString> month = timeStrToDate(date + QStringLiteral("-01"), QStringLiteral("MM"));
    return month.ok() ? month.value() : date;
}

QString BlockCustomerTrend::tooltipText(const CustomerTrendData &row)
{
    const QString colon = tt(QStringLiteral("："));
    return row.date + u'\n' + tt(QStringLiteral("新增")) + colon + numToStr(row.newCount) + u'\n' +
           tt(QStringLiteral("活跃")) + colon + numToStr(row.tradeCount) + u'\n' + tt(QStringLiteral("沉寂")) + colon +
           numToStr(row.lazyCount);
}

// The task starts at once and runs on after its handle is dropped. Until it ends, the card still
// shows the former period type.
void BlockCustomerTrend::changeTab(int index)
{
    m_dateType = index == 0 ? QStringLiteral("month") : QStringLiteral("quarter");
    loadData(); // not awaited
}

void BlockCustomerTrend::openReport()
{
    BlockParts::openReport(
        {.formRoute = QStringLiteral("CustomerTrendForm"), .pageRoute = QStringLiteral("CustomerTrendPage")});
}

void BlockCustomerTrend::build()
{
    const ThemeData &theme = currentTheme();
    m_header->setText(ttArgs(QStringLiteral("客户趋势\n┋(共%s家)┋"), {numToStr(m_shown.allCount)}));
    m_card->clear();
    QVBoxLayout *column = m_card->column();

    auto *figures = new QHBoxLayout;
    figures->setSpacing(4);
    QLabel *date = plainLabel(m_shown.date, kFigureSize, theme.components.textColor, QFont::Bold);
    date->setObjectName(QStringLiteral("customerTrendDate"));
    figures->addWidget(date, 1, Qt::AlignLeft | Qt::AlignVCenter);
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(4);
    // The four figures describe m_shown alone. Active old customers are derived: 50 active with 8
    // new among them give 42.
    grid->addWidget(figure(QStringLiteral("新客数：┋%s┋"), m_shown.newCount, QColor::fromRgba(kGreen)), 0, 0);
    grid->addWidget(figure(QStringLiteral("活跃新客数：┋%s┋"), m_shown.newTradeCount,
                           QColor::fromRgba(BlockParts::kAmber)),
                    0, 1);
    grid->addWidget(figure(QStringLiteral("活跃老客数：┋%s┋"), m_shown.tradeCount - m_shown.newTradeCount,
                           QColor::fromRgba(kOrange)),
                    1, 0);
    grid->addWidget(figure(QStringLiteral("沉寂客户数：┋%s┋"), m_shown.lazyCount, theme.primary), 1, 1);
    figures->addLayout(grid, 3);
    column->addLayout(figures);

    auto *area = new QWidget;
    area->setObjectName(QStringLiteral("customerTrendChartArea"));
    // The height is fixed with or without a chart, so the card does not shrink when there are no
    // rows.
    area->setFixedHeight(kChartHeight);
    auto *areaLayout = new QVBoxLayout(area);
    areaLayout->setContentsMargins(0, 0, 0, 0);
    column->addWidget(area);
    // The card has just been cleared, so the former chart must not be used again; the pointer
    // stays null when there are no rows.
    m_chart = nullptr;
    if (!m_rows.isEmpty()) {
        StackedBarChart::Params p;
        // Dormant at the bottom, the active old ones above, the new ones on top.
        p.colours = {theme.primary, QColor::fromRgba(kOrange), QColor::fromRgba(kGreen)};
        p.height = kChartHeight;
        p.animationMs = kAnimationMs;
        p.linearAnimation = true;
        p.valueLabels = true;
        p.axisTextSize = 12;
        // Rows and date type are copied into the chart's callbacks. m_dateType changes as soon as
        // a tab is tapped, while this chart still shows the former rows, whose labels must keep
        // their own format.
        const QList<CustomerTrendData> rows = m_rows;
        const QString dateType = m_dateType;
        p.tooltip = [rows](int group) { return tooltipText(rows.value(group)); };
        p.groupLabel = [rows, dateType](int group) { return barLabel(rows.value(group).date, dateType); };
        m_chart = new StackedBarChart(std::move(p));
        m_chart->setObjectName(QStringLiteral("customerTrendChart"));
        // The order of the parts must match the colours above. The last part is the remainder, so
        // a bar adds up to allCount: of 100 customers with 30 dormant and 50 active, 20 are left
        // for the top.
        QList<QList<double>> groups;
        for (const CustomerTrendData &d : std::as_const(m_rows))
            groups.append({d.lazyCount, d.tradeCount, d.allCount - d.lazyCount - d.tradeCount});
        m_chart->setGroups(groups, m_top);
        areaLayout->addWidget(m_chart);
        // A tap on the chart opens the report as a tap on the rest of the card does.
        m_chart->view()->viewport()->installEventFilter(this);
    }
    for (QWidget *child : m_card->findChildren<QWidget *>())
        if (!m_chart || (child != m_chart && !m_chart->isAncestorOf(child)))
            child->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Qt moves a filter that is already installed instead of adding it twice, so repeated builds
    // still open the report once per click.
    m_card->installEventFilter(this);
}

// Only a left release inside the watched widget counts, so dragging out before letting go opens
// nothing. The event is passed on to the base class, not swallowed here.
bool BlockCustomerTrend::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        auto *widget = qobject_cast<QWidget *>(watched);
        if (mouse->button() == Qt::LeftButton && widget && widget->rect().contains(mouse->position().toPoint()))
            openReport();
    }
    return HomeBlockState::eventFilter(watched, event);
}

QCoro::Task<void> BlockCustomerTrend::loadData()
{
    QPointer<BlockCustomerTrend> self(this);
    const std::optional<QList<CustomerTrendData>> rows = co_await CustTotalModel::trendList(m_dateType);
    // self is tested first because the block may be gone after the wait. An answer without a value
    // leaves rows, figures and chart untouched.
    if (!self || !tookAnswer(rows.has_value()))
        co_return;
    m_rows = *rows;
    // With no rows the header keeps the row shown before.
    if (!m_rows.isEmpty()) {
        // The last row feeds the header and the figures, and its total is the top value given to
        // the chart.
        m_shown = m_rows.last();
        m_top = m_shown.allCount;
    }
    // Also runs for an empty answer, which removes the chart while the figures stay.
    build();
}
