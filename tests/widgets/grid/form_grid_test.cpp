/*
 * Runs a form's data grid in a window against a page source the test fills, and checks the
 * requests that reach the source, the rows the grid then holds and the callbacks the form gets.
 * What the source answers, fails or holds back is set before show(), because showing the grid
 * starts the first load, and waitLoaded() has to pass before rows are read. Requests gather in
 * calls and messages to the user in events, so later steps count on from the first load or clear
 * both. The window can go while the controller still waits for an answer.
 */
#include "form_grid_fixture.h"
#include "form_grid_test_support.h"

#include "util/env.h"
#include "widgets/button/export_excel_button.h"
#include "widgets/dialog/custom_dialog.h"
#include "widgets/dialog/dialog_env.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/grid/form_grid_layout.h"
#include "widgets/theme/icon_font.h"

#include <QLabel>
#include <QTemporaryDir>

class FormGridTest : public FormGridFixture
{
protected:
    // Looks the field up in the full column list. A field without a column gives -1, which cannot
    // pass for the stored width that the resize test expects to be above 150.
    double formColumnWidth(const QString &field) const
    {
        for (const DataColumnPtr &c : *sm()->columnState().refColumns().originalListPtr())
            if (c->field == field)
                return c->width;
        return -1;
    }
};

// Rows come page by page as the user scrolls, numbered on; a short page ends the paging.
TEST_F(FormGridTest, ScrollingLoadsTheNextPageUntilAShortOne)
{
    // Fifty records fill a page of 50, so a further page is possible; the twelve after them, ids
    // 51 to 62, are fewer than a page and mark the end.
    pages[1] = records(50, 1);
    pages[2] = records(12, 51);
    show(params(50));
    waitLoaded();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].page, 1);
    EXPECT_EQ(calls[0].pageSize, 50);
    EXPECT_FALSE(calls[0].sortField);
    EXPECT_FALSE(calls[0].ascending);
    ASSERT_EQ(sm()->shownRowCount(), 50);

    scrollToEnd();
    waitLoaded();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].page, 2);
    ASSERT_EQ(sm()->shownRowCount(), 62);
    // Index 50 is the first row of page 2 and has to read 51 both as row number and as id. A count
    // that started again with the page would give 1 there.
    for (int i = 50; i < 62; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(value(i, FormGridController::rowNumberField).toInt(), i + 1);
        EXPECT_EQ(value(i, "id").toInt(), i + 1);
    }
    EXPECT_TRUE(controller().isLastPage());

    // At the end of the last page the wheel asks nothing more.
    scrollToEnd();
    // Going up a little and down again reaches the end a second time, which would ask for page 3
    // if the grid took arriving at the end as reason enough.
    wheel(body(), QPoint(100, 100), -360);
    wheel(body(), QPoint(100, 100), 120);
    wheel(body(), QPoint(100, 100), -360);
    settle();
    EXPECT_EQ(calls.size(), 2u);
    saveShot(*window, "form_grid_rows");
}

