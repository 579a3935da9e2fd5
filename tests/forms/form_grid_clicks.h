#pragma once

#include "support/eventually.h"
#include "widgets/grid/data_grid/manager/data_grid_state_manager.h"
#include "widgets/grid/data_grid/ui/data_base_cell.h"
#include "widgets/grid/data_grid/ui/data_base_row.h"
#include "widgets/grid/data_grid/ui/data_body_rows.h"
#include "widgets/grid/data_grid/ui/data_grid.h"
#include "widgets/grid/form_grid.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

// The mouse on the cells of a list form's grid, through the window as a user's clicks come, and
// the texts the cells show.
namespace formgrid {

// The centre of a cell of a shown row, in window coordinates; a failure when it is not shown.
inline QPoint cellPoint(FormGrid *grid, QWidget *window, int rowIdx, const QString &field)
{
    QPoint found;
    const auto find = [&] {
        for (DataGridStackName name :
             {DataGridStackName::LeftFrozenRows, DataGridStackName::BodyRows, DataGridStackName::RightFrozenRows}) {
            auto *rows = dynamic_cast<DataRowsPart *>(grid->grid()->part(name));
            DataBaseRow *r = rows ? rows->rowPart(rowIdx) : nullptr;
            if (DataBaseCell *c = r ? r->cellByField(field) : nullptr) {
                found = rows->mapTo(window, c->rect().center().toPoint());
                return true;
            }
        }
        return false;
    };
    EXPECT_EVENTUALLY(find()) << "no cell " << field.toStdString() << " in row " << rowIdx;
    return found;
}

inline void clickAt(QWidget *window, QPoint p)
{
    QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, p);
    QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, p);
    QApplication::processEvents();
}

inline void clickCell(FormGrid *grid, QWidget *window, int rowIdx, const QString &field)
{
    clickAt(window, cellPoint(grid, window, rowIdx, field));
}

inline void doubleClickCell(FormGrid *grid, QWidget *window, int rowIdx, const QString &field)
{
    const QPoint p = cellPoint(grid, window, rowIdx, field);
    QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, {}, p);
    QApplication::processEvents();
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
