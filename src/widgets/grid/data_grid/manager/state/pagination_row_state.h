/*
 * Declares the paging state, whose fixed page size RowState also uses to turn an index on the
 * shown page into one in the whole list.
 */
#pragma once

class DataGridStateManager;

class PaginationRowState
{
public:
    static constexpr int kPageSize = 40;
    explicit PaginationRowState(DataGridStateManager &grid) : m_g(grid) {}

    int page() const { return m_page; }
    int pageSize() const { return kPageSize; }
    int pageRangeFrom() const { return m_from; }
    int pageRangeTo() const { return m_to; }
    int totalPage() const;
    bool isPaginated() const;
    void setPage(int page, bool notify = true);
    void resetPage(bool notify = true);

private:
    int rowCountForPaging() const;
    DataGridStateManager &m_g;
    /* Pages count from 1; 0 stands for a list without rows after resetPage(). */
    int m_page = 1;
    int m_from = 0;
    /* End of the range, one past the last row of a full page. */
    int m_to = kPageSize;
};
