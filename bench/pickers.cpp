// The colour-and-size picker's table against the same table whose stock comes from maps built
// beforehand, measured in the same run, on 60 colours x 40 sizes over 2,400 stock records:
// - the load: stock records in, items built (`initSkuList`), rows made and taken by the grid
//   (target: at most 1.5 times the peer's);
// - a full repaint of the table with every cell in view (target: at most 1.5 times the peer's).
// The peer draws the same two texts per size cell with the same renderer and builds its rows
// through the same `initSkuList`; it only skips the picker's own lookups over the records (first
// record in list order, any package for the cells). Ratios are printed after the benchmarks; on a busy
// machine run with --benchmark_repetitions=6 --benchmark_enable_random_interleaving=true.
#include "forms/bill/goods/bill_select_color_size_form.h"
#include "model/bill/bm.h"
#include "model/bill/cart_goods.h"
#include "model/bill/goods_sku.h"
#include "network/http_utils.h"
#include "util/currency.h"
#include "util/session.h"
#include "widgets/grid/data_grid/helper/grid_scheduler.h"
#include "widgets/grid/data_grid/ui/data_grid.h"
#include "widgets/grid/form_grid.h"

#include "offscreen_bench_main.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QStandardPaths>

#include <qcoro/qcorotask.h>

#include <memory>

namespace {

constexpr int kColors = 60;
constexpr int kSizes = 40;
constexpr qint64 kSpec = 1;
// Room for every column and row of the table, so that a repaint draws every cell.
constexpr int kWidth = 3800;
constexpr int kHeight = 2200;

// Stock records in an order of their own (sizes outermost, colours backwards), so that list
// order is not the table's order; a tenth of them are of another package, which only the cells'
// lookup (any package) finds.
QList<GoodsStockDetailData> stockRecords()
{
    QList<GoodsStockDetailData> out;
    for (int s = kSizes; s >= 1; --s) {
        for (int c = kColors; c >= 1; --c) {
            GoodsStockDetailData r;
            r.specId = (c * s) % 10 == 0 ? 2 : kSpec;
            r.colorId = c;
            r.sizeId = s;
            r.qty = c * 100 + s;
            r.price = 3.5;
            out.append(r);
        }
    }
    return out;
}

struct Goods
{
    BM bm;
    std::shared_ptr<CartGoods> goods = std::make_shared<CartGoods>(&bm);
    QList<GoodsStockDetailData> records = stockRecords();

    Goods()
    {
        bm.typeId = 1;
        goods->id = 1;
        goods->whseId = 1;
        BillGoodsDataSpec spec;
        spec.id = kSpec;
        spec.name = QStringLiteral("件");
        spec.price = 10;
        goods->specList = {spec};
        for (int c = 1; c <= kColors; ++c) {
            BillGoodsDataColor color;
            color.id = c;
            color.name = QStringLiteral("色%1").arg(c);
            goods->colorList.append(color);
        }
        for (int s = 1; s <= kSizes; ++s) {
            BillGoodsDataSize size;
            size.id = s;
            size.name = QStringLiteral("码%1").arg(s);
            goods->sizeList.append(size);
        }
        // A third of the SKUs already have a quantity on the line.
        for (int c = 1; c <= kColors; ++c) {
            for (int s = 1; s <= kSizes; s += 3) {
                GoodsSku *sku = goods->addSku({{0, kSpec}, {2, c}, {1, s}}, {{0, spec.name}, {2, {}}, {1, {}}});
                sku->qty = s;
            }
        }
    }
};

void settle(ManualGridScheduler &clock)
{
    for (int i = 0; i < 3; ++i) {
        clock.endFrame();
        QCoreApplication::processEvents();
    }
}

void repaint(QWidget *w, QImage &image)
{
    QPainter p(&image);
    w->render(&p);
}

// The picker in a window of its own, its stock answered from memory.
struct PickerScene
{
    Goods data;
    ManualGridScheduler clock;
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    BillSelectColorSizeForm *form = nullptr;

    PickerScene()
    {
        window->resize(kWidth, kHeight);
        const QList<GoodsStockDetailData> records = data.records;
        form = new BillSelectColorSizeForm(
            BillSelectColorSizeForm::Params{.goods = data.goods.get(),
                                            .bm = &data.bm,
                                            .scheduler = &clock,
                                            .loadStock = [records](qint64, std::optional<qint64>)
                                                -> QCoro::Task<QList<GoodsStockDetailData>> { co_return records; }},
            window.get());
        form->setGeometry(0, 0, kWidth, kHeight);
        window->show();
        settle(clock);
        while (!form->controller().isInit || form->controller().rows().empty())
            settle(clock);
    }
    void load()
    {
        (void)QCoro::waitFor(form->controller().buildGridData(true));
        settle(clock);
    }
    QWidget *table() const { return form->formGrid(); }
};

// The same table in a window of its own: the picker's columns and renderer, rows through the same
// initSkuList, stock from maps made before counting.
struct PeerScene
{
    Goods data;
    ManualGridScheduler clock;
    QHash<QPair<qint64, qint64>, GoodsStockDetailData> firstOfCell; // (colour, size), any package
    QHash<QPair<qint64, QPair<qint64, qint64>>, GoodsStockDetailData> firstOfSku;
    FormGridController controller;
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    FormGrid *grid = nullptr;

