#include "rows_test_support.h"

#include "widgets/grid/data_grid/helper/filter_helper.h"
#include "widgets/theme/icon_font.h"

#include <QLabel>
#include <QLineEdit>

#include <set>

using N = DataGridStackName;

class BodyRowsTest : public RowsFixture
{
protected:
    static std::set<DataBaseCell *> cellsOf(DataBaseRow *r)
    {
        const auto v = r->cells();
        return std::set<DataBaseCell *>(v.begin(), v.end());
    }
    // Every built row with its cells, by row index.
    std::map<int, std::pair<DataBaseRow *, std::set<DataBaseCell *>>> snapshot() const
    {
        std::map<int, std::pair<DataBaseRow *, std::set<DataBaseCell *>>> out;
        for (DataBaseRow *r : body()->builtRows())
            out[r->rowIdx()] = {r, cellsOf(r)};
        return out;
    }
};

// 200 columns of 100 in an 800-wide body: each row builds the nine columns meeting the window,
// and only the rows that can be seen exist, however many rows the grid has.
TEST_F(BodyRowsTest, OnlyVisibleRowsAndTheirVisibleCellsAreBuilt)
{
    showText(200, 2000, 100, 800, 400);
    ASSERT_EQ(body()->width(), 800);
    const int visible = int(std::floor(body()->height() / 31.0)) + 1;
    const auto before = snapshot();
    ASSERT_EQ(int(before.size()), visible);
    EXPECT_EQ(before.begin()->first, 0);
    EXPECT_EQ(body()->rowsMade(), visible);
    for (const auto &[idx, built] : before) {
        SCOPED_TRACE(idx);
        ASSERT_EQ(built.second.size(), 9u);
        EXPECT_EQ(built.first->cellsMade(), 9);
        EXPECT_TRUE(built.first->cellByField("a"));
        EXPECT_TRUE(built.first->cellByField("i"));
        EXPECT_FALSE(built.first->cellByField("j"));
    }

    // Within the built range: nothing is built, nothing removed, every part keeps its identity.
    jumpH(50);
    EXPECT_EQ(snapshot(), before);
    for (const auto &[idx, built] : before)
        EXPECT_EQ(built.first->cellsMade(), 9);

    // Past the last built cell's end: one cell enters, one leaves, the rest stay.
    jumpH(120);
    for (const auto &[idx, built] : snapshot()) {
        SCOPED_TRACE(idx);
        EXPECT_EQ(built.first, before.at(idx).first);
        EXPECT_EQ(built.first->cellsMade(), 10);
        EXPECT_FALSE(built.first->cellByField("a"));
        EXPECT_TRUE(built.first->cellByField("j"));
        EXPECT_EQ(built.second.size(), 9u);
    }

    // Down by five rows: five rows enter, five leave; the rows that stay are the same parts.
    jumpV(5 * 31);
    const auto after = snapshot();
    EXPECT_EQ(after.begin()->first, 5);
    EXPECT_EQ(int(after.size()), visible);
    EXPECT_EQ(body()->rowsMade(), visible + 5);
    for (int i = 5; i < visible; ++i)
        EXPECT_EQ(after.at(i).first, before.at(i).first);
    EXPECT_EQ(body()->rowPart(0), nullptr);
}

TEST_F(BodyRowsTest, RowsKeepTheirPartsWhenRowsAreAddedAboveAndTheListIsWatchedWithoutACopy)
{
    showText(3, 50, 100, 800, 400);
    DataBaseRow *second = body()->rowPart(1);
    ASSERT_TRUE(second);
    const DataRowPtr secondRow = row(1);
    const int made = body()->rowsMade();
    sm->rowState().insertRows(0, textRows(textColumns(3, 100), 2, 100));
    settle();
    // The same row moved down two places; it was not built again.
    EXPECT_EQ(body()->rowPart(3), second);
    EXPECT_EQ(second->row(), secondRow);
    EXPECT_EQ(second->rowIdx(), 3);
    EXPECT_EQ(body()->rowsMade(), made + 2);
    EXPECT_EQ(second->cellByField("a")->rowIdx(), 3);
}

