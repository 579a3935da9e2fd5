#pragma once

#include "widgets/grid/data_grid/model/data_row.h"

#include <QList>

#include <vector>

// The ids of a list form's ticked rows, in tick order, each once: a row's tick adds its id, its
// untick removes it; the title's tick takes every loaded row, its untick none.
class TickedIds
{
public:
    // row is none for the title's tick; rows are the loaded rows then.
    void onRowChecked(const DataRowPtr &row, bool checked, const std::vector<DataRowPtr> &rows);
    void clear() { m_ids.clear(); }
    const QList<qint64> &ids() const { return m_ids; }
    bool isEmpty() const { return m_ids.isEmpty(); }

private:
    QList<qint64> m_ids;
};