TEST_F(FormGridTest, AGridWithoutPagesNeverAsksForMoreOnScrolling)
{
    // A page size of 0 means no paging: the 60 records come with the single call, and that number
    // is not measured against a page.
    pages[1] = records(60, 1);
    show(params(0));
    waitLoaded();
    ASSERT_EQ(sm()->shownRowCount(), 60);
    EXPECT_EQ(value(59, FormGridController::rowNumberField).toInt(), 60);
    scrollToEnd();
    // The body must really have moved. Otherwise the single call checked at the end would prove
    // nothing about scrolling.
    EXPECT_GT(sm()->scrollState().scroll()->verticalOffset(), 0);
    wheel(body(), QPoint(100, 100), 120);
    wheel(body(), QPoint(100, 100), -360);
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(FormGridTest, AFailedLoadLeavesNoLoadingLine)
{
    // Set before the grid shows, so that the very first load fails and there are no earlier rows
    // that could stay in view.
    failing = true;
    show(params(50));
    waitLoaded();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_FALSE(sm()->layoutState().showLoading());
    EXPECT_EQ(sm()->shownRowCount(), 0);
    // The user learns of the failure by a toast. When the text is not found, the whole event log
    // is printed to show what came instead.
    EXPECT_TRUE(events.contains(QStringLiteral("toast:读取失败:8000"))) << events.join('|').toStdString();
}

// A sort asked for while the first page is in flight waits for it, then loads the sorted rows
// in its place.
TEST_F(FormGridTest, ASortClickedDuringALoadLoadsOnceMoreAfterIt)
{
    pages[1] = records(3, 1);
    // Holding back the answer for page 1 keeps the controller loading for as long as the test
    // needs.
    hold = {1};
    show(params(50));
    // The click must fall within the load, so the test goes on only when the source really holds
    // the request.
    ASSERT_TRUE(QTest::qWaitFor([this] { return server.heldCount() == 1; }, 5000));
    ASSERT_TRUE(controller().isLoading());
    const QPoint title = titles()->titleRect("name").center();
    click(titles(), title);
    // Still one request: the sort has not started a second load beside the one in flight.
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_EQ(server.releaseHeld(), 1);
    waitLoaded();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].page, 1);
    EXPECT_EQ(calls[1].sortField, QStringLiteral("name"));
    // The first click on a title sorts downwards, so the three records come back as r003, r002,
    // r001.
    EXPECT_EQ(calls[1].ascending, false);
    ASSERT_EQ(sm()->shownRowCount(), 3);
    EXPECT_EQ(value(0, "name").toString(), "r003");
    EXPECT_EQ(value(2, "name").toString(), "r001");
    // Row numbers count places in the grid, not records: r003 now stands first and is numbered 1.
    EXPECT_EQ(value(0, FormGridController::rowNumberField).toInt(), 1);
}

// The grid's own columns: added at the front once, in one order, frozen and out of the print.
TEST_F(FormGridTest, ActionColumnsAreAddedOnceInFrontOfTheFormsColumns)
{
    // The list is shared with the grid, which puts its own columns into it. The test keeps a
    // pointer to see what was added.
    auto columns = std::make_shared<std::vector<DataColumnPtr>>(formColumns());
    FormGrid::Params p = params();
    p.columns = columns;
    // Asked for as number, delete, modify, yet expected below as number, modify, delete: the order
    // of the request does not decide the order of the columns.
    p.actionColumns = {ActionColumn::number, ActionColumn::del, ActionColumn::modify};
    show(p);
    waitLoaded();
    // Reads the shared list anew at each call, so the same helper serves before and after the
    // second grid.
    const auto fields = [&] {
        QStringList f;
        for (const DataColumnPtr &c : *columns)
            f << c->field;
        return f;
    };
    const QStringList expected{FormGridController::rowNumberField,
                               FormGridController::modifyField,
                               FormGridController::delField,
                               "name",
                               "qty",
                               "cost"};
    EXPECT_EQ(fields().mid(0, 6), expected);
    // The first three places belong to the grid's own columns. They share one set of rules, which
    // keeps the user from sorting, dragging, resizing or editing them.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const DataColumn &c = *(*columns)[size_t(i)];
        EXPECT_TRUE(c.sys);
        EXPECT_FALSE(c.print);
        EXPECT_EQ(c.frozen, DataColumnFrozen::Start);
        EXPECT_EQ(c.width, 40);
        EXPECT_FALSE(c.enableSorting || c.enableColumnDrag || c.enableDropToResize || c.enableEditingMode);
    }
    EXPECT_EQ((*columns)[1]->title, QStringLiteral("改"));
    EXPECT_EQ((*columns)[2]->title, QStringLiteral("删"));
    ASSERT_NE(formGrid->gearButton(), nullptr);
    EXPECT_TRUE(formGrid->gearButton()->isVisible());
    EXPECT_TRUE(IconFont::has(FormGrid::kGearGlyph) && IconFont::has(FormGrid::kDeleteGlyph) &&
                IconFont::has(FormGrid::kTopGlyph) && IconFont::has(FormGrid::kModifyGlyph));

    // A second grid over the same list (the form built again) adds no second set.
    const qsizetype before = fields().size();
    // A controller of its own for the second grid, as the first one is still bound to the grid on
    // show. It is declared outside the block below and so outlives that grid.
    FormGridController other;
    FormGrid::Params again = params();
    again.columns = columns;
    again.controller = &other;
    again.actionColumns = {ActionColumn::modify, ActionColumn::number, ActionColumn::del};
    {
        // Building the grid is enough to add columns, so it is never shown and goes again at the
        // end of the block.
        FormGrid second(std::move(again));
    }
    EXPECT_EQ(fields().size(), before);
    EXPECT_EQ(fields().mid(0, 6), expected);
}

