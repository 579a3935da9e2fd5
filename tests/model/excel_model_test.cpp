/*
 * Writes workbooks through ExcelModel into a temporary folder, then reads them back and compares
 * texts, cell types and fonts, so the checks cover the saved file. Tests that export put a
 * ScriptedUiSeam in scope, script its answers first, wait for the coroutine and then look at the
 * recorded routes, tips, toasts and confirmations. The report layout is checked directly on the
 * rows that reportRows returns. In a book read back, sheet rows count from 1 and columns from 0.
 * Firm settings are global, so the fixtures that need them set them for the length of a test.
 */
#include "model/excel_model.h"
#include "model/firm.h"
#include "model/xlsx_read_back.h"
#include "support/scripted_ui_seam.h"
#include "util/firm_config_scope.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <optional>

namespace {

class ExcelModelTest : public ::testing::Test
{
protected:
    QString path(const QString &name) const { return dir.filePath(name); }
    // GoogleTest builds a new fixture object for each test, so the folder starts empty. The
    // cancelled-dialog test relies on this when it expects to find nothing in it.
    QTemporaryDir dir;
};

TEST_F(ExcelModelTest, CellsKeepTheirKindsAndAnEmptyTextRowStaysInPlace)
{
    const QList<ExcelRow> rows{
        {QStringLiteral("货号"), qint64(12), 3.25, true},
        {}, // holds nothing: adds no sheet row
        {QStringLiteral("a"), ExcelCell{}, QStringLiteral("c")},
        {QString()}, // a blank line
        {QStringLiteral("after")},
    };
    // Styles are keyed by position in rows, not by sheet row. Position 0 is sheet row 1, yet
    // position 3 is sheet row 3, because the empty row at position 1 takes no sheet row.
    ExcelRowStyles styles;
    styles[3] = ExcelCellStyle{.bold = true}; // the blank line
    styles[4] = ExcelCellStyle{.bold = false, .fontSize = 12, .fontColor = "FF1094E2"};
    ASSERT_TRUE(ExcelModel::writeWorkbook(path("kinds.xlsx"), rows, styles));

    const auto book = XlsxReadBack::read(path("kinds.xlsx"));
    ASSERT_TRUE(book);
    EXPECT_EQ(book->sheetNames, QStringList{"Sheet1"});
    // Five input rows give four sheet rows. The row without cells disappears and the numbering
    // closes up without a gap.
    EXPECT_EQ(book->rowNumbers, (QList<int>{1, 2, 3, 4}));
    const auto r1 = book->rows.value(1);
    // In the xlsx format s is a shared text, n a number and b a boolean. A true boolean is stored
    // as 1, so the value alone would not tell it from a number.
    EXPECT_EQ(r1.value(0).type, "s");
    EXPECT_EQ(r1.value(0).value, "货号");
    EXPECT_EQ(r1.value(1).type, "n");
    EXPECT_EQ(r1.value(1).value, "12");
    EXPECT_EQ(r1.value(2).value, "3.25");
    EXPECT_EQ(r1.value(3).type, "b");
    EXPECT_EQ(r1.value(3).value, "1");
    // The absent value leaves B2 without a cell.
    EXPECT_EQ(book->rows.value(2).keys(), (QList<int>{0, 2}));
    // A null QString still makes a text cell, which reads back as one empty text and can carry the
    // bold font. An absent ExcelCell, as in the row above, makes no cell.
    EXPECT_EQ(book->rowTexts(3), QStringList{""});
    EXPECT_TRUE(book->fontAt(3, 0).bold);
    // Row position 4 is sheet row 4 because the empty row 1 made none.
    EXPECT_EQ(book->text(4, 0), "after");
    EXPECT_EQ(book->fontAt(4, 0).size, "12");
    EXPECT_EQ(book->fontAt(4, 0).color, "FF1094E2");
    EXPECT_FALSE(book->fontAt(4, 0).bold);
    // Row 1 has no entry in styles, so this shows that the bold of the blank line does not spread
    // to other rows.
    EXPECT_FALSE(book->fontAt(1, 0).bold);
}

// Numbers are written in their shortest plain form; a text repeated by many cells reads back in
// each of them, across the slices in which a long sheet is written.
TEST_F(ExcelModelTest, NumbersKeepTheirShortestFormAndRepeatedTextsReadBackInEveryCell)
{
    // 0.1 + 0.2 needs all 17 digits to read back as the same double. Small numbers change to an
    // exponent somewhere between 2.5e-6, expected in plain digits, and 1e-7.
    const struct
    {
        double value;
        const char *text;
    } numbers[] = {{0.0, "0"},
                   {-0.5, "-0.5"},
                   {100.0, "100"},
                   {0.1 + 0.2, "0.30000000000000004"},
                   {123456789.25, "123456789.25"},
                   {1e-7, "1e-7"},
                   {1e22, "1e+22"},
                   {2.5e-6, "0.0000025"}};
    QList<ExcelRow> rows;
    ExcelRow numberRow;
    for (const auto &n : numbers)
        numberRow.append(n.value);
    rows.append(numberRow);
    // Item i lands on sheet row i + 2, below the row of numbers. The last one, i = 19999, is on
    // row 20001 and has the text 品0, because 19999 = 7 × 2857.
    for (int i = 0; i < 20000; ++i)
        rows.append(ExcelRow{QStringLiteral("品%1").arg(i % 7), qint64(i)});
    ASSERT_TRUE(ExcelModel::writeWorkbook(path("numbers.xlsx"), rows));
    const auto book = XlsxReadBack::read(path("numbers.xlsx"));
    ASSERT_TRUE(book);
    for (int c = 0; c < int(std::size(numbers)); ++c) {
        SCOPED_TRACE(numbers[c].text);
        EXPECT_EQ(book->text(1, c), numbers[c].text);
    }
    EXPECT_EQ(book->text(2, 0), "品0");
    EXPECT_EQ(book->text(20001, 0), QStringLiteral("品%1").arg(19999 % 7));
    EXPECT_EQ(book->text(20001, 1), "19999");
    EXPECT_EQ(book->rowNumbers.size(), 20001);
}

TEST_F(ExcelModelTest, ExportAsksWhereThenSavesAndNamesThePath)
{
    // The answer has to be scripted before the export starts, since waitFor returns only once the
    // whole export has finished.
    ScriptedUiSeam ui;
    ui.answerRoute(path("out.xlsx"));
    QCoro::waitFor(ExcelModel::exportExcelFile(QStringLiteral("客户 导入模板"), {{QStringLiteral("x")}}));

    ASSERT_EQ(ui.routes.size(), 1);
    EXPECT_EQ(ui.routes[0].name, ExcelModel::saveRoute);
    const QVariantMap args = ui.routes[0].arguments.toMap();
    // The name passed in is only the dialog's suggestion, with .xlsx added. The file goes to the
    // path the dialog returns, here out.xlsx.
    EXPECT_EQ(args.value("fileName").toString(), "客户 导入模板.xlsx");
    EXPECT_EQ(args.value("title").toString(), "选择保存文件路径");
    EXPECT_EQ(ui.tips, QStringList{"导出成功，文件存放到：\n" + QDir::toNativeSeparators(path("out.xlsx"))});
    const auto book = XlsxReadBack::read(path("out.xlsx"));
    ASSERT_TRUE(book);
    EXPECT_EQ(book->text(1, 0), "x");
}

TEST_F(ExcelModelTest, CancelledDialogWritesNothingAndSaysNothing)
{
    // No route answer is scripted, which stands for a dialog closed without a choice. The request
    // is still recorded, so a count of 1 proves the export got as far as asking.
    ScriptedUiSeam ui;
    QCoro::waitFor(ExcelModel::exportExcelFile(QStringLiteral("f"), {{QStringLiteral("x")}}));
    EXPECT_EQ(ui.routes.size(), 1);
    EXPECT_TRUE(ui.tips.isEmpty());
    EXPECT_TRUE(ui.toasts.isEmpty());
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

TEST_F(ExcelModelTest, FailedSaveIsAToastNotASuccess)
{
    ScriptedUiSeam ui;
    // The parent folders do not exist and must not be created by the export, so the save fails
    // after the dialog has been answered.
    ui.answerRoute(path("missing/folder/out.xlsx"));
    QCoro::waitFor(ExcelModel::exportExcelFile(QStringLiteral("f"), {{QStringLiteral("x")}}));
    EXPECT_TRUE(ui.tips.isEmpty());
    ASSERT_EQ(ui.toasts.size(), 1);
    EXPECT_TRUE(ui.toasts[0].message.startsWith("excel导出失败: ")) << ui.toasts[0].message.toStdString();
    // The message must be longer than its fixed prefix, so some reason for the failure has to
    // follow it.
    EXPECT_GT(ui.toasts[0].message.size(), QString("excel导出失败: ").size());
    EXPECT_EQ(ui.toasts[0].durationMs, 4000);
    EXPECT_FALSE(QFile::exists(path("missing/folder/out.xlsx")));
}

class ReportRowsTest : public ::testing::Test
{
protected:
    // As a member it is in place before the test body runs and lasts until the body has ended, so
    // all calls in a test run under the same number settings.
    FirmConfigScope firm{numberConfig(0, false, 2)};
    QTemporaryDir dir;
};

TEST_F(ReportRowsTest, ColumnsFollowTheirKindsAndTheTotalsRowSumsRoundedCells)
{
    const QList<Json> records{
        {{"code", "A1"}, {"qty", 1.004}, {"gift", 2}, {"price", 3.456}, {"total", 12.5}},
        {{"code", "A2"}, {"qty", 0.5}, {"price", 1}, {"total", 7.5}},
    };
    // The letter after the last comma picks the column kind. Fields joined by + are added within
    // each record: 1.004 + 2 = 3.004, which becomes 3, while the second record has no gift and
    // keeps 0.5.
    const auto rows =
        ExcelModel::reportRows(records, QStringLiteral("(3月)"), {"code", "qty + gift", "price", "total", "code"},
                               {"货号", "数量,q", "均价,p", "金额,t", "x,y,z"}, QStringLiteral("销售"));
    // Report name, period, blank line, titles, two records, blank line and totals make eight rows.
    ASSERT_EQ(rows.size(), 8);
    EXPECT_EQ(rows[0], (ExcelRow{QStringLiteral("销售")}));
    EXPECT_EQ(rows[1], (ExcelRow{QStringLiteral("(3月)")}));
    EXPECT_EQ(rows[2], (ExcelRow{QString()}));
    // The title is the part before the first comma; an unknown last letter makes a plain column.
    EXPECT_EQ(rows[3], (ExcelRow{QStringLiteral("货号"), QStringLiteral("数量"), QStringLiteral("均价"),
                                 QStringLiteral("金额"), QStringLiteral("x")}));
    EXPECT_EQ(rows[4], (ExcelRow{QStringLiteral("A1"), 3.0, 3.46, 12.5, QStringLiteral("A1")}));
    EXPECT_EQ(rows[5], (ExcelRow{QStringLiteral("A2"), 0.5, 1.0, 7.5, QStringLiteral("A2")}));
    EXPECT_EQ(rows[6], (ExcelRow{QString()}));
    // The quantity total is 3 + 0.5 = 3.5, taken from the rounded cells; the raw sum is 3.504.
    // Totals are texts, unlike the numbers above them, and the price column is not summed but left
    // as an empty text.
    EXPECT_EQ(rows[7],
              (ExcelRow{QStringLiteral("合计："), QStringLiteral("3.5"), QString(), QStringLiteral("20"), QString()}));
}

TEST_F(ReportRowsTest, EmptyReportHasHeaderBlankAndTotalsWithAQuantityFirstColumnShowingTheWord)
{
    const auto rows =
        ExcelModel::reportRows({}, QStringLiteral("s"), {"qty", "total"}, {"数量,q", "金额,t"}, QStringLiteral("t"));
    // Without records the heading, titles, blank line and totals remain, six rows in all. The word
    // for the total takes the first column even though that is a quantity, and the amount shows an
    // empty text instead of 0.
    ASSERT_EQ(rows.size(), 6);
    EXPECT_EQ(rows[5], (ExcelRow{QStringLiteral("合计："), QString()}));
}

TEST_F(ReportRowsTest, IncompleteReportIsWrittenOnlyAfterConfirmation)
{
    ScriptedUiSeam ui;
    ui.answerConfirm(false);
    // The fifth argument says whether the report is complete. With false the user is asked first,
    // and a refusal ends the export before the save dialog opens.
    QCoro::waitFor(ExcelModel::exportReportExcel({}, QStringLiteral("s"), {"a"}, {"A"}, false, QStringLiteral("t")));
    EXPECT_EQ(ui.confirms.size(), 1);
    EXPECT_TRUE(ui.routes.isEmpty());

    ui.answerRoute(dir.filePath("r.xlsx"));
    QCoro::waitFor(ExcelModel::exportReportExcel({}, QStringLiteral("(s)"), {"a"}, {"A"}, true, QStringLiteral("t")));
    // The count is still 1, so the complete report went to the save dialog without a question.
    EXPECT_EQ(ui.confirms.size(), 1);
    ASSERT_EQ(ui.routes.size(), 1);
    EXPECT_EQ(ui.routes[0].arguments.toMap().value("fileName").toString(), "t(s).xlsx");
    EXPECT_TRUE(QFile::exists(dir.filePath("r.xlsx")));

    // Named after a partner whose name holds a path separator, the sheet is still one file.
    QCoro::waitFor(ExcelModel::exportReportExcel({}, QStringLiteral("/x"), {"a"}, {"A"}, true, QStringLiteral("A/B")));
    ASSERT_EQ(ui.routes.size(), 2);
    // Title and period join to A/B/x, and both slashes become dashes.
    EXPECT_EQ(ui.routes[1].arguments.toMap().value("fileName").toString(), "A-B-x.xlsx");
}

// The workbooks of the bill-line import: the sample one and the rows an import refused.
class BillImportBookTest : public ::testing::Test
{
protected:
    // Members are initialised before this body runs, so saved already holds the earlier config
    // when it is replaced. The two names set here must reappear as the sixth and seventh column
    // titles.
    BillImportBookTest()
    {
        FirmDataConfig config;
        config.colorTypeName = QStringLiteral("花色");
        config.sizeTypeName = QStringLiteral("尺寸");
        Firm::config = config;
    }
    ~BillImportBookTest() override { Firm::config = saved; }

    // Saves through the dialog and reads the file back; the suggested name goes to suggested.
    std::optional<XlsxBook> save(const std::function<QCoro::Task<void>()> &download, QString *suggested)
    {
        ScriptedUiSeam ui;
        ui.answerRoute(dir.filePath("book.xlsx"));
        QCoro::waitFor(download());
        // Unless exactly one route was requested, the caller gets no book and suggested keeps its
        // old value. Callers therefore assert the result before using either.
        if (ui.routes.size() != 1)
            return std::nullopt;
        *suggested = ui.routes[0].arguments.toMap().value("fileName").toString();
        return XlsxReadBack::read(dir.filePath("book.xlsx"));
    }

    // Holds the config as it was, including the unset state, so the destructor can restore it and
    // later tests do not inherit these names.
    std::optional<FirmDataConfig> saved = Firm::config;
    QTemporaryDir dir;
};

TEST_F(BillImportBookTest, BothBooksTitleTheColumnsInTheBillTypesWordingAndTheFirmsDimensionNames)
{
    const QStringList common{"货号", "品名", "单位", "规格", "换算比", "花色", "尺寸", "数量"};
    const QStringList middle{"副单位数", "副单位名", "批号", "生产日期", "保质期天数", "序列号", "仓库", "备注"};
    // Each case adds up to 8 + 1 + 8 + 3 = 20 titles, and only the price title and the last three
    // vary. Type 20 shares its wording with type 2, so the wording of 19 must not extend to the
    // numbers above it.
    const struct
    {
        int typeId;
        QStringList price, last;
    } cases[] = {{19, {"进货价"}, {"零售价", "批发价", "条码"}},
                 {2, {"单价"}, {"自定义一", "自定义二", "自定义三"}},
                 {20, {"单价"}, {"自定义一", "自定义二", "自定义三"}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typeId);
        const QStringList titles = common + c.price + middle + c.last;
        ASSERT_EQ(titles.size(), 20);
        QString name;
        const auto sample = save([&] { return ExcelModel::downloadBillExcelGoods(c.typeId); }, &name);
        ASSERT_TRUE(sample);
        EXPECT_EQ(sample->rowTexts(1), titles);
        const auto failed = save(
            [&] { return ExcelModel::downloadErrorBillImportGoods(c.typeId, {{QStringLiteral("excel第2行"), {"A"}}}); },
            &name);
        ASSERT_TRUE(failed);
        EXPECT_EQ(failed->rowTexts(1), titles);
    }
}

TEST_F(BillImportBookTest, SampleBookHoldsNineLinesWithNumbersWhereTheImportReadsThem)
{
    QString name;
    const auto book = save([] { return ExcelModel::downloadBillExcelGoods(1); }, &name);
    ASSERT_TRUE(book);
    EXPECT_EQ(name, "单据导入商品.xlsx");
    EXPECT_EQ(book->rowNumbers, (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    // Holds nine empty texts, despite its name: together with the eleven columns spelled out in
    // each expectation they make 20.
    const QStringList blank10(9);
    EXPECT_EQ(book->rowTexts(2), (QStringList{"A001", "商品名称1", "张", "80mm", "1", "", "", "1", "100", "", ""} + blank10));
    EXPECT_EQ(book->rowTexts(6), (QStringList{"B002", "示例商品", "件", "件", "1", "红色", "xxl", "2", "153", "", ""} + blank10));
    EXPECT_EQ(book->rowTexts(7), (QStringList{"B002", "示例商品", "件", "件", "1", "黑色", "x", "1", "153", "", ""} + blank10));
    EXPECT_EQ(book->rowTexts(9), (QStringList{"C003", "多包装商品", "个", "件", "12", "", "", "1", "120", "", ""} + blank10));
    EXPECT_EQ(book->rowTexts(10),
              (QStringList{"C004", "主副单位商品", "个", "个", "1", "", "", "1", "120", "5.5", "kg"} + blank10));
    for (int r = 2; r <= 10; ++r) {
        SCOPED_TRACE(r);
        const auto cells = book->rows.value(r);
        ASSERT_EQ(cells.size(), 20); // the empty ones are empty texts, not missing cells
        for (int c = 0; c < 20; ++c) {
            // Columns 4, 7 and 8 are the conversion ratio, quantity and price. Column 9, the
            // secondary unit count, is a number only in row 10, where it is 5.5; elsewhere it is
            // an empty text.
            const bool number = c == 4 || c == 7 || c == 8 || (r == 10 && c == 9);
            EXPECT_EQ(cells.value(c).type, number ? "n" : "s") << c;
        }
    }
}

TEST_F(BillImportBookTest, FailedLinesComeBackAsTwentyTextsInTheirOrderWithoutTheMessages)
{
    // Two values more than the sheet has columns, so w20 and w21 must be cut off.
    QStringList wide;
    for (int c = 0; c < 22; ++c)
        wide << QStringLiteral("w%1").arg(c);
    const QList<ExcelImportFailure> failures{
        {QStringLiteral("excel第3行，货号和名称同时为空，不能导入"), {"", "", "个", "", "1", "", "", "1001", "5.5"}},
        {QStringLiteral("excel第7行，…"), wide},
        {QStringLiteral("excel第9行，…"), {}},
    };
    QString name;
    const auto book = save([&] { return ExcelModel::downloadErrorBillImportGoods(19, failures); }, &name);
    ASSERT_TRUE(book);
    EXPECT_EQ(name, "单据未导入明细.xlsx");
    EXPECT_EQ(book->rowNumbers, (QList<int>{1, 2, 3, 4}));
    // Nine values are padded with eleven empty texts. The failure without values still takes a
    // full row of 20, so each refused line keeps its place.
    EXPECT_EQ(book->rowTexts(2), (QStringList{"", "", "个", "", "1", "", "", "1001", "5.5"} + QStringList(11)));
    EXPECT_EQ(book->rowTexts(3), wide.mid(0, 20));
    EXPECT_EQ(book->rowTexts(4), QStringList(20));
    for (int r = 2; r <= 4; ++r) {
        const auto cells = book->rows.value(r);
        ASSERT_EQ(cells.size(), 20);
        // Values that look like numbers, such as 1001 and 5.5, stay texts here, unlike in the
        // sample book.
        for (const XlsxCell &cell : cells)
            EXPECT_EQ(cell.type, "s") << r;
    }
    EXPECT_EQ(failures.size(), 3); // the list is only read
}

TEST_F(BillImportBookTest, CancelledDialogWritesNeitherBook)
{
    ScriptedUiSeam ui;
    QCoro::waitFor(ExcelModel::downloadBillExcelGoods(19));
    QCoro::waitFor(ExcelModel::downloadErrorBillImportGoods(19, {{QStringLiteral("excel第2行"), {"A"}}}));
    // Both downloads asked for a path, so the empty folder below comes from the cancelled dialogs
    // and not from a download that never started.
    EXPECT_EQ(ui.routes.size(), 2);
    EXPECT_TRUE(ui.tips.isEmpty());
    EXPECT_TRUE(ui.toasts.isEmpty());
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

} // namespace

// Readable cells in failure messages.
void PrintTo(const ExcelCell &cell, std::ostream *os)
{
    // GoogleTest finds this overload through the argument's type, so it stays outside the unnamed
    // namespace. The output keeps the kinds apart: text 3 prints in quotes, integer 3 as 3 and
    // double 3.0 as 3d, while an empty text prints as a pair of quotes and differs from an absent
    // cell.
    if (const auto *t = std::get_if<QString>(&cell))
        *os << '"' << t->toStdString() << '"';
    else if (const auto *i = std::get_if<qint64>(&cell))
        *os << *i;
    else if (const auto *d = std::get_if<double>(&cell))
        *os << *d << 'd';
    else if (const auto *b = std::get_if<bool>(&cell))
        *os << (*b ? "true" : "false");
    else
        *os << "<absent>";
}
