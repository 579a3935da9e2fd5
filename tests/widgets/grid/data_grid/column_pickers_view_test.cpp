/*
 * Checks the two pickers a grid cell can open: the item list under a select cell and the calendar
 * dialog of a date cell. showGrid() builds the grid and installs callbacks that count requests,
 * supply items and record submits; popList() opens the list, and card(), itemButtons() and
 * calendar() find what is open. Opening may have to wait for the items, so the tests run the event
 * loop, and with `gate` they choose when the items come. TearDown() closes whatever a test left
 * open.
 */
#include "grid_view_test_support.h"

#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/custom_dialog.h"
#include "widgets/dialog/dialog_env.h"
#include "widgets/dialog/dialog_outcome.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/grid/data_grid/ui/data_cell_editors.h"
#include "widgets/grid/data_grid/ui/data_column_pickers_view.h"
#include "widgets/list/overlay_sheet.h"
#include "widgets/theme/theme.h"

#include <QCalendarWidget>
#include <QDialog>
#include <QLabel>
#include <QTableView>

using N = DataGridStackName;

namespace {

// Hands out items that are ready at once. The list is taken by value, so the coroutine holds its
// own copy and no reference to the caller's list.
QCoro::Task<QList<QVariantMap>> itemsNow(QList<QVariantMap> items)
{
    co_return items;
}

// An item as the select column reads it: its text stands under "name", the key given to the
// column's type.
QVariantMap named(const QString &name)
{
    return {{QStringLiteral("name"), name}};
}

// A grid with a select column "s" between two text columns, a date column "day" and the panels
// the cells open over it.
class ColumnPickersViewTest : public GridViewFixture
{
protected:
    // With `inDialog` the grid stands in a real QDialog, which closes on Escape by itself; that
    // shows whether a key meant for the list got through to the window.
    void showGrid(bool inDialog = false)
    {
        auto a = DataColumn::make(QStringLiteral("A"), QStringLiteral("a"), DataColumnType::text());
        auto s =
            DataColumn::make(QStringLiteral("S"), QStringLiteral("s"), DataColumnType::select(QStringLiteral("name")));
        auto day = DataColumn::make(QStringLiteral("Day"), QStringLiteral("day"),
                                    std::make_shared<DataColumnTypeDate>(QStringLiteral("yyyy-MM-dd")));
        auto b = DataColumn::make(QStringLiteral("B"), QStringLiteral("b"), DataColumnType::text());
        // Notes every item the list builds and whether it was marked as selected, in the order of
        // building.
        s->selectItemBuilder = [this](const QVariantMap &item, bool selected) -> QWidget * {
            built.push_back({item.value(QStringLiteral("name")).toString(), selected});
            auto *label = new QLabel(item.value(QStringLiteral("name")).toString());
            label->setContentsMargins(6, 0, 6, 0);
            return label;
        };
        std::vector<DataColumnPtr> cols{a, s, day, b};
        for (auto &c : cols)
            c->width = 120;
        std::vector<DataRowPtr> rows;
        for (int r = 0; r < 3; ++r)
            rows.push_back(DataRow::make({DataCell(QStringLiteral("a"), QStringLiteral("a%1").arg(r)),
                                          DataCell(QStringLiteral("s"), QStringLiteral("apple")),
                                          DataCell(QStringLiteral("day"), QStringLiteral("2024-03-05")),
                                          DataCell(QStringLiteral("b"), QStringLiteral("b%1").arg(r))}));
        settings.configuration.style.oddRowColor = QColor(0xF0, 0xF6, 0xFF);
        settings.callbacks.onCellSubmitted = [this](const DataGridOnCellSubmittedEvent &e) { submitted.push_back(e); };
        if (withItems) {
            settings.callbacks.onGetSelectColumnListCallback = [this](const DataColumnPtr &) {
                ++asked;
                // `gate` is looked at when the list asks, not when the grid is built, so a test
                // can set a fresh one between two lists.
                return gate ? gate->result() : itemsNow(items);
            };
        }
        // This branch sets `window`, `grid` and `sm` itself, because the tests and helpers below
        // work through these three.
        if (inDialog) {
            settings.columns = std::make_shared<std::vector<DataColumnPtr>>(cols);
            settings.rows = std::make_shared<std::vector<DataRowPtr>>(rows);
            window = std::make_unique<QDialog>();
            window->resize(800, 400);
            grid = new DataGrid(settings, nullptr, window.get(), &clock);
            grid->setGeometry(0, 0, 800, 400);
            window->show();
            QApplication::setActiveWindow(window.get());
            ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
            sm = grid->stateManager();
            settle();
        } else {
            show(cols, rows, 800, 400);
        }
        // Dialogs need to know the window they open over, and TearDown() takes this back.
        DialogEnv::setRoot(window.get());
        DialogEnv::setDesktopMode(true);
        // The grid starts with the focus, so a test can see a picker take it and give it back.
        grid->setFocus(Qt::OtherFocusReason);
        settle();
    }

