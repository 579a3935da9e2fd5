#pragma once

#include "widgets/grid/data_grid/manager/data_grid_layout_delegate.h"
#include "widgets/grid/data_grid/model/data_column.h"
#include "widgets/grid/data_grid/model/data_grid_configuration.h"
#include "widgets/grid/data_grid/ui/data_columns_layout.h"
#include "widgets/grid/data_grid/ui/data_grid_part.h"
#include "widgets/grid/data_grid/ui/data_state_with_change.h"

#include <QFont>
#include <QRectF>
#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <vector>

class DataGridStateManager;
class DataSumFooter;
class QPainter;

// One cell of the sum footer, under one shown column: the column's total while it shows one,
// else nothing, or only its end line when the next column in display order shows a total (so
// every total is framed on both sides). A painted part of the footer; it repaints its own box
// only when what it shows changed.
class DataSumColumn : public DataStateWithChange
{
public:
    DataSumColumn(DataGridStateManager &stateManager, DataSumFooter &footer, DataColumnPtr column, int index);
    ~DataSumColumn() override;

    const DataColumnPtr &column() const { return m_column; }
    // The column's place in the footer's column list; moves with the column.
    int index() const { return m_index; }
    void setIndex(int index) { m_index = index; }
    double total() const { return m_total; }
    // The total as the column's type writes it; empty for a column without a total.
    const QString &text() const { return m_text; }
    bool showsTotal() const { return m_showTotal; }
    bool drawsEndLine() const { return m_endLine; }

    void paint(QPainter &painter, const QRectF &box, const QFont &font) const;

protected:
    void updateState() override;
    void rebuild() override;

private:
    // The new total, also stored in the column, or the old one while the column shows none or
    // totals are held.
    double nextTotal();
    double sumOfRows() const;
    bool nextEndLine() const;

    DataSumFooter &m_footer;
    DataColumnPtr m_column;
    int m_index;
    double m_total = 0;
    bool m_showTotal = false;
    bool m_endLine = false;
    DataColumnTextAlign m_align = DataColumnTextAlign::Start;
    QString m_text;
};

// The totals row pinned to the grid's bottom edge: one cell per shown column, in display order,
// each as wide as its column and standing under it. While the frozen parts show, the cells of the
// frozen columns stay under their parts and the others scroll sideways with the body and the
// titles, seen only within the body's part.
class DataSumFooter : public DataGridPart
{
public:
    DataSumFooter(DataGridStateManager &stateManager, const DataGridLayoutDelegate &layout, QWidget *parent = nullptr);
    ~DataSumFooter() override;

    QSizeF measure(const QSizeF &maxSize) const override;
    void relayout() override;

    // The footer's columns in display order as it last took them, and its cells in that order.
    const std::vector<DataColumnPtr> &columns() const { return m_columns; }
    std::vector<const DataSumColumn *> cells() const;
    const DataSumColumn *cell(const QString &field) const;
    // Where a cell is painted now, in the footer's coordinates (empty for a column it has no cell
    // for). A cell scrolled under a frozen part or out of the footer keeps its place there, unseen.
    QRectF cellRect(const QString &field) const;
    // How far the row is scrolled sideways.
    double scrollPixels() const;
    // How often the footer itself rebuilt its cells since it was made.
    int rebuildCount() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    class State;
    class Scroll;
    friend class DataSumColumn;

    // The footer's share of one part of the grid: the start-frozen columns, the scrolling ones,
    // the end-frozen ones.
    enum Part
    {
        StartPart,
        BodyPart,
        EndPart,
        PartCount
    };
    struct Segment
    {
        // Where the part's rows stand, across the footer's height; the part's cells show only here.
        QRectF box;
        double contentWidth = 0;
    };

    void rebuildCells();
    void layoutCells();
    void applyScrollDimensions();
    // A part's place under the rows, in the footer's coordinates; empty when the grid shows no
    // such part.
    QRectF partBox(DataGridStackName rows) const;
    QRectF viewRect(size_t index) const;
    // The part of a cell's box that shows.
    QRectF visibleRect(size_t index) const;
    void repaintCell(const DataSumColumn &cell);
    const QFont &font();

    DataGridStateManager &m_g;
    const DataGridLayoutDelegate &m_layout;
    // The row's sideways position, a member of the grid's horizontal linked group.
    std::unique_ptr<Scroll> m_footerRowScroll;
    std::unique_ptr<State> m_state;
    std::vector<DataColumnPtr> m_columns;
    int m_count = 0;
    // Cells by column key, so that a moved column keeps its cell and its total.
    std::map<DataKey, std::unique_ptr<DataSumColumn>> m_cells;
    std::vector<DataSumColumn *> m_ordered;
    // Each cell's box within its part's columns, and its part; in the order of the cells.
    DataChildRects m_rects;
    std::vector<Part> m_parts;
    Segment m_segments[PartCount];
    // The end-frozen part's first cell and, while that cell shows a total, the line that frames
    // its start: it carries the body's divider down through the footer.
    std::optional<size_t> m_endLead;
    QRectF m_endLeadLine;
    QFont m_font;
    DataTextStyle m_fontStyle;
    bool m_hasFont = false;
};
