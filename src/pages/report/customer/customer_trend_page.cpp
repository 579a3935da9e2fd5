/*
 * Shows the number of customers, their spread over the levels as a ring, and their trend by month
 * or quarter as stacked bars and a table. loadData() fetches the trend and then the levels into
 * members, and redraw() builds the whole content anew from those members. A tab change sets
 * m_dateType and loads again; a generation number makes an overtaken load drop out before it
 * draws. A count in the table opens the customer list for that row's date and kind.
 */
#include "pages/report/customer/customer_trend_page.h"

#include "model/cust_total_model.h"
#include "pages/report/customer/customer_card.h"
#include "pages/report/customer/customer_trend_detail_page.h"
#include "util/pub_function.h"
#include "util/translate.h"
#include "widgets/button/ex_button.h"
#include "widgets/chart/doughnut_chart.h"
#include "widgets/chart/stacked_bar_chart.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"
#include "widgets/tab_bar/text_tab_bar.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int kSide = 12;
constexpr int kCardPadding = 14;
// The hole is given as a share of the ring's size; 90.0 makes this a floating-point division.
constexpr double kHoleSize = 90.0 / CustomerTrendPage::kRingSize;
constexpr int kAnimationMs = 150;

// Rounds halves away from zero, so 2.5 gives "3". Infinity and NaN have no usable llround() result
// and become "0".
QString whole(double value)
{
    return std::isfinite(value) ? QString::number(qint64(std::llround(value))) : QStringLiteral("0");
}

QLabel *named(QLabel *label, const QString &name)
{
    label->setObjectName(name);
    return label;
}

// The card starts without a parent and gets one from the layout it is added to.
CustomerCard *card(const QString &name)
{
    auto *c = new CustomerCard;
    c->setObjectName(name);
    return c;
}

} // namespace

CustomerTrendPage::CustomerTrendPage(const Args &)
{
    setObjectName(QStringLiteral("CustomerTrendPage"));
}

CustomerTrendPage::~CustomerTrendPage() = default;

// Returns the index of the highest count, the first one on a tie: counts 3, 8, 8 give 1. Missing
// counts are 0 and 0 never wins, so a list without a positive count returns running unchanged,
// even when that lies past the list's end.
int CustomerTrendPage::largestLevel(const QList<CustomerLevelCountData> &levels, int running)
{
    qint64 largest = 0;
    for (int i = 0; i < levels.size(); ++i) {
        const qint64 count = levels[i].count.value_or(0);
        if (count > largest) {
            largest = count;
            running = i;
        }
    }
    return running;
}

// The percentage without its sign: 25 of 200 is 12.5 before roundToTotal() formats it. A total of
// 0 gives 0 instead of a division by zero.
QString CustomerTrendPage::shareText(double count, double allCount)
{
    const double share = allCount != 0 ? count / allCount * 100 : 0;
    return roundToTotal(std::isfinite(share) ? share : 0);
}

QWidget *CustomerTrendPage::title()
{
    auto *t = new QLabel(tt(QStringLiteral("客户趋势分析")));
    t->setAlignment(Qt::AlignCenter);
    return t;
}

QCoro::Task<void> CustomerTrendPage::initData()
{
    co_await loadData();
}