    explicit PeerScene(QSize tableSize)
    {
        for (const GoodsStockDetailData &r : data.records) {
            const QPair<qint64, qint64> cell(r.colorId.value_or(0), r.sizeId.value_or(0));
            if (!firstOfCell.contains(cell))
                firstOfCell.insert(cell, r);
            const QPair<qint64, QPair<qint64, qint64>> sku(r.specId.value_or(0), cell);
            if (!firstOfSku.contains(sku))
                firstOfSku.insert(sku, r);
        }
        window->resize(kWidth, kHeight);
        FormGrid::Params p;
        p.columns = std::make_shared<std::vector<DataColumnPtr>>(
            BillSelectColorSizeForm::tabColumns(*data.goods, data.bm, [this](qint64 colorId, qint64 sizeId) {
                const auto it = firstOfCell.constFind({colorId, sizeId});
                return it == firstOfCell.cend() ? 0.0 : it->qty;
            }));
        p.controller = &controller;
        p.saveConfigKey = QStringLiteral("bench_pickers_peer");
        p.pageSize = BillSelectColorSizeForm::kPageSize;
        p.showSumFooter = true;
        p.scheduler = &clock;
        p.loadGridData = [this](int page, int, std::optional<QString>,
                                std::optional<bool>) -> QCoro::Task<FormGridPage> {
            if (page > 1)
                co_return FormGridPage(QList<Json>{});
            const QList<BillGoodsItem> items =
                BillSelectColorSizeForm::initSkuList(*data.goods, [this](qint64 specId, qint64 colorId, qint64 sizeId) {
                    const auto it = firstOfSku.constFind({specId, {colorId, sizeId}});
                    return it == firstOfSku.cend() ? RetStockInfo{}
                                                   : RetStockInfo{it->qty, it->dualQty, it->orderQty, it->price};
                });
            co_return FormGridPage(BillSelectColorSizeForm::tableRows(items));
        };
        grid = new FormGrid(std::move(p), window.get());
        grid->setGeometry(QRect(QPoint(0, 0), tableSize));
        window->show();
        settle(clock);
        while (!controller.isInit || controller.rows().empty())
            settle(clock);
    }
    void load()
    {
        (void)QCoro::waitFor(controller.buildGridData(true));
        settle(clock);
    }
    QWidget *table() const { return grid; }
};

std::unique_ptr<PickerScene> g_picker;
std::unique_ptr<PeerScene> g_peer;

PickerScene &picker()
{
    if (!g_picker)
        g_picker = std::make_unique<PickerScene>();
    return *g_picker;
}
PeerScene &peer()
{
    if (!g_peer)
        g_peer = std::make_unique<PeerScene>(picker().table()->size());
    return *g_peer;
}

void BM_LoadPicker(benchmark::State &state)
{
    PickerScene &s = picker();
    for (auto _ : state)
        s.load();
    state.counters["rows"] = double(s.form->controller().rows().size());
}
BENCHMARK(BM_LoadPicker)->Unit(benchmark::kMillisecond);

void BM_LoadPeer(benchmark::State &state)
{
    PeerScene &s = peer();
    for (auto _ : state)
        s.load();
    state.counters["rows"] = double(s.controller.rows().size());
}
BENCHMARK(BM_LoadPeer)->Unit(benchmark::kMillisecond);

void BM_RepaintPicker(benchmark::State &state)
{
    PickerScene &s = picker();
    QImage image(s.table()->size(), QImage::Format_ARGB32_Premultiplied);
    repaint(s.table(), image);
    for (auto _ : state)
        repaint(s.table(), image);
}
BENCHMARK(BM_RepaintPicker)->Unit(benchmark::kMillisecond);

void BM_RepaintPeer(benchmark::State &state)
{
    PeerScene &s = peer();
    QImage image(s.table()->size(), QImage::Format_ARGB32_Premultiplied);
    repaint(s.table(), image);
    for (auto _ : state)
        repaint(s.table(), image);
}
BENCHMARK(BM_RepaintPeer)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runOffscreenBenchmarks(
        argc, argv,
        [](RatioReporter &reporter) {
            std::printf("\n");
            reporter.ratio("60 colours x 40 sizes over 2,400 stock records", "load, picker / peer", "BM_LoadPicker",
                           "BM_LoadPeer", 1.5);
            reporter.ratio("60 colours x 40 sizes over 2,400 stock records", "full repaint, picker / peer",
                           "BM_RepaintPicker", "BM_RepaintPeer", 1.5);
            g_picker.reset();
            g_peer.reset();
        },
        [] {
            QStandardPaths::setTestModeEnabled(true);
            // The picker's stock bar asks the server once; here nobody answers on the loopback.
            HttpUtils::instance().setBaseUrl(QStringLiteral("http://127.0.0.1:9/"));
            Session loggedIn;
            FirmConfigValues v;
            v.decimalQty = v.decimalPrice = v.decimalTotal = v.decimalDiscount = 2;
            loggedIn.config = v;
            setSession(std::move(loggedIn));
            (void)Currency::init();
        });
}
