/*
 * Feeds XlsxReader with workbooks of three origins, namely parts zipped in memory, files from
 * ExcelModel::writeWorkbook and files from openpyxl run in a Python process, and compares the
 * whole grid of texts it returns. For the in-memory kind, book() lays out the parts and zipOf()
 * packs them, so a test can swap or drop a part in between to get a damaged workbook. Since whole
 * grids are compared, the place of every empty row and cell counts. Each test first sets its own
 * firm configuration, because the expected decimal sign goes with the currency style.
 */
#include "model/excel_model.h"
#include "model/xlsx_reader.h"
#include "util/firm_config_scope.h"

#include <gtest/gtest.h>

#include <quazip.h>
#include <quazipfile.h>
#include <quazipnewinfo.h>

#include <QBuffer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

using Parts = QList<std::pair<QString, QByteArray>>;

// A zip of the parts, in memory.
QByteArray zipOf(const Parts &parts, int level = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QuaZip zip(&buffer);
    EXPECT_TRUE(zip.open(QuaZip::mdCreate));
    for (const auto &[name, data] : parts) {
        QuaZipFile file(&zip);
        // 8 is zlib's deflate method; a level of -1 lets zlib pick its default compression.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly, QuaZipNewInfo(name), nullptr, 0, 8, level));
        file.write(data);
        // The archive takes one entry at a time, so this one must be closed before the next is
        // opened.
        file.close();
    }
    // Closing writes the zip directory at the end of the archive; without it the bytes could not
    // be opened again.
    zip.close();
    return bytes;
}

// Begins with a space so that it can follow an element name directly.
const QByteArray kNs =
    R"( xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships")";
const QByteArray kRelType = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

// Each triple is id, last segment of the relation type, and target. Texts go in unescaped, so they
// must hold no XML special characters.
QByteArray rels(const QList<std::array<QByteArray, 3>> &list)
{
    QByteArray out =
        R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)";
    for (const auto &[id, type, target] : list)
        out += "<Relationship Id=\"" + id + "\" Type=\"" + kRelType + type + "\" Target=\"" + target + "\"/>";
    return out + "</Relationships>";
}

// A workbook whose first sheet is data.xml (listed first, though its relation comes second),
// with the 1904 flag and the given sheet data, shared strings and styles.
Parts book(const QByteArray &sheetData, const QByteArray &shared = {}, const QByteArray &styles = {},
           bool date1904 = false)
{
    // Tests address these parts by position, 1 for the workbook and 4 for data.xml, so keep the
    // order. The first listed sheet is reached only through rId7, whose target is an absolute
    // path, while sheet1.xml is a decoy: a reader that goes by file name, sheetId or relation
    // order returns "wrong sheet".
    return {
        {"_rels/.rels", rels({{"rId1", "officeDocument", "xl/workbook.xml"}})},
        {"xl/workbook.xml",
         "<workbook" + kNs + ">" + (date1904 ? R"(<workbookPr date1904="1"/>)" : "") +
             R"(<sheets><sheet name="Data" sheetId="2" r:id="rId7"/><sheet name="Other" sheetId="1" r:id="rId1"/></sheets></workbook>)"},
        {"xl/_rels/workbook.xml.rels", rels({{"rId1", "worksheet", "worksheets/sheet1.xml"},
                                             {"rId7", "worksheet", "/xl/worksheets/data.xml"},
                                             {"rId8", "sharedStrings", "strings.xml"},
                                             {"rId9", "styles", "styles.xml"}})},
        {"xl/worksheets/sheet1.xml",
         "<worksheet" + kNs +
             R"(><sheetData><row r="1"><c r="A1" t="inlineStr"><is><t>wrong sheet</t></is></c></row></sheetData></worksheet>)"},
        {"xl/worksheets/data.xml", "<worksheet" + kNs + "><sheetData>" + sheetData + "</sheetData></worksheet>"},
        {"xl/strings.xml", "<sst" + kNs + ">" + shared + "</sst>"},
        {"xl/styles.xml", "<styleSheet" + kNs + ">" + styles + "</styleSheet>"},
    };
}

class XlsxReaderTest : public ::testing::Test
{
protected:
    // googletest builds a new fixture for each test, so each has its own folder, which is removed
    // with it.
    QTemporaryDir dir;

