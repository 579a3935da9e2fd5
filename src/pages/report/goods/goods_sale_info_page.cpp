/*
 * Supplies the sales side of the goods detail page: two coroutines ask the model passed in for one
 * goods' totals and for a page of its bills. They copy the typed answers into the plain Totals and
 * Bill structs of the base. Counts and texts the server may leave out are turned into 0 or empty
 * text on the way.
 */
#include "pages/report/goods/goods_sale_info_page.h"

#include "model/goods_total_model.h"

GoodsSaleInfoPage::GoodsSaleInfoPage(const Args &args) : GoodsInfoDetailPage(args, Side::sale)
{
    setObjectName(QStringLiteral("GoodsSaleInfoPage"));
}

GoodsSaleInfoPage::~GoodsSaleInfoPage() = default;

QCoro::Task<std::optional<GoodsInfoDetailPage::Totals>>
GoodsSaleInfoPage::fetchTotals(std::shared_ptr<GoodsTotalModel> model, qint64 goodsId)
{
    // The model comes in by value, so the coroutine keeps it alive over the wait, and no member of
    // the page is touched afterwards.
    const std::optional<GoodsSaleInfoData> data = co_await model->getGoodsSaleInfo(goodsId);
    // A missing answer stays distinct from a goods without sales, which would come back as totals
    // of 0.
    if (!data)
        co_return std::nullopt;
    Totals t;
    t.qty = data->saleQty;
    t.price = data->price;
    t.total = data->saleTotal;
    t.backQty = data->backQty;
    t.backTotal = data->backTotal;
    t.profit = data->profit;
    t.count = data->saleCount;
    t.backCount = data->backCount;
    t.tpCount = data->tpCount.value_or(0);
    t.tpFirst = data->tpFirst.value_or(QString());
    // A line the server sent as null has nothing to show.
    for (const std::optional<GoodsSaleInfoDataDetail> &d :
         data->detail.value_or(QList<std::optional<GoodsSaleInfoDataDetail>>{}))
        if (d)
            t.lines.append(Line{d->specName, d->colorName, d->sizeName, d->qty, d->price, d->total});
    co_return t;
}

QCoro::Task<QList<GoodsInfoDetailPage::Bill>> GoodsSaleInfoPage::fetchHistory(std::shared_ptr<GoodsTotalModel> model,
                                                                              qint64 goodsId, int page)
{
    const QList<GoodsSaleHistoryData> rows = co_await model->getGoodsSaleHistory(goodsId, page, kPageSize);
    QList<Bill> bills;
    // One bill per row, in the order received; a row without an id is kept, with id 0.
    bills.reserve(rows.size());
    for (const GoodsSaleHistoryData &r : rows)
        bills.append(Bill{.id = r.id.optional().value_or(0),
                          .typeId = r.typeId.optional().value_or(0),
                          .date = r.date.optional().value_or(QString()),
                          .tpName = r.tpName.optional().value_or(QString()),
                          .summary = r.summary.value_or(QString()),
                          .qty = r.qty,
                          .total = r.total.optional().value_or(0),
                          .profit = r.profit.optional().value_or(0)});
    co_return bills;
}
