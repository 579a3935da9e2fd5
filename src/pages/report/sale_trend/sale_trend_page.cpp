/*
 * Shows sales and receipts per day or month as two running totals, a chart and a scrolling list
 * whose amounts lead to the bills behind them. The first load, tab changes, pulls and reaching the
 * end of the list all go through loadSaleData, which fills the rows, totals and points and then
 * calls redraw. m_paging decides whether a load may start and which page it asks for. A tab change
 * during a load is noted and carried out when that load ends. Loaded data is kept apart from the
 * widgets, so buildFrame can build them again without a request.
 */
#include "pages/report/sale_trend/sale_trend_page.h"

#include "model/finance_model.h"
#include "util/num_util.h"
#include "util/pub_function.h"
#include "util/time_utils.h"
#include "util/translate.h"
#include "widgets/card/card_panel.h"
#include "widgets/chart/two_line_chart.h"
#include "widgets/editor/click_item.h"
#include "widgets/layout/retire_layout.h"
#include "widgets/list/list_footer.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"
#include "widgets/tab_bar/text_tab_bar.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QColor kOrange = QColor::fromRgba(0xFFEEA300);
const QColor kBottomBorder = QColor::fromRgba(0xFF353535);
const QColor kLeftBorder = QColor::fromRgba(0xFFBBBBBB);
constexpr int kMargin = 10;

// A date of the trend: a standard date-time text, else the firm's date format. A text that only
// reads by rolling over (a month 13) counts as unreadable.
std::optional<QDateTime> readDate(const QString &text)
{
    // Three cases count as unreadable here: a failed read, a read without a date, and an invalid
    // date.
    const Result<std::optional<QDateTime>> read = strToDate(text);
    if (!read || !*read || !(*read)->isValid())
        return std::nullopt;
    const QDateTime day = **read;
    // The date read is written out again and compared with the text. If 30 February was read as 1
    // March, the text neither starts with the March date nor equals it in the firm's format, so it
    // is refused. The first test compares just the beginning, which lets a time of day follow the
    // date.
    const QString iso = day.toString(QStringLiteral("yyyy-MM-dd"));
    if (!text.startsWith(iso) && formatDate(day, TimeUtils::dateFormat()) != text)
        return std::nullopt;
    return day;
}

// An exact sum where both are finite; the plain one otherwise.
double sum(double a, double b)
{
    return NumUtil::add(a, b).valueOr(a + b);
}

