#pragma once

#include "model/goods_list_model.h"
#include "util/json.h"
#include "util/life_guard.h"
#include "widgets/grid/form_grid_controller.h"
#include "widgets/route/form_tab_controller.h"
#include "widgets/route/routes.h"

#include <QString>
#include <QStringView>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class FormGrid;
class SearchEditor;

// The firm's service goods (goods of type 1) in a paged grid, stopped ones too: search, print,
// export, and adding, changing and deleting them on the service goods page.
class ServiceGoodsListForm : public QWidget, public TabForm
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"ServiceGoodsListForm";
    using Args = NoRouteArgs;

    static constexpr int kPageSize = 50;
    static constexpr qint64 kServiceType = 1;
    static inline const QString kGridKey = QStringLiteral("service_goods_list_form");

    explicit ServiceGoodsListForm(QWidget *parent = nullptr);
    ~ServiceGoodsListForm() override;

    GoodsListModel &model() { return m_model; }
    FormGridController &gridCtrl() { return *m_gridCtrl; }
    // None until the form's tab was added.
    FormGrid *grid() const { return m_grid; }
    SearchEditor *searchEditor() const { return m_search; }
    const std::vector<DataColumnPtr> &tabCols() const { return m_tabCols; }

    static std::vector<DataColumnPtr> listColumns();

    QCoro::Task<void> addGoods();
    QCoro::Task<void> editGoods(DataRowPtr row);
    QCoro::Task<void> deleteGoods(DataRowPtr row);
    // Loads page 1 again.
    void reload();

    void tabAdded() override;

private:
    QWidget *buildToolbar();
    QCoro::Task<FormGridPage> loadPage(int page, int pageSize, std::optional<QString> sortField,
                                       std::optional<bool> ascending);
    bool isShown(const DataRowPtr &row) const;

    GoodsListModel m_model;
    std::unique_ptr<FormGridController> m_gridCtrl;
    std::vector<DataColumnPtr> m_tabCols;
    FormGrid *m_grid = nullptr;
    SearchEditor *m_search = nullptr;
    LifeGuard m_life;
};
