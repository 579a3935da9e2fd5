/*
 * Drives a FormGridController through a harness whose loader is scripted, then checks the rows,
 * the loader's calls, the grid state and the stored layout record. The loader answers from its
 * queue or, with hold set, not until the test calls release, which lets a test look at the state
 * in the middle of a load. Layouts and column orders live in process-wide Prefs under a key made
 * from the running test's name, so the fixtures clear that key around each test. A stored record
 * has to be written before bind, because binding is what applies it to the form's columns. The
 * export tests run on a UI root and read the written workbook back.
 */
#include "widgets/grid/form_grid_controller.h"

#include "support/scripted_ui_seam.h"
#include "util/firm_config_scope.h"
#include "util/prefs.h"
#include "widgets/dialog/custom_dialog.h"
#include "widgets/grid/form_grid_layout.h"
#include "widgets/grid/form_grid_test_support.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/ui_root_fixture.h"

#include <QTemporaryDir>

namespace {

namespace layout = form_grid_layout;

// Callable only while a test runs, since GoogleTest has no current test info outside one. The key
// holds the test's name but not its suite's, so two suites with an equally named test would share
// a stored layout.
QString testKey()
{
    return QStringLiteral("form_grid_test_") +
           QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name());
}

// The form's own columns: the row number, then id, name, qty.
std::vector<DataColumnPtr> formColumns()
{
    // The order is part of the tests: stored orders such as "2,0" and the originColumns indexes
    // count these positions from 0, so 0 is the row number and 2 is name. Inserting a column
    // anywhere but at the end shifts them.
    return {formGridNumberColumn(),
            DataColumn::make(QStringLiteral("编号"), QStringLiteral("id"), DataColumnType::intType()),
            DataColumn::make(QStringLiteral("名称"), QStringLiteral("name"), DataColumnType::text()),
            DataColumn::make(QStringLiteral("数量"), QStringLiteral("qty"), DataColumnType::doubleType(2))};
}

// Reads the id cell, not the position, so it shows which records are in the grid and in what
// order. Each row must have an id cell; a value that is no number would read as 0.
QList<qint64> ids(const std::vector<DataRowPtr> &rows)
{
    QList<qint64> out;
    for (const DataRowPtr &r : rows)
        out.append(r->cell(QStringLiteral("id"))->value().toLongLong());
    return out;
}

// Reads the number stored in each row's own cell. Comparing it with range(1, n) shows whether the
// controller renumbered after a change, which the row's index alone could not show.
QList<qint64> numbers(const std::vector<DataRowPtr> &rows)
{
    QList<qint64> out;
    for (const DataRowPtr &r : rows)
        out.append(r->cell(FormGridController::rowNumberField)->value().toLongLong());
    return out;
}

// Both ends are included: range(0, 136) has 137 entries. With from above to the list is empty.
QList<qint64> range(qint64 from, qint64 to)
{
    QList<qint64> out;
    for (qint64 i = from; i <= to; ++i)
        out.append(i);
    return out;
}

// Clears the layout before the test as well as after it, so a record left behind by a run that
// broke off cannot reach bind. The harness is a member and therefore new for each test; it is
// built before SetUp, which is early enough because the layout is not read until bind.
class FormGridControllerTest : public ::testing::Test
{
protected:
    void SetUp() override { layout::removeLayout(testKey()); }
    void TearDown() override { layout::removeLayout(testKey()); }
    FormGridHarness h;
};

// ---- loading

TEST_F(FormGridControllerTest, PagesFollowTheAnswersAndRowsCarryTheWholeRecord)
{
    // A full answer of 50 at page size 50 leaves the paging open, while 12 is short and ends it.
    // The second argument is the first id, so the ids run from 0 to 61.
    h.loader.queued = {formGridRecords(50), formGridRecords(12, 50)};
    h.bind(formColumns(), testKey(), 50);
    EXPECT_TRUE(h.load().ok());
    EXPECT_TRUE(h.load(false).ok());
    // Succeeds without reaching the loader, since the short second answer already marked the last
    // page. That is why only two calls are counted below.
    EXPECT_TRUE(h.load(false).ok());

    ASSERT_EQ(h.loader.calls.size(), 2u);
    EXPECT_EQ(h.loader.calls[0].page, 1);
    EXPECT_EQ(h.loader.calls[1].page, 2);
    EXPECT_EQ(h.loader.calls[1].pageSize, 50);
    const auto rows = h.controller.rows();
    ASSERT_EQ(rows.size(), 62u);
    EXPECT_EQ(numbers(rows), range(1, 62));
    EXPECT_TRUE(h.controller.isLastPage());
    EXPECT_TRUE(h.sm->layoutState().lastPage());
    // "extra" is no form column: a hidden record column keeps it in every row.
    const DataColumnPtr extra = h.column(QStringLiteral("extra"));
    ASSERT_NE(extra, nullptr);
    EXPECT_TRUE(extra->hide && extra->sys && !extra->print);
    // Index 61 is the last of 50 + 12 rows. It came with the second page, so this also shows that
    // later pages fill the hidden record column.
    EXPECT_EQ(gridRowMap(*rows[61])["extra"], "x61");
    EXPECT_EQ(gridRowMap(*rows[61])["id"], 61);
}