QLabel *centred(QLabel *label)
{
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

SaleTrendPage::SaleTrendPage()
{
    setObjectName(QStringLiteral("SaleTrendPage"));
}

// Child widgets are deleted by the QWidget destructor, after this class's own members are gone.
// The scroll bar could still change its value then and call listenScroll, so that connection is
// cut first.
SaleTrendPage::~SaleTrendPage()
{
    if (m_scroll)
        disconnect(m_scroll->verticalScrollBar(), nullptr, this, nullptr);
}

// Turns a row's date text into the period its bills are asked for. Any type other than "day" is
// treated as a month. An unreadable date gives no arguments, and goDetail then opens nothing.
std::optional<SaleTrendDetailPage::Args> SaleTrendPage::detailArgs(const QString &date, const QString &dateType,
                                                                   const QString &kind)
{
    if (dateType == u"day") {
        const std::optional<QDateTime> day = readDate(date);
        if (!day)
            return std::nullopt;
        return SaleTrendDetailPage::Args{TimeUtils::dayStart(*day), TimeUtils::dayEnd(*day), kind};
    }
    // A month row carries no day, so one is added to make it readable: "2024-02" is read as
    // "2024-02-01" and widened to the whole of February.
    const std::optional<QDateTime> first = readDate(date + QStringLiteral("-01"));
    if (!first)
        return std::nullopt;
    return SaleTrendDetailPage::Args{TimeUtils::monthStart(*first), TimeUtils::monthEnd(*first), kind};
}

// Shortens a row's date for the chart: a day "2024-02-07" becomes "02-07" and a month "2024-02"
// becomes "24-02". An unreadable text is shown as it is, so each point keeps a label.
QString SaleTrendPage::axisLabel(const QString &date, const QString &dateType)
{
    const bool day = dateType == u"day";
    const std::optional<QDateTime> read = readDate(day ? date : date + QStringLiteral("-01"));
    return read ? formatDate(*read, day ? QStringLiteral("MM-dd") : QStringLiteral("yy-MM")) : date;
}

QCoro::Task<void> SaleTrendPage::initData()
{
    co_await loadSaleData(QStringLiteral("day"));
}

// Takes the type by value because callers do not wait: a reference to their temporary text would
// dangle once the request suspends this coroutine.
QCoro::Task<void> SaleTrendPage::loadSaleData(QString dateType, bool reBuild)
{
    if (m_paging.loading) {
        // The tab shown now wins once the running load has ended.
        if (reBuild) {
            // The last request wins: if month and then day are tapped during one load, day is
            // loaded next. A request for a further page is dropped instead, as it asks for no
            // rebuild.
            m_wantedType = dateType;
            m_paging.start(true);
        }
        co_return;
    }
    const std::optional<int> page = m_paging.start(reBuild);
    if (!page)
        co_return;
    // The old rows go before the request is sent, so that figures of the former tab do not stand
    // under the new one. With no rows, rebuildPoints leaves the points empty and the redraw below
    // removes the chart.
    if (reBuild) {
        m_rows.clear();
        m_saleTotal = 0;
        m_cashTotal = 0;
        rebuildPoints();
    }
    // Names the type of the rows in m_rows, which during a running load can differ from the tab
    // last tapped. axisLabel and detailArgs read the row dates by it, so it changes together with
    // the rows.
    m_dateType = dateType;
    m_paging.pageSize = dateType == u"day" ? kDayPageSize : kMonthPageSize;
    redraw();

    // The page may be closed while the request runs. Nothing of it may be touched after the wait
    // until this pointer has been checked.
    const QPointer<SaleTrendPage> self(this);
    // A failed request answers no rows, which ends the list.
    QList<SaleTrendData> answer =
        (co_await FinanceModel::getSaleTrend(dateType, *page, m_paging.pageSize)).value_or(QList<SaleTrendData>{});
    if (!self)
        co_return;
    m_paging.keepPage(answer);
    // Totals, rows and points change together, so the totals match the listed rows: 100 and 50
    // followed by a page with 30 give 180. A row without an amount adds 0.
    if (m_paging.arrived()) {
        for (const SaleTrendData &row : answer) {
            m_saleTotal = sum(m_saleTotal, row.saleTotal.value_or(0));
            m_cashTotal = sum(m_cashTotal, row.cashMoney.value_or(0));
        }
        m_rows.append(answer);
        rebuildPoints();
        m_paging.advance(int(answer.size()));
    }
    // Asked once the running load has been settled, as a tab tapped during the wait starts its own
    // load here. That call draws for itself, and the page may be gone when it returns, so nothing
    // follows it but the return.
    if (m_paging.takeReset()) {
        co_await loadSaleData(m_wantedType, true);
        co_return;
    }
    redraw();
}

void SaleTrendPage::rebuildPoints()
{
    // The latest period comes first: the last row is the leftmost point.
    m_salePoints.clear();
    m_cashPoints.clear();
    // With three rows, x = 0 takes row 2 and x = 2 takes row 0. A further page is added on the
    // left and shifts the x of the points already there, so they are built anew and not appended
    // to.
    for (int x = 0; x < m_rows.size(); ++x) {
        const SaleTrendData &row = m_rows.at(m_rows.size() - 1 - x);
        m_salePoints.append(QPointF(x, row.saleTotal.value_or(0)));
        m_cashPoints.append(QPointF(x, row.cashMoney.value_or(0)));
    }
}

QWidget *SaleTrendPage::title()
{
    auto *t = new QLabel(tt(QStringLiteral("销售回款趋势")));
    t->setObjectName(QStringLiteral("saleTrendTitle"));
    return t;
}

void SaleTrendPage::buildFrame(bool again)
{
    // Deleting the frame deletes the chart inside it, so m_chart is cleared here; otherwise
    // redrawChart would use the dead widget. The scroll bar is disconnected first so that tearing
    // it down cannot call listenScroll.
    if (again) {
        if (m_scroll)
            disconnect(m_scroll->verticalScrollBar(), nullptr, this, nullptr);
        delete m_frame;
        m_chart = nullptr;
    }
    const ThemeData &theme = currentTheme();
    const PageStyle &page = theme.page;
    const QPointer<SaleTrendPage> self(this);
    auto *root = makeRootColumn();
    root->addWidget(makeAppBar(title(), true, 0));
    m_frame = new QWidget(this);
    root->addWidget(m_frame, 1);
    auto *column = new QVBoxLayout(m_frame);
    column->setContentsMargins(kMargin, 0, kMargin, 0);
    column->setSpacing(kMargin);

    QLabel *heading = plainLabel(tt(QStringLiteral("趋势分析")), 15, page.text, QFont::Bold);
    heading->setObjectName(QStringLiteral("saleTrendHeading"));
    heading->setContentsMargins(0, kMargin, 0, 0);
    column->addWidget(heading);

    // The two running totals over the chart.
    m_saleText = centred(plainLabel(QString(), 18, theme.primary, QFont::Bold));
    m_saleText->setObjectName(QStringLiteral("saleTrendSaleTotal"));
    m_cashText = centred(plainLabel(QString(), 18, kOrange, QFont::Bold));
    m_cashText->setObjectName(QStringLiteral("saleTrendCashTotal"));
    const auto figure = [&](const QString &caption, QLabel *amount) {
        auto *box = new QWidget;
        auto *lines = new QVBoxLayout(box);
        lines->setContentsMargins(0, 0, 0, 0);
        lines->setSpacing(4);
        lines->addWidget(centred(plainLabel(tt(caption), 13, page.secondaryText)));
        lines->addWidget(amount);
        return box;
    };
    auto *figures = new QWidget;
    auto *figureRow = new QHBoxLayout(figures);
    figureRow->setContentsMargins(0, 0, 0, 0);
    figureRow->addWidget(figure(QStringLiteral("累计销售"), m_saleText), 1);
    figureRow->addWidget(figure(QStringLiteral("累计回款"), m_cashText), 1);
    // The fixed height holds the place while there is no chart, so the list below does not jump
    // when redrawChart takes one away or adds one.
    m_chartArea = new QWidget;
    m_chartArea->setObjectName(QStringLiteral("saleTrendChartArea"));
    m_chartArea->setFixedHeight(kChartHeight);
    (new QVBoxLayout(m_chartArea))->setContentsMargins(0, 0, 0, 0);
    auto *card = new CardPanel({.children = {figures, m_chartArea},
                                .axis = FlexAxis::column,
                                .crossAxisAlignment = CrossAxisAlignment::stretch,
                                .padding = QMargins(kMargin, 15, kMargin, kMargin),
                                .borderRadius = CornerRadii::all(10)});
    card->setObjectName(QStringLiteral("saleTrendCard"));
    column->addWidget(card);

    // The detail heading with the date type tabs.
    auto *tabRow = new QHBoxLayout;
    tabRow->setContentsMargins(0, 0, 0, 0);
    tabRow->addWidget(plainLabel(tt(QStringLiteral("明细数据")), 15, page.text, QFont::Bold));
    tabRow->addStretch(1);
    TextTabBar::Params tp;
    tp.titles = {tt(QStringLiteral("日期")), tt(QStringLiteral("月"))};
    // Index 0 stands for days here, in the order of the titles and in onTabChanged; the three must
    // be changed together.
    tp.initialIndex = m_dateType == u"day" ? 0 : 1;
    tp.onChange = [self](int index) {
        if (self)
            self->onTabChanged(index);
    };
    m_tabs = new TextTabBar(std::move(tp));
    m_tabs->setObjectName(QStringLiteral("saleTrendTabs"));
    tabRow->addWidget(m_tabs);
    column->addLayout(tabRow);

    // The list scrolls inside the remaining height; the heads above stay.
    auto *content = new QWidget;
    auto *listColumn = new QVBoxLayout(content);
    listColumn->setContentsMargins(0, 0, 0, 0);
    listColumn->setSpacing(0);
    // The rows have a layout of their own, so redrawList can clear it without touching the footer.
    m_rowsLayout = new QVBoxLayout;
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(0);
    listColumn->addLayout(m_rowsLayout);
    ListFooterOptions fo;
    fo.style = TextStyle{page.endLineTextSize, QFont::Normal, page.secondaryText};
    fo.spinnerSize = page.spinnerSize;
    fo.height = page.endLineHeight;
    m_footer = new ListFooter(fo);
    m_footer->setObjectName(QStringLiteral("saleTrendFooter"));
    listColumn->addWidget(m_footer);
    listColumn->addStretch(1);
    m_scroll = new MousePanScrollView(content);
    m_scroll->setObjectName(QStringLiteral("saleTrendList"));
    column->addWidget(m_scroll, 1);
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { listenScroll(); });
    connect(m_scroll, &MousePanScroll::pulledPastStart, this, [this](qreal distance) {
        if (distance >= currentTheme().page.pullThreshold)
            loadSaleData(m_dateType); // not awaited: the gesture does not wait for it
    });
    // Fills the new widgets from the data already held, which may have been loaded before the
    // frame existed.
    redraw();
}

