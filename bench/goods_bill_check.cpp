// The checks before a save on a sales bill of 2,000 SKU lines that passes them all, with the
// progress toast that follows the rows against the same walk without it, measured in the same
// run (target: the toasts cost at most 1.5 times the walk without them). Both run to the end of
// the checks, the creation step of the new goods included (the bill has none, so it sends
// nothing), and let the event loop draw what they left. Ratios are printed after the benchmarks;
// on a busy machine run with --benchmark_repetitions=6 --benchmark_enable_random_interleaving=true.
#include "goods_bill_scene.h"
#include "model/bill/cart_goods.h"
#include "model/bill/goods_sku.h"
#include "widgets/toast/toast.h"

#include "offscreen_bench_main.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QStandardPaths>

#include <qcoro/qcorotask.h>

#include <memory>

namespace {

constexpr int kGoods = 1000;
constexpr int kSkusPerGoods = 2;
constexpr qint64 kType = 4;
constexpr int kWidth = 1600;
constexpr int kHeight = 900;

// 1,000 goods of two packages each, priced above their cost, in a warehouse.
void fillBill(BM &bm)
{
    bm.goodsList.clear();
    for (int g = 1; g <= kGoods; ++g) {
        auto goods = std::make_shared<CartGoods>(&bm);
        goods->id = g;
        goods->name = QStringLiteral("货品%1").arg(g);
        goods->code = QStringLiteral("G%1").arg(g, 5, 10, QLatin1Char('0'));
        goods->defaultSpecId = 10;
        goods->unitId = 3;
        goods->whseId = 1;
        for (int k = 0; k < kSkusPerGoods; ++k) {
            auto sku = std::make_shared<GoodsSku>(goods.get());
            sku->skuIds = {{0, 10 + k}, {1, 0}, {2, 0}};
            sku->skuNames = {{0, k == 0 ? QStringLiteral("个") : QStringLiteral("箱")}, {1, QString()}, {2, QString()}};
            sku->unitRate = k == 0 ? 1 : 12;
            sku->price = 3.5 + k;
            sku->cartPrice = sku->price;
            sku->billCostPrice = 0.25; // per piece: every package sells above its cost
            sku->setQty(g % 7 + 1);
            goods->itemList.append(sku);
        }
        bm.goodsList.append(goods);
    }
    bm.refreshTotal();
}

// The form in its tab over a window that shows toasts, its grid holding the bill's rows.
struct FormScene : GoodsBillScene
{
    FormScene() : GoodsBillScene(kType, QSize(kWidth, kHeight), fillBill, true) {}

    // One run of the checks; false when they did not pass (the scene is then wrong).
    bool check(bool toasts)
    {
        const bool passed = QCoro::waitFor(form->desktopCheckData(toasts));
        settle();
        return passed;
    }
};

std::unique_ptr<FormScene> g_form;

FormScene &formScene()
{
    if (!g_form)
        g_form = std::make_unique<FormScene>();
    return *g_form;
}

void runChecks(benchmark::State &state, bool toasts)
{
    FormScene &s = formScene();
    for (auto _ : state) {
        if (!s.check(toasts)) {
            state.SkipWithError("the checks stopped");
            break;
        }
    }
    state.counters["rows"] = double(s.form->gridCtrl().rows().size());
}

void BM_CheckWithToasts(benchmark::State &state)
{
    runChecks(state, true);
}
BENCHMARK(BM_CheckWithToasts)->Unit(benchmark::kMillisecond);

void BM_CheckWithoutToasts(benchmark::State &state)
{
    runChecks(state, false);
}
BENCHMARK(BM_CheckWithoutToasts)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runOffscreenBenchmarks(
        argc, argv,
        [](RatioReporter &reporter) {
            std::printf("\n");
            reporter.ratio("2,000 SKU lines of a sales bill", "checks, with progress toasts / without",
                           "BM_CheckWithToasts", "BM_CheckWithoutToasts", 1.5);
            g_form.reset();
        },
        [] { logInWithoutServer(); });
}
