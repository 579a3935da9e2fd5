// Reading the first sheet of a workbook of bill lines, and refusing one that holds too many rows,
// against the least any reader must do: inflate every part and walk its XML. Then the row steps
// that turn 499 read rows into bill lines, against building the same lines by hand.
#include "bench_firm.h"
#include "entity/bill/bill_import_goods_entity.h"
#include "model/bill/bm.h"
#include "model/bill/cart_goods.h"
#include "model/bill/goods_batch.h"
#include "model/bill/goods_sku.h"
#include "model/excel_bill_import.h"
#include "model/excel_model.h"
#include "model/firm.h"
#include "model/xlsx_reader.h"
#include "ratio_reporter.h"
#include "util/pub_function.h"
#include "util/time_utils.h"

#include <benchmark/benchmark.h>

#include <quazip.h>
#include <quazipfile.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QXmlStreamReader>

namespace {

QTemporaryDir &dir()
{
    // A function-local static is created on the first call and its directory is removed at program
    // exit, so every benchmark shares one set of workbooks and nothing remains afterwards.
    static QTemporaryDir d;
    return d;
}

// A title row and lines of 20 cells: texts repeated across lines, numbers and empty cells.
QString workbook(int lines)
{
    // The line count is in the file name, so a reader benchmark and its bare walk with the same
    // count open the very same file. The early return also matters because the benchmark library
    // may call a benchmark function several times while it settles the iteration count.
    const QString path = dir().filePath(QStringLiteral("lines%1.xlsx").arg(lines));
    if (QFile::exists(path))
        return path;
    QList<ExcelRow> rows;
    ExcelRow title;
    for (int c = 0; c < 20; ++c)
        title.append(QStringLiteral("title %1").arg(c));
    // The title counts as a row of the sheet: 499 lines make 500 rows, and 99,999 lines make
    // 100,000.
    rows.append(title);
    for (int i = 0; i < lines; ++i) {
        ExcelRow row{QStringLiteral("%1").arg(i % 300, 4, 10, QLatin1Char('0')),
                     QStringLiteral("商品名称%1").arg(i % 300),
                     QStringLiteral("个"),
                     QStringLiteral("80MM"),
                     qint64(1),
                     QStringLiteral("红色"),
                     QStringLiteral("42"),
                     double(i % 17) + 0.5,
                     153.25,
                     ExcelCell{},
                     ExcelCell{},
                     QStringLiteral("B%1").arg(i),
                     QStringLiteral("2024-03-05"),
                     qint64(365),
                     ExcelCell{},
                     QStringLiteral("主仓库"),
                     QStringLiteral("备注 %1").arg(i),
                     QStringLiteral("一"),
                     QStringLiteral("二"),
                     QStringLiteral("三")};
        rows.append(row);
    }
    if (!ExcelModel::writeWorkbook(path, rows))
        std::abort();
    return path;
}

// Every part inflated and walked token by token, nothing kept.
qint64 bareWalk(const QString &path)
{
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdUnzip))
        std::abort();
    qint64 tokens = 0;
    // An archive without entries skips the loop and gives 0 tokens. QuaZipFile reads whichever
    // entry the archive currently stands on, so it is opened anew for each one.
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        QuaZipFile file(&zip);
        if (!file.open(QIODevice::ReadOnly))
            std::abort();
        QXmlStreamReader x;
        for (;;) {
            const QXmlStreamReader::TokenType t = x.readNext();
            // A stream reader that runs out of input reports this error but can go on once more
            // data is added. It also occurs on the very first pass, when nothing has been fed yet,
            // and that is what starts the reading.
            if (t == QXmlStreamReader::Invalid && x.error() == QXmlStreamReader::PrematureEndOfDocumentError) {
                // Chunks of 64 KiB keep memory small however large the part is. An empty chunk
                // means the part is used up, and without that exit the loop would ask for more
                // data forever.
                const QByteArray chunk = file.read(1 << 16);
                if (chunk.isEmpty())
                    break;
                x.addData(chunk);
                continue;
            }
            // Reached with Invalid only for errors that more data cannot cure, so a part that is
            // not well-formed XML ends its own walk and the next part follows.
            if (t == QXmlStreamReader::Invalid || t == QXmlStreamReader::EndDocument)
                break;
            ++tokens;
        }
        file.close();
    }
    zip.close();
    return tokens;
}

void BM_Read499Lines(benchmark::State &state)
{
    // Built before the timed loop, so writing the workbook is not part of the measure.
    const QString path = workbook(499);
    for (auto _ : state) {
        const Result<XlsxSheet> sheet = XlsxReader::readFile(path, 500);
        // The limit of 500 includes the title row, so this workbook fills it exactly and must
        // still be read. The result is tested first, as a failed one has no rows to look at.
        if (!sheet || sheet->rows.size() != 500)
            std::abort();
        benchmark::DoNotOptimize(sheet->rows.data());
    }
}
BENCHMARK(BM_Read499Lines)->Unit(benchmark::kMillisecond);

