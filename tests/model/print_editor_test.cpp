/*
 * Checks the template editor's operations on rows of PrintModel: selecting, adding, moving,
 * resizing, styling and removing columns, then inserting, editing, deleting and laying out whole
 * rows. A row keeps its fields in row.field while each cell holds a copy of its own, so most tests
 * end by comparing the two. The selection is a copy as well and has to keep up with changes to its
 * field. Messages to the user are caught by a scripted seam, and redraw requests are counted
 * through the model's changed signal. The model is shared, so its state is reset around each test.
 */
#include "model/print_model.h"

#include "support/scripted_ui_seam.h"
#include "util/qstring_print.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace {

using Field = PrtTemplateDataRowField;

// The message shown when an operation needs a selected column and cannot choose one by itself.
const QString kPickFirst = QStringLiteral("请在上面先点选择列");

// The editor's operations on the shared model, with toasts recorded; the model's rows and
// settings are put back after each test.
class PrintEditorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Read before it is overwritten, because the setting is static and outlives the test.
        m_fontSize = PrintModel::printFontSize();
        PrintModel::setPrintFontSize(8.5);
        // Loading an empty template drops the rows an earlier test left in the model.
        model().initTemplate(PrtTemplateData{});
        model().moduleData = Json::object();
        model().lastFieldCells.clear();
    }

    void TearDown() override
    {
        model().initTemplate(PrtTemplateData{});
        model().moduleData = Json::object();
        // buildTemplateRowList switches this on, and left on it would make later tests print
        // placeholders.
        model().templateMode = false;
        model().lastFieldCells.clear();
        PrintModel::setPrintFontSize(m_fontSize);
    }

    static PrintModel &model() { return PrintModel::instance(); }

    // Title and key get the same text, so a column can be recognised by its title alone. Without a
    // style the optional stays unset, which differs from an empty style and is what the pivot test
    // relies on.
    static Field field(const char *title, qint64 colOrder, qint64 flex = 1, const char *style = nullptr)
    {
        Field f;
        f.type = QStringLiteral("field");
        f.title = QString::fromUtf8(title);
        f.key = QString::fromUtf8(title);
        f.colOrder = colOrder;
        f.flexValue = flex;
        f.align = 0;
        if (style)
            f.style = QString::fromUtf8(style);
        return f;
    }

    // A row as the editor holds it: one cell per field, laid out.
    static PrintRow rowOf(QList<Field> fields)
    {
        // The order matters: the row gets its fields first, then one cell is made per field, and
        // buildPrintRow puts the cells into the row and computes their widths.
        PrintRow r;
        r.row.firstRowHeight = 0;
        r.row.field = fields;
        QList<PrintCellPtr> cells;
        for (const Field &f : fields)
            cells.append(std::make_shared<PrintCell>(f.title, f));
        model().buildPrintRow(cells, r);
        return r;
    }

    static QStringList titles(const PrintRow &r)
    {
        QStringList out;
        // A missing title becomes an empty string and still takes a place, so positions in the
        // list match column numbers.
        for (const Field &f : r.row.field)
            out << f.title.value_or(QString());
        return out;
    }

    static QStringList cellTitles(const PrintRow &r)
    {
        QStringList out;
        for (const PrintCellPtr &c : r.cells)
            out << c->field.title.value_or(QString());
        return out;
    }

    // Every cell carries the very field of the row at its place.
    static void expectCellsFollow(const PrintRow &r)
    {
        // Ends only this helper on a size mismatch, which protects the indexing below; the calling
        // test is marked failed but goes on.
        ASSERT_EQ(r.cells.size(), r.row.field.size());
        for (qsizetype i = 0; i < r.cells.size(); ++i)
            EXPECT_EQ(r.cells[i]->field, r.row.field[i]) << "column " << i;
    }

    QStringList toasts() const
    {
        QStringList out;
        // Keeps the messages only. Position and duration are read from seam.toasts where a test
        // cares about them.
        for (const auto &t : seam.toasts)
            out << t.message;
        return out;
    }

    // A member, so each test starts with no recorded toasts. Tests that loop over cases have to
    // clear the list themselves.
    ScriptedUiSeam seam;
    double m_fontSize = 10;
};

// One operation on the selected field and what it must have done to a lone field.
struct SelectedCase
{
    const char *name;
    std::function<void(PrintRow &)> op;
    // Judges the row's field; the cell's copy is compared separately.
    std::function<bool(const Field &)> done;
    // Whether the operation sets the row's changed mark. Wrap and double width leave it alone.
    bool marksChanged;
};