// A loader may make more rows than a page of one answer (a statement's bills with their goods
// lines): every row it gives shows, and the paging goes on to the rows that follow.
TEST_F(FormGridControllerTest, EveryRowALoaderGivesShows)
{
    // 130 rows are no fewer than the page size of 50, so more may follow; 7 are fewer and end the
    // paging. The page counter goes up by one per answer, not by rows divided by page size, so the
    // next request is for page 2 and not page 4.
    h.loader.queued = {formGridRecords(130), formGridRecords(7, 130)};
    h.bind(formColumns(), testKey(), 50);
    EXPECT_TRUE(h.load().ok());
    EXPECT_EQ(h.controller.rows().size(), 130u);
    EXPECT_FALSE(h.controller.isLastPage());
    EXPECT_TRUE(h.load(false).ok());
    ASSERT_EQ(h.loader.calls.size(), 2u);
    EXPECT_EQ(h.loader.calls[1].page, 2);
    EXPECT_EQ(ids(h.controller.rows()), range(0, 136));
    EXPECT_TRUE(h.controller.isLastPage());
}

// Hidden record columns are made from the fields of a loaded record, so an empty answer gives
// nothing to make them from. They have to appear with the first refresh that does bring records.
TEST_F(FormGridControllerTest, AnEmptyFirstAnswerEndsThePagingAndMakesNoRecordColumns)
{
    h.loader.queued = {FormGridPage(QList<Json>{}), formGridRecords(2)};
    h.bind(formColumns(), testKey(), 50);
    EXPECT_TRUE(h.load().ok());
    EXPECT_TRUE(h.controller.isLastPage());
    EXPECT_EQ(h.column(QStringLiteral("extra")), nullptr);
    // Asking for a further page after the last one does not use up the second queued answer. The
    // full refresh below starts over in spite of the last-page mark and gets it.
    EXPECT_TRUE(h.load(false).ok());
    EXPECT_EQ(h.loader.calls.size(), 1u);
    EXPECT_TRUE(h.load().ok());
    EXPECT_NE(h.column(QStringLiteral("extra")), nullptr);
    EXPECT_EQ(h.controller.rows().size(), 2u);
}

// With hold set, the first buildGridData runs up to the loader call and stays suspended there.
// Both later calls return finished tasks at once: the page request is dropped, while the sort is
// remembered and carried out by the load already under way.
TEST_F(FormGridControllerTest, DuringALoadAPageWaitsForNothingAndASortRunsAfterIt)
{
    h.loader.hold = true;
    h.bind(formColumns(), testKey(), 50);
    auto first = h.controller.buildGridData();
    EXPECT_TRUE(h.controller.isLoading());
    EXPECT_TRUE(h.sm->layoutState().showLoading());

    auto further = h.controller.buildGridData(false);
    auto sorted = h.controller.buildGridData(true, QStringLiteral("name"), DataColumnSort::Descending);
    EXPECT_TRUE(further.isReady());
    EXPECT_TRUE(sorted.isReady());
    EXPECT_EQ(h.loader.calls.size(), 1u);
    // The new direction is set as soon as the sort is asked for, before its page is requested. 2
    // is descending, the same number the stored record uses.
    EXPECT_EQ(h.controller.sortDir, 2);

    // The first answer is overtaken: not shown, and the sorted page is asked for at once.
    h.loader.release(formGridRecords(50));
    ASSERT_EQ(h.loader.calls.size(), 2u);
    EXPECT_EQ(h.loader.calls[1].page, 1);
    EXPECT_EQ(h.loader.calls[1].sortField, QStringLiteral("name"));
    EXPECT_EQ(h.loader.calls[1].ascending, false);
    EXPECT_TRUE(h.controller.rows().empty());
    // The first task also covers the repeated request, so whoever awaits it sees the sorted rows
    // and not the overtaken ones. It ends with the second release.
    EXPECT_FALSE(first.isReady());

    h.loader.release(formGridRecords(3, 100));
    // Checked before waitFor, which would otherwise keep waiting for a task that nothing is left
    // to finish.
    ASSERT_TRUE(first.isReady());
    EXPECT_TRUE(QCoro::waitFor(std::move(first)).ok());
    EXPECT_EQ(ids(h.controller.rows()), (QList<qint64>{100, 101, 102}));
    EXPECT_FALSE(h.controller.isLoading());
    EXPECT_FALSE(h.sm->layoutState().showLoading());
    EXPECT_EQ(h.loader.calls.size(), 2u);
    // Only the plain refresh waited for the form; the sort asked for none.
    EXPECT_EQ(h.beforeRefreshCalls, 1);
    // The two hooks need not come in pairs: a refresh that a sort overtakes has called the first
    // one and ends without calling the second.
    EXPECT_EQ(h.afterRefreshCalls, 0);
}