void BM_Walk499Lines(benchmark::State &state)
{
    const QString path = workbook(499);
    for (auto _ : state)
        benchmark::DoNotOptimize(bareWalk(path));
}
BENCHMARK(BM_Walk499Lines)->Unit(benchmark::kMillisecond);

void BM_Refuse100000Rows(benchmark::State &state)
{
    const QString path = workbook(99999);
    for (auto _ : state) {
        const Result<XlsxSheet> sheet = XlsxReader::readFile(path, 500);
        // The refusal must still report the full 100,000 rows and not merely that 500 was passed,
        // which is why it is compared with a walk of the whole workbook.
        if (sheet || XlsxReader::rowCountOf(sheet.error()) != 100000)
            std::abort();
    }
}
BENCHMARK(BM_Refuse100000Rows)->Unit(benchmark::kMillisecond);

void BM_Walk100000Rows(benchmark::State &state)
{
    const QString path = workbook(99999);
    for (auto _ : state)
        benchmark::DoNotOptimize(bareWalk(path));
}
BENCHMARK(BM_Walk100000Rows)->Unit(benchmark::kMillisecond);

// --- the row steps ---------------------------------------------------------------------------

constexpr int kGoods = 300;

// The lines of the workbook above as the reader gives them: every row names goods the server
// found, a variant, colour and size they have, a price, a batch and a known warehouse.
const QList<QStringList> &stepRows()
{
    // Built once, on the first call, and then handed out by reference, so both row benchmarks work
    // on the same strings.
    static const QList<QStringList> rows = [] {
        QList<QStringList> out;
        for (int i = 0; i < 499; ++i) {
            // For example i = 498 gives code "0198" (498 % 300), quantity "5.5" (498 % 17 = 5,
            // plus 0.5) and batch "B498".
            out.append({QStringLiteral("%1").arg(i % kGoods, 4, 10, QLatin1Char('0')),
                        QStringLiteral("商品名称%1").arg(i % kGoods),
                        QStringLiteral("个"),
                        QStringLiteral("80MM"),
                        QStringLiteral("1"),
                        QStringLiteral("红色"),
                        QStringLiteral("42"),
                        QString::number(double(i % 17) + 0.5),
                        QStringLiteral("153.25"),
                        QString(),
                        QString(),
                        QStringLiteral("B%1").arg(i),
                        QStringLiteral("2024-03-05"),
                        QStringLiteral("365"),
                        QString(),
                        QStringLiteral("主仓库"),
                        QStringLiteral("备注 %1").arg(i),
                        QStringLiteral("一"),
                        QStringLiteral("二"),
                        QStringLiteral("三")});
        }
        return out;
    }();
    return rows;
}

// The server's answer for those goods, in the order of their codes.
const QList<BillImportGoodsData> &stepMatches()
{
    // Entry i has code i, and BM_CartGoods499 relies on this order when it picks its goods by
    // position.
    static const QList<BillImportGoodsData> matches = [] {
        QList<BillImportGoodsData> out;
        for (int i = 0; i < kGoods; ++i) {
            BillImportGoodsData g;
            g.id = 1000 + i;
            g.code = QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0'));
            g.name = QStringLiteral("商品名称%1").arg(i);
            g.unitId = 1;
            g.unitName = QStringLiteral("个");
            g.defaultSpecId = 10;
            g.defaultSpecName = QStringLiteral("80MM");
            g.batchState = true;
            g.expState = true;
            // The names of the variant, colour and size are the texts of columns 3, 5 and 6 in
            // stepRows(); a change on one side needs the same change on the other.
            BillImportGoodsDataSpecList spec;
            spec.id = 10;
            spec.name = QStringLiteral("80MM");
            g.specList = {spec};
            BillImportGoodsDataColorList color;
            color.id = 20;
            color.name = QStringLiteral("红色");
            g.colorList = {color};
            BillImportGoodsDataSizeList size;
            size.id = 30;
            size.name = QStringLiteral("42");
            g.sizeList = {size};
            out.append(g);
        }
        return out;
    }();
    return matches;
}

void setUpStepFirm()
{
    // Runs first, because the next line writes through Firm::config. The date format is the one
    // the rows use in column 12.
    setUpTwoDecimalFirm();
    Firm::config->dateFormat = QStringLiteral("yyyy-MM-dd");
    Firm::publishSession();
    WhseData whse;
    whse.id = 1;
    whse.name = QStringLiteral("主仓库");
    // Assigned rather than appended, so repeated set-ups still leave one warehouse. Its name is
    // the text of column 15, and BM_CartGoods499 takes the first entry without a check.
    Firm::warehouseList = {whse};
}

