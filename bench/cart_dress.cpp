// The colour-by-size entry page on goods of 30 colours x 20 sizes, with 600 stock records and 600
// SKU lines, every colour unfolded, in a phone-sized scrolling sheet, measured in one run:
// - Plus: one "+" on a size, pressed as a tap: the SKU line changes, the line notifies, the page
//   reads its stock and quantities again from the goods line and draws, then the window paints;
// - Peer: the same change of the SKU line without the page told, its records filled from (colour,
//   size) maps made beforehand instead of from the goods line, then the same drawing and paint.
// Target: Plus at most 2 times Peer. The ratio is printed after the benchmarks; on a busy machine
// run with --benchmark_repetitions=6 --benchmark_enable_random_interleaving=true.
#include "bench_firm.h"
#include "offscreen_bench_main.h"

#include "model/bill/bill_edit.h"
#include "model/bill/bm.h"
#include "model/bill/cart_goods.h"
#include "model/bill/goods_sku.h"
#include "model/firm.h"
#include "pages/bill/cart/cart_dress.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/editor/qty_editor.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QHash>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>
#include <utility>

namespace {

constexpr int kColors = 30;
constexpr int kSizes = 20;
constexpr qint64 kSpec = 1;

void setUpFirm()
{
    setUpTwoDecimalFirm();
    Firm::data.tradeId = 1;
}

qint64 colorId(int c)
{
    return 100 + c;
}
qint64 sizeId(int s)
{
    return 200 + s;
}

// A tap as the finger gives it: press and release on the same point.
void tapOn(QWidget *w)
{
    const QPointF at = QRectF(w->rect()).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, {});
    QApplication::sendEvent(w, &release);
}

// A sales draft with the goods line: stock records and SKU lines in an order of their own (sizes
// outermost, colours backwards), so that list order is not the page's order.
struct Scene
{
    Scene()
    {
        bm.typeId = 4;
        goods->id = 1;
        goods->whseId = 1;
        BillGoodsDataSpec spec;
        spec.id = kSpec;
        spec.name = QStringLiteral("件");
        spec.price = 10;
        spec.unitRate = 1;
        goods->specList = {spec};
        goods->defaultSpecId = kSpec;
        for (int c = 0; c < kColors; ++c) {
            BillGoodsDataColor color;
            color.id = colorId(c);
            color.name = QStringLiteral("颜色%1").arg(c + 1);
            goods->colorList.append(color);
        }
        for (int s = 0; s < kSizes; ++s) {
            BillGoodsDataSize size;
            size.id = sizeId(s);
            size.name = QStringLiteral("尺码%1").arg(s + 1);
            goods->sizeList.append(size);
        }
        for (int s = kSizes - 1; s >= 0; --s) {
            for (int c = kColors - 1; c >= 0; --c) {
                BillGoodsDataStock r;
                r.specId = kSpec;
                r.colorId = colorId(c);
                r.sizeId = sizeId(s);
                r.qty = 1000 + c * 10 + s;
                goods->stockList.append(r);
                auto sku = std::make_shared<GoodsSku>(goods.get());
                sku->skuIds = {{0, kSpec}, {1, sizeId(s)}, {2, colorId(c)}};
                sku->skuNames = {{0, spec.name}, {1, goods->sizeList.at(s).name}, {2, goods->colorList.at(c).name}};
                sku->price = sku->cartPrice = 10;
                sku->setQty(1 + (c + s) % 4);
                goods->itemList.append(sku);
            }
        }
        bm.goodsList.append(goods);
        goods->refreshTotal();

        window.resize(390, 760);
        auto *column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        page = new CartDress(*goods, bm);
        MousePanScrollViewOptions options;
        options.shrinkWrap = true;
        column->addWidget(new MousePanScrollView(page, options));
        // Every colour unfolded: the page draws all 600 sizes.
        for (VColorItem &item : page->colorItems())
            item.expanded = true;
        page->redraw();
        window.show();
        for (int i = 0; i < 3; ++i)
            turnEventLoop();
        window.repaint();
    }

    BM bm;
    std::shared_ptr<CartGoods> goods = std::make_shared<CartGoods>(&bm);
    QWidget window;
    CartDress *page = nullptr;
};

Scene &scene()
{
    return sceneOf<Scene>();
}

void BM_DressPlus(benchmark::State &state)
{
    Scene &s = scene();
    for (auto _ : state) {
        // The size's editor is looked up anew: a change may draw it anew.
        tapOn(s.page->colorBlocks().first()->sizeEditor(0)->plusButton());
        s.window.repaint();
        turnEventLoop();
    }
    state.counters["skuLines"] = double(s.goods->itemList.size());
}
BENCHMARK(BM_DressPlus)->Unit(benchmark::kMillisecond);

void BM_DressPeer(benchmark::State &state)
{
    Scene &s = scene();
    // The figures of every colour and size, read once.
    QHash<std::pair<qint64, qint64>, double> stock;
    QHash<std::pair<qint64, qint64>, double> qty;
    for (const BillGoodsDataStock &r : s.goods->stockList)
        stock.insert({*r.colorId, *r.sizeId}, r.qty);
    for (const auto &sku : s.goods->itemList)
        qty.insert({sku->skuId(2).value_or(0), sku->skuId(1).value_or(0)}, sku->qty);
    const std::pair<qint64, qint64> first{colorId(0), sizeId(0)};
    for (auto _ : state) {
        // The same change of the SKU line, the page not told of it.
        {
            const QSignalBlocker quiet(s.bm.notifier());
            s.page->colorBlocks().first()->updateSizeQty(0, 1);
        }
        qty[first] += 1;
        for (VColorItem &color : s.page->colorItems()) {
            color.qty = 0;
            color.stock = 0;
            for (GoodsSizeItem &size : color.sizes) {
                const std::pair<qint64, qint64> key{color.id, size.id};
                size.stock = stock.value(key);
                size.qty = qty.value(key);
                size.diffQty = *size.qty - size.stock;
                color.qty += *size.qty;
                color.stock += size.stock;
            }
            color.hands = roundTo(color.qty / color.sizes.size(), 0);
        }
        s.page->redraw();
        s.window.repaint();
        turnEventLoop();
    }
}
BENCHMARK(BM_DressPeer)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runOffscreenBenchmarks(
        argc, argv,
        [](RatioReporter &reporter) {
            reporter.ratio("Plus", "a \"+\" with refresh and repaint / the repaint from maps", "BM_DressPlus",
                           "BM_DressPeer", 2.0);
            sceneSlot<Scene>().reset();
        },
        [] { setUpFirm(); });
}
