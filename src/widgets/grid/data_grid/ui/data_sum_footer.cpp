#include "widgets/grid/data_grid/ui/data_sum_footer.h"

#include "util/currency.h"
#include "util/pub_function.h"
#include "widgets/grid/data_grid/helper/grid_format.h"
#include "widgets/grid/data_grid/manager/data_grid_state_manager.h"
#include "widgets/grid/data_grid/ui/data_grid_paint.h"

#include "widgets/grid/data_grid/widgets/linked_scroll_controller_group.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {
// A value the user may not see counts nothing.
const QString kMasked = QStringLiteral("***");

// What one row adds to a total: a number as it is, a text read in the firm's number style;
// none, the masked text and what does not read add 0.
double contribution(const QVariant &value)
{
    if (gridIsNone(value))
        return 0;
    if (gridIsNumber(value))
        return value.toDouble();
    const QString text = value.toString();
    if (text == kMasked)
        return 0;
    return Currency::format().parse(text).value_or(0);
}
} // namespace

// ---- one total cell

DataSumColumn::DataSumColumn(DataGridStateManager &stateManager, DataSumFooter &footer, DataColumnPtr column, int index)
    : DataStateWithChange(stateManager), m_footer(footer), m_column(std::move(column)), m_index(index)
{
    initState();
}

DataSumColumn::~DataSumColumn()
{
    dispose();
}

double DataSumColumn::sumOfRows() const
{
    const DataColumn &c = *m_column;
    const FilteredList<DataRowPtr> &rows = stateManager().rowState().refRows();
    double sum = 0;
    // Rows are usually built in column order, so the cell stands where it stood in the row before.
    int hint = -1;
    // The length is read at every step: an owner's formatter must not make the walk run off the list.
    for (int i = 0; i < rows.length(); ++i) {
        const DataRow &row = *rows[i];
        const DataCell *cell = row.cellById(c.fieldId, hint);
        if (!cell)
            continue;
        hint = int(cell - row.cells().data());
        sum += contribution(c.formatter ? c.formatter(*cell) : cell->value());
    }
    return sum;
}

double DataSumColumn::nextTotal()
{
    DataColumn &c = *m_column;
    const DataGridStateManager &g = stateManager();
    if (!c.showTotal || !g.layoutState().updateTotals)
        return m_total;
    // A calculated column is always summed over its rows; a plain one asks the owner when it can
    // (the owner knows the totals of the whole query, not only of the loaded rows).
    const auto &ownerTotal = g.gridState().callbacks().onColumnTotalCallback;
    double total = 0;
    if (ownerTotal && c.calcList.isEmpty()) {
        total = ownerTotal(c);
    } else {
        total = sumOfRows();
        // Rounded once, after summing: 0.1 + 0.2 shows 0.3.
        if (!c.calcList.isEmpty())
            total = roundTo(total, c.type->decimalLen());
    }
    c.totalValue = total;
    return total;
}

bool DataSumColumn::nextEndLine() const
{
    if (m_column->showTotal)
        return true;
    const std::vector<DataColumnPtr> &columns = m_footer.m_columns;
    if (m_index >= m_footer.m_count - 1)
        return false;
    // A list that moved on without the cells (before the grid's first layout) is read once the
    // footer has placed its cells again.
    const size_t at = size_t(m_index);
    if (at + 1 >= columns.size() || columns[at] != m_column)
        return false;
    return columns[at + 1]->showTotal;
}

void DataSumColumn::updateState()
{
    const DataColumn &c = *m_column;
    // An owner's total that is not a number stays the same total, not a change at every notification.
    m_total =
        update(m_total, nextTotal(), [](double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); });
    m_showTotal = update(m_showTotal, c.showTotal);
    m_endLine = update(m_endLine, nextEndLine());
    m_align = update(m_align, c.textAlign);
    const QString text = !c.showTotal      ? QString()
                         : c.totalFormatter ? c.totalFormatter(m_total)
                                            : c.formattedValueForType(QVariant(m_total));
    m_text = update(m_text, text);
}

void DataSumColumn::rebuild()
{
    m_footer.repaintCell(*this);
}

