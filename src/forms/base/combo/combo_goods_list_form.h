#pragma once

#include "util/json.h"
#include "util/life_guard.h"
#include "widgets/grid/form_grid_controller.h"
#include "widgets/route/form_tab_controller.h"
#include "widgets/route/routes.h"

#include <QStringView>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class FormGrid;

// The firm's combo goods in a form grid, 50 a page in the server's order: adding, changing and
// deleting them through the combo editor, exporting and printing the list. Every change that
// succeeded lists them again from the first page.
class ComboGoodsListForm : public QWidget, public TabForm
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"ComboGoodsListForm";
    using Args = NoRouteArgs;
    static constexpr int kPageSize = 50;
    static constexpr qint64 kModule = 109;
    static constexpr int kEditorWidth = 600;
    static inline const QString kGridKey = QStringLiteral("combo_goods_list_form");

    ComboGoodsListForm();
    ~ComboGoodsListForm() override;

    // The grid's columns after the action columns.
    static std::vector<DataColumnPtr> listColumns();

    FormGridController &gridCtrl() { return *m_gridCtrl; }
    // None until the form's tab was added.
    FormGrid *grid() const { return m_grid; }
    const std::vector<DataColumnPtr> &tabCols() const { return m_tabCols; }

    void tabAdded() override;

    QCoro::Task<void> addCombo();
    QCoro::Task<void> editCombo(DataRowPtr row);
    QCoro::Task<void> deleteCombo(DataRowPtr row);

private:
    QWidget *buildToolbar();
    QCoro::Task<FormGridPage> loadPage(int page, int pageSize);
    void reload();

    std::unique_ptr<FormGridController> m_gridCtrl;
    std::vector<DataColumnPtr> m_tabCols;
    FormGrid *m_grid = nullptr;
    LifeGuard m_life;
};