// Covers a failure on the first page and one on a further page. In both the error comes back in
// the task's Result, the loading indicator goes off and the page counter stays, so the same page
// can be asked for again.
TEST_F(FormGridControllerTest, AFailedLoadEndsTheLoadingAndReachesTheCaller)
{
    h.loader.hold = true;
    h.bind(formColumns(), testKey(), 50);
    auto refresh = h.controller.buildGridData();
    h.loader.release(makeError(QStringLiteral("网络中断")));
    Result<void> failed = QCoro::waitFor(std::move(refresh));
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error().message, QStringLiteral("网络中断"));
    EXPECT_FALSE(h.controller.isLoading());
    EXPECT_FALSE(h.sm->layoutState().showLoading());
    EXPECT_TRUE(h.controller.rows().empty());
    EXPECT_EQ(h.controller.page(), 1);

    // Answers come from the queue again for one good load, which brings the grid to 50 rows with
    // page 2 as the next one to ask for.
    h.loader.hold = false;
    h.loader.queued = {formGridRecords(50)};
    EXPECT_TRUE(h.load().ok());
    h.loader.hold = true;
    auto further = h.controller.buildGridData(false);
    h.loader.release(makeError(QStringLiteral("超时")));
    EXPECT_FALSE(QCoro::waitFor(std::move(further)).ok());
    EXPECT_FALSE(h.sm->layoutState().showLoading());
    EXPECT_EQ(h.controller.rows().size(), 50u);
    // page() is the page to be asked for next, not the last one shown: 2 after one good answer,
    // and still 2 after page 2 failed. The 50 rows already loaded stay.
    EXPECT_EQ(h.controller.page(), 2);
    EXPECT_FALSE(h.controller.isLastPage());
}

// The second controller shares the harness's state manager and columns, so the grid outlives it. A
// load that ends after its controller is gone must still clear the indicator in that shared state,
// yet put no rows into it.
TEST_F(FormGridControllerTest, AFormClosedDuringALoadLeavesTheGridWithoutTheIndicator)
{
    h.loader.hold = true;
    h.bind(formColumns(), testKey(), 50);
    // Held by pointer so that it can be destroyed while its load is suspended.
    auto closing = std::make_unique<FormGridController>();
    FormGridBinding b;
    b.columns = h.settings.columns;
    b.stateManager = h.sm;
    b.saveConfigKey = testKey();
    b.loadGridData = h.loader.loader();
    closing->init(std::move(b));
    auto load = closing->buildGridData();
    ASSERT_TRUE(h.sm->layoutState().showLoading());
    closing.reset();
    h.loader.release(formGridRecords(3));
    // The suspended task has to run to its end without its controller. Its three records are
    // dropped.
    ASSERT_TRUE(load.isReady());
    EXPECT_FALSE(h.sm->layoutState().showLoading());
    EXPECT_TRUE(h.sm->rowState().rows().empty());
}

// The field name is passed in all three cases, also with None. It is the controller that turns
// None into an empty field and an empty direction for the loader.
TEST_F(FormGridControllerTest, ServerSortPassesFieldAndDirectionAndNoneClearsBoth)
{
    h.bind(formColumns(), testKey(), 50);
    struct Case
    {
        const char *name;
        DataColumnSort sort;
        std::optional<QString> field;
        std::optional<bool> ascending;
    };
    const Case cases[] = {
        {"descending", DataColumnSort::Descending, QStringLiteral("name"), false},
        {"ascending", DataColumnSort::Ascending, QStringLiteral("name"), true},
        {"back to none", DataColumnSort::None, std::nullopt, std::nullopt},
    };
    // The order of the cases matters: None comes last, so it has to clear a sort that the earlier
    // cases really set.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(QCoro::waitFor(h.controller.buildGridData(true, QStringLiteral("name"), c.sort)).ok());
        ASSERT_FALSE(h.loader.calls.empty());
        EXPECT_EQ(h.loader.calls.back().sortField, c.field);
        EXPECT_EQ(h.loader.calls.back().ascending, c.ascending);
    }
    // Three sorts have reloaded the grid without calling either refresh hook. The plain load that
    // follows calls each of them once.
    EXPECT_EQ(h.beforeRefreshCalls, 0);
    EXPECT_EQ(h.afterRefreshCalls, 0);
    EXPECT_TRUE(h.load().ok());
    EXPECT_EQ(h.beforeRefreshCalls, 1);
    EXPECT_EQ(h.afterRefreshCalls, 1);
}

// The filter leaves only id 0 visible, while 1 and 2 stay in the list unseen. If a refresh removed
// just the visible rows, taking the filter away would bring 1 and 2 back next to 10 and 11.
TEST_F(FormGridControllerTest, ARefreshAlsoDropsTheRowsTheFilterHides)
{
    h.loader.queued = {formGridRecords(3), formGridRecords(2, 10)};
    h.bind(formColumns(), testKey(), 50);
    EXPECT_TRUE(h.load().ok());
    const int idField = dataFieldId(QStringLiteral("id"));
    h.sm->rowState().refRows().setFilter([idField](const DataRowPtr &r) { return r->cellById(idField)->value() == 0; });
    ASSERT_EQ(h.controller.rows().size(), 1u);
    EXPECT_TRUE(h.load().ok());
    // An empty filter shows every row again, so the next check sees the whole list.
    h.sm->rowState().refRows().setFilter({});
    EXPECT_EQ(ids(h.controller.rows()), (QList<qint64>{10, 11}));
}

// ---- rows

