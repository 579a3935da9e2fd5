#pragma once

#include "pages/report/goods/goods_total_page_base.h"
#include "widgets/route/routes.h"

#include <QStringView>

// What each goods sold over a period, with its bills, quantity, amount and gross profit; the card
// shows the figures of the whole query as the last reload answered them.
class GoodsSaleListPage : public GoodsTotalPageBase
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"GoodsSaleListPage";
    using Args = NoRouteArgs;

    GoodsSaleListPage();
    ~GoodsSaleListPage() override;

    // The rows as the export writes them: without the cost right every cost figure is 0.
    static QList<Json> exportRecords(const QList<Json> &rows, bool cost);

    QCoro::Task<void> exportRows() override;
    QCoro::Task<void> searchGoods() override;

protected:
    QCoro::Task<std::optional<Json>> fetchPage(int page, GoodsListQuery query) override;
    void takeAnswer(const std::optional<Json> &answer, bool reload) override;
    QList<std::pair<QString, QString>> cardFigures() const override;
    QString measureValue(const QString &key, const Json &row) const override;
    QStringList skippedMeasures() const override { return {QStringLiteral("count")}; }
    QWidget *belowName(const Json &row) const override;
    void openDetail(const Json &row) override;
};