TEST_F(BodyRowsTest, TheTrailingItemShowsLoadingCountEmptyViewAndTheCloseFilterButton)
{
    struct Case
    {
        const char *name;
        DataGridMode mode;
        int rows;
        bool loading;
        bool lastPage;
        bool filter;
        bool emptyView;
        DataBodyRows::Trailing first;
        QString count;
    };
    const QString none;
    const Case cases[] = {
        {"select without rows", DataGridMode::Select, 0, false, false, false, false, DataBodyRows::Trailing::Count,
         QStringLiteral("  共0条数据")},
        {"select with rows", DataGridMode::Select, 3, false, false, false, false, DataBodyRows::Trailing::Count,
         QStringLiteral("  共3条数据")},
        {"loading", DataGridMode::Normal, 3, true, false, false, false, DataBodyRows::Trailing::Loading, none},
        {"loading in select mode", DataGridMode::Select, 3, true, false, false, false, DataBodyRows::Trailing::Loading,
         none},
        {"loading after the last page", DataGridMode::Normal, 3, true, true, false, false,
         DataBodyRows::Trailing::Nothing, none},
        {"loading after the last page in select mode", DataGridMode::Select, 0, true, true, false, false,
         DataBodyRows::Trailing::Count, QStringLiteral("  共0条数据")},
        {"no rows with an empty view", DataGridMode::Normal, 0, false, false, false, true,
         DataBodyRows::Trailing::EmptyView, none},
        {"rows with an empty view", DataGridMode::Normal, 2, false, false, false, true, DataBodyRows::Trailing::Nothing,
         none},
        {"no rows without an empty view", DataGridMode::Normal, 0, false, false, true, false,
         DataBodyRows::Trailing::Nothing, none},
        {"filter row", DataGridMode::Normal, 2, false, false, true, false, DataBodyRows::Trailing::Nothing, none},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QLabel *empty = c.emptyView ? new QLabel(QStringLiteral("没有需要核销的单据")) : nullptr;
        showText(3, c.rows, 100, 800, 300, c.mode, empty);
        sm->layoutState().setLastPage(c.lastPage);
        sm->layoutState().setShowLoading(c.loading);
        sm->layoutState().setShowColumnFilter(c.filter);
        settle();
        DataBodyRows *b = body();
        EXPECT_EQ(b->trailing(), c.first);
        if (c.first == DataBodyRows::Trailing::Count)
            EXPECT_EQ(b->countText(), c.count);
        const bool loading = c.first == DataBodyRows::Trailing::Loading;
        EXPECT_EQ(b->spinner() && b->spinner()->isVisible(), loading);
        if (loading) {
            EXPECT_EQ(b->loadingText(), QStringLiteral("加载中..."));
            EXPECT_EQ(b->spinner()->size(), QSize(18, 18));
            EXPECT_EQ(b->spinner()->stroke(), 2);
            EXPECT_EQ(b->spinner()->color(), QColor::fromRgba(0xFFEEA300));
            // The ring stands in the trailing item, after the last row.
            EXPECT_GE(b->spinner()->y(), c.rows * 31);
            EXPECT_LT(b->spinner()->y(), (c.rows + 1) * 31);
        }
        EXPECT_EQ(empty && empty->isVisible(), c.first == DataBodyRows::Trailing::EmptyView);
        if (c.first == DataBodyRows::Trailing::EmptyView)
            EXPECT_TRUE(b->isAncestorOf(empty));
        EXPECT_EQ(b->closeFilterButton() && b->closeFilterButton()->isVisible(), c.filter);
        window.reset();
        QCoreApplication::processEvents();
    }
}

TEST_F(BodyRowsTest, TheCloseFilterButtonHidesTheFilterRowAndDropsTheShownColumnsFilters)
{
    showText(3, 5, 100, 800, 400);
    sm->layoutState().setShowColumnFilter(true);
    // A filter on a shown column, and one over all columns, which is no column's own.
    sm->filteringRowState().setFilterWithFilterRows(
        {FilterHelper::createFilterRow(QStringLiteral("a"), DataFilterKind::Contains, QStringLiteral("a1")),
         FilterHelper::createFilterRow(std::nullopt, DataFilterKind::Contains, QStringLiteral("b"))});
    settle();
    ASSERT_EQ(sm->shownRowCount(), 1);
    ExIconButton *button = body()->closeFilterButton();
    ASSERT_TRUE(button && button->isVisible());
    auto *label = qobject_cast<QLabel *>(button->textWidget());
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), QStringLiteral("关闭复合筛选"));
    EXPECT_EQ(button->params().padding, QMargins(3, 3, 3, 3));
    EXPECT_EQ(button->params().margin, QMargins(10, 0, 10, 0));
    // Right after the last row.
    EXPECT_GE(button->y(), 31);
    EXPECT_LT(button->y(), 62);

    QTest::mouseClick(button, Qt::LeftButton, {}, button->faceRect().center());
    settle();
    EXPECT_FALSE(sm->layoutState().showColumnFilter());
    ASSERT_EQ(sm->filteringRowState().filterRows().size(), 1u);
    EXPECT_EQ(sm->filteringRowState().filterRows().front()->cell(FilterHelper::filterFieldColumn())->value(),
              FilterHelper::filterFieldAllColumns());
    EXPECT_EQ(sm->shownRowCount(), 5);
    EXPECT_FALSE(button->isVisible());
}

