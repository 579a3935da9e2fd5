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
    static QVariant castValueByColumnType(const QVariant &value, const DataColumn &column);
    void pasteCellValue(const std::vector<QStringList> &lines);

    // The open inline editor registers how to replace its whole text; empty while none is open.
    std::function<void(const QString &)> textEditingController;

private:
    DataGridStateManager &m_g;
    bool m_editing = false;
};
