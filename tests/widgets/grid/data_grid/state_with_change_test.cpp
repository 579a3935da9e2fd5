#include "grid_test_support.h"

#include "widgets/grid/data_grid/ui/data_state_with_change.h"

namespace {
// A part that shows the loading mark and the number of shown rows.
class Probe : public DataStateWithChange
{
public:
    explicit Probe(DataGridStateManager &g) : DataStateWithChange(g) { initState(); }
    ~Probe() override { dispose(); }
    int updates = 0;
    std::optional<int> absent; // watched through the optional overload; never set
    bool watchAbsent = false;

protected:
    void updateState() override
    {
        ++updates;
        m_loading = update(m_loading, stateManager().layoutState().showLoading());
        m_rows = update(m_rows, stateManager().shownRowCount());
        if (watchAbsent)
            absent = update(absent, std::optional<int>());
    }
    void rebuild() override {}

private:
    bool m_loading = false;
    int m_rows = 0;
};
} // namespace

class StateWithChangeTest : public GridFixture
{
};

TEST_F(StateWithChangeTest, ReadsOnEveryNotificationAndRebuildsOnlyOnADifference)
{
    buildText(2, 3);
    layout(800, 400);
    Probe p(*sm);
    EXPECT_EQ(p.updates, 1);
    EXPECT_EQ(p.rebuildCount(), 0); // made from the values it read

    sm->notifyListeners();
    EXPECT_EQ(p.updates, 2);
    EXPECT_EQ(p.rebuildCount(), 0);

    sm->layoutState().setShowLoading(true);
    EXPECT_EQ(p.rebuildCount(), 1);
    sm->notifyListeners();
    EXPECT_EQ(p.rebuildCount(), 1);
}

TEST_F(StateWithChangeTest, NothingRebuildsBeforeTheFirstLayoutAndTheFlagWaits)
{
    buildText(2, 3);
    Probe p(*sm);
    sm->layoutState().setShowLoading(true);
    sm->rowState().appendRows(textRows(*settings.columns, 1, 3));
    EXPECT_EQ(p.rebuildCount(), 0);
    layout(800, 400);
    sm->notifyListeners(); // nothing new, but the change seen before the layout is still pending
    EXPECT_EQ(p.rebuildCount(), 1);
    sm->notifyListeners();
    EXPECT_EQ(p.rebuildCount(), 1);
}

TEST_F(StateWithChangeTest, AnAbsentOldValueCountsAsAChangeEvenAgainstAbsent)
{
    buildText(1, 1);
    layout(800, 400);
    Probe p(*sm);
    p.watchAbsent = true;
    sm->notifyListeners();
    sm->notifyListeners();
    EXPECT_EQ(p.rebuildCount(), 2);
}
