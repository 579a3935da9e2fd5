// The goods editor's opening stock on a large goods: 5 used packages, 40 colours and 30 sizes
// (6,000 SKUs), 20 warehouses and 6,000 opening entries. Prints after the benchmarks:
//   - the section's rebuild on "updateInitStockWidget" (the matrix built from the model and its
//     total worked out) against building the row keys and a key -> quantity hash bare
//     (target: at most 2);
//   - a repaint of the page's viewport over the open matrix at 6,000 rows against the same
//     repaint at 60 rows (target: at most 1.5): the matrix draws only the rows on screen.
#include "model/firm.h"
#include "model/goods_info_model.h"
#include "pages/base/goods/init_goods_stock_widget.h"
#include "util/state_notify.h"
#include "widgets/grid/grid_editor.h"

#include "offscreen_bench_main.h"
#include "print_bench_data.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QHash>
#include <QImage>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

constexpr int kPackages = 5;
constexpr int kColors = 40;
constexpr int kSizes = 30;
constexpr int kWarehouses = 20;
constexpr qint64 kFirstPackage = 1000;
constexpr qint64 kFirstColor = 2000;
constexpr qint64 kFirstSize = 3000;
constexpr qint64 kFirstWarehouse = 10;

void setUpFirm()
{
    setUpPrintSession();
    FirmDataConfig cfg;
    cfg.decimalQty = 2;
    cfg.decimalPrice = 2;
    Firm::config = cfg;
    Firm::warehouseList.clear();
    for (int w = 0; w < kWarehouses; ++w) {
        WhseData whse;
        whse.id = kFirstWarehouse + w;
        whse.name = QStringLiteral("仓库%1").arg(w + 1);
        Firm::warehouseList.append(whse);
    }
}

QList<SkuGroupDataSkuList> skuValues(qint64 firstId, int count, const QString &prefix)
{
    QList<SkuGroupDataSkuList> out;
    for (int i = 0; i < count; ++i) {
        SkuGroupDataSkuList v;
        v.id = firstId + i;
        v.name = prefix + QString::number(i + 1);
        v.select = true;
        out.append(v);
    }
    return out;
}

// A goods of packages x colours x sizes SKUs with one opening entry per SKU, spread over the
// warehouses.
std::unique_ptr<GoodsInfoModel> makeGoods(int colors, int sizes)
{
    auto model = std::make_unique<GoodsInfoModel>();
    UnitData unit;
    unit.id = 1;
    unit.name = QStringLiteral("件");
    unit.unitType = 3;
    unit.defaultSpecId = kFirstPackage;
    const double rates[kPackages] = {1, 6, 12, 24, 48};
    for (int p = 0; p < kPackages; ++p) {
        UnitDataSpecList spec;
        spec.id = kFirstPackage + p;
        spec.name = QStringLiteral("规格%1").arg(p + 1);
        spec.unitRate = rates[p];
        spec.select = true;
        unit.specList.append(spec);
    }
    model->setSelectUnit(unit);
    model->setGoodsSku(2, skuValues(kFirstColor, colors, QStringLiteral("颜色")));
    model->setGoodsSku(1, skuValues(kFirstSize, sizes, QStringLiteral("尺码")));
    int n = 0;
    for (int p = 0; p < kPackages; ++p)
        for (int c = 0; c < colors; ++c)
            for (int s = 0; s < sizes; ++s, ++n) {
                GoodsInfoDataIniStock e;
                e.id = n + 1;
                e.whseId = kFirstWarehouse + n % kWarehouses;
                e.specId = kFirstPackage + p;
                e.colorId = kFirstColor + c;
                e.sizeId = kFirstSize + s;
                e.qty = 1 + n % 7;
                model->iniStockList.append(e);
            }
    return model;
}

// The section placed as the page places it: inside the page's vertical scroll view.
struct Scene
{
    std::unique_ptr<GoodsInfoModel> model;
    GridEditorController stock;
    std::unique_ptr<QScrollArea> page = std::make_unique<QScrollArea>();
    InitGoodsStockWidget *section = nullptr;

