#pragma once

#include "support/eventually.h"
#include "widgets/grid/data_grid/manager/data_grid_state_manager.h"
#include "widgets/grid/form_grid.h"
#include "widgets/grid/form_grid_pointer.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <optional>

#include <gtest/gtest.h>

// The mouse on the cells of a list form's grid, through the window as a user's clicks come, and
// the texts the cells show.
namespace formgrid {

// The centre of a cell of a shown row, in window coordinates; a failure when it is not shown.
inline QPoint cellPoint(FormGrid *grid, QWidget *window, int rowIdx, const QString &field)
{
    std::optional<QPoint> found;
    EXPECT_EVENTUALLY((found = formGridCellPoint(grid, rowIdx, field)).has_value())
        << "no cell " << field.toStdString() << " in row " << rowIdx;
    if (!found)
        return {};
    return window->mapFromGlobal(grid->window()->mapToGlobal(*found));
}

inline void clickAt(QWidget *window, QPoint p)
{
    clickInWindow(window, p);
}

inline void clickCell(FormGrid *grid, QWidget *window, int rowIdx, const QString &field)
{
    clickInWindow(window, cellPoint(grid, window, rowIdx, field));
}

inline void doubleClickCell(FormGrid *grid, QWidget *window, int rowIdx, const QString &field)
{
    doubleClickInWindow(window, cellPoint(grid, window, rowIdx, field));
}

// The text a column shows for a row: its renderer's, else its formatted value.
inline QString shownText(FormGridController &ctrl, const DataRowPtr &row, const QString &field)
{
    for (const DataColumnPtr &c : ctrl.stateManager->columnState().columns())
        if (c->field == field) {
            if (c->renderer) {
                DataColumnRendererContext ctx;
                ctx.cell = row->cell(c->field);
                ctx.row = row.get();
                ctx.column = c.get();
                return c->renderer(ctx).text;
            }
            return c->formattedValueForDisplay(row->cell(c->field));
        }
    return QStringLiteral("<no column>");
}

} // namespace formgrid
