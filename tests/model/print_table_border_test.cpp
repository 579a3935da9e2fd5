/*
 * Checks how a finished table gets its total row and its horizontal rules. A case makes a template
 * row with table, lays rows out with addRow, then runs the total pass and, where wanted, the
 * border pass. That order matters: the border pass closes the frame under the last row, and a rule
 * depends on the columns of the rows above and below it. Both passes work on the shared model's
 * tableRows and tableFields, so the fixture empties these before and after a case. Expected rules
 * are written in a short notation that is expanded before comparing.
 */
#include "model/print_model.h"

#include "util/device_utils.h"
#include "util/firm_config_scope.h"

#include <gtest/gtest.h>

#include <cmath>

// Runs the total and border passes on tables made by hand, as the table builder would leave
// them: tableRows, tableFields and lastFieldCells set by laying rows out with addTableRow.
class PrintTableBorderTest : public ::testing::Test
{
protected:
    // The phone setting keeps the Latin scale out of the measuring, so the widths do not depend on
    // a font setting that this fixture leaves alone.
    void SetUp() override
    {
        DeviceUtils::setDesktopForTest(false);
        PrintModel &m = model();
        m.templateMode = false;
        m.tableRows.clear();
        m.pendingLines.clear();
        m.lastFieldCells.clear();
        m.tableCells.clear();
        m.tableFields.clear();
        m.moduleData = Json::object();
    }

    void TearDown() override
    {
        DeviceUtils::setDesktopForTest(std::nullopt);
        PrintModel &m = model();
        m.templateMode = false;
        m.tableRows.clear();
        m.pendingLines.clear();
        m.lastFieldCells.clear();
        m.tableCells.clear();
        m.tableFields.clear();
        m.moduleData = Json::object();
    }

    static PrintModel &model() { return PrintModel::instance(); }
    static void insertTotal(const PrintRow &row, const QString &pivotKey = {})
    {
        model().insertTableTotal(row, pivotKey);
    }
    static void insertBorders(const PrintRow &row) { model().insertTableBorderChar(row); }

    // Key, title and id are derived from the index, so a test can tell from a cell which column it
    // came from. The alignment of 2 is visible later, where a total takes it over.
    static PrtTemplateDataRowField column(int i, qint64 flex)
    {
        PrtTemplateDataRowField f;
        f.type = QStringLiteral("field");
        f.style = QStringLiteral("二级明细");
        f.key = QStringLiteral("k%1").arg(i);
        f.title = QStringLiteral("c%1").arg(i);
        f.fieldId = 100 + i;
        f.flexValue = flex;
        f.align = 2;
        return f;
    }

    // The table's template row over columns whose flex values are their widths; the line is as
    // wide as those columns with their bars, so the laid-out widths are the given ones.
    PrintRow table(qint64 border, const QList<int> &widths, std::optional<bool> hideTitle = false)
    {
        PrintRow row;
        row.row.rowType = QStringLiteral("table");
        row.row.rowTableBorder = border;
        row.row.rowTableHideTitle = hideTitle;
        int line = 0;
        for (int i = 0; i < widths.size(); ++i) {
            row.row.field.append(column(i, widths.at(i)));
            line += widths.at(i);
        }
        const bool bars = border == qint64(TableBorderStyle::HEAD) || border == qint64(TableBorderStyle::FULL);
        // Bars are two units wide and there is one more of them than columns: for 10, 20 and 8 the
        // line is 38 + 2 x 3 + 2 = 46. Any other length would make the laid-out widths differ from
        // the given ones.
        model().maxCharLength = bars ? line + 2 * int(widths.size()) + 2 : line;
        // A copy, so a test that changes the row's fields afterwards has to set tableFields again.
        model().tableFields = row.row.field;
        return row;
    }

    // Appends one row over every column (or, for a layered detail row, one cell), as the builder
    // does.
    static void addRow(const PrintRow &row, const TableRowOpts &opts = {})
    {
        QList<PrintCellPtr> cells;
        // A layered detail row has a single cell across the table, which later leaves
        // lastFieldCells with one entry.
        const int n = opts.levelDetailRow ? 1 : int(row.row.field.size());
        for (int i = 0; i < n; ++i)
            cells.append(std::make_shared<PrintCell>(QStringLiteral("v%1").arg(i), row.row.field.at(i)));
        model().tableRows.append(model().addTableRow(cells, row, opts));
    }

