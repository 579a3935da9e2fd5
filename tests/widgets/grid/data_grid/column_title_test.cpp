/*
 * Works the column titles of a shown grid with mouse and tooltip events sent to the strip that
 * holds them, then checks the column state, the owner's callbacks and the painted pixels. A test
 * prepares columns and rows, calls show(), sends events at points worked out from the title
 * rectangles, and calls settle() before it reads the outcome. Sorting, dragging, resizing,
 * checking all rows and opening a filter all start from a press on a title, so many tests also
 * assert that the other actions did not happen.
 */
#include "title_view_test_support.h"

#include "widgets/grid/data_grid/helper/filter_helper.h"
#include "widgets/grid/data_grid/ui/data_shadow_container.h"
#include "widgets/theme/icon_font.h"

#include <QLabel>
#include <QRawFont>
#include <QToolTip>

using N = DataGridStackName;

class ColumnTitleTest : public TitleViewFixture
{
protected:
    // Column "a" holds numbers in a shuffled order so that sorting shows.
    void showNumbers(int columns = 3, double width = 200)
    {
        auto cols = textColumns(columns, width);
        auto rows = textRows(cols, 4);
        // Neither ascending nor descending, and of one digit each, so that they sort alike as text
        // and as numbers.
        const int values[] = {3, 1, 4, 2};
        for (int i = 0; i < 4; ++i)
            rows[size_t(i)]->cell("a")->setValue(QString::number(values[i]));
        show(cols, rows);
    }
    // Goes through the shown rows from top to bottom, so the result follows the sort on screen.
    QStringList columnA() const
    {
        QStringList out;
        for (int i = 0; i < sm->shownRowCount(); ++i)
            out << row(i)->cell("a")->value().toString();
        return out;
    }
    QStringList order() const
    {
        QStringList out;
        for (const DataColumnPtr &c : sm->columnState().columns())
            out << c->field;
        return out;
    }
    // The last 22 pixels of a left-to-right title, short of its end border. QRect::right() is the
    // last pixel inside, so a title covering 0 to 199 gives 177 to 198, and the border at 199 is
    // not counted as part of the mark.
    QRect sortIconBox(const QString &field) const
    {
        const QRect r = strip()->titleRect(field);
        return QRect(r.right() - 22, r.top(), 22, r.height());
    }
};

TEST_F(ColumnTitleTest, ThreeClicksSortDescendingThenAscendingThenBackToTheRowsOrder)
{
    std::vector<DataColumnSort> told;
    settings.callbacks.onSorted = [&](const DataGridOnSortedEvent &e) { told.push_back(e.oldSort); };
    showNumbers();
    // Taken before the first click, as the third one must bring exactly this order back.
    const QStringList base = columnA();
    struct Step
    {
        const char *name;
        DataColumnSort sort;
        QStringList rows;
        // The colours expected in the sort mark: red for descending, green for ascending, neither
        // when the column is not sorted.
        bool red, green;
    };
    const Step steps[] = {
        {"descending", DataColumnSort::Descending, {"4", "3", "2", "1"}, true, false},
        {"ascending", DataColumnSort::Ascending, {"1", "2", "3", "4"}, false, true},
        {"base order", DataColumnSort::None, base, false, false},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.name);
        click(strip(), titleCentre("a"));
        EXPECT_EQ(col(0)->sort, s.sort);
        EXPECT_EQ(strip()->cellOf("a")->title().shownSort(), s.sort);
        EXPECT_EQ(columnA(), s.rows);
        const QImage img = grab(strip(), s.red     ? "title_sorted_descending"
                                         : s.green ? "title_sorted_ascending"
                                                   : nullptr);
        // Comparing with the flag tests both ways at once: the colour has to be there in its own
        // step and missing in the others. The limit of 3 lets a few stray pixels pass.
        EXPECT_EQ(countHue(img, sortIconBox("a"), true) > 3, s.red);
        EXPECT_EQ(countHue(img, sortIconBox("a"), false) > 3, s.green);
    }
    EXPECT_EQ(told, (std::vector<DataColumnSort>{DataColumnSort::None, DataColumnSort::Descending,
                                                 DataColumnSort::Ascending}));
    // Three presses and releases at the same spot must not have been taken for a move of the
    // column.
    EXPECT_EQ(order(), (QStringList{"a", "b", "c"}));
}

