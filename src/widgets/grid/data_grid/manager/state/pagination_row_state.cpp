/*
 * Cuts the row list into pages by setting a range on it, so that the rest of the grid sees just
 * the rows of one page.
 */
#include "widgets/grid/data_grid/manager/state/pagination_row_state.h"

#include "widgets/grid/data_grid/manager/data_grid_state_manager.h"

#include <algorithm>

int PaginationRowState::rowCountForPaging() const
{
    const FilteredList<DataRowPtr> &rows = m_g.rowState().refRows();
    // Counts rows after the filter but before the page range; counting the ranged rows would make
    // the page count depend on the page being shown.
    return rows.hasFilter() ? rows.filteredLength() : rows.originalLength();
}

int PaginationRowState::totalPage() const
{
    // Integer division rounded up: 81 rows give (81 + 39) / 40 = 3 pages, and 0 rows give 0.
    return (rowCountForPaging() + kPageSize - 1) / kPageSize;
}

bool PaginationRowState::isPaginated() const
{
    // No separate flag exists: the first setPage() sets a range and so turns paging on.
    return m_g.rowState().refRows().hasRange();
}

void PaginationRowState::setPage(int page, bool notify)
{
    m_page = page;
    const int n = rowCountForPaging();
    // The range runs from m_from up to m_to, cut at the row count: page 3 of 95 rows gives 80 and
    // 95.
    m_from = std::max(0, (page - 1) * kPageSize);
    m_to = std::min(page * kPageSize, n);
    FilteredListRange range;
    range.setRange(m_from, m_to);
    m_g.rowState().refRows().setFilterRange(range);
    // The current cell and the selection are dropped with the page, since their row indexes count
    // within the shown rows. Both go before the one notification below.
    m_g.cellState().clearCurrentCell();
    m_g.selectingState().clearCurrentSelecting(false);
    if (notify)
        m_g.notifyListeners();
}

void PaginationRowState::resetPage(bool notify)
{
    const int total = totalPage();
    int page = m_page;
    // Without rows the page becomes 0 and the range 0 to 0; the other branch brings it back to 1
    // once there are rows again.
    if (page > total)
        page = total;
    else if (page < 1 && total > 0)
        page = 1;
    setPage(page, notify);
}