TEST_F(BodyRowsTest, TheLeftFrozenPartEndsWithTheUntranslatedAddButton)
{
    int added = 0;
    settings.callbacks.onAddRow = [&] { ++added; };
    auto cols = textColumns(4, 100);
    cols[0]->frozen = DataColumnFrozen::Start;
    cols[3]->frozen = DataColumnFrozen::End;
    show(cols, textRows(cols, 2), 800, 300);
    ASSERT_TRUE(leftRows());
    ExIconButton *add = static_cast<DataLeftFrozenRows *>(leftRows())->addButton();
    ASSERT_TRUE(add && add->isVisible());
    EXPECT_EQ(add->params().icon, 0xE622);
    EXPECT_EQ(add->params().iconSize, 18);
    EXPECT_EQ(add->params().tooltip, QStringLiteral("添加"));
    EXPECT_EQ(add->params().padding, QMargins());
    EXPECT_EQ(add->params().margin, QMargins());
    EXPECT_TRUE(IconFont::has(0xE622));
    // Centred in a row-high box after the last row, as wide as the part's first column.
    EXPECT_NEAR(add->geometry().center().x(), 50, 1);
    EXPECT_NEAR(add->geometry().center().y(), 2 * 31 + 15, 1);
    QTest::mouseClick(add, Qt::LeftButton, {}, add->faceRect().center());
    EXPECT_EQ(added, 1);
    // The right frozen part's trailing item is empty; all three lists scroll alike.
    ASSERT_TRUE(rightRows());
    EXPECT_TRUE(rightRows()->findChildren<ExIconButton *>().isEmpty());
}

TEST_F(BodyRowsTest, NoAddButtonWithoutTheOwnersCallback)
{
    auto cols = textColumns(3, 100);
    cols[0]->frozen = DataColumnFrozen::Start;
    show(cols, textRows(cols, 2), 800, 300);
    ASSERT_TRUE(leftRows());
    EXPECT_EQ(static_cast<DataLeftFrozenRows *>(leftRows())->addButton(), nullptr);
}

// The press is judged in the body's own coordinates, with the scroll offset and the row pitch.
TEST_F(BodyRowsTest, ARightPressBelowTheRowsGoesToTheOwnersCallback)
{
    std::vector<DataGridOnRowSecondaryTapEvent> taps;
    settings.callbacks.onRowSecondaryTap = [&](const DataGridOnRowSecondaryTapEvent &e) { taps.push_back(e); };
    showText(3, 30, 100, 800, 400);
    sm->cellState().setCurrentCell(row(4)->cell("b"), 4);
    const double max = sm->scrollState().scroll()->maxScrollVertical();
    ASSERT_GT(max, 0);
    jumpV(max);
    ASSERT_EQ(vOffset(), max);
    // Row 29 ends at 30 × 31 in the content.
    const int boundary = int(30 * 31 - max);
    taps.clear();
    press(body(), QPoint(50, boundary - 1), Qt::RightButton); // the last row: the cell's own right click
    release(body(), QPoint(50, boundary - 1), Qt::RightButton);
    settle();
    ASSERT_EQ(taps.size(), 1u);
    EXPECT_EQ(taps[0].row, row(29));
    taps.clear();
    press(body(), QPoint(50, boundary + 2), Qt::RightButton);
    release(body(), QPoint(50, boundary + 2), Qt::RightButton);
    settle();
    ASSERT_EQ(taps.size(), 1u);
    // Below the rows: the current row and cell, at the press.
    EXPECT_EQ(taps[0].row, row(4));
    EXPECT_EQ(taps[0].cell, row(4)->cell("b"));
    EXPECT_EQ(taps[0].offset, QPointF(body()->mapToGlobal(QPoint(50, boundary + 2))));
    // A left press there is nothing.
    taps.clear();
    click(body(), QPoint(50, boundary + 2));
    settle();
    EXPECT_TRUE(taps.empty());
}