    QWidget *host() const { return grid->part(N::BodyRows); }
    // Where the body's cell of a column and row would stand: 120 wide, 30 high, one pixel apart.
    static QRect cellRect(int columnIdx, int rowIdx) { return QRect(columnIdx * 120, rowIdx * 31, 120, 30); }

    void popList(int rowIdx, int horzPadding = 0)
    {
        DataColumnPickersView::popSelectList(*sm, cellAt(rowIdx, "s"), column(QStringLiteral("s")), host(),
                                             cellRect(1, rowIdx), horzPadding);
        // Lets the opening finish when the items are ready at once. While an unanswered `gate`
        // holds them back, the list stays closed.
        QCoreApplication::processEvents();
    }
    // Null while no list is open, which the tests use to tell open from closed.
    QWidget *card() const { return SysOverlay::overlay().panel(); }
    // Empty when no list is open, so the size can be checked without looking at card() first.
    QList<ExIconButton *> itemButtons() const
    {
        return card() ? card()->findChildren<ExIconButton *>(QStringLiteral("dataSelectItem"))
                      : QList<ExIconButton *>();
    }
    // The panel's place in the window.
    QRect cardRect() const { return card() ? card()->geometry() : QRect(); }

    // The calendar of the open dialog (a closed one goes only once the event loop comes round).
    QCalendarWidget *calendar() const
    {
        for (auto *c : window->findChildren<QCalendarWidget *>(QStringLiteral("dataDateCalendar")))
            if (c->isVisible())
                return c;
        return nullptr;
    }
    // A failed assertion in here leaves this helper only; the calling test runs on.
    void clickDay(int day)
    {
        auto *view = calendar()->findChild<QTableView *>();
        ASSERT_TRUE(view);
        QAbstractItemModel *model = view->model();
        // Row 0 of the calendar's table holds the names of the weekdays.
        for (int r = 1; r < model->rowCount(); ++r) {
            for (int c = 0; c < model->columnCount(); ++c) {
                const QModelIndex index = model->index(r, c);
                // The first match is clicked, and the table also shows days of the neighbouring
                // months. Ask for a day from the middle of the month, such as 15, which appears
                // once.
                if (model->data(index).toString() == QString::number(day)) {
                    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
                    return;
                }
            }
        }
        FAIL() << "no day " << day << " in the calendar";
    }
    // Lets the awaiting picker go on (a dialog's answer arrives from the event loop).
    void finish()
    {
        // Handling one event can queue another, so a single round might stop halfway between the
        // answer and the picker's reaction to it.
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            settle();
        }
    }

    void TearDown() override
    {
        // The overlay is reached through a static function and not owned by the fixture, so an
        // open list would carry over into the next test.
        SysOverlay::overlay().close();
        for (auto *route : DialogRoute::openRoutes())
            route->close();
        QCoreApplication::processEvents();
        // The root is this test's window, so it is given up before the base class cleans up.
        DialogEnv::setRoot(nullptr);
        GridViewFixture::TearDown();
    }

