/*
 * Checks how the rows of a data grid are coloured, repainted, tinted on hover and keyed. The tests
 * show a grid, change its state through sm or by pointer moves, and then compare what the row
 * parts report with pixels grabbed from the body. State changes made through sm are followed by
 * settle() before anything is read, while the hover test steps the fixture's clock by hand.
 * Settings callbacks are set before the grid is shown.
 */
#include "rows_test_support.h"

#include <QImage>

class BaseRowTest : public RowsFixture
{
protected:
    // Renders the body afresh on each call, so a colour read earlier can be compared with a later
    // one. The tests pass dx = 150, which with 100-wide columns is the middle of the second
    // column, 50 pixels from either of its sides.
    QColor pixel(DataBaseRow *r, double dx = 3) const
    {
        const QImage img = body()->grab().toImage();
        const QRectF rect = r->rect();
        return img.pixelColor(QPoint(int(rect.left() + dx), int(rect.top() + 3)));
    }
    const DataGridStyleConfig &style() const { return sm->gridState().style(); }
};

TEST_F(BaseRowTest, RowColoursFollowTheCurrentRowTheRowSelectionAndTheOwnersColour)
{
    const QColor owner = QColor::fromRgba(0xFFFFF3E0);
    struct Case
    {
        const char *name;
        bool ownerColour;
        DataGridSelectingMode mode;
        // When true, the selection ends at row 3. With row 1 current, Row mode then expects rows
        // 1, 2 and 3 to be activated, while Cell mode expects none, not even the current one.
        bool selectionEnd;
        std::vector<bool> activated; // rows 0..3; row 1 is current
    };
    const Case cases[] = {
        {"current row", false, DataGridSelectingMode::Cell, false, {false, true, false, false}},
        {"current row while a selection has an end",
         false,
         DataGridSelectingMode::Cell,
         true,
         {false, false, false, false}},
        {"selected rows, the current one included", false, DataGridSelectingMode::Row, true, {false, true, true, true}},
        {"owner colour for the others", true, DataGridSelectingMode::Cell, false, {false, true, false, false}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // settings outlives a pass of the loop, so the callback is cleared explicitly; otherwise
        // an owner colour would carry over into whichever case came next.
        if (c.ownerColour)
            settings.callbacks.rowColorCallback = [owner](const DataRowColorContext &) { return owner; };
        else
            settings.callbacks.rowColorCallback = nullptr;
        showText(3, 6, 100, 800, 400);
        sm->selectingState().setSelectingMode(c.mode);
        sm->cellState().setCurrentCell(row(1)->cell("a"), 1);
        if (c.selectionEnd)
            sm->selectingState().setCurrentSelectingPosition(DataGridCellPosition{0, 3});
        settle();
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            DataBaseRow *r = body()->rowPart(i);
            ASSERT_TRUE(r);
            // Activation wins over the owner's colour: in the last case the callback answers for
            // every row, yet row 1 must still show activatedColor. Without either, even and odd
            // indexes alike expect oddRowColor.
            const QColor expected = c.activated[size_t(i)] ? style().activatedColor
                                    : c.ownerColour        ? owner
                                                           : style().oddRowColor;
            EXPECT_EQ(r->decoration(), expected);
            // The colour is what the row shows, under its cells (at a cell without a frame).
            EXPECT_EQ(pixel(r, 150), expected);
        }
        // Each pass shows its own window, so the old one goes first and pending events run before
        // the next is built.
        window.reset();
        QCoreApplication::processEvents();
    }
}

TEST_F(BaseRowTest, ARowRepaintsOnlyWhenItsDecorationChanges)
{
    showText(3, 10, 100, 800, 400);
    std::vector<int> before;
    for (DataBaseRow *r : body()->builtRows())
        before.push_back(r->rebuildCount());
    // A notification that changes nothing a row shows.
    sm->notifyListeners();
    settle();
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(body()->builtRows()[i]->rebuildCount(), before[i]);
    // The current row: only the row that becomes current.
    sm->cellState().setCurrentCell(row(3)->cell("b"), 3);
    settle();
    for (DataBaseRow *r : body()->builtRows()) {
        SCOPED_TRACE(r->rowIdx());
        // Indexing by rowIdx works because the list is not scrolled: the built rows start at 0, in
        // order, matching the positions in before.
        EXPECT_EQ(r->rebuildCount(), before[size_t(r->rowIdx())] + (r->rowIdx() == 3 ? 1 : 0));
    }
}

