// The goods bill form on a bill of 2,000 SKU lines (100 of them with two batches each), against
// the same grid filled directly with the same row maps, measured in the same run:
// - opening: the form's main grid rebuilt from the bill (rows made from the lines, taken by the
//   grid and painted) against the peer grid taking the ready row maps and painting them (target:
//   at most 2 times the peer's);
// - a quantity edit: one quantity cell submitted through the grid's callback, the line changed and
//   its row rewritten, then painted (target: under 1/20 of the opening).
// Ratios are printed after the benchmarks; on a busy machine run with --benchmark_repetitions=6
// --benchmark_enable_random_interleaving=true.
#include "forms/bill/common/goods_bill_columns.h"
#include "goods_bill_scene.h"
#include "model/bill/bm.h"
#include "model/bill/cart_goods.h"
#include "model/bill/goods_batch.h"
#include "model/bill/goods_sku.h"
#include "model/firm.h"
#include "network/http_utils.h"
#include "util/currency.h"
#include "util/env.h"
#include "util/session.h"
#include "widgets/grid/data_grid/ui/data_grid.h"
#include "widgets/grid/form_grid.h"
#include "widgets/route/form_tab_controller.h"
#include "widgets/route/routes.h"

#include "offscreen_bench_main.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QStandardPaths>

#include <qcoro/qcorotask.h>

#include <memory>

namespace {

constexpr int kGoods = 1000;
constexpr int kSkusPerGoods = 2;
constexpr int kBatchedSkus = 100;
constexpr qint64 kType = 9;
constexpr int kWidth = 1600;
constexpr int kHeight = 900;

void repaint(QWidget *w, QImage &image)
{
    QPainter p(&image);
    w->render(&p);
}

// 1,000 goods of two packages each; every twentieth SKU line holds two batches.
void fillBill(BM &bm)
{
    bm.goodsList.clear();
    int skuCount = 0;
    for (int g = 1; g <= kGoods; ++g) {
        auto goods = std::make_shared<CartGoods>(&bm);
        goods->id = g;
        goods->name = QStringLiteral("货品%1").arg(g);
        goods->code = QStringLiteral("G%1").arg(g, 5, 10, QLatin1Char('0'));
        goods->defaultSpecId = 10;
        goods->whseId = 1;
        for (int k = 0; k < kSkusPerGoods; ++k) {
            auto sku = std::make_shared<GoodsSku>(goods.get());
            sku->skuIds = {{0, 10 + k}, {1, 0}, {2, 0}};
            sku->skuNames = {{0, k == 0 ? QStringLiteral("个") : QStringLiteral("箱")}, {1, QString()}, {2, QString()}};
            sku->unitRate = k == 0 ? 1 : 12;
            sku->price = 3.5 + k;
            sku->cartPrice = sku->price;
            sku->setQty(g % 7 + 1);
            if (++skuCount % (kGoods * kSkusPerGoods / kBatchedSkus) == 0) {
                for (int b = 1; b <= 2; ++b) {
                    auto batch = std::make_shared<GoodsBatch>(sku.get());
                    batch->id = b;
                    batch->code = QStringLiteral("P%1-%2").arg(g).arg(b);
                    batch->qty = b;
                    sku->batchs.append(batch);
                }
            }
            goods->itemList.append(sku);
        }
        bm.goodsList.append(goods);
    }
    bm.refreshTotal();
}

// The form in its tab, its bill filled once it has started.
struct FormScene : GoodsBillScene
{
    FormScene() : GoodsBillScene(kType, QSize(kWidth, kHeight), fillBill, false) {}
    QWidget *table() const { return form->mainGrid(); }
};

// The same grid (the same column table, key and switches) taking the rows the form makes, made
// before counting.
struct PeerScene
{
    BM bm;
    QList<Json> rows;
    FormGridController controller;
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    FormGrid *grid = nullptr;