    // The id of 900 lies outside the column ids, which start at 100, so a cell shows which of the
    // two it took its id from.
    static TmpDataRowTotal entry(QString cols, QString entity, QString key, QString formatType = {})
    {
        TmpDataRowTotal t;
        t.cols = std::move(cols);
        t.entity = std::move(entity);
        t.key = std::move(key);
        t.formatType = std::move(formatType);
        t.fieldId = 900;
        t.exKey = QStringLiteral("sum_") + t.key;
        t.title = QStringLiteral("合计");
        t.exValue = QStringLiteral("合计：");
        return t;
    }

    // The reference points into tableRows and is valid until the rows change. Copy the row before
    // running the border pass.
    static const PrintRow &totalRow()
    {
        for (const PrintRow &r : model().tableRows)
            if (!r.cells.isEmpty() && r.cells.first()->field.type == QStringLiteral("total"))
                return r;
        // Static, so that the reference returned after a failure still refers to a living row. It
        // has no cells, and a size check in the caller then stops the test.
        static const PrintRow none;
        ADD_FAILURE() << "no total row";
        return none;
    }

    // "┣5╋10┫" with each number standing for that many "━".
    static QString rule(const QString &pattern)
    {
        QString out;
        QString count;
        for (const QChar c : pattern) {
            // Digits are gathered until another character comes, so "10" means ten runs and not
            // one and zero. In "┗5━10━4┛" the plain strokes between the numbers stand where a
            // crossing would be.
            if (c.isDigit()) {
                count += c;
                continue;
            }
            if (!count.isEmpty())
                out += QStringLiteral("━").repeated(count.toInt());
            count.clear();
            out += c;
        }
        // A pattern may end in a number, as "24" does for a rule without corners.
        if (!count.isEmpty())
            out += QStringLiteral("━").repeated(count.toInt());
        return out;
    }

    // The rows as "row<index>" for table rows and their text for rules, "^" marking the start
    // of the frame and "$" its end.
    static QStringList shape()
    {
        QStringList out;
        for (const PrintRow &r : model().tableRows) {
            // A rule is a row with one cell in the grid-line style. The cell count alone would not
            // do, because a layered detail row has one cell too.
            const bool border = r.cells.size() == 1 && r.cells.first()->field.style == QStringLiteral("网格线");
            QString text = border ? r.cells.first()->value : QStringLiteral("row%1").arg(r.rowIndex);
            // Rules carry -1 as index, so table rows keep the numbers they had before the rules
            // went in.
            if (border)
                EXPECT_EQ(r.rowIndex, -1);
            if (r.startTableLine)
                text.prepend(u'^');
            if (r.endTableLine)
                text.append(u'$');
            out.append(text);
        }
        return out;
    }
};

