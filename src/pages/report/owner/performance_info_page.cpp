/*
 * Shows one staff member's figures from the record the opener handed over, and his best goods,
 * best customers and bills from paged server answers. loadData starts at page 1 through loadMore,
 * which stores the answer and then either has the whole body rebuilt or adds cards to the layout
 * that buildBody left in m_billsLayout. Scrolling to the end calls loadMore for the next page. A
 * bill card remembers only its index in m_bills, so cards and list must keep the same order.
 */
#include "pages/report/owner/performance_info_page.h"
#include "pages/report/owner/performance_metrics.h"

#include "model/firm.h"
#include "model/owner_model.h"
#include "model/user_rights.h"
#include "util/pub_function.h"
#include "util/time_utils.h"
#include "util/translate.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/card/field_card.h"
#include "widgets/chart/doughnut_chart.h"
#include "widgets/list/list_footer.h"
#include "widgets/module/bill_type_column.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QAbstractScrollArea>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr QRgb kProfitUp = 0xFFFB7135;
constexpr QRgb kProfitDown = 0xFF59B21E;

} // namespace

using PerformanceMetrics::figure;
using PerformanceMetrics::profitText;

// Ignores the route argument and answers with an error, so the opener has to pass a ready Args, as
// PerformancePage::openMember does.
Result<PerformanceInfoPage::Args> PerformanceInfoPage::Args::fromVariant(const QVariant &)
{
    return Error{QStringLiteral("a staff member's performance is opened only with his figures")};
}

PerformanceInfoPage::PerformanceInfoPage(const Args &args) : m_args(args)
{
    setObjectName(QStringLiteral("PerformanceInfoPage"));
    QScrollBar *bar = scrollController->controller()->verticalScrollBar();
    connect(bar, &QScrollBar::valueChanged, this, &PerformanceInfoPage::onScrolled);
}

PerformanceInfoPage::~PerformanceInfoPage() = default;

QWidget *PerformanceInfoPage::title()
{
    auto *t =
        new QLabel(m_args.data.name.optional().value_or(QString()) + QLatin1Char(' ') + tt(QStringLiteral("业绩")));
    t->setAlignment(Qt::AlignCenter);
    return t;
}

QCoro::Task<void> PerformanceInfoPage::loadData()
{
    co_await loadMore(true);
}

// m_nextPage moves on only after an answer, so after a failure the next scroll to the end asks for
// the same page again. A failed refresh has already set it to 1, so that next load still counts as
// the first and replaces the old bills instead of adding to them.
QCoro::Task<void> PerformanceInfoPage::loadMore(bool refresh)
{
    // A scroll during a load is dropped, but a refresh is remembered and run once when the current
    // load ends, however many came.
    if (m_loading) {
        m_refreshWaiting = m_refreshWaiting || refresh;
        co_return;
    }
    if (m_noMore && !refresh)
        co_return;
    if (refresh) {
        m_nextPage = 1;
        m_noMore = false;
    }
    // The page may be closed while the answer is under way, so after the await no member may be
    // touched until self has been checked.
    const QPointer<PerformanceInfoPage> self(this);
    m_loading = true;
    std::optional<PerformanceInfoData> answer =
        co_await OwnerModel::performanceInfo(m_nextPage, kPageSize, m_args.startTime, m_args.endTime, m_args.data.id);
    if (!self)
        co_return;
    m_loading = false;
    if (answer) {
        // The bills are copied out first because the answer is moved into m_info below.
        const QList<PerformanceInfoDataBillList> page = answer->billList.value_or(QList<PerformanceInfoDataBillList>());
        const bool first = m_nextPage == 1;
        if (first)
            m_bills.clear();
        m_bills.append(page);
        m_info = std::move(*answer);
        ++m_nextPage;
        // A short page marks the end. With 10 to a page, 24 bills come as 10, 10 and 4 and stop
        // there; 20 bills need a third, empty answer before the end is known.
        m_noMore = page.size() < kPageSize;
        if (first || !m_billsLayout) {
            rebuild();
        } else {
            // Only the new bills get cards, numbered by their place in the whole list: with 10
            // shown and 4 arriving, i runs from 10 to 13.
            for (qsizetype i = m_bills.size() - page.size(); i < m_bills.size(); ++i)
                m_billsLayout->addWidget(buildBill(m_bills[i], int(i)));
        }
    }
    // Runs after a failure too, so the footer leaves its loading state; it is null until buildBody
    // has run.
    if (m_footer)
        m_footer->setState(m_noMore, false, int(m_bills.size()));
    // The flag is cleared before the call, or the repeated load would find it still set at its own
    // end and load again without stopping.
    if (m_refreshWaiting) {
        m_refreshWaiting = false;
        co_await loadMore(true);
    }
}

