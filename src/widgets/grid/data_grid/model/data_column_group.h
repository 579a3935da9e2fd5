/*
 * Describes the titled groups above the columns and the pairs that tie a group to the columns it
 * covers. separateLinkedGroup turns the groups and the ordered columns into such pairs, whose
 * width and position are read from the live columns.
 */
#pragma once

#include "widgets/grid/data_grid/model/data_column.h"

#include <QStringList>

#include <memory>
#include <vector>

// A titled band over several columns; groups hold columns only, never other groups.
struct DataColumnGroup
{
    // An empty key is replaced by a newly generated one, so two groups with equal titles and
    // fields still differ.
    DataColumnGroup(QString title, QStringList fields, bool expandedColumn = false, QString key = QString())
        : title(std::move(title)), fields(std::move(fields)), expandedColumn(expandedColumn),
          key(key.isEmpty() ? QStringLiteral("[#%1]").arg(newDataKey()) : std::move(key))
    {
    }
    static std::shared_ptr<DataColumnGroup> make(QString title, QStringList fields, bool expandedColumn = false)
    {
        return std::make_shared<DataColumnGroup>(std::move(title), std::move(fields), expandedColumn);
    }

    QString title;
    QStringList fields;
    // When set, DataColumn::titleWithGroup leaves the group's title out of the column's title.
    bool expandedColumn;
    QString key;
    bool hasFields() const { return true; }
    bool hasChildren() const { return false; }
};
using DataColumnGroupPtr = std::shared_ptr<DataColumnGroup>;

// One group with the run of adjacent columns it covers in one part of the grid.
struct DataColumnGroupPair
{
    DataColumnGroupPtr group;
    std::vector<DataColumnPtr> columns;
    // The group's key followed by the fields of the run, joined with "-".
    QString key;
    double width() const;
    // Counted from the start of the column's own part (left frozen, body or right frozen), so it
    // is current only after the visibility layout has run.
    double startPosition() const { return columns.empty() ? 0 : columns.front()->startPosition; }
};

struct DataColumnGroupHelper
{
    // The columns must come in display order, since only neighbours are joined; if either list is
    // empty, so is the result.
    static std::vector<DataColumnGroupPair> separateLinkedGroup(const std::vector<DataColumnGroupPtr> &groups,
                                                                const std::vector<DataColumnPtr> &columns);
    static int maxDepth(const std::vector<DataColumnGroupPtr> &) { return 1; }
};
