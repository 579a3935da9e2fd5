/*
 * Sets the cost of the real statement picture against the same drawing done by hand.
 * prepareStatementPreviewBench has to run before either benchmark: it fills the model and the
 * column settings, lays the statement out once and keeps that layout's texts, lines and size in
 * the variables below. The preview side then builds its layout anew from the model in each
 * iteration, while the bare side replays the gathered lists. statementPreviewRatios compares the
 * two by their registered names.
 */
#pragma once

// Statement preview: the image of 100 bills with 99 goods lines each (the tallest the preview
// loads), at pixel ratio 1: laying it out from the model, painting it and writing the PNG, against
// QPainter drawing the same texts and lines bare into a picture of that size and writing its PNG.
// Target 2.

#include "ratio_reporter.h"

#include "model/statement_model.h"
#include "pages/report/statement/statement_preview_layout.h"
#include "pages/report/statement/statement_preview_view.h"
#include "util/currency.h"
#include "util/session.h"
#include "widgets/media/image_capture.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <memory>

namespace statement_preview_bench {

constexpr int kBills = 100;
constexpr int kLines = 99;

// Null until fillModel has run; layOut dereferences it without a check.
inline std::unique_ptr<StatementModel> model;
inline StatementPreviewSettings settings;
// What the bare drawing draws: each text in its rectangle, each line as a one-pixel rectangle.
struct Text
{
    QRectF rect;
    QString text;
};
inline QList<Text> texts;
inline QList<QRectF> lines;
inline QSize imageSize;

inline void fillModel()
{
    model = std::make_unique<StatementModel>(7, QStringLiteral("上海栎川贸易有限公司"));
    model->moneyTitle = QStringLiteral("收款");
    model->totalTitle = QStringLiteral("销售");
    model->prevDebt = 1250.5;
    model->currTotal = 98765.4;
    model->currMoney = 54321;
    model->currDebt = 45694.9;
    for (int b = 0; b < kBills; ++b) {
        StatementDetailDataBillList bill;
        bill.typeId = 4;
        // The remainder keeps the day within 01 to 28, padded to two digits: b = 29 gives 29 % 28
        // = 1, so "2026-03-02".
        bill.date = QStringLiteral("2026-03-%1").arg(1 + b % 28, 2, 10, QLatin1Char('0'));
        bill.code = QStringLiteral("XS2026030%1").arg(1000 + b);
        bill.accountTime = bill.date + QStringLiteral(" 10:20:00");
        // Agrees with the goods lines below, 99 of them at a quantity of 2, so 198.
        bill.qty = kLines * 2;
        bill.finalTotal = 1234.5 + b;
        bill.cashMoney = 600;
        for (int i = 0; i < kLines; ++i) {
            StatementDetailDataBillListDetail d;
            d.code = QStringLiteral("G%1").arg(10000 + i);
            d.name = QStringLiteral("纯棉圆领短袖T恤%1").arg(i);
            d.specName = QStringLiteral("白色 XL");
            d.qty = 2;
            d.unitName = QStringLiteral("件");
            d.total = 12.47 * (i + 1);
            d.cash = 6;
            bill.detail << d;
        }
        model->billList << bill;
    }
}

// Used by both the timed preview and the preparation, so the bare lists come from the same model
// and settings as the picture they are compared with.
inline StatementPreviewLayout layOut()
{
    return StatementPreviewLayout::build(*model, settings,
                                         {QStringLiteral("栎川商行"), QStringLiteral("0571-1234567")});
}

inline void BM_StatementPreviewImage(benchmark::State &state)
{
    qint64 bytes = 0;
    for (auto _ : state) {
        // Built inside the loop so that the layout counts towards the measured time.
        auto layout = std::make_shared<const StatementPreviewLayout>(layOut());
        StatementPreviewImage image(layout);
        const QByteArray png = captureImageBytes(&image, 1);
        bytes = png.size();
        benchmark::DoNotOptimize(png.data());
    }
    state.counters["png_bytes"] = double(bytes);
}
BENCHMARK(BM_StatementPreviewImage)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

inline void BM_StatementPreviewBare(benchmark::State &state)
{
    // Made once outside the loop, so the bare side's time holds only painting and encoding.
    const StatementImageStyle style = StatementImageStyle::make();
    qint64 bytes = 0;
    for (auto _ : state) {
        QImage image(imageSize, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            // The enclosing block ends the painter before the image is encoded.
            QPainter p(&image);
            p.fillRect(QRect(QPoint(), imageSize), style.background);
            p.setFont(style.cell);
            p.setPen(style.text);
            for (const Text &t : std::as_const(texts))
                p.drawText(t.rect, Qt::AlignCenter, t.text);
            for (const QRectF &l : std::as_const(lines))
                p.fillRect(l, style.line);
        }
        QByteArray png;
        QBuffer sink(&png);
        sink.open(QIODevice::WriteOnly);
        image.save(&sink, "PNG");
        bytes = png.size();
        benchmark::DoNotOptimize(png.data());
    }
    state.counters["png_bytes"] = double(bytes);
}
BENCHMARK(BM_StatementPreviewBare)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

} // namespace statement_preview_bench