void PrintTo(const SelectedCase &c, std::ostream *os)
{
    *os << c.name;
}

class PrintEditorSelectedTest : public PrintEditorTest, public ::testing::WithParamInterface<SelectedCase>
{
};

TEST_P(PrintEditorSelectedTest, ALoneFieldIsTakenWithoutAClickAndTwoAskForOne)
{
    const SelectedCase &c = GetParam();
    {
        SCOPED_TRACE("one field");
        // Nothing is selected, yet the only column there is can be taken without asking, and it
        // must be the selection afterwards.
        PrintRow r = rowOf({field("名称", 0)});
        c.op(r);
        EXPECT_TRUE(c.done(r.row.field[0]));
        expectCellsFollow(r);
        ASSERT_TRUE(r.row.selectField.has_value());
        // Equal after the operation, so the selection holds the changed field and not the state
        // from before.
        EXPECT_EQ(*r.row.selectField, r.row.field[0]);
        EXPECT_EQ(r.changed, c.marksChanged);
        EXPECT_TRUE(toasts().isEmpty());
    }
    {
        SCOPED_TRACE("two fields, none selected");
        // With two columns the choice is open, so the operation has to leave fields, selection and
        // mark as they were and show one toast. The exact comparison below also relies on the
        // first block having shown none.
        PrintRow r = rowOf({field("名称", 0), field("数量", 1)});
        const QList<Field> before = r.row.field;
        c.op(r);
        EXPECT_EQ(r.row.field, before);
        EXPECT_FALSE(r.row.selectField.has_value());
        EXPECT_FALSE(r.changed);
        EXPECT_EQ(toasts(), QStringList{kPickFirst});
        EXPECT_TRUE(seam.toasts.last().atTop);
    }
}

