/*
 * Turns lists of columns or group pairs into strip sizes and child boxes. A running x starts at 0
 * and each child begins where the one before it ended, in list order. Heights come from the layout
 * state at each call, so no computed size is kept.
 */
#include "widgets/grid/data_grid/ui/data_columns_layout.h"

#include "widgets/grid/data_grid/manager/data_grid_state_manager.h"

// Pointers in the list must not be null; an empty list gives 0.
double dataColumnsWidth(const std::vector<DataColumnPtr> &columns)
{
    double w = 0;
    for (const DataColumnPtr &c : columns)
        w += c->width;
    return w;
}

// The state manager is held by reference and must outlive the delegate. showGroups is fixed here,
// so switching groups on or off takes a new delegate.
MainColumnLayoutDelegate::MainColumnLayoutDelegate(const DataGridStateManager &stateManager,
                                                   std::vector<DataColumnPtr> columns,
                                                   std::vector<DataColumnGroupPair> pairs, bool showGroups)
    : m_g(stateManager), m_columns(std::move(columns)), m_pairs(std::move(pairs)), m_showGroups(showGroups)
{
}

double MainColumnLayoutDelegate::totalTitleHeight() const
{
    const LayoutState &ls = m_g.layoutState();
    const double groups = m_showGroups ? ls.columnGroupHeight() : 0;
    return groups + ls.columnHeight() + ls.columnFilterHeight();
}

QSizeF MainColumnLayoutDelegate::size() const
{
    // Sums the columns even while groups are shown, so the pairs must cover the same columns for
    // their boxes to fill the strip.
    return QSizeF(dataColumnsWidth(m_columns), totalTitleHeight());
}

DataChildRects MainColumnLayoutDelegate::childRects() const
{
    DataChildRects out;
    const double h = totalTitleHeight();
    double x = 0;
    if (m_showGroups) {
        out.reserve(m_pairs.size());
        for (const DataColumnGroupPair &p : m_pairs) {
            const double w = p.width();
            out.emplace_back(p.key, QRectF(x, 0, w, h));
            x += w;
        }
        return out;
    }
    out.reserve(m_columns.size());
    for (const DataColumnPtr &c : m_columns) {
        out.emplace_back(c->field, QRectF(x, 0, c->width, h));
        // Widths 100 and 80 give boxes at x 0 and 100.
        x += c->width;
    }
    return out;
}

ColumnsLayout::ColumnsLayout(const DataGridStateManager &stateManager, std::vector<DataColumnPtr> columns)
    : m_g(stateManager), m_columns(std::move(columns))
{
}

double ColumnsLayout::height() const
{
    // Leaves out the group band even while groups are shown.
    return m_g.layoutState().columnHeight() + m_g.layoutState().columnFilterHeight();
}

QSizeF ColumnsLayout::size() const
{
    return QSizeF(dataColumnsWidth(m_columns), height());
}

DataChildRects ColumnsLayout::childRects() const
{
    DataChildRects out;
    out.reserve(m_columns.size());
    const double h = height();
    double x = 0;
    for (const DataColumnPtr &c : m_columns) {
        out.emplace_back(c->field, QRectF(x, 0, c->width, h));
        x += c->width;
    }
    return out;
}
