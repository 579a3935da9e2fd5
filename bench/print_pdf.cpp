// The PDF of a long bill costs little more than drawing its texts and rules by hand: a 2,000-line
// A4 bill paged with subtotals in a full grid, against a QPdfWriter that draws the same texts and
// strokes bare, may take at most three times as long; its preview, built and with the first page
// painted, at most twice as long as its PDF.
#include "model/print_model.h"
#include "print/pdf_fonts.h"
#include "print/print_bill_pdf.h"
#include "print/print_widgets.h"
#include "util/currency.h"
#include "util/device_utils.h"
#include "util/font_util.h"
#include "util/session.h"

#include <benchmark/benchmark.h>
#include <qcoro/qcorotask.h>

#include "offscreen_bench_main.h"
#include "print_bench_data.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>

#include <cmath>

namespace {

// prepare() files the built rows under this key and all three benchmarks look them up by it, so
// the number is free as long as it is the same everywhere.
constexpr qint64 kBillId = 7;
constexpr int kA4 = 4;
constexpr int kLines = 2000;

// Takes plain literals and decodes them as UTF-8, which the Chinese titles need. The defaults
// leave a column without format and without pivot key; only qty and total ask for "sum".
PrtTemplateDataRowField column(const char *key, const char *title, qint64 flex, const char *format = "",
                               const char *pivotKey = "")
{
    return goodsColumn(QString::fromUtf8(key), QString::fromUtf8(title), flex, QString::fromUtf8(format),
                       QString::fromUtf8(pivotKey));
}

PrtTemplateData billTemplate()
{
    PrtTemplateDataRowField code;
    code.type = QStringLiteral("field");
    code.entity = QStringLiteral("bill");
    code.key = QStringLiteral("code");
    code.style = QStringLiteral("普通文本");
    code.exValue = QStringLiteral("单号：");
    code.align = 0;
    PrtTemplateDataRow head;
    head.rowType = QStringLiteral("text");
    head.firstRowHeight = 0;
    head.field = {code};

    PrtTemplateDataRow table;
    table.rowType = QStringLiteral("table");
    table.firstRowHeight = 0;
    table.rowTableStyle = 0;
    table.rowTableBorder = 3;
    table.rowTableHideTitle = false;
    table.field = {column("row_no", "序号", 1),         column("code", "编码", 2),
                   column("name", "货品名称", 5),       column("qty", "数量", 2, "qty", "sum"),
                   column("price", "单价", 2, "price"), column("total", "金额", 2, "total", "sum")};
    // The cols values are zero-based positions in table.field: row_no is 0, code 1, name 2, qty 3,
    // price 4 and total 5. Moving or inserting a column means changing "3" and "5" with it.
    TmpDataRowTotal qty;
    qty.cols = QStringLiteral("3");
    qty.entity = QStringLiteral("goods");
    qty.key = QStringLiteral("qty");
    qty.formatType = QStringLiteral("qty");
    qty.style = QStringLiteral("普通文本");
    // Copied from qty so that entity and style carry over; what differs is set below.
    TmpDataRowTotal total = qty;
    total.cols = QStringLiteral("5");
    total.key = QStringLiteral("total");
    total.formatType = QStringLiteral("total");
    table.total = QList<TmpDataRowTotal>{qty, total};

    PrtTemplateData t;
    t.id = 1;
    t.pageType = kA4;
    t.pageWidth = 210;
    t.printType = 3;
    t.pageNo = 4;
    t.row = {head, table};
    return t;
}

Json goodsLines(int count)
{
    Json list = Json::array();
    for (int i = 1; i <= count; ++i)
        list.push_back(Json{{"code", "G" + std::to_string(10000 + i)},
                            {"name", QStringLiteral("不锈钢六角螺栓%1号").arg(i).toStdString()},
                            {"photo", ""},
                            {"cart_state", 0},
                            {"qty", 2 + i % 5},
                            {"price", 12.5},
                            {"total", 12.5 * (2 + i % 5)},
                            {"item_list", Json::array()}});
    return list;
}

// Null until prepare() has run; the benchmarks dereference it without a check. It and g_template
// are the inputs shared by the bare drawing and the real builders.
PrintPageType *g_paper = nullptr;
PrtTemplateData g_template;

void prepare()
{
    DeviceUtils::setDesktopForTest(true);
    setUpPrintSession();
    PrintModel::setPrintFontSize(10);
    PrintModel::setEnglishCharScale(1.2);
    QCoro::waitFor(FontUtil::setFontPath());
    g_template = billTemplate();
    PrintModel &m = PrintModel::instance();
    m.initTemplate(g_template);
    m.templateMode = false;
    m.moduleData = Json::object();
    m.moduleData["bill"] = Json{{"code", "XS-20261218-001"}};
    m.moduleData["goods"] = goodsLines(kLines);
    QCoro::waitFor(m.buildPrintRowList());
    // The rows exist once buildPrintRowList() has been waited for, so the copy comes after it.
    // Without this entry barePages() would find no rows and return one blank page, which would
    // make the reference far too cheap.
    m.billPrintRows[kBillId] = m.printRows;
    // The assignments below write through the pointer, so the benchmarks see them through g_paper.
    // printType and pageNo repeat what billTemplate() put into the template; keep the two in step.
    g_paper = &PAGE_TYPES()[kA4];
    g_paper->printType = 3;
    g_paper->pageDiv = 1;
    g_paper->pageNo = 4;
}

// What the bare drawing draws: every text piece of every row at its place, and the strokes of
// every box character (a run of rules as one line), page by page.
struct BarePage
{
    QList<std::pair<QPointF, QString>> texts;
    QList<QLineF> strokes;
};

QList<BarePage> barePages()
{
    const double s = PrintModel::printFontSize();
    const PrintPageType &paper = *g_paper;
    // Starts with one page, so pages.last() is valid before the first break.
    QList<BarePage> pages(1);
    double y = paper.mTop;
    for (const PrintRow &row : PrintModel::instance().billPrintRows.value(kBillId)) {
        // A row is s high and stays on the page if its lower edge does not pass the bottom margin.
        // With s = 10, a height of 842 and margins of 20, rows start at 20, 30 and so on to 810;
        // the one at 820 would end at 830, past 822, and opens the next page.
        if (y + s > paper.height - paper.mBottom) {
            pages.append(BarePage());
            y = paper.mTop;
        }
        double x = paper.mLeft;
        const double cy = y + s / 2;
        // An index into the current page's strokes. It starts afresh for each row, and pages
        // change only between rows, so it can't point into another page's list.
        qsizetype lastRule = -1;
        for (const PrintCellPtr &cell : row.cells) {
            for (const PrintTextPiece &piece : splitCellText(cell->value)) {
                if (!piece.box) {
                    // x is the left edge and the baseline lies 0.35 of the size below the row's
                    // middle: a row at y = 20 with size 10 has its middle at 25 and its baseline
                    // at 28.5.
                    pages.last().texts.append({QPointF(x, cy + s * 0.35), piece.text.trimmed()});
                    // charWidth counts half-size units, so 8 at size 10 moves x by 40. The step
                    // comes from the cell, not from the trimmed text, which keeps the following
                    // columns in place.
                    x += cell->charWidth * s / 2;
                    continue;
                }
                const QChar c = piece.text.at(0);
                // Corners and crossings are neither of the two plain rules, so they get both a
                // horizontal and a vertical stroke.
                const bool horizontal = c != u'┃';
                const bool vertical = c != u'━';
                QList<QLineF> &strokes = pages.last().strokes;
                // A run of rules is one line, as a hand-drawn table would draw it.
                if (horizontal && lastRule >= 0 && std::abs(strokes.at(lastRule).x2() - x) < 1e-9) {
                    // Three horizontal characters from x = 20 at size 10 end as one line from 20
                    // to 50. Text in between moves x away from the line's end, so the next rule
                    // starts a new line; the tolerance absorbs rounding in the summed x.
                    strokes[lastRule].setP2(QPointF(x + s, cy));
                } else if (horizontal) {
                    lastRule = strokes.size();
                    strokes.append(QLineF(x, cy, x + s, cy));
                }
                if (vertical)
                    strokes.append(QLineF(x + s / 2, cy - s / 2, x + s / 2, cy + s / 2));
                x += s;
            }
        }
        y += s;
    }
    return pages;
}

void BM_BarePdf(benchmark::State &state)
{
    // Worked out before the loop, as is the font, so the timing holds the drawing and the PDF
    // writing but not the placing of texts.
    const QList<BarePage> pages = barePages();
    const QFont font = PdfFonts::font(PrintModel::printFontSize());
    qint64 size = 0;
    for (auto _ : state) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        {
            // The inner scope ends the painter and then the writer before bytes is measured, since
            // the end of a PDF is written when painting finishes.
            QPdfWriter writer(&buffer);
            // At 72 dots per inch one device unit is one point, so the coordinates from
            // barePages() are used unscaled; the zero margins put the origin at the sheet's
            // corner.
            writer.setResolution(72);
            writer.setPageMargins(QMarginsF(0, 0, 0, 0));
            writer.setPageSize(QPageSize(QSizeF(g_paper->width, g_paper->height), QPageSize::Point));
            QPainter painter(&writer);
            painter.setFont(font);
            painter.setPen(QPen(Qt::black, 0.3));
            for (qsizetype i = 0; i < pages.size(); ++i) {
                if (i > 0)
                    writer.newPage();
                for (const auto &[at, text] : pages.at(i).texts)
                    painter.drawText(at, text);
                painter.drawLines(pages.at(i).strokes.constData(), int(pages.at(i).strokes.size()));
            }
        }
        size = bytes.size();
        benchmark::DoNotOptimize(bytes.data());
    }
    state.counters["pages"] = double(pages.size());
    state.counters["bytes"] = double(size);
}
BENCHMARK(BM_BarePdf)->Unit(benchmark::kMillisecond);

