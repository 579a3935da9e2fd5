/*
 * Supplies the purchase side of the goods detail: it asks the model for purchase figures and bills
 * and copies them into the Totals and Bill shapes the base page draws. Both requests use only
 * their parameters, so an answer can still be converted after the page has gone.
 */
#include "pages/report/goods/goods_pur_info_page.h"

#include "model/goods_total_model.h"

GoodsPurInfoPage::GoodsPurInfoPage(const Args &args) : GoodsInfoDetailPage(args, Side::purchase)
{
    setObjectName(QStringLiteral("GoodsPurInfoPage"));
}

GoodsPurInfoPage::~GoodsPurInfoPage() = default;

QCoro::Task<std::optional<GoodsInfoDetailPage::Totals>>
GoodsPurInfoPage::fetchTotals(std::shared_ptr<GoodsTotalModel> model, qint64 goodsId)
{
    const std::optional<GoodsPurInfoData> data = co_await model->getGoodsPurchaseInfo(goodsId);
    // No value tells the base that the request failed, which zeros would not.
    if (!data)
        co_return std::nullopt;
    // The profit is left at its initial 0, since it belongs to sales only.
    Totals t;
    t.qty = data->purQty;
    t.price = data->price;
    t.total = data->purTotal;
    t.backQty = data->backQty;
    t.backTotal = data->backTotal;
    t.count = data->purCount;
    t.backCount = data->backCount;
    t.tpCount = data->tpCount;
    t.tpFirst = data->tpFirst.value_or(QString());
    // A missing detail list counts as an empty one, so the totals then come without SKU lines.
    for (const GoodsPurInfoDataDetail &d : data->detail.value_or(QList<GoodsPurInfoDataDetail>{}))
        t.lines.append(Line{d.specName, d.colorName, d.sizeName, d.qty, d.price, d.total});
    co_return t;
}

QCoro::Task<QList<GoodsInfoDetailPage::Bill>> GoodsPurInfoPage::fetchHistory(std::shared_ptr<GoodsTotalModel> model,
                                                                             qint64 goodsId, int page)
{
    const QList<GoodsPurHistoryData> rows = co_await model->getGoodsPurchaseHistory(goodsId, page, kPageSize);
    QList<Bill> bills;
    bills.reserve(rows.size());
    // Fields missing from a record become 0 or empty text, and the row is kept.
    for (const GoodsPurHistoryData &r : rows)
        bills.append(Bill{.id = r.id.optional().value_or(0),
                          .typeId = r.typeId.optional().value_or(0),
                          .date = r.date.value_or(QString()),
                          .tpName = r.tpName.value_or(QString()),
                          .summary = {},
                          .qty = r.qty.value_or(0),
                          .total = r.total.value_or(0),
                          .profit = 0});
    co_return bills;
}