QCoro::Task<void> CustomerTrendPage::loadData()
{
    // Each call takes a new number. If load 4 is waiting when a tab tap starts load 5, load 4
    // finds the mismatch at its next check and leaves the page to load 5.
    const int generation = ++m_generation;
    // Counts the loads under way. Each way out below takes one off again, except where the page
    // itself is gone.
    ++m_running;
    const QPointer<CustomerTrendPage> self(this);
    // The local copy stays the same through the wait, though a tab tap may change m_dateType
    // meanwhile.
    const QString dateType = m_dateType;
    QList<CustomerTrendData> rows = (co_await CustTotalModel::trendList(dateType)).value_or(QList<CustomerTrendData>{});
    // The page can be closed during a wait, so this check must come before any member is touched.
    if (!self)
        co_return;
    if (generation != m_generation) {
        --m_running;
        co_return;
    }
    m_trend = std::move(rows);
    // Without a trend row the page counts no customers and draws no bars.
    m_current = m_trend.isEmpty() ? CustomerTrendData{} : m_trend.last();
    // The last row's total is handed to the bar chart with the groups: totals of 80, 90 and 100
    // give 100.
    m_top = m_trend.isEmpty() ? std::nullopt : std::optional<double>(m_current.allCount);
    // The bars keep the order of the answer, while the table runs the other way and so starts with
    // the row held in m_current.
    m_reversed = QList<CustomerTrendData>(m_trend.crbegin(), m_trend.crend());
    QList<CustomerLevelCountData> levels = co_await CustTotalModel::levelCount();
    if (!self)
        co_return;
    // Counted down before the generation check, so a load that is dropped here is taken off as
    // well.
    --m_running;
    if (generation != m_generation)
        co_return;
    m_levels = std::move(levels);
    // The former index goes in as the fallback for levels without a positive count.
    m_largest = largestLevel(m_levels, m_largest);
    redraw();
}

// Index 0 is the month and any other the quarter. The same text goes into the trend request and,
// through openCount(), to CustomerTrendDetailPage::window(), which compares it literally, so the
// spelling must match in both places.
void CustomerTrendPage::changeTab(int index)
{
    m_dateType = index == 0 ? QStringLiteral("month") : QStringLiteral("quarter");
    loadData(); // not awaited
}

// The date type tells the list page how to read the row's date, and type says which of the three
// counts was pressed.
void CustomerTrendPage::openCount(const CustomerTrendData &row, const QString &type)
{
    (void)Routes::inst().to<CustomerTrendDetailPage>({m_dateType, row.date, type}); // not awaited
}

QString CustomerTrendPage::tooltipText(int index) const
{
    // The bars on screen may be older than m_trend while a load runs, so the index is checked
    // against the current rows.
    if (index < 0 || index >= m_trend.size())
        return QString();
    const CustomerTrendData &d = m_trend.at(index);
    const QString colon = tt(QStringLiteral("："));
    return QStringList{d.date, tt(QStringLiteral("新增")) + colon + whole(d.newCount),
                       tt(QStringLiteral("活跃")) + colon + whole(d.tradeCount),
                       tt(QStringLiteral("沉寂")) + colon + whole(d.lazyCount)}
        .join(QLatin1Char('\n'));
}

void CustomerTrendPage::buildFrame(bool again)
{
    // A rebuild removes the old scroll view with all it holds; m_body is set anew below before
    // redraw() uses it.
    if (again)
        delete m_frame;
    auto *root = makeRootColumn();
    root->addWidget(makeAppBar(title(), true, 0));
    m_frame = m_body = new MousePanScrollView(nullptr, MousePanScrollViewOptions{}, this);
    m_body->setObjectName(QStringLiteral("customerTrendBody"));
    root->addWidget(m_body, 1);
    redraw();
}

void CustomerTrendPage::redraw()
{
    // A load may end before there is a frame to draw in; its data then stays in the members for a
    // later redraw.
    if (!frameBuilt() || !m_body)
        return;
    // Each call makes new widgets, so m_total, m_tabs, m_ring, m_bars and m_counts then refer to
    // the new content. A pointer taken from them earlier no longer belongs to what is shown.
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(kSide, kSide, kSide, kSide);
    column->setSpacing(kSide);
    column->addWidget(buildHead());
    column->addWidget(buildLevelCard());
    column->addWidget(buildTrendCard());
    column->addWidget(buildTable());
    column->addStretch(1);
    m_body->setWidget(content);
}