// Call it once: texts and lines are appended to and never cleared, so a second call would double
// the bare side's work.
inline void prepareStatementPreviewBench()
{
    using namespace statement_preview_bench;
    FirmConfigValues values;
    values.decimalQty = values.decimalPrice = values.decimalTotal = 2;
    values.dateFormat = QStringLiteral("yyyy-MM-dd");
    values.timeFormat = QStringLiteral("HH:mm");
    // Changes a copy and sets it back, so the session's other fields keep their values.
    Session s = session();
    s.config = values;
    setSession(std::move(s));
    (void)Currency::init();
    fillModel();
    // Needs the model's moneyTitle, so it follows fillModel, and layOut needs these columns in
    // turn.
    settings.columns = StatementPreviewSettings::builtInColumns(false, model->moneyTitle);
    // The texts and lines of the same image, gathered once, for the bare drawing.
    const StatementPreviewLayout l = layOut();
    // Rounded up so that a fractional edge still fits: a width of 800.2 gives 801 pixels.
    imageSize = QSize(int(std::ceil(l.width())), int(std::ceil(l.height())));
    for (int row = 0; row < l.rows().size(); ++row) {
        const StatementGridRow &r = l.rows().at(row);
        const QRectF box = l.rowRect(row);
        // The last pixel inside the row: a row from 100 to 130 gets its line at 129.
        lines << QRectF(box.left(), box.bottom() - 1, box.width(), 1);
        // A note row has a single text, placed in the rectangle of cell 0, and one line at its
        // right edge; its cells are not walked.
        if (r.kind == StatementRowKind::GoodsNote || r.kind == StatementRowKind::CountNote) {
            texts << Text{l.cellRect(row, 0), r.note};
            lines << QRectF(box.right() - 1, box.top(), 1, box.height());
            continue;
        }
        for (int c = 0; c < r.cells.size(); ++c) {
            const QRectF cell = l.cellRect(row, c);
            // Cells and columns share the index c, so a row may not have more cells than
            // settings.columns has entries.
            if (!settings.columns.at(c).shown)
                continue;
            // An empty cell adds no text but still gets its line.
            if (!r.cells.at(c).isEmpty())
                texts << Text{cell, r.cells.at(c)};
            lines << QRectF(cell.right(), cell.top(), 1, cell.height());
        }
    }
    // These rectangles are fixed numbers, not read from the layout, so a change of the layout's
    // heading does not reach them.
    texts << Text{QRectF(0, 20, l.width(), 24), l.title()} << Text{QRectF(0, 44, l.width(), 18), l.period()};
    for (const auto &[caption, amount] : l.summary())
        texts << Text{QRectF(10, 80, l.width() / 4, 18), caption} << Text{QRectF(10, 98, l.width() / 4, 20), amount};
}

inline void statementPreviewRatios(RatioReporter &reporter)
{
    // The suffixes come from Iterations(1) and Repetitions(3) at the registrations; change them
    // together, or the names no longer match.
    reporter.ratio("Statement preview", "100 bills x 99 goods lines, ratio 1 / bare QPainter and PNG",
                   "BM_StatementPreviewImage/iterations:1/repeats:3", "BM_StatementPreviewBare/iterations:1/repeats:3",
                   2.0);
}
