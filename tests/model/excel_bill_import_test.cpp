/*
 * Drives the import of an Excel sheet into a bill, from opening the workbook to the result dialog,
 * against a scripted server and a scripted user interface. A sheet handed over as the answer of
 * the import dialog is matched in one request. Its rows are then taken in order: a row becomes a
 * bill line and a callback, or a failure with its text and cells. Questions about unknown
 * warehouses, specs, colours and sizes are answered through seam. The form, the bill and Firm's
 * static lists are shared with the running coroutine, so their lifetime and order of setup matter.
 */
#include "model/excel_bill_import.h"

#include "model/bill/bill_fixture.h"
#include "model/bill/bm.h"
#include "model/bill/cart_goods.h"
#include "model/bill/goods_batch.h"
#include "model/bill/goods_sku.h"
#include "model/excel_model.h"
#include "model/firm.h"
#include "model/model_fixture.h"
#include "support/eventually.h"

#include <quazip.h>
#include <quazipfile.h>

#include <QFile>
#include <QTemporaryDir>

#include <stdexcept>

namespace {

using C = BillImportRun;

// The title row for a bill type. std::get throws if a title cell holds anything but a text.
// sheetOf uses the default type, also in tests that give the bill another one.
QStringList titles(int typeId = 4)
{
    QStringList out;
    for (const ExcelCell &c : ExcelModel::billImportTitles(typeId))
        out << std::get<QString>(c);
    return out;
}

// A workbook row of 20 cells, the given columns filled.
QStringList line(std::initializer_list<std::pair<int, QString>> cells)
{
    // Twenty null texts, so columns that are not named read as empty. A column index has to be
    // below 20, because operator[] does not grow the list.
    QStringList row(20);
    for (const auto &[column, text] : cells)
        row[column] = text;
    return row;
}

// Puts the title row in front of the given lines. Failure texts count sheet rows from 1 with the
// title as row 1, so lines[0] is reported as row 2 and lines[i] as row i + 2.
XlsxSheet sheetOf(QList<QStringList> lines)
{
    XlsxSheet sheet;
    sheet.rows << titles();
    // Appending a list to a list adds its elements one by one, so the lines become separate rows.
    sheet.rows << lines;
    return sheet;
}

// One goods as the matching request answers it. The defaults describe plain goods with the single
// spec 11, unit 5 and no batch, shelf-life or serial tracking, so a test names just the fields
// that make its case different.
struct GoodsArgs
{
    qint64 id;
    QString code;
    QString name;
    QList<std::pair<qint64, QString>> specs{{11, QStringLiteral("个")}};
    QList<std::pair<qint64, QString>> colors{};
    QList<std::pair<qint64, QString>> sizes{};
    std::optional<qint64> unitId = 5;
    bool batch = false;
    bool exp = false;
    bool sn = false;
};

// Builds the server's JSON for one goods. The first spec doubles as the default spec; without
// specs the default is id 0 with an empty name.
Json goodsJson(const GoodsArgs &g)
{
    const auto list = [](const QList<std::pair<qint64, QString>> &entries, bool rate) {
        Json out = Json::array();
        for (const auto &[id, name] : entries) {
            Json e{{"id", id}, {"name", jsonOf(name)}};
            // Specs carry a rate to the base unit, while colours and sizes have an id and a name
            // alone.
            if (rate)
                e["unit_rate"] = 1.0;
            out.push_back(e);
        }
        return out;
    };
    return Json{{"id", g.id},
                {"code", jsonOf(g.code)},
                {"name", jsonOf(g.name)},
                {"unit_id", jsonOf(g.unitId)},
                {"unit_name", "件"},
                {"dual_name", "箱"},
                {"default_spec_id", g.specs.isEmpty() ? 0 : g.specs.first().first},
                {"default_spec_name", jsonOf(g.specs.isEmpty() ? QString() : g.specs.first().second)},
                {"spec_list", list(g.specs, true)},
                {"color_list", list(g.colors, false)},
                {"size_list", list(g.sizes, false)},
                {"batch_state", g.batch},
                {"exp_state", g.exp},
                {"exp_days", 30},
                {"sn_state", g.sn}};
}

// What one import callback received, copied at that moment, because the cart line may change or go
// away later. Of the batch only its presence is kept.
struct Call
{
    QString code;
    QString name;
    bool withBatch;
};

// Sets up a bill of type 4 with two warehouses, an open form and a server that matches nothing. A
// row therefore counts as new goods unless the test calls answerMatches.
class ExcelBillImportTest : public ModelFixture
{
protected:
    void SetUp() override
    {
        ModelFixture::SetUp();
        // The returned scope is kept in a member until TearDown drops it, ahead of the base class
        // teardown.
        configScope = BillFixture::setUpBillFirm();
        Firm::config->colorTypeName = QStringLiteral("颜色");
        Firm::config->sizeTypeName = QStringLiteral("尺码");
        // Warehouse 1 is the bill's first warehouse and 2 its second. Lines that name no warehouse
        // of their own are expected to carry this pair.
        Firm::warehouseList = {BillFixture::whse(1, QStringLiteral("主仓库")),
                               BillFixture::whse(2, QStringLiteral("Shop Store"))};
        bm.typeId = 4;
        bm.setWarehouse(BillFixture::whse(1, QStringLiteral("主仓库")));
        bm.setWarehouseEx(BillFixture::whse(2, QStringLiteral("Shop Store")));
        // Stands for the form that started the import. Resetting the pointer destroys the object,
        // which is how a test closes the form.
        form = std::make_unique<QObject>();
        answerMatches({});
    }

    void TearDown() override
    {
        form.reset();
        configScope.reset();
        ModelFixture::TearDown();
    }

    // Replaces the answer to the matching request. The order of the list counts: when two goods
    // fit a row, the first one is taken.
    void answerMatches(const QList<GoodsArgs> &goods)
    {
        Json list = Json::array();
        for (const GoodsArgs &g : goods)
            list.push_back(goodsJson(g));
        server.onJson("POST", "bill/goods/excel_import", ok(list));
    }

    // Runs one import to its end, with the sheet as the answer of the file dialog, so the answer
    // has to be queued before the call. True means a sheet was accepted; rows may still have
    // failed, or the run may have ended early.
    bool import(const XlsxSheet &sheet, bool expand = false)
    {
        seam->answerRoute(QVariant::fromValue(sheet));
        return QCoro::waitFor(ExcelModel::importExcelBill(bm, QPointer<QObject>(form.get()), expand,
                                                          [this](CartGoods &g, GoodsSku *sku, GoodsBatch *batch) {
                                                              calls.append({g.code, g.name, batch != nullptr});
                                                              // The hook runs after the call was recorded, so it
                                                              // finds its own call in calls. A hook that acts on
                                                              // the second line can therefore test for a size of
                                                              // 2.
                                                              if (onCall)
                                                                  onCall(g, sku);
                                                          }));
    }

    // The result dialog's arguments; invalid when it was not opened.
    QVariantMap resultArgs() const
    {
        // The first result dialog wins. After two imports on the same seam this would still give
        // the arguments of the earlier one.
        for (const auto &r : seam->routes) {
            if (r.name == ExcelModel::importResultRoute)
                return r.arguments.toMap();
        }
        return {};
    }

    // Gives an empty list both when no row failed and when the dialog was not opened. Where the
    // difference matters, the tests look at resultArgs as well.
    QStringList failureTitles() const
    {
        QStringList out;
        for (const QVariant &f : resultArgs().value("failures").toList())
            out << f.toMap().value("title").toString();
        return out;
    }