// Each case starts from a field with order 0 and flex 1. Moving a lone column cannot change its
// order, so that case expects 0 again but still the changed mark; widening goes from 1 to 2.
INSTANTIATE_TEST_SUITE_P(
    Operations, PrintEditorSelectedTest,
    ::testing::Values(SelectedCase{"Align", [](PrintRow &r) { r.setSelectFieldAlign(2); },
                                   [](const Field &f) { return f.align == 2; }, true},
                      SelectedCase{"Wrap", [](PrintRow &r) { r.setSelectFieldWrap(WrapType::bottom); },
                                   [](const Field &f) { return f.wrap == 3; }, false},
                      SelectedCase{"WidthScale", [](PrintRow &r) { r.setSelectFieldWidthScale(1.5); },
                                   [](const Field &f) { return f.widthScale == 1.5; }, true},
                      SelectedCase{"HeightScale", [](PrintRow &r) { r.setSelectFieldHeightScale(2.0); },
                                   [](const Field &f) { return f.heightScale == 2.0; }, true},
                      SelectedCase{"Move", [](PrintRow &r) { r.moveSelectField(false); },
                                   [](const Field &f) { return f.colOrder == 0; }, true},
                      SelectedCase{"Wider", [](PrintRow &r) { r.setSelectFiledWide(true); },
                                   [](const Field &f) { return f.flexValue == 2; }, true},
                      SelectedCase{"DoubleWidth", [](PrintRow &r) { r.toggleSelectFieldDoubleWidth(); },
                                   [](const Field &f) { return f.width == 1; }, false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(PrintEditorTest, AddedFieldTakesTheAverageFlexUnlessGivenOne)
{
    struct Case
    {
        const char *name;
        QList<qint64> flexes;
        std::optional<qint64> given;
        qint64 expected;
    };
    // The average is rounded down: 2 and 3 give 2.5 and so 2, while 1, 1 and 5 give 7 / 3 and so
    // 2. A row without cells has no average and takes 1. A given value wins over the average.
    for (const Case &c : {Case{"TwoAndThree", {2, 3}, std::nullopt, 2}, Case{"NoCells", {}, std::nullopt, 1},
                          Case{"RoundedDown", {1, 1, 5}, std::nullopt, 2}, Case{"Given", {2, 3}, 7, 7}}) {
        SCOPED_TRACE(c.name);
        QList<Field> fields;
        for (qsizetype i = 0; i < c.flexes.size(); ++i)
            fields << field("列", i, c.flexes[i]);
        PrintRow r = rowOf(fields);
        PrintRow::AddFieldOpts opts;
        // An empty optional asks for the average, a value is used as it is.
        opts.flexValue = c.given;
        r.addField(QStringLiteral("text"), opts);
        EXPECT_EQ(r.row.field.last().flexValue, c.expected);
    }
}

TEST_F(PrintEditorTest, AddedFieldGoesAfterTheSelectionAndTheColumnsAreNumberedAgain)
{
    // The column orders 5, 9 and 2 have gaps and are not sorted, so the result shows that position
    // in the list counts: the new column lands at index 1 and all four are numbered 0 to 3.
    PrintRow r = rowOf({field("名称", 5), field("数量", 9), field("金额", 2)});
    // Copies the field; the operations then have to find the matching column in the row.
    r.row.selectField = r.row.field[0];
    PrtFieldDataFieldList price;
    price.id = 11;
    price.title = QStringLiteral("单价");
    price.key = QStringLiteral("price");
    price.entity = QStringLiteral("goods");
    price.style = QStringLiteral("普通");
    PrintRow::AddFieldOpts opts;
    opts.field = price;
    opts.align = 2;
    r.addField(QStringLiteral("field"), opts);

    EXPECT_EQ(titles(r), (QStringList{"名称", "单价", "数量", "金额"}));
    EXPECT_EQ(cellTitles(r), titles(r));
    for (qsizetype i = 0; i < r.row.field.size(); ++i)
        EXPECT_EQ(r.row.field[i].colOrder, std::optional<qint64>(i));
    expectCellsFollow(r);
    const Field &added = r.row.field[1];
    EXPECT_EQ(added.fieldId, std::optional<qint64>(11));
    EXPECT_EQ(added.key, "price");
    EXPECT_EQ(added.entity, std::optional<QString>("goods"));
    EXPECT_EQ(added.style, std::optional<QString>("普通"));
    EXPECT_EQ(added.align, std::optional<qint64>(2));
    ASSERT_TRUE(r.row.selectField.has_value());
    // The new column becomes the selection, so a further one would go right after it.
    EXPECT_EQ(*r.row.selectField, added);
    // One more than 9, the highest order the row had before its columns were numbered again.
    EXPECT_EQ(r.maxColOrder, 10);
    EXPECT_TRUE(r.changed);

    // Without a selection the next one goes to the end.
    r.row.selectField.reset();
    r.addField(QStringLiteral("text"));
    EXPECT_EQ(r.row.field.last().type, std::optional<QString>("text"));
    // Five columns by now, so the last one has order 4.
    EXPECT_EQ(r.row.field.last().colOrder, std::optional<qint64>(4));
    expectCellsFollow(r);
}

TEST_F(PrintEditorTest, WideningStopsAt127AndNarrowingAt1)
{
    const QString tooWide = QStringLiteral("本列已经超过最大宽度比，请通过减少其他列的宽度来调节");
    struct Case
    {
        const char *name;
        qint64 flex;
        bool wider;
        qint64 expected;
        bool changed;
        QStringList toasts;
    };
    // The two limits behave differently. At 127 widening is refused with a toast and the row stays
    // unmarked; at 1 narrowing does nothing to the width, yet marks the row and says nothing.
    for (const Case &c :
         {Case{"WiderAt127", 127, true, 127, false, {tooWide}}, Case{"WiderAt126", 126, true, 127, true, {}},
          Case{"NarrowerAt1", 1, false, 1, true, {}}, Case{"NarrowerAt5", 5, false, 4, true, {}}}) {
        SCOPED_TRACE(c.name);
        // The seam lives for the whole test, so the toast of the first case would otherwise count
        // in the next.
        seam.toasts.clear();
        PrintRow r = rowOf({field("名称", 0, c.flex)});
        r.setSelectFiledWide(c.wider);
        EXPECT_EQ(r.row.field[0].flexValue, c.expected);
        // The cell has its own copy of the flex, which must change along with the row's.
        EXPECT_EQ(r.cells[0]->field.flexValue, c.expected);
        EXPECT_EQ(r.changed, c.changed);
        EXPECT_EQ(toasts(), c.toasts);
        if (!c.toasts.isEmpty())
            EXPECT_EQ(seam.toasts[0].durationMs, 8000);
    }
}

TEST_F(PrintEditorTest, MovingSwapsOrderWithTheNeighbourAndAlwaysMarksTheRow)
{
    struct Case
    {
        const char *name;
        int selected;
        // true moves the column towards the start of the row, false towards its end.
        bool forward;
        QStringList order;
    };
    // At either end there is no neighbour to swap with, so the order stays, but the row is still
    // marked changed.
    for (const Case &c :
         {Case{"FirstForward", 0, true, {"A", "B", "C"}}, Case{"FirstBackward", 0, false, {"B", "A", "C"}},
          Case{"LastBackward", 2, false, {"A", "B", "C"}}, Case{"LastForward", 2, true, {"A", "C", "B"}}}) {
        SCOPED_TRACE(c.name);
        PrintRow r = rowOf({field("A", 0), field("B", 1), field("C", 2)});
        r.row.selectField = r.row.field[c.selected];
        r.moveSelectField(c.forward);
        EXPECT_EQ(titles(r), c.order);
        EXPECT_EQ(cellTitles(r), c.order);
        for (qsizetype i = 0; i < r.row.field.size(); ++i)
            EXPECT_EQ(r.row.field[i].colOrder, std::optional<qint64>(i));
        expectCellsFollow(r);
        ASSERT_TRUE(r.row.selectField.has_value());
        // Whole fields are compared, so this fails if the selection kept the column order it had
        // before the move.
        EXPECT_TRUE(r.row.field.contains(*r.row.selectField));
        // The selection follows the moved column and does not stay at the old position.
        EXPECT_EQ(r.row.selectField->title, std::optional<QString>(QStringList{"A", "B", "C"}[c.selected]));
        EXPECT_TRUE(r.changed);
    }
}

TEST_F(PrintEditorTest, RemovingAColumnTakesItOutOfTheTotals)
{
    struct Case
    {
        const char *name;
        int removed;
        // Comma-separated column indexes, one string for each total entry.
        QStringList cols;     // of the total entries before
        QStringList expected; // after
    };
    // The removed index is taken out, higher ones move down by one, and an entry left without
    // columns goes. Removing column 0 drops "0", turns "1,2" into "0,1" and "0,2" into "1".
    // Removing column 1 turns "0,2" into "0,1".
    for (const Case &c : {Case{"Third", 2, {"0,1,2", "2", "1,2"}, {"0,1", "1"}}, Case{"Second", 1, {"1,2"}, {"1"}},
                          Case{"SecondOfSpread", 1, {"0,2", "1", "0,1,2"}, {"0,1", "0,1"}},
                          Case{"First", 0, {"0", "1,2", "0,2"}, {"0,1", "1"}}}) {
        SCOPED_TRACE(c.name);
        PrintRow r = rowOf({field("A", 0), field("B", 1), field("C", 2)});
        QList<TmpDataRowTotal> totals;
        for (const QString &cols : c.cols) {
            TmpDataRowTotal t;
            t.cols = cols;
            totals << t;
        }
        r.row.total = totals;
        // A copy, because the field is looked for again after it has left the row.
        const Field gone = r.row.field[c.removed];
        r.removeField(gone);
        EXPECT_EQ(r.row.field.size(), 2);
        EXPECT_FALSE(r.row.field.contains(gone));
        expectCellsFollow(r);
        QStringList after;
        for (const TmpDataRowTotal &t : *r.row.total)
            after << t.cols;
        EXPECT_EQ(after, c.expected);
        EXPECT_TRUE(r.changed);
    }
}

TEST_F(PrintEditorTest, RemovingTheSelectionSelectsTheLastField)
{
    PrintRow r = rowOf({field("A", 0), field("B", 1), field("C", 2)});
    r.row.selectField = r.row.field[0];
    r.removeField(r.row.field[0]);
    ASSERT_TRUE(r.row.selectField.has_value());
    // The last column is chosen, not B, which took the removed one's place.
    EXPECT_EQ(r.row.selectField->title, std::optional<QString>("C"));
    // B goes first and then C, so the row ends up empty and has nothing left to select.
    r.removeField(r.row.field[0]);
    r.removeField(r.row.field[0]);
    EXPECT_FALSE(r.row.selectField.has_value());
    EXPECT_TRUE(r.cells.isEmpty());
}

TEST_F(PrintEditorTest, PivotGoesToTheSelectionAndLeavesTheOthers)
{
    // B starts as the pivot, marked by the style 横排展示. A row keeps at most one: choosing another
    // turns the old one into 二级明细, while a column with no style is not given one.
    PrintRow r = rowOf({field("A", 0, 1, "二级明细"), field("B", 1, 1, "横排展示"), field("C", 2)});
    r.toggleSelectFiledPivot(); // nothing selected: nothing happens, and no toast
    EXPECT_EQ(r.row.field[1].style, std::optional<QString>("横排展示"));
    EXPECT_TRUE(toasts().isEmpty());

    r.row.selectField = r.row.field[0];
    r.toggleSelectFiledPivot();
    EXPECT_EQ(r.row.field[0].style, std::optional<QString>("横排展示"));
    EXPECT_EQ(r.row.field[1].style, std::optional<QString>("二级明细"));
    EXPECT_FALSE(r.row.field[2].style.has_value());
    expectCellsFollow(r);
    // The same column again without selecting it anew, so the selection must still lead to the
    // field whose style has just changed. This time the pivot is switched off.
    r.toggleSelectFiledPivot();
    EXPECT_EQ(r.row.field[0].style, std::optional<QString>("二级明细"));
    r.row.selectField = r.row.field[2];
    r.toggleSelectFiledPivot();
    EXPECT_EQ(r.row.field[2].style, std::optional<QString>("横排展示"));
    // A was no longer the pivot, so giving the role to C leaves its style alone.
    EXPECT_EQ(r.row.field[0].style, std::optional<QString>("二级明细"));
}

TEST_F(PrintEditorTest, SizeTogglesTableOptionsAndTotalEntries)
{
    PrintRow r = rowOf({field("A", 0)});
    r.toggleSelectFieldDoubleHeight();
    EXPECT_EQ(r.row.field[0].height, 1);
    // The row's height follows its cells: it is 1 while a double-height column is present and
    // falls back to 0 with the last one.
    EXPECT_EQ(r.rowHeight, 1);
    r.toggleSelectFieldDoubleHeight();
    EXPECT_EQ(r.row.field[0].height, 0);
    EXPECT_EQ(r.rowHeight, 0);
    r.toggleSelectFieldDoubleWidth();
    r.toggleSelectFieldDoubleWidth();
    EXPECT_EQ(r.row.field[0].width, 0);

    r.toggleFirstRowHeight();
    EXPECT_EQ(r.row.firstRowHeight.get(), 1);
    // A height other than 0 or 1 shows that the toggle tests for zero: 3 goes to 0, not to 1.
    r.row.firstRowHeight = 3;
    r.toggleFirstRowHeight();
    EXPECT_EQ(r.row.firstRowHeight.get(), 0);
    r.toggleRowTableShowRepeat();
    EXPECT_EQ(r.row.rowTableShowRepeat, 1);
    r.toggleRowTableShowRepeat();
    EXPECT_EQ(r.row.rowTableShowRepeat, 0);
    r.setTableBorder(TableBorderStyle::HEAD);
    EXPECT_EQ(r.row.rowTableBorder, 2);
    // None of the toggles and options above set the changed mark, unlike alignment or width.
    EXPECT_FALSE(r.changed);

    TmpDataRowTotal a;
    a.cols = QStringLiteral("1,2");
    TmpDataRowTotal b;
    b.cols = QStringLiteral("3");
    r.row.total = QList<TmpDataRowTotal>{a, b};
    // The cell's list of columns names the total entry it belongs to: {1, 2} stands for the entry
    // with cols "1,2".
    auto cell = std::make_shared<PrintCell>(QString(), Field{}, QList<int>{1, 2});
    // Column 0 is in neither entry, so a change through this cell must find nothing to alter.
    auto stranger = std::make_shared<PrintCell>(QString(), Field{}, QList<int>{0});
    r.setSelectTotalFieldAlign(2, cell);
    r.setSelectTotalFieldWrap(WrapType::cut, cell);
    r.setSelectTotalFieldAlign(1, stranger);
    // A null cell is accepted and ignored.
    r.setSelectTotalFieldAlign(1, nullptr);
    EXPECT_EQ((*r.row.total)[0].align, 2);
    EXPECT_EQ((*r.row.total)[0].wrap, 1);
    EXPECT_EQ((*r.row.total)[1].align, 0);
}

TEST_F(PrintEditorTest, TheEditorsRowsAreBuiltSortedAndRemoved)
{
    PrtTemplateDataRow text;
    text.firstRowHeight = 0;
    text.rowOrder = 1;
    text.rowType = QStringLiteral("text");
    // One field with a title and one without, because the editor shows the title where there is
    // one and the value otherwise.
    Field titled = field("客户", 0);
    Field untitled = field("", 1);
    untitled.title.reset();
    untitled.type = QStringLiteral("text");
    untitled.value = QStringLiteral("电话");
    text.field = {titled, untitled};
    PrtTemplateDataRow image = text;
    // Order 3 leaves room for a row with order 2 to be inserted between the two.
    image.rowOrder = 3;
    image.rowType = QStringLiteral("image");
    image.rowImage = QStringLiteral("template/42/a.png");
    image.field = {};
    model().printTemplate().row = {text, image};

    QSignalSpy spy(&model(), &PrintModel::changed);
    model().buildTemplateRowList();
    EXPECT_TRUE(model().templateMode);
    ASSERT_EQ(model().templateRows.size(), 2);
    EXPECT_EQ(model().templateRows[0].cells[0]->value.trimmed(), "客户");
    EXPECT_EQ(model().templateRows[0].cells[1]->value.trimmed(), "电话");
    EXPECT_EQ(model().templateRows[1].rowImage, "template/42/a.png");
    // Building the list does not announce itself; each of the insert, edit and delete below adds
    // exactly one signal.
    EXPECT_EQ(spy.count(), 0);

    PrintRow middle;
    middle.row.rowOrder = 2;
    middle.row.firstRowHeight = 0;
    middle.row.field = {field("日期", 0)};
    // The position comes from rowOrder and not from the time of insertion, so order 2 ends up
    // between 1 and 3.
    model().insertTemplateRow({std::make_shared<PrintCell>(QStringLiteral("日期"), middle.row.field[0])}, middle);
    ASSERT_EQ(model().templateRows.size(), 3);
    QList<qint64> orders;
    for (const PrintRow &r : model().templateRows)
        orders << r.row.rowOrder.value_or(-1);
    // A row without an order would appear here as -1 and fail the comparison.
    EXPECT_EQ(orders, (QList<qint64>{1, 2, 3}));
    EXPECT_EQ(spy.count(), 1);

    // A row whose last field went leaves the editor.
    PrintRow &inserted = model().templateRows[1];
    // The reference points into templateRows. The edit below takes that row out of the list, so
    // the reference must not be used after it.
    inserted.removeField(inserted.row.field[0]);
    model().editTemplateRow(inserted);
    ASSERT_EQ(model().templateRows.size(), 2);
    EXPECT_EQ(model().templateRows[1].row.rowOrder, std::optional<qint64>(3));
    EXPECT_EQ(spy.count(), 2);

    // Passing a copy keeps the argument out of the list being shortened, and shows that the row is
    // not found by its address.
    const PrintRow copy = model().templateRows[0];
    model().deletePrintRow(copy);
    ASSERT_EQ(model().templateRows.size(), 1);
    EXPECT_EQ(model().templateRows[0].row.rowOrder, std::optional<qint64>(3));
    EXPECT_EQ(spy.count(), 3);
}

TEST_F(PrintEditorTest, TheExampleTableMakesTheExampleLinesWhenNoBillBroughtThem)
{
    QSignalSpy spy(&model(), &PrintModel::changed);
    PrintRow table = rowOf({field("名称", 0)});
    table.row.rowType = QStringLiteral("table");
    // SetUp left moduleData empty, so the build has to create the example lines itself.
    QCoro::waitFor(model().buildExampleTable(table));
    EXPECT_EQ(spy.count(), 1);
    const Json &made = model().moduleData["example"];
    // Type and size are asserted first, since the lines after them index into the array.
    ASSERT_TRUE(made.is_array());
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0]["id"], 1);
    EXPECT_EQ(made[1]["name"], "B货品");

    // Made directly, so these values do not depend on what building a table does to the lines in
    // the model.
    const Json lines = PrintModel::initExampleData();
    EXPECT_EQ(lines[0]["name"], "货品名称（打印示例）特别长的测试");
    EXPECT_EQ(lines[0]["diff_qty"], -7);
    EXPECT_EQ(lines[0]["item_list"].size(), 4u);
    EXPECT_EQ(lines[0]["item_list"][0]["sn_list"].size(), 4u);
    EXPECT_EQ(lines[0]["item_list"][3]["color_name"], "白色");
    EXPECT_EQ(lines[0]["item_list"][3]["diff_qty"], -10);
    EXPECT_EQ(lines[1]["cart_total"], 27.0);
    EXPECT_EQ(lines[1]["item_list"].size(), 2u);
    EXPECT_EQ(lines[1]["item_list"][0]["cart_total"], 7.0);
    EXPECT_EQ(lines[1]["item_list"][1]["spec_rate_name"], "箱=3包");
    EXPECT_EQ(lines[1]["item_list"][1]["unit_rate"], 3);

    // Lines a bill brought stay, and a quiet build tells nobody.
    model().moduleData["example"] = Json::array({{{"id", 9}}});
    // One line is there already and must neither be replaced nor filled up to two. Passing false
    // leaves out the signal, so the count stays at 1.
    QCoro::waitFor(model().buildExampleTable(table, false));
    EXPECT_EQ(model().moduleData["example"].size(), 1u);
    EXPECT_EQ(model().moduleData["example"][0]["id"], 9);
    EXPECT_EQ(spy.count(), 1);
}

TEST_F(PrintEditorTest, ANewPaperLaysTheSameRowsOutAtItsWidthAndKeepsTheirText)
{
    model().initTemplate(PrtTemplateData{});
    model().setPrintPage(1); // 80 mm
    const int wide = model().maxCharLength;
    // With no stored rows, whatever the relayout keeps can only come from templateRows; a rebuild
    // from the template would leave the editor empty.
    model().printTemplate().row.clear();
    model().buildTemplateRowList();

    // A row the editor added since the template was loaded, with a long text, a changed mark and
    // a picture row beside it whose cell carries the file key of a picture not yet stored.
    Field long_ = field("", 0);
    long_.type = QStringLiteral("text");
    // Without a title the editor shows the value, so the long text is what gets wrapped.
    long_.title.reset();
    long_.value = QStringLiteral("很长很长很长很长很长很长很长很长很长很长很长很长的一行字");
    long_.style = QStringLiteral("一级明细");
    PrintRow added;
    added.row.rowOrder = 0;
    added.row.firstRowHeight = 0;
    added.row.field = {long_};
    // Set by hand to see whether the mark survives a relayout, which is not an edit.
    added.changed = true;
    model().insertTemplateRow({std::make_shared<PrintCell>(long_.value, long_)}, added);
    PrintRow picture;
    picture.row.rowOrder = 1;
    picture.row.firstRowHeight = 0;
    picture.row.rowType = QStringLiteral("image");
    // The key is kept on the cell, so making new cells from the fields alone would lose it.
    picture.addField(QStringLiteral("image"), {.fileKey = QStringLiteral("k.png")});
    model().insertTemplateRow(picture.cells, picture);
    ASSERT_EQ(model().templateRows.size(), 2);
    // A copy of the first line at the wide width, kept because the relayout changes the cell's
    // value.
    const QString wideLine = model().templateRows[0].cells[0]->value;

    QSignalSpy spy(&model(), &PrintModel::changed);
    model().setPrintPage(0); // 58 mm
    // The page has to be set first, because the rows are laid out to the width it gives. The two
    // calls together send one signal.
    model().relayoutTemplateRows();
    EXPECT_EQ(spy.count(), 1);
    const int narrow = model().maxCharLength;
    // Without a real difference in width the comparisons below would prove nothing.
    ASSERT_LT(narrow, wide);
    ASSERT_EQ(model().templateRows.size(), 2) << "the rows themselves, not the stored ones";
    const PrintRow &text = model().templateRows[0];
    EXPECT_TRUE(text.changed);
    // The only column takes the whole line, so its width equals the paper's.
    EXPECT_EQ(text.cells[0]->charWidth, narrow);
    EXPECT_LT(text.cells[0]->value.size(), wideLine.size());
    EXPECT_EQ(model().templateRows[1].cells[0]->fileKey, "k.png");

    // Back on the wide paper the whole text is there again, not the narrow paper's first line.
    model().setPrintPage(1);
    model().relayoutTemplateRows();
    // This holds only if each layout starts from the full text. Starting from the shortened first
    // line would leave the narrow paper's text on the wide one.
    EXPECT_EQ(model().templateRows[0].cells[0]->charWidth, wide);
    EXPECT_EQ(model().templateRows[0].cells[0]->value, wideLine);
}

} // namespace
