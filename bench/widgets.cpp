// Marked text against plain text: 2,000 rows of CJK text with two markers, laid out and painted
// through the marked-text layout, and the same rows without markers through a bare QTextLayout.
// Prints the ratio of the two after the benchmarks (target: at most 2).
#include "widgets/text/super_rich_text.h"
#include "widgets/theme/theme.h"

#include "offscreen_bench_main.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTextLayout>

#include <memory>

namespace {

constexpr int kRows = 2000;
constexpr qreal kWidth = 320;

// Built on the first call and kept. Row 100 reads 1380000┋0100┋, then 3 deals (100 % 97) and
// 300.50 owed. The line feed gives each row at least two lines.
const QStringList &markedRows()
{
    static const QStringList rows = [] {
        QStringList out;
        for (int i = 0; i < kRows; ++i)
            out << QStringLiteral("‡客户：‡张三%1 电话：1380000┋%2┋\n历史交易 ┋%3┋ 单，欠款 ‡%4.50‡ 元")
                       .arg(i)
                       .arg(i % 10000, 4, 10, QLatin1Char('0'))
                       .arg(i % 97)
                       .arg(i * 3);
        return out;
    }();
    return rows;
}

// The marked rows with both marker characters taken out, so the two sides lay out the same visible
// text. The loop takes each row by value because remove() edits it in place.
const QStringList &plainRows()
{
    static const QStringList rows = [] {
        QStringList out;
        for (QString row : markedRows())
            out << row.remove(QStringLiteral("┋")).remove(QStringLiteral("‡"));
        return out;
    }();
    return rows;
}

// The ┋ style keeps the base size of 14.2 but is heavier and blue; the ‡ style is smaller and grey
// and leaves its weight unset.
const QList<MarkerText> &markers()
{
    static const QList<MarkerText> m{
        MarkerText(QStringLiteral("┋"), RichTextStyle{14.2, 700, QColor(0xFF4159C6)}),
        MarkerText(QStringLiteral("‡"), RichTextStyle{12.0, std::nullopt, QColor(0xFF9E9E9E)})};
    return m;
}

// One image serves both benchmarks. It is not cleared between rows, so each row is painted over
// the last and neither side pays for clearing.
QImage &canvas()
{
    static QImage image(int(kWidth), 80, QImage::Format_ARGB32_Premultiplied);
    return image;
}

void BM_PlainRows(benchmark::State &state)
{
    // The same size as the base style in BM_MarkedRows; the two must change together or the ratio
    // compares different text.
    const QFont font = sysFont(14.2);
    for (auto _ : state) {
        QPainter painter(&canvas());
        for (const QString &row : plainRows()) {
            QString shown = row;
            // QTextLayout breaks at a line separator, not at a line feed, so without this the
            // plain rows would lack the break inside the row.
            shown.replace(QLatin1Char('\n'), QChar::LineSeparator);
            QTextLayout layout(shown, font);
            QTextOption option;
            option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
            layout.setTextOption(option);
            layout.beginLayout();
            qreal y = 0;
            // createLine() returns an invalid line once the text is used up. The width has to be
            // set before the height is read, as it decides what the line holds.
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                line.setLineWidth(kWidth);
                line.setPosition(QPointF(0, y));
                y += line.height();
            }
            layout.endLayout();
            layout.draw(&painter, QPointF(0, 0));
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kRows);
}

// Does the same rows with a new layout for each, as the plain side does, so nothing laid out for
// one row is reused for the next.
void BM_MarkedRows(benchmark::State &state)
{
    const RichTextStyle base{14.2, 400, QColor(0xFF333333)};
    for (auto _ : state) {
        QPainter painter(&canvas());
        for (const QString &row : markedRows()) {
            MarkedTextLayout layout;
            layout.setContent(row, markers(), base);
            layout.layout(kWidth);
            layout.draw(&painter, QPointF(0, 0));
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kRows);
}

// The first rows shape into empty font caches: both sides warm up first, then take turns.
BENCHMARK(BM_PlainRows)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.2)->MinTime(0.05)->Repetitions(15);
// Warm-up, time and repetitions match those of the plain side, so the turns pair up one to one.
BENCHMARK(BM_MarkedRows)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.2)->MinTime(0.05)->Repetitions(15);

} // namespace

int main(int argc, char **argv)
{
    // The vector has to outlive the run, which is handed a pointer into it.
    std::vector<char *> args = interleavedRepetitions(argc, argv);
    // Fonts, images and painting need only a QGuiApplication; no widget is created here.
    return runOffscreenBenchmarks<QGuiApplication>(int(args.size()), args.data(), [](RatioReporter &reporter) {
        reporter.ratio("2000 CJK rows, two markers", "marked / plain", "BM_MarkedRows", "BM_PlainRows");
    });
}