TEST_F(FormGridControllerTest, InsertedAppendedAndDeletedRowsKeepTheNumbersInStep)
{
    // Inserting at 0 puts 10 and 11 before 0, 1, 2, and the old rows move on to the numbers 3 to
    // 5. Deleting the second row closes the gap, which gives 1 to 4.
    h.loader.queued = {formGridRecords(3)};
    h.bind(formColumns(), testKey(), 50);
    EXPECT_TRUE(h.load().ok());
    const auto inserted = h.controller.insertRows(formGridRecords(2, 10), 0);
    EXPECT_EQ(ids(inserted), (QList<qint64>{10, 11}));
    EXPECT_EQ(ids(h.controller.rows()), (QList<qint64>{10, 11, 0, 1, 2}));
    EXPECT_EQ(numbers(h.controller.rows()), range(1, 5));
    h.controller.deleteRow({h.controller.rows()[1]});
    EXPECT_EQ(numbers(h.controller.rows()), range(1, 4));

    // A page size of 0 loads without paging. Appended rows go on from the count of rows present:
    // 100 loaded, then 101 and 102.
    FormGridHarness unpaged;
    unpaged.loader.queued = {formGridRecords(100)};
    unpaged.bind(formColumns(), testKey(), 0);
    EXPECT_TRUE(unpaged.load().ok());
    EXPECT_FALSE(unpaged.controller.isLastPage());
    unpaged.controller.appendRows(formGridRecords(1, 500));
    const auto rows = unpaged.controller.rows();
    ASSERT_EQ(rows.size(), 101u);
    EXPECT_EQ(numbers({rows.back()}), QList<qint64>{101});
    // "Empty" means without a loaded record: the given values are still written, and the row gets
    // its number like any other.
    unpaged.controller.appendEmptyRow({{"name", "空"}});
    EXPECT_EQ(numbers({unpaged.controller.rows().back()}), QList<qint64>{102});
    EXPECT_EQ(unpaged.controller.rows().back()->cell("name")->value(), QVariant("空"));
}

TEST_F(FormGridControllerTest, UpdateRowWritesValuesTheNumberAndTheFormulas)
{
    std::vector<DataColumnPtr> columns = formColumns();
    auto total = DataColumn::make(QStringLiteral("金额"), QStringLiteral("total"), DataColumnType::calc(2));
    // "price" is no form column: the formula reads the hidden record column.
    total->calcList = {CalcListItem{"qty", CalcListType::Value, "数量"}, CalcListItem{"", CalcListType::Sign, "*"},
                       CalcListItem{"price", CalcListType::Value, "单价"}};
    // The formula is qty times price: 2 * 1.5 gives 3 and 3 * 2.5 gives 7.5. Calculated cells hold
    // their result as text, hence the string comparisons.
    columns.push_back(total);
    FirmConfigScope firm{numberConfig(0, false, 2)};
    h.loader.queued = {FormGridPage(
        QList<Json>{Json{{"id", 1}, {"qty", 2}, {"price", 1.5}}, Json{{"id", 2}, {"qty", 3}, {"price", 2.5}}})};
    h.bind(columns, testKey(), 50);
    EXPECT_TRUE(h.load().ok());
    EXPECT_EQ(h.value(0, "total"), QVariant("3"));
    EXPECT_EQ(h.value(1, "total"), QVariant("7.5"));

    // No row is passed and no cell has been made current, so the second row must keep its 3.
    h.controller.updateRow({{"qty", 10}});
    EXPECT_EQ(h.value(1, "qty"), QVariant(3.0));

    const DataRowPtr second = h.controller.rows()[1];
    // Puts a wrong number into the row on purpose. updateRow has to write the position back, so 9
    // becomes 2 again.
    second->cell(FormGridController::rowNumberField)->setValue(qint64(9));
    // The formula is worked out again from the new quantity, 4 * 2.5 = 10. "unknown" belongs to no
    // column and is passed over without making a cell.
    h.controller.updateRow({{"qty", 4}, {"unknown", 1}}, second);
    EXPECT_EQ(h.value(1, "qty"), QVariant(4));
    EXPECT_EQ(h.value(1, "total"), QVariant("10"));
    EXPECT_EQ(h.value(1, FormGridController::rowNumberField), QVariant(qint64(2)));
    EXPECT_FALSE(second->hasCell("unknown"));
}

// Two sides can hide a column: the user through the stored record, and the form through
// showOrHideColumn. The user's choice wins, so the form's "show" leaves name hidden, while qty,
// which has no stored entry, follows the form both ways.
TEST_F(FormGridControllerTest, AFormsSwitchDoesNotShowAColumnTheUserHid)
{
    Json record = Json::object();
    record["name"] = layout::shortEntry(DataColumn("名称", "name", DataColumnType::text()));
    record["name"]["hide"] = true;
    layout::storeRecord(testKey(), record);
    h.bind(formColumns(), testKey(), 50);
    const DataColumnPtr name = h.column("name");
    ASSERT_TRUE(name->hide);
    h.controller.showOrHideColumn("name", true);
    EXPECT_TRUE(name->hide);
    EXPECT_TRUE(name->print);

    // Unlike hiding from the menu, the form's switch also takes the column out of printing, and
    // showing it again is free to undo the hiding.
    h.controller.showOrHideColumn("qty", false);
    EXPECT_TRUE(h.column("qty")->hide);
    EXPECT_FALSE(h.column("qty")->print);
    h.controller.showOrHideColumn("qty", true);
    EXPECT_FALSE(h.column("qty")->hide);
    EXPECT_FALSE(h.shownFields().contains("name"));

    // Several at once, with one relayout: the grid's shown columns follow all of them.
    h.controller.showOrHideColumns({{"name", true}, {"qty", false}, {"no_such_field", true}});
    EXPECT_TRUE(name->hide);
    EXPECT_TRUE(h.column("qty")->hide);
    EXPECT_FALSE(h.shownFields().contains("qty"));
    // Fields not listed keep their state: qty comes back and name stays hidden. The unknown field
    // in the call before was simply skipped.
    h.controller.showOrHideColumns({{"qty", true}});
    EXPECT_TRUE(h.shownFields().contains("qty"));
    EXPECT_FALSE(h.shownFields().contains("name"));
}

