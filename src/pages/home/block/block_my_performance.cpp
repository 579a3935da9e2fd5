/*
 * Shows the user's sales total for the current month or quarter and, once asked for, a bar chart
 * of the sales list. A tab sets the period and calls loadData, which fetches the figures, turns
 * the list into bars and labels and hands over to redraw. Pressing the total or a bar opens the
 * performance page instead. All of these share m_start and m_end, so a period set by a bar's tap
 * also holds for the next load until a tab sets another.
 */
#include "pages/home/block/block_my_performance.h"

#include "model/firm.h"
#include "model/home_model.h"
#include "model/owner_model.h"
#include "pages/home/block/block_parts.h"
#include "pages/report/owner/performance_info_page.h"
#include "util/pub_function.h"
#include "util/time_utils.h"
#include "util/translate.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/chart/stacked_bar_chart.h"
#include "widgets/editor/click_item.h"
#include "widgets/media/load_image.h"
#include "widgets/route/routes.h"
#include "widgets/tab_bar/text_tab_bar.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/theme/theme.h"

#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Encloses the part of the total's text to be set in bold orange. The constructor registers it
// with the rich text and redraw puts it around the amount, so both must use the same character.
const QString kMark = QStringLiteral("┋");
constexpr QRgb kOrange = 0xFFFB7135;
constexpr QRgb kBottomBorder = 0xFFE5E5E5;
constexpr double kSumSize = 11;
constexpr double kBarTextSize = 10;
constexpr int kBarWidth = 18;
constexpr int kAnimationMs = 150;
constexpr double kTrendTextSize = 13;

QString dateType(BlockMyPerformance::Kind kind)
{
    return kind == BlockMyPerformance::Quarter ? QStringLiteral("quarter") : QStringLiteral("month");
}

} // namespace

