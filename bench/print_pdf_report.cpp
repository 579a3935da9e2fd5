// A report of 50,000 rows of 10 columns is cut at 100 pages: writing its PDF costs at most three
// times drawing the same pages' texts and strokes straight onto a QPdfWriter, in the same run.
#include "model/print_model.h"
#include "print/pdf_fonts.h"
#include "print/print_report_form.h"
#include "util/font_util.h"

#include <benchmark/benchmark.h>
#include <qcoro/qcorotask.h>

#include "offscreen_bench_main.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace {

constexpr int kRows = 50000;
constexpr int kColumns = 10;
constexpr double kFontSize = 10;

// Built once on the first call and shared by both benchmarks, so they work on identical cells.
const ReportTable &table()
{
    static const ReportTable t = [] {
        ReportTable out;
        for (int c = 0; c < kColumns; ++c) {
            out.titles.append(QStringLiteral("列%1").arg(c + 1));
            out.columnWidths.append(55);
            // The first two columns are left-aligned and the numbers right-aligned; the bare
            // drawing ignores this and starts each text at its column's left edge.
            out.cellAlignments.insert(c, c < 2 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);
        }
        out.textRows.reserve(kRows + 1);
        for (int r = 0; r < kRows; ++r) {
            QStringList line;
            // Names repeat every 1,000 rows with three padded digits (row 7 and row 1007 both end
            // in 007), while the codes below are unique.
            line.append(QStringLiteral("商品%1").arg(r % 1000, 3, 10, QChar(u'0')));
            line.append(QStringLiteral("G%1").arg(r));
            // A fixed formula instead of random numbers, giving 0.00 to 99.99: row 1, column 2 is
            // (7 + 26) / 100 = 0.33.
            for (int c = 2; c < kColumns; ++c)
                line.append(QString::number((r * 7 + c * 13) % 10000 / 100.0, 'f', 2));
            out.textRows.append(std::move(line));
        }
        // Has kColumns cells like the other rows, with all but the first empty. It must come last,
        // at index kRows, as the row hasTotalRow speaks of.
        QStringList total(kColumns);
        total[0] = QStringLiteral("合计");
        out.textRows.append(std::move(total));
        out.hasTotalRow = true;
        return out;
    }();
    return t;
}

ReportPage page()
{
    ReportPage p;
    p.title = QStringLiteral("商品销售报表");
    p.headerLines = QStringList{QStringLiteral("2026-12-01~2026-12-19")};
    p.format = PrintReportPdf::formatOf(PAGE_TYPES()[PrintReportForm::kStartPaper]);
    p.fontSize = kFontSize;
    p.maker = QStringLiteral("张三");
    p.printTime = QStringLiteral("2026-12-19 15:40:00");
    return p;
}

void BM_ReportPdf(benchmark::State &state)
{
    const ReportPage p = page();
    int pages = 0;
    int rows = 0;
    for (auto _ : state) {
        std::optional<ReportPdf> pdf = PrintReportPdf::build(p, table());
        // An error leaves this benchmark without a time, so the ratio at the end reports a missing
        // run instead of comparing nothing.
        if (!pdf) {
            state.SkipWithError("no print font");
            return;
        }
        pages = pdf->pageCount;
        // firstLeftOut is taken as counting from 1: if row 2801 is the first left out, 2800 rows
        // were printed.
        rows = pdf->firstLeftOut - 1;
        benchmark::DoNotOptimize(pdf->bytes.data());
    }
    state.counters["pages"] = pages;
    state.counters["rows"] = rows;
}
BENCHMARK(BM_ReportPdf)->Unit(benchmark::kMillisecond);