void BM_RowSteps499(benchmark::State &state)
{
    setUpStepFirm();
    const QList<QStringList> &rows = stepRows();
    for (auto _ : state) {
        // A new bill and run for each iteration: on a reused bill the lines would pile up and the
        // count check below would fail the second time.
        BM bm;
        bm.typeId = 1;
        BillImportRun run(bm, nullptr, false, {});
        run.setMatches(stepMatches());
        for (int k = 0; k < rows.size(); ++k) {
            // Row numbers are those of the sheet, counted from 1 with the title first: rows[0] is
            // row 2 and rows[498] is row 500.
            QCoro::Task<void> row = run.takeRow(rows[k], k + 2);
            // Without questions and tracked prices nothing waits.
            if (!row.isReady())
                std::abort();
        }
        // Each row must give a line of its own although codes repeat: 499 lines from 300 goods,
        // with no failures. Otherwise the time would be that of less work.
        if (bm.goodsList.size() != rows.size() || !run.failures().isEmpty())
            std::abort();
        benchmark::DoNotOptimize(bm.goodsList.data());
    }
}
BENCHMARK(BM_RowSteps499)->Unit(benchmark::kMillisecond);

// The same lines built with the goods line's own calls, the matched goods known by position.
void BM_CartGoods499(benchmark::State &state)
{
    setUpStepFirm();
    const QList<QStringList> &rows = stepRows();
    const QList<BillImportGoodsData> &matches = stepMatches();
    for (auto _ : state) {
        // The bill and its lines are freed at the end of each pass, inside the timed loop, just as
        // in BM_RowSteps499.
        BM bm;
        bm.typeId = 1;
        for (int k = 0; k < rows.size(); ++k) {
            const QStringList &r = rows[k];
            // Row 300 wraps round to match 0, whose code is also "0000". No search by code is
            // timed here.
            const BillImportGoodsData &m = matches[k % kGoods];
            auto line = std::make_shared<CartGoods>(&bm);
            line->id = m.id;
            line->code = m.code;
            line->name = m.name;
            line->unitId = m.unitId;
            line->batchState = m.batchState;
            line->expState = m.expState;
            // The server's lists are copied field by field into the bill's own types, before the
            // row's texts are looked up on the line.
            for (const auto &s : m.specList) {
                BillGoodsDataSpec spec;
                spec.id = s.id.get();
                spec.name = s.name;
                line->specList.append(spec);
            }
            for (const auto &c : m.colorList) {
                BillGoodsDataColor color;
                color.id = c.id.get();
                color.name = c.name;
                line->colorList.append(color);
            }
            for (const auto &z : m.sizeList) {
                BillGoodsDataSize size;
                size.id = z.id.get();
                size.name = z.name;
                line->sizeList.append(size);
            }
            line->unitName = r[2];
            line->comment = r[16];
            const auto spec = line->findAddSpec(r[3]);
            const auto color = line->findAddColor(r[5]);
            const auto size = line->findAddSize(r[6]);
            line->defaultSpecId = spec->id.get();
            line->defaultSpecName = spec->name;
            // The first number of each pair tells the kind: 0 variant, 2 colour, 1 size. Every
            // matched row gets {0, 10}, {2, 20}, {1, 30}, and the texts in the next call carry the
            // same kind numbers.
            SkuKey key{{0, spec->id.get()}, {2, color->id.get()}, {1, size->id.get()}};
            GoodsSku *sku = line->findAddSku(key, {{0, spec->name}, {2, r[5]}, {1, r[6]}});
            sku->unitRate = strToDouble(r[4]);
            sku->stockQty = line->getGoodsSkuStock(key);
            // Set before the batch is added, since findAddBatch below is given sku->qty and so the
            // one batch takes the whole quantity.
            sku->setQty(strToDouble(r[7]));
            sku->price = sku->cartPrice = strToDouble(r[8]);
            sku->custom1 = r[17];
            sku->custom2 = r[18];
            sku->custom3 = r[19];
            line->expDays = strToInt(r[13]);
            // A date that cannot be parsed would become an empty string instead of stopping the
            // line.
            sku->findAddBatch(r[11], std::nullopt, timeStrToDate(r[12]).valueOr(QString()), sku->qty);
            line->whseId = Firm::warehouseList.first().id;
            line->whseName = Firm::warehouseList.first().name;
            bm.goodsList.append(line);
            // Comes last, once quantity, price and batch are set and the line is on the bill.
            line->refreshTotal();
        }
        benchmark::DoNotOptimize(bm.goodsList.data());
    }
}
BENCHMARK(BM_CartGoods499)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    // Must run before the ratios, which look up the times collected by this reporter.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The names must equal the registered ones exactly. These benchmarks have no arguments and no
    // fixed iteration count, so no suffix follows the function name.
    reporter.ratio("reading a 499-line workbook", "reader / bare inflate and walk", "BM_Read499Lines",
                   "BM_Walk499Lines", 1.5);
    reporter.ratio("refusing a 100,000-row sheet", "reader / bare inflate and walk", "BM_Refuse100000Rows",
                   "BM_Walk100000Rows", 1.5);
    reporter.ratio("the row steps of 499 matched rows", "import / lines built by hand", "BM_RowSteps499",
                   "BM_CartGoods499", 2.0);
    benchmark::Shutdown();
    // Read after the last ratio, so that the exit code can reflect all three.
    return reporter.exitCode();
}
