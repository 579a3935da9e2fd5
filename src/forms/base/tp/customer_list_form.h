#pragma once

#include "forms/base/tp/tp_list_form.h"
#include "model/cust_list_model.h"
#include "util/result.h"
#include "widgets/route/routes.h"

#include <QString>
#include <QStringView>
#include <QVariant>

// The firm's customers in a paged grid beside the label tree, with the filter panel, merging and
// the rows of disabled customers in grey. The filter is the list model's, remembered by the panel.
class CustomerListForm : public TpListForm
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"CustomerListForm";
    using Args = NoRouteArgs;
    static constexpr int kPageSize = 40;
    static constexpr int kFilterWidth = 400;
    static inline const QString kFilterKey = QStringLiteral("custListFilter");
    static inline const QString kGridKey = QStringLiteral("customer_list_form");

    explicit CustomerListForm(QWidget *parent = nullptr);

    CustListModel &model() { return m_model; }
    // The columns after the action columns, from the firm's configuration now.
    static std::vector<DataColumnPtr> listColumns();
    // The grid rows of a page: each record's JSON.
    static QList<Json> rowMaps(const QList<CustomerData> &customers);

    QCoro::Task<void> openFilter();
    // Merges the row's customer into one the user picks.
    QCoro::Task<void> merge(DataRowPtr row);

protected:
    QCoro::Task<FormGridPage> loadRows(int page, int pageSize, std::optional<QString> sortField,
                                       std::optional<bool> ascending) override;
    QCoro::Task<void> openRow(DataRowPtr row) override;
    QCoro::Task<void> addNew() override;
    QCoro::Task<bool> openBatchEdit(QList<qint64> ids) override;
    void addMenuEntries(const DataRowPtr &row, QList<QWidget *> &items) override;
    std::optional<DataTextStyle> rowStyle(const DataRow &row) const override;

private:
    CustListModel m_model;
};
