/*
 * Checks how the data grid turns queued events into changes of its state. A test fills in the
 * callbacks it needs, builds a grid, queues events with addEvent and then drives a manual clock,
 * which is what lets them be handled; asserting before the clock has run would see the state from
 * before the event. Throttled, debounced and animated behaviour is pinned to the millisecond by
 * moving that clock. The last two tests call the date and select pickers directly, without an
 * event, and check what reaches the cell and the submit callback.
 */
#include "grid_test_support.h"

#include "widgets/grid/data_grid/helper/filter_helper.h"

class EventManagerTest : public GridFixture
{
protected:
    // Queues a tap-up on one cell and has it handled before returning, so that a test can assert
    // straight after the call.
    void tap(int rowIdx, const QString &field)
    {
        // The column index comes from the first letter of the field, so "b" gives 1. This holds
        // for the one-letter lower-case fields that buildText creates in order.
        const int c = field.at(0).unicode() - 'a';
        element->eventManager()->addEvent(std::make_shared<DataGridCellGestureEvent>(
            DataGridGestureType::OnTapUp, QPointF(), cell(rowIdx, field), col(c), rowIdx));
        clock.runPosted();
    }
    QStringList log;
};

TEST_F(EventManagerTest, TwoScrollEventsFiveMillisecondsApartAreHandledOnce)
{
    buildText(30, 2);
    layout(800, 400);
    attachBody(5000);
    DataScrollPosition *h = bodyH->position();
    // 5 px from the right edge of the 800 px wide grid, near enough to start the edge scroll.
    const QPointF nearRight = QPointF(795, 10);
    element->eventManager()->addEvent(std::make_shared<DataGridScrollUpdateEvent>(nearRight));
    clock.runPosted();
    EXPECT_TRUE(h->isAnimating());
    bodyH->jumpTo(100); // stops the animation so that a second handled event would start one
    // 5 ms after the first event the same position is sent again. It is dropped, so the scroll
    // that jumpTo stopped does not start anew.
    clock.advance(5);
    element->eventManager()->addEvent(std::make_shared<DataGridScrollUpdateEvent>(nearRight));
    clock.runPosted();
    EXPECT_FALSE(h->isAnimating());
    // Now 12 ms have passed since the first event and 7 since the dropped one, which is enough for
    // the next event to pass.
    clock.advance(7);
    element->eventManager()->addEvent(std::make_shared<DataGridScrollUpdateEvent>(QPointF(400, 10)));
    // Started after queueing but before the event is handled, so that there is a running animation
    // for the third event to stop. Its point is in the middle of the grid and starts no scroll of
    // its own.
    bodyH->animateTo(300, 50, GridCurves::linear);
    clock.runPosted();
    EXPECT_FALSE(h->isAnimating()); // the third event was let through and stopped the scroll
}

TEST_F(EventManagerTest, EdgeScrollRunsAtHalfTheGridWidthASecondAndCarriesThePeers)
{
    buildText(30, 2);
    layout(800, 400);
    attachBody(5000);
    // A second member of the horizontal scroll group stands in for the titles. No view lays it
    // out, so its extent is set by hand to match the body's.
    auto titles = sm->scrollState().scroll()->horizontal.addAndGet();
    DataScrollPosition *t = titles->attach(AxisDirection::Right);
    t->applyContentDimensions(0, 5000);
    element->eventManager()->addEvent(std::make_shared<DataGridScrollUpdateEvent>(QPointF(795, 10)));
    clock.runPosted();
    clock.advance(6250); // 5000 px at 400 px a second: half-way, give or take a frame
    EXPECT_NEAR(bodyH->offset(), 2500, 400 * 0.016 + 1e-6);
    EXPECT_EQ(t->pixels(), bodyH->offset());
    // 12499 ms in total, one short of the 12500 ms that 5000 px take at 400 px a second. The next
    // millisecond must land exactly on the end.
    clock.advance(6249);
    EXPECT_LT(bodyH->offset(), 5000);
    clock.advance(1);
    EXPECT_EQ(bodyH->offset(), 5000);
    EXPECT_EQ(t->pixels(), 5000);
    EXPECT_FALSE(bodyH->position()->isAnimating());
}