void DataSumColumn::paint(QPainter &painter, const QRectF &box, const QFont &font) const
{
    if (!m_endLine)
        return;
    const DataGridStyleConfig &style = stateManager().gridState().style();
    const Qt::LayoutDirection direction = stateManager().layoutState().textDirection;
    const DataEdge end = dataEndEdge(direction);
    drawDataEdge(painter, box, end, style.borderColor);
    if (!m_showTotal)
        return;
    // The text keeps the column's cell padding, as the column's cells do, so that neighbouring
    // totals never run together; it stands level with the label box, one row high.
    const QMarginsF pad = column()->cellPadding.value_or(style.defaultCellPadding);
    const QRectF row(box.left(), box.top(), box.width(), std::min(box.height(), style.rowHeight));
    const QRectF textBox = row.adjusted(pad.left(), 0, -pad.right(), 0);
    drawDataText(painter, textBox, m_text, font, dataTextColor(style.cellTextStyle),
                 dataTextAlignment(m_align, direction));
}

// ---- the footer row

// What the footer watches: the shown columns it has cells for, in display order.
class DataSumFooter::State : public DataStateWithChange
{
public:
    State(DataGridStateManager &stateManager, DataSumFooter &footer)
        : DataStateWithChange(stateManager), m_footer(footer)
    {
        initState();
    }
    ~State() override { dispose(); }

protected:
    void updateState() override
    {
        const ColumnState &cs = stateManager().columnState();
        const FilteredList<DataColumnPtr> &shown = cs.refColumns();
        // While the frozen parts show, their columns stand first and last.
        const std::vector<int> order = cs.columnIndexesByShowFrozen();
        std::vector<DataColumnPtr> &columns = m_footer.m_columns;
        // The same columns in the same places cost no copy of the list.
        bool same = columns.size() == order.size();
        for (size_t i = 0; same && i < order.size(); ++i)
            same = columns[i] == shown[order[i]];
        if (!same) {
            std::vector<DataColumnPtr> next;
            next.reserve(order.size());
            for (int i : order)
                next.push_back(shown[i]);
            columns = update(columns, std::move(next));
        }
        m_footer.m_count = update(m_footer.m_count, int(columns.size()));
    }
    void rebuild() override { m_footer.rebuildCells(); }

private:
    DataSumFooter &m_footer;
};

// The footer's controller in the grid's horizontal group, with the position it scrolls by. The
// user scrolls the body, never the footer; the group carries the footer along, clamped to its own
// extent.
class DataSumFooter::Scroll
{
public:
    Scroll(DataGridStateManager &g, QWidget &host)
    {
        DataGridScrollController *scroll = g.scrollState().scroll();
        if (!scroll)
            return;
        m_controller = scroll->horizontal.addAndGet();
        m_position = m_controller->attach(axis(g));
        QObject::connect(m_position, &DataScrollPosition::pixelsChanged, &host, [&host] { host.update(); });
    }
    double pixels() const
    {
        if (!m_position)
            return 0;
        return std::clamp(m_position->pixels(), m_position->minScrollExtent(), m_position->maxScrollExtent());
    }
    void applyDimensions(const DataGridStateManager &g, double viewport, double content)
    {
        if (!m_position)
            return;
        m_position->setAxisDirection(axis(g));
        m_position->applyViewportDimension(viewport);
        m_position->applyContentDimensions(0, std::max(0.0, content - viewport));
    }

private:
    static AxisDirection axis(const DataGridStateManager &g)
    {
        return g.layoutState().isLTR() ? AxisDirection::Right : AxisDirection::Left;
    }
    std::unique_ptr<LinkedScrollController> m_controller;
    DataScrollPosition *m_position = nullptr;
};

DataSumFooter::DataSumFooter(DataGridStateManager &stateManager, const DataGridLayoutDelegate &layout, QWidget *parent)
    : DataGridPart(parent), m_g(stateManager), m_layout(layout)
{
    // The footer paints its whole box; the grid under it need not be painted first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_footerRowScroll = std::make_unique<Scroll>(m_g, *this);
    m_state = std::make_unique<State>(m_g, *this);
    rebuildCells();
}