    Scene(int colors, int sizes) : model(makeGoods(colors, sizes))
    {
        stock.buildStockData(*model);
        page->resize(800, 600);
        page->setWidgetResizable(true);
        auto *body = new QWidget;
        auto *column = new QVBoxLayout(body);
        section = new InitGoodsStockWidget(*model, stock);
        column->addWidget(section);
        column->addStretch(1);
        page->setWidget(body);
        page->show();
        QApplication::setActiveWindow(page.get());
        settle();
    }
    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
};

void BM_StockRebuildOnEvent(benchmark::State &state)
{
    Scene scene(kColors, kSizes);
    const QString event = InitGoodsStockWidget::kUpdateEvent.toString();
    for (auto _ : state) {
        StateNotify::inst().publish(event);
        benchmark::DoNotOptimize(scene.section->total());
        state.PauseTiming();
        QCoreApplication::sendPostedEvents(); // the widgets the redraw let go of
        state.ResumeTiming();
    }
    if (scene.stock.rows.size() != 1 + kPackages * kColors * kSizes || scene.section->singleMode())
        state.SkipWithError("the section did not rebuild the matrix of 6,000 SKUs");
}

void BM_BareKeysAndHash(benchmark::State &state)
{
    const std::unique_ptr<GoodsInfoModel> model = makeGoods(kColors, kSizes);
    const QChar comma(u',');
    for (auto _ : state) {
        QStringList keys;
        keys.reserve(kPackages * kColors * kSizes);
        for (int p = 0; p < kPackages; ++p)
            for (int c = 0; c < kColors; ++c)
                for (int s = 0; s < kSizes; ++s)
                    keys.append(QString::number(kFirstPackage + p) + comma + QString::number(kFirstColor + c) + comma +
                                QString::number(kFirstSize + s));
        QHash<QString, double> qty;
        qty.reserve(model->iniStockList.size());
        for (const GoodsInfoDataIniStock &e : model->iniStockList)
            qty.insert(QString::number(e.specId.get()) + comma + QString::number(e.colorId.get()) + comma +
                           QString::number(e.sizeId.get()),
                       e.qty);
        benchmark::DoNotOptimize(keys.data());
        benchmark::DoNotOptimize(qty.size());
    }
}

// Counts the paints a widget gets.
struct PaintCount : QObject
{
    explicit PaintCount(QWidget *w) { w->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *e) override
    {
        count += e->type() == QEvent::Paint;
        return false;
    }
    int count = 0;
};

// The page's viewport over the middle of the open matrix, drawn into a picture of its size, which
// paints it and every child under it as a repaint does; 60 rows are 5 packages by 12 colours.
void BM_GridViewportRepaint(benchmark::State &state)
{
    const int rows = int(state.range(0));
    Scene scene(rows / kPackages / (rows > 60 ? kSizes : 1), rows > 60 ? kSizes : 1);
    scene.section->setExpanded(true);
    Scene::settle();
    GridEditor *grid = scene.section->grid();
    if (!grid || scene.stock.rows.size() != rows + 1) {
        state.SkipWithError("the matrix did not open");
        return;
    }
    QScrollBar *bar = scene.page->verticalScrollBar();
    bar->setValue(grid->mapTo(scene.page->widget(), QPoint(0, grid->height() / 2)).y());
    Scene::settle();
    QWidget *viewport = scene.page->viewport();
    PaintCount painted(grid->body());
    QImage canvas(viewport->size(), QImage::Format_ARGB32_Premultiplied);
    viewport->render(&canvas);
    if (painted.count == 0) {
        state.SkipWithError("the repaint did not reach the matrix");
        return;
    }
    for (auto _ : state)
        viewport->render(&canvas);
}

} // namespace

BENCHMARK(BM_StockRebuildOnEvent)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareKeysAndHash)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GridViewportRepaint)->Arg(60)->Arg(6000)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    return runOffscreenBenchmarks(
        argc, argv,
        [](RatioReporter &reporter) {
            std::printf("\n");
            reporter.ratio("opening stock of 6,000 SKUs", "rebuild on the event / bare keys and hash",
                           "BM_StockRebuildOnEvent", "BM_BareKeysAndHash", 2.0);
            reporter.ratio("open stock matrix", "viewport repaint at 6,000 rows / at 60 rows",
                           "BM_GridViewportRepaint/6000", "BM_GridViewportRepaint/60", 1.5);
        },
        [] { setUpFirm(); });
}
