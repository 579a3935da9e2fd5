#pragma once

#include "widgets/grid/data_grid/ui/data_base_cell.h"
#include "widgets/grid/data_grid/ui/data_base_row.h"
#include "widgets/grid/data_grid/ui/data_body_columns.h"
#include "widgets/grid/data_grid/ui/data_body_rows.h"
#include "widgets/grid/data_grid/ui/data_grid.h"
#include "widgets/grid/form_grid.h"

#include <QApplication>
#include <QPoint>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <functional>
#include <optional>

// Where a drawn cell of a form grid lies, in the coordinates of the grid's window: its centre, or
// the point `at` picks in the cell's rectangle. None while the row or the cell is not drawn.
inline std::optional<QPoint> formGridCellPoint(const FormGrid *grid, int rowIdx, const QString &field,
                                               const std::function<QPointF(const QRectF &)> &at = {})
{
    if (!grid || !grid->grid())
        return std::nullopt;
    for (DataGridStackName name :
         {DataGridStackName::LeftFrozenRows, DataGridStackName::BodyRows, DataGridStackName::RightFrozenRows}) {
        auto *rows = dynamic_cast<DataRowsPart *>(grid->grid()->part(name));
        DataBaseRow *r = rows ? rows->rowPart(rowIdx) : nullptr;
        if (DataBaseCell *c = r ? r->cellByField(field) : nullptr) {
            const QPointF p = at ? at(c->rect()) : c->rect().center();
            return rows->mapTo(rows->window(), p.toPoint());
        }
    }
    return std::nullopt;
}

// The centre of a column's title, in the coordinates of the grid's window.
inline std::optional<QPoint> formGridTitlePoint(const FormGrid *grid, const QString &field)
{
    if (!grid || !grid->grid())
        return std::nullopt;
    for (DataGridStackName name : {DataGridStackName::LeftFrozenColumns, DataGridStackName::BodyColumns}) {
        auto *strip = dynamic_cast<DataColumnsStrip *>(grid->grid()->part(name));
        if (strip && !strip->titleRect(field).isEmpty())
            return strip->mapTo(strip->window(), strip->titleRect(field).center());
    }
    return std::nullopt;
}

// A press and release (or a double click) at p of window, as the mouse gives them.
inline void clickInWindow(QWidget *window, QPoint p, Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mousePress(window->windowHandle(), button, {}, p);
    QTest::mouseRelease(window->windowHandle(), button, {}, p);
    QApplication::processEvents();
}

inline void doubleClickInWindow(QWidget *window, QPoint p)
{
    QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, {}, p);
    QApplication::processEvents();
}
