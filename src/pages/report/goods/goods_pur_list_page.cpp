/*
 * Fills the goods statistics list with purchases: it fetches the pages, keeps the figures for the
 * card and the export, and opens the purchase detail of a row or of a searched goods. The base
 * class drives it through the overridden methods, and takeAnswer stores what cardFigures and the
 * export's totals line read later. The detail page receives this list's own model, so both work on
 * the same period.
 */
#include "pages/report/goods/goods_pur_list_page.h"

#include "model/firm.h"
#include "model/user_rights.h"
#include "pages/report/goods/goods_pur_info_page.h"
#include "util/pub_function.h"
#include "util/translate.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/list/super_selector.h"

#include <cmath>

namespace {

GoodsTotalPageBase::Kind purchaseKind()
{
    return {.purchase = true,
            .title = QStringLiteral("货品进货统计"),
            .module = GoodsTotalReport::kPurchaseModule,
            .maskedKey = QStringLiteral("total"),
            .visibleTitles = 3};
}

// A count as the integer it is, any other number as it is.
ExcelCell numberCell(double value)
{
    // 3.0 becomes the integer 3, while 2.5 stays a double. The bound keeps the cast well inside
    // the range of qint64, and a NaN fails the comparison and is passed on unchanged.
    if (value == std::trunc(value) && std::abs(value) < 1e15)
        return qint64(value);
    return value;
}

} // namespace

GoodsPurListPage::GoodsPurListPage() : GoodsTotalPageBase(purchaseKind(), std::make_shared<GoodsTotalModel>())
{
    setObjectName(QStringLiteral("GoodsPurListPage"));
}

GoodsPurListPage::~GoodsPurListPage() = default;

QCoro::Task<std::optional<Json>> GoodsPurListPage::fetchPage(int page, GoodsListQuery query)
{
    // The local copy keeps the model alive during the request, and no member is used after it.
    const std::shared_ptr<GoodsTotalModel> m = model();
    const std::optional<GoodsPurListData> answer = co_await m->getGoodsPurchaseList(page, kPageSize, std::move(query));
    if (!answer)
        co_return std::nullopt;
    co_return answer->toJson();
}

void GoodsPurListPage::takeAnswer(const std::optional<Json> &answer, bool reload)
{
    // The export's totals follow every answer, a failed one leaving none; the card keeps copies
    // of a reload's figures.
    m_last = answer;
    // A further page or a failed answer leaves the card's figures as they were.
    if (answer && reload) {
        m_headerQty = numberOf(*answer, QStringLiteral("qty"));
        m_headerTotal = numberOf(*answer, QStringLiteral("total"));
    }
}

QList<std::pair<QString, QString>> GoodsPurListPage::cardFigures() const
{
    // Without the cost right only the amount is masked; the quantity stays readable.
    return {
        {tt(QStringLiteral("进货数量")), roundToQty(m_headerQty)},
        {tt(QStringLiteral("进货总额")), roundToCurrency(m_headerTotal, {.mask = !UserRights::viewCostPrice()})},
    };
}

QString GoodsPurListPage::measureValue(const QString &key, const Json &row) const
{
    const double value = numberOf(row, key);
    if (key == u"qty")
        return roundToQty(value);
    if (key == u"total")
        return roundToTotal(value);
    return numToStr(value);
}

void GoodsPurListPage::openDetail(const Json &row)
{
    (void)Routes::inst().to<GoodsPurInfoPage>(detailArgs(row, model())); // not awaited
}

QList<ExcelRow> GoodsPurListPage::sheetRows(const QList<Json> &rows, const std::optional<Json> &answer,
                                            const QString &period, bool cost)
{
    const int priceDecimals = int(Firm::cfg().decimalPrice);
    // Without the cost right prices and amounts are written as 0, so the cells stay numeric.
    const auto money = [cost](double value) -> ExcelCell { return cost ? value : 0.0; };
    QList<ExcelRow> sheet;
    sheet.reserve(rows.size() + 6);
    sheet.append({tt(QStringLiteral("货品进货统计")), period});
    sheet.append({QString()}); // an empty text keeps the blank line in the sheet
    sheet.append({tt(QStringLiteral("编号")), tt(QStringLiteral("品名")), tt(QStringLiteral("笔数")),
                  tt(QStringLiteral("数量")), tt(QStringLiteral("均价")), tt(QStringLiteral("金额"))});
    const QString count = QStringLiteral("count"), qty = QStringLiteral("qty"), price = QStringLiteral("price"),
                  total = QStringLiteral("total");
    for (const Json &row : rows)
        sheet.append({jsonMemberText(row, "code"), jsonMemberText(row, "name"), numberCell(numberOf(row, count)),
                      numberOf(row, qty), money(roundTo(numberOf(row, price), priceDecimals)),
                      money(numberOf(row, total))});
    sheet.append({QString()});
    // Without an answer the totals line is computed from an empty object and shows zeros.
    const Json sums = answer.value_or(Json::object());
    const double sumQty = numberOf(sums, qty), sumTotal = numberOf(sums, total);
    // Weighted by quantity, not a mean of the row prices: 10 pieces for 20 and 30 pieces for 120
    // give 140 / 40 = 3.5, where the mean of 2 and 4 would be 3. A quantity of 0 gives 0 and
    // avoids the division.
    const double average = sumQty == 0 ? 0 : roundTo(sumTotal / sumQty, priceDecimals);
    sheet.append({tt(QStringLiteral("合计")), std::monostate{}, numberCell(numberOf(sums, count)), sumQty,
                  money(average), money(sumTotal)});
    return sheet;
}

QCoro::Task<void> GoodsPurListPage::exportRows()
{
    const QPointer<GoodsPurListPage> self(this);
    // The question comes up only while rows are still to be loaded; agreeing exports just the rows
    // loaded so far.
    if (!allLoaded()) {
        const bool go = co_await showConfirmDialog(tt(
            QStringLiteral("数据没有加载完全，可向下滑动全部数据后再试。\n\n确认将列表数据转为excel文件进行分享吗?")));
        if (!self || !go)
            co_return;
    }
    const QString period = periodText(*model()->drawerData);
    // The sheet is complete before the export is awaited and is moved into it, so nothing of the
    // page is needed afterwards.
    QList<ExcelRow> sheet = sheetRows(rows(), lastAnswer(), period, UserRights::viewCostPrice());
    co_await ExcelModel::exportExcelFile(tt(QStringLiteral("货品进货统计")) + period, std::move(sheet));
}

QCoro::Task<void> GoodsPurListPage::searchGoods()
{
    const QPointer<GoodsPurListPage> self(this);
    const std::optional<Json> chosen = co_await SuperSelector::select(goodsPicker());
    // The page is tested first because model() belongs to it and the picker may outlast it;
    // without a choice nothing opens.
    if (self && chosen)
        (void)Routes::inst().to<GoodsPurInfoPage>(detailArgs(*chosen, model())); // not awaited
}
