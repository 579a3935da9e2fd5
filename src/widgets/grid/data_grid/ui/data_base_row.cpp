/*
 * Keeps one grid row: its cells, background colour, hover tint and place on screen. updateState()
 * copies what the row needs from the grid into members, and rebuild() then adjusts the cells,
 * starts the hover fade and asks the host widget to repaint. A lazy row builds its cells through a
 * visibility layout as they scroll into view sideways, while other rows build a cell for each
 * column at once. Changes to the set of cells end in afterCellsChanged(), which renews indexes and
 * columns before placing the cells' widgets.
 */
#include "widgets/grid/data_grid/ui/data_base_row.h"

#include "widgets/grid/data_grid/helper/grid_scheduler.h"
#include "widgets/grid/data_grid/manager/data_grid_state_manager.h"

#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cmath>

DataBaseRow::DataBaseRow(DataRowsHost &host, DataRowPtr row, int rowIdx, bool lazyCells, QString keyPrefix)
    : DataStateWithKeepAlive(host.grid()), m_host(host), m_row(std::move(row)), m_rowIdx(rowIdx), m_lazy(lazyCells),
      m_keyPrefix(std::move(keyPrefix)), m_hover(host.grid().scheduler(), kHoverFadeMs)
{
    // A fade step repaints only this row's strip of the host widget, if there is one.
    m_hover.onTick = [this] {
        if (QWidget *w = m_host.hostWidget())
            w->update(rect().toAlignedRect());
    };
    initState();
    // The cells are built after the state is read, because visibilityChildren() uses
    // m_currentField to mark the column to keep. Remembering the field here spares the next
    // rebuild() a layout update while it stays the same.
    m_cellsCurrentField = m_currentField;
    if (m_lazy) {
        m_layout = std::make_unique<DataVisibilityLayout<DataBaseCell>>(
            host.cellsWindow(), host.viewportWidth(),
            [this](const DataVisibilityChild &, int index) { return makeCell(index); });
        m_layout->mount(visibilityChildren(), stateManager().layoutState().textDirection);
    } else {
        const int n = int(host.partColumns().size());
        m_cells.reserve(size_t(n));
        for (int i = 0; i < n; ++i)
            m_cells.push_back(makeCell(i));
    }
    afterCellsChanged();
}

DataBaseRow::~DataBaseRow()
{
    // Must run here, while the cells and the hover animation still exist; in the base destructor
    // they would already be gone.
    dispose();
    // Cells go before the row they read.
    if (m_layout)
        m_layout->clear();
    m_cells.clear();
}

QString DataBaseRow::key() const
{
    return m_keyPrefix + QString::number(m_row->key());
}

void DataBaseRow::setRowIdx(int rowIdx)
{
    // The row list changed: its notification reaches this row after the list placed it, and the
    // row re-reads its colour then.
    if (rowIdx == m_rowIdx)
        return;
    m_rowIdx = rowIdx;
    for (DataBaseCell *c : cells())
        c->setRowIdx(rowIdx);
}

QRectF DataBaseRow::rect() const
{
    const double h = stateManager().layoutState().rowHeight();
    const QPointF origin = m_host.contentOrigin();
    // Rows are spaced one pixel more than their height, for the line below each. With a row height
    // of 45 and an origin y of -50, row 3 starts at 3 * 46 - 50 = 88 and is 46 high.
    return QRectF(origin.x(), origin.y() + m_rowIdx * (h + 1), m_host.contentWidth(), h + 1);
}

bool DataBaseRow::isCurrentRow() const
{
    const std::optional<DataGridCellPosition> &p = stateManager().cellState().currentCellPosition();
    // Compares positions, not row objects, so the answer depends on m_rowIdx being up to date.
    return p && p->rowIdx == m_rowIdx;
}

QColor DataBaseRow::readDecoration() const
{
    DataGridStateManager &g = stateManager();
    const DataGridStyleConfig &style = g.gridState().style();
    const SelectingState &selecting = g.selectingState();
    // The first match wins: current row, selected row, the owner's callback, then the style. While
    // a selecting position is set, the current row gets no colour for being current and goes
    // through the later checks.
    if (isCurrentRow() && !selecting.currentSelectingPosition())
        return style.activatedColor;
    if (selecting.selectingMode() == DataGridSelectingMode::Row && selecting.isSelectedRow(m_row->key()))
        return style.activatedColor;
    if (const auto &color = g.gridState().callbacks().rowColorCallback)
        return color(DataRowColorContext{m_row, m_rowIdx, &g});
    return style.oddRowColor;
}