void PerformanceInfoPage::onScrolled(int value)
{
    QScrollBar *bar = scrollController->controller()->verticalScrollBar();
    // The maximum is 0 when the whole body fits the window, and then any value would pass as the
    // end. With a maximum of 800, a value of 799 does nothing and 800 asks for the next page.
    if (value >= bar->maximum() && bar->maximum() > 0 && !m_loading && !m_noMore)
        loadMore(false); // not awaited
}

// Takes its figures from the record in m_args, not from the loaded answer, so they do not change
// as pages arrive. An absent figure shows as 0.
QWidget *PerformanceInfoPage::buildSummary() const
{
    const PerformanceData &d = m_args.data;
    auto *card = new QWidget;
    card->setObjectName(QStringLiteral("performanceInfoSummary"));
    auto *grid = new QGridLayout(card);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(20);
    grid->setVerticalSpacing(6);
    grid->addWidget(plainLabel(tt(QStringLiteral("业绩数据")), 14, {}, QFont::Bold), 0, 0);
    QLabel *period = plainLabel(timeToDate(m_args.startTime) + QStringLiteral(" ~ ") + timeToDate(m_args.endTime), 13,
                                currentTheme().page.secondaryText);
    period->setObjectName(QStringLiteral("performanceInfoPeriod"));
    grid->addWidget(period, 0, 1);
    grid->addWidget(figure(QStringLiteral("销售数量"), roundToQty(d.saleQty.optional().value_or(0))), 1, 0);
    grid->addWidget(figure(QStringLiteral("销售金额"), roundToCurrency(d.saleTotal.optional().value_or(0))), 1, 1);
    grid->addWidget(figure(QStringLiteral("退货数量"), roundToQty(d.backQty.optional().value_or(0))), 2, 0);
    grid->addWidget(figure(QStringLiteral("退货金额"), roundToCurrency(d.backTotal.optional().value_or(0))), 2, 1);
    grid->addWidget(figure(QStringLiteral("销售笔数"), QString::number(d.saleBillCount.optional().value_or(0))), 3, 0);
    QLabel *profit = figure(QStringLiteral("销售利润"), profitText(d.profit.optional().value_or(0)));
    profit->setObjectName(QStringLiteral("performanceInfoProfit"));
    grid->addWidget(profit, 3, 1);
    return FieldCard::column({card});
}

// Each entry is measured against the staff member's whole sale total, not the sum of the entries,
// so the shares need not add up to 1: with sales of 2000, a goods of 500 takes 0.25. A total of 0
// or none gives each entry 1, which avoids dividing by zero. The palette colour of a position ties
// its line of text to its ring section.
QWidget *PerformanceInfoPage::buildTop(const QString &caption, const QList<std::pair<QString, double>> &entries,
                                       const QString &name) const
{
    auto *box = new QWidget;
    box->setObjectName(name);
    auto *line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    auto *lines = new QVBoxLayout;
    lines->setSpacing(6);
    lines->addWidget(plainLabel(tt(caption), 14, {}, QFont::Bold));
    const double saleTotal = m_args.data.saleTotal.optional().value_or(0);
    QList<DoughnutChart::Section> sections;
    for (int i = 0; i < entries.size(); ++i) {
        const QColor colour = RankPalette::of(i);
        QLabel *entry = plainLabel(QString::number(i + 1) + QStringLiteral("  ") + entries[i].first +
                                       QStringLiteral("  ") + roundToCurrency(entries[i].second),
                                   13, colour);
        entry->setObjectName(name + QStringLiteral("Entry"));
        lines->addWidget(entry);
        sections.append({saleTotal != 0 ? entries[i].second / saleTotal : 1.0, colour});
    }
    lines->addStretch(1);
    line->addLayout(lines, 1);
    auto *chart = new DoughnutChart({.size = kChartSize, .holeSize = 0.5});
    chart->setSections(sections);
    line->addWidget(chart, 0, Qt::AlignTop);
    return FieldCard::column({box});
}

void PerformanceInfoPage::openBill(int index)
{
    if (index < 0 || index >= m_bills.size())
        return;
    // Built in the order of m_bills from the bills loaded so far; an absent id or type becomes 0.
    BillList following;
    following.reserve(m_bills.size());
    for (const PerformanceInfoDataBillList &bill : std::as_const(m_bills))
        following.append(BillListItem{bill.id.optional().value_or(0), bill.typeId.optional().value_or(0)});
    const PerformanceInfoDataBillList &bill = m_bills[index];
    // The desktop window gives way and the bill opens in a tab; the phone pushes the bill page.
    openBillFromPage(bill.typeId.optional().value_or(0), bill.id.optional().value_or(0), following);
}

