// The money block of a receipt with 1,000 open bills of the partner, measured in one run:
//
// Typed amount: an amount typed for an account (the allocation over the open bills, the recount
// and the block's redraw up to the next paint) takes at most 1.5 times repainting the block alone.
// The ratio is printed after the benchmarks.

#include "bench_firm.h"
#include "offscreen_bench_main.h"

#include "model/bill/bill_subject.h"
#include "model/bill/bm.h"
#include "model/firm.h"
#include "pages/bill/info/bill_cash_list.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

namespace {

void setUpFirm()
{
    setUpTwoDecimalFirm();
    Firm::data.userName = QStringLiteral("张三");
    Firm::data.receiptBill = true;
}

std::unique_ptr<BM> receiptOf(int openBills)
{
    auto bm = std::make_unique<BM>();
    bm->typeId = 14;
    bm->customer.id = 55;
    bm->cash().findAddItem(QStringLiteral("1001"), 0, std::nullopt, std::nullopt, 0.0, QStringLiteral("现金"));
    bm->cash().refreshMoney();
    for (int i = 0; i < openBills; ++i) {
        TpAcntBillData b;
        b.id = i + 1;
        b.typeId = 4;
        b.code = QStringLiteral("XS%1").arg(i + 1);
        b.shopName = QStringLiteral("总店");
        b.date = QStringLiteral("2026-02-%1 10:00:00").arg(1 + i % 28, 2, 10, QLatin1Char('0'));
        b.finalTotal = 50.30 + i % 7;
        b.cashMoney = 20.10;
        bm->writeOffBills.append(b);
    }
    return bm;
}

// A phone-sized window scrolling the block, as the receipt page holds it.
struct Scene
{
    Scene() : bm(receiptOf(1000))
    {
        window.resize(390, 760);
        auto *scroll = new QScrollArea(&window);
        scroll->setWidgetResizable(true);
        (new QVBoxLayout(&window))->addWidget(scroll);
        block = new BillCashList(*bm);
        scroll->setWidget(block);
        window.show();
        turnEventLoop();
    }
    void paint()
    {
        turnEventLoop();
        benchmark::DoNotOptimize(window.grab());
    }

    std::unique_ptr<BM> bm;
    QWidget window;
    BillCashList *block = nullptr;
};

Scene &scene()
{
    return sceneOf<Scene>();
}

void BM_RepaintCard1000(benchmark::State &state)
{
    Scene &s = scene();
    for (auto _ : state) {
        s.block->redraw();
        s.paint();
    }
}
BENCHMARK(BM_RepaintCard1000)->Unit(benchmark::kMillisecond);

void BM_TypedAmount1000(benchmark::State &state)
{
    Scene &s = scene();
    int n = 0;
    for (auto _ : state) {
        s.block->applyAccountAmount(0, QString::number(1000 + (n++ % 50) * 10));
        s.paint();
    }
    state.counters["written"] = s.block->writeCount();
}
BENCHMARK(BM_TypedAmount1000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runOffscreenBenchmarks(
        argc, argv,
        [](RatioReporter &reporter) {
            reporter.ratio("Typed amount", "allocation, recount and repaint / repainting the block",
                           "BM_TypedAmount1000", "BM_RepaintCard1000", 1.5);
            sceneSlot<Scene>().reset();
        },
        [] { setUpFirm(); });
}