namespace {

// --- Rules and frames -------------------------------------------------------------------------

struct BorderCase
{
    const char *name;
    TableBorderStyle style;
    QList<int> widths;
    // An explicit false is what puts a rule under the title; both true and an unset value leave it
    // out in the head style.
    std::optional<bool> hideTitle;
    // One letter per row: T a plain row, H a layered head row, D a layered detail row, P a pivot
    // head row.
    const char *rows;
    bool withTotal; // a total over the second and third columns
    QStringList expected;
    friend void PrintTo(const BorderCase &c, std::ostream *os) { *os << c.name; }
};

class PrintBorderShapeTest : public PrintTableBorderTest, public ::testing::WithParamInterface<BorderCase>
{
};

TEST_P(PrintBorderShapeTest, RulesStandWhereTheStyleWantsThem)
{
    const BorderCase &c = GetParam();
    PrintRow row = table(qint64(c.style), c.widths, c.hideTitle);
    if (c.withTotal)
        row.row.total =
            QList<TmpDataRowTotal>{entry(QStringLiteral("1,2"), QStringLiteral("bill"), QStringLiteral("qty"))};
    // The letters become the flags that the table builder would pass, and a plain T sets none of
    // them.
    for (const char *r = c.rows; *r; ++r)
        addRow(row, {.horzHeadRow = *r == 'P', .levelDetailRow = *r == 'D', .levelHeadRow = *r == 'H'});
    // Taken before the passes run, because afterwards the first row is the top rule. The cells are
    // shared pointers, so the comparison below is one of identity.
    const QList<PrintCellPtr> first = model().tableRows.first().cells;
    // The total goes in before the borders; added afterwards it would stand below the closing
    // rule.
    insertTotal(row);
    insertBorders(row);

    QStringList expected;
    // Row names are left alone because their index digits would be read as run counts. The frame
    // marks pass through the expansion unchanged.
    for (const QString &e : c.expected)
        expected.append(e.startsWith(QLatin1String("row")) ? e : rule(e));
    EXPECT_EQ(shape(), expected);
    // tableCells are the very cells of the first row, as built.
    EXPECT_EQ(model().tableCells, first);
    // A rule is exactly as wide as the line.
    for (const PrintRow &r : model().tableRows)
        if (r.rowIndex == -1)
            EXPECT_EQ(r.cells.first()->getValueLength(r.cells.first()->value), model().maxCharLength);
}

// A crossing shows which neighbours have bars: ┳ below only, ┻ above only, ╋ both, and a plain
// stroke neither, as under a closing layered detail row. A layered head opens with its own rule in
// the head and line styles, so two rules can follow each other after the title, while the full
// style keeps one between two rows. In the total cases the last two columns merge into 20 + 8 + 2
// = 30 units, hence 15 runs in the closing rule.
INSTANTIATE_TEST_SUITE_P(
    Table, PrintBorderShapeTest,
    ::testing::Values(
        BorderCase{"HeadOpensOverTheColumns",
                   TableBorderStyle::HEAD,
                   {10, 20, 8},
                   false,
                   "TT",
                   false,
                   {"^┏5┳10┳4┓", "row0", "┣5╋10╋4┫", "row1", "┗5┻10┻4┛$"}},
        BorderCase{"HeadOneColumn", TableBorderStyle::HEAD, {10}, false, "T", false, {"^┏5┓", "row0", "┣5┫", "┗5┛$"}},
        // Without a shown title no rule stands under the first row.
        BorderCase{"HeadHiddenTitle",
                   TableBorderStyle::HEAD,
                   {10, 20, 8},
                   std::nullopt,
                   "TT",
                   false,
                   {"^┏5┳10┳4┓", "row0", "row1", "┗5┻10┻4┛$"}},
        BorderCase{"HeadAroundLayeredAndPivotHeads",
                   TableBorderStyle::HEAD,
                   {10, 20, 8},
                   false,
                   "THDPT",
                   false,
                   {"^┏5┳10┳4┓", "row0", "┣5╋10╋4┫", "┣5┳10┳4┫", "row1", "┣5┻10┻4┫", "row2", "┣5╋10╋4┫", "row3",
                    "┣5╋10╋4┫", "row4", "┗5┻10┻4┛$"}},
        BorderCase{"HeadLastLayeredDetailClosesFlat",
                   TableBorderStyle::HEAD,
                   {10, 20, 8},
                   true,
                   "HD",
                   false,
                   {"^┏5┳10┳4┓", "row0", "row1", "┗5━10━4┛$"}},
        BorderCase{"HeadTotal",
                   TableBorderStyle::HEAD,
                   {10, 20, 8},
                   false,
                   "TT",
                   true,
                   {"^┏5┳10┳4┓", "row0", "┣5╋10╋4┫", "row1", "┣5╋10┻4┫", "row2", "┗5┻15┛$"}},
        BorderCase{"FullBetweenEveryTwoRows",
                   TableBorderStyle::FULL,
                   {10, 20, 8},
                   false,
                   "THDHD",
                   false,
                   {"^┏5┳10┳4┓", "row0", "┣5╋10╋4┫", "row1", "┣5┻10┻4┫", "row2", "┣5┳10┳4┫", "row3", "┣5┻10┻4┫", "row4",
                    "┗5━10━4┛$"}},
        BorderCase{"FullTotal",
                   TableBorderStyle::FULL,
                   {10, 20, 8},
                   true,
                   "TT",
                   true,
                   {"^┏5┳10┳4┓", "row0", "┣5╋10╋4┫", "row1", "┣5╋10┻4┫", "row2", "┗5┻15┛$"}},
        // 48 units without bars: every rule is 24 runs, and the frame carries no flags.
        BorderCase{"LineAroundTitleHeadsAndTotal",
                   TableBorderStyle::LINE,
                   {10, 20, 18},
                   false,
                   "THD",
                   true,
                   {"24", "row0", "24", "24", "row1", "24", "row2", "24", "row3", "24"}},
        BorderCase{
            "LineHiddenTitle", TableBorderStyle::LINE, {10, 20, 18}, true, "TT", false, {"24", "row0", "row1", "24"}}),
    [](const auto &info) { return std::string(info.param.name); });

// In these three cases the border pass must return without touching anything. An unknown border
// number counts as no border, and a bordered table without columns has nothing to draw over.
TEST_F(PrintTableBorderTest, NoBorderOrNoColumnsLeaveTheTableAlone)
{
    const PrintRow keep = table(qint64(TableBorderStyle::HEAD), {10, 20});
    addRow(keep);
    const QList<PrintCellPtr> earlier = model().tableRows.first().cells;
    // Cells of another table serve as a marker: the rows below have new cells, so finding these
    // again proves that tableCells was not written.
    model().tableCells = earlier;

    const struct
    {
        const char *name;
        qint64 border;
        bool columns;
    } cases[] = {{"none", 0, true}, {"unknown", 7, true}, {"noColumns", 3, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const PrintRow row = table(c.border, {10, 20});
        // Has to come after the call to table, which fills the list again.
        if (!c.columns)
            model().tableFields.clear();
        model().tableRows.clear();
        addRow(row);
        insertBorders(row);
        EXPECT_EQ(shape(), QStringList{QStringLiteral("row0")});
        EXPECT_EQ(model().tableCells, earlier);
    }
}

// The ends are passed before the crossing: left, run, right, then the character between two cells.
// A run is two units wide, so widths 10, 20 and 8 give 5, 10 and 4 runs.
TEST_F(PrintTableBorderTest, HorizontalRuleOverCells)
{
    const PrintRow row = table(qint64(TableBorderStyle::HEAD), {10, 20, 8});
    addRow(row);
    const QList<PrintCellPtr> cells = model().tableRows.first().cells;
    EXPECT_EQ(PrintModel::getHorzTableChar(cells, QStringLiteral("┏"), QStringLiteral("━"), QStringLiteral("┓"),
                                           QStringLiteral("┳")),
              QStringLiteral("┏") + QStringLiteral("━").repeated(5) + QStringLiteral("┳") +
                  QStringLiteral("━").repeated(10) + QStringLiteral("┳") + QStringLiteral("━").repeated(4) +
                  QStringLiteral("┓"));
    // An odd width loses its half unit; no cells, no rule.
    cells.first()->charWidth = 3;
    // 3 / 2 is cut to a single run. A rule can match its line only while the column widths are
    // even.
    EXPECT_EQ(PrintModel::getHorzTableChar({cells.first()}, QStringLiteral("a"), QStringLiteral("-"),
                                           QStringLiteral("b"), QStringLiteral("x")),
              QStringLiteral("a-b"));
    EXPECT_EQ(PrintModel::getHorzTableChar({}, QStringLiteral("a"), QStringLiteral("-"), QStringLiteral("b"),
                                           QStringLiteral("x")),
              QString());

    // The text is stored in the cell and in its field alike. The grid-line style is what marks the
    // row as a rule, and the key stays empty because no data belongs to it.
    const PrintCellPtr cell = PrintModel::tabCharCell(QStringLiteral("━━"));
    EXPECT_EQ(cell->value, QStringLiteral("━━"));
    EXPECT_EQ(cell->field.style, QStringLiteral("网格线"));
    EXPECT_EQ(cell->field.type, QStringLiteral("text"));
    EXPECT_EQ(cell->field.value, QStringLiteral("━━"));
    EXPECT_EQ(cell->field.align, 0);
    EXPECT_EQ(cell->field.colOrder, 0);
    EXPECT_TRUE(cell->field.key.isEmpty());
}

// --- Total rows -------------------------------------------------------------------------------

class PrintTotalStyleTest : public PrintTableBorderTest, public ::testing::WithParamInterface<TableBorderStyle>
{
};

// Four columns become three cells: the first two stay single and the last two merge. The merged
// cell is 8 + 8 units plus the 2 of the bar that falls away between them. The rule above must
// close that bar, and the rule below must not show it.
TEST_P(PrintTotalStyleTest, SpanningTotalTakesItsColumnsAndClosesTheBarsBetweenThem)
{
    // A named local, so the settings hold until the end of the test; the number formatting of the
    // total depends on them.
    FirmConfigScope config(numberConfig(0));
    PrintRow row = table(qint64(GetParam()), {10, 20, 8, 8});
    row.row.total = QList<TmpDataRowTotal>{
        entry(QStringLiteral("2,3"), QStringLiteral("bill"), QStringLiteral("sum_qty"), QStringLiteral("qty"))};
    model().moduleData["bill"] = Json{{"sum_qty", 12.5}};
    addRow(row);
    addRow(row);
    insertTotal(row);

    // A copy: the border pass below builds the table's rows anew.
    const PrintRow total = totalRow();
    ASSERT_EQ(total.cells.size(), 3);
    const struct
    {
        int width;
        QList<int> tCols;
        QString style;
        QString text;
    } cells[] = {{10, {0}, QStringLiteral("添加合计"), QString()},
                 {20, {1}, QStringLiteral("添加合计"), QString()},
                 {18, {2, 3}, QStringLiteral("普通文本"), QStringLiteral("合计：12.5")}};
    // The order is counted anew over the merged cells, so it runs 0, 1, 2. No amount is kept,
    // because this total is not printed in capital numerals.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const PrintCell &cell = *total.cells.at(i);
        EXPECT_EQ(cell.charWidth, cells[i].width);
        EXPECT_EQ(cell.tCols, cells[i].tCols);
        EXPECT_EQ(cell.field.style, cells[i].style);
        EXPECT_EQ(cell.field.colOrder, i);
        EXPECT_EQ(cell.text, cells[i].text);
        EXPECT_FALSE(cell.amount);
    }
    EXPECT_EQ(total.cells.at(2)->field.align, 2);
    // A column without a total gets a centred cell that keeps the column's own id, while the total
    // itself is aligned like the columns it covers.
    EXPECT_EQ(total.cells.at(0)->field.align, 1);
    EXPECT_EQ(total.cells.at(0)->field.fieldId, 100);

    insertBorders(row);
    // The last three rows are the rule above the total, the total and the closing rule. The total
    // keeps its row index although rules were put in before it.
    const QList<PrintRow> &rows = model().tableRows;
    ASSERT_GE(rows.size(), 3);
    const QString above = rows.at(rows.size() - 3).cells.first()->value;
    // Makes the index below valid. Position 22 is the third inner crossing: the left end, 5 runs,
    // a crossing, 10 runs, a crossing and 4 runs come to 1 + 5 + 1 + 10 + 1 + 4 = 22 characters
    // before it.
    ASSERT_GT(above.size(), 22);
    EXPECT_EQ(above.at(22), QChar(u'┻'));
    EXPECT_EQ(above, rule(QStringLiteral("┣5╋10╋4┻4┫")));
    EXPECT_EQ(rows.at(rows.size() - 2).rowIndex, total.rowIndex);
    EXPECT_EQ(rows.last().cells.first()->value, rule(QStringLiteral("┗5┻10┻9┛")));
}

INSTANTIATE_TEST_SUITE_P(Styles, PrintTotalStyleTest, ::testing::Values(TableBorderStyle::HEAD, TableBorderStyle::FULL),
                         [](const auto &info) { return info.param == TableBorderStyle::HEAD ? "Head" : "Full"; });

// The columns before the pivot column offer a place to add a total; the pivot column and those
// after it get an empty text cell unless a total covers them. The mark is text in the editor alone
// and prints as nothing.
TEST_F(PrintTableBorderTest, UncoveredColumnsShowAddMarkUpToThePivotColumn)
{
    for (const bool templateMode : {true, false}) {
        SCOPED_TRACE(templateMode);
        model().templateMode = templateMode;
        model().tableRows.clear();
        PrintRow row = table(qint64(TableBorderStyle::NONE), {10, 10, 10, 10, 10});
        row.row.field[2].pivotKey = QStringLiteral("size_id");
        // A different pivot key, to show that the boundary is found by the key handed in and not
        // by the mere presence of one.
        row.row.field[3].pivotKey = QStringLiteral("other");
        row.row.total = QList<TmpDataRowTotal>{entry(QStringLiteral("3"), QString(), QStringLiteral("qty"))};
        // table stored its copy before the pivot keys were set, so the changed fields are passed
        // on again.
        model().tableFields = row.row.field;
        addRow(row);
        insertTotal(row, QStringLiteral("size_id"));

        const PrintRow &total = totalRow();
        ASSERT_EQ(total.cells.size(), 5);
        const QString plus = templateMode ? QStringLiteral("+") : QString();
        // This total names no entity, so there is no value: print shows the bare prefix and the
        // editor adds the dashes.
        const QStringList texts{plus, plus, QString(), QStringLiteral("合计：") + (templateMode ? "------" : ""),
                                QString()};
        const QStringList styles{"添加合计", "添加合计", "空文本", "普通文本", "空文本"};
        for (int i = 0; i < 5; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(total.cells.at(i)->text, texts.at(i));
            EXPECT_EQ(total.cells.at(i)->field.style, styles.at(i));
        }
    }
}

// An unset list means that no total row is wanted. An empty list does ask for one, with a cell to
// add a total under each column.
TEST_F(PrintTableBorderTest, TotalListDecidesWhetherThereIsATotalRow)
{
    PrintRow row = table(qint64(TableBorderStyle::NONE), {10, 10});
    addRow(row);
    insertTotal(row);
    EXPECT_EQ(model().tableRows.size(), 1);

    row.row.total = QList<TmpDataRowTotal>{};
    insertTotal(row);
    ASSERT_EQ(model().tableRows.size(), 2);
    EXPECT_EQ(model().tableRows.last().cells.size(), 2);
    // The field holds the plus sign even outside the editor; it is the displayed text that depends
    // on the mode.
    EXPECT_EQ(model().tableRows.last().cells.first()->field.value, QStringLiteral("+"));
}

// The sum is taken from the goods data of the module, not from the rows of the table. Numbers
// given as strings count, while masked, malformed or absent values add nothing and do not stop the
// sum.
TEST_F(PrintTableBorderTest, GoodsTotalSumsEveryGoodsLineExactly)
{
    // Decimals of the shortest form, so that a binary sum error would show.
    model().moduleData["goods"] = Json::array({
        Json{{"total", 0.1}, {"item_list", Json::array({Json{{"qty", 1.1}}, Json{{"qty", "2.2"}}})}},
        Json{{"total", 0.2}, {"item_list", Json::array({Json{{"qty", "**"}}, Json::object(), Json{{"qty", 0.1}}})}},
        Json{{"total", "bad"}},
    });
    // The first sum is 1.1 + 2.2 + 0.1 and the second 0.1 + 0.2, which in plain binary arithmetic
    // would print as 0.30000000000000004. A total that finds no value at all stays empty instead
    // of showing 0.
    const struct
    {
        const char *subEntity;
        const char *key;
        QString expected;
    } cases[] = {{"item_list", "qty", QStringLiteral("3.4")},
                 {"", "total", QStringLiteral("0.3")},
                 {"", "", QString()},
                 {"item_list", "missing", QString()}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.subEntity) + "/" + c.key);
        model().tableRows.clear();
        PrintRow row = table(qint64(TableBorderStyle::NONE), {10, 10});
        TmpDataRowTotal t = entry(QStringLiteral("0,1"), QStringLiteral("goods"), QString::fromLatin1(c.key));
        t.subEntity = QString::fromLatin1(c.subEntity);
        row.row.total = QList<TmpDataRowTotal>{t};
        // The table itself shows none of these lines.
        addRow(row);
        insertTotal(row);
        const PrintRow &total = totalRow();
        // The total covers both columns, so the row has one merged cell.
        ASSERT_EQ(total.cells.size(), 1);
        EXPECT_EQ(total.cells.first()->field.value, c.expected);
    }
}

