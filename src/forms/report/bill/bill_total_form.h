#pragma once

#include "forms/report/bill/grouped_total_form.h"
#include "widgets/route/routes.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The totals of one bill type over the filter's period: quantities, average prices and amounts
// (for sales also costs, profits and returns) summed by the grouping columns the user ticks, each
// row's share of the totals, and a footer of totals asked before the first page, so that the
// first page's shares use them. A double click opens the bills behind a row in the bill list, or
// the bill itself when grouped by bill.
class BillTotalForm : public GroupedTotalForm
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"BillTotalForm";

    static constexpr qint64 kVideoModule = 208;
    static constexpr int kPageSize = 50;

    // The grouping indexes; 9 + i is the firm's i-th attribute type.
    enum Group
    {
        byDate = 0,
        byShop = 1,
        byWhse = 2,
        byPartner = 3,
        byOwner = 4,
        byGoods = 5,
        bySku = 6,
        byClass = 7,
        byBill = 8,
        firstAttr = 9
    };

    explicit BillTotalForm(const Args &args);
    // Remembers the grouping.
    ~BillTotalForm() override;

    // Where a bill type's grouping and column layout are kept.
    static QString groupKey(qint64 typeId);
    static QString gridKey(qint64 typeId);

    // The columns of a bill type, in display order, as they stand before the first page.
    static std::vector<DataColumnPtr> columns(qint64 typeId);
    // The grouping labels of a bill type, then one per attribute type of the firm.
    static QStringList groupLabels(qint64 typeId);
    // The loader's work on a page's rows: average price, shares of the totals, return rate, and
    // the cost figures zeroed for a user who may not see them.
    static void prepareRows(QList<Json> &rows, const Json &totals, bool costRight);

    // Where pages and totals come from instead of the server (measurements); the row work stays
    // the form's.
    using RowSource = std::function<QCoro::Task<QList<Json>>(int page, int pageSize)>;
    using TotalsSource = std::function<Json()>;
    void setSource(RowSource rows, TotalsSource totals)
    {
        m_rowSource = std::move(rows);
        m_totalsSource = std::move(totals);
    }

protected:
    QCoro::Task<FormGridPage> loadReportPage(int page, int pageSize, std::optional<QString> sortField,
                                             std::optional<bool> ascending) override;
    QCoro::Task<Json> loadTotals() override;
    void openRow(const DataRowPtr &row, const DataColumnPtr &column) override;

private:
    QWidget *buildTitle();
    // Shows the grouping columns of the ticked groups; what the user hid stays hidden.
    void showGroupColumns();

    RowSource m_rowSource;
    TotalsSource m_totalsSource;
};