    // No bounds check of their own, so the tests assert the size of goodsList before they index
    // it. skuAt reads the first SKU of the line.
    CartGoods &lineAt(int i) { return *bm.goodsList.at(i); }
    GoodsSku &skuAt(int i) { return *bm.goodsList.at(i)->itemList.first(); }

    std::unique_ptr<FirmConfigScope> configScope;
    BM bm;
    std::unique_ptr<QObject> form;
    QList<Call> calls;
    std::function<void(CartGoods &, GoodsSku *)> onCall;
};

// --- the workbook ----------------------------------------------------------------------------

class BillWorkbookTest : public ExcelBillImportTest
{
protected:
    // Writes the texts with the program's own writer and returns the path. Writing the same name
    // again replaces the file, which lets a loop use one name for all its cases.
    QString write(const QString &name, const QList<QStringList> &rows)
    {
        QList<ExcelRow> out;
        for (const QStringList &r : rows) {
            ExcelRow row;
            for (const QString &t : r)
                row << t;
            out << row;
        }
        const QString path = dir.filePath(name);
        EXPECT_TRUE(ExcelModel::writeWorkbook(path, out));
        return path;
    }

    // Puts raw bytes on disk for files that are no workbook. The QFile goes out of scope on
    // return, which flushes and closes it before the caller opens the path.
    QString writeBytes(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }

