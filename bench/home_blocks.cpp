// The customer debt block with 2,000 debtors: built, given its answer and painted once, against
// painting the same 2,000 marked texts bare, without the block.
#include "bench_firm.h"
#include "offscreen_bench_main.h"

#include "pages/home/block/block_customer_debt.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/theme/theme.h"

#include <QImage>
#include <QLayout>
#include <QPainter>

#include <memory>

namespace {

constexpr int kDebtors = 2000;
constexpr int kWidth = 340;
// Both the height of the shared image and the step of the paint loop, so successive strips meet
// without a gap or an overlap.
constexpr int kScreenHeight = 760;

QList<CustDebtData> debtors()
{
    QList<CustDebtData> rows;
    for (int i = 0; i < kDebtors; ++i) {
        CustDebtData d;
        d.id = i + 1;
        d.name = QStringLiteral("客户%1 华东贸易有限公司").arg(i + 1);
        // Rows 0, 3, 6 and so on keep an empty phone number, so both sides also lay out rows
        // without one. The index is padded to eight digits: i = 1 gives 13800000001.
        if (i % 3)
            d.tel = QStringLiteral("138%1").arg(i, 8, 10, QLatin1Char('0'));
        d.debt = 1000.5 + i * 3.25;
        rows << d;
    }
    return rows;
}

const QList<CustDebtData> &rows()
{
    // Built on the first call and then kept, so both benchmarks work on the very same rows.
    static const QList<CustDebtData> r = debtors();
    return r;
}

QImage &screen()
{
    static QImage image(kWidth, kScreenHeight, QImage::Format_ARGB32_Premultiplied);
    return image;
}

// The block built, its answer applied and the whole of it painted once, a screen at a time.
void BM_DebtBlockBuiltAndPainted(benchmark::State &state)
{
    for (auto _ : state) {
        // A fresh block per iteration keeps construction and destruction inside the measured time.
        auto block = std::make_unique<BlockCustomerDebt>();
        block->setFixedWidth(kWidth);
        block->applyRows(rows());
        block->layout()->activate();
        // The block is never shown, so its full height is set by hand from the layout; the loop
        // below relies on height() covering every row. The second activate places the children in
        // the new size.
        block->resize(kWidth, block->layout()->totalHeightForWidth(kWidth));
        block->layout()->activate();
        for (int y = 0; y < block->height(); y += kScreenHeight) {
            screen().fill(Qt::white);
            // The strip starting at y lands at the top of the image. A block 2,000 pixels high
            // takes three passes, at 0, 760 and 1520.
            block->render(&screen(), QPoint(), QRegion(0, y, kWidth, kScreenHeight));
        }
        benchmark::DoNotOptimize(screen().bits());
    }
    state.counters["debtors"] = kDebtors;
}

// The same marked texts laid out at the rows' text width and drawn one under the other.
void BM_DebtTextsBare(benchmark::State &state)
{
    const QList<MarkerText> markers{MarkerText(QStringLiteral("‡"), RichTextStyle{13, std::nullopt, std::nullopt}),
                                    MarkerText(QStringLiteral("┋"), RichTextStyle{12, QFont::Bold, currentTheme().primary})};
    const RichTextStyle base{11, std::nullopt, QColor::fromRgba(0xFFA5A5A5)};
    // Integer arithmetic before the conversion: 340 * 5 / 6 gives 283, not 283.33.
    const qreal width = kWidth * 5 / 6;
    for (auto _ : state) {
        std::vector<std::unique_ptr<MarkedTextLayout>> texts;
        texts.reserve(kDebtors);
        for (const CustDebtData &row : rows()) {
            auto text = std::make_unique<MarkedTextLayout>();
            text->setContent(CustomerDebtRows::markedText(row), markers, base);
            texts.push_back(std::move(text));
        }
        screen().fill(Qt::white);
        QPainter painter(&screen());
        qreal y = 0;
        for (const auto &text : texts) {
            const qreal height = text->layout(width).height();
            // A text that would cross the bottom edge starts a new screen: at y = 740 a height of
            // 30 makes 770, over 760. The painter ends before the fill, so the image is not wiped
            // under an active painter.
            if (y + height > kScreenHeight) {
                painter.end();
                screen().fill(Qt::white);
                painter.begin(&screen());
                y = 0;
            }
            text->draw(&painter, QPointF(0, y));
            y += height;
        }
        benchmark::DoNotOptimize(screen().bits());
    }
    state.counters["texts"] = kDebtors;
}

BENCHMARK(BM_DebtBlockBuiltAndPainted)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DebtTextsBare)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runOffscreenBenchmarks(
        argc, argv,
        [](RatioReporter &reporter) {
            std::printf("\n");
            // The two names must stay those of the functions registered above.
            reporter.ratio("2,000 debtors, built and first painted", "block / bare texts",
                           "BM_DebtBlockBuiltAndPainted", "BM_DebtTextsBare", 2.0);
        },
        [] {
            setUpTwoDecimalFirm();
            Firm::publishSession();
        });
}