std::optional<int> DataBaseRow::readCurrentField() const
{
    const DataCell *current = stateManager().cellState().currentCell();
    // Matches by row object, unlike isCurrentRow(), and gives nothing when the current cell is
    // absent or lies in another row.
    if (current && current->row() == m_row.get())
        return current->fieldId();
    return std::nullopt;
}

void DataBaseRow::updateState()
{
    m_decoration = update(m_decoration, readDecoration());
    // The hover tint leaves the row that becomes current, whatever its colour does.
    m_current = update(m_current, isCurrentRow());
    m_currentField = update(m_currentField, readCurrentField(), [](const auto &a, const auto &b) { return a == b; });
    setKeepAlive(isCurrentRow());
}

void DataBaseRow::rebuild()
{
    // The current cell stays built while scrolled out of view sideways, and goes once it is no
    // longer current and out of view.
    if (m_lazy && m_cellsCurrentField != m_currentField) {
        // Only lazy rows need this step, since the others have all their cells built anyway.
        m_cellsCurrentField = m_currentField;
        m_layout->update(visibilityChildren(), stateManager().layoutState().textDirection);
        afterCellsChanged();
    }
    // The tint fades in and out over the same 300 ms, from wherever it stands.
    if (m_hovered && !isCurrentRow())
        m_hover.forward();
    else
        m_hover.reverse();
    if (QWidget *w = m_host.hostWidget())
        w->update(rect().toAlignedRect());
}

void DataBaseRow::keepAliveChanged()
{
    if (!keepAlive())
        m_host.keepAliveReleased();
}

void DataBaseRow::setHovered(bool hovered)
{
    if (hovered == m_hovered)
        return;
    m_hovered = hovered;
    // The fade starts in rebuild(), not here. m_hovered stays true when the row becomes current,
    // so the tint can return if the row stops being current with the pointer still over it.
    requestRebuild();
}

std::vector<DataVisibilityChild> DataBaseRow::visibilityChildren() const
{
    const std::vector<DataColumnPtr> &columns = m_host.partColumns();
    const double total = m_host.contentWidth();
    const bool ltr = stateManager().layoutState().isLTR();
    std::vector<DataVisibilityChild> out;
    out.reserve(columns.size());
    for (size_t i = 0; i < columns.size(); ++i) {
        const DataColumn &c = *columns[i];
        // In right-to-left text the distance is measured from the right edge: with a total of 500,
        // a column at x 380 and 120 wide starts at 500 - 380 - 120 = 0. The last field marks the
        // current cell's column; an empty m_currentField equals no id, so then no column is
        // marked.
        const double x = m_host.columnX(int(i));
        // Counted from where the sideways scroll starts: the right edge in right-to-left text.
        const double start = ltr ? x : total - x - c.width;
        out.push_back(DataVisibilityChild{c.field, c.width, start, m_currentField == c.fieldId});
    }
    return out;
}

std::unique_ptr<DataBaseCell> DataBaseRow::makeCell(int columnIndex)
{
    const std::vector<DataColumnPtr> &columns = m_host.partColumns();
    // An index outside the columns yields null, which is why cells() and afterCellsChanged() test
    // each pointer.
    if (columnIndex < 0 || columnIndex >= int(columns.size()))
        return nullptr;
    ++m_cellsMade;
    return std::make_unique<DataBaseCell>(m_host, m_row, columns[size_t(columnIndex)], m_rowIdx, columnIndex);
}

void DataBaseRow::columnsChanged()
{
    if (m_lazy) {
        m_cellsCurrentField = m_currentField;
        m_layout->update(visibilityChildren(), stateManager().layoutState().textDirection);
    } else {
        const std::vector<DataColumnPtr> &columns = m_host.partColumns();
        std::vector<std::unique_ptr<DataBaseCell>> next;
        next.reserve(columns.size());
        for (size_t i = 0; i < columns.size(); ++i) {
            // Cells are matched by field id, so a moved column keeps its cell and any open editor.
            // Going from fields 1, 2, 3 to 3, 1, 4 moves cells 3 and 1, makes 4 and destroys 2
            // when m_cells is replaced.
            auto it = std::find_if(m_cells.begin(), m_cells.end(), [&](const std::unique_ptr<DataBaseCell> &c) {
                return c && c->column()->fieldId == columns[i]->fieldId;
            });
            if (it != m_cells.end())
                next.push_back(std::move(*it));
            else
                next.push_back(makeCell(int(i)));
        }
        m_cells = std::move(next);
    }
    afterCellsChanged();
}