TEST_F(BodyRowsTest, ARightPressBelowTheRowsWithoutTheCallbackDoesNothing)
{
    GestureLog log;
    showText(3, 3, 100, 800, 400);
    log.attach(*sm);
    click(body(), QPoint(50, 200), Qt::RightButton);
    settle();
    EXPECT_TRUE(log.entries.empty());
    EXPECT_EQ(sm->cellState().currentCell(), nullptr);
}

TEST_F(BodyRowsTest, AWheelTurnGivesTheGridACurrentCellAndMovesItOnlyInTheNormalMode)
{
    struct Case
    {
        const char *name;
        DataGridMode mode;
        std::vector<int> rowAfterEachTurn; // turns: down, down, up
    };
    const Case cases[] = {
        {"normal", DataGridMode::Normal, {1, 2, 1}},
        {"select", DataGridMode::Select, {0, 0, 0}},
        {"select with one tap", DataGridMode::SelectWithOneTap, {0, 0, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        showText(3, 40, 100, 800, 400, c.mode);
        // The select modes make the first cell current after the first frame; start without one.
        sm->cellState().clearCurrentCell();
        const QPoint at(50, 50);
        const int turns[] = {-120, -120, 120};
        for (size_t i = 0; i < 3; ++i) {
            wheel(body(), at, turns[i]);
            clock.advance(5);
            ASSERT_TRUE(sm->cellState().currentCell());
            EXPECT_EQ(sm->cellState().currentCellPosition()->rowIdx, c.rowAfterEachTurn[i]) << "turn " << i;
            EXPECT_EQ(sm->cellState().currentCell()->field(), "a");
        }
        // The body scrolled as usual: two turns down, one up.
        EXPECT_GT(vOffset(), 0);
        window.reset();
        QCoreApplication::processEvents();
    }
}

TEST_F(BodyRowsTest, AWheelTurnScrollsTheBodyAndTheFrozenRowsTogether)
{
    auto cols = textColumns(4, 100);
    cols[0]->frozen = DataColumnFrozen::Start;
    cols[3]->frozen = DataColumnFrozen::End;
    show(cols, textRows(cols, 100), 800, 400);
    ASSERT_TRUE(leftRows());
    wheel(leftRows(), QPoint(20, 20), -120);
    settle();
    const double step = DataRowsPart::kWheelLinePixels * QApplication::wheelScrollLines();
    EXPECT_EQ(vOffset(), step);
    // The frozen part does not move the current cell.
    EXPECT_EQ(sm->cellState().currentCell(), nullptr);
    const int first = int(step / 31);
    EXPECT_TRUE(leftRows()->rowPart(first));
    EXPECT_TRUE(body()->rowPart(first));
    EXPECT_EQ(leftRows()->rowPart(first)->rect().top(), body()->rowPart(first)->rect().top());

    // At the very end the frozen cells stay beside their own rows.
    jumpV(sm->scrollState().scroll()->maxScrollVertical());
    ASSERT_TRUE(rightRows() && rightRows()->rowPart(99));
    for (DataRowsPart *part : {leftRows(), rightRows()}) {
        for (DataBaseRow *r : part->builtRows()) {
            SCOPED_TRACE(r->rowIdx());
            ASSERT_TRUE(body()->rowPart(r->rowIdx()));
            EXPECT_EQ(r->row(), body()->rowPart(r->rowIdx())->row());
            EXPECT_EQ(r->rect().top(), body()->rowPart(r->rowIdx())->rect().top());
        }
    }
}

TEST_F(BodyRowsTest, RightToLeftTheBodyStartsAtItsRightEdgeAndScrollsFromThere)
{
    showText(20, 5, 100, 800, 300);
    grid->setLayoutDirection(Qt::RightToLeft);
    settle();
    ASSERT_TRUE(sm->layoutState().isRTL());
    DataBaseRow *r = body()->rowPart(0);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->cells().size(), 9u);
    EXPECT_EQ(cellPart(0, "a")->rect(), QRectF(700, 0, 100, 30));
    EXPECT_EQ(cellPart(0, "b")->rect().right(), 700);
    EXPECT_FALSE(cellPart(0, "j"));
    // Offsets count from the right edge: the content moves right, the next columns come in.
    jumpH(150);
    EXPECT_FALSE(cellPart(0, "a"));
    EXPECT_EQ(cellPart(0, "b")->rect().left(), 750);
    EXPECT_TRUE(cellPart(0, "j"));
    // A drag to the right shows more of the columns at the left.
    press(body(), QPoint(300, 20));
    move(body(), QPoint(330, 20));
    release(body(), QPoint(330, 20));
    EXPECT_EQ(hOffset(), 180);
}

TEST_F(BodyRowsTest, APressAndReleaseWithoutMovingIsATapNotAPan)
{
    GestureLog log;
    showText(3, 100, 100, 800, 400);
    log.attach(*sm);
    const QPoint at = centre(cellPart(2, "b"));
    press(body(), at);
    clock.advance(50);
    move(body(), at + QPoint(2, -3)); // within the drag distance
    release(body(), at + QPoint(2, -3));
    settle();
    EXPECT_EQ(vOffset(), 0);
    ASSERT_EQ(log.count(DataGridGestureType::OnTapUp), 1);
    EXPECT_EQ(log.entries[0].field, "b");
    EXPECT_EQ(log.entries[0].rowIdx, 2);
    EXPECT_EQ(log.entries[0].offset, QPointF(body()->mapToGlobal(at + QPoint(2, -3))));
    // The tap made it current and, in the normal mode, started editing.
    EXPECT_EQ(sm->cellState().currentCell(), row(2)->cell("b"));
    EXPECT_TRUE(sm->editingState().isEditing());
}

TEST_F(BodyRowsTest, DraggingPansTheBodyAlongTheLongerMoveAndIsNoTap)
{
    GestureLog log;
    showText(30, 100, 100, 800, 400);
    log.attach(*sm);
    jumpV(300);
    jumpH(300);
    press(body(), QPoint(400, 200));
    clock.advance(10);
    move(body(), QPoint(400, 170)); // up by 30: the content follows the pointer
    EXPECT_EQ(vOffset(), 330);
    EXPECT_EQ(hOffset(), 300);
    clock.advance(10);
    move(body(), QPoint(360, 160)); // mostly sideways
    EXPECT_EQ(hOffset(), 340);
    EXPECT_EQ(vOffset(), 330);
    clock.advance(200); // rests before letting go: no fling
    release(body(), QPoint(360, 160));
    settle();
    EXPECT_EQ(vOffset(), 330);
    EXPECT_EQ(hOffset(), 340);
    EXPECT_FALSE(vAnimating());
    EXPECT_TRUE(log.entries.empty());
}

TEST_F(BodyRowsTest, AFlingAnimatesForAsLongAsItIsFastUpwardsAndASecondDownwards)
{
    struct Case
    {
        const char *name;
        int from;
        int dy;          // per 10 ms, two moves
        double velocity; // pixels per second
        int durationMs;
    };
    // Two moves of dy in 20 ms: 100 × dy pixels per second; the content animates by a fifth of it.
    // A first move shorter than the drag distance only starts the pan at the second.
    const Case cases[] = {
        {"fast up the list", 500, -25, -2500, 2500},
        {"slow up the list", 500, -6, -600, 600},
        {"fast down the list", 1000, 25, 2500, 1000},
        {"slow down the list", 1000, 6, 600, 600},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        showText(3, 300, 100, 800, 400);
        jumpV(c.from);
        const QPoint start(100, 150);
        press(body(), start);
        clock.advance(10);
        move(body(), start + QPoint(0, c.dy));
        clock.advance(10);
        move(body(), start + QPoint(0, 2 * c.dy));
        release(body(), start + QPoint(0, 2 * c.dy));
        const double afterPan = c.from - 2 * c.dy;
        ASSERT_EQ(vOffset(), afterPan);
        const double target = std::max(0.0, afterPan - c.velocity / 5);
        ASSERT_TRUE(vAnimating());
        clock.advance(c.durationMs - 1);
        EXPECT_TRUE(vAnimating());
        clock.advance(1);
        EXPECT_FALSE(vAnimating());
        EXPECT_NEAR(vOffset(), target, 1e-6);
        window.reset();
        QCoreApplication::processEvents();
    }
}

TEST_F(BodyRowsTest, ASidewaysFlingJumpsByATwentiethOfItsSpeed)
{
    showText(30, 10, 100, 800, 400);
    jumpH(1000);
    press(body(), QPoint(400, 100));
    clock.advance(10);
    move(body(), QPoint(430, 100));
    clock.advance(10);
    move(body(), QPoint(460, 100));
    release(body(), QPoint(460, 100));
    // 3000 pixels per second to the right: back by 150, at once.
    EXPECT_FALSE(vAnimating());
    EXPECT_NEAR(hOffset(), 1000 - 60 - 150, 1e-6);
}

TEST_F(BodyRowsTest, TheCurrentRowAndCellStayBuiltWithTheirEditorWhileScrolledAway)
{
    showText(20, 200, 100, 800, 400);
    grid->setFocus();
    DataBaseCell *cellA = cellPart(0, "a");
    ASSERT_TRUE(cellA);
    click(body(), centre(cellA));
    settle();
    ASSERT_TRUE(sm->editingState().isEditing());
    QPointer<QWidget> editor = cellA->editor();
    ASSERT_TRUE(editor);
    editor->setFocus();
    QCoreApplication::processEvents();
    DataBaseRow *row0 = body()->rowPart(0);

    // Far down and far sideways: the row and its current cell stay, with the editor and its focus.
    jumpV(50 * 31);
    jumpH(1200);
    EXPECT_EQ(body()->rowPart(0), row0);
    EXPECT_EQ(row0->cellByField("a"), cellA);
    EXPECT_FALSE(row0->cellByField("b")); // its neighbour left the window
    EXPECT_EQ(cellA->editor(), editor.data());
    EXPECT_TRUE(editor->hasFocus());
    EXPECT_FALSE(body()->rect().intersects(editor->geometry()));

    // The current cell moves on: the editor goes, the focus stays in the grid, the row is released.
    sm->cellState().setCurrentCell(row(55)->cell("m"), 55);
    settle();
    flushDeletes();
    EXPECT_FALSE(editor);
    EXPECT_TRUE(grid->hasFocus());
    EXPECT_EQ(body()->rowPart(0), nullptr);
}

TEST_F(BodyRowsTest, AJumpPastTheEndComesBackToIt)
{
    showText(3, 20, 100, 800, 400);
    const double max = sm->scrollState().scroll()->maxScrollVertical();
    jumpV(max + 500);
    // The list springs back to its end once it comes to rest.
    clock.advance(2000);
    settle();
    EXPECT_NEAR(vOffset(), max, 0.5);
    // The last row and the trailing item are in view.
    EXPECT_TRUE(body()->rowPart(19));
}

TEST_F(BodyRowsTest, TheScrollbarLiesOverTheBodyAndItsThumbDragsTheRows)
{
    GestureLog log;
    settings.configuration.scrollbar.thickness = 5;
    settings.configuration.scrollbar.thicknessWhileDragging = 9;
    showText(10, 200, 100, 800, 400);
    log.attach(*sm);
    DataScrollbar *bar = body()->scrollbar();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->geometry(), body()->rect());
    EXPECT_TRUE(bar->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(bar->params().thickness, 5);
    EXPECT_EQ(bar->params().thicknessWhileDragging, 9);
    EXPECT_EQ(bar->params().verticalController, sm->scrollState().scroll()->bodyRowsVertical.data());
    EXPECT_EQ(bar->params().horizontalController, sm->scrollState().scroll()->bodyRowsHorizontal.data());

    // Scrolling shows the vertical bar at the right edge, over the cells there.
    wheel(body(), QPoint(50, 50), -120);
    clock.advance(300);
    bar->grab();
    EXPECT_EQ(bar->opacity(), 1);
    const QRectF thumb = bar->painter().thumbRect();
    ASSERT_FALSE(thumb.isEmpty());
    EXPECT_NEAR(thumb.right(), body()->width() - 3, 1);
    ASSERT_TRUE(body()->cellAt(thumb.center()));

    // Held for 100 ms and dragged, the thumb scrolls the rows; the cell under it sees nothing.
    const double before = vOffset();
    const QPoint at = thumb.center().toPoint();
    press(body(), at);
    clock.advance(100);
    move(body(), at + QPoint(0, 40));
    release(body(), at + QPoint(0, 40));
    settle();
    EXPECT_GT(vOffset(), before + 40);
    EXPECT_TRUE(log.entries.empty());
}