TEST_F(FormGridControllerTest, FocusAndSubmitWorkOnTheCurrentCell)
{
    std::vector<DataGridOnCellSubmittedEvent> submitted;
    h.settings.callbacks.onCellSubmitted = [&](const DataGridOnCellSubmittedEvent &e) { submitted.push_back(e); };
    h.loader.queued = {formGridRecords(3)};
    h.bind(formColumns(), testKey(), 50);
    // Without a current cell there is nothing to submit, so the call does nothing and the callback
    // stays silent.
    h.controller.forceCurrentCellSubmit();
    EXPECT_TRUE(submitted.empty());
    EXPECT_TRUE(h.load().ok());

    // With no current cell yet, taking the focus also picks one in the first row.
    h.controller.setFocus();
    EXPECT_TRUE(h.focus.hasFocus());
    ASSERT_NE(h.sm->cellState().currentCell(), nullptr);
    EXPECT_EQ(h.sm->cellState().currentRowIdx(), 0);
    const DataRowPtr third = h.controller.rows()[2];
    h.controller.setFocusCell("name", third);
    EXPECT_EQ(h.sm->cellState().currentRow(), third);
    EXPECT_EQ(h.sm->cellState().currentColumnField(), QStringLiteral("name"));
    // An unknown field leaves the current cell untouched; the row passed along is not taken over
    // either.
    h.controller.setFocusCell("nothing", h.controller.rows()[0]);
    EXPECT_EQ(h.sm->cellState().currentRow(), third);

    // Submits the cell's present value though nothing was edited: the third record has id 2, so
    // its name is "name2".
    h.controller.forceCurrentCellSubmit();
    ASSERT_EQ(submitted.size(), 1u);
    EXPECT_EQ(submitted[0].row, third);
    EXPECT_EQ(submitted[0].column->field, "name");
    EXPECT_EQ(submitted[0].value, QVariant("name2"));
}

// ---- the stored layout

TEST_F(FormGridControllerTest, HidingFromTheMenuStoresASixKeyEntryOverTheStoredOne)
{
    h.loader.queued = {formGridRecords(2)};
    h.bind(formColumns(), testKey(), 50);
    ASSERT_TRUE(h.load().ok());
    // False means there was no current cell to take a column from. Compare the fixed column below,
    // which returns true although nothing is hidden.
    EXPECT_FALSE(h.controller.hideCurrentColumn());
    // Written meanwhile by another opening of the form: the hide starts from the stored record.
    Json stored = Json::object();
    // The full entry has more keys than the six a hide writes, so the size check below shows that
    // the entry is replaced and not merged. "kept" stands for other content of the record, which
    // must survive the write.
    stored["name"] = layout::fullEntry(*h.column("name"));
    stored["kept"] = Json{{"title", "别的"}};
    layout::storeRecord(testKey(), stored);

    h.sm->cellState().setCurrentCell(h.controller.rows()[0]->cell("name"), 0);
    EXPECT_TRUE(h.controller.hideCurrentColumn());
    const Json record = layout::readRecord(testKey());
    EXPECT_EQ(record["kept"]["title"], "别的");
    EXPECT_EQ(record["name"].size(), 6u);
    EXPECT_FALSE(record["name"].contains("calc_list"));
    EXPECT_FALSE(record["name"].contains("show_total"));
    EXPECT_EQ(record["name"]["hide"], true);
    // Hiding from the menu affects the screen only and leaves the column printable.
    EXPECT_EQ(record["name"]["print"], true);
    EXPECT_TRUE(h.column("name")->hide);

    const DataColumnPtr id = h.column("id");
    // A column with fixedConfig may not be changed by the user: the call counts as handled, but
    // neither the column nor the stored record is touched.
    id->fixedConfig = true;
    h.sm->cellState().setCurrentCell(h.controller.rows()[0]->cell("id"), 0);
    EXPECT_TRUE(h.controller.hideCurrentColumn());
    EXPECT_FALSE(id->hide);
    EXPECT_FALSE(layout::readRecord(testKey()).contains("id"));
}

