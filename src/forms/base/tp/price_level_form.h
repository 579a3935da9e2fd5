#pragma once

#include "forms/list_form_base.h"
#include "util/life_guard.h"
#include "widgets/route/routes.h"

#include <QStringView>

#include <vector>

// The firm's price levels in a table, straight from the firm-wide list that each load refreshes:
// adding and renaming them, switching their price tracking, and deleting those that are neither
// the default level nor built in, after a warning.
class PriceLevelForm : public ListFormBase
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

    QCoro::Task<void> addLevel();
    QCoro::Task<void> editLevel(DataRowPtr row);
    QCoro::Task<void> deleteLevel(DataRowPtr row);

private:
    void setUpGrid(FormGrid::Params &p) override;
    QCoro::Task<FormGridPage> loadPage(int page);

    LifeGuard m_life;
};