TEST_F(FormGridTest, ConfigurationFollowsTheFontScaleAndTheTheme)
{
    // The scale is global. It is put back right after the configuration is made and before the
    // first check, so that neither the checks nor later tests run with 0.9.
    const double scale = ENV::fontScale;
    ENV::fontScale = 0.9;
    FormGrid::Params p = params();
    p.showSumFooter = true;
    const DataGridConfiguration c = FormGrid::configuration(p);
    ENV::fontScale = scale;
    EXPECT_DOUBLE_EQ(c.style.rowHeight, 27);
    EXPECT_DOUBLE_EQ(c.style.columnHeight, 27);
    EXPECT_DOUBLE_EQ(c.style.columnFilterHeight, 27);
    EXPECT_EQ(c.enterKeyAction, DataGridEnterKeyAction::EditingAndMoveRight);
    EXPECT_TRUE(c.enableSumFooter);
    EXPECT_EQ(c.scrollbar.thickness, 7);
    EXPECT_EQ(c.columnFilter.debounceMilliseconds, 300);
    EXPECT_EQ(c.style.gridBorderColor, QColor::fromRgba(0xFFE5E5E5));
    // Compared with the current theme rather than with fixed colours, so the check holds whichever
    // theme is in force.
    EXPECT_EQ(c.style.editingCellColor, currentTheme().general.card);
    EXPECT_EQ(c.style.inactivatedBorderColor, currentTheme().primary);
    EXPECT_EQ(c.style.columnTextStyle.fontSize, 13);
    EXPECT_EQ(c.localeText.loadingText, QStringLiteral("加载中"));
    EXPECT_EQ(c.localeText.tuesdayText, QStringLiteral("二"));
    EXPECT_EQ(c.localeText.thursdayText, QStringLiteral("四"));
}

// Double taps, and taps in the delete and modify columns, reach the form's callbacks by their rules.
TEST_F(FormGridTest, TapsAndDoubleTapsReachTheFormByTheirRules)
{
    pages[1] = records(3, 1);
    // Row and index are kept together, because a callback could pass the right row with the index
    // of another.
    std::vector<std::pair<DataRowPtr, int>> doubles, modified;
    std::vector<DataRowPtr> deleted;
    FormGrid::Params p = params();
    p.actionColumns = {ActionColumn::number, ActionColumn::del, ActionColumn::modify};
    p.onRowDoubleTap = [&](const DataRowPtr &r, int i) { doubles.emplace_back(r, i); };
    p.onModifyRow = [&](const DataRowPtr &r, int i) { modified.emplace_back(r, i); };
    p.onDeleteRow = [&](const DataRowPtr &r) { deleted.push_back(r); };
    show(p);
    waitLoaded();
    ASSERT_EQ(sm()->shownRowCount(), 3);
    // The grid's own columns are frozen at the start and drawn in the left part, so their cells
    // are looked up there and those of the form's columns in body().
    ASSERT_NE(leftRows(), nullptr);

    // A double tap on the row number is not passed to the form, while one on a data cell is.
    doubleClick(leftRows(), cellCentre(leftRows(), 1, FormGridController::rowNumberField));
    EXPECT_TRUE(doubles.empty());
    doubleClick(body(), cellCentre(body(), 2, "name"));
    ASSERT_EQ(doubles.size(), 1u);
    // Row pointers are compared, so the callback has to hand over the grid's own row object and
    // not a copy with equal values.
    EXPECT_EQ(doubles[0].first, row(2));
    EXPECT_EQ(doubles[0].second, 2);

    click(leftRows(), cellCentre(leftRows(), 0, FormGridController::delField));
    ASSERT_EQ(deleted.size(), 1u);
    EXPECT_EQ(deleted[0], row(0));

    // The modify column passes the tapped row and its own index, also before any cell is current
    // and whatever row was current before the tap.
    sm()->cellState().clearCurrentCell();
    click(leftRows(), cellCentre(leftRows(), 1, FormGridController::modifyField));
    ASSERT_EQ(modified.size(), 1u);
    EXPECT_EQ(modified[0].first, row(1));
    EXPECT_EQ(modified[0].second, 1);
    // Makes row 2 current before row 0 is tapped. A callback fed from the current row would then
    // report row 2 instead of row 0.
    click(body(), cellCentre(body(), 2, "qty"));
    click(leftRows(), cellCentre(leftRows(), 0, FormGridController::modifyField));
    ASSERT_EQ(modified.size(), 2u);
    EXPECT_EQ(modified[1].first, row(0));
    EXPECT_EQ(modified[1].second, 0);
    saveShot(*window, "form_grid_actions");
}

