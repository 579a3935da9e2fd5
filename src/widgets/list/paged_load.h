#pragma once

#include <optional>
#include <utility>

// The paging state of one list that loads its rows page by page. One load runs at a time; a
// reset asked for while a load runs (a new search text, an emptied box) is remembered, the
// latest only, and runs when that load ends, and the answer it overtakes is never shown. So the
// rows on screen always belong to the latest request, and fast typing sends one request per
// finished load instead of one per keystroke.
//
// An owner's load:
//     const std::optional<int> page = m_paging.start(reset);
//     if (!page) co_return;
//     if (reset) m_rows.clear();
//     auto answer = co_await fetch(*page);       // (return if the owner died meanwhile)
//     if (m_paging.arrived()) { m_paging.advance(answer.size()); m_rows.append(answer); }
//     if (m_paging.takeReset()) co_await load(true);
class PagedLoad
{
public:
    explicit PagedLoad(int pageSize = 20) : pageSize(pageSize) {}

    int pageSize;
    int pageNum = 1; // the next page to ask for
    bool noMore = false;
    bool loading = false;

    // Before asking a page: the page to ask for, or none when nothing is to be asked (a load runs:
    // a reset is then remembered; or the last page is in and this is no reset). A reset starts at
    // page 1 with noMore cleared; the owner empties its rows when start(true) answers a page.
    std::optional<int> start(bool reset)
    {
        if (loading) {
            if (reset)
                m_resetWanted = true;
            return std::nullopt;
        }
        if (reset) {
            pageNum = 1;
            noMore = false;
        } else if (noMore) {
            return std::nullopt;
        }
        loading = true;
        return pageNum;
    }

    // The answer is in: clears loading; false when a reset was asked for meanwhile, so that the
    // answer is stale and nothing of it may be shown.
    bool arrived()
    {
        loading = false;
        return !m_resetWanted;
    }

    // A shown answer held `received` rows (rows the owner then removes count too): the next page
    // follows, and below a full page the paging ends.
    void advance(int received)
    {
        pageNum += 1;
        noMore = received < pageSize;
    }

    // The rows of one answer a list can use: at most a page. A server that answers more than it
    // was asked for (200,000 rows to a page of 20) fills one page all the same, and the paging
    // goes on as after any full page. A list without pages (a size of 0) takes every row.
    template <class List> void keepPage(List &rows) const
    {
        if (pageSize > 0 && rows.size() > pageSize)
            rows.resize(pageSize);
    }

    // Whether a remembered reset is due; taken by this call, so the owner runs it once.
    bool takeReset() { return std::exchange(m_resetWanted, false); }

    // Whether a reset waits for the running load.
    bool resetWanted() const { return m_resetWanted; }

    // No load runs and none waits: the rows shown belong to the latest request. A caller whose
    // reset was held waits for this before it reads the rows.
    bool settled() const { return !loading && !m_resetWanted; }

private:
    bool m_resetWanted = false;
};
