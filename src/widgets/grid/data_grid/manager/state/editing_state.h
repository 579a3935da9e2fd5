#pragma once

#include "widgets/grid/data_grid/model/data_column.h"
#include "widgets/grid/data_grid/model/data_row.h"

#include <QPointF>
#include <QStringList>

#include <functional>
#include <optional>

class DataGridStateManager;

class EditingState
{
public:
    explicit EditingState(DataGridStateManager &grid) : m_g(grid) {}

    bool isEditing() const { return m_editing; }
    bool autoEditing() const { return false; }
    void setEditing(bool flag, bool notify = true);
    void toggleEditing() { setEditing(!m_editing, false); }
    void changeCellValue(DataCell *cell, const QVariant &value, std::optional<QPointF> offset = std::nullopt);
    // Puts back a value the cell held before (an editor's Esc). It was the cell's own, so it goes
    // in as it was: the time rule and the cast by column type, which stand guard over what is
    // typed, would refuse or alter an empty or untyped value and leave the typed one in the cell.
    // Read-only cells and the other refusals hold as for every change, and the owner hears of it.
    void restoreCellValue(DataCell *cell, const QVariant &value, std::optional<QPointF> offset = std::nullopt);
    static QVariant castValueByColumnType(const QVariant &value, const DataColumn &column);
    void pasteCellValue(const std::vector<QStringList> &lines);

    // The open inline editor registers how to replace its whole text; empty while none is open.
    std::function<void(const QString &)> textEditingController;

private:
    void writeCellValue(DataCell &cell, const QVariant &value, std::optional<QPointF> offset);
    int rowIndexOf(const DataRow &row) const;

    DataGridStateManager &m_g;
    bool m_editing = false;
};
