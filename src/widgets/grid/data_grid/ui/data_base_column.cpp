/*
 * Builds and paints the header of the grid's columns: one cell per column holding a title and,
 * while the filter row is shown, a filter field, and blocks that put a group's title band above
 * such cells. A box comes in through setRect() in content coordinates and is split downwards, from
 * block to cells to title and filter; paint() converts it with the host's toHost() and skips what
 * misses the dirty area. When the filter setting changes, updateState() stores it and rebuild()
 * creates or destroys the field. Blocks reuse cells by column, so a header keeps its state when
 * the columns are rearranged.
 */
#include "widgets/grid/data_grid/ui/data_base_column.h"

#include "widgets/grid/data_grid/manager/data_grid_state_manager.h"
#include "widgets/grid/data_grid/ui/data_columns_layout.h"
#include "widgets/grid/data_grid/ui/data_grid_paint.h"

#include <QPainter>

DataBaseColumn::DataBaseColumn(DataGridStateManager &stateManager, DataColumnPtr column, DataTitleHost &host,
                               std::optional<double> columnTitleHeight)
    : DataStateWithChange(stateManager), m_column(std::move(column)), m_host(host),
      m_columnTitleHeight(columnTitleHeight)
{
    m_title = std::make_unique<DataColumnTitle>(stateManager, m_column, host);
    // Read directly before syncFilter(), so a cell made while the filter row is already shown has
    // its field from the start.
    m_showFilter = stateManager.layoutState().showColumnFilter();
    syncFilter();
    initState();
}

DataBaseColumn::~DataBaseColumn()
{
    // Called here because the title and the filter are already destroyed by the time the base
    // destructor runs.
    dispose();
}

double DataBaseColumn::titleHeight() const
{
    return m_columnTitleHeight.value_or(stateManager().gridState().style().columnHeight);
}

void DataBaseColumn::setRect(const QRectF &contentRect)
{
    m_rect = contentRect;
    const double filterH = stateManager().layoutState().columnFilterHeight();
    // The filter takes its height from the bottom and the title gets the rest: a box 75 high with
    // a filter of 30 gives a title of 45. The clamp keeps the title from going negative when the
    // box is lower than the filter.
    const double titleH = std::max(0.0, contentRect.height() - filterH);
    m_title->setRect(QRectF(contentRect.left(), contentRect.top(), contentRect.width(), titleH));
    if (m_filter)
        m_filter->setRect(QRectF(contentRect.left(), contentRect.top() + titleH, contentRect.width(), filterH));
}

void DataBaseColumn::place()
{
    m_title->place();
    if (m_filter)
        m_filter->place();
}

void DataBaseColumn::paint(QPainter &p, const QRectF &dirty) const
{
    const QRectF titleBox = m_host.toHost(m_title->rect());
    if (titleBox.intersects(dirty))
        m_title->paint(p, titleBox);
    if (m_filter) {
        const QRectF filterBox = m_host.toHost(m_filter->rect());
        if (filterBox.intersects(dirty))
            m_filter->paint(p, filterBox);
    }
}

void DataBaseColumn::updateState()
{
    m_showFilter = update(m_showFilter, stateManager().layoutState().showColumnFilter());
}

void DataBaseColumn::rebuild()
{
    // The field is created or removed first, so the host finds the cell in its new shape when
    // partsChanged() reaches it.
    syncFilter();
    m_host.partsChanged();
}

void DataBaseColumn::syncFilter()
{
    // Acts only on a mismatch, so repeated calls leave an existing field and its text alone.
    // Hiding the filter row destroys the field.
    if (m_showFilter && !m_filter)
        m_filter = std::make_unique<DataColumnFilter>(stateManager(), m_column, m_host);
    else if (!m_showFilter && m_filter)
        m_filter.reset();
}

DataBaseColumnGroup::DataBaseColumnGroup(DataGridStateManager &stateManager, DataColumnGroupPair pair, int depth,
                                         DataTitleHost &host, CellSource source)
    : m_g(stateManager), m_pair(std::move(pair)), m_depth(depth), m_host(host), m_source(std::move(source))
{
    syncCells();
}

DataBaseColumnGroup::~DataBaseColumnGroup() = default;

void DataBaseColumnGroup::setPair(DataColumnGroupPair pair, int depth)
{
    m_pair = std::move(pair);
    m_depth = depth;
    syncCells();
}

double DataBaseColumnGroup::bandHeight() const
{
    const bool expanded = m_pair.group && m_pair.group->expandedColumn;
    // An expanded group has no band, because its single cell covers that space itself. With depth
    // 2 and a column height of 45, a normal band is 90 high and an expanded cell's title is (2 +
    // 1) * 45 = 135, which is the band plus one title row.
    return expanded ? 0 : m_depth * m_g.gridState().style().columnHeight;
}

QRectF DataBaseColumnGroup::bandRect() const
{
    return QRectF(m_rect.left(), m_rect.top(), m_rect.width(), bandHeight());
}

std::vector<DataBaseColumn *> DataBaseColumnGroup::cells() const
{
    std::vector<DataBaseColumn *> out;
    out.reserve(m_cells.size());
    for (const auto &c : m_cells)
        out.push_back(c.get());
    return out;
}