TEST_F(ColumnTitleTest, SortingRepaintsOnlyThatTitle)
{
    showNumbers();
    // The count of "b" is held against its own earlier value, so it doesn't matter how often
    // showing the grid built that title.
    const int before = strip()->cellOf("b")->title().rebuildCount();
    click(strip(), titleCentre("a"));
    EXPECT_EQ(strip()->cellOf("a")->title().rebuildCount(), 1);
    EXPECT_EQ(strip()->cellOf("b")->title().rebuildCount(), before);
}

TEST_F(ColumnTitleTest, WithoutResizingOrSortTheEndOfTheTitleSortsAndThenShowsTheMark)
{
    auto cols = textColumns(2);
    cols[0]->enableDropToResize = false;
    show(cols, textRows(cols, 2));
    // Where the resize handle would be. With resizing off there is no handle to take the press, so
    // a click here has to sort like one anywhere else on the title.
    const QPoint nearEnd = handlePoint("a");
    EXPECT_FALSE(strip()->cellOf("a")->title().showContextIcon());
    EXPECT_EQ(countHue(grab(strip()), sortIconBox("a"), true), 0);
    click(strip(), nearEnd);
    EXPECT_EQ(col(0)->sort, DataColumnSort::Descending);
    // The end of the title shows an icon if the column can be resized or is sorted. Resizing is
    // off here, so the sort alone brings it up, and the red count goes from 0 to more than 3.
    EXPECT_TRUE(strip()->cellOf("a")->title().showContextIcon());
    EXPECT_GT(countHue(grab(strip()), sortIconBox("a"), true), 3);
}