// The same hundred pages drawn without any layout: each text at its place, the lines of the
// table, the title, the header line and the footer.
void BM_BarePdf(benchmark::State &state)
{
    const ReportPage p = page();
    const ReportTable &t = table();
    const PrintPageFormat &f = p.format;
    int rows = 0;
    for (auto _ : state) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setTitle(p.title);
        // The report's own resolution: its points are dots / k.
        constexpr double k = 10;
        // 720 dots per inch is 10 dots per point. The layout below is in points and at()
        // multiplies by k on the way to the painter, so a y of 28.5 becomes 285.
        writer.setResolution(720);
        writer.setPageLayout(
            QPageLayout(QPageSize(QSizeF(f.width, f.height), QPageSize::Point, QString(), QPageSize::ExactMatch),
                        QPageLayout::Portrait, QMarginsF(), QPageLayout::Point));
        const QFont font = PdfFonts::font(kFontSize);
        const QFont title = PdfFonts::font(kFontSize * 2);
        // Measured against the writer, the metrics come out in its dots; dividing by k brings them
        // back to points.
        const QFontMetricsF fm(font, &writer);
        const double line = fm.height() / k, ascent = fm.ascent() / k;
        // Three points above and below the text, matching the y + 3 + ascent used for the cells.
        const double row = line + 6;
        const double left = f.marginLeft;
        const double width = f.width - f.marginLeft - f.marginRight;
        // Keeps one text line free above the bottom margin for the footer.
        const double bottom = f.height - f.marginBottom - line;
        const auto at = [](double x, double y) { return QPointF(x * k, y * k); };
        QPainter painter(&writer);
        painter.setRenderHint(QPainter::Antialiasing);
        // Declared outside the page loop, so each page goes on where the last one stopped.
        int r = 0;
        for (int pageNo = 1; pageNo <= PrintReportPdf::kMaxPages; ++pageNo) {
            if (pageNo > 1)
                writer.newPage();
            double y = f.marginTop;
            if (pageNo == 1) {
                painter.setFont(title);
                painter.drawText(at(left + width / 3, y + 2 * ascent), p.title);
                painter.setFont(font);
                // The title's font is twice the size, hence two lines, plus a gap of 5. A third of
                // the width stands in for centring, which would need the text measured.
                y += 2 * line + 5;
                painter.drawText(at(left + width / 3, y + 2 + ascent), p.headerLines->first());
                y += line + 4 + 5;
            }
            painter.setFont(font);
            const double top = y;
            painter.fillRect(QRectF(at(left, y), QSizeF(width * k, row * k)), QColor::fromRgbF(0.933, 0.933, 0.933));
            for (int c = 0; c < kColumns; ++c)
                painter.drawText(at(left + c * 55 + 3, y + 3 + ascent), t.titles[c]);
            y += row;
            // A row is drawn only if it fits whole. The limit kRows leaves out the total row; to
            // get there, the hundred pages would have to hold 500 rows each.
            for (; y + row <= bottom && r < kRows; ++r, y += row)
                for (int c = 0; c < kColumns; ++c)
                    painter.drawText(at(left + c * 55 + 3, y + 3 + ascent), t.textRows[r][c]);
            painter.setPen(QPen(Qt::black, k));
            // Includes both outer edges: the title row and 40 data rows give 42 lines. The small
            // allowance keeps rounding from dropping the last one.
            for (double ly = top; ly <= y + 0.01; ly += row)
                painter.drawLine(at(left, ly), at(left + width, ly));
            for (int c = 0; c <= kColumns; ++c)
                painter.drawLine(at(left + c * 55, top), at(left + c * 55, y));
            painter.drawText(at(left, bottom + ascent), p.maker);
            painter.drawText(at(left + width / 3, bottom + ascent), p.printTime);
            painter.drawText(at(left + width - 60, bottom + ascent), QStringLiteral("页码：%1/100").arg(pageNo));
        }
        // Needed here because bytes is used while painter and writer are still in scope; ending
        // the painter completes the document.
        painter.end();
        // To be read beside the rows counter of BM_ReportPdf: the ratio compares like with like
        // only while the two are close.
        rows = r;
        benchmark::DoNotOptimize(bytes.data());
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_BarePdf)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runOffscreenBenchmarks(
        argc, argv,
        [](RatioReporter &reporter) {
            reporter.ratio("report of 50,000 x 10 cut at 100 pages", "report PDF / bare drawing", "BM_ReportPdf",
                           "BM_BarePdf", 3.0);
        },
        [] {
            // The font path is waited for first, as both benchmarks ask for print fonts. Building
            // the table here keeps its cost out of whichever benchmark runs first.
            QCoro::waitFor(FontUtil::setFontPath());
            (void)table();
        });
}