BlockMyPerformance::BlockMyPerformance(QWidget *parent) : HomeBlockState(parent)
{
    setObjectName(QStringLiteral("homeBlock212"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Matches the initial m_kind, Month. The two have to agree, as a load sends both the period
    // and the kind.
    m_start = TimeUtils::monthStart();
    m_end = TimeUtils::monthEnd();
    const int m = BlockParts::kBlockMargin;
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(m, m, m, m);
    column->setSpacing(4);
    m_tabs = new TextTabBar({.titles = {tt(QStringLiteral("月")), tt(QStringLiteral("季"))},
                             .onChange = [this](int index) { choose(index); }});
    m_tabs->setObjectName(QStringLiteral("myPerformanceTabs"));
    column->addWidget(BlockParts::headerRow(BlockParts::title(tt(QStringLiteral("我的业绩"))), m_tabs));

    auto *card = new BlockParts::BlockCard;
    column->addWidget(card);
    m_body = new QWidget;
    m_body->setObjectName(QStringLiteral("myPerformanceBody"));
    auto *bodyBox = new QVBoxLayout(m_body);
    bodyBox->setContentsMargins(0, 0, 0, 0);
    card->column()->addWidget(m_body);

    m_sumArea = new ClickArea([this] { openOwnPerformance(); });
    m_sumArea->setObjectName(QStringLiteral("myPerformanceSumArea"));
    m_sumArea->setCursor(Qt::PointingHandCursor);
    auto *sumBox = new QVBoxLayout(m_sumArea);
    sumBox->setContentsMargins(0, 8, 0, 0);
    m_sum = new SuperRichText({MarkerText(kMark, RichTextStyle{kSumSize, 700, QColor::fromRgba(kOrange)})}, QString(),
                              SuperRichText::Options{.style = RichTextStyle{kSumSize, 400, QColor::fromRgba(BlockParts::kGrey)},
                                                     .textAlign = Qt::AlignHCenter});
    m_sum->setObjectName(QStringLiteral("myPerformanceSum"));
    // Lets presses on the text through to the click area around it.
    m_sum->setAttribute(Qt::WA_TransparentForMouseEvents);
    sumBox->addWidget(m_sum);
    card->column()->addWidget(m_sumArea);
    // Nothing is loaded yet, so this first drawing shows a total of 0 and the trend button.
    redraw();
}

std::optional<int> BlockMyPerformance::barPlace(const QString &date, Kind kind)
{
    // The date can be unusable in three ways: the reading fails, it yields no value, or the value
    // is not a valid date. Each gives no place.
    const Result<std::optional<QDateTime>> read = strToDate(date);
    if (!read.ok() || !read.value() || !read.value()->isValid())
        return std::nullopt;
    const int month = read.value()->date().month();
    // Integer division groups the months by three: 1 to 3 give (1 + 2) / 3 = 1 up to (3 + 2) / 3 =
    // 1, April gives 6 / 3 = 2 and December 14 / 3 = 4.
    return kind == Quarter ? (month + 2) / 3 : month;
}

QString BlockMyPerformance::placeLabel(int place, Kind kind)
{
    if (kind == Quarter)
        return QStringLiteral("Q") + QString::number(place);
    return ttArgs(QStringLiteral("%s月"), {QString::number(place)});
}

void BlockMyPerformance::choose(int index)
{
    // The tab's index is compared with the enum's value, so the order of the tab titles must
    // follow Kind. An index other than Quarter counts as Month.
    m_kind = index == Quarter ? Quarter : Month;
    if (m_kind == Quarter) {
        m_start = TimeUtils::quarterStart();
        m_end = TimeUtils::quarterEnd();
    } else {
        m_start = TimeUtils::monthStart();
        m_end = TimeUtils::monthEnd();
    }
    // Called last because loadData reads the kind and the period as soon as it starts. The old
    // figures stay visible until the answer comes.
    loadData();
}

QCoro::Task<void> BlockMyPerformance::loadData()
{
    // The block may be deleted while the request is under way. After the co_await, self has to be
    // tested before any member is touched, and so it comes first in the condition.
    const QPointer<BlockMyPerformance> self(this);
    std::optional<MyPerformanceEntity> answer =
        co_await HomeModel::myPerformance(m_start, m_end, dateType(m_kind), m_getList);
    // A failure has shown its toast; what is shown stays, under the notice.
    if (!self || !tookAnswer(answer.has_value()))
        co_return;
    m_answered = true;
    m_data = answer->data;
    if (m_data) {
        m_bars.clear();
        m_labels.clear();
        // Both limits start at 0, so the range includes zero: values 50 and 30 give 0 to 50,
        // values 50 and -20 give -20 to 50.
        m_max = 0;
        m_min = 0;
        const QList<MyPerformanceDataSaleList> &list = m_data->saleList;
        // Bars are taken from the front of the list, so a bar's index is also its entry's index,
        // which openBar relies on. Entries past kMaxBars are not drawn.
        for (qsizetype i = 0; i < std::min<qsizetype>(list.size(), kMaxBars); ++i) {
            const double value = list[i].total.value_or(0);
            // An entry whose date does not read keeps its bar, unlabelled, so that bars and
            // entries stay in step.
            const std::optional<int> place = barPlace(list[i].date.value_or(QString()), m_kind);
            m_bars << value;
            m_labels << (place ? placeLabel(*place, m_kind) : QString());
            m_max = std::max(m_max, value);
            m_min = std::min(m_min, value);
        }
    }
    redraw();
}

void BlockMyPerformance::redraw()
{
    auto *box = qobject_cast<QVBoxLayout *>(m_body->layout());
    // takeAt only hands the item over; the widget and the item each have to be deleted.
    while (QLayoutItem *item = box->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // Their widgets have just been deleted. Clearing both keeps chart() and trendButton() from
    // returning a dangling pointer, as only one of them is created again below.
    m_chart = nullptr;
    m_trend = nullptr;
    if (m_getList && !m_bars.isEmpty()) {
        StackedBarChart::Params p;
        p.colours = {QColor::fromRgba(kOrange)};
        p.height = kChartHeight;
        p.bottomBorder = QColor::fromRgba(kBottomBorder);
        p.leftBorder = Qt::transparent;
        p.animationMs = kAnimationMs;
        // The callbacks hold copies, so they keep matching the chart they were made for when
        // m_bars and m_labels are refilled. An index out of range gives 0 or an empty label
        // through value().
        const QList<double> bars = m_bars;
        p.tooltip = [bars](int group) { return roundToTotal(bars.value(group), {.def = QStringLiteral("0")}); };
        const QStringList labels = m_labels;
        p.groupLabel = [labels](int group) { return labels.value(group); };
        p.axisTextSize = kBarTextSize;
        p.axisTextColor = QColor::fromRgba(BlockParts::kGrey);
        p.tipsAlwaysShown = true;
        p.tipStyle = TextStyle{kBarTextSize, QFont::Normal, QColor::fromRgba(BlockParts::kGrey)};
        p.barWidth = kBarWidth;
        const QPointer<BlockMyPerformance> self(this);
        p.onBarReleased = [self](int group) {
            if (self)
                self->openBar(group);
        };
        m_chart = new StackedBarChart(std::move(p));
        m_chart->setObjectName(QStringLiteral("myPerformanceChart"));
        // Bars are drawn as their distance from m_min, so the lowest negative value has height 0.
        // Values 50, -20 and 0 become 70, 0 and 20 on a scale of 70. Without negative values m_min
        // is 0 and nothing shifts. The tooltip still shows the real value.
        QList<QList<double>> groups;
        for (double v : std::as_const(m_bars))
            groups.append({v - m_min});
        m_chart->setGroups(groups, m_max - m_min);
        box->addWidget(m_chart);
    } else {
        ExIconButton::Params p;
        auto *face = new QWidget;
        auto *faceBox = new QVBoxLayout(face);
        faceBox->setContentsMargins(0, 0, 0, 0);
        faceBox->setSpacing(4);
        faceBox->addWidget(new LoadAssetImage(QStringLiteral("other/chart"), 40, 80), 0, Qt::AlignHCenter);
        QLabel *text = plainLabel(tt(QStringLiteral("趋势分析")), kTrendTextSize, currentTheme().primary);
        text->setAlignment(Qt::AlignCenter);
        faceBox->addWidget(text);
        p.text = face;
        // m_getList is not reset afterwards, so later loads, including those of a tab change, ask
        // for the list too. The button goes away when an answer brings bars.
        p.onPressed = [this] {
            m_getList = true;
            loadData();
        };
        m_trend = new ExIconButton(p);
        m_trend->setObjectName(QStringLiteral("myPerformanceTrend"));
        box->addWidget(m_trend, 0, Qt::AlignHCenter);
    }
    // Before the first answer, and when the answer has no total, the amount shown is 0.
    const std::optional<double> sum = m_data ? m_data->sumTotal : std::nullopt;
    m_sum->setText(kMark + roundToCurrency(sum.value_or(0), {.def = QStringLiteral("0")}) + kMark + u'\n' +
                   ttArgs(QStringLiteral("本 %s 销售"), {tt(m_kind == Quarter ? QStringLiteral("季") : QStringLiteral("月"))}));
}

QCoro::Task<void> BlockMyPerformance::openOwnPerformance()
{
    const QPointer<BlockMyPerformance> self(this);
    // Copied before the request because a tab or a bar may change the members while it runs. The
    // page must get the period its row was fetched for.
    const QDateTime start = m_start;
    const QDateTime end = m_end;
    // A failed request becomes an empty list and ends like a period without figures: no page
    // opens.
    const QList<PerformanceData> rows =
        (co_await OwnerModel::performanceList(end, QStringLiteral("sale_total"), start, Firm::data.ownerId))
            .value_or(QList<PerformanceData>{});
    if (!self || rows.isEmpty())
        co_return;
    co_await Routes::inst().to<PerformanceInfoPage>({.data = rows.first(), .startTime = start, .endTime = end});
}

QCoro::Task<void> BlockMyPerformance::openBar(int group)
{
    // The index comes from the chart and is checked against the list held now, before it is used
    // to reach into it.
    if (!m_answered || !m_data || group < 0 || group >= m_data->saleList.size())
        co_return;
    // A bar without a readable date is still drawn, but it has no month to open, so its tap does
    // nothing.
    const Result<std::optional<QDateTime>> date = strToDate(m_data->saleList[group].date.value_or(QString()));
    if (!date.ok() || !date.value() || !date.value()->isValid())
        co_return;
    // The block's period becomes the bar's month; its figures stay those shown until the next load.
    m_start = TimeUtils::monthStart(*date.value());
    // The period is a single month on the quarter tab as well: an entry dated in May opens May,
    // not the second quarter. Both ends must be set before openOwnPerformance, which copies them
    // at its start.
    m_end = TimeUtils::monthEnd(*date.value());
    co_await openOwnPerformance();
}
