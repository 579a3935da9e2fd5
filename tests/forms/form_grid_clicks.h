#pragma once

#include "support/eventually.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/grid/data_grid/manager/data_grid_state_manager.h"
#include "widgets/grid/data_grid/ui/data_body_columns.h"
#include "widgets/grid/data_grid/ui/data_grid.h"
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

// How far into its cell or title a check box sits.
constexpr int kCheckBoxInset = 9;

// A point of a shown cell in the coordinates of the grid's window: the check box of a check cell,
// else the centre; a failure when the cell is not shown.
inline QPoint cellOrCheckPoint(const FormGrid *grid, int rowIdx, const QString &field)
{
    std::optional<QPoint> found;
    const auto at = [&field](const QRectF &r) {
        return field == FormGridController::checkField ? QPointF(r.left() + kCheckBoxInset, r.center().y())
                                                       : r.center();
    };
    EXPECT_EVENTUALLY((found = formGridCellPoint(grid, rowIdx, field, at)).has_value())
        << "no cell " << field.toStdString() << " in row " << rowIdx;
    return found.value_or(QPoint());
}

// Clicks a column's title in the given part of the grid: the check box of the check column,
// else the title's centre.
inline void clickTitle(FormGrid *grid, QWidget *window, DataGridStackName part, const QString &field)
{
    auto *strip = dynamic_cast<DataColumnsStrip *>(grid->grid()->part(part));
    ASSERT_TRUE(strip);
    EXPECT_EVENTUALLY(!strip->titleRect(field).isEmpty()) << field.toStdString();
    const QRect title = strip->titleRect(field);
    const QPoint at = field == FormGridController::checkField
                          ? QPoint(title.left() + kCheckBoxInset, title.center().y())
                          : title.center();
    clickInWindow(window, strip->mapTo(window, at));
}

// Taps an entry of the grid's menu sheet once the sheet has grown.
inline void tapMenu(FormGridController &ctrl, const char *name)
{
    EXPECT_EVENTUALLY(ctrl.menuSheet.panel() &&
                      ctrl.menuSheet.panel()->findChild<ExIconButton *>(QString::fromLatin1(name)));
    QWidget *panel = ctrl.menuSheet.panel();
    auto *button = panel ? panel->findChild<ExIconButton *>(QString::fromLatin1(name)) : nullptr;
    ASSERT_NE(button, nullptr) << name;
    static_cast<void>(QTest::qWaitFor([&ctrl] { return !ctrl.menuSheet.growAnimation(); }, 2000));
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    QApplication::processEvents();
}

} // namespace formgrid
