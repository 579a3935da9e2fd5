#pragma once

#include "entity/base/module_entity.h"
#include "entity/report/cash_total_entity.h"
#include "pages/home/page_view/area_page_frame.h"

#include <qcoro/qcorotask.h>

#include <optional>

class ExIconButton;

// The money view of the home page: today's income, spending and balance (for a user who may open
// the cash report) over the flow of the money modules. Both are read once, when the view is made.
class FinancePageView : public AreaPageFrame
{
    Q_OBJECT
public:
    // The modules of the flow's three columns, top to bottom.
    static const QList<QList<qint64>> &flowColumns();

    explicit FinancePageView(QWidget *parent = nullptr);

    // The cash report's module; none until looked up or when no module serves the report.
    const std::optional<ModuleData> &cashModule() const { return m_module; }
    const std::optional<CashTotalData> &totals() const { return m_totals; }
    // The income, spending and balance buttons; empty while they are not shown.
    QList<ExIconButton *> figureButtons() const;

private:
    QCoro::Task<void> loadData();
    // The figures' row anew, first in the card; none without the right.
    void buildFigures();
    QWidget *buildFlow();

    std::optional<ModuleData> m_module;
    std::optional<CashTotalData> m_totals;
    QWidget *m_figures = nullptr;
};
