#pragma once

#include "widgets/grid/data_grid/model/data_column.h"
#include "widgets/grid/data_grid/model/data_column_group.h"

#include <QRectF>
#include <QSizeF>
#include <QString>

#include <utility>
#include <vector>

class DataGridStateManager;

// Rectangles of laid-out children, by id, in the order of the part's columns.
using DataChildRects = std::vector<std::pair<QString, QRectF>>;

// The title strip of one part of the grid: as high as the group band (while shown), the titles and
// the filter row (while shown), as wide as its columns. While groups are shown its children are the
// group pairs (by key), else the columns (by field). Widths are read at every call, so a resized
// column moves everything after it.
class MainColumnLayoutDelegate
{
public:
    MainColumnLayoutDelegate(const DataGridStateManager &stateManager, std::vector<DataColumnPtr> columns,
                             std::vector<DataColumnGroupPair> pairs, bool showGroups);
    double totalTitleHeight() const;
    QSizeF size() const;
    DataChildRects childRects() const;

private:
    const DataGridStateManager &m_g;
    std::vector<DataColumnPtr> m_columns;
    std::vector<DataColumnGroupPair> m_pairs;
    bool m_showGroups;
};

// A plain strip of columns (the footer's cells, a group's header row): each child exactly its
// column's width, as high as a title plus the filter row while shown.
class ColumnsLayout
{
public:
    ColumnsLayout(const DataGridStateManager &stateManager, std::vector<DataColumnPtr> columns);
    double height() const;
    QSizeF size() const;
    DataChildRects childRects() const;

private:
    const DataGridStateManager &m_g;
    std::vector<DataColumnPtr> m_columns;
};

// The width the body rows take: exactly their columns'.
double dataColumnsWidth(const std::vector<DataColumnPtr> &columns);
