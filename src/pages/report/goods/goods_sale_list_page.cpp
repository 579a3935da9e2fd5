/*
 * Supplies the sales side of the goods report to the common page base, which drives loading,
 * sorting and drawing. A page is fetched through the typed model call and turned back into Json,
 * since the base and the helpers here read rows and figures by key. The answer of the last
 * successful reload is kept in m_last and feeds the card. Export and goods search start from here
 * too: the export works on the rows already loaded, the search on a picker of its own.
 */
#include "pages/report/goods/goods_sale_list_page.h"

#include "model/excel_model.h"
#include "model/user_rights.h"
#include "pages/report/goods/goods_sale_info_page.h"
#include "util/env.h"
#include "util/pub_function.h"
#include "util/translate.h"
#include "widgets/list/super_selector.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QLabel>

#include <cmath>

namespace {

GoodsTotalPageBase::Kind saleKind()
{
    // Of the columns here the base masks just the profit when the user may not see cost prices;
    // amount and average price are sale figures and stay readable.
    return {.purchase = false,
            .title = QStringLiteral("货品销售统计"),
            .module = GoodsTotalReport::kSaleModule,
            .maskedKey = QStringLiteral("profit"),
            .visibleTitles = ENV::desktopMode ? 5 : 3};
}

} // namespace

GoodsSaleListPage::GoodsSaleListPage() : GoodsTotalPageBase(saleKind(), std::make_shared<GoodsTotalModel>())
{
    setObjectName(QStringLiteral("GoodsSaleListPage"));
}

GoodsSaleListPage::~GoodsSaleListPage() = default;

QCoro::Task<std::optional<Json>> GoodsSaleListPage::fetchPage(int page, GoodsListQuery query)
{
    // The model outlives the page for the request.
    const std::shared_ptr<GoodsTotalModel> m = model();
    const std::optional<GoodsSaleListData> answer = co_await m->getGoodsSaleList(page, kPageSize, std::move(query));
    if (!answer)
        co_return std::nullopt;
    co_return answer->toJson();
}

// The base calls this before it redraws the card, so what is stored here is what cardFigures()
// then reads.
void GoodsSaleListPage::takeAnswer(const std::optional<Json> &answer, bool reload)
{
    // Only a reload's answer is the card's; a failure keeps what the card showed.
    if (answer && reload)
        m_last = answer;
}

QList<std::pair<QString, QString>> GoodsSaleListPage::cardFigures() const
{
    // Before the first answer an empty object stands in, and numberOf() turns each missing figure
    // into 0.
    const Json last = m_last.value_or(Json::object());
    return {
        {tt(QStringLiteral("销售数量")), roundToQty(numberOf(last, QStringLiteral("qty")))},
        {tt(QStringLiteral("销售总额")), roundToCurrency(numberOf(last, QStringLiteral("total")))},
        {tt(QStringLiteral("销售毛利")),
         roundToCurrency(numberOf(last, QStringLiteral("profit")), {.mask = !UserRights::viewCostPrice()})},
    };
}

QString GoodsSaleListPage::measureValue(const QString &key, const Json &row) const
{
    const auto it = row.find(key.toStdString());
    if (it == row.end() || !it->is_number())
        return numToStr(0);
    const double value = it->get<double>();
    if (it->is_number_float() && value != std::trunc(value))
        return roundToTotal(value);
    return numToStr(value);
}

QWidget *GoodsSaleListPage::belowName(const Json &row) const
{
    // The bill count stands here under the name, which is why skippedMeasures() leaves "count" out
    // of the line of measures.
    QLabel *count = plainLabel(tt(QStringLiteral("笔数")) + tt(QStringLiteral("：")) +
                                   numToStr(numberOf(row, QStringLiteral("count"))),
                               12, currentTheme().page.secondaryText);
    count->setObjectName(QStringLiteral("goodsTotalBillCount"));
    return count;
}

// Passing the page's own model lets the detail report under the filter and period chosen here.
void GoodsSaleListPage::openDetail(const Json &row)
{
    (void)Routes::inst().to<GoodsSaleInfoPage>(detailArgs(row, model())); // not awaited
}

QList<Json> GoodsSaleListPage::exportRecords(const QList<Json> &rows, bool cost)
{
    if (cost)
        return rows;
    // The figures are blanked on a copy, so the page's own rows keep theirs. The assignment also
    // adds a cost field that a row lacked, so each exported row has them all.
    QList<Json> out = rows;
    for (Json &row : out)
        for (const QString &field : GoodsTotalReport::costFields())
            row[field.toStdString()] = 0;
    return out;
}

QCoro::Task<void> GoodsSaleListPage::exportRows()
{
    // Fields and titles belong together by position, so a column has to be added, moved or removed
    // in both lists.
    const QStringList fields{QStringLiteral("code"),  QStringLiteral("name"),  QStringLiteral("unit_name"),
                             QStringLiteral("count"), QStringLiteral("qty"),   QStringLiteral("price"),
                             QStringLiteral("total"), QStringLiteral("profit")};
    // The suffix after the comma is appended outside tt(), so the translation is looked up by the
    // bare word.
    const QStringList titles{tt(QStringLiteral("货号")),
                             tt(QStringLiteral("品名")),
                             tt(QStringLiteral("单位")),
                             tt(QStringLiteral("笔数")) + QStringLiteral(",q"),
                             tt(QStringLiteral("数量")) + QStringLiteral(",q"),
                             tt(QStringLiteral("均价")) + QStringLiteral(",p"),
                             tt(QStringLiteral("金额")) + QStringLiteral(",t"),
                             tt(QStringLiteral("毛利")) + QStringLiteral(",t")};
    // Cost figures are zeroed before the rows leave the page, and allLoaded() goes along because
    // the rows are just those scrolled in so far.
    co_await ExcelModel::exportReportExcel(exportRecords(rows(), UserRights::viewCostPrice()),
                                           periodText(*model()->drawerData), fields, titles, allLoaded(),
                                           tt(QStringLiteral("货品销售统计")));
}

QCoro::Task<void> GoodsSaleListPage::searchGoods()
{
    // The handler captures nothing of the page, so it stays valid however long the picker is open.
    UiSelectorOptions o = goodsPicker();
    // The picker stays open: the detail opens above it and back returns to it. The detail reports
    // under a filter of its own.
    o.onSelect = [](const Json &record, const QList<Json> &) {
        (void)Routes::inst().to<GoodsSaleInfoPage>(detailArgs(record, nullptr)); // not awaited
    };
    co_await SuperSelector::select(std::move(o));
}