void BM_BuildPdfBytes(benchmark::State &state)
{
    qint64 size = 0;
    for (auto _ : state) {
        // Waits for the task within the loop, so its whole run is timed.
        const QByteArray bytes = QCoro::waitFor(PrintBillPdf::buildPdfBytes(g_template, g_paper, kBillId));
        size = bytes.size();
        benchmark::DoNotOptimize(bytes.data());
    }
    state.counters["bytes"] = double(size);
}
BENCHMARK(BM_BuildPdfBytes)->Unit(benchmark::kMillisecond);

void BM_PreviewFirstPage(benchmark::State &state)
{
    qsizetype pages = 0;
    for (auto _ : state) {
        // Owned by the iteration: tearing the preview down is timed along with building it.
        std::unique_ptr<PrintPreviewColumn> preview =
            QCoro::waitFor(PrintBillPdf::buildPreviewWidgets(g_template, g_paper, kBillId));
        pages = preview->pages().size();
        // Rendered into an image, so no window has to be shown. The other pages are built but not
        // rendered here.
        QWidget *first = preview->pages().first();
        QImage image(first->size(), QImage::Format_ARGB32_Premultiplied);
        first->render(&image);
        benchmark::DoNotOptimize(image.bits());
    }
    state.counters["pages"] = double(pages);
}
BENCHMARK(BM_PreviewFirstPage)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // The names must match the registered functions, or the reporter finds no run and fails the
    // program. The second limit is relative to the first measurement: if the PDF takes 100 ms, the
    // preview may take 200 ms, so a faster PDF also tightens the preview's limit.
    return runOffscreenBenchmarks(
        argc, argv,
        [](RatioReporter &reporter) {
            reporter.ratio("buildPdfBytes, 2,000-line A4 bill with subtotals in a full grid", "PDF / bare drawing",
                           "BM_BuildPdfBytes", "BM_BarePdf", 3.0);
            reporter.ratio("buildPreviewWidgets of that bill, first page painted", "preview / PDF",
                           "BM_PreviewFirstPage", "BM_BuildPdfBytes", 2.0);
        },
        prepare);
}