    explicit PeerScene(GoodsBillForm &form, QSize tableSize)
    {
        bm.typeId = kType;
        rows = form.getGridList(form.gridCtrl(), false);
        window->resize(kWidth, kHeight);
        FormGrid::Params p;
        p.columns =
            std::make_shared<std::vector<DataColumnPtr>>(getGoodsBillColumns(kType, std::nullopt, QStringLiteral("0")));
        p.controller = &controller;
        p.saveConfigKey = QStringLiteral("bench_goods_bill_peer");
        p.pageSize = 0;
        p.actionColumns = {ActionColumn::del, ActionColumn::number};
        p.showSumFooter = true;
        p.totalLabel = QString();
        p.loadGridData = [this](int, int, std::optional<QString>, std::optional<bool>) -> QCoro::Task<FormGridPage> {
            co_return FormGridPage(rows);
        };
        grid = new FormGrid(std::move(p), window.get());
        grid->setGeometry(QRect(QPoint(0, 0), tableSize));
        window->show();
        while (!controller.isInit || controller.rows().empty())
            settle();
    }
    void load()
    {
        (void)QCoro::waitFor(controller.buildGridData(true));
        settle();
    }
    QWidget *table() const { return grid; }
};

std::unique_ptr<FormScene> g_form;
std::unique_ptr<PeerScene> g_peer;

FormScene &formScene()
{
    if (!g_form)
        g_form = std::make_unique<FormScene>();
    return *g_form;
}
PeerScene &peerScene()
{
    if (!g_peer)
        g_peer = std::make_unique<PeerScene>(*formScene().form, formScene().table()->size());
    return *g_peer;
}

void BM_OpenGoodsBill(benchmark::State &state)
{
    FormScene &s = formScene();
    QImage image(s.table()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        s.open();
        repaint(s.table(), image);
    }
    state.counters["rows"] = double(s.form->gridCtrl().rows().size());
}
BENCHMARK(BM_OpenGoodsBill)->Unit(benchmark::kMillisecond);

void BM_FillPeerGrid(benchmark::State &state)
{
    PeerScene &s = peerScene();
    QImage image(s.table()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        s.load();
        repaint(s.table(), image);
    }
    state.counters["rows"] = double(s.controller.rows().size());
}
BENCHMARK(BM_FillPeerGrid)->Unit(benchmark::kMillisecond);

// A quantity typed into the row of a SKU line in the middle of the bill and submitted.
void BM_EditQuantity(benchmark::State &state)
{
    FormScene &s = formScene();
    FormGridController &ctrl = s.form->gridCtrl();
    QImage image(s.table()->size(), QImage::Format_ARGB32_Premultiplied);
    DataGridStateManager *sm = s.form->mainGrid()->grid()->stateManager();
    DataColumnPtr qty;
    for (const DataColumnPtr &c : *ctrl.columns)
        if (c->field == QStringLiteral("sku_qty"))
            qty = c;
    int round = 0;
    for (auto _ : state) {
        const DataRowPtr row = ctrl.rows()[ctrl.rows().size() / 2];
        DataCell *cell = row->cell(QStringLiteral("sku_qty"));
        const QVariant value = QString::number(5 + (++round % 3));
        cell->setValue(value);
        sm->gridState().callbacks().onCellSubmitted(DataGridOnCellSubmittedEvent{qty, row, cell, value});
        settle();
        repaint(s.table(), image);
    }
}
BENCHMARK(BM_EditQuantity)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runOffscreenBenchmarks(
        argc, argv,
        [](RatioReporter &reporter) {
            std::printf("\n");
            reporter.ratio("2,000 SKU lines, 100 with batches", "opening, form / direct fill", "BM_OpenGoodsBill",
                           "BM_FillPeerGrid", 2.0);
            reporter.ratio("2,000 SKU lines, 100 with batches", "quantity edit / opening", "BM_EditQuantity",
                           "BM_OpenGoodsBill", 1.0 / 20);
            g_peer.reset();
            g_form.reset();
        },
        [] { logInWithoutServer(); });
}