TEST_F(FormGridControllerTest, AResizeWritesSixKeysOnceThenOnlyTheWidth)
{
    h.bind(formColumns(), testKey(), 50);
    const DataColumnPtr name = h.column("name");
    // The width is set on the column first because onColumnResized stores what the column holds at
    // that moment.
    name->width = 150;
    h.controller.onColumnResized(name);
    Json stored = layout::readRecord(testKey());
    std::vector<std::string> keys;
    for (auto it = stored["name"].begin(); it != stored["name"].end(); ++it)
        keys.push_back(it.key());
    // The expected order is not alphabetical, so this also relies on Json keeping its keys in the
    // order they were written.
    EXPECT_EQ(keys, (std::vector<std::string>{"align", "width", "hide", "print", "frozen", "title"}));
    EXPECT_EQ(stored["name"]["width"], 150.0);

    name->width = 170;
    // The title changes together with the width to show that a later resize touches only the width
    // of an existing entry: 170 is stored, the old title stays.
    name->title = QStringLiteral("改过的名称");
    h.controller.onColumnResized(name);
    stored = layout::readRecord(testKey());
    EXPECT_EQ(stored["name"].size(), 6u);
    EXPECT_EQ(stored["name"]["width"], 170.0);
    EXPECT_EQ(stored["name"]["title"], "名称");
}

// "2,0" picks name and then the row number; positions 1 and 3 are not listed and drop out of the
// grid. originColumns still holds all four, and the grid's list shares the same column objects.
TEST_F(FormGridControllerTest, AStoredOrderKeepsOnlyTheListedPositions)
{
    Prefs::getInstance().putString(layout::orderKey(testKey()), QStringLiteral("2,0"));
    h.bind(formColumns(), testKey(), 50);
    EXPECT_EQ(h.controller.originColumns.size(), 4u);
    ASSERT_EQ(h.settings.columns->size(), 2u);
    EXPECT_EQ((*h.settings.columns)[0], h.controller.originColumns[2]);
    EXPECT_EQ((*h.settings.columns)[1], h.controller.originColumns[0]);
    EXPECT_EQ(h.shownFields(), (QStringList{"name", FormGridController::rowNumberField}));
}

TEST_F(FormGridControllerTest, TheRememberedSortIsAskedForAndOnlyItsColumnWritesIt)
{
    // In the record 2 stands for descending and 1 for ascending. bind puts the sort on the column,
    // and the first load then asks the loader for it.
    layout::storeRecord(testKey(), Json{{"lock_sort_field", "name"}, {"lock_sort_field_sort", 2}});
    h.loader.queued = {formGridRecords(3)};
    h.bind(formColumns(), testKey(), 50);
    EXPECT_EQ(h.column("name")->sort, DataColumnSort::Descending);
    EXPECT_TRUE(h.load().ok());
    EXPECT_EQ(h.loader.calls.back().sortField, QStringLiteral("name"));
    EXPECT_EQ(h.loader.calls.back().ascending, false);
    // Not sorted by the server: the refreshed rows are sorted here too.
    EXPECT_EQ(ids(h.controller.rows()), (QList<qint64>{2, 1, 0}));

    // The sort is set on the column before onSorted, which reads it from there. id is not the
    // remembered column, so the stored 2 stays; sorting name turns it into 1.
    h.column("id")->sort = DataColumnSort::Ascending;
    h.controller.onSorted(h.column("id"));
    EXPECT_EQ(layout::readRecord(testKey())["lock_sort_field_sort"], 2);
    h.column("name")->sort = DataColumnSort::Ascending;
    h.controller.onSorted(h.column("name"));
    EXPECT_EQ(layout::readRecord(testKey())["lock_sort_field_sort"], 1);
}

// Each part of the record has a wrong shape: a number as sort field, a string as a column entry, a
// text as width, an unknown item type in a formula and an object where the appended columns should
// be a list. Each must be ignored by itself, with no exception and no loss of the form's columns.
TEST_F(FormGridControllerTest, AMalformedRecordKeepsTheFormsColumns)
{
    // The raw string is closed and opened again so that the key of the running test can be put
    // into the middle of the JSON.
    const Json record = Json::parse(R"({"lock_sort_field":5,"name":"oops","qty":{"width":"wide","calc_list":"x"},
        "id":{"calc_list":[{"field":"qty","type":7}]},")" +
                                    (testKey() + "_append_calc_columns").toStdString() + R"(":{"field":"c"}})");
    layout::storeRecord(testKey(), record);
    Prefs::getInstance().putString(layout::orderKey(testKey()), QStringLiteral("x,,99,-1"));
    h.bind(formColumns(), testKey(), 50);
    // "x" and the empty piece read as 0, counted once; 99 and -1 are no positions.
    EXPECT_EQ(h.shownFields(), QStringList{FormGridController::rowNumberField});
    EXPECT_EQ(h.controller.originColumns.size(), 4u);
    EXPECT_EQ(h.column(FormGridController::rowNumberField)->width, 40);
    // Position 1 is id, whose only formula item has an unknown type. The item is dropped, which
    // leaves the list empty.
    EXPECT_TRUE(h.controller.originColumns[1]->calcList.isEmpty());
    EXPECT_FALSE(h.controller.sortField.has_value());
}