TEST_F(ColumnTitleTest, APressThatMovesLessThanTheDragDistanceSortsAndMovesNothing)
{
    int moved = 0;
    settings.callbacks.onColumnsMoved = [&](const DataColumnPtr &, const DataColumnPtr &) { ++moved; };
    showNumbers();
    const QPoint at = titleCentre("a");
    const int d = QApplication::startDragDistance();
    QTest::mousePress(strip(), Qt::LeftButton, Qt::NoModifier, at);
    // One pixel short of the drag distance: the press is still a click, so there is no drag image
    // and the release sorts.
    moveTo(strip(), at + QPoint(d - 1, 0));
    EXPECT_FALSE(strip()->isDragging());
    EXPECT_EQ(strip()->dragImage(), nullptr);
    QTest::mouseRelease(strip(), Qt::LeftButton, Qt::NoModifier, at + QPoint(d - 1, 0));
    settle();
    EXPECT_EQ(col(0)->sort, DataColumnSort::Descending);
    EXPECT_EQ(order(), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(moved, 0);
}

TEST_F(ColumnTitleTest, DraggingATitleOntoAnotherMovesTheColumnAndTellsTheOwner)
{
    std::vector<std::pair<QString, QString>> moved;
    settings.callbacks.onColumnsMoved = [&](const DataColumnPtr &c, const DataColumnPtr &t) {
        moved.emplace_back(c->field, t->field);
    };
    show(textColumns(4), {});
    // Recording starts after show(), so that the scroll events counted below come from the drag.
    recordEvents();
    const QPoint from = titleCentre("a");
    const QPoint over = titleCentre("c");
    QTest::mousePress(strip(), Qt::LeftButton, Qt::NoModifier, from);
    // Exactly the drag distance, which is already enough to start the drag. It is a separate move
    // so that the next one tests a drag under way.
    moveTo(strip(), from + QPoint(QApplication::startDragDistance(), 0));
    ASSERT_TRUE(strip()->isDragging());
    moveTo(strip(), over);
    settle();

    // The drag image: a title high, centred on the pointer, above the grid.
    DataShadowContainer *image = strip()->dragImage();
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(image->isVisible());
    EXPECT_EQ(image->box().height(), 30);
    EXPECT_EQ(image->params().text, "A");
    // The style's 12 pixels given in points at 96 dots per inch, which is 9 points.
    EXPECT_DOUBLE_EQ(image->params().font.pointSizeF(), 12 * 72.0 / 96.0);
    // The image is not a child of the strip, so the two points are compared in global coordinates.
    // A distance of 2 allows for rounding when the box is centred.
    const QPoint centre = image->mapToGlobal(image->box().center().toPoint());
    const QPoint pointer = strip()->mapToGlobal(over);
    EXPECT_LE((centre - pointer).manhattanLength(), 2);
    // Every move of the drag asked the grid to scroll at the edges.
    EXPECT_GE(eventCount<DataGridScrollUpdateEvent>(), 2);

    // The title under the pointer shows it would take the column.
    const QImage img = grab(window.get(), "title_drag_in_progress");
    // The picture is of the whole window, so the title's rectangle has to be moved from the
    // strip's coordinates into the window's.
    const QRect c = strip()->titleRect("c").translated(strip()->mapTo(window.get(), QPoint(0, 0)));
    // The margins keep the borders and the icon at the end of the title out of the count, leaving
    // the plain background that lights up.
    EXPECT_GT(countColor(img, c.adjusted(2, 2, -25, -2), 0xFFDCF5FF), 100);

    QTest::mouseRelease(strip(), Qt::LeftButton, Qt::NoModifier, over);
    settle();
    // "a" goes from index 0 to the place of "c" at index 2, and "b" and "c" each shift back by
    // one.
    EXPECT_EQ(order(), (QStringList{"b", "c", "a", "d"}));
    EXPECT_EQ(moved, (std::vector<std::pair<QString, QString>>{{"a", "c"}}));
    EXPECT_EQ(strip()->dragImage(), nullptr);
    EXPECT_EQ(col(0)->sort, DataColumnSort::None); // a drag is no click
    EXPECT_EQ(countColor(grab(strip()), strip()->titleRect("c").adjusted(2, 2, -25, -2), 0xFFDCF5FF), 0);
}

TEST_F(ColumnTitleTest, ADropOnItselfDoesNothing)
{
    int moved = 0;
    settings.callbacks.onColumnsMoved = [&](const DataColumnPtr &, const DataColumnPtr &) { ++moved; };
    show(textColumns(3), {});
    const QPoint from = titleCentre("b");
    QTest::mousePress(strip(), Qt::LeftButton, Qt::NoModifier, from);
    // Far enough to start a drag, yet still inside the 200 wide title of "b", whose centre is 100
    // from either side.
    moveTo(strip(), from + QPoint(40, 0));
    ASSERT_TRUE(strip()->isDragging());
    // Its own title never lights up.
    EXPECT_EQ(countColor(grab(strip()), strip()->titleRect("b").adjusted(2, 2, -25, -2), 0xFFDCF5FF), 0);
    QTest::mouseRelease(strip(), Qt::LeftButton, Qt::NoModifier, from + QPoint(40, 0));
    settle();
    EXPECT_EQ(order(), (QStringList{"a", "b", "c"}));
    // The owner is not told of a drop that changes nothing, and the release doesn't sort either.
    EXPECT_EQ(moved, 0);
    EXPECT_EQ(col(1)->sort, DataColumnSort::None);
}

TEST_F(ColumnTitleTest, FrozenTitlesTakeDropsUnlessTheFrozenWidthsWouldNoLongerFit)
{
    std::vector<std::pair<QString, QString>> moved;
    settings.callbacks.onColumnsMoved = [&](const DataColumnPtr &c, const DataColumnPtr &t) {
        moved.emplace_back(c->field, t->field);
    };
    // Three columns of 150 and one of 560: one that fits beside the frozen "a" and one that
    // doesn't.
    auto cols = textColumns(4, 150);
    cols[3]->width = 560;
    show(cols, {});
    sm->columnState().toggleFrozenColumn(col(0), DataColumnFrozen::Start);
    settle();
    ASSERT_NE(strip(N::LeftFrozenColumns), nullptr);
    DataColumnsStrip *body = strip();
    DataColumnsStrip *left = strip(N::LeftFrozenColumns);
    // The pressed strip keeps the pointer: moves over the frozen strip still come to it.
    const QPoint overFrozen = body->mapFromGlobal(left->mapToGlobal(titleCentre("a", N::LeftFrozenColumns)));

    // d is too wide to join the frozen part of an 800 grid (800 - 560 is not above 150 + 122):
    // the frozen title does not light up and takes nothing.
    const QPoint fromD = titleCentre("d");
    QTest::mousePress(body, Qt::LeftButton, Qt::NoModifier, fromD);
    // The short first move starts the drag inside the body; the second carries it over the frozen
    // title.
    moveTo(body, fromD + QPoint(-20, 0));
    moveTo(body, overFrozen);
    EXPECT_EQ(countColor(grab(left), left->rect(), 0xFFDCF5FF), 0);
    QTest::mouseRelease(body, Qt::LeftButton, Qt::NoModifier, overFrozen);
    settle();
    EXPECT_EQ(order(), (QStringList{"a", "b", "c", "d"}));
    EXPECT_EQ(col(3)->frozen, DataColumnFrozen::None);
    EXPECT_TRUE(moved.empty());

    // b fits: dropped on the frozen title it joins the frozen part.
    const QPoint fromB = titleCentre("b");
    QTest::mousePress(body, Qt::LeftButton, Qt::NoModifier, fromB);
    moveTo(body, fromB + QPoint(-20, 0));
    moveTo(body, overFrozen);
    EXPECT_GT(countColor(grab(left, "title_drop_on_frozen"), left->rect(), 0xFFDCF5FF), 100);
    QTest::mouseRelease(body, Qt::LeftButton, Qt::NoModifier, overFrozen);
    settle();
    EXPECT_EQ(col(1)->frozen, DataColumnFrozen::Start);
    EXPECT_EQ(moved, (std::vector<std::pair<QString, QString>>{{"b", "a"}}));
    // The strip is looked up again, since the drop has changed the frozen part.
    ASSERT_NE(strip(N::LeftFrozenColumns), nullptr);
    EXPECT_EQ(strip(N::LeftFrozenColumns)->columns().size(), 2u);
}

TEST_F(ColumnTitleTest, TheResizeHandleFollowsThePointerFromTheFirstMove)
{
    std::vector<QString> resized;
    settings.callbacks.onColumnResized = [&](const DataColumnPtr &c) { resized.push_back(c->field); };
    for (bool rtl : {false, true}) {
        SCOPED_TRACE(rtl ? "right to left" : "left to right");
        // One list serves both directions, so it is emptied before the second pass.
        resized.clear();
        show(textColumns(3), {});
        if (rtl) {
            grid->setLayoutDirection(Qt::RightToLeft);
            settle();
        }
        const QPoint at = handlePoint("a");
        // Press and release without moving changes nothing.
        QTest::mousePress(strip(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseRelease(strip(), Qt::LeftButton, Qt::NoModifier, at);
        settle();
        EXPECT_EQ(col(0)->width, 200);
        EXPECT_TRUE(resized.empty());
        // The handle keeps the click to itself: a press and release on it must not sort the
        // column.
        EXPECT_EQ(col(0)->sort, DataColumnSort::None);

        // Outwards (right, or left in a right-to-left grid) widens, from the very first pixels.
        const int out = rtl ? -1 : 1;
        QTest::mousePress(strip(), Qt::LeftButton, Qt::NoModifier, at);
        // Three pixels already count. Unlike the drag of a title, resizing does not wait for the
        // drag distance.
        moveTo(strip(), at + QPoint(3 * out, 0));
        settle();
        EXPECT_EQ(col(0)->width, 203);
        // Measured from the press, not from the move before: the width becomes 200 + 23 = 223, not
        // 203 + 23 = 226.
        moveTo(strip(), at + QPoint(23 * out, 0));
        settle();
        EXPECT_EQ(col(0)->width, 223);
        // 23 pixels would be enough to drag a title, but a press on the handle resizes and nothing
        // else. The owner hears of it once, on release, and not during the moves.
        EXPECT_FALSE(strip()->isDragging());
        EXPECT_TRUE(resized.empty());
        QTest::mouseRelease(strip(), Qt::LeftButton, Qt::NoModifier, at + QPoint(23 * out, 0));
        settle();
        EXPECT_EQ(resized, std::vector<QString>{"a"});
        // The next title moved along.
        const QRect b = strip()->titleRect("b");
        // In a right-to-left grid the distance is taken from the right edge. The extra 1 is there
        // because QRect::right() is the last pixel inside, not the one after it.
        EXPECT_EQ(rtl ? strip()->width() - b.right() - 1 : b.left(), 223);
        EXPECT_EQ(col(0)->sort, DataColumnSort::None);
        // The next pass builds a new grid, so its columns start at 200 again and its direction is
        // set afresh.
        window.reset();
    }
}

TEST_F(ColumnTitleTest, TheCheckAllBoxChecksEveryShownRowThenUnchecksThem)
{
    std::vector<bool> told;
    // One event for the whole click, marked as meant for all rows, and not one per row; hence the
    // two entries expected at the end for two clicks.
    settings.callbacks.onRowChecked = [&](const DataGridOnRowCheckedEvent &e) {
        EXPECT_TRUE(e.isAll());
        told.push_back(e.isChecked);
    };
    auto cols = textColumns(2);
    cols[0]->enableRowChecked = true;
    show(cols, textRows(cols, 3));
    // Set on the row itself, which tells nobody, so the listeners are notified by hand for the
    // title to pick it up.
    row(1)->checked = true;
    sm->notifyListeners();
    settle();
    DataColumnTitle &title = strip()->cellOf("a")->title();
    // No value stands for the mixed state: one row of three is checked. A click on it checks the
    // remaining rows rather than clearing the one.
    EXPECT_EQ(title.shownCheckAll(), std::nullopt);
    const QRect box = title.geometry(strip()->titleRect("a")).checkBox->toAlignedRect();
    grab(strip(), "title_check_all_mixed");
    click(strip(), box.center());
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(row(i)->checked);
    EXPECT_EQ(title.shownCheckAll(), std::optional<bool>(true));
    click(strip(), box.center());
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(row(i)->checked);
    EXPECT_EQ(title.shownCheckAll(), std::optional<bool>(false));
    EXPECT_EQ(told, (std::vector<bool>{true, false}));
    EXPECT_EQ(col(0)->sort, DataColumnSort::None); // the box is no sort click
}

TEST_F(ColumnTitleTest, TheCheckAllBoxOfAnEmptyGridIsUnchecked)
{
    auto cols = textColumns(2);
    cols[0]->enableRowChecked = true;
    show(cols, {});
    // With no rows, "every row is checked" would hold trivially, so the empty grid needs a case of
    // its own to show an unchecked box.
    EXPECT_EQ(strip()->cellOf("a")->title().shownCheckAll(), std::optional<bool>(false));
}

TEST_F(ColumnTitleTest, AFilteredColumnShowsItsMarkWhichOpensThePopupForIt)
{
    std::vector<QString> opened;
    show(textColumns(3), textRows(textColumns(3), 4));
    // Takes the place of the real popup, so that the test learns which column it was asked for
    // without opening anything.
    sm->filteringRowState().filterPopupOpener = [&](DataFocusNode *, const DataColumnPtr &c) {
        opened.push_back(c->field);
    };
    DataColumnTitle &b = strip()->cellOf("b")->title();
    EXPECT_FALSE(b.shownFiltered());
    // Without a filter the geometry has no rectangle for the mark, so there is nothing to hit
    // there.
    EXPECT_FALSE(b.geometry(strip()->titleRect("b")).filterMark);
    sm->filteringRowState().setFilterWithFilterRows(
        {FilterHelper::createFilterRow(QStringLiteral("b"), DataFilterKind::Contains, QStringLiteral("b1"))});
    settle();
    EXPECT_TRUE(b.shownFiltered());
    EXPECT_FALSE(strip()->cellOf("a")->title().shownFiltered());
    const auto mark = b.geometry(strip()->titleRect("b")).filterMark;
    ASSERT_TRUE(mark);
    // Right after the title's text, drawn in the icon colour.
    EXPECT_LT(mark->left() - strip()->titleRect("b").left(), 40);
    const QImage img = grab(strip(), "title_filtered_mark");
    EXPECT_GT(countColor(img, mark->toAlignedRect(), kIcon, 60), 3);
    // The mark lies inside the title but takes the click for itself, which is why the column must
    // stay unsorted.
    click(strip(), mark->center().toPoint());
    EXPECT_EQ(opened, std::vector<QString>{"b"});
    EXPECT_EQ(col(1)->sort, DataColumnSort::None);
}

TEST_F(ColumnTitleTest, TheBodyBuildsOnlyTheTitlesMeetingItsWindow)
{
    show(textColumns(20), {});
    using Ids = std::vector<QString>;
    // At 200 each, four titles fill the 800 wide window from 0 to 800. "e" starts at 800, and
    // touching the edge is enough to be built.
    EXPECT_EQ(strip()->builtIds(), (Ids{"a", "b", "c", "d", "e"})); // e touches the right edge
    sm->scrollState().scroll()->horizontal.jumpTo(1000);
    // The window is now 1000 to 1800. "e" ends at 1000 and "j" starts at 1800, so the touching
    // titles count at both edges: six built, four in full view.
    EXPECT_EQ(strip()->builtIds(), (Ids{"e", "f", "g", "h", "i", "j"}));
    // The frozen strips build all their titles.
    sm->columnState().toggleFrozenColumn(col(15), DataColumnFrozen::End);
    sm->columnState().toggleFrozenColumn(col(16), DataColumnFrozen::End);
    settle();
    ASSERT_NE(strip(N::RightFrozenColumns), nullptr);
    EXPECT_EQ(strip(N::RightFrozenColumns)->builtIds(), (Ids{"p", "q"}));
}

TEST_F(ColumnTitleTest, ScrollingTheBodySidewaysMovesTheTitlesInTheSameFrame)
{
    show(textColumns(10), {});
    const int endOfA = 199; // the end border of the first title
    // A strip one pixel wide and 20 high in which all 20 pixels must have the border colour, so
    // the line has to be unbroken and exactly in place.
    EXPECT_EQ(countColor(grab(strip()), QRect(endOfA, 2, 1, 20), kBorder), 20);
    // There is deliberately no settle() before the picture is taken, as that would hide a strip
    // that moves one frame late.
    sm->scrollState().scroll()->horizontal.jumpTo(120);
    // No frame ended: the strip paints at the new offset at once.
    const QImage img = grab(strip(), "title_scrolled_120");
    EXPECT_EQ(strip()->scrollOffset(), 120);
    // The border has gone from 199 to 79, and nothing of it may be left at 199.
    EXPECT_EQ(countColor(img, QRect(endOfA - 120, 2, 1, 20), kBorder), 20);
    EXPECT_EQ(countColor(img, QRect(endOfA, 2, 1, 20), kBorder), 0);
    EXPECT_EQ(strip()->titleRect("b").left(), 200 - 120);
}

TEST_F(ColumnTitleTest, TheGridsGlyphsAreInTheShippedFont)
{
    // QRawFont stands for a single font without fallback. Drawing through QFont could borrow a
    // missing glyph from another font and hide the gap.
    const QRawFont raw = QRawFont::fromFont(IconFont::font(40));
    ASSERT_TRUE(raw.isValid());
    for (int code : {DataGridColumnIcon::kSortGlyph, DataColumnTitle::kFilterGlyph, DataColumnFilter::kClearGlyph,
                     59104, 58883, 0xE5CD}) {
        SCOPED_TRACE(code);
        ASSERT_TRUE(IconFont::has(code));
        EXPECT_TRUE(raw.supportsCharacter(IconFont::glyph(code).at(0)));
    }
}

TEST_F(ColumnTitleTest, RightToLeftPutsTheBoxAtTheRightAndTheMarksAtTheLeft)
{
    auto cols = textColumns(3);
    cols[0]->enableRowChecked = true;
    cols[0]->sort = DataColumnSort::Descending;
    show(cols, textRows(cols, 3));
    grid->setLayoutDirection(Qt::RightToLeft);
    sm->filteringRowState().setFilterWithFilterRows(
        {FilterHelper::createFilterRow(QStringLiteral("a"), DataFilterKind::Contains, QStringLiteral("a"))});
    settle();
    const QRect box = strip()->titleRect("a");
    // Compared with width() - 1 because QRect::right() is the last pixel inside the strip.
    EXPECT_EQ(box.right(), strip()->width() - 1); // the first column at the right edge
    const DataColumnTitleGeometry geo = strip()->cellOf("a")->title().geometry(box);
    ASSERT_TRUE(geo.checkBox && geo.handle && geo.filterMark);
    // The check box is 6 from the right edge of the title. The + 1 turns the last pixel of the
    // QRect into its outer edge, and a difference of 1 is allowed for rounding.
    EXPECT_NEAR(geo.checkBox->right(), box.right() + 1 - 6, 1);
    EXPECT_EQ(geo.handle->left(), box.left());
    // From right to left the title runs box, text, filter mark, so the mark has to end where the
    // text begins, give or take a pixel.
    EXPECT_LT(geo.filterMark->right(), geo.text.left() + 1);
    // The text keeps clear of the sort mark in right-to-left titles.
    EXPECT_GE(geo.text.left(), box.left() + 6 + sm->gridState().style().iconSize);
    const QImage img = grab(strip(), "title_right_to_left");
    // The sort mark is drawn where the handle is, at the left end here. sortIconBox() looks at the
    // right end, so the rectangle comes from the title's geometry instead.
    EXPECT_GT(countHue(img, geo.handle->toAlignedRect(), true), 3);
}

TEST_F(ColumnTitleTest, AnOwnersTitleWidgetTakesThePlaceOfTheTextWhileTheTitleIsBuilt)
{
    auto cols = textColumns(10);
    // A QPointer turns null when its widget is destroyed, which is how the end of the test sees
    // that the label has gone.
    QPointer<QLabel> made;
    cols[0]->titleWidget = [&](DataColumn &c) -> QWidget * {
        made = new QLabel(QStringLiteral("[") + c.title + QStringLiteral("]"));
        return made;
    };
    show(cols, {});
    ASSERT_TRUE(made);
    // The strip takes the label as its child, so it lies over the title and shares the strip's
    // coordinates; its geometry can be compared directly with the text rectangle.
    EXPECT_EQ(made->parentWidget(), strip());
    EXPECT_TRUE(made->isVisible());
    const QRect text = strip()->cellOf("a")->title().geometry(strip()->titleRect("a")).text.toAlignedRect();
    EXPECT_EQ(made->geometry(), text);
    // A click on it still sorts: the label leaves the pointer to the title.
    click(made, made->rect().center());
    EXPECT_EQ(col(0)->sort, DataColumnSort::Descending);
    // Scrolled out of the window the title goes, and its widget with it.
    sm->scrollState().scroll()->horizontal.jumpTo(1000);
    QCoreApplication::processEvents();
    // processEvents() doesn't carry out deleteLater() on objects when no event loop is running
    // around it, so the pending deletions are sent out by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(made);
}

TEST_F(ColumnTitleTest, ADragAgainstTheEdgeScrollsUntilTheRelease)
{
    show(textColumns(10), {});
    const QPoint from = titleCentre("a");
    QTest::mousePress(strip(), Qt::LeftButton, Qt::NoModifier, from);
    // Starts the drag well away from either edge, so nothing may scroll yet.
    moveTo(strip(), from + QPoint(30, 0));
    settle();
    EXPECT_FALSE(bodyScrollAnimating());
    clock.advance(10); // the edge scroll takes one step per 10 ms
    // Ten titles of 200 make 2000, more than the window holds, so there is room to scroll once the
    // pointer is 3 pixels from the right edge.
    moveTo(strip(), QPoint(strip()->width() - 3, from.y()));
    settle();
    EXPECT_TRUE(bodyScrollAnimating());
    QTest::mouseRelease(strip(), Qt::LeftButton, Qt::NoModifier, QPoint(strip()->width() - 3, from.y()));
    settle();
    // The pointer is still at the edge, so it has to be the release that stops the scrolling.
    EXPECT_FALSE(bodyScrollAnimating());
}

TEST_F(ColumnTitleTest, ATitleShowsItsColumnsToolTip)
{
    auto cols = textColumns(2);
    cols[1]->toolTip = QStringLiteral("库存数量");
    show(cols, {});
    const QPoint at = titleCentre("b");
    // Sent straight to the strip, which saves waiting for the hover delay. The strip has to find
    // the title from the position, as the titles get no such event themselves.
    QHelpEvent help(QEvent::ToolTip, at, strip()->mapToGlobal(at));
    QApplication::sendEvent(strip(), &help);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), "库存数量");
    // The tip belongs to the application, not to the grid, and would otherwise still be there for
    // the next test.
    QToolTip::hideText();
}

TEST_F(ColumnTitleTest, ATitleTooLongForItsColumnEndsInAnEllipsisAndShowsWholeInItsTip)
{
    // 80 wide leaves room for "Qty" but not for the long title.
    auto cols = textColumns(3, 80);
    cols[0]->title = QStringLiteral("Qty");
    cols[1]->title = QStringLiteral("Average purchase price of the period");
    cols[2]->title = cols[1]->title;
    cols[2]->toolTip = QStringLiteral("库存数量");
    show(cols, {});
    struct Case
    {
        const char *field;
        bool elided;
        QString tip;
    };
    // The three outcomes: a title that fits and has no tip, a cut title whose tip is the whole
    // title, and a cut title with a tip of its own, where the title comes first and the tip goes
    // on the next line.
    for (const Case &c : {Case{"a", false, QString()}, Case{"b", true, cols[1]->title},
                          Case{"c", true, cols[2]->title + u'\n' + cols[2]->toolTip}}) {
        SCOPED_TRACE(c.field);
        const QString field = QString::fromLatin1(c.field);
        DataBaseColumn *cell = strip()->cellOf(field);
        ASSERT_TRUE(cell);
        const QRectF box(strip()->titleRect(field));
        const QString shown = cell->title().shownTitle(box);
        EXPECT_EQ(cell->title().titleElided(box), c.elided);
        // 0x2026 is the ellipsis as one character, so three full stops would not pass.
        EXPECT_EQ(shown.endsWith(QChar(0x2026)), c.elided) << shown.toStdString();
        // The ellipsis has to fit as well: the shortened text, measured with the title's own font,
        // may not be wider than the space for it.
        EXPECT_LE(strip()->fonts().titleMetrics.horizontalAdvance(shown), cell->title().geometry(box).text.width());
        const QPoint at = titleCentre(field);
        QHelpEvent help(QEvent::ToolTip, at, strip()->mapToGlobal(at));
        QApplication::sendEvent(strip(), &help);
        if (c.tip.isEmpty()) {
            // A tip hidden a moment ago may still be fading; it must not be this title's.
            EXPECT_FALSE(QToolTip::isVisible() && QToolTip::text() == cell->column()->title);
        } else {
            EXPECT_TRUE(QToolTip::isVisible());
            EXPECT_EQ(QToolTip::text(), c.tip);
        }
        QToolTip::hideText();
    }
}