// index is the bill's place in m_bills and is what a press hands to openBill. It stays right
// because m_bills is only appended to between rebuilds, and a first page that replaces the list
// has the cards built anew.
QWidget *PerformanceInfoPage::buildBill(const PerformanceInfoDataBillList &bill, int index)
{
    auto *face = new QWidget;
    face->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *grid = new QGridLayout(face);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(4);
    grid->setColumnStretch(0, 1);
    grid->addWidget(plainLabel(billTypeName(bill.typeId), 14, {}, QFont::Bold), 0, 0);
    grid->addWidget(plainLabel(bill.tpName.value_or(QString()), 13, currentTheme().page.secondaryText), 1, 0);
    grid->addWidget(figure(QStringLiteral("业务日期"), timeStrToDate(bill.date.value_or(QString())).valueOr(QString())),
                    2, 0);
    QLabel *ordered =
        figure(QStringLiteral("下单时间"), timeStrToDateTime(bill.accountTime.value_or(QString())).valueOr(QString()));
    ordered->setObjectName(QStringLiteral("performanceInfoOrdered"));
    grid->addWidget(ordered, 3, 0);
    const double profit = bill.profit.value_or(0);
    // Quantity and amount lose their sign, so -3 shows as 3; the profit below is formatted with
    // its sign.
    QLabel *qty = figure(QStringLiteral("数量"), roundToQty(std::abs(bill.qty.value_or(0))));
    QLabel *total = figure(QStringLiteral("金额"), roundToCurrency(std::abs(bill.total.value_or(0))));
    QLabel *gain =
        plainLabel(tt(QStringLiteral("利润")) + tt(QStringLiteral("：")) +
                       (UserRights::viewCostPrice() ? roundToTotal(profit, {.sign = true}) : QStringLiteral("***")),
                   13, QColor::fromRgba(profit >= 0 ? kProfitUp : kProfitDown));
    for (QLabel *l : {qty, total, gain})
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(qty, 0, 1);
    grid->addWidget(total, 1, 1);
    grid->addWidget(gain, 2, 1);
    ExIconButton::Params p;
    p.text = face;
    p.alignment = Qt::Alignment(); // the card fills the row
    p.padding = QMargins(12, 10, 12, 10);
    p.backgroundColor = currentTheme().page.card;
    p.borderRadius = CornerRadii::all(9);
    const QPointer<PerformanceInfoPage> self(this);
    p.onPressed = [self, index] {
        if (self)
            self->openBill(index);
    };
    auto *card = new ExIconButton(std::move(p));
    card->setObjectName(QStringLiteral("performanceInfoBill"));
    return card;
}

// trcheck: shown
QWidget *PerformanceInfoPage::buildBody()
{
    // Everything is drawn from m_args, m_info and m_bills, so a rebuild brings back the bills
    // loaded so far. It also points m_billsLayout and m_footer at the new widgets, which loadMore
    // then uses to add bills without another rebuild.
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(10);
    column->addWidget(buildSummary());
    QList<std::pair<QString, double>> goods, partners;
    for (const PerformanceInfoDataGoodsList &g : m_info.goodsList.value_or(QList<PerformanceInfoDataGoodsList>()))
        goods.append({g.name.value_or(QString()), g.total.value_or(0)});
    for (const PerformanceInfoDataTpList &t : m_info.tpList.value_or(QList<PerformanceInfoDataTpList>()))
        partners.append({t.name.value_or(QString()), t.total.value_or(0)});
    column->addWidget(buildTop(QStringLiteral("商品前三"), goods, QStringLiteral("performanceInfoGoods")));
    column->addWidget(buildTop(QStringLiteral("客户前三"), partners, QStringLiteral("performanceInfoCustomers")));
    // The number comes from the record handed over, not from the bills loaded: it can say 37 while
    // 10 cards are shown.
    QLabel *history = plainLabel(ttArgs(QStringLiteral("历史单据  (共%s单)"),
                                        {QString::number(m_args.data.saleBillCount.optional().value_or(0))}),
                                 14, {}, QFont::Bold);
    history->setObjectName(QStringLiteral("performanceInfoHistory"));
    column->addWidget(history);
    auto *bills = new QWidget;
    bills->setObjectName(QStringLiteral("performanceInfoBills"));
    auto *billsLayout = new QVBoxLayout(bills);
    billsLayout->setContentsMargins(0, 0, 0, 0);
    billsLayout->setSpacing(8);
    for (qsizetype i = 0; i < m_bills.size(); ++i)
        billsLayout->addWidget(buildBill(m_bills[i], int(i)));
    m_billsLayout = billsLayout;
    column->addWidget(bills);
    ListFooterOptions footer;
    footer.isAll = m_noMore;
    footer.isLoading = m_loading;
    footer.count = int(m_bills.size());
    m_footer = new ListFooter(footer);
    column->addWidget(m_footer);
    column->addStretch(1);
    return body;
}
// trcheck: end