    struct Built
    {
        QString name;
        bool selected;
    };
    // Has to be changed before showGrid(), which installs the items callback only when this is
    // true.
    bool withItems = true;
    // "ap" is part of apple and grape but not of banana, which the test of partial matches relies
    // on.
    QList<QVariantMap> items{named(QStringLiteral("apple")), named(QStringLiteral("grape")),
                             named(QStringLiteral("banana"))};
    // When set, the items are held back: the callback returns the gate's result, which arrives
    // once the test calls settle() on it.
    std::optional<DialogOutcome<QList<QVariantMap>>> gate;
    std::vector<Built> built;
    std::vector<DataGridOnCellSubmittedEvent> submitted;
    int asked = 0;
};

TEST_F(ColumnPickersViewTest, WithoutTheOwnersListsNothingOpens)
{
    withItems = false;
    showGrid();
    popList(1);
    EXPECT_EQ(card(), nullptr);
    // The cell is not even made current when there is no callback to ask for items.
    EXPECT_EQ(sm->cellState().currentCell(), nullptr);
}

TEST_F(ColumnPickersViewTest, TheListHangsUnderTheCellAsWideAsItWithThirtyPerItem)
{
    showGrid();
    popList(1);
    EXPECT_TRUE(sm->cellState().isCurrentCell(cellAt(1, "s")));
    EXPECT_EQ(asked, 1);
    ASSERT_TRUE(card());
    // The cell in column 1, row 1 starts at 120, 31 and is 30 high. The list begins one pixel in
    // from its left edge and one below its bottom, at 121, 62. Its width is 120 less one pixel on
    // each side, its height three items of 30.
    const QPoint anchor = host()->mapTo(window.get(), QPoint(120 + 1, 31 + 30 + 1));
    EXPECT_EQ(cardRect(), QRect(anchor, QSize(118, 90)));
    EXPECT_EQ(itemButtons().size(), 3);
    for (ExIconButton *b : itemButtons())
        EXPECT_EQ(b->height(), 30);
    // The exact item is the selected one.
    ASSERT_EQ(built.size(), 3u);
    // An exact match does not narrow the list: all three items are built, and apple is the one
    // marked.
    EXPECT_TRUE(built[0].selected);
    EXPECT_FALSE(built[1].selected);
    // The first list has to be gone, or card() could still find it after the second opening.
    SysOverlay::overlay().close();
    QCoreApplication::processEvents();

    // Wider by the padding on both sides, and moved out by it.
    popList(2, 6);
    ASSERT_TRUE(card());
    // Row 2 starts at 62. The padding of 6 moves the left edge from 121 to 115 and widens the list
    // from 118 to 130.
    EXPECT_EQ(cardRect().topLeft(), host()->mapTo(window.get(), QPoint(120 + 1 - 6, 62 + 30 + 1)));
    EXPECT_EQ(cardRect().width(), 120 - 2 + 12);
}

TEST_F(ColumnPickersViewTest, ALongListEndsFiveAboveTheWindowsBottom)
{
    // Fifty items of 30 would need 1500 pixels in a window of 400, so the list has to be cut
    // short.
    items.clear();
    for (int i = 0; i < 50; ++i)
        items.push_back(named(QStringLiteral("item %1").arg(i)));
    showGrid();
    popList(0);
    ASSERT_TRUE(card());
    // QRect::bottom() is the last row of pixels inside, hence the 1 added before comparing with
    // the height.
    EXPECT_EQ(cardRect().bottom() + 1, window->height() - 5);
    // The buttons exist for all the items, including those that do not fit into the visible part.
    EXPECT_EQ(itemButtons().size(), 50);
}