TEST_F(BaseRowTest, HoveringARowTintsItOver300MsButNotTheCurrentRow)
{
    showText(3, 10, 100, 800, 400);
    sm->cellState().setCurrentCell(row(4)->cell("a"), 4);
    settle();
    DataBaseRow *r2 = body()->rowPart(2);
    DataBaseRow *r4 = body()->rowPart(4);
    // Taken before the pointer enters, as the reference for both the tint and its complete
    // removal.
    const QColor plain = pixel(r2, 150);
    move(body(), r2->rect().center().toPoint());
    // The hovered flag flips at once, while the tint value starts at 0 and moves only with the
    // clock.
    EXPECT_TRUE(r2->isHovered());
    EXPECT_EQ(r2->hoverValue(), 0);
    clock.advance(150);
    EXPECT_NEAR(r2->hoverValue(), 0.5, 0.06);
    clock.advance(150);
    EXPECT_EQ(r2->hoverValue(), 1);
    QCoreApplication::processEvents();
    // 0x15999999 over the row's white.
    QColor tinted = QColor::fromRgba(0xFFFFFFFF);
    // Alpha 0x15 is 21/255, about 0.082, and 0x99 is 0.6 of full, so each channel becomes 1 -
    // 0.082 + 0.049 = 0.967, about 247 of 255.
    const double a = 0x15 / 255.0;
    tinted.setRgbF(1 - a + a * 0x99 / 255.0, 1 - a + a * 0x99 / 255.0, 1 - a + a * 0x99 / 255.0);
    const QColor shown = pixel(r2, 150);
    EXPECT_NE(shown, plain);
    EXPECT_NEAR(shown.red(), tinted.red(), 1);

    // Over the current row: hovered, but no tint.
    move(body(), r4->rect().center().toPoint());
    EXPECT_FALSE(r2->isHovered());
    EXPECT_TRUE(r4->isHovered());
    clock.advance(300);
    EXPECT_EQ(r4->hoverValue(), 0);
    // The tint left row 2 over the same 300 ms.
    EXPECT_EQ(r2->hoverValue(), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(pixel(r2, 150), plain);
}

TEST_F(BaseRowTest, TheOwnersRowTextStyleColoursTheRowsTexts)
{
    auto cols = textColumns(2, 100);
    auto rows = textRows(cols, 3);
    settings.callbacks.onRowTextColorCallback = [red =
                                                     rows[1].get()](const DataRow &r) -> std::optional<DataTextStyle> {
        // Compares addresses, so exactly one row matches; the others return nullopt and must show
        // no red.
        if (&r != red)
            return std::nullopt;
        DataTextStyle s;
        s.color = QColor(255, 0, 0);
        return s;
    };
    // Both rows get the same wide text, so row 2 serves as the control: only the style can make
    // their counts differ.
    rows[1]->cell("a")->setValue(QStringLiteral("WWWWWWWW"));
    rows[2]->cell("a")->setValue(QStringLiteral("WWWWWWWW"));
    show(cols, rows, 800, 300);
    auto reddish = [this](int rowIdx) {
        const QImage img = body()->grab().toImage();
        const QRect r = cellPart(rowIdx, "a")->rect().toAlignedRect();
        int n = 0;
        for (int y = r.top(); y < r.bottom(); ++y)
            for (int x = r.left(); x < r.right(); ++x) {
                const QColor c = img.pixelColor(x, y);
                // Adds 1 for a strongly red pixel. White fails on green and blue, black fails on
                // red, and the margins leave room for smoothed glyph edges.
                n += c.red() > 180 && c.green() < 90 && c.blue() < 90;
            }
        return n;
    };
    EXPECT_GT(reddish(1), 10);
    EXPECT_EQ(reddish(2), 0);
}

TEST_F(BaseRowTest, RowsCarryTheirListsKeys)
{
    auto cols = textColumns(3, 100);
    cols[0]->frozen = DataColumnFrozen::Start;
    cols[2]->frozen = DataColumnFrozen::End;
    show(cols, textRows(cols, 2), 800, 300);
    ASSERT_TRUE(leftRows() && rightRows());
    // One data row has a part in each of the three lists; they share its key, and the prefix keeps
    // them distinct.
    const QString key = QString::number(row(1)->key());
    EXPECT_EQ(body()->rowPart(1)->key(), "body_row_" + key);
    EXPECT_EQ(leftRows()->rowPart(1)->key(), "left_frozen_row_" + key);
    EXPECT_EQ(rightRows()->rowPart(1)->key(), "right_frozen_row_" + key);
    // Frozen parts build all their cells; each part shows its own columns.
    EXPECT_EQ(leftRows()->rowPart(1)->cells().size(), 1u);
    EXPECT_TRUE(leftRows()->rowPart(1)->cellByField("a"));
    EXPECT_TRUE(body()->rowPart(1)->cellByField("b"));
    EXPECT_FALSE(body()->rowPart(1)->cellByField("a"));
    EXPECT_TRUE(rightRows()->rowPart(1)->cellByField("c"));
}
