#pragma once

#include "entity/base/whse_entity.h"
#include "forms/list_form_base.h"
#include "util/life_guard.h"
#include "widgets/route/routes.h"

#include <QString>
#include <QStringView>

#include <vector>

// The desktop list of the firm's warehouses, searched by name or phone. Adding and changing go
// through the warehouse editor and touch only the row concerned; the warehouse that bills take by
// default cannot be deleted. The rows come in the server's order: no column sorts the request.
class WarehouseListForm : public ListFormBase
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"WarehouseListForm";
    using Args = NoRouteArgs;
    static constexpr qint64 kModule = 401;
    static constexpr int kPageSize = 50;
    static inline const QString kGridKey = QStringLiteral("warehouse_list_form");

    explicit WarehouseListForm(QWidget *parent = nullptr);
    ~WarehouseListForm() override;

    // The grid's columns after the action columns.
    static std::vector<DataColumnPtr> listColumns();

    QCoro::Task<void> addWarehouse();
    QCoro::Task<void> openRow(DataRowPtr row);
    QCoro::Task<void> deleteOne(DataRowPtr row);

private:
    void setUpGrid(FormGrid::Params &p) override;
    QCoro::Task<FormGridPage> loadPage(int page, int pageSize);
    // Whether the row is still one of the grid's (a reload may have replaced it meanwhile).
    bool shown(const DataRowPtr &row) const;

    LifeGuard m_life;
};