// A tap whose delete callback takes the tapped row out of the grid leaves the current cell off it:
// the row is gone, and the one that moved up is not made current either.
TEST_F(FormGridTest, ATapThatDeletesItsOwnRowLeavesTheCurrentCellOffIt)
{
    pages[1] = records(3, 1);
    FormGrid::Params p = params();
    p.actionColumns = {ActionColumn::number, ActionColumn::del};
    // Here the callback really removes the row while the tap on it is being handled, where the
    // test above merely notes the call.
    p.onDeleteRow = [this](const DataRowPtr &r) { controller().deleteRow({r}); };
    show(p);
    waitLoaded();
    ASSERT_EQ(sm()->shownRowCount(), 3);
    // A row other than the tapped one is made current first, so there is a current cell that the
    // deletion could wrongly move.
    click(body(), cellCentre(body(), 2, "name"));
    const DataRowPtr current = sm()->cellState().currentRow();
    ASSERT_EQ(current, row(2));

    click(leftRows(), cellCentre(leftRows(), 0, FormGridController::delField));
    settle();
    ASSERT_EQ(sm()->shownRowCount(), 2);
    // Id 2 at the top shows that the first record went and the second moved up into its place.
    EXPECT_EQ(value(0, "id").toInt(), 2);
    EXPECT_NE(sm()->cellState().currentRow(), row(0)) << "the row that moved up is not made current";
}

// The export button of a form exports the grid's rows: titles, masked costs and the totals line.
TEST_F(FormGridTest, ExportButtonWritesTheShownRowsToASpreadsheet)
{
    pages[1] = records(3, 1);
    FormGrid::Params p = params(50);
    // The footer is what gives the sheet its totals line, read below in row 4.
    p.showSumFooter = true;
    show(p);
    waitLoaded();
    ASSERT_EQ(sm()->shownRowCount(), 3);

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("export.xlsx");
    QVariant askedWith;
    // Stands in for the save dialog: it notes which route was asked for and with what, then
    // answers with the path in the temporary folder.
    uiSeam().openRoute = [&](const QString &name, const QVariant &arguments) -> QCoro::Task<QVariant> {
        askedWith = QVariantMap{{"name", name}, {"arguments", arguments}};
        co_return path;
    };
    ExportExcelButton::Params bp;
    bp.controller = m_controller.get();
    bp.title = QStringLiteral("库存");
    // With uuid off, nothing stands between the underscore and the extension, so the name offered
    // below is the same on every run.
    bp.uuid = false;
    auto *button = new ExportExcelButton(bp, window.get());
    button->move(600, 0);
    button->show();
    settle();
    QTest::mouseClick(button, Qt::LeftButton, {}, button->faceRect().center());
    // The file is written some time after the click, so the test waits for it to appear instead of
    // reading at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(path); }, 5000));
    const QVariantMap asked = askedWith.toMap();
    EXPECT_EQ(asked.value("name").toString(), "saveFileDialog");
    EXPECT_EQ(asked.value("arguments").toMap().value("fileName").toString(), QStringLiteral("库存_.xlsx"));

    const auto sheet = readXlsxWithOpenpyxl(path);
    ASSERT_TRUE(sheet);
    // One title row, three records and the totals make five rows, which is what makes the fixed
    // row numbers below valid.
    ASSERT_GE(sheet->size(), 5u);
    // A cell that is empty or beyond the end of its row reads as an empty text. The row itself is
    // not checked here; the size check above covers rows 0 to 4.
    const auto at = [&](size_t r, size_t c) {
        return c < (*sheet)[r].size() ? (*sheet)[r][c].value_or("") : QString();
    };
    EXPECT_EQ(at(0, 0), "名称");
    EXPECT_EQ(at(0, 1), "数量");
    EXPECT_EQ(at(0, 2), "成本");
    EXPECT_EQ(at(1, 0), "r001");
    EXPECT_EQ(at(1, 1), "1");
    EXPECT_EQ(at(1, 2), "***");
    EXPECT_EQ(at(4, 0), "合计");
    // The quantities 1, 2 and 3 add up to 6. The text is turned into a number because the reader
    // may write it as 6 or as 6.0.
    EXPECT_EQ(at(4, 1).toDouble(), 6);
}