QWidget *CustomerTrendPage::buildHead()
{
    const PageStyle &st = currentTheme().page;
    auto *head = new QWidget;
    auto *line = new QHBoxLayout(head);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(0);
    line->addWidget(plainLabel(tt(QStringLiteral("客户总数")) + QStringLiteral(" "), 15, st.text));
    m_total = named(plainLabel(whole(m_current.allCount), 18, QColor::fromRgba(kActiveColour), QFont::Bold),
                    QStringLiteral("customerTrendTotal"));
    line->addWidget(m_total);
    line->addWidget(plainLabel(tt(QStringLiteral("家")), 15, st.text));
    line->addStretch(1);
    TextTabBar::Params tabs;
    tabs.titles = {tt(QStringLiteral("月")), tt(QStringLiteral("季"))};
    // The tab bar is rebuilt with every redraw, so the chosen tab has to be restored from
    // m_dateType; otherwise it would fall back to the month after a quarter load.
    tabs.initialIndex = m_dateType == u"month" ? 0 : 1;
    const QPointer<CustomerTrendPage> self(this);
    tabs.onChange = [self](int index) {
        if (self)
            self->changeTab(index);
    };
    m_tabs = new TextTabBar(std::move(tabs));
    m_tabs->setObjectName(QStringLiteral("customerTrendTabs"));
    line->addWidget(m_tabs);
    return head;
}

QWidget *CustomerTrendPage::buildLevelCard()
{
    const PageStyle &st = currentTheme().page;
    CustomerCard *box = card(QStringLiteral("customerTrendLevelCard"));
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(kCardPadding, kCardPadding, kCardPadding, kCardPadding);
    auto *lines = new QVBoxLayout;
    lines->setSpacing(6);
    lines->addWidget(plainLabel(tt(QStringLiteral("客户报价类型分布")), 15, st.text, QFont::Bold));
    QList<DoughnutChart::Section> sections;
    // The index i picks the colour of both the text line and the ring section, and the centre
    // below uses the same palette index. A level without a count still gets its line and a section
    // of 0, which keeps the positions aligned.
    for (int i = 0; i < m_levels.size(); ++i) {
        const CustomerLevelCountData &l = m_levels[i];
        const qint64 count = l.count.value_or(0);
        lines->addWidget(named(plainLabel(l.levelName.value_or(QString()) + tt(QStringLiteral("：")) +
                                              QString::number(count) + tt(QStringLiteral("家")),
                                          13, RankPalette::of(i)),
                               QStringLiteral("customerTrendLevel")));
        sections.append({double(count), RankPalette::of(i)});
    }
    lines->addStretch(1);
    row->addLayout(lines, 3);
    m_ring =
        new DoughnutChart({.size = kRingSize, .holeSize = kHoleSize, .spacing = kRingGap, .animationMs = kAnimationMs});
    m_ring->setObjectName(QStringLiteral("customerTrendRing"));
    m_ring->setSections(sections);
    if (!m_levels.isEmpty()) {
        // m_largest can be left over from a longer list: 4 with three levels becomes 2. The check
        // for an empty list must stay around this, as std::clamp() needs an upper bound not below
        // the lower one.
        const int index = std::clamp(m_largest, 0, int(m_levels.size()) - 1);
        const CustomerLevelCountData &level = m_levels[index];
        const QColor colour = RankPalette::of(index);
        auto *centre = new QWidget;
        auto *centreLines = new QVBoxLayout(centre);
        centreLines->setContentsMargins(0, 0, 0, 0);
        centreLines->setSpacing(2);
        // The share is taken of the current trend row's total, not of the sum of the levels: 40 of
        // 160 gives 25. Without a trend row that total is absent and the share is worked out from
        // an empty row.
        QLabel *share =
            named(plainLabel(shareText(double(level.count.value_or(0)), m_current.allCount) + QStringLiteral("%"), 13,
                             colour, QFont::Bold),
                  QStringLiteral("customerTrendShare"));
        QLabel *name = named(plainLabel(level.levelName.value_or(QString()), 13, colour, QFont::Bold),
                             QStringLiteral("customerTrendLevelName"));
        share->setAlignment(Qt::AlignCenter);
        name->setAlignment(Qt::AlignCenter);
        centreLines->addWidget(share);
        centreLines->addWidget(name);
        m_ring->setCentre(centre);
    }
    auto *ringBox = new QHBoxLayout;
    ringBox->addStretch(1);
    ringBox->addWidget(m_ring, 0, Qt::AlignVCenter);
    ringBox->addStretch(1);
    row->addLayout(ringBox, 2);
    return box;
}

