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
    m_text = update(m_text, c.showTotal ? c.formattedValueForType(QVariant(m_total)) : QString());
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

// What the footer watches: the shown columns it has cells for.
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
        const FilteredList<DataColumnPtr> &shown = stateManager().columnState().refColumns();
        std::vector<DataColumnPtr> &columns = m_footer.m_columns;
        // The same columns in the same places cost no copy of the list.
        bool same = int(columns.size()) == shown.length();
        for (int i = 0; same && i < shown.length(); ++i)
            same = columns[size_t(i)] == shown[i];
        if (!same)
            columns = update(columns, shown.toVector());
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

DataSumFooter::DataSumFooter(DataGridStateManager &stateManager, QWidget *parent)
    : DataGridPart(parent), m_g(stateManager)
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

void DataSumFooter::layoutCells()
{
    // Laid out by the cells it has: before the grid's first layout the column list may be ahead of them.
    std::vector<DataColumnPtr> columns;
    columns.reserve(m_ordered.size());
    for (const DataSumColumn *c : m_ordered)
        columns.push_back(c->column());
    const ColumnsLayout layout(m_g, std::move(columns));
    m_rects = layout.childRects();
    m_contentWidth = layout.size().width();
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
    applyScrollDimensions();
}

void DataSumFooter::applyScrollDimensions()
{
    if (m_footerRowScroll)
        m_footerRowScroll->applyDimensions(m_g, width(), m_contentWidth);
}

double DataSumFooter::scrollPixels() const
{
    return m_footerRowScroll ? m_footerRowScroll->pixels() : 0;
}

QRectF DataSumFooter::viewRect(const QRectF &contentRect) const
{
    const double pixels = scrollPixels();
    // Right to left the row starts at the right edge and scrolls towards the left.
    if (m_g.layoutState().isRTL())
        return QRectF(width() - contentRect.right() + pixels, contentRect.top(), contentRect.width(),
                      contentRect.height());
    return contentRect.translated(-pixels, 0);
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
    for (const auto &[id, r] : m_rects) {
        if (id == field)
            return viewRect(r);
    }
    return {};
}

void DataSumFooter::repaintCell(const DataSumColumn &cell)
{
    const size_t i = size_t(cell.index());
    if (i < m_rects.size() && i < m_ordered.size() && m_ordered[i] == &cell)
        QWidget::update(viewRect(m_rects[i].second).toAlignedRect());
    else
        QWidget::update();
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
    for (size_t i = 0; i < n; ++i) {
        const QRectF box = viewRect(m_rects[i].second);
        if (box.intersects(dirty))
            m_ordered[i]->paint(p, box, f);
    }
}