void SaleTrendPage::listenScroll()
{
    if (!m_scroll)
        return;
    const QScrollBar *bar = m_scroll->verticalScrollBar();
    // When there is nothing to scroll, value and maximum are both 0, which would pass for the end
    // of the list; the first test rules that out.
    if (bar->maximum() > 0 && bar->value() >= bar->maximum() && !m_paging.loading && !m_paging.noMore)
        loadSaleData(m_dateType, false); // not awaited
}

void SaleTrendPage::onTabChanged(int index)
{
    loadSaleData(index == 0 ? QStringLiteral("day") : QStringLiteral("month")); // not awaited
}

void SaleTrendPage::goDetail(int index, const QString &kind)
{
    // The index was captured when the row was drawn. The rows may have been cleared since, so it
    // is checked again.
    if (index < 0 || index >= m_rows.size())
        return;
    const std::optional<SaleTrendDetailPage::Args> args =
        detailArgs(m_rows.at(index).date.value_or(QString()), m_dateType, kind);
    if (!args)
        return;
    (void)Routes::inst().to<SaleTrendDetailPage>(*args);
}

void SaleTrendPage::redraw()
{
    // A load can finish before buildFrame has run; its data is then drawn by the redraw at the end
    // of buildFrame.
    if (!m_frame)
        return;
    m_saleText->setText(roundToTotal(m_saleTotal));
    m_cashText->setText(roundToTotal(m_cashTotal));
    redrawChart();
    redrawList();
    redrawFooter();
}