// Makes four kinds of change, a width, a move, a hide and an added column, then binds a second
// harness with newly built columns. Whatever matches there can only have come from the stored
// layout.
TEST_F(FormGridControllerTest, TheReopenedFormShowsTheSameColumnsInTheSameOrder)
{
    FirmConfigScope firm{numberConfig(0, false, 2)};
    h.loader.queued = {formGridRecords(3)};
    h.bind(formColumns(), testKey(), 50);
    EXPECT_TRUE(h.load().ok());
    ColumnState &cs = h.sm->columnState();

    DataColumnPtr qty = h.column("qty");
    qty->width = 130;
    h.controller.onColumnResized(qty);
    // Moves qty to the place before id. The state change alone is not enough: onColumnsMoved has
    // to follow so that the controller learns of the new order.
    cs.moveColumn(qty, h.column("id"));
    h.controller.onColumnsMoved();
    h.sm->cellState().setCurrentCell(h.controller.rows()[0]->cell("name"), 0);
    EXPECT_TRUE(h.controller.hideCurrentColumn());
    // A new calculated column, as the column dialog saves one and puts it into the grid.
    auto calc =
        DataColumn::make(QStringLiteral("两倍"), QStringLiteral("data_column_field_calc_1"), DataColumnType::calc(2));
    calc->calcList = {CalcListItem{"qty", CalcListType::Value, "数量"}, CalcListItem{"", CalcListType::Sign, "*"},
                      CalcListItem{"", CalcListType::Value, "2"}};
    // The entry goes into the controller's own copy of the record first, and that copy is then
    // stored, so the two agree.
    h.controller.configMap[layout::appendedKey(testKey()).toStdString()] = Json::array({layout::appendedEntry(*calc)});
    layout::storeRecord(testKey(), h.controller.configMap);
    // Inserted behind the last of all columns, hidden ones included. originColumns is retaken only
    // afterwards, when the grid's list already holds the new column.
    cs.insertColumns(cs.refColumns().length(), {calc});
    h.controller.retakeOriginColumns();
    const QStringList shown = h.shownFields();
    ASSERT_EQ(shown, (QStringList{FormGridController::rowNumberField, "qty", "id", "data_column_field_calc_1"}));

    FormGridHarness reopened;
    reopened.bind(formColumns(), testKey(), 50);
    EXPECT_EQ(reopened.shownFields(), shown);
    EXPECT_EQ(reopened.column("qty")->width, 130);
    EXPECT_TRUE(reopened.column("name")->hide);
    EXPECT_EQ(reopened.column("data_column_field_calc_1")->calcList, calc->calcList);
}

// After the first bind the shared column list already holds the added column, the stored order and
// the stored formula. A second init reads the same record over that list and must recognise all
// three, or the grid would grow to six columns and the formula to six items.
TEST_F(FormGridControllerTest, BindingAgainOverTheSameColumnsDoublesNothing)
{
    Json record = Json::object();
    Json entry = layout::fullEntry(DataColumn("数量", "qty", DataColumnType::doubleType(2)));
    // Type 0 is a value and type 1 a sign, so this is id times 2, three items in all.
    entry["calc_list"] = Json::parse(R"([{"field":"id","type":0,"val":"编号"},{"field":"","type":1,"val":"*"},
        {"field":"","type":0,"val":"2"}])");
    record["qty"] = entry;
    auto calc = DataColumn::make("三倍", "data_column_field_calc_1", DataColumnType::calc(2));
    record[layout::appendedKey(testKey()).toStdString()] = Json::array({layout::appendedEntry(*calc)});
    layout::storeRecord(testKey(), record);
    // Position 4 is the stored extra column, counted after the form's own four. It can come first
    // only if added columns are joined to the list before the order is applied.
    Prefs::getInstance().putString(layout::orderKey(testKey()), QStringLiteral("4,0,1,2,3"));

    h.bind(formColumns(), testKey(), 50);
    const QStringList shown = h.shownFields();
    ASSERT_EQ(shown.size(), 5);
    EXPECT_EQ(shown.front(), "data_column_field_calc_1");
    EXPECT_EQ(h.column("qty")->calcList.size(), 3);

    // The old element goes first; assigning the new one directly would have both alive for a
    // moment, sharing one focus node and one clock. h.sm belongs to the old element until it is
    // fetched again below, so that must happen before init.
    h.element.reset();
    h.element = std::make_unique<DataGridElement>(h.settings, &h.focus, &h.clock);
    h.element->start();
    h.sm = h.element->stateManager();
    FormGridBinding again;
    again.columns = h.settings.columns;
    again.stateManager = h.sm;
    again.saveConfigKey = testKey();
    again.loadGridData = h.loader.loader();
    h.controller.init(std::move(again));
    EXPECT_EQ(h.shownFields(), shown);
    EXPECT_EQ(h.column("qty")->calcList.size(), 3);
    EXPECT_EQ(h.settings.columns->size(), 5u);
}

// ---- export

class FormGridExportTest : public UiRootFixture
{
protected:
    // The base fixture comes up first and goes down last, so the layout is cleared while the UI
    // root is in place.
    void SetUp() override
    {
        UiRootFixture::SetUp();
        layout::removeLayout(testKey());
    }
    void TearDown() override
    {
        layout::removeLayout(testKey());
        UiRootFixture::TearDown();
    }
    // Removes its folder with everything in it when the fixture is destroyed, which happens after
    // TearDown.
    QTemporaryDir dir;
    FormGridHarness h;
};

