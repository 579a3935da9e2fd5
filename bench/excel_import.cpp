// Reading the first sheet of a workbook of bill lines, and refusing one that holds too many rows,
// against the least any reader must do: inflate every part and walk its XML.
#include "model/excel_model.h"
#include "model/xlsx_reader.h"
#include "ratio_reporter.h"

#include <benchmark/benchmark.h>

#include <quazip.h>
#include <quazipfile.h>

#include <QTemporaryDir>
#include <QXmlStreamReader>

namespace {

QTemporaryDir &dir()
{
    static QTemporaryDir d;
    return d;
}

// A title row and lines of 20 cells: texts repeated across lines, numbers and empty cells.
QString workbook(int lines)
{
    const QString path = dir().filePath(QStringLiteral("lines%1.xlsx").arg(lines));
    if (QFile::exists(path))
        return path;
    QList<ExcelRow> rows;
    ExcelRow title;
    for (int c = 0; c < 20; ++c)
        title.append(QStringLiteral("title %1").arg(c));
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
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        QuaZipFile file(&zip);
        if (!file.open(QIODevice::ReadOnly))
            std::abort();
        QXmlStreamReader x;
        for (;;) {
            const QXmlStreamReader::TokenType t = x.readNext();
            if (t == QXmlStreamReader::Invalid && x.error() == QXmlStreamReader::PrematureEndOfDocumentError) {
                const QByteArray chunk = file.read(1 << 16);
                if (chunk.isEmpty())
                    break;
                x.addData(chunk);
                continue;
            }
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
    const QString path = workbook(499);
    for (auto _ : state) {
        const Result<XlsxSheet> sheet = XlsxReader::readFile(path, 500);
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

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.ratio("reading a 499-line workbook", "reader / bare inflate and walk", "BM_Read499Lines",
                   "BM_Walk499Lines", 1.5);
    reporter.ratio("refusing a 100,000-row sheet", "reader / bare inflate and walk", "BM_Refuse100000Rows",
                   "BM_Walk100000Rows", 1.5);
    benchmark::Shutdown();
    return 0;
}
