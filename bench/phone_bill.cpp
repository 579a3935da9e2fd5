// The goods body of the phone bill page, measured in one run with the bills already in memory:
//
// Opening: a draft of 500 lines reaches its first paint in at most 1.5 times a draft of 20 (the
// cards are built only near the view).
// Quantity: after the quantity of one line changed, the bill's totals and the body's redraw up to
// the next paint take at most 1/10 of opening the 500-line draft.
// The ratios are printed after the benchmarks.

#include "bench_firm.h"
#include "offscreen_bench_main.h"

#include "model/bill/bm.h"
#include "model/bill/cart_goods.h"
#include "model/bill/goods_sku.h"
#include "model/firm.h"
#include "pages/bill/info/bill_normal_info.h"
#include "widgets/screen/bill_notifiers.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

namespace {

void setUpFirm()
{
    setUpTwoDecimalFirm();
    Firm::data.userName = QStringLiteral("张三");
    Firm::data.receiptBill = true;
    BillConfigData sale;
    sale.typeId = 4;
    sale.typeName = QStringLiteral("销售单");
    sale.statusName = QStringLiteral("保存,审核,发货");
    sale.shortName = QStringLiteral("销售");
    Firm::billConfigList.insert(4, sale);
}

// A new sales draft for a customer with `lines` lines of distinct goods.
std::unique_ptr<BM> draftOf(int lines)
{
    auto bm = std::make_unique<BM>();
    bm->typeId = 4;
    bm->customer.id = 55;
    bm->customer.name = QStringLiteral("客户乙");
    for (int i = 0; i < lines; ++i) {
        auto goods = std::make_shared<CartGoods>(bm.get());
        goods->id = i + 1;
        goods->name = QStringLiteral("货品%1").arg(i + 1);
        goods->code = QStringLiteral("H%1").arg(i + 1);
        goods->whseId = 1;
        goods->defaultSpecId = 10;
        auto sku = std::make_shared<GoodsSku>(goods.get());
        sku->skuIds = {{0, 10}, {1, 0}, {2, 0}};
        sku->price = 2.5;
        sku->cartPrice = 2.5;
        sku->setQty(1 + i % 5);
        goods->itemList.append(sku);
        bm->goodsList.append(goods);
    }
    bm->refreshTotal();
    return bm;
}

// The page's frame: a phone-sized window holding the body, with the page's three notifiers.
struct Scene
{
    Scene()
    {
        window.resize(390, 760);
        (new QVBoxLayout(&window))->setContentsMargins(0, 0, 0, 0);
        window.show();
        QApplication::processEvents();
    }
    // Builds the body and paints it once it has built its cards.
    BillNormalInfo *open(BM &bm)
    {
        auto *info = new BillNormalInfo(head, body, footer, bm);
        window.layout()->addWidget(info);
        // The cards come on the turn after the body is shown.
        for (int i = 0; i < 3; ++i)
            turnEventLoop();
        benchmark::DoNotOptimize(window.grab());
        return info;
    }

    QWidget window;
    BillHeadProvider head;
    BillBodyProvider body;
    BillFooterProvider footer;
};

Scene &scene()
{
    return sceneOf<Scene>();
}

void openDraft(benchmark::State &state, int lines)
{
    std::unique_ptr<BM> bm = draftOf(lines);
    int built = 0;
    for (auto _ : state) {
        BillNormalInfo *info = scene().open(*bm);
        state.PauseTiming();
        built = info->mainCards() ? info->mainCards()->builtCount() : 0;
        delete info;
        turnEventLoop();
        state.ResumeTiming();
    }
    state.counters["cards"] = built;
}

void BM_OpenDraft20(benchmark::State &state)
{
    openDraft(state, 20);
}
BENCHMARK(BM_OpenDraft20)->Unit(benchmark::kMillisecond);

void BM_OpenDraft500(benchmark::State &state)
{
    openDraft(state, 500);
}
BENCHMARK(BM_OpenDraft500)->Unit(benchmark::kMillisecond);

// The quantity of the first line changes as the card's quantity input would change it: the line,
// the totals, the body's notifier, then the next paint. (The card's own input is measured once the
// card has its quantity input.)
void BM_QuantityRedraw500(benchmark::State &state)
{
    std::unique_ptr<BM> bm = draftOf(500);
    BillNormalInfo *info = scene().open(*bm);
    GoodsSku &sku = *bm->goodsList.first()->itemList.first();
    double qty = 1;
    for (auto _ : state) {
        qty = qty >= 9 ? 1 : qty + 1;
        sku.setQty(qty);
        bm->refreshTotal();
        scene().body.notifyListeners();
        // The window paints what changed on this turn, as it does on screen.
        turnEventLoop();
    }
    delete info;
    QApplication::processEvents();
}
BENCHMARK(BM_QuantityRedraw500)->Unit(benchmark::kMillisecond);

void BM_RefreshTotal500(benchmark::State &state)
{
    std::unique_ptr<BM> bm = draftOf(500);
    for (auto _ : state)
        bm->refreshTotal();
}
BENCHMARK(BM_RefreshTotal500)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runOffscreenBenchmarks(
        argc, argv,
        [](RatioReporter &reporter) {
            reporter.ratio("Opening", "500 lines / 20 lines", "BM_OpenDraft500", "BM_OpenDraft20", 1.5);
            reporter.ratio("Quantity", "redraw after a quantity / opening 500 lines", "BM_QuantityRedraw500",
                           "BM_OpenDraft500", 0.1);
            sceneSlot<Scene>().reset();
        },
        [] { setUpFirm(); });
}
