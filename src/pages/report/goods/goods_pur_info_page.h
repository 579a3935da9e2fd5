#pragma once

#include "pages/report/goods/goods_info_detail_page.h"
#include "widgets/route/routes.h"

// One goods' purchases over the period of the opener's model: quantity bought, average price,
// amount, returns, its suppliers, the quantities per SKU and the purchase bills.
class GoodsPurInfoPage : public GoodsInfoDetailPage
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"GoodsPurInfoPage";
    using Args = GoodsInfoDetailArgs;

    explicit GoodsPurInfoPage(const Args &args);
    ~GoodsPurInfoPage() override;

protected:
    QCoro::Task<std::optional<Totals>> fetchTotals(std::shared_ptr<GoodsTotalModel> model, qint64 goodsId) override;
    QCoro::Task<QList<Bill>> fetchHistory(std::shared_ptr<GoodsTotalModel> model, qint64 goodsId, int page) override;
};
