#pragma once

#include "forms/report/bill/grouped_total_form.h"
#include "widgets/route/routes.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <vector>

// The totals of purchase orders (type 3) or sales orders (type 6) over the filter's period: the
// ordered quantity, what arrived or was shipped, what was closed by force and what is still
// missing, the order price and the amount, summed by the ticked grouping columns, with a footer of
// totals asked right after the first page. A double click opens the orders behind a row in the
// bill list, or the order itself when grouped by bill.
class OrderTotalForm : public GroupedTotalForm
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"OrderTotalForm";

    static constexpr qint64 kPurchaseModule = 212;
    static constexpr qint64 kSaleModule = 319;
    static constexpr int kPageSize = 50;

    // The grouping indexes, kept under the form's own key: the bill totals number theirs otherwise.
    enum Group
    {
        byDate = 0,
        byShop = 1,
        byWhse = 2,
        byPartner = 3,
        byOwner = 4,
        byClass = 5,
        byBill = 6,
        byGoods = 7,
        bySku = 8,
        groupCount = 9
    };

    explicit OrderTotalForm(const Args &args);
    // Remembers the grouping.
    ~OrderTotalForm() override;

    // The switches the ticked groups make.
    const OrderTotalGroups &groups() const { return m_groups; }

    // Where the order type's grouping and column layout are kept.
    static QString groupKey(qint64 typeId);
    static QString gridKey(qint64 typeId);

    static std::vector<DataColumnPtr> columns(qint64 typeId);
    static QStringList groupLabels(qint64 typeId);
    // "进货订货统计" or "销售订货统计".
    static QString titleOf(qint64 typeId);

protected:
    QCoro::Task<FormGridPage> loadReportPage(int page, int pageSize, std::optional<QString> sortField,
                                             std::optional<bool> ascending) override;
    QCoro::Task<Json> loadTotals() override;
    void openRow(const DataRowPtr &row, const DataColumnPtr &column) override;

private:
    // The nine switches follow the group list.
    void refreshGroupValue();
    void showGroupColumns();

    OrderTotalGroups m_groups;
};