void SaleTrendPage::redrawChart()
{
    // deleteLater removes the chart when control is back in the event loop. It is hidden until
    // then so that it does not show beside its successor.
    if (m_chart) {
        m_chart->hide();
        m_chart->deleteLater();
        m_chart = nullptr;
    }
    if (m_salePoints.isEmpty())
        return;
    TwoLineChart::Params p;
    p.first = {m_salePoints, currentTheme().primary, QStringLiteral("saleTrendSaleLine"), true};
    p.second = {m_cashPoints, kOrange, QStringLiteral("saleTrendCashLine"), false};
    // Runs backwards like rebuildPoints, so that label n belongs to the point at x = n.
    for (auto it = m_rows.crbegin(); it != m_rows.crend(); ++it)
        p.bottomLabels << axisLabel(it->date.value_or(QString()), m_dateType);
    p.bottomBorder = kBottomBorder;
    p.leftBorder = kLeftBorder;
    p.gridLines = true;
    p.animationMs = kAnimationMs;
    m_chart = new TwoLineChart(std::move(p));
    m_chart->setObjectName(QStringLiteral("saleTrendChart"));
    m_chartArea->layout()->addWidget(m_chart);
}

void SaleTrendPage::redrawList()
{
    // All rows are built again, not just new ones, which keeps the index held by each entry in
    // step with m_rows.
    retireLayoutItems(m_rowsLayout);
    for (int i = 0; i < m_rows.size(); ++i)
        m_rowsLayout->addWidget(buildEntry(i));
}

void SaleTrendPage::redrawFooter()
{
    // Loading is reported just while more rows may come, so the spinner and the end line exclude
    // each other.
    m_footer->setState(m_paging.noMore, m_paging.loading && !m_paging.noMore, int(m_rows.size()));
}

QList<QWidget *> SaleTrendPage::entries() const
{
    QList<QWidget *> out;
    if (!m_rowsLayout)
        return out;
    for (int i = 0; i < m_rowsLayout->count(); ++i)
        if (QWidget *w = m_rowsLayout->itemAt(i)->widget())
            out.append(w);
    return out;
}

QWidget *SaleTrendPage::buildEntry(int index)
{
    const PageStyle &page = currentTheme().page;
    const SaleTrendData &row = m_rows.at(index);
    const QPointer<SaleTrendPage> self(this);
    auto *entry = new QWidget;
    entry->setObjectName(QStringLiteral("saleTrendRow"));
    auto *line = new QHBoxLayout(entry);
    line->setContentsMargins(5, 8, 5, 8);
    QLabel *date = plainLabel(row.date.value_or(QString()), 14.2, page.text, QFont::Bold);
    date->setObjectName(QStringLiteral("saleTrendRowDate"));
    line->addWidget(date, 1);
    // Builds one tappable amount. The click handler outlives this call, so it holds copies of the
    // index and kind and a guarded pointer to the page. The kind, "S" or "P", travels through
    // goDetail into the request for the bills.
    const auto amount = [&](double value, const QString &caption, const QString &kind, const QString &name) {
        auto *area = new ClickArea([self, index, kind] {
            if (self)
                self->goDetail(index, kind);
        });
        area->setObjectName(name);
        auto *lines = new QVBoxLayout(area);
        lines->setContentsMargins(0, 0, 0, 0);
        lines->setSpacing(2);
        QLabel *figure = centred(plainLabel(roundToTotal(value), 14.2, page.text, QFont::Bold));
        figure->setObjectName(name + QStringLiteral("Amount"));
        lines->addWidget(figure);
        lines->addWidget(centred(plainLabel(tt(caption), 12, page.secondaryText)));
        return area;
    };
    line->addWidget(amount(row.saleTotal.value_or(0), QStringLiteral("销售金额"), QStringLiteral("S"),
                           QStringLiteral("saleTrendRowSale")),
                    1);
    line->addWidget(amount(row.cashMoney.value_or(0), QStringLiteral("回款金额"), QStringLiteral("P"),
                           QStringLiteral("saleTrendRowCash")),
                    1);
    return entry;
}