    // Runs a Python script with openpyxl, the folder as its one argument; false (with the
    // failure added) when it did not run through.
    bool runOpenpyxl(const QString &script)
    {
        QProcess python;
        QString failure;
        // The first interpreter on the path may be a private one without the system's packages.
        for (const QString &interpreter : {QStringLiteral("python3"), QStringLiteral("/usr/bin/python3")}) {
            // With -c the script sees the folder as sys.argv[1].
            python.start(interpreter, {QStringLiteral("-c"), script, dir.path()});
            // An interpreter that cannot be started also makes waitForFinished return false, so
            // the loop moves on to the next one. Each try may take up to 30 seconds.
            if (python.waitForFinished(30000) && python.exitStatus() == QProcess::NormalExit && python.exitCode() == 0)
                return true;
            failure += python.readAllStandardError();
        }
        // Does not end the test by itself; the caller asserts on the returned false.
        ADD_FAILURE() << "openpyxl: " << failure.toStdString();
        return false;
    }
};

TEST_F(XlsxReaderTest, ReadsBackWhatTheWriterWrote)
{
    FirmConfigScope config(FirmConfigValues{});
    config.change([](FirmConfigValues &v) { v.currencyStyle = 3; });
    const QString path = dir.filePath("w.xlsx");
    ASSERT_TRUE(ExcelModel::writeWorkbook(
        path, {{QStringLiteral("货号"), qint64(1001), 5.5, true},
               {QString()},
               {ExcelCell{}, QStringLiteral("b"), ExcelCell{}, QStringLiteral("d"), QString()}}));
    // Blanks at the end of a row are dropped and those before a value are kept: the third row is
    // written with five cells and comes back with four, and the row holding just an empty text
    // comes back with none.
    const Result<XlsxSheet> sheet = XlsxReader::readFile(path);
    ASSERT_TRUE(sheet) << sheet.error().message.toStdString();
    EXPECT_EQ(sheet->rows, (QList<QStringList>{{"货号", "1001", "5,5", "TRUE"}, {}, {"", "b", "", "d"}}));
}

TEST_F(XlsxReaderTest, RendersEveryKindOfCellOfTheFirstSheet)
{
    FirmConfigScope config(FirmConfigValues{});
    // String 1 joins its two runs to "rich " with the final space kept, while the phonetic text in
    // rPh must not show up. String 2 is empty.
    const QByteArray shared =
        R"(<si><t>plain</t></si><si><r><t>ri</t></r><r><rPr><b/></rPr><t xml:space="preserve">ch </t></r><rPh sb="0" eb="1"><t>ふり</t></rPh></si><si><t></t></si>)";
    // A cell's s attribute is a position in cellXfs, not a format id: s="3" leads to format 164, a
    // custom date, and s="4" to 165, whose only d is quoted.
    const QByteArray styles =
        R"(<numFmts count="3"><numFmt numFmtId="164" formatCode="yyyy/mm/dd"/><numFmt numFmtId="165" formatCode="0.00&quot;d&quot;"/><numFmt numFmtId="166" formatCode="[Red]0.0\h"/></numFmts>)"
        R"(<cellXfs count="6"><xf numFmtId="0"/><xf numFmtId="14"/><xf numFmtId="22"/><xf numFmtId="164"/><xf numFmtId="165"/><xf numFmtId="166"/></cellXfs>)";
    // Rows 2 and 8 and several columns are left out on purpose, so that placing must follow the
    // references. Row 9 holds just an empty text and adds nothing to the result, which ends at row
    // 7.
    const QByteArray data =
        R"(<row r="1"><c r="A1" t="s"><v>0</v></c><c r="C1" t="s"><v>1</v></c><c r="D1" t="inlineStr"><is><r><t>in</t></r><r><t>line</t></r></is></c></row>)"
        R"(<row r="3"><c r="B3" t="str"><f>A1&amp;"x"</f><v>plainx</v></c><c r="C3" t="b"><v>0</v></c><c r="D3" t="e"><v>#DIV/0!</v></c><c r="E3"><f>1+1</f><v>2</v></c></row>)"
        R"(<row r="4"><c r="A4"><v>0.1</v></c><c r="B4"><v>1E+20</v></c><c r="C4"><v>-2.5E-7</v></c><c r="D4"><v>1e400</v></c><c r="E4"><v>-0</v></c></row>)"
        R"(<row r="5"><c r="A5" s="1"><v>45356</v></c><c r="B5" s="2"><v>45356.5</v></c><c r="C5" s="3"><v>59</v></c><c r="D5" s="4"><v>45356</v></c><c r="E5" s="5"><v>61</v></c></row>)"
        R"(<row r="6"><c r="A6" t="s"><v>2</v></c><c r="C6" t="s" s="1"/></row>)"
        R"(<row r="7"><c r="A7"/><c r="B7" t="s"><v>0</v></c></row><row r="9"><c r="A9" t="inlineStr"><is><t></t></is></c></row>)";
    const Result<XlsxSheet> sheet = XlsxReader::read(zipOf(book(data, shared, styles)));
    ASSERT_TRUE(sheet) << sheet.error().message.toStdString();
    // In the number row, exponents are written out in full, 1e400 is beyond the range of a double
    // and stays as its text, and -0 loses its sign. In the date row, 45356.5 is noon of day 45356.
    const QList<QStringList> expected{
        {"plain", "", "rich ", "inline"},
        {},
        {"", "plainx", "FALSE", "#DIV/0!", "2"},
        {"0.1", "100000000000000000000", "-0.00000025", "1e400", "0"},
        // Built-in and custom date formats; a quoted or escaped letter and a colour make no date.
        {"2024-03-05", "2024-03-05 12:00:00", "1900-02-28", "45356", "61"},
        {}, // an empty shared string and a cell without value hold nothing
        {"", "plain"},
    };
    EXPECT_EQ(sheet->rows, expected);

    // The 1904 system counts from its own first day.
    const Result<XlsxSheet> late =
        XlsxReader::read(zipOf(book(R"(<row r="2"><c r="B2" s="1"><v>43894</v></c></row>)", {}, styles, true)));
    ASSERT_TRUE(late) << late.error().message.toStdString();
    // The two date systems lie 1462 days apart, and 45356 - 1462 = 43894, so this is the same day
    // as above. The absent row 1 still takes its place as an empty row.
    EXPECT_EQ(late->rows, (QList<QStringList>{{}, {"", "2024-03-05"}}));
}

