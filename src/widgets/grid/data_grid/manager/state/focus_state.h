/*
 * Holds the grid's focus node and the flag that says whether the grid wants focus, which together
 * decide hasFocus().
 */
#pragma once

#include "widgets/grid/data_grid/model/data_column.h"

class DataGridStateManager;
class DataFocusNode;

class FocusState
{
public:
    explicit FocusState(DataGridStateManager &grid) : m_g(grid) {}

    bool keepFocus() const { return m_keepFocus; }
    DataFocusNode *gridFocusNode() const { return m_node; }
    void setGridFocusNode(DataFocusNode *node) { m_node = node; }
    void setKeepFocus(bool flag, bool notify = true);
    bool hasFocus() const;
    void nextFocusOfColumnFilter(const DataColumn &column, bool reversed = false);

private:
    DataGridStateManager &m_g;
    /* Never deleted here and null until the setter is called, so uses test it first. */
    DataFocusNode *m_node = nullptr;
    bool m_keepFocus = false;
};
