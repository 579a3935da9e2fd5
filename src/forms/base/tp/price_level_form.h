#pragma once

#include "util/json.h"
#include "util/life_guard.h"
#include "widgets/grid/form_grid_controller.h"
#include "widgets/route/form_tab_controller.h"
#include "widgets/route/routes.h"

#include <QStringView>
#include <QWidget>

#include <memory>
#include <vector>

class FormGrid;

// The firm's price levels in a table, straight from the firm-wide list that each load refreshes:
// adding and renaming them, switching their price tracking, and deleting those that are neither
// the default level nor built in, after a warning.
class PriceLevelForm : public QWidget, public TabForm
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"PriceLevelForm";
    using Args = NoRouteArgs;
    static constexpr int kPageSize = 50;
    static constexpr qint64 kModule = 302;
    static inline const QString kGridKey = QStringLiteral("price_level_form");

    PriceLevelForm();
    ~PriceLevelForm() override;

    // The grid's columns after the action columns.
    static std::vector<DataColumnPtr> listColumns();

    FormGridController &gridCtrl() { return *m_gridCtrl; }
    // None until the form's tab was added.
    FormGrid *grid() const { return m_grid; }
    const std::vector<DataColumnPtr> &tabCols() const { return m_tabCols; }

    void tabAdded() override;

    QCoro::Task<void> addLevel();
    QCoro::Task<void> editLevel(DataRowPtr row);
    QCoro::Task<void> deleteLevel(DataRowPtr row);

private:
    QWidget *buildToolbar();
    QCoro::Task<FormGridPage> loadPage(int page);

    std::unique_ptr<FormGridController> m_gridCtrl;
    std::vector<DataColumnPtr> m_tabCols;
    FormGrid *m_grid = nullptr;
    LifeGuard m_life;
};