void DataBaseRow::scrollListener()
{
    // Rows that build all their cells have no layout and ignore sideways scrolling here.
    if (m_layout && m_layout->scrollListener())
        afterCellsChanged();
}

void DataBaseRow::afterCellsChanged()
{
    const std::vector<DataColumnPtr> &columns = m_host.partColumns();
    // Reused cells still carry their former index and column object, so both are renewed before
    // place() runs.
    auto fix = [&](DataBaseCell *cell, int index) {
        if (!cell || index < 0 || index >= int(columns.size()))
            return;
        cell->setColumnIndex(index);
        cell->setColumn(columns[size_t(index)]);
    };
    if (m_layout) {
        for (const auto &b : m_layout->built())
            fix(b.part.get(), b.index);
    } else {
        // Here the position in m_cells is the column index, as the vector is filled in the order
        // of partColumns().
        for (size_t i = 0; i < m_cells.size(); ++i)
            fix(m_cells[i].get(), int(i));
    }
    place();
}

void DataBaseRow::place()
{
    for (DataBaseCell *c : cells())
        c->place();
}

// The pointers are borrowed from the row. Don't hold them across columnsChanged(),
// scrollListener() or a rebuild, which can destroy cells.
std::vector<DataBaseCell *> DataBaseRow::cells() const
{
    std::vector<DataBaseCell *> out;
    if (m_layout) {
        out.reserve(m_layout->built().size());
        for (const auto &b : m_layout->built()) {
            if (b.part)
                out.push_back(b.part.get());
        }
    } else {
        out.reserve(m_cells.size());
        for (const auto &c : m_cells) {
            if (c)
                out.push_back(c.get());
        }
    }
    return out;
}

DataBaseCell *DataBaseRow::cellAt(const QPointF &pos) const
{
    // Takes a point in host widget coordinates. In a lazy row only built cells are searched.
    for (DataBaseCell *c : cells()) {
        if (c->rect().contains(pos))
            return c;
    }
    return nullptr;
}

DataBaseCell *DataBaseRow::cellByField(const QString &field) const
{
    const int id = dataFieldId(field);
    for (DataBaseCell *c : cells()) {
        if (c->column()->fieldId == id)
            return c;
    }
    // Null can also mean that the column exists but its cell is not built at the moment.
    return nullptr;
}

void DataBaseRow::paint(QPainter &p, const QRect &clip) const
{
    const DataGridStateManager &g = stateManager();
    const DataGridStyleConfig &style = g.gridState().style();
    const double h = g.layoutState().rowHeight();
    const QRectF r = rect();
    // Painted from back to front: row colour, hover tint, bottom line, cells. An invalid colour is
    // skipped and leaves what lies beneath.
    if (m_decoration.isValid())
        p.fillRect(r, m_decoration);
    if (m_hover.value() > 0) {
        QColor tint = QColor::fromRgba(kHoverTint);
        // The fade scales the tint's own opacity: an alpha of 0.4 at hover value 0.5 is painted as
        // 0.2. The tint stops above the bottom line.
        tint.setAlphaF(tint.alphaF() * m_hover.value());
        p.fillRect(QRectF(r.left(), r.top(), r.width(), h), tint);
    }
    if (style.borderColor.isValid())
        p.fillRect(QRectF(r.left(), r.top() + h, r.width(), 1), style.borderColor);
    // The owner's callback is asked once per paint of the row, and its style is shared by the
    // cells.
    std::optional<DataTextStyle> rowStyle;
    if (const auto &textStyle = g.gridState().callbacks().onRowTextColorCallback)
        rowStyle = textStyle(*m_row);
    for (DataBaseCell *c : cells()) {
        if (c->rect().intersects(QRectF(clip)))
            c->paint(p, rowStyle);
    }
}