// Eight columns go in and five come out: the row number, the hidden column and the picture are
// left out. Grouped columns carry the group's title in front of their own, as there is a single
// title line.
TEST_F(FormGridExportTest, TheFileHoldsTitlesMaskedCostsAndTheTotalsLine)
{
    ScriptedUiSeam ui;
    // Scripted before the export starts, since the export asks for a path through the route. The
    // path in the answer decides where the file goes, not the suggested name.
    ui.answerRoute(dir.filePath("out.xlsx"));
    auto code = DataColumn::make("货号", "code", DataColumnType::text());
    auto cost = DataColumn::make("成本价", "cost", DataColumnType::doubleType(2));
    // Without a formatter a cost column is written as "***". The second cost column has one, so
    // its output "¥3" is used in place of the mask.
    cost->hideCost = true;
    auto shownCost = DataColumn::make("成本", "shownCost", DataColumnType::doubleType(2));
    shownCost->hideCost = true;
    // A formatter speaks first: a form masks a cost itself when the user may not see it.
    shownCost->formatter = [](const DataCell &cell) { return QVariant("¥" + cell.value().toString()); };
    auto price = DataColumn::make("单价", "price", DataColumnType::doubleType(2));
    auto hidden = DataColumn::make("隐藏", "secret", DataColumnType::text());
    hidden->hide = true;
    auto picture = DataColumn::make("图片", "pic", DataColumnType::image());
    auto total = DataColumn::make("金额", "total", DataColumnType::calc(2));
    // The only column with showTotal, so the other cells of the totals line stay empty, apart from
    // the label in the first one. The total is written with the column's two decimals.
    total->showTotal = true;
    total->totalValue = 3.14159;
    DataGridConfiguration configuration;
    configuration.enableSumFooter = true;
    h.loader.queued = {FormGridPage(
        QList<Json>{Json{{"code", "A1"}, {"cost", 2}, {"shownCost", 3}, {"price", 4.5}, {"total", "3.14"}}})};
    h.bind({formGridNumberColumn(), code, cost, shownCost, price, hidden, picture, total}, testKey(), 0, configuration,
           {DataColumnGroup::make("零售", {"price", "total"})});
    ASSERT_TRUE(h.load().ok());

    // With false the suggested name gets nothing after the underscore. The default adds 36
    // characters there, as the paged test checks.
    QCoro::waitFor(h.controller.exportExcelTask("grid", false));
    ASSERT_EQ(ui.routes.size(), 1);
    EXPECT_EQ(ui.routes[0].arguments.toMap().value("fileName").toString(), "grid_.xlsx");
    const auto sheet = readXlsxWithOpenpyxl(dir.filePath("out.xlsx"));
    ASSERT_TRUE(sheet.has_value());
    ASSERT_GE(sheet->size(), 3u);
    using Line = std::vector<std::optional<QString>>;
    EXPECT_EQ((*sheet)[0], (Line{"货号", "成本价", "成本", "零售单价", "零售金额"}));
    EXPECT_EQ((*sheet)[1], (Line{"A1", "***", "¥3", "4.5", "3.14"}));
    EXPECT_EQ((*sheet)[2], (Line{"合计", "", "", "", "3.14"}));
}

// Nothing is queued, so the load succeeds without rows. The export has to stop before it asks for
// a path; otherwise the user would choose a file that is not written.
TEST_F(FormGridExportTest, AnEmptyGridToastsAndAsksForNoFile)
{
    ScriptedUiSeam ui;
    h.bind(formColumns(), testKey(), 0);
    ASSERT_TRUE(h.load().ok());
    QCoro::waitFor(h.controller.exportExcelTask("grid"));
    ASSERT_EQ(ui.toasts.size(), 1);
    EXPECT_EQ(ui.toasts[0].message, "数据为空，无法进行处理");
    EXPECT_TRUE(ui.routes.isEmpty());
}

TEST_F(FormGridExportTest, APagedGridBeforeItsLastPageAsksFirst)
{
    ScriptedUiSeam ui;
    ui.answerRoute(QVariant());
    // 50 rows fill the page exactly, so the grid does not know it is complete and the export has
    // to ask.
    h.loader.queued = {formGridRecords(50)};
    h.bind(formColumns(), testKey(), 50);
    ASSERT_TRUE(h.load().ok());

    // The task stays suspended while the dialog is open. It must not be waited for before the key
    // press, as nothing else would close the dialog.
    auto declined = h.controller.exportExcelTask("grid");
    auto *message = find<SuperRichText>("confirmMessage");
    ASSERT_NE(message, nullptr);
    shot("form_grid_export_confirm");
    EXPECT_TRUE(message->plainText().startsWith("网格是分页加载数据的，将导出50条数据。"))
        << message->plainText().toStdString();
    // Escape declines, and no route is asked for. The scripted answer is thus still unused when
    // the second export needs it.
    key(Qt::Key_Escape);
    finish(declined);
    EXPECT_TRUE(ui.routes.isEmpty());

    auto confirmed = h.controller.exportExcelTask("grid");
    ASSERT_NE(find<ConfirmDialog>("confirmDialog"), nullptr);
    key(Qt::Key_Return);
    finish(confirmed);
    ASSERT_EQ(ui.routes.size(), 1);
    const QString fileName = ui.routes[0].arguments.toMap().value("fileName").toString();
    EXPECT_TRUE(fileName.startsWith("grid_"));
    // Only the length of the added part is checked: 5 + 36 + 5 makes 46 characters.
    EXPECT_EQ(fileName.size(), QString("grid_").size() + 36 + QString(".xlsx").size());
}

} // namespace
