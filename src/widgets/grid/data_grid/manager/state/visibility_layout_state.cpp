#include "widgets/grid/data_grid/manager/state/visibility_layout_state.h"

#include "widgets/grid/data_grid/manager/data_grid_state_manager.h"

void VisibilityLayoutState::updateVisibilityLayout(bool notify)
{
    const FilteredList<DataColumnPtr> &columns = m_g.columnState().refColumns();
    if (columns.length() == 0)
        return;
    const bool showFrozen = m_g.layoutState().showFrozenColumn();
    // Before the grid was laid out at a real width nothing says the frozen parts do not fit (a
    // grid that loads its rows while hidden): they are kept until that width is known.
    const bool laidOut = m_g.layoutState().maxWidth().has_value();
    double left = 0, body = 0, right = 0;
    columns.forEach([&](const DataColumnPtr &c, int) {
        if (!showFrozen) {
            c->startPosition = body;
            body += c->width;
            // Once the frozen parts do not fit, the columns stay unfrozen for good.
            if (laidOut)
                c->frozen = DataColumnFrozen::None;
            return;
        }
        double &total = c->frozen == DataColumnFrozen::Start ? left : c->frozen == DataColumnFrozen::End ? right : body;
        c->startPosition = total;
        total += c->width;
    });
    m_g.scrollState().updateScrollViewport();
    if (notify && m_g.scrollState().scroll())
        m_g.scrollState().scroll()->horizontal.notifyListeners();
}