// The format type picks the number of decimals: one for quantities, so 2.36 becomes 2.4, and two
// for currency, so 1.256 becomes 1.26 without the currency sign. Text that is no number passes
// through as it is, and without a type 3.0 loses its empty decimals.
TEST_F(PrintTableBorderTest, TotalFormatsByTypeWithZeroAndMissingEmpty)
{
    FirmConfigValues values = numberConfig(0);
    values.decimalQty = 1;
    values.decimalTotal = 2;
    values.currency = QStringLiteral("¥");
    FirmConfigScope config(values);
    const struct
    {
        Json value;
        const char *format;
        QString expected;
    } cases[] = {{0, "qty", QString()},
                 {Json(), "qty", QString()},
                 {2.36, "qty", QStringLiteral("2.4")},
                 {1.256, "currency", QStringLiteral("1.26")},
                 {"**", "total", QStringLiteral("**")},
                 {3.0, "", QStringLiteral("3")},
                 {0.0, "", QString()}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.format + std::string(" ") + c.value.dump());
        EXPECT_EQ(PrintModel::formatTotalPrint(c.value, QString::fromLatin1(c.format)), c.expected);
    }
}

// The amount is the rounded figure, so that the capitals agree with what the digits would show:
// 123.456 becomes 123.46, and a quantity of 1.5 without decimals becomes 2. A number given as a
// string is not rounded, and neither is one without a format type.
TEST_F(PrintTableBorderTest, CapitalTotalKeepsTheAmountItPrints)
{
    FirmConfigValues values = numberConfig(0);
    values.decimalQty = 0;
    values.decimalTotal = 2;
    FirmConfigScope config(values);
    const struct
    {
        Json value;
        const char *format;
        // Unset when there is no number to write out. A zero is a number and keeps its amount,
        // although formatTotalPrint gives an empty text for it.
        std::optional<double> amount;
    } cases[] = {{123.456, "total", 123.46},    {1.5, "qty", 2.0},
                 {"88.125", "total", 88.125},   {0, "total", 0.0},
                 {"**", "total", std::nullopt}, {Json(), "total", std::nullopt},
                 {-2.004, "total", -2.0},       {7.25, "", 7.25}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.format + std::string(" ") + c.value.dump());
        model().tableRows.clear();
        PrintRow row = table(qint64(TableBorderStyle::NONE), {10});
        TmpDataRowTotal t =
            entry(QStringLiteral("0"), QStringLiteral("bill"), QStringLiteral("total"), QString::fromLatin1(c.format));
        t.capital = 1;
        row.row.total = QList<TmpDataRowTotal>{t};
        // A new object for each case; otherwise the total of the case before would still be there
        // when the value is meant to be missing.
        model().moduleData["bill"] = Json::object();
        if (!c.value.is_null())
            model().moduleData["bill"]["total"] = c.value;
        addRow(row);
        insertTotal(row);
        const PrintCell &cell = *totalRow().cells.first();
        EXPECT_EQ(cell.field.style, QStringLiteral("中文大写"));
        // Stops the test when one side is unset, because the comparison below dereferences both.
        ASSERT_EQ(cell.amount.has_value(), c.amount.has_value());
        if (c.amount)
            EXPECT_DOUBLE_EQ(*cell.amount, *c.amount);
    }
}

// The layered detail row is the last one laid out and has one cell, so lastFieldCells no longer
// describes the columns. The total must take its widths from a row that has them all.
TEST_F(PrintTableBorderTest, TotalAfterASingleCellRowLinesUpWithTheTable)
{
    PrintRow row = table(qint64(TableBorderStyle::HEAD), {10, 20, 8});
    row.row.total = QList<TmpDataRowTotal>{entry(QStringLiteral("1"), QString(), QString())};
    addRow(row);
    addRow(row, {.levelHeadRow = true});
    addRow(row, {.levelDetailRow = true});
    // Confirms the starting point: without this single entry the case would not test the fallback.
    ASSERT_EQ(model().lastFieldCells.size(), 1);
    insertTotal(row);

    const PrintRow &total = totalRow();
    ASSERT_EQ(total.cells.size(), 3);
    // No rules have been put in yet, so the first row is still a table row with its three cells.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(total.cells.at(i)->charWidth, model().tableRows.first().cells.at(i)->charWidth);
    EXPECT_EQ(total.cells.at(1)->field.style, QStringLiteral("普通文本"));
}

} // namespace