TEST_F(EventManagerTest, FilterTypedInThreeKeystrokesRefiltersOnceAfterTheDebounce)
{
    buildText(2, 30);
    int filtered = 0;
    QObject::connect(sm, &DataGridStateManager::changed, [&] { ++filtered; });
    // The events are sent at 0, 100 and 200 ms, and the loop leaves the clock at 300 ms, 100 ms
    // after the last one. Each keystroke restarts the 300 ms wait, so the filter runs at 500 ms:
    // 199 more milliseconds are too few and one more is enough.
    for (const char *text : {"a", "a1", "a12"}) {
        element->eventManager()->addEvent(
            std::make_shared<DataGridChangeColumnFilterEvent>(col(0), DataFilterKind::Contains, QString(text)));
        clock.advance(100);
    }
    EXPECT_EQ(filtered, 0);
    clock.advance(199);
    EXPECT_EQ(filtered, 0);
    clock.advance(1);
    EXPECT_EQ(filtered, 1);
    // Of a0 to a29 only a12 contains the text of the last keystroke. A filter left from "a" or
    // "a1" would show more rows.
    EXPECT_EQ(sm->shownRowCount(), 1);
    EXPECT_EQ(text(0, "a"), "a12");
    // An empty text takes the column's filter row away instead of adding one that matches
    // everything.
    element->eventManager()->addEvent(
        std::make_shared<DataGridChangeColumnFilterEvent>(col(0), DataFilterKind::Contains, ""));
    clock.advance(300);
    EXPECT_TRUE(sm->filteringRowState().filterRows().empty());
    EXPECT_FALSE(sm->filteringRowState().hasFilter());
    EXPECT_EQ(sm->shownRowCount(), 30);
}

TEST_F(EventManagerTest, TapOnAnotherCellReportsTheTapFirstThenSelectsAndEdits)
{
    settings.callbacks.onCellTap = [this](const DataGridOnCellTapEvent &) { log << "tap"; };
    settings.callbacks.onSelectedCell = [this](const DataGridOnSelectedCellEvent &) { log << "selectedCell"; };
    buildText(2, 2);
    tap(1, "b");
    EXPECT_EQ(log, (QStringList{"tap", "selectedCell"}));
    EXPECT_TRUE(sm->editingState().isEditing());
    EXPECT_TRUE(sm->focusState().keepFocus());
    log.clear();
    // A second tap on the cell already in editing reports both callbacks again and does not end
    // the editing.
    tap(1, "b");
    EXPECT_EQ(log, (QStringList{"tap", "selectedCell"}));
    EXPECT_TRUE(sm->editingState().isEditing());
}

TEST_F(EventManagerTest, SelectModeNeedsTwoTapsSelectWithOneTapOne)
{
    int selected = 0;
    settings.callbacks.onSelected = [&](const DataGridOnSelectedEvent &e) {
        ++selected;
        EXPECT_TRUE(e.row);
    };
    buildText(2, 3, DataGridMode::Select);
    // In Select mode the first tap on a row reports no selection; the second tap on the same row
    // does.
    tap(2, "a");
    EXPECT_EQ(selected, 0);
    tap(2, "a");
    EXPECT_EQ(selected, 1);
    // The grid is built anew in the other mode while the counter runs on, so 2 means one more
    // selection from a single tap.
    buildText(2, 3, DataGridMode::SelectWithOneTap);
    tap(1, "a");
    EXPECT_EQ(selected, 2);
    EXPECT_FALSE(sm->editingState().isEditing());
}

TEST_F(EventManagerTest, CtrlTapTogglesRowsInSelectMode)
{
    buildText(2, 3, DataGridMode::Select);
    sm->selectingState().setSelectingMode(DataGridSelectingMode::Row);
    // A plain tap comes first, so that the ctrl taps on row 2 act on a row other than the one
    // tapped last.
    tap(0, "a");
    // The ctrl state is set directly in the keyboard state, as no key event is sent. It stays set
    // for both following taps: the first selects the row, the second takes it out again.
    sm->keyboardState().keyPressed.ctrl = true;
    tap(2, "a");
    EXPECT_TRUE(sm->selectingState().isSelectedRow(row(2)->key()));
    tap(2, "a");
    EXPECT_FALSE(sm->selectingState().isSelectedRow(row(2)->key()));
}

TEST_F(EventManagerTest, OtherGesturesOnlyCallTheirCallback)
{
    int secondary = 0;
    settings.callbacks.onRowSecondaryTap = [&](const DataGridOnRowSecondaryTapEvent &e) {
        ++secondary;
        EXPECT_EQ(e.offset, QPointF(5, 6));
    };
    buildText(2, 2);
    // Both gestures are queued before the clock runs. No double-tap callback is set, so just the
    // secondary tap is counted, and neither gesture makes the tapped cell current.
    for (auto g : {DataGridGestureType::OnDoubleTap, DataGridGestureType::OnSecondaryTap})
        element->eventManager()->addEvent(
            std::make_shared<DataGridCellGestureEvent>(g, QPointF(5, 6), cell(0, "a"), col(0), 0));
    clock.runPosted();
    EXPECT_EQ(secondary, 1);
    EXPECT_EQ(sm->cellState().currentCell(), nullptr);
}