QWidget *CustomerTrendPage::buildTrendCard()
{
    CustomerCard *box = card(QStringLiteral("customerTrendCard"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(kCardPadding, kCardPadding, kCardPadding, kCardPadding);
    column->setSpacing(8);
    column->addWidget(plainLabel(tt(QStringLiteral("客户趋势")), 15, currentTheme().page.text, QFont::Bold));
    // Cleared first, because the early return below would otherwise leave it pointing to the chart
    // of the previous content.
    m_bars = nullptr;
    if (m_trend.isEmpty())
        return box;
    StackedBarChart::Params p;
    // Dormant at the bottom, active above, the new ones on top.
    p.colours = {currentTheme().primary, QColor::fromRgba(kActiveColour), QColor::fromRgba(kNewColour)};
    p.animationMs = kAnimationMs;
    const QPointer<CustomerTrendPage> self(this);
    // The group number is also an index into m_trend, since the groups are appended in that order.
    p.tooltip = [self](int group) { return self ? self->tooltipText(group) : QString(); };
    m_bars = new StackedBarChart(std::move(p));
    m_bars->setObjectName(QStringLiteral("customerTrendBars"));
    // The third part is what remains of the total, so the parts of a bar add up to allCount: 100
    // customers with 30 dormant and 50 active leave 20 for the top.
    QList<QList<double>> groups;
    for (const CustomerTrendData &d : std::as_const(m_trend))
        groups.append({d.lazyCount, d.tradeCount, d.allCount - d.lazyCount - d.tradeCount});
    m_bars->setGroups(groups, m_top.value_or(1));
    column->addWidget(m_bars);
    return box;
}

QWidget *CustomerTrendPage::buildTable()
{
    const ThemeData &theme = currentTheme();
    CustomerCard *box = card(QStringLiteral("customerTrendTable"));
    auto *grid = new QGridLayout(box);
    grid->setContentsMargins(kCardPadding, kCardPadding, kCardPadding, kCardPadding);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(10);
    // Captions, colours, types and values are parallel lists: 0 is new, 1 active and 2 dormant. A
    // changed order has to be made in all four, or a button would open the wrong customers.
    const char *captions[] = {"新增", "活跃", "沉寂"};
    for (int c = 0; c < 3; ++c) {
        QLabel *caption = plainLabel(tt(QString::fromUtf8(captions[c])), 13, theme.page.secondaryText);
        caption->setAlignment(Qt::AlignCenter);
        // Row 0 holds the captions and column 0 the dates, so every count sits one row down and
        // one column to the right of its own indexes.
        grid->addWidget(caption, 0, c + 1);
    }
    // The old buttons belong to the previous content. The list is refilled row by row, so the
    // button of row r and column c is at 3 * r + c: row 2, column 1 is at 7.
    m_counts.clear();
    const QList<QColor> colours{QColor::fromRgba(kNewColour), QColor::fromRgba(kActiveColour), theme.primary};
    const QStringList types{QStringLiteral("new"), QStringLiteral("active"), QStringLiteral("lazy")};
    const QPointer<CustomerTrendPage> self(this);
    for (int r = 0; r < m_reversed.size(); ++r) {
        const CustomerTrendData row = m_reversed[r];
        grid->addWidget(named(plainLabel(row.date, 13, theme.page.text), QStringLiteral("customerTrendDate")), r + 1,
                        0);
        const QList<double> values{row.newCount, row.tradeCount, row.lazyCount};
        for (int c = 0; c < 3; ++c) {
            ExButton::Params p;
            p.text = numToStr(values[c]);
            p.style = TextStyle{14, QFont::Bold, colours[c]};
            p.borderColor = Qt::transparent;
            p.color = QColor(Qt::transparent);
            const QString type = types[c];
            // The handler holds its own copies of the row and type, so it still opens the row it
            // shows after a load has replaced m_reversed.
            p.onPressed = [self, row, type] {
                if (self)
                    self->openCount(row, type);
            };
            auto *count = new ExButton(std::move(p));
            count->setObjectName(QStringLiteral("customerTrendCount"));
            grid->addWidget(count, r + 1, c + 1);
            m_counts << count;
        }
    }
    // The date and the three counts share the width equally.
    for (int c = 0; c < 4; ++c)
        grid->setColumnStretch(c, 1);
    return box;
}