// Workbooks as a spreadsheet library writes them: inline strings, cells placed by reference,
// dates under custom formats and as ISO texts, the 1904 system, errors and formulas without a
// cached value, and a workbook opened on its second sheet.
TEST_F(XlsxReaderTest, ReadsWorkbooksWrittenByOpenpyxl)
{
    FirmConfigScope config(FirmConfigValues{});
    config.change([](FirmConfigValues &v) { v.currencyStyle = 3; });
    // The workbook opens on "Other", yet the first sheet, "Goods", is the one expected. openpyxl
    // does not calculate, so the formula in B3 is saved without a result. F3 holds the same number
    // as a date would, but under a plain number format.
    const QString script = QStringLiteral(R"(
import datetime, os, sys, openpyxl
from openpyxl.utils.datetime import CALENDAR_MAC_1904
out = sys.argv[1]

wb = openpyxl.Workbook()
ws = wb.active
ws.title = "Goods"
wb.create_sheet("Other")["A1"] = "wrong sheet"
wb.active = 1
ws["A1"] = datetime.date(2024, 3, 5)
ws["B1"] = 5.5
ws["C1"] = 1001
ws["E1"] = "text"
ws["A3"] = True
ws["B3"] = "=1+1"
ws["C3"] = "#N/A"
ws["D3"] = datetime.datetime(2024, 3, 5, 12, 30)
ws["E3"] = datetime.date(2024, 3, 5)
ws["E3"].number_format = "dd.mm.yyyy"
ws["F3"] = 45356
ws["F3"].number_format = "0.00"
ws["G3"] = False
ws["A5"] = " padded "
ws["B5"] = "货号"
wb.save(os.path.join(out, "plain.xlsx"))

mac = openpyxl.Workbook()
mac.epoch = CALENDAR_MAC_1904
mac.active["B2"] = datetime.date(2024, 3, 5)
mac.active["C2"] = datetime.datetime(1904, 1, 1, 6, 0)
mac.save(os.path.join(out, "mac.xlsx"))

iso = openpyxl.Workbook()
iso.iso_dates = True
iso.active["A1"] = datetime.date(2024, 3, 5)
iso.active["B1"] = datetime.datetime(2024, 3, 5, 8, 15, 30)
iso.save(os.path.join(out, "iso.xlsx"))
)");
    // The test needs a Python with openpyxl and fails without one; it is not skipped.
    ASSERT_TRUE(runOpenpyxl(script));
    struct Case
    {
        const char *file;
        QList<QStringList> rows;
    };
    // The formula without a result reads as an empty cell, and F3 stays "45356". In the 1904
    // system the first day is 0, so six in the morning of that day is stored as 0.25.
    const QList<Case> cases{
        {"plain.xlsx",
         {{"2024-03-05", "5,5", "1001", "", "text"},
          {},
          {"TRUE", "", "#N/A", "2024-03-05 12:30:00", "2024-03-05", "45356", "FALSE"},
          {},
          {" padded ", "货号"}}},
        {"mac.xlsx", {{}, {"", "2024-03-05", "1904-01-01 06:00:00"}}},
        {"iso.xlsx", {{"2024-03-05", "2024-03-05 08:15:30"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        const Result<XlsxSheet> sheet = XlsxReader::readFile(dir.filePath(QString::fromLatin1(c.file)));
        ASSERT_TRUE(sheet) << sheet.error().message.toStdString();
        EXPECT_EQ(sheet->rows, c.rows);
    }
}

TEST_F(XlsxReaderTest, BadInputGivesAnErrorWithItsText)
{
    FirmConfigScope config(FirmConfigValues{});
    const QString written = dir.filePath("w.xlsx");
    ASSERT_TRUE(ExcelModel::writeWorkbook(written, {{QStringLiteral("a")}}));
    QFile file(written);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // A valid archive, needed so that the cut case below differs from it in length alone.
    const QByteArray whole = file.readAll();

    // Removing position 1 takes away xl/workbook.xml while the relation to it stays.
    Parts noBook = book("");
    noBook.removeAt(1);
    Parts noSheets = book("");
    noSheets[1].second = "<workbook" + kNs + "><sheets/></workbook>";
    // Position 4 is data.xml; the workbook still lists the sheet and its relation still points
    // there.
    Parts noSheetPart = book("");
    noSheetPart.removeAt(4);
    struct Case
    {
        const char *name;
        QByteArray bytes;
        int code;
        QString text;
    };
    // Half an archive fails because a zip's directory stands at its end. In the broken XML the
    // cell is never closed. A workbook without a usable sheet has a code of its own, kNoSheet,
    // while the other failures share code 0 and differ in their text.
    const QList<Case> cases{
        {"a text file", "货号,品名\n1,2\n", 0, "not an xlsx workbook"},
        {"an old binary workbook", QByteArray::fromHex("d0cf11e0a1b11ae1") + QByteArray(600, '\0'), 0,
         "not an xlsx workbook"},
        {"a cut archive", whole.left(whole.size() / 2), 0, "not an xlsx workbook"},
        {"no workbook part", zipOf(noBook), 0, "no xl/workbook.xml"},
        {"broken XML", zipOf(book(R"(<row r="1"><c r="A1"><v>1</v></row>)")), 0,
         "broken XML in xl/worksheets/data.xml"},
        {"a row number past the last", zipOf(book(R"(<row r="99999999"><c><v>1</v></c></row>)")), 0, "bad row number"},
        {"no sheet", zipOf(noSheets), XlsxReader::kNoSheet, "no sheet"},
        {"a missing sheet part", zipOf(noSheetPart), XlsxReader::kNoSheet, "no sheet"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Result<XlsxSheet> sheet = XlsxReader::read(c.bytes);
        ASSERT_FALSE(sheet);
        EXPECT_EQ(sheet.error().code, c.code);
        // Only a part of the message is compared, so the reader may add details around it.
        EXPECT_TRUE(sheet.error().message.contains(c.text)) << sheet.error().message.toStdString();
    }
}

TEST_F(XlsxReaderTest, ALongSheetIsCountedNotHeldAndAnOversizedPartIsRefused)
{
    FirmConfigScope config(FirmConfigValues{});
    QList<ExcelRow> rows;
    for (int i = 0; i < 100000; ++i)
        rows.append({QStringLiteral("code"), qint64(i)});
    const QString path = dir.filePath("long.xlsx");
    ASSERT_TRUE(ExcelModel::writeWorkbook(path, rows));
    // The limit is 500 rows, yet the error carries the full count, so the rows past the limit must
    // still be counted.
    const Result<XlsxSheet> refused = XlsxReader::readFile(path, 500);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().code, XlsxReader::kTooManyRows);
    EXPECT_EQ(refused.error().message, "too many rows: 100000");
    EXPECT_EQ(XlsxReader::rowCountOf(refused.error()), 100000);
    // A limit equal to the row count is accepted: the bound is inclusive.
    const Result<XlsxSheet> whole = XlsxReader::readFile(path, 100000);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->rows.size(), 100000);
    // The numbers start at 0, so the last of 100000 rows holds 99999.
    EXPECT_EQ(whole->rows.last(), (QStringList{"code", "99999"}));

    // A sheet that inflates past the bound ends as an error, not as a process out of memory.
    Parts huge = book("");
    QByteArray &sheet = huge[4].second;
    // The blanks alone fill the bound and the tags around them push the part past it.
    sheet =
        "<worksheet" + kNs + "><sheetData>" + QByteArray(XlsxReader::kMaxPartBytes, ' ') + "</sheetData></worksheet>";
    // Level 1 is zlib's fastest; a long run of blanks still shrinks to little.
    const QByteArray bytes = zipOf(huge, 1);
    // Frees the large part before reading, as the archive in bytes no longer needs it.
    sheet.clear();
    const Result<XlsxSheet> bomb = XlsxReader::read(bytes);
    ASSERT_FALSE(bomb);
    EXPECT_TRUE(bomb.error().message.contains("inflates past")) << bomb.error().message.toStdString();
}

} // namespace
