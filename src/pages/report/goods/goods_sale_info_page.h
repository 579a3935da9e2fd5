#pragma once

#include "pages/report/goods/goods_info_detail_page.h"
#include "widgets/route/routes.h"

// One goods' sales over a period: quantity sold, average price, amount, returns, gross profit, its
// customers, the quantities per SKU and the sale bills. Opened without a model it reports under a
// fresh filter of its own.
class GoodsSaleInfoPage : public GoodsInfoDetailPage
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"GoodsSaleInfoPage";
    using Args = GoodsInfoDetailArgs;

    explicit GoodsSaleInfoPage(const Args &args);
    ~GoodsSaleInfoPage() override;

protected:
    QCoro::Task<std::optional<Totals>> fetchTotals(std::shared_ptr<GoodsTotalModel> model, qint64 goodsId) override;
    QCoro::Task<QList<Bill>> fetchHistory(std::shared_ptr<GoodsTotalModel> model, qint64 goodsId, int page) override;
};