DataSumFooter::~DataSumFooter()
{
    // The controller leaves its group first; then the cells and the state stop listening.
    m_footerRowScroll.reset();
    m_ordered.clear();
    m_cells.clear();
    m_state.reset();
}

int DataSumFooter::rebuildCount() const
{
    return m_state->rebuildCount();
}

QSizeF DataSumFooter::measure(const QSizeF &maxSize) const
{
    const LayoutState &ls = m_g.layoutState();
    return QSizeF(maxSize.width(), std::min(maxSize.height(), ls.columnHeight() + ls.columnFilterHeight()));
}

void DataSumFooter::rebuildCells()
{
    std::map<DataKey, std::unique_ptr<DataSumColumn>> next;
    m_ordered.clear();
    m_ordered.reserve(m_columns.size());
    for (size_t i = 0; i < m_columns.size(); ++i) {
        const DataColumnPtr &column = m_columns[i];
        std::unique_ptr<DataSumColumn> cell;
        if (auto it = m_cells.find(column->key); it != m_cells.end()) {
            cell = std::move(it->second);
            m_cells.erase(it);
            cell->setIndex(int(i));
        } else {
            cell = std::make_unique<DataSumColumn>(m_g, *this, column, int(i));
        }
        m_ordered.push_back(cell.get());
        next.emplace(column->key, std::move(cell));
    }
    // Cells of columns that went stop listening here.
    m_cells = std::move(next);
    layoutCells();
    QWidget::update();
}

QRectF DataSumFooter::partBox(DataGridStackName rows) const
{
    const QRectF placed = m_layout.placed(rows);
    if (placed.isEmpty())
        return {};
    // Rounded as the grid rounds its parts' places, and seen from the footer.
    const double origin = m_layout.placed(DataGridStackName::Footer).left();
    const double left = qRound(placed.left()), right = qRound(placed.right());
    return QRectF(left - origin, 0, right - left, height());
}

void DataSumFooter::layoutCells()
{
    const LayoutState &ls = m_g.layoutState();
    const bool frozen = ls.showFrozenColumn();
    // Laid out by the cells it has: before the grid's first layout the column list may be ahead of them.
    std::vector<DataColumnPtr> columns[PartCount];
    m_parts.clear();
    m_parts.reserve(m_ordered.size());
    for (const DataSumColumn *c : m_ordered) {
        const DataColumnFrozen side = frozen ? c->column()->frozen : DataColumnFrozen::None;
        const Part part = side == DataColumnFrozen::Start ? StartPart
                          : side == DataColumnFrozen::End ? EndPart
                                                          : BodyPart;
        m_parts.push_back(part);
        columns[part].push_back(c->column());
    }
    DataChildRects partRects[PartCount];
    for (int part = 0; part < PartCount; ++part) {
        const ColumnsLayout layout(m_g, std::move(columns[part]));
        partRects[part] = layout.childRects();
        m_segments[part].contentWidth = layout.size().width();
    }
    // Each part's cells stand where its rows do; before the grid's first layout the body takes the
    // whole row.
    m_segments[StartPart].box = partBox(DataGridStackName::LeftFrozenRows);
    m_segments[EndPart].box = partBox(DataGridStackName::RightFrozenRows);
    m_segments[BodyPart].box = partBox(DataGridStackName::BodyRows);
    if (m_segments[BodyPart].box.isEmpty())
        m_segments[BodyPart].box = QRectF(0, 0, width(), height());

    m_rects.clear();
    m_rects.reserve(m_ordered.size());
    size_t next[PartCount] = {};
    m_endLead.reset();
    for (size_t i = 0; i < m_parts.size(); ++i) {
        const Part part = m_parts[i];
        if (part == EndPart && !m_endLead)
            m_endLead = i;
        m_rects.push_back(partRects[part][next[part]++]);
    }
    const QRectF divider = partBox(DataGridStackName::RightFrozenDivider);
    m_endLeadLine =
        m_endLead && !divider.isEmpty() ? QRectF(divider.left(), 0, 1, m_rects[*m_endLead].second.height()) : QRectF();
    applyScrollDimensions();
}