// The gear opens the column dialog; a save reloads the rows and tells the form, a restore tells
// the user to open the module again, a close does nothing.
TEST_F(FormGridTest, TheGearOpensTheColumnDialogAndFollowsItsAnswer)
{
    struct Case
    {
        const char *name;
        const char *button;
        bool reloads;
        // Null where the answer brings no message to check for.
        const char *toast;
    };
    for (const Case &c : {Case{"saved", "configSave", true, nullptr}, Case{"closed", "configClose", false, nullptr},
                          Case{"restored", "configRestore", false, "toast:请重新打开当前模块还原列初始配置:4000"}}) {
        SCOPED_TRACE(c.name);
        pages[1] = records(3, 1);
        int afterConfig = 0;
        FormGrid::Params p = params();
        p.afterColumnConfig = [&] { ++afterConfig; };
        show(p);
        // The dialogs need a root to open in; with this window as root they can be found below
        // among its children.
        DialogEnv::setRoot(window.get());
        DialogEnv::setDesktopMode(true);
        waitLoaded();
        // Drops the first load and its messages, so that the counts below belong to the dialog's
        // answer alone.
        calls.clear();
        events.clear();
        auto *gear = qobject_cast<ExIconButton *>(formGrid->gearButton());
        ASSERT_NE(gear, nullptr);
        QTest::mouseClick(gear, Qt::LeftButton, {}, gear->faceRect().center());
        QApplication::processEvents();
        auto *dialog = window->findChild<QWidget *>(QStringLiteral("formGridConfigDialog"));
        ASSERT_NE(dialog, nullptr);
        auto *button = dialog->findChild<QWidget *>(QString::fromLatin1(c.button));
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        QApplication::processEvents();
        // Not every answer asks back. Where no confirmation is open, this step is passed over.
        if (auto *confirm = window->findChild<ConfirmDialog *>(QStringLiteral("confirmDialog")))
            QTest::mouseClick(confirm->confirmButton(), Qt::LeftButton, {}, confirm->confirmButton()->rect().center());
        QApplication::processEvents();
        waitLoaded();
        EXPECT_EQ(calls.size(), c.reloads ? 1u : 0u);
        EXPECT_EQ(afterConfig, c.reloads ? 1 : 0);
        EXPECT_EQ(sm()->shownRowCount(), 3);
        if (c.toast)
            EXPECT_TRUE(events.contains(QString::fromUtf8(c.toast))) << events.join('|').toStdString();
        // Routes still open are closed and the root is cleared before resetGrid(), since the root
        // is a plain pointer to this window.
        for (auto *route : DialogRoute::openRoutes())
            route->close();
        DialogEnv::setRoot(nullptr);
        resetGrid();
    }
}

