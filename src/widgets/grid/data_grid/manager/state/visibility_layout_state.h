#pragma once

class DataGridStateManager;

// Places the shown columns inside their parts (left frozen, body, right frozen).
class VisibilityLayoutState
{
public:
    explicit VisibilityLayoutState(DataGridStateManager &grid) : m_g(grid) {}
    void updateVisibilityLayout(bool notify = false);

private:
    DataGridStateManager &m_g;
};