void DataSumFooter::relayout()
{
    // Column widths may have changed; the cells keep their state.
    layoutCells();
    QWidget::update();
}

void DataSumFooter::resizeEvent(QResizeEvent *)
{
    layoutCells();
}

void DataSumFooter::applyScrollDimensions()
{
    // Only the body's cells scroll, within the body's part.
    const Segment &body = m_segments[BodyPart];
    if (m_footerRowScroll)
        m_footerRowScroll->applyDimensions(m_g, body.box.width(), body.contentWidth);
}

double DataSumFooter::scrollPixels() const
{
    return m_footerRowScroll ? m_footerRowScroll->pixels() : 0;
}

QRectF DataSumFooter::viewRect(size_t index) const
{
    const Part part = m_parts[index];
    const QRectF &box = m_segments[part].box;
    const QRectF &r = m_rects[index].second;
    const double pixels = part == BodyPart ? scrollPixels() : 0;
    // Right to left a part's columns start at its right edge and scroll towards the left.
    if (m_g.layoutState().isRTL())
        return QRectF(box.right() - r.right() + pixels, r.top(), r.width(), r.height());
    return r.translated(box.left() - pixels, 0);
}

QRectF DataSumFooter::visibleRect(size_t index) const
{
    return viewRect(index).intersected(m_segments[m_parts[index]].box);
}

std::vector<const DataSumColumn *> DataSumFooter::cells() const
{
    return {m_ordered.begin(), m_ordered.end()};
}

const DataSumColumn *DataSumFooter::cell(const QString &field) const
{
    for (const DataSumColumn *c : m_ordered) {
        if (c->column()->field == field)
            return c;
    }
    return nullptr;
}

QRectF DataSumFooter::cellRect(const QString &field) const
{
    for (size_t i = 0; i < m_rects.size(); ++i) {
        if (m_rects[i].first == field)
            return viewRect(i);
    }
    return {};
}

void DataSumFooter::repaintCell(const DataSumColumn &cell)
{
    const size_t i = size_t(cell.index());
    if (i >= m_rects.size() || i >= m_ordered.size() || m_ordered[i] != &cell) {
        QWidget::update();
        return;
    }
    QRectF dirty = visibleRect(i);
    if (m_endLead == i && !m_endLeadLine.isEmpty())
        dirty = dirty.united(m_endLeadLine);
    if (!dirty.isEmpty())
        QWidget::update(dirty.toAlignedRect());
}

const QFont &DataSumFooter::font()
{
    const DataTextStyle &style = m_g.gridState().style().cellTextStyle;
    if (!m_hasFont || style.fontSize != m_fontStyle.fontSize || style.fontWeight != m_fontStyle.fontWeight) {
        m_font = dataTextFont(style);
        m_fontStyle = style;
        m_hasFont = true;
    }
    return m_font;
}

void DataSumFooter::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    const DataGridStyleConfig &style = m_g.gridState().style();
    const QRect dirty = event->rect();
    p.fillRect(dirty, style.gridBackgroundColor.isValid() ? style.gridBackgroundColor : palette().base().color());
    if (!m_g.gridState().configuration().enableSumFooter)
        return;
    const QFont &f = font();
    const size_t n = std::min(m_rects.size(), m_ordered.size());
    // A part's cells are seen only within the part: the body's scroll under neither frozen part.
    for (int part = 0; part < PartCount; ++part) {
        const QRectF area = m_segments[part].box.intersected(QRectF(dirty));
        if (area.isEmpty())
            continue;
        p.setClipRect(area);
        for (size_t i = 0; i < n; ++i) {
            if (m_parts[i] != part)
                continue;
            const QRectF box = viewRect(i);
            if (box.intersects(area))
                m_ordered[i]->paint(p, box, f);
        }
    }
    p.setClipping(false);
    if (m_endLead && *m_endLead < n && m_ordered[*m_endLead]->showsTotal() && m_endLeadLine.intersects(QRectF(dirty)))
        p.fillRect(m_endLeadLine, style.gridBorderColor);
}