TEST_F(EventManagerTest, DownAtTheLastRowScrollsToTheEndAndLateListenersMissEarlierEvents)
{
    buildText(2, 3);
    attachBody(5000, 640);
    int seen = 0;
    // Column 0, row 2 is in the last of the three rows, so a move down has no cell to go to. The
    // body scrolls to its largest vertical offset instead, the 640 given to attachBody.
    element->eventManager()->addEvent(
        std::make_shared<DataGridCannotMoveCurrentCellEvent>(DataGridCellPosition{0, 2}, DataMoveDirection::Down));
    // Added after the event was queued but before it is handled: a listener must not receive
    // events older than itself.
    element->eventManager()->listener([&](const DataGridEventPtr &) { ++seen; });
    clock.runPosted();
    EXPECT_EQ(sm->scrollState().scroll()->verticalOffset(), 640);
    EXPECT_EQ(seen, 0);
}

TEST_F(EventManagerTest, DroppedRowsMove)
{
    buildText(1, 4);
    // Kept as a pointer, so that the check below proves the same row object moved to index 2 and
    // not a copy of it.
    DataRowPtr first = row(0);
    element->eventManager()->addEvent(std::make_shared<DataGridDragRowsEvent>(std::vector<DataRowPtr>{first}, 2));
    clock.runPosted();
    EXPECT_EQ(row(2), first);
}

#include "widgets/grid/data_grid/helper/data_column_pickers.h"

TEST_F(EventManagerTest, DatePickWritesThePatternTellsTheOwnerAndMovesRight)
{
    QVariantList submittedValues;
    settings.callbacks.onCellSubmitted = [&](const DataGridOnCellSubmittedEvent &e) { submittedValues << e.value; };
    auto date = DataColumn::make("D", "d", std::make_shared<DataColumnTypeDate>("yyyy-MM-dd"));
    auto next = DataColumn::make("N", "n", DataColumnType::text());
    build({date, next}, {DataRow::make({DataCell("d", QString()), DataCell("n", QString())}),
                         DataRow::make({DataCell("d", QStringLiteral("x")), DataCell("n", QString())})});
    // Passed in as today, so the result does not depend on the day the test runs.
    const QDate today(2026, 1, 1);
    // An empty cell gives no starting date, yet the cell goes into editing, which pickDate then
    // relies on: it is told the date but not the cell.
    EXPECT_FALSE(DataColumnPickers::openDateDialog(*sm, cell(0, "d"), today).has_value());
    EXPECT_TRUE(sm->editingState().isEditing());
    DataColumnPickers::pickDate(*sm, QDate(2024, 3, 5));
    EXPECT_EQ(text(0, "d"), "2024-03-05");
    EXPECT_EQ(submittedValues.last(), QVariant(QStringLiteral("2024-03-05")));
    EXPECT_EQ(sm->cellState().currentColumnField(), "n");
    // Written after the grid was built, so the text stays as it is. It does not fit yyyy-MM-dd,
    // and the dialog falls back to today.
    cell(1, "d")->setValue(QStringLiteral("5.3.2024")); // preparation made the unreadable text empty
    EXPECT_EQ(DataColumnPickers::openDateDialog(*sm, cell(1, "d"), today), today);
}

TEST_F(EventManagerTest, SelectItemIsHandedToTheOwnerWithoutWritingTheCell)
{
    QVariant chosen;
    settings.callbacks.onCellSubmitted = [&](const DataGridOnCellSubmittedEvent &e) { chosen = e.value; };
    buildText(2, 2);
    // Without a callback that fetches the list there is nothing to open, and the call returns
    // false.
    EXPECT_FALSE(DataColumnPickers::openSelectList(*sm, cell(0, "a")));
    // A coroutine that finishes at once with no items. Having the callback is enough for the list
    // to open.
    sm->gridState().setOnGetSelectColumnListCallback(
        [](const DataColumnPtr &) -> QCoro::Task<QList<QVariantMap>> { co_return QList<QVariantMap>{}; });
    ASSERT_TRUE(DataColumnPickers::openSelectList(*sm, cell(1, "a")));
    // The chosen item goes whole to the submit callback as a map. The cell keeps its text, so
    // writing it is left to the owner.
    DataColumnPickers::chooseSelectItem(*sm, QVariantMap{{"name", "red"}});
    EXPECT_EQ(chosen.toMap().value("name"), "red");
    EXPECT_EQ(text(1, "a"), "a1");
}