TEST_F(ColumnPickersViewTest, ATextContainedInTwoItemsShowsThoseTwoNoneSelected)
{
    showGrid();
    // Equal to no item, so the list falls back to the items that contain the text.
    cellAt(0, "s")->setValue(QStringLiteral("ap"));
    popList(0);
    ASSERT_TRUE(card());
    EXPECT_EQ(itemButtons().size(), 2);
    EXPECT_EQ(cardRect().height(), 60);
    ASSERT_EQ(built.size(), 2u);
    EXPECT_EQ(built[0].name, "apple");
    EXPECT_EQ(built[1].name, "grape");
    EXPECT_FALSE(built[0].selected || built[1].selected);
}

TEST_F(ColumnPickersViewTest, WithoutAnItemBuilderTheItemsShowNothing)
{
    showGrid();
    // Cleared after showGrid(), which sets the builder; the list looks at the column when it
    // opens.
    column(QStringLiteral("s"))->selectItemBuilder = nullptr;
    popList(0);
    ASSERT_TRUE(card());
    ASSERT_EQ(itemButtons().size(), 3);
    EXPECT_EQ(itemButtons().front()->textWidget(), nullptr);
}

TEST_F(ColumnPickersViewTest, TheListIsInTheRowsColourWithRoundedBottomCorners)
{
    showGrid();
    // Without item widgets nothing covers the background at the points sampled below.
    column(QStringLiteral("s"))->selectItemBuilder = nullptr;
    popList(0);
    auto *panel = card() ? card()->findChild<QWidget *>(QStringLiteral("dataSelectList")) : nullptr;
    ASSERT_TRUE(panel);
    const QImage face = panel->grab().toImage();
    // The list takes the colour of the row it belongs to. Row 0 is the first row and is expected
    // in `oddRowColor`.
    EXPECT_EQ(face.pixelColor(1, 1), QColor(0xF0, 0xF6, 0xFF));
    EXPECT_EQ(face.pixelColor(1, face.height() - 15), QColor(0xF0, 0xF6, 0xFF));
    // The outermost pixel of the lower left corner lets something through, as a square corner
    // would not.
    EXPECT_LT(face.pixelColor(0, face.height() - 1).alpha(), 255);
}

TEST_F(ColumnPickersViewTest, LookAtTheList)
{
    showGrid();
    cellAt(0, "s")->setValue(QStringLiteral("grape"));
    popList(0);
    ASSERT_TRUE(card());
    // Only for the picture: the sheet's short opening animation runs on the clock of the toolkit.
    ASSERT_TRUE(QTest::qWaitFor([] { return SysOverlay::overlay().growAnimation() == nullptr; }, 1000));
    // The pictures are for a person to look at. The results of save() are not checked, so a file
    // that cannot be written fails nothing.
    window->grab().save(QStringLiteral("/tmp/select_list.png"));
    window->grab(cardRect().adjusted(-10, -10, 10, 10))
        .scaled(QSize(560, 440))
        .save(QStringLiteral("/tmp/select_list_zoom.png"));
}

