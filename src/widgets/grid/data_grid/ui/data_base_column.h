#pragma once

#include "widgets/grid/data_grid/model/data_column.h"
#include "widgets/grid/data_grid/model/data_column_group.h"
#include "widgets/grid/data_grid/ui/data_column_filter.h"
#include "widgets/grid/data_grid/ui/data_column_title.h"
#include "widgets/grid/data_grid/ui/data_state_with_change.h"

#include <QRectF>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class DataBaseColumn;
class QPainter;

// One child of a title strip: a header cell, or a group block with the header cells of its
// columns. It keeps its box in the strip's content coordinates and is painted by the strip.
class DataHeaderPart
{
public:
    virtual ~DataHeaderPart() = default;
    // Lays the part and what it holds out in that box.
    virtual void setRect(const QRectF &contentRect) = 0;
    virtual QRectF rect() const = 0;
    // Moves the widgets the part holds (filter fields, owner title widgets) to where it now is.
    virtual void place() = 0;
    virtual void paint(QPainter &painter, const QRectF &dirty) const = 0;
    virtual void forEachCell(const std::function<void(DataBaseColumn &)> &visit) = 0;
    // Stays built while scrolled out of view: its filter field has the keyboard focus.
    virtual bool keepAlive() const = 0;
};

// The header cell of one column: the title over the column's filter field while the filter row is
// shown. Keyed by the column, so the cell keeps its state (the field's text and focus) when the
// column moves.
class DataBaseColumn : public DataHeaderPart, public DataStateWithChange
{
public:
    // columnTitleHeight: the title's height when it is taller than a title (a column outside any
    // group standing in the group band); the style's title height otherwise.
    DataBaseColumn(DataGridStateManager &stateManager, DataColumnPtr column, DataTitleHost &host,
                   std::optional<double> columnTitleHeight = std::nullopt);
    ~DataBaseColumn() override;

    const DataColumnPtr &column() const { return m_column; }
    DataColumnTitle &title() { return *m_title; }
    const DataColumnTitle &title() const { return *m_title; }
    DataColumnFilter *filter() const { return m_filter.get(); }
    double titleHeight() const;
    std::optional<double> columnTitleHeight() const { return m_columnTitleHeight; }

    void setRect(const QRectF &contentRect) override;
    QRectF rect() const override { return m_rect; }
    void place() override;
    void paint(QPainter &painter, const QRectF &dirty) const override;
    void forEachCell(const std::function<void(DataBaseColumn &)> &visit) override { visit(*this); }
    bool keepAlive() const override { return m_filter && m_filter->hasFocus(); }

protected:
    void updateState() override;
    void rebuild() override;

private:
    void syncFilter();
    DataColumnPtr m_column;
    DataTitleHost &m_host;
    std::optional<double> m_columnTitleHeight;
    QRectF m_rect;
    bool m_showFilter = false;
    std::unique_ptr<DataColumnTitle> m_title;
    std::unique_ptr<DataColumnFilter> m_filter;
};

// A run of neighbouring columns under one column group: the group's title band over the header
// cells of its columns; for a column outside any group, one header cell spanning the band and
// the title row.
class DataBaseColumnGroup : public DataHeaderPart
{
public:
    // Room between the group title and the band's edges.
    static constexpr double kTitlePadding = 4;
    // Where a new block looks for the header cell of a column before making one: a block built
    // again for a changed run (a column moved inside its group) takes over the old block's cells.
    using CellSource = std::function<std::unique_ptr<DataBaseColumn>(const DataColumnPtr &column,
                                                                     std::optional<double> columnTitleHeight)>;

    DataBaseColumnGroup(DataGridStateManager &stateManager, DataColumnGroupPair pair, int depth, DataTitleHost &host,
                        CellSource source = {});
    ~DataBaseColumnGroup() override;

    const DataColumnGroupPair &pair() const { return m_pair; }
    // The strip built the block again with this pair (same key): its header cells stay by column.
    void setPair(DataColumnGroupPair pair, int depth);
    double bandHeight() const;
    QRectF bandRect() const;
    std::vector<DataBaseColumn *> cells() const;
    // Hands over the header cell of a column (with that title height) to another block.
    std::unique_ptr<DataBaseColumn> takeCell(const DataColumn &column, std::optional<double> columnTitleHeight);

    void setRect(const QRectF &contentRect) override;
    QRectF rect() const override { return m_rect; }
    void place() override;
    void paint(QPainter &painter, const QRectF &dirty) const override;
    void forEachCell(const std::function<void(DataBaseColumn &)> &visit) override;
    bool keepAlive() const override;

private:
    void syncCells();
    DataGridStateManager &m_g;
    DataColumnGroupPair m_pair;
    int m_depth;
    DataTitleHost &m_host;
    CellSource m_source;
    QRectF m_rect;
    std::vector<std::unique_ptr<DataBaseColumn>> m_cells;
};
