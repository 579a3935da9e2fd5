// The form grid's controller against the cost of what it cannot avoid, measured in the same run:
// - turning a 2,000-record page (30 fields, two formula columns) into grid rows (`buildRows`)
//   against parsing the page's JSON text (target: at most 1.5 times the parse);
// - the export of 100,000 rows x 20 columns, the lines (`buildDataRows`) and the xlsx file
//   (`ExcelModel::writeWorkbook`), against QuaZip deflating the same sheet XML bytes, built
//   beforehand, into a zip file (target: at most 1.3 times the deflate).
// BM_BuildDataRows shows the lines' share of the export. Ratios are printed after the benchmarks.
#include "model/excel_model.h"
#include "util/json.h"
#include "util/json_variant.h"
#include "widgets/grid/data_grid/helper/grid_scheduler.h"
#include "widgets/grid/data_grid/manager/data_grid_element.h"
#include "widgets/grid/data_grid/manager/data_grid_state_manager.h"
#include "widgets/grid/data_grid/model/data_focus_node.h"
#include "widgets/grid/form_grid_controller.h"

#include "offscreen_bench_main.h"

#include <benchmark/benchmark.h>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QTemporaryDir>

#include <qcoro/qcorotask.h>

#include <memory>
#include <string>

namespace {

// The labels in main spell these sizes out as text, so a change here has to be repeated there.
constexpr int kPageRecords = 2000;
constexpr int kPageFields = 30;
constexpr int kExportRows = 100000;
constexpr int kExportCols = 20;

// The one source of the key: records, columns and formula operands all take it from here, so a
// column finds its value in the record only as long as they share this function.
QString fieldName(int i)
{
    return QStringLiteral("f%1").arg(i);
}

// A list answer's page: numbers, prices and names, as a service delivers them.
std::string pageText()
{
    Json page = Json::array();
    for (int r = 0; r < kPageRecords; ++r) {
        Json record = Json::object();
        for (int f = 0; f < kPageFields; ++f) {
            const std::string key = fieldName(f).toStdString();
            // The kind of value repeats every three fields, in the same order in which column()
            // picks its type: f0 whole number, f1 price, f2 text. Record 1000, field 1 gives 1000
            // % 997 = 3, then 3 * 1.25 + 1 = 4.75.
            switch (f % 3) {
            case 0:
                record[key] = r * 31 + f;
                break;
            case 1:
                record[key] = (r % 997) * 1.25 + f;
                break;
            default:
                record[key] = "name " + std::to_string(r) + "-" + std::to_string(f);
                break;
            }
        }
        page.push_back(std::move(record));
    }
    return page.dump();
}

DataColumnPtr column(int f)
{
    // Follows the f % 3 pattern of the records, so each value meets a column of its own kind. Each
    // branch is converted to DataColumnTypePtr to give the conditional a single type.
    DataColumnTypePtr type = f % 3 == 0   ? DataColumnTypePtr(DataColumnType::intType())
                             : f % 3 == 1 ? DataColumnTypePtr(DataColumnType::doubleType(2))
                                          : DataColumnTypePtr(DataColumnType::text());
    DataColumnPtr c = DataColumn::make(QStringLiteral("T%1").arg(f), fieldName(f), std::move(type));
    c->width = 100;
    return c;
}

// The key and the title have to match those column(f) gives the same field.
CalcListItem operand(int f)
{
    return CalcListItem{fieldName(f), CalcListType::Value, QStringLiteral("T%1").arg(f)};
}
// An operator between two operands; it refers to no column, so its field stays empty.
CalcListItem sign(const char *s)
{
    return CalcListItem{QString(), CalcListType::Sign, QString::fromLatin1(s)};
}

// A controller bound to a grid without a view, as the form grid binds it.
struct Bound
{
    // The element is given pointers to the clock and the focus node. Members are destroyed in
    // reverse order, so both have to stay declared above it to outlive it.
    ManualGridScheduler clock;
    DataFocusNode focus;
    DataGridSettings settings;
    std::unique_ptr<DataGridElement> element;
    FormGridController controller;

