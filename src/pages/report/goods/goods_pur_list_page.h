#pragma once

#include "model/excel_model.h"
#include "pages/report/goods/goods_total_page_base.h"
#include "widgets/route/routes.h"

#include <QStringView>

// What each goods was bought for over a period, with its bills, quantity, average price and
// amount; the card keeps copies of the figures the last reload answered.
class GoodsPurListPage : public GoodsTotalPageBase
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"GoodsPurListPage";
    using Args = NoRouteArgs;

    GoodsPurListPage();
    ~GoodsPurListPage() override;

    // The sheet of the export: title and period, the header, one line per row and the totals of
    // the answer (none counts as zeros). Without the cost right every price and amount is 0.
    static QList<ExcelRow> sheetRows(const QList<Json> &rows, const std::optional<Json> &answer, const QString &period,
                                     bool cost);

    double headerQty() const { return m_headerQty; }
    double headerTotal() const { return m_headerTotal; }

    QCoro::Task<void> exportRows() override;
    QCoro::Task<void> searchGoods() override;

protected:
    QCoro::Task<std::optional<Json>> fetchPage(int page, GoodsListQuery query) override;
    void takeAnswer(const std::optional<Json> &answer, bool reload) override;
    QList<std::pair<QString, QString>> cardFigures() const override;
    QString measureValue(const QString &key, const Json &row) const override;
    QWidget *belowName(const Json &) const override { return nullptr; }
    void openDetail(const Json &row) override;

private:
    double m_headerQty = 0;
    double m_headerTotal = 0;
};
