#pragma once

#include "forms/base/tp/tp_list_form.h"
#include "model/supplier_list_model.h"
#include "util/result.h"
#include "widgets/route/routes.h"

#include <QString>
#include <QStringView>
#include <QVariant>

// The firm's suppliers in a paged grid beside the label tree. The firm's default supplier is
// marked and cannot be deleted from its row; a new supplier is put on top without a reload.
class SupplierListForm : public TpListForm
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"SupplierListForm";
    using Args = NoRouteArgs;
    static constexpr int kPageSize = 50;
    static inline const QString kGridKey = QStringLiteral("supplier_list_form");

    explicit SupplierListForm(QWidget *parent = nullptr);

    SupplierListModel &model() { return m_model; }
    // The columns after the action columns, from the firm's configuration now.
    static std::vector<DataColumnPtr> listColumns();

protected:
    QCoro::Task<FormGridPage> loadRows(int page, int pageSize, std::optional<QString> sortField,
                                       std::optional<bool> ascending) override;
    QCoro::Task<void> openRow(DataRowPtr row) override;
    QCoro::Task<void> addNew() override;
    QCoro::Task<bool> openBatchEdit(QList<qint64> ids) override;
    QCoro::Task<bool> mayDelete(DataRowPtr row) override;

private:
    SupplierListModel m_model;
};