    Bound(std::vector<DataColumnPtr> columns, int pageSize)
    {
        // The column vector is shared, not copied: the settings and the controller's binding below
        // point to the same one.
        settings.columns = std::make_shared<std::vector<DataColumnPtr>>(std::move(columns));
        settings.rows = std::make_shared<std::vector<DataRowPtr>>();
        settings.columnGroups = std::make_shared<std::vector<DataColumnGroupPtr>>();
        element = std::make_unique<DataGridElement>(settings, &focus, &clock);
        element->start();
        FormGridBinding b;
        b.columns = settings.columns;
        b.pageSize = pageSize;
        b.saveConfigKey = QStringLiteral("bench_form_grid");
        b.stateManager = element->stateManager();
        // Answers with an empty page. The benchmarks hand their records straight to buildRows or
        // appendRows, so no loading is part of what they time.
        b.loadGridData = [](int, int, std::optional<QString>, std::optional<bool>) -> QCoro::Task<FormGridPage> {
            co_return QList<Json>();
        };
        controller.init(std::move(b));
    }
    // The body runs before any member is destroyed, so the element is disposed while the
    // controller, the focus node and the clock still exist.
    ~Bound() { element->dispose(); }
};

// 33 columns in all: the row number, the 30 record fields and two formulas whose keys, calc_1 and
// calc_2, no record holds.
std::vector<DataColumnPtr> pageColumns()
{
    std::vector<DataColumnPtr> cols;
    DataColumnPtr number = DataColumn::make(QString(), FormGridController::rowNumberField, DataColumnType::intType());
    number->sys = true;
    cols.push_back(number);
    for (int f = 0; f < kPageFields; ++f)
        cols.push_back(column(f));
    DataColumnPtr amount =
        DataColumn::make(QStringLiteral("amount"), QStringLiteral("calc_1"), DataColumnType::calc(2));
    // f1 * f4, both prices. For record 2 that is 3.5 * 6.5 = 22.75.
    amount->calcList = {operand(1), sign("*"), operand(4)};
    DataColumnPtr sum = DataColumn::make(QStringLiteral("sum"), QStringLiteral("calc_2"), DataColumnType::calc(2));
    // f0 + f3 - f6, all whole numbers. For record 2 that is 62 + 65 - 68 = 59.
    sum->calcList = {operand(0), sign("+"), operand(3), sign("-"), operand(6)};
    cols.push_back(amount);
    cols.push_back(sum);
    return cols;
}

void BM_ParsePage(benchmark::State &state)
{
    const std::string text = pageText();
    for (auto _ : state) {
        // The page is destroyed at the end of each pass, so freeing it counts in the time, as
        // freeing the rows does in BM_BuildRows.
        Json page = Json::parse(text);
        benchmark::DoNotOptimize(page);
    }
}
BENCHMARK(BM_ParsePage)->Unit(benchmark::kMillisecond);

void BM_BuildRows(benchmark::State &state)
{
    const std::string text = pageText();
    // Parsed before the loop, from the same text BM_ParsePage reads, so the two times cover the
    // same data without overlapping.
    const Json page = Json::parse(text);
    QList<Json> records;
    records.reserve(qsizetype(page.size()));
    for (const Json &r : page)
        records.append(r);
    Bound bound(pageColumns(), kPageRecords);
    for (auto _ : state) {
        std::vector<DataRowPtr> rows = bound.controller.buildRows(records);
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BM_BuildRows)->Unit(benchmark::kMillisecond);

// The export's grid: 100,000 loaded rows of 20 columns, not paged so that nothing asks first.
Bound &exportGrid()
{
    // Built on the first call and then shared by every export benchmark. They all call it before
    // their loops, which keeps the building out of the times.
    static std::unique_ptr<Bound> bound = [] {
        std::vector<DataColumnPtr> cols;
        for (int f = 0; f < kExportCols; ++f)
            cols.push_back(column(f));
        auto b = std::make_unique<Bound>(cols, 0);
        QList<Json> records;
        records.reserve(kExportRows);
        for (int r = 0; r < kExportRows; ++r) {
            Json record = Json::object();
            for (int f = 0; f < kExportCols; ++f) {
                const std::string key = fieldName(f).toStdString();
                // Values repeat down a column: row 5001 holds 1 * 0.5 + 1 = 1.5 in f1 and "goods
                // 1/2" in f2, the same text as row 1.
                if (f % 3 == 0)
                    record[key] = r + f;
                else if (f % 3 == 1)
                    record[key] = (r % 1000) * 0.5 + f;
                else
                    record[key] = "goods " + std::to_string(r % 5000) + "/" + std::to_string(f);
            }
            records.append(std::move(record));
        }
        b->controller.appendRows(records);
        return b;
    }();
    return *bound;
}

ExcelCell excelCell(const QVariant &v)
{
    // Decides by the stored type, not by whether the value is null: an invalid variant becomes an
    // empty cell, while a null QString goes to the default branch and becomes an empty text.
    switch (v.typeId()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        return std::monostate();
    case QMetaType::Bool:
        return v.toBool();
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return qint64(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return v.toDouble();
    default:
        return v.toString();
    }
}

// Bridges the QVariant lines of buildDataRows and the cells writeWorkbook takes. BM_ExportWorkbook
// calls it inside its loop, so this conversion is part of the export's time.
QList<ExcelRow> excelRows(const QList<QVariantList> &lines)
{
    QList<ExcelRow> rows;
    rows.reserve(lines.size());
    for (const QVariantList &line : lines) {
        ExcelRow row;
        row.reserve(line.size());
        for (const QVariant &v : line)
            row.append(excelCell(v));
        rows.append(std::move(row));
    }
    return rows;
}

QString scratchPath(const char *name)
{
    // One directory for the whole run, removed with its files at program exit. The same name gives
    // the same path, so each pass writes over the file of the one before.
    static QTemporaryDir dir;
    return dir.filePath(QString::fromLatin1(name));
}

// The sheet XML the workbook writer makes for the export, read back out of its file once.
const QByteArray &sheetXml()
{
    static const QByteArray bytes = [] {
        Bound &b = exportGrid();
        const QList<ExcelRow> rows = excelRows(QCoro::waitFor(b.controller.buildDataRows()));
        const QString path = scratchPath("probe.xlsx");
        if (!ExcelModel::writeWorkbook(path, rows))
            qFatal("the probe workbook could not be written");
        QuaZip zip(path);
        zip.open(QuaZip::mdUnzip);
        // An xlsx file is a zip archive and this entry is its sheet. Reading it through QuaZipFile
        // inflates it, so the result is the plain XML, ready to be deflated again.
        zip.setCurrentFile(QStringLiteral("xl/worksheets/sheet1.xml"));
        QuaZipFile f(&zip);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    return bytes;
}

void BM_DeflateSheet(benchmark::State &state)
{
    const QByteArray &xml = sheetXml();
    const QString path = scratchPath("deflate.zip");
    for (auto _ : state) {
        QuaZip zip(path);
        zip.open(QuaZip::mdCreate);
        QuaZipFile f(&zip);
        f.open(QIODevice::WriteOnly, QuaZipNewInfo(QStringLiteral("xl/worksheets/sheet1.xml")));
        f.write(xml);
        // The entry is closed before the archive, whose close writes the zip directory. Both
        // belong to producing a complete file and are timed.
        f.close();
        zip.close();
    }
    // Counts the XML before compression, so the printed rate is input bytes per second.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(xml.size()));
}
BENCHMARK(BM_DeflateSheet)->Unit(benchmark::kMillisecond);

void BM_ExportWorkbook(benchmark::State &state)
{
    Bound &b = exportGrid();
    // Called for its effect alone: the probe export has then run once before timing starts,
    // whichever of the two compared benchmarks comes first.
    sheetXml();
    const QString path = scratchPath("export.xlsx");
    for (auto _ : state) {
        const QList<ExcelRow> rows = excelRows(QCoro::waitFor(b.controller.buildDataRows()));
        const Result<void> written = ExcelModel::writeWorkbook(path, rows);
        benchmark::DoNotOptimize(written);
    }
}
BENCHMARK(BM_ExportWorkbook)->Unit(benchmark::kMillisecond);

// The lines alone, to tell their share of the export from the workbook's.
void BM_BuildDataRows(benchmark::State &state)
{
    Bound &b = exportGrid();
    for (auto _ : state) {
        // Stops before excelRows, so the difference from BM_ExportWorkbook holds the cell
        // conversion as well as the file.
        QList<QVariantList> lines = QCoro::waitFor(b.controller.buildDataRows());
        benchmark::DoNotOptimize(lines);
    }
}
BENCHMARK(BM_BuildDataRows)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // The benchmark names are plain strings and have to equal the names given to BENCHMARK;
    // renaming a function means changing them here too. The measured work comes first, the cost it
    // is compared with second.
    return runOffscreenBenchmarks(argc, argv, [](RatioReporter &reporter) {
        reporter.ratio("2,000 records x 30 fields, two formulas", "buildRows / parse", "BM_BuildRows", "BM_ParsePage",
                       1.5);
        reporter.ratio("100,000 rows x 20 columns", "buildDataRows + xlsx / deflate of the sheet", "BM_ExportWorkbook",
                       "BM_DeflateSheet", 1.3);
    });
}