// The user's resize of a column title is kept in the form's stored layout.
TEST_F(FormGridTest, AResizedColumnIsStoredInTheLayout)
{
    pages[1] = records(3, 1);
    show(params());
    waitLoaded();
    const QRect title = titles()->titleRect("name");
    // Three pixels inside the right edge, where a drag resizes the column, at half the title's
    // height.
    const QPoint from(title.right() - 3, title.center().y());
    QTest::mousePress(titles(), Qt::LeftButton, {}, from);
    // Moves in six steps of 10 pixels, so the column follows a drag as it would from a hand.
    for (int dx = 10; dx <= 60; dx += 10)
        QTest::mouseMove(titles(), from + QPoint(dx, 0));
    QTest::mouseRelease(titles(), Qt::LeftButton, {}, from + QPoint(60, 0));
    settle();
    const Json stored = form_grid_layout::readRecord(kSaveKey);
    ASSERT_TRUE(stored.contains("name")) << stored.dump();
    EXPECT_GT(stored["name"]["width"].get<double>(), 150);
    // The stored width has to be the one the grid now uses, not a value from the middle of the
    // drag.
    EXPECT_EQ(stored["name"]["width"].get<double>(), formColumnWidth("name"));
}

// A form may close its grid while a page is in flight: the answer that comes later touches
// nothing of the grid that went.
TEST_F(FormGridTest, AGridClosedDuringALoadLeavesTheControllerSafe)
{
    pages[1] = records(3, 1);
    hold = {1};
    show(params());
    ASSERT_TRUE(QTest::qWaitFor([this] { return server.heldCount() == 1; }, 5000));
    // Destroys the grid while its request is held; the controller belongs to the fixture and lives
    // on.
    window.reset();
    QCoreApplication::processEvents();
    // The controller must have let go of the grid before the answer is released, as the pointer
    // would otherwise lead to a destroyed object.
    EXPECT_EQ(controller().stateManager, nullptr);
    EXPECT_EQ(server.releaseHeld(), 1);
    EXPECT_TRUE(QTest::qWaitFor([this] { return !controller().isLoading(); }, 5000));
    // The answer carried three records. None was taken in, and the loading state still came to an
    // end.
    EXPECT_TRUE(controller().rows().empty());
}

// A form that builds its grid again over the same columns gets the gear in the new grid.
TEST_F(FormGridTest, AGridBuiltAgainOverTheSameColumnsHasItsOwnGear)
{
    pages[1] = records(3, 1);
    auto columns = std::make_shared<std::vector<DataColumnPtr>>(formColumns());
    FormGrid::Params first = params();
    first.columns = columns;
    show(first);
    waitLoaded();
    ASSERT_NE(formGrid->gearButton(), nullptr);
    // The list survives the first grid with the columns that grid added, so the second one starts
    // from a list that already has them.
    resetGrid();
    FormGrid::Params again = params();
    again.columns = columns;
    show(again);
    waitLoaded();
    QWidget *gear = formGrid->gearButton();
    ASSERT_NE(gear, nullptr);
    // Having a button is not enough: it has to lie inside the new grid.
    EXPECT_TRUE(formGrid->isAncestorOf(gear));
    EXPECT_EQ(columns->size(), 5u) << "the number column and the record column \"id\" once each";
}

// The form's empty-state element stands in the body while there are no rows.
TEST_F(FormGridTest, TheFormsEmptyStateElementShowsWhileThereAreNoRows)
{
    FormGrid::Params p = params();
    auto *empty = new QLabel(QStringLiteral("没有需要核销的单据"));
    empty->setContentsMargins(10, 5, 10, 5);
    // The pointer turns null if the label is deleted, so the check after loading stops the test
    // before a dead widget is used.
    QPointer<QLabel> guard(empty);
    p.emptyWidget = empty;
    show(p);
    waitLoaded();
    ASSERT_TRUE(guard);
    EXPECT_TRUE(grid()->isAncestorOf(empty));
    EXPECT_TRUE(empty->isVisible());
    saveShot(*window, "form_grid_empty");
}