void DataBaseColumnGroup::syncCells()
{
    const bool expanded = m_pair.group && m_pair.group->expandedColumn;
    std::vector<DataColumnPtr> columns = m_pair.columns;
    // An expanded block shows one header cell, even if its pair lists more columns.
    if (expanded && columns.size() > 1)
        columns.resize(1);
    const std::optional<double> titleHeight =
        expanded ? std::optional<double>((m_depth + 1) * m_g.gridState().style().columnHeight) : std::nullopt;
    std::vector<std::unique_ptr<DataBaseColumn>> next;
    next.reserve(columns.size());
    for (const DataColumnPtr &c : columns) {
        auto it = std::find_if(m_cells.begin(), m_cells.end(), [&](const std::unique_ptr<DataBaseColumn> &cell) {
            // Cells already moved into next leave null entries behind, so the pointer is tested
            // before it is read.
            return cell && cell->column() == c;
        });
        if (it != m_cells.end()) {
            next.push_back(std::move(*it));
            continue;
        }
        // A column without a cell in this block is first looked for through m_source, and a new
        // cell is made only when that yields nothing.
        std::unique_ptr<DataBaseColumn> adopted = m_source ? m_source(c, titleHeight) : nullptr;
        next.push_back(adopted ? std::move(adopted) : std::make_unique<DataBaseColumn>(m_g, c, m_host, titleHeight));
    }
    // Cells still in the old vector belong to columns that left the block and are destroyed here.
    m_cells = std::move(next);
}

std::unique_ptr<DataBaseColumn> DataBaseColumnGroup::takeCell(const DataColumn &column,
                                                              std::optional<double> columnTitleHeight)
{
    auto it = std::find_if(m_cells.begin(), m_cells.end(), [&](const std::unique_ptr<DataBaseColumn> &cell) {
        // The title height must match too, because a cell gets it at construction and has no
        // setter for it.
        return cell && cell->column()->key == column.key && cell->columnTitleHeight() == columnTitleHeight;
    });
    if (it == m_cells.end())
        return nullptr;
    std::unique_ptr<DataBaseColumn> cell = std::move(*it);
    // The entry is erased and not left null, since place(), paint() and keepAlive() dereference
    // each entry unchecked.
    m_cells.erase(it);
    return cell;
}

void DataBaseColumnGroup::setRect(const QRectF &contentRect)
{
    m_rect = contentRect;
    const double band = bandHeight();
    if (m_pair.group && m_pair.group->expandedColumn) {
        if (!m_cells.empty())
            m_cells.front()->setRect(contentRect);
        return;
    }
    // The child rectangles count from the group's own left edge, so the block's left is added. For
    // a block at x 200 with a band of 90 in a height of 135, a child at 80 lands at x 280, y 90,
    // with height 45.
    const ColumnsLayout row(m_g, m_pair.columns);
    const DataChildRects rects = row.childRects();
    for (size_t i = 0; i < m_cells.size() && i < rects.size(); ++i) {
        const QRectF r = rects[i].second;
        m_cells[i]->setRect(
            QRectF(contentRect.left() + r.left(), contentRect.top() + band, r.width(), contentRect.height() - band));
    }
}

void DataBaseColumnGroup::place()
{
    for (const auto &c : m_cells)
        c->place();
}

void DataBaseColumnGroup::paint(QPainter &p, const QRectF &dirty) const
{
    const double band = bandHeight();
    if (band > 0) {
        const QRectF box = m_host.toHost(bandRect());
        if (box.intersects(dirty)) {
            const DataGridStyleConfig &style = m_g.gridState().style();
            const Qt::LayoutDirection dir = m_g.layoutState().textDirection;
            if (style.columnBackgroundColor.isValid())
                p.fillRect(box, style.columnBackgroundColor);
            // The edges are drawn after the background, which would otherwise cover them.
            drawDataEdge(p, box, dataEndEdge(dir), style.borderColor);
            drawDataEdge(p, box, DataEdge::Bottom, style.borderColor);
            // One line, never wrapped, cut with an ellipsis.
            const QRectF text = box.adjusted(kTitlePadding, 0, -kTitlePadding, -1);
            drawDataText(p, text, m_pair.group ? m_pair.group->title : QString(), m_host.fonts().title,
                         dataTextColor(style.columnTextStyle), Qt::AlignHCenter | Qt::AlignVCenter);
        }
    }
    // Cells are painted even when the band was skipped, as each one makes its own check against
    // the dirty area.
    for (const auto &c : m_cells)
        c->paint(p, dirty);
}

void DataBaseColumnGroup::forEachCell(const std::function<void(DataBaseColumn &)> &visit)
{
    for (const auto &c : m_cells)
        visit(*c);
}

bool DataBaseColumnGroup::keepAlive() const
{
    // One focused filter field is enough to keep the whole block, because the block owns its cells
    // and they would be destroyed with it.
    return std::any_of(m_cells.begin(), m_cells.end(), [](const auto &c) { return c->keepAlive(); });
}