    // Removes the directory and the files in it when the fixture is destroyed.
    QTemporaryDir dir;
};

TEST_F(BillWorkbookTest, LayoutAndRowCountDecideBetweenAcceptAndRetry)
{
    const QString layout =
        QStringLiteral("上传文件内容有误，请先在左下角下载示例模板并打开，然后填写货品明细后再上传！");
    const QStringList good = titles();
    QStringList wrongName = good;
    // The count of titles stays right and one text differs, so this case fails on the wording
    // alone.
    wrongName[1] = QStringLiteral("名称");
    const QStringList body{"A1", "n", QStringLiteral("个")};
    struct Case
    {
        const char *name;
        QList<QStringList> rows;
        ExcelModel::BillWorkbook::Outcome outcome;
        QString message;
    };
    // The limit of 500 counts the title row: the title plus 499 lines is accepted, the title plus
    // 500 lines is refused and reported as 501 rows. A sheet of the title alone is accepted here
    // and leads to an import that counts nothing.
    const QList<Case> cases{
        {"19 titles", {good.mid(0, 19), body}, ExcelModel::BillWorkbook::Outcome::Retry, layout},
        {"21 titles", {good + QStringList{"x"}, body}, ExcelModel::BillWorkbook::Outcome::Retry, layout},
        {"other titles", {wrongName, body}, ExcelModel::BillWorkbook::Outcome::Retry, layout},
        {"title row only", {good}, ExcelModel::BillWorkbook::Outcome::Accepted, {}},
        {"500 rows",
         QList<QStringList>{good} + QList<QStringList>(499, body),
         ExcelModel::BillWorkbook::Outcome::Accepted,
         {}},
        {"501 rows", QList<QStringList>{good} + QList<QStringList>(500, body), ExcelModel::BillWorkbook::Outcome::Retry,
         QStringLiteral("每张单最多500行明细，导入明细有501行，请删除excel行数后分批导入")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const ExcelModel::BillWorkbook book = ExcelModel::openBillWorkbook(write("b.xlsx", c.rows));
        EXPECT_EQ(book.outcome, c.outcome);
        EXPECT_EQ(book.message, c.message);
        // An accepted sheet still has its title row, and a line of three cells comes back with
        // three, not filled up to 20. On a retry no rows are handed out.
        if (c.outcome == ExcelModel::BillWorkbook::Outcome::Accepted)
            EXPECT_EQ(book.sheet.rows, c.rows);
        else
            EXPECT_TRUE(book.sheet.rows.isEmpty());
    }
}

TEST_F(BillWorkbookTest, FilesThatAreNoWorkbookFailWithTheReadersText)
{
    const QString whole = write("w.xlsx", {titles()});
    QFile f(whole);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // The old binary format starts with the compound-file signature.
    const QByteArray xls = QByteArray::fromHex("d0cf11e0a1b11ae1") + QByteArray(512, '\0');
    // Three ways to be unreadable: another format, plain text under an xlsx name, and a real
    // workbook cut in half. The last one loses the zip directory, which is stored at the end of
    // the archive.
    const QList<std::pair<QString, QByteArray>> cases{
        {"old.xls", xls},
        {"text.xlsx", "货号,品名\nA1,n\n"},
        {"cut.xlsx", bytes.left(bytes.size() / 2)},
    };
    for (const auto &[name, content] : cases) {
        SCOPED_TRACE(name.toStdString());
        const ExcelModel::BillWorkbook book = ExcelModel::openBillWorkbook(writeBytes(name, content));
        // Failed is kept apart from Retry: here the message is the reader's own, so the check is
        // that there is one, not its wording.
        EXPECT_EQ(book.outcome, ExcelModel::BillWorkbook::Outcome::Failed);
        EXPECT_FALSE(book.message.isEmpty());
        EXPECT_TRUE(book.sheet.rows.isEmpty());
    }
}

TEST_F(BillWorkbookTest, AWorkbookWithoutSheetsIsRetried)
{
    const QString path = dir.filePath("nosheet.xlsx");
    {
        // The block makes sure the archive is finished and closed before it is opened again for
        // reading.
        QuaZip zip(path);
        ASSERT_TRUE(zip.open(QuaZip::mdCreate));
        QuaZipFile part(&zip);
        // The only entry is a workbook part with an empty sheet list, so the file is a valid zip
        // and the reader gets as far as finding no sheet.
        ASSERT_TRUE(part.open(QIODevice::WriteOnly, QuaZipNewInfo(QStringLiteral("xl/workbook.xml"))));
        part.write(
            R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheets/></workbook>)");
        // The entry has to be closed before the archive, since closing the archive writes the
        // directory that lists it.
        part.close();
        zip.close();
    }
    const ExcelModel::BillWorkbook book = ExcelModel::openBillWorkbook(path);
    // Unlike the unreadable files this one ends in Retry, with a fixed message for the user.
    EXPECT_EQ(book.outcome, ExcelModel::BillWorkbook::Outcome::Retry);
    EXPECT_EQ(book.message, QStringLiteral("excel文件读取失败！请确认是否为xlsx格式的文件"));
}

TEST_F(BillWorkbookTest, TheFailedLinesFileOfAnImportPassesTheLayoutCheckWithItsRowsAsTexts)
{
    // Rows as a workbook gives them back: numbers already texts, trailing cells cut off.
    const QStringList blank{"", "", "个", "", "1", "", "", "1001", "5.5"};
    // Both rows are made to fail: the first has neither code nor name, this one has a code but no
    // unit or spec name.
    const QStringList noSpec = line({{C::ColCode, "N1"}, {C::ColQty, "2"}, {C::ColPrice, "12.25"}});
    ASSERT_TRUE(import(sheetOf({blank, noSpec})));
    ASSERT_EQ(failureTitles().size(), 2);

    QList<ExcelImportFailure> failures;
    // The failures are rebuilt from the arguments of the result dialog, so the file is written
    // from what the dialog was given.
    for (const QVariant &f : resultArgs().value("failures").toList())
        failures.append({f.toMap().value("title").toString(), f.toMap().value("row").toStringList()});
    const QString path = dir.filePath("failed.xlsx");
    // The next dialog answer is the path the failed rows are written to; it is read back from
    // there below.
    seam->answerRoute(path);
    QCoro::waitFor(ExcelModel::downloadErrorBillImportGoods(4, failures));

    const ExcelModel::BillWorkbook book = ExcelModel::openBillWorkbook(path);
    ASSERT_EQ(book.outcome, ExcelModel::BillWorkbook::Outcome::Accepted) << book.message.toStdString();
    ASSERT_EQ(book.sheet.rows.size(), 3);
    EXPECT_EQ(book.sheet.rows[0], titles());
    EXPECT_EQ(book.sheet.rows[1], blank);
    // Reading drops the empty cells after the last filled one. The price is the last filled cell
    // of this row, hence the cut right after it, while the other row ends in a filled cell and
    // comes back whole.
    EXPECT_EQ(book.sheet.rows[2], noSpec.mid(0, C::ColPrice + 1));
}

TEST_F(ExcelBillImportTest, WithoutAnAcceptedSheetNothingHappensAndTheAnswerIsFalse)
{
    // A line that is already in the bill shows that a refused dialog answer leaves the bill alone.
    BillFixture::addLine(bm, 7, QStringLiteral("kept"), 2, 3);
    // None of the answers holds an XlsxSheet: a closed dialog, a path and a list of texts. The
    // import goes by the type of the answer, so all three count as no sheet.
    const QList<std::pair<const char *, QVariant>> answers{
        {"closed", QVariant()},
        {"a path", QVariant(QStringLiteral("/tmp/a.xlsx"))},
        {"rows as texts", QVariant(QStringList{"货号", "品名"})},
    };
    for (const auto &[name, answer] : answers) {
        SCOPED_TRACE(name);
        seam->answerRoute(answer);
        EXPECT_FALSE(QCoro::waitFor(ExcelModel::importExcelBill(bm, form.get(), false, {})));
    }
    // Three attempts open three import dialogs and nothing else, in particular no result dialog.
    ASSERT_EQ(seam->routes.size(), 3);
    for (const auto &r : seam->routes) {
        EXPECT_EQ(r.name, ExcelModel::importDialogRoute);
        EXPECT_EQ(r.arguments.toMap(), (QVariantMap{{"typeId", qint64(4)}}));
    }
    EXPECT_EQ(bm.goodsList.size(), 1);
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_TRUE(seam->progress.isEmpty());
}

// --- rows ------------------------------------------------------------------------------------

TEST_F(ExcelBillImportTest, ASheetOfOnlyTheTitleCountsNothingAndFailsNothing)
{
    EXPECT_TRUE(import(sheetOf({})));
    const QVariantMap args = resultArgs();
    EXPECT_EQ(args.value("typeId").toLongLong(), 4);
    EXPECT_EQ(args.value("counted").toInt(), 0);
    // Checked apart from the next line, because a missing key would also read as an empty list.
    ASSERT_TRUE(args.contains("failures"));
    EXPECT_TRUE(args.value("failures").toList().isEmpty());
    EXPECT_TRUE(bm.goodsList.isEmpty());
    // A run without lines still has to close its progress window, or it would stay in front of the
    // result.
    EXPECT_FALSE(seam->progressOpen);
    EXPECT_GE(seam->toastsDismissed, 1);
}

TEST_F(ExcelBillImportTest, RowsAreMatchedOnceTakenInSheetOrderAndCountedWithoutTitles)
{
    // Of two goods that fit a row, the first of the answer.
    answerMatches({{.id = 1, .code = "G1", .name = "Alpha"},
                   {.id = 2, .code = "G2", .name = "Beta"},
                   {.id = 3, .code = "G2", .name = "Gamma"},
                   {.id = 4, .code = "G4", .name = "Beta"}});
    // With the title as row 1 these are rows 2 to 9. Row 3 is blank, row 4 repeats the titles, row
    // 5 has a price that is no number, and row 7 lists serial numbers beside a quantity of 9.
    // Names differ from the goods in case or in blanks, to show which differences count.
    const QList<QStringList> rows{
        line({{C::ColCode, "g1"},
              {C::ColName, "alpha"},
              {C::ColQty, "2"},
              {C::ColPrice, "12.5"},
              {C::ColWhse, " shop store "}}),
        line({}),
        titles(),
        line({{C::ColCode, "G1"}, {C::ColName, "Beta"}, {C::ColUnit, "个"}, {C::ColPrice, "abc"}}),
        line({{C::ColName, " beta"}, {C::ColUnit, "个"}, {C::ColPrice, "1"}}),
        line({{C::ColCode, "S9"},
              {C::ColName, "Serial"},
              {C::ColUnit, "个"},
              {C::ColSn, "a，b,c"},
              {C::ColQty, "9"},
              {C::ColPrice, "1"},
              {C::ColWhse, "无名"}}),
        line({{C::ColName, "beta"}, {C::ColQty, "1"}, {C::ColPrice, "4"}}),
        line({{C::ColCode, "G2"}, {C::ColQty, "3"}, {C::ColPrice, "4"}}),
    };
    form = std::make_unique<QObject>();
    EXPECT_TRUE(import(sheetOf(rows)));

    // One request naming every row but the titles, blanks included.
    const QList<Json> sent = server.bodiesTo("POST", "bill/goods/excel_import");
    ASSERT_EQ(sent.size(), 1);
    // Code and name are sent in upper case but not trimmed, so " beta" becomes " BETA". The
    // warehouse is found despite its blanks and case and gives id 2; a row with no warehouse, or
    // with an unknown one, sends the bill's id 1.
    const Json expected{{"import_list", Json::array({Json{{"code", "G1"}, {"name", "ALPHA"}, {"whse_id", 2}},
                                                     Json{{"code", ""}, {"name", ""}, {"whse_id", 1}},
                                                     Json{{"code", "G1"}, {"name", "BETA"}, {"whse_id", 1}},
                                                     Json{{"code", ""}, {"name", " BETA"}, {"whse_id", 1}},
                                                     Json{{"code", "S9"}, {"name", "SERIAL"}, {"whse_id", 1}},
                                                     Json{{"code", ""}, {"name", "BETA"}, {"whse_id", 1}},
                                                     Json{{"code", "G2"}, {"name", ""}, {"whse_id", 1}}})}};
    EXPECT_EQ(sent.front(), expected);

    // Nine sheet rows less the two title rows. The blank row and the refused one are counted too.
    EXPECT_EQ(resultArgs().value("counted").toInt(), 7);
    // A price that is no number refuses its row.
    EXPECT_EQ(failureTitles(), (QStringList{QStringLiteral("excel第3行，货号和名称同时为空，不能导入"),
                                            QStringLiteral("excel第5行，G1 Beta 价格填写不正确!，无法导入")}));

    // Blanks around a name count.
    ASSERT_EQ(bm.goodsList.size(), 5);
    // The name "beta" fits goods 2 and 4 and the code "G2" fits goods 2 and 3; both rows get goods
    // 2, the first in the answer. " beta" with its blank matches nothing and, like S9, becomes new
    // goods with id 0.
    const QList<std::tuple<QString, QString, bool, std::optional<qint64>>> lines{
        {"G1", "Alpha", false, 1}, {"", " beta", true, 0}, {"S9", "Serial", true, 0},
        {"G2", "Beta", false, 2},  {"G2", "Beta", false, 2},
    };
    for (int i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        const auto &[code, name, isNew, id] = lines[i];
        EXPECT_EQ(lineAt(i).code, code);
        EXPECT_EQ(lineAt(i).name, name);
        EXPECT_EQ(lineAt(i).newGoods, isNew);
        EXPECT_EQ(lineAt(i).id, id);
        EXPECT_EQ(lineAt(i).itemList.size(), 1);
    }
    // One callback per line taken, in sheet order, and none for the rows that were refused or
    // skipped.
    EXPECT_EQ(calls.size(), 5);
    for (int i = 0; i < calls.size(); ++i)
        EXPECT_EQ(calls[i].name, lineAt(i).name) << i;

    // Serial numbers set the quantity.
    EXPECT_DOUBLE_EQ(skuAt(0).price, 12.5);
    EXPECT_DOUBLE_EQ(skuAt(0).qty, 2);
    // Two pieces at 12.5 make 25, so the line is totalled as part of the import.
    EXPECT_DOUBLE_EQ(lineAt(0).cartTotal, 25);
    EXPECT_DOUBLE_EQ(skuAt(1).price, 1);
    // The full-width and the plain comma both separate serial numbers. Three numbers give a
    // quantity of 3, although the cell said 9.
    EXPECT_EQ(skuAt(2).snList, (QStringList{"a", "b", "c"}));
    EXPECT_DOUBLE_EQ(skuAt(2).qty, 3);
    EXPECT_DOUBLE_EQ(skuAt(4).qty, 3);

    // Found warehouse by name ignoring case; none named or not found and declined: the bill's.
    EXPECT_EQ(lineAt(0).whseId, 2);
    // A warehouse named by the row takes the first place and clears the second one, while lines
    // without a name keep the bill's pair of 1 and 2.
    EXPECT_EQ(lineAt(0).whseExId, std::nullopt);
    EXPECT_EQ(lineAt(1).whseId, 1);
    EXPECT_EQ(lineAt(1).whseExId, 2);
    EXPECT_EQ(lineAt(2).whseId, 1);
    EXPECT_EQ(lineAt(2).whseExId, 2);

    // The progress: preparation, then one step per sheet row, closed before the result.
    ASSERT_FALSE(seam->progress.isEmpty());
    EXPECT_EQ(seam->progress.first().kind, "open");
    // The range is 50 for the preparation plus one for each of the nine sheet rows, titles
    // included.
    EXPECT_EQ(seam->progress.first().value, 9 + 50);
    EXPECT_EQ(seam->progress.first().message, QStringLiteral("开始导入..."));
    ASSERT_GE(seam->progress.size(), 3 + 9);
    EXPECT_EQ(seam->progress[1].message, QStringLiteral("正在加载仓库资料..."));
    EXPECT_EQ(seam->progress[2].message, QStringLiteral("正在检测已有货品信息..."));
    EXPECT_EQ(seam->progress[2].value, 50);
    // k counts sheet rows from 0, the title row among them, so the values run from 50 to 58 and
    // the messages start at row 0. Failure texts count from 1 instead.
    for (int k = 0; k < 9; ++k) {
        EXPECT_EQ(seam->progress[3 + k].value, 50 + k);
        EXPECT_EQ(seam->progress[3 + k].message, QStringLiteral("正在导入第%1行数据...").arg(k));
    }
    EXPECT_EQ(seam->progress.last().kind, "close");
}

TEST_F(ExcelBillImportTest, RowStepFailuresNameTheRowAndLeaveNothingOfIt)
{
    // P1 has two specs, so a row has to say which; S1 has one, which can be assumed; B1 is the one
    // that tracks batches, shelf life and serial numbers.
    answerMatches({{.id = 1, .code = "P1", .name = "Plain", .specs = {{11, "个"}, {12, "箱"}}},
                   {.id = 2, .code = "S1", .name = "Single"},
                   {.id = 3, .code = "B1", .name = "Batched", .batch = true, .exp = true, .sn = true}});
    // A row with the failure text it should give. The row number inside the text is the place in
    // the list plus 2.
    struct Case
    {
        QStringList row;
        QString failure; // empty: the row is taken
    };
    // Seven of the ten rows fail and three are taken: S1, B1 with its batch, and the new N2.
    // Batch, date or serial cells are refused on goods that do not track them, so that the typed
    // value is not dropped without notice.
    const QList<Case> cases{
        {line({{C::ColCode, "N1"}, {C::ColName, "New"}}),
         QStringLiteral("excel第2行，N1 New规格或单位名称为空，无法导入")},
        {line({{C::ColCode, "P1"}}), QStringLiteral("excel第3行，P1  的规格添加失败，无法导入")},
        {line({{C::ColCode, "S1"}}), {}},
        {line({{C::ColCode, "P1"}, {C::ColUnit, "个"}, {C::ColBatch, "L1"}}),
         QStringLiteral("excel第5行，P1 Plain，没有开启批次管理，批次【L1】录入无效！")},
        {line({{C::ColCode, "P1"}, {C::ColUnit, "个"}, {C::ColProdDate, "2026-03-01"}}),
         QStringLiteral("excel第6行，P1 Plain，没有开启保质期管理，生产日期【2026-03-01】录入无效！")},
        {line({{C::ColCode, "B1"}, {C::ColUnit, "个"}, {C::ColProdDate, "soon"}}),
         QStringLiteral("excel第7行，B1 Batched 生产日期格式不正确，无法导入，请按照excel通用格式录入")},
        {line({{C::ColCode, "P1"}, {C::ColUnit, "个"}, {C::ColSn, " x1 "}}),
         QStringLiteral("excel第8行，P1 Plain，没有开启序列号管理，序列号【x1】录入无效！")},
        {line({{C::ColCode, "B1"},
               {C::ColUnit, "个"},
               {C::ColQty, "4"},
               {C::ColBatch, "L9"},
               {C::ColProdDate, "2026-03-01"},
               {C::ColExpDays, "90"}}),
         {}},
        {line({{C::ColCode, "N2"},
               {C::ColUnit, "瓶"},
               {C::ColQty, "2"},
               {C::ColBatch, "L2"},
               {C::ColProdDate, "2026-02-01 10:00:00"}}),
         {}},
        // A day that does not exist is no date, never the first of March.
        {line({{C::ColCode, "B1"}, {C::ColUnit, "个"}, {C::ColProdDate, "2026-02-30"}}),
         QStringLiteral("excel第11行，B1 Batched 生产日期格式不正确，无法导入，请按照excel通用格式录入")},
    };
    QList<QStringList> rows;
    QStringList expected;
    for (const Case &c : cases) {
        rows << c.row;
        if (!c.failure.isEmpty())
            expected << c.failure;
    }
    EXPECT_TRUE(import(sheetOf(rows)));
    EXPECT_EQ(failureTitles(), expected);
    // Each failure carries the row's cells.
    const QVariantList failures = resultArgs().value("failures").toList();
    ASSERT_EQ(failures.size(), 7);
    // Index 1 fits both lists because the first two cases both fail. Further down the taken rows
    // shift the failures against the cases.
    EXPECT_EQ(failures[1].toMap().value("row").toStringList(), cases[1].row);

    ASSERT_EQ(bm.goodsList.size(), 3);
    // One variant and no variant text: that variant.
    EXPECT_EQ(skuAt(0).skuId(0), 11);
    // The unit cell was empty, so the line takes its unit name from the chosen spec.
    EXPECT_EQ(lineAt(0).unitName, QStringLiteral("个"));
    // Batch and shelf life of goods that keep them.
    ASSERT_EQ(skuAt(1).batchs.size(), 1);
    EXPECT_EQ(skuAt(1).batchs.first()->code, "L9");
    EXPECT_DOUBLE_EQ(skuAt(1).batchs.first()->qty, 4);
    EXPECT_EQ(lineAt(1).expDays, 90);
    // The callback gets a batch when the row made one, and a null pointer otherwise.
    EXPECT_EQ(calls[1].withBatch, true);
    EXPECT_EQ(calls[0].withBatch, false);
    // A new goods takes up batches and shelf life from its row.
    EXPECT_TRUE(lineAt(2).newGoods);
    EXPECT_TRUE(lineAt(2).batchState);
    EXPECT_TRUE(lineAt(2).expState);
    // New goods have no shelf life from the server and the row leaves the days empty, so 0
    // remains, although the production date switched shelf-life tracking on.
    EXPECT_EQ(lineAt(2).expDays, 0);
    ASSERT_EQ(skuAt(2).batchs.size(), 1);
    // The cell held 2026-02-01 10:00:00; the time of day is not part of a production date.
    EXPECT_EQ(skuAt(2).batchs.first()->prodDateText(), "2026-02-01");
    // With no spec cell, the unit name of the row becomes the default spec of the new goods.
    EXPECT_EQ(lineAt(2).defaultSpecName, QStringLiteral("瓶"));
}

// A quantity, dual-quantity or price cell the firm's number style cannot read, or whose group marks
// stand inside a group, refuses its row before anything is asked for it: taken as 0 a stock-take
// line would count the goods as gone, "1,5" taken as 15 ten times too many. An empty cell reads 0.
TEST_F(ExcelBillImportTest, ANumberCellThatDoesNotReadRefusesItsRow)
{
    answerMatches({{.id = 2, .code = "S1", .name = "Single"}});
    // One cell under test per row. An empty failure means the row is taken, and qty and price are
    // then the values its SKU should have.
    struct Case
    {
        const char *label;
        int column;
        QString text;
        QString failure; // empty: taken
        double qty = 0;
        double price = 0;
    };
    // The same text serves quantity and dual quantity. The place for the row number is filled with
    // i + 2, so the first case reads as row 2.
    const QString qtyFailure = QStringLiteral("excel第%1行，S1 Single 数量填写不正确!，无法导入");
    const QString priceFailure = QStringLiteral("excel第%1行，S1 Single 价格填写不正确!，无法导入");
    // "1,500" has three digits after the mark and reads as 1500, while "1,5" and "2,50" do not
    // form a group and refuse their rows. Blanks around a number are ignored.
    const QList<Case> cases{
        {"letters", C::ColQty, "abc", qtyFailure},
        {"a unit after the number", C::ColQty, "12 pcs", qtyFailure},
        {"a comma inside a group", C::ColQty, "1,5", qtyFailure},
        {"thousands", C::ColQty, "1,500", {}, 1500},
        {"empty", C::ColQty, "", {}, 0},
        {"blanks around", C::ColQty, " 3 ", {}, 3},
        {"an unreadable dual quantity", C::ColDualQty, "x", qtyFailure},
        {"an unreadable price", C::ColPrice, "abc", priceFailure},
        {"a comma inside a price", C::ColPrice, "2,50", priceFailure},
        {"a price", C::ColPrice, "2.5", {}, 0, 2.5},
    };
    QList<QStringList> rows;
    QStringList expected;
    for (qsizetype i = 0; i < cases.size(); ++i) {
        // A spec the goods lacks: a refused row is never asked about it.
        rows << line({{C::ColCode, "S1"}, {C::ColName, "Single"}, {C::ColSpec, "箱"}, {cases[i].column, cases[i].text}});
        if (!cases[i].failure.isEmpty())
            expected << cases[i].failure.arg(i + 2);
    }
    // One answer is queued for one question: the first taken row adds the spec, and the taken rows
    // after it find it on the goods.
    seam->answerConfirm(true);
    server.onJson("POST", "base/unit/append_spec", ok(Json{{"id", 31}, {"name", "箱"}, {"unit_rate", 1}}));
    server.onJson("POST", "base/goods/append_sku", ok());
    EXPECT_TRUE(import(sheetOf(rows)));
    EXPECT_EQ(failureTitles(), expected);
    const QVariantList failures = resultArgs().value("failures").toList();
    ASSERT_EQ(failures.size(), expected.size());
    EXPECT_EQ(failures[0].toMap().value("row").toStringList(), rows[0]) << "the refused-rows workbook gets the row";
    EXPECT_EQ(seam->confirms.size(), 1) << "only the first taken row asks for the spec";

    // The expected values of the taken rows alone, in sheet order, so that they line up with
    // goodsList. Four of the ten cases get that far.
    QList<double> taken;
    QList<double> prices;
    for (const Case &c : cases) {
        if (c.failure.isEmpty()) {
            taken << c.qty;
            prices << c.price;
        }
    }
    ASSERT_EQ(bm.goodsList.size(), taken.size());
    for (qsizetype i = 0; i < taken.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(skuAt(int(i)).qty, taken[i]);
        EXPECT_DOUBLE_EQ(skuAt(int(i)).price, prices[i]);
    }
}

TEST_F(ExcelBillImportTest, CellsFillTheSkuAndTheLine)
{
    answerMatches({{.id = 1, .code = "D1", .name = "Dual", .specs = {{11, "个"}, {12, "件"}}}});
    EXPECT_TRUE(import(sheetOf({
        line({{C::ColCode, "D1"},
              {C::ColUnit, "盒"},
              {C::ColSpec, "件"},
              {C::ColRate, " 12 "},
              {C::ColQty, "2"},
              {C::ColPrice, "120"},
              {C::ColDualQty, "5.5"},
              {C::ColDualName, "kg"},
              {C::ColComment, "备"},
              {C::ColCustom1, "r"},
              {C::ColCustom2, "s"},
              {C::ColCustom3, "t"}}),
        line({{C::ColCode, "D1"}, {C::ColSpec, "件"}, {C::ColRate, "0"}, {C::ColQty, "2"}, {C::ColPrice, "120"}}),
    })));
    ASSERT_EQ(bm.goodsList.size(), 2);
    const CartGoods &g = lineAt(0);
    const GoodsSku &s = skuAt(0);
    // The unit cell names the unit shown on the line, while the spec cell picks the variant. Here
    // they differ on purpose of the check: 盒 and 件.
    EXPECT_EQ(g.unitName, QStringLiteral("盒"));
    EXPECT_EQ(g.dualName, "kg");
    EXPECT_EQ(g.comment, QStringLiteral("备"));
    // The default spec moves from the first one in the answer, 11, to the one the row chose, 12.
    EXPECT_EQ(g.defaultSpecId, 12);
    EXPECT_EQ(g.defaultSpecName, QStringLiteral("件"));
    // Kind 0 is the spec, 2 the colour and 1 the size; a kind the row leaves empty is stored with
    // id 0.
    EXPECT_EQ(s.skuIds, (SkuKey{{0, 12}, {2, 0}, {1, 0}}));
    EXPECT_DOUBLE_EQ(s.unitRate, 12);
    EXPECT_DOUBLE_EQ(s.dualQty, 5.5);
    EXPECT_DOUBLE_EQ(s.cartPrice, 120);
    EXPECT_EQ((QStringList{s.custom1, s.custom2, s.custom3}), (QStringList{"r", "s", "t"}));
    // Two units at the row's rate of 12 make 24 in the base unit. The rate comes from the cell,
    // blanks trimmed, and not from the answer's 1.0.
    EXPECT_DOUBLE_EQ(g.qty, 24);
    // A rate of 0 makes the prices 0 once totalled; the answer's dual name is not taken.
    EXPECT_DOUBLE_EQ(skuAt(1).price, 0);
    EXPECT_DOUBLE_EQ(lineAt(1).cartTotal, 0);
    EXPECT_EQ(lineAt(1).dualName, "");
}

TEST_F(ExcelBillImportTest, AnEmptyPriceTakesTheTrackedPriceOfTheLevelTheBillTypeChooses)
{
    // Two firm price levels that differ in id and type. The cases below expect level 2, the one of
    // type C, where the bill type decides.
    PriceLevelData retail;
    retail.id = 1;
    retail.name = QStringLiteral("零售");
    retail.type = QStringLiteral("P");
    PriceLevelData trade = retail;
    trade.id = 2;
    trade.type = QStringLiteral("C");
    Firm::priceLevelList = {retail, trade};
    // The tracked price belongs to spec 11, the default spec of the matched goods.
    server.onJson("GET", "base/price/track", ok(Json::array({Json{{"specId", 11}, {"price", 8.5}}})));
    answerMatches({{.id = 1, .code = "G1", .name = "Alpha"}});
    struct Case
    {
        qint64 typeId;
        std::optional<qint64> partnerLevel;
        std::optional<QString> sentLevel; // none: no lookup
    };
    // Types 8 and 19 ask for level 2, even when the partner has level 3. Type 4 goes by the
    // partner's level, sends 3, and without one asks for nothing.
    const QList<Case> cases{{8, 3, "2"}, {19, std::nullopt, "2"}, {4, 3, "3"}, {4, std::nullopt, std::nullopt}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typeId);
        // Requests and bill lines would otherwise pile up from case to case and spoil the counts
        // below.
        server.clearRequests();
        bm.deleteAllGoods();
        bm.typeId = c.typeId;
        bm.customer.levelId = c.partnerLevel;
        EXPECT_TRUE(import(sheetOf({line({{C::ColCode, "G1"}, {C::ColUnit, "个"}, {C::ColQty, "2"}}),
                                    line({{C::ColCode, "N1"}, {C::ColUnit, "个"}, {C::ColQty, "2"}})})));
        const auto sent = server.requestsTo("base/price/track");
        ASSERT_EQ(bm.goodsList.size(), 2);
        if (!c.sentLevel) {
            EXPECT_TRUE(sent.isEmpty());
            EXPECT_DOUBLE_EQ(skuAt(0).price, 0);
            // With no level to ask for, the price stays 0 and the row is still taken.
            continue;
        }
        ASSERT_EQ(sent.size(), 1); // the new goods has no tracked price
        EXPECT_EQ(sent.front().query.queryItemValue("tp_level_id"), *c.sentLevel);
        EXPECT_DOUBLE_EQ(skuAt(0).price, 8.5);
        // The tracked 8.5 times the quantity 2, so the total is worked out after the price has
        // arrived.
        EXPECT_DOUBLE_EQ(lineAt(0).cartTotal, 17);
        EXPECT_DOUBLE_EQ(skuAt(1).price, 0);
    }
}

// --- warehouses ------------------------------------------------------------------------------

TEST_F(ExcelBillImportTest, ANewWarehouseIsAskedForOnceAndThenKnown)
{
    // The save and the later reload answer with the same entry, so the id 9 can be counted in the
    // firm's list afterwards.
    const Json created{{"id", 9}, {"name", "新仓"}};
    server.onJson("POST", "base/warehouse/list", ok(Json::array({created})));
    // The firm's list is reloaded after a save, without being awaited.
    server.onJson(
        "GET", "base/warehouse/list",
        ok(Json::array({Json{{"id", 1}, {"name", "主仓库"}}, Json{{"id", 2}, {"name", "Shop Store"}}, created})));
    // One answer for two rows: the second row finds the new warehouse by name, despite the blanks
    // around it, and asks nothing.
    seam->answerConfirm(true);
    const auto row = [](const QString &whse) {
        return line({{C::ColCode, "N1"}, {C::ColUnit, "个"}, {C::ColWhse, whse}});
    };
    EXPECT_TRUE(import(sheetOf({row("新仓"), row(" 新仓 ")})));
    EXPECT_EQ(seam->confirms,
              (QStringList{QStringLiteral("excel第2行，N1  的仓库资料【新仓】没有找到，确认添加这个新仓库吗？")}));
    const QList<Json> saved = server.bodiesTo("POST", "base/warehouse/list");
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved.front().value("name", ""), "新仓");
    ASSERT_EQ(bm.goodsList.size(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(lineAt(i).whseId, 9) << i;
        EXPECT_EQ(lineAt(i).whseName, QStringLiteral("新仓")) << i;
    }
    // Counts the entries with id 9, since adding the saved warehouse and then reloading the list
    // could leave it there twice.
    const auto known = [] {
        return std::count_if(Firm::warehouseList.cbegin(), Firm::warehouseList.cend(),
                             [](const WhseData &w) { return w.id == 9; });
    };
    EXPECT_EQ(known(), 1);
    // The reload is not awaited by the import, so the count is taken again once it has had time to
    // finish.
    settle(3);
    EXPECT_EQ(known(), 1);
}

TEST_F(ExcelBillImportTest, ADeclinedOrFailedWarehouseLeavesTheRowOnTheBillsWarehouses)
{
    server.onJson("POST", "base/warehouse/list", Json{{"retCode", -1}, {"msg", "no"}});
    // The first row is declined. The second is confirmed, but the server refuses to save the
    // warehouse.
    seam->answerConfirm(false);
    seam->answerConfirm(true);
    const auto row = [](const QString &whse) {
        return line({{C::ColCode, "N1"}, {C::ColUnit, "个"}, {C::ColWhse, whse}});
    };
    EXPECT_TRUE(import(sheetOf({row("远仓"), row("远仓")})));
    // The name stays unknown after a refusal of either kind, so the second row asks again. Just
    // the confirmed one reaches the server.
    EXPECT_EQ(seam->confirms.size(), 2);
    EXPECT_EQ(server.bodiesTo("POST", "base/warehouse/list").size(), 1);
    EXPECT_TRUE(failureTitles().isEmpty());
    ASSERT_EQ(bm.goodsList.size(), 2);
    for (int i = 0; i < 2; ++i) {
        // Both rows are taken with the bill's own pair of warehouses; an unknown warehouse alone
        // is no failure.
        EXPECT_EQ(lineAt(i).whseId, 1) << i;
        EXPECT_EQ(lineAt(i).whseExId, 2) << i;
        EXPECT_EQ(lineAt(i).whseExName, "Shop Store") << i;
    }
    EXPECT_EQ(Firm::warehouseList.size(), 2);
}

TEST_F(ExcelBillImportTest, OnTheExpandGridAFoundWarehouseFillsOnlyTheSecondPair)
{
    EXPECT_TRUE(import(sheetOf({line({{C::ColCode, "N1"}, {C::ColUnit, "个"}, {C::ColWhse, "主仓库"}}),
                                line({{C::ColCode, "N2"}, {C::ColUnit, "个"}})}),
                       true));
    ASSERT_EQ(bm.goodsList.size(), 2);
    EXPECT_TRUE(lineAt(0).expand);
    EXPECT_EQ(lineAt(0).whseExId, 1);
    EXPECT_EQ(lineAt(0).whseExName, QStringLiteral("主仓库"));
    // With expand set, the named warehouse goes to the second pair and the first is left empty.
    // Without it the named warehouse takes the first pair. A row that names none keeps both of the
    // bill's, as in the ordinary case.
    EXPECT_EQ(lineAt(0).whseId, std::nullopt);
    EXPECT_EQ(lineAt(0).whseName, "");
    EXPECT_EQ(lineAt(1).whseId, 1);
    EXPECT_EQ(lineAt(1).whseExId, 2);
}

// --- variants, colours and sizes ----------------------------------------------------------------

TEST_F(ExcelBillImportTest, DeclinedSpecColourOrSizeFailsTheRowWithoutAskingTheServer)
{
    answerMatches({{.id = 1, .code = "G1", .name = "Alpha", .colors = {{21, "红"}}, .sizes = {{31, "M"}}}});
    // Each row lacks one thing. The third names the known colour 红, so it passes the colour step
    // and stops at the size.
    const QList<std::pair<QStringList, QString>> cases{
        {line({{C::ColCode, "G1"}, {C::ColUnit, "个"}, {C::ColSpec, "盒"}}),
         QStringLiteral("excel第2行，G1  的规格 盒 在对应单位【个】的规格中没有找到，没有导入")},
        {line({{C::ColCode, "G1"}, {C::ColUnit, "个"}, {C::ColColor, "蓝"}}),
         QStringLiteral("excel第3行，G1  的 蓝 在货品的 颜色 中没有找到，没有导入")},
        {line({{C::ColCode, "G1"}, {C::ColUnit, "个"}, {C::ColColor, "红"}, {C::ColSize, "XL"}}),
         QStringLiteral("excel第4行，G1  的 XL 在货品的 尺码 中没有找到，没有导入")},
    };
    QList<QStringList> rows;
    QStringList expected;
    for (const auto &[row, failure] : cases) {
        rows << row;
        expected << failure;
    }
    // No answer is queued for the questions, which counts as declining them.
    EXPECT_TRUE(import(sheetOf(rows)));
    EXPECT_EQ(failureTitles(), expected);
    EXPECT_EQ(seam->confirms,
              (QStringList{QStringLiteral("excel第2行\n\nG1  的规格 盒 在对应单位【个】的规格中没有找到，确认添加吗？"),
                           QStringLiteral("excel第3行，G1  的【蓝】在货品的 颜色 中没有找到，确认添加吗？"),
                           QStringLiteral("excel第4行，G1  的【XL】在货品的 尺码 中没有找到，确认添加吗？")}));
    ASSERT_EQ(seam->confirmOptions.size(), 3);
    EXPECT_TRUE(seam->confirmOptions[0].leftAligned);
    EXPECT_TRUE(bm.goodsList.isEmpty());
    // A declined question must not change the goods on the server, so none of the three routes
    // that add something may be called.
    for (const char *path : {"base/unit/append_spec", "base/goods/append_sku", "base/sku/search_add"})
        EXPECT_TRUE(server.requestsTo(path).isEmpty()) << path;
}

TEST_F(ExcelBillImportTest, ConfirmedAdditionsReachTheServerOnceAndTheListsGetTheAnsweredIds)
{
    answerMatches({{.id = 1, .code = "G1", .name = "Alpha"}});
    server.onJson("POST", "base/unit/append_spec", ok(Json{{"id", 77}, {"name", "盒"}, {"unit_rate", 1.0}}));
    server.onJson("POST", "base/goods/append_sku", ok());
    // Colour and size are registered through the same route and told apart by type_id: 2 is the
    // colour and gets 501, the size gets 601.
    server.on("GET", "base/sku/search_add", [](const StandinServer::Request &r) {
        const bool colour = r.query.queryItemValue("type_id") == "2";
        return StandinServer::Reply::json(ok(Json::array(
            {Json{{"firm_id", 88}, {"group_id", 0}, {"id", colour ? 501 : 601}, {"name", "x"}, {"sort_id", 0}}})));
    });
    // Three questions for the first row: spec, colour and size.
    for (int i = 0; i < 3; ++i)
        seam->answerConfirm(true);
    const QStringList row =
        line({{C::ColCode, "G1"}, {C::ColUnit, "个"}, {C::ColSpec, "盒"}, {C::ColColor, "蓝"}, {C::ColSize, "XL"}});
    EXPECT_TRUE(import(sheetOf({row, row})));

    EXPECT_TRUE(failureTitles().isEmpty());
    EXPECT_EQ(seam->confirms.size(), 3); // the second row knows all three
    const QList<Json> specs = server.bodiesTo("POST", "base/unit/append_spec");
    ASSERT_EQ(specs.size(), 1);
    // The unit id is the goods' own 5, and the rate is 1 because the row has no rate cell.
    EXPECT_EQ(specs.front(), (Json{{"spec_name", "盒"}, {"spec_rate", 1}, {"unit_id", 5}}));
    const QList<Json> skus = server.bodiesTo("POST", "base/goods/append_sku");
    ASSERT_EQ(skus.size(), 1);
    EXPECT_EQ(skus.front().value("goods_id", 0), 1);
    // The id 77 from the first answer is passed on to attach the new spec to the goods, so this
    // request has to follow the first.
    EXPECT_EQ(skus.front().value("sku_id", 0), 77);
    const auto added = server.requestsTo("base/sku/search_add");
    ASSERT_EQ(added.size(), 2);
    EXPECT_EQ(queryOf(added[0]), (QStringList{"type_id=2", "sku_name=蓝", "goods_id=1"}));
    EXPECT_EQ(queryOf(added[1]), (QStringList{"type_id=1", "sku_name=XL", "goods_id=1"}));

    ASSERT_EQ(bm.goodsList.size(), 2);
    const CartGoods &first = lineAt(0);
    // The variant takes the server's id; the colour and size lists get the answered ids beside the
    // temporary ones the SKU keeps until the bill is saved.
    EXPECT_EQ(skuAt(0).skuId(0), 77);
    // value_or(0) makes a missing id fail the check as well, since 0 is not below 0.
    EXPECT_LT(skuAt(0).skuId(2).value_or(0), 0);
    EXPECT_LT(skuAt(0).skuId(1).value_or(0), 0);
    // The goods came without colours, so the two entries are the temporary one and, after it, the
    // one with the server's id.
    ASSERT_EQ(first.colorList.size(), 2);
    EXPECT_EQ(first.colorList[1].id.optional(), 501);
    EXPECT_EQ(first.colorList[1].name, QStringLiteral("蓝"));
    ASSERT_EQ(first.sizeList.size(), 2);
    EXPECT_EQ(first.sizeList[1].id.optional(), 601);
    // The second row finds the registered entries and gets the server's ids for all three kinds,
    // with no temporary ones.
    EXPECT_EQ(skuAt(1).skuIds, (SkuKey{{0, 77}, {2, 501}, {1, 601}}));
}

TEST_F(ExcelBillImportTest, AConfirmedSpecTheServerRefusesFailsTheRow)
{
    answerMatches({{.id = 1, .code = "G1", .name = "Alpha"}, {.id = 2, .code = "G2", .name = "NoUnit", .unitId = {}}});
    server.onJson("POST", "base/unit/append_spec", Json{{"retCode", -1}, {"msg", "exists"}});
    server.on("GET", "base/sku/search_add", [](const StandinServer::Request &) {
        return StandinServer::Reply::json(Json{{"retCode", -1}, {"msg", "no"}});
    });
    // Two answers for three unknown names: the spec of G1 and the colour of G2. The spec of G2
    // raises no question because these goods have no unit to add it to.
    seam->answerConfirm(true);
    seam->answerConfirm(true);
    EXPECT_TRUE(import(sheetOf({
        line({{C::ColCode, "G1"}, {C::ColUnit, "个"}, {C::ColSpec, "盒"}}),
        line({{C::ColCode, "G2"}, {C::ColUnit, "个"}, {C::ColSpec, "盒"}, {C::ColColor, "蓝"}}),
    })));
    EXPECT_EQ(failureTitles(), (QStringList{QStringLiteral("excel第2行，G1  的单位规格添加失败，没有导入")}));
    // Attaching needs the id of a saved spec, and neither row has one.
    EXPECT_TRUE(server.requestsTo("base/goods/append_sku").isEmpty());
    // Without a unit the new variant stays without a question; a colour the server did not register
    // adds no entry.
    EXPECT_EQ(seam->confirms.size(), 2);
    ASSERT_EQ(bm.goodsList.size(), 1);
    // The variant of G2 exists in the bill alone, under a temporary negative id.
    EXPECT_LT(skuAt(0).skuId(0).value_or(0), 0);
    EXPECT_EQ(lineAt(0).colorList.size(), 1);
}

// --- the form and errors ----------------------------------------------------------------------

TEST_F(ExcelBillImportTest, AClosedFormGetsNoMoreCallbacksAndNoResult)
{
    // The form is destroyed inside the first callback, so the run has to notice it before it
    // touches the next row.
    onCall = [this](CartGoods &, GoodsSku *) { form.reset(); };
    const QStringList row = line({{C::ColCode, "N1"}, {C::ColUnit, "个"}, {C::ColWhse, "远仓"}});
    EXPECT_TRUE(import(sheetOf({row, row, row})));
    EXPECT_EQ(calls.size(), 1);
    EXPECT_TRUE(resultArgs().isEmpty());
    // The one question comes from the first row, asked before its callback closed the form.
    EXPECT_EQ(seam->confirms.size(), 1); // nothing more is asked either
    // The line taken before the form closed stays in the bill.
    EXPECT_EQ(bm.goodsList.size(), 1);
    EXPECT_FALSE(seam->progressOpen);
}

TEST_F(ExcelBillImportTest, ClosingTheFormOrTheBillDuringARequestStopsTheRun)
{
    struct Case
    {
        const char *name;
        QString heldPath;
        bool closeBill; // else the form
    };
    // Two moments at which a request is under way, each with the form or the bill going away. The
    // bill is passed by reference, so a run that went on after the second kind would use a
    // destroyed object.
    const QList<Case> cases{
        {"form, matching", "bill/goods/excel_import", false},
        {"bill, matching", "bill/goods/excel_import", true},
        {"form, new warehouse", "base/warehouse/list", false},
        {"bill, new warehouse", "base/warehouse/list", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The old seam is destroyed before the new one is made; a plain assignment would build the
        // new one while the old one still exists. A new seam also starts the case with empty logs.
        seam.reset();
        seam = std::make_unique<ScriptedUiSeam>();
        server.clearRequests();
        // An earlier case may have left a held answer on this route. Registering it again makes
        // sure that just the path of this case is held, which the next handler sets up.
        answerMatches({});
        server.onJson("GET", "base/warehouse/list", ok(Json::array()));
        server.on("POST", c.heldPath, [](const StandinServer::Request &) {
            StandinServer::Reply reply =
                StandinServer::Reply::json(ok(Json::array({Json{{"id", 9}, {"name", "远仓"}}})));
            // The reply waits at the server until releaseHeld, which keeps the import suspended in
            // the middle of its request.
            reply.held = true;
            return reply;
        });
        // A bill of its own, since the one in the fixture is a plain member and cannot be
        // destroyed during the run.
        auto bill = std::make_unique<BM>();
        bill->typeId = 4;
        auto page = std::make_unique<QObject>();
        seam->answerRoute(
            QVariant::fromValue(sheetOf({line({{C::ColCode, "N1"}, {C::ColUnit, "个"}, {C::ColWhse, "远仓"}}),
                                         line({{C::ColCode, "N2"}, {C::ColUnit, "个"}})})));
        seam->answerConfirm(true);
        int lines = 0;
        bool done = false;
        // The coroutine uses the captures through the lambda object, so run has to outlive the
        // task. Calling an unnamed lambda in place would leave the captures dangling after the
        // first suspension.
        const auto run = [&]() -> QCoro::Task<void> {
            co_await ExcelModel::importExcelBill(*bill, page.get(), false,
                                                 [&](CartGoods &, GoodsSku *, GoodsBatch *) { ++lines; });
            done = true;
        };
        QCoro::Task<void> task = run();
        // The owner may be closed only once the request has arrived; earlier, the case would not
        // test a closure during the wait.
        EXPECT_EVENTUALLY(server.heldCount() == 1);
        if (c.closeBill)
            bill.reset();
        else
            page.reset();
        // Answers the request after the owner is gone, so the run resumes and has to stop by
        // itself.
        server.releaseHeld();
        EXPECT_EVENTUALLY(done);
        EXPECT_EQ(lines, 0);
        EXPECT_TRUE(resultArgs().isEmpty());
        EXPECT_FALSE(seam->progressOpen);
        // The pointer is empty in the cases that closed the bill.
        if (bill)
            EXPECT_TRUE(bill->goodsList.isEmpty());
        // Matching comes before the warehouse step. A run stopped while matching asks no question
        // and saves nothing; one stopped while saving has done both once.
        const bool whse = c.heldPath == "base/warehouse/list";
        EXPECT_EQ(server.bodiesTo("POST", "bill/goods/excel_import").size(), 1);
        EXPECT_EQ(server.bodiesTo("POST", "base/warehouse/list").size(), whse ? 1 : 0);
        EXPECT_EQ(seam->confirms.size(), whse ? 1 : 0);
        // The firm's warehouses are reloaded after the save (answered empty); let that finish here.
        if (whse)
            EXPECT_EVENTUALLY(Firm::warehouseList.isEmpty());
        // The list is static and the reload emptied it. Putting it back lets the next case start
        // with a list in which 远仓 is unknown.
        Firm::warehouseList = {BillFixture::whse(1, QStringLiteral("主仓库"))};
    }
}

TEST_F(ExcelBillImportTest, AnErrorEndsTheRunWithItsTextAndKeepsTheLinesTaken)
{
    onCall = [this](CartGoods &, GoodsSku *) {
        // The call is recorded before this hook runs, so the exception comes from the callback of
        // the second row.
        if (calls.size() == 2)
            throw std::runtime_error("grid refused the row");
    };
    const QStringList row = line({{C::ColCode, "N1"}, {C::ColUnit, "个"}});
    EXPECT_TRUE(import(sheetOf({row, row, row})));
    EXPECT_EQ(seam->tips, (QStringList{"grid refused the row"}));
    // After an error its text is shown as a tip in place of the result dialog, though the import
    // still answers true.
    EXPECT_TRUE(resultArgs().isEmpty());
    // The second line was already in the bill when its callback threw, so it stays. The third row
    // is not reached.
    EXPECT_EQ(bm.goodsList.size(), 2);
    EXPECT_FALSE(seam->progressOpen);
}

} // namespace