TEST_F(ColumnPickersViewTest, PressingAnItemClosesTheListAndTellsTheOwner)
{
    showGrid();
    // Editing is switched on first, because the list then takes the focus from a cell being
    // edited, and that submits the cell's old text before any item is pressed.
    sm->cellState().setCurrentCell(cellAt(1, "s"), 1);
    sm->editingState().setEditing(true);
    settle();
    popList(1);
    ASSERT_EQ(itemButtons().size(), 3);
    // The list took the focus from the grid while a cell was edited: the owner heard of the cell.
    ASSERT_EQ(submitted.size(), 1u);
    EXPECT_EQ(submitted[0].value.toString(), "apple");
    QTest::mouseClick(itemButtons()[2], Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(card(), nullptr);
    ASSERT_EQ(submitted.size(), 2u);
    // The owner gets the whole item, not just its name.
    EXPECT_EQ(submitted[1].value.toMap(), named(QStringLiteral("banana")));
    EXPECT_EQ(submitted[1].cell, cellAt(1, "s"));
    EXPECT_FALSE(sm->editingState().isEditing());
    // The grid does not write the cell: the owner does, from the item.
    EXPECT_EQ(cellAt(1, "s")->value().toString(), "apple");
    EXPECT_TRUE(grid->hasFocus());
}

TEST_F(ColumnPickersViewTest, NothingOpensWhenTheCellIsNoLongerCurrentOnceTheItemsCome)
{
    gate.emplace();
    showGrid();
    // The cell becomes current at once, while the items are still on their way.
    popList(1);
    EXPECT_TRUE(sm->cellState().isCurrentCell(cellAt(1, "s")));
    // Leaves the cell during the wait. The answer that follows must not open a list under a cell
    // the user has left.
    sm->cellState().setCurrentCell(cellAt(2, "a"), 2);
    gate->settle(items);
    finish();
    EXPECT_EQ(card(), nullptr);

    // The same wait with the cell still current opens the list.
    gate.emplace();
    popList(1);
    // Still closed before the answer, so it is the arrival of the items that opens the list.
    EXPECT_EQ(card(), nullptr);
    gate->settle(items);
    finish();
    EXPECT_NE(card(), nullptr);
}

TEST_F(ColumnPickersViewTest, TheListTakesTheFocusAndAHundredMillisecondsLaterAgain)
{
    showGrid();
    popList(1);
    ASSERT_TRUE(card());
    EXPECT_TRUE(card()->isAncestorOf(QApplication::focusWidget()));
    // Takes the focus away by hand, since the second grab could not be seen while the list still
    // had it. The clock has not moved since the opening: at 99 ms the grid keeps the focus, at 100
    // the list has it again.
    grid->setFocus(Qt::OtherFocusReason);
    clock.advance(99);
    EXPECT_TRUE(grid->hasFocus());
    clock.advance(1);
    EXPECT_TRUE(card()->isAncestorOf(QApplication::focusWidget()));
}

TEST_F(ColumnPickersViewTest, EscapeClosesTheListAndGivesTheFocusBack)
{
    showGrid(true);
    sm->cellState().setCurrentCell(cellAt(0, "s"), 0);
    sm->editingState().setEditing(true);
    settle();
    // The editor is built by hand, with the rows' widget as its parent, which also destroys it.
    auto *editor = new DataTextCell(*sm, cellAt(0, "s"), column(QStringLiteral("s")), row(0), host());
    // Set in by 6 on each side of a cell 120 wide, hence 108. The list is still expected at 121
    // with a width of 118, so the editor has to make up for its own inset.
    editor->setGeometry(120 + 6, 0, 108, 30);
    editor->show();
    settle();
    ASSERT_TRUE(editor->hasFocus());
    // Arrow Down in the select column's editor opens the list over the cell's whole width.
    QTest::keyClick(editor, Qt::Key_Down);
    QCoreApplication::processEvents();
    ASSERT_TRUE(card());
    EXPECT_EQ(cardRect(), QRect(host()->mapTo(window.get(), QPoint(120 + 1, 31)), QSize(118, 90)));
    ASSERT_TRUE(card()->isAncestorOf(QApplication::focusWidget()));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_EQ(card(), nullptr);
    // Had the key gone on to the QDialog, the window would be hidden by now.
    EXPECT_TRUE(window->isVisible()) << "the dialog holding the grid took the Escape too";
    settle();
    EXPECT_TRUE(editor->hasFocus());
    EXPECT_TRUE(sm->editingState().isEditing());
}

TEST_F(ColumnPickersViewTest, APickedDateGoesIntoTheCellAndTheCurrentCellMovesOn)
{
    showGrid();
    // Opening the dialog is enough to make the cell current and put it into editing; the test does
    // neither beforehand.
    DataColumnPickersView::popDateDialog(*sm, cellAt(1, "day"), column(QStringLiteral("day")), host());
    EXPECT_TRUE(sm->cellState().isCurrentCell(cellAt(1, "day")));
    EXPECT_TRUE(sm->editingState().isEditing());
    auto *dialog = window->findChild<DialogPanel *>(QStringLiteral("dataDateDialog"));
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->size(), QSize(325, 400));
    ASSERT_TRUE(calendar());
    EXPECT_EQ(calendar()->selectedDate(), QDate(2024, 3, 5));
    // The primary colour as highlight means that the date is marked as the cell's own, in contrast
    // to an empty cell, which marks nothing.
    EXPECT_EQ(calendar()->palette().color(QPalette::Highlight), currentTheme().primary);
    window->grab().save(QStringLiteral("/tmp/date_dialog.png"));

    clickDay(15);
    finish();
    EXPECT_TRUE(DialogRoute::openRoutes().isEmpty());
    // Here the grid writes the cell itself, in the column's own date format, whereas a picked list
    // item is left to the owner to write.
    EXPECT_EQ(cellAt(1, "day")->value().toString(), "2024-03-15");
    ASSERT_FALSE(submitted.empty());
    // The last event is the one that counts, as an earlier one may carry the old date.
    EXPECT_EQ(submitted.back().value.toString(), "2024-03-15");
    EXPECT_EQ(submitted.back().cell, cellAt(1, "day"));
    // Column b stands to the right of the date column.
    EXPECT_EQ(sm->cellState().currentColumnField(), QStringLiteral("b"));
}

