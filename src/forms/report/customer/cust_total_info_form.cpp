/*
 * Fills one customer's sales tab from two independent requests: a summary asked once by the
 * constructor, and history rows asked page by page. The summary feeds both the header figures,
 * through figureValue(), and the footer totals, through summaryTotal(); both read m_summary and
 * give zeros until it is there. When the summary arrives, loadSummary() stores it and redraws.
 */
#include "forms/report/customer/cust_total_info_form.h"

#include "forms/report/report_columns.h"
#include "model/firm.h"
#include "model/user_rights.h"
#include "util/pub_function.h"
#include "util/translate.h"
#include "widgets/text/super_rich_text.h"

#include <QHBoxLayout>

namespace {

constexpr int kFigureWidth = 110;

// The figures of the header, in their order: the summary's key and its label.
struct FigureEntry
{
    // One of the constants below, which figureValue() compares against; a new figure needs its
    // entry in figureEntries() and its branch there.
    const char *key;
    QString label;
};
constexpr const char *kSaleQty = "sale_qty";
constexpr const char *kSaleDualQty = "sale_dual_qty";
constexpr const char *kPrice = "price";
constexpr const char *kSaleTotal = "sale_total";
constexpr const char *kBackQty = "back_qty";
constexpr const char *kBackTotal = "back_total";
constexpr const char *kProfit = "profit";

QList<FigureEntry> figureEntries()
{
    QList<FigureEntry> entries{{kSaleQty, tt(QStringLiteral("销售数量"))}};
    // The second unit's quantity stands right after the first and only for firms that use dual
    // units, so the list has six or five entries.
    if (Firm::cfg().dualUnit)
        entries.append({kSaleDualQty, tt(QStringLiteral("副单位数"))});
    entries.append({{kPrice, tt(QStringLiteral("销售均价"))},
                    {kSaleTotal, tt(QStringLiteral("销售总额"))},
                    {kBackQty, tt(QStringLiteral("退货数量"))},
                    {kBackTotal, tt(QStringLiteral("退货金额"))},
                    {kProfit, tt(QStringLiteral("销售利润"))}});
    return entries;
}

} // namespace

// A figure's value as the header writes it; every value is 0 while there is no summary.
QString CustTotalInfoForm::figureValue(const QString &key) const
{
    const std::optional<CustSaleInfoData> &s = m_summary;
    // Picks the member out of the summary, or 0.0 without one, so that no branch below has to test
    // for a missing summary.
    const auto v = [&s](double CustSaleInfoData::*member) { return s ? (*s).*member : 0.0; };
    if (key == QLatin1String(kSaleQty))
        return roundToQty(v(&CustSaleInfoData::saleQty));
    if (key == QLatin1String(kSaleDualQty))
        return roundToQty(v(&CustSaleInfoData::saleDualQty));
    if (key == QLatin1String(kPrice))
        return roundToPrice(v(&CustSaleInfoData::price));
    if (key == QLatin1String(kSaleTotal))
        return roundToTotal(v(&CustSaleInfoData::saleTotal));
    if (key == QLatin1String(kBackQty))
        return roundToQty(v(&CustSaleInfoData::backQty));
    if (key == QLatin1String(kBackTotal))
        return roundToTotal(v(&CustSaleInfoData::backTotal));
    // Reached by the profit key and by any key not matched above. The amount is masked for users
    // without the right to see cost prices, as profit would let them work the cost out.
    return roundToTotal(v(&CustSaleInfoData::profit), {.mask = !UserRights::viewCostPrice()});
}

CustTotalInfoForm::CustTotalInfoForm(Args args, QWidget *parent)
    : ReportDetailForm(Setup{.prefix = QStringLiteral("custTotalInfo"),
                             .gridKey = kGridKey,
                             .pageSize = 50,
                             .actionColumns = {ActionColumn::number}},
                       Detail{.summaryFooter = true}, parent),
      m_args(std::move(args))
{
    setObjectName(QStringLiteral("custTotalInfoForm"));
    // Must come before loadSummary(), which calls through the model; the second argument puts a
    // new one in place of a null.
    ERP_ASSERT(m_args.model, m_args.model = std::make_shared<CustTotalModel>());
    m_tabCols = columns();
    // Comes before loadSummary(), because a QCoro task starts running at the call and ends in a
    // redraw.
    buildHeader();
    loadSummary(); // not awaited; independent of the grid's pages
}

CustTotalInfoForm::~CustTotalInfoForm() = default;

void CustTotalInfoForm::buildHeader()
{
    QHBoxLayout *row =
        addHeader({.picture = m_args.img, .line = m_args.tel, .lineName = QStringLiteral("Tel"), .name = m_args.name});
    row->addSpacing(20);
    for (const FigureEntry &entry : figureEntries()) {
        SuperRichText *figure = addFigure(QString::fromLatin1(entry.key), entry.label, row->parentWidget());
        figure->setMinimumWidth(kFigureWidth);
        row->addWidget(figure, 0, Qt::AlignVCenter);
    }
    row->addStretch(1);
}

std::vector<DataColumnPtr> CustTotalInfoForm::columns()
{
    return historyColumns({.dualTitle = QStringLiteral("副单位数"), .profit = true});
}

// Sales less returns: with saleQty 10 and backQty 3, "qty" gives 7, while the header shows the two
// figures separately. Profit is taken as the summary has it, with nothing subtracted, and a field
// without a total gives 0.
double CustTotalInfoForm::footerTotal(const std::optional<CustSaleInfoData> &s, const QString &field)
{
    if (!s)
        return 0;
    if (field == u"qty")
        return s->saleQty - s->backQty;
    if (field == u"dual_qty")
        return s->saleDualQty - s->backDualQty;
    if (field == u"total")
        return s->saleTotal - s->backTotal;
    if (field == u"profit")
        return s->profit;
    return 0;
}

double CustTotalInfoForm::summaryTotal(const QString &field) const
{
    return footerTotal(m_summary, field);
}

QCoro::Task<void> CustTotalInfoForm::loadSummary()
{
    // Taken before the wait, since the form may be destroyed during it; the local copy of the
    // model keeps that object alive until the request ends.
    const Alive alive = m_life.watch();
    const std::shared_ptr<CustTotalModel> model = m_args.model;
    std::optional<CustSaleInfoData> summary = co_await model->getCustSaleInfo(m_args.tpId);
    // A tab closed meanwhile takes no answer.
    if (!alive)
        co_return;
    // An empty answer is stored too and leaves the figures at 0.
    m_summary = std::move(summary);
    redraw();
}

QCoro::Task<FormGridPage> CustTotalInfoForm::loadPage(int page, int pageSize)
{
    // Held locally for the same reason as in loadSummary(). No life check is needed here, as
    // nothing after the wait touches the form.
    const std::shared_ptr<CustTotalModel> model = m_args.model;
    const QList<CustSaleHistoryData> records = co_await model->getCustSaleHistory(page, pageSize, m_args.tpId);
    QList<Json> rows;
    rows.reserve(records.size());
    for (const CustSaleHistoryData &r : records)
        rows.append(r.toJson());
    // Carries the rows alone; the footer is not summed from them, so it covers more than the
    // loaded pages.
    co_return FormGridPage(std::move(rows));
}