TEST_F(ColumnPickersViewTest, ClosingTheCalendarWithoutADateChangesNothing)
{
    showGrid();
    DataColumnPickersView::popDateDialog(*sm, cellAt(0, "day"), column(QStringLiteral("day")), host());
    ASSERT_TRUE(calendar());
    // The key goes to whatever the open dialog has given the focus to, as it would for a user.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    finish();
    EXPECT_EQ(calendar(), nullptr);
    EXPECT_TRUE(DialogRoute::openRoutes().isEmpty());
    EXPECT_EQ(cellAt(0, "day")->value().toString(), "2024-03-05");
    // A submit is allowed when the focus leaves the edited cell, but it may carry nothing except
    // the unchanged date.
    for (const auto &e : submitted)
        EXPECT_EQ(e.value.toString(), "2024-03-05");
    EXPECT_TRUE(sm->editingState().isEditing());
    EXPECT_TRUE(sm->cellState().isCurrentCell(cellAt(0, "day")));
}

TEST_F(ColumnPickersViewTest, TheCalendarStartsFromTheCellsDate)
{
    showGrid();
    // `marked` tells whether the selected day is highlighted in the primary colour. The calendar
    // reports today for an empty cell too, so the date alone cannot tell the first two cases
    // apart.
    struct StartCase
    {
        const char *name;
        QString text;
        QDate selected;
        bool marked;
    };
    // "05/03/2024" does not fit the column's yyyy-MM-dd and counts as unreadable, so the calendar
    // starts from today.
    const StartCase cases[] = {{"EmptyMarksNothing", QString(), QDate::currentDate(), false},
                               {"UnreadableStartsToday", QStringLiteral("05/03/2024"), QDate::currentDate(), true},
                               {"ReadableStartsThere", QStringLiteral("2023-12-31"), QDate(2023, 12, 31), true}};
    for (const StartCase &c : cases) {
        SCOPED_TRACE(c.name);
        cellAt(2, "day")->setValue(c.text);
        DataColumnPickersView::popDateDialog(*sm, cellAt(2, "day"), column(QStringLiteral("day")), host());
        ASSERT_TRUE(calendar());
        EXPECT_EQ(calendar()->selectedDate(), c.selected);
        EXPECT_EQ(calendar()->palette().color(QPalette::Highlight) == currentTheme().primary, c.marked);
        // Closes the dialog before the next round, so that calendar() does not find the one from
        // this case.
        for (auto *route : DialogRoute::openRoutes())
            route->close();
        finish();
    }
}

} // namespace
