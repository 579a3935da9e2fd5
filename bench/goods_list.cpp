// The desktop goods list against the cost of what it cannot avoid, measured in the same run:
// - the row maps of a 100-record page with 20 price levels, 20 attribute types and 20 warehouses
//   (`GoodsListForm::rowMaps`) against the records' plain JSON maps (`GoodsListData::toJson`);
//   target: at most 1.5 times;
// - ticking the header box over 10,000 loaded goods (`GoodsListModel::selectLoaded`), and one
//   row's check event with 5,000 of 10,000 rows checked (the checked rows' ids read and
//   `GoodsListModel::selectIds`), each against one pass that collects the same ids into a hash
//   set; target: at most 2 times.
// Ratios are printed after the benchmarks.
#include "entity/base/goods_list_entity.h"
#include "forms/goods/goods_list_form.h"
#include "model/firm.h"
#include "model/goods_list_model.h"
#include "widgets/grid/data_grid/model/data_row.h"
#include "widgets/grid/form_grid_controller.h"

#include "offscreen_bench_main.h"
#include "ratio_reporter.h"

#include <benchmark/benchmark.h>

#include <QSet>

#include <vector>

namespace {

constexpr int kPageRecords = 100;
constexpr int kDynamic = 20; // price levels, attribute types and warehouses each
constexpr int kLoaded = 10000;
constexpr int kChecked = 5000;

void setUpFirm()
{
    Firm::priceLevelList.clear();
    Firm::attrTypeList.clear();
    Firm::warehouseList.clear();
    for (int i = 1; i <= kDynamic; ++i) {
        PriceLevelData level;
        level.id = i;
        level.name = QStringLiteral("价%1").arg(i);
        level.type = i % 3 == 0 ? QStringLiteral("P") : QStringLiteral("S");
        Firm::priceLevelList.append(level);
        AttrTypeData attr;
        attr.id = 100 + i;
        attr.name = QStringLiteral("属性%1").arg(i);
        Firm::attrTypeList.append(attr);
        WhseData whse;
        whse.id = 200 + i;
        whse.name = QStringLiteral("仓%1").arg(i);
        Firm::warehouseList.append(whse);
    }
}

Json recordJson(qint64 id)
{
    Json prices = Json::array(), attrs = Json::array(), stock = Json::array();
    for (int i = 1; i <= kDynamic; ++i) {
        prices.push_back(Json{{"price_id", i}, {"price", 10.5 + i}, {"price_name", "价"}});
        attrs.push_back(Json{{"id", 1000 + i}, {"name", "值" + std::to_string(i)}, {"type_id", 100 + i}});
        stock.push_back(Json{{"whse_id", 200 + i}, {"qty", 3 * i}, {"whse_name", "仓"}});
    }
    return Json{{"id", id},
                {"code", "G" + std::to_string(id)},
                {"name", "货品" + std::to_string(id)},
                {"barcode", "69" + std::to_string(100000 + id)},
                {"status", 1},
                {"create_time", "2026-03-01 10:00:00"},
                {"photo", "goods/1/a.png"},
                {"class_name", "杯具"},
                {"unit_name", "个"},
                {"spec_name", "箱"},
                {"comment", "备注"},
                {"description", "说明"},
                {"stock_qty", 25},
                {"stock_price", 3.5},
                {"price", prices},
                {"attr_list", attrs},
                {"whse_list", stock}};
}

QList<GoodsListData> records(int n)
{
    QList<GoodsListData> out;
    out.reserve(n);
    for (int i = 0; i < n; ++i)
        out.append(*GoodsListData::fromJson(recordJson(i + 1)));
    return out;
}

const QList<GoodsListData> &page()
{
    static const QList<GoodsListData> p = [] {
        setUpFirm();
        return records(kPageRecords);
    }();
    return p;
}

const QList<GoodsListData> &loaded()
{
    static const QList<GoodsListData> l = records(kLoaded);
    return l;
}

// The grid rows of the loaded goods, every other one checked.
const std::vector<DataRowPtr> &gridRows()
{
    static const std::vector<DataRowPtr> rows = [] {
        FormGridController ctrl;
        *ctrl.columns = {DataColumn::make(QStringLiteral("ID"), QStringLiteral("id"), DataColumnType::intType()),
                         DataColumn::make(QStringLiteral("品名"), QStringLiteral("name"), DataColumnType::text())};
        std::vector<DataRowPtr> out;
        out.reserve(kLoaded);
        for (int i = 0; i < kLoaded; ++i) {
            DataRowPtr row = ctrl.buildRow(Json{{"id", i + 1}, {"name", "货品"}}, i + 1);
            row->checked = i % (kLoaded / kChecked) == 0;
            out.push_back(row);
        }
        return out;
    }();
    return rows;
}

const QString kId = QStringLiteral("id");

void BM_PlainJsonMaps(benchmark::State &state)
{
    const QList<GoodsListData> &goods = page();
    for (auto _ : state) {
        QList<Json> maps;
        maps.reserve(goods.size());
        for (const GoodsListData &g : goods)
            maps.append(g.toJson());
        benchmark::DoNotOptimize(maps);
    }
}
BENCHMARK(BM_PlainJsonMaps)->Unit(benchmark::kMicrosecond);

void BM_RowMaps(benchmark::State &state)
{
    const QList<GoodsListData> &goods = page();
    for (auto _ : state) {
        const QList<Json> maps = GoodsListForm::rowMaps(goods, GoodsListForm::rowColumns(true));
        benchmark::DoNotOptimize(maps);
    }
}
BENCHMARK(BM_RowMaps)->Unit(benchmark::kMicrosecond);

void BM_LoadedIdsIntoSet(benchmark::State &state)
{
    const QList<GoodsListData> &goods = loaded();
    for (auto _ : state) {
        QSet<qint64> ids;
        for (const GoodsListData &g : goods)
            ids.insert(g.id.get());
        benchmark::DoNotOptimize(ids);
    }
}
BENCHMARK(BM_LoadedIdsIntoSet)->Unit(benchmark::kMicrosecond);

void BM_HeaderTick(benchmark::State &state)
{
    GoodsListModel model;
    model.goodsList = loaded();
    for (auto _ : state) {
        // The header's event empties the checked goods, then takes every loaded one.
        model.selectedGoods.clear();
        model.selectLoaded();
        benchmark::DoNotOptimize(model.selectedGoods);
    }
}
BENCHMARK(BM_HeaderTick)->Unit(benchmark::kMicrosecond);

void BM_CheckedRowIdsIntoSet(benchmark::State &state)
{
    const std::vector<DataRowPtr> &rows = gridRows();
    for (auto _ : state) {
        QSet<qint64> ids;
        for (const DataRowPtr &row : rows)
            if (row->checked)
                if (const DataCell *cell = row->cell(kId))
                    ids.insert(cell->value().toLongLong());
        benchmark::DoNotOptimize(ids);
    }
}
BENCHMARK(BM_CheckedRowIdsIntoSet)->Unit(benchmark::kMicrosecond);

void BM_RowCheckEvent(benchmark::State &state)
{
    const std::vector<DataRowPtr> &rows = gridRows();
    GoodsListModel model;
    model.appendLoaded(loaded());
    // Each event follows the tick of one row in the middle, on and off in turn.
    DataRow &toggled = *rows[size_t(kLoaded / 2 + 1)];
    for (auto _ : state) {
        toggled.checked = !toggled.checked;
        QList<qint64> ids;
        for (const DataRowPtr &row : rows)
            if (row->checked)
                if (const DataCell *cell = row->cell(kId))
                    ids.append(cell->value().toLongLong());
        model.selectIds(ids);
        benchmark::DoNotOptimize(model.selectedGoods);
    }
    toggled.checked = false;
}
BENCHMARK(BM_RowCheckEvent)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return runOffscreenBenchmarks(argc, argv, [](RatioReporter &reporter) {
        reporter.ratio("100 records, 20 levels, attribute types and warehouses", "BM_RowMaps / BM_PlainJsonMaps",
                       "BM_RowMaps", "BM_PlainJsonMaps", 1.5);
        reporter.ratio("header tick over 10,000 goods", "BM_HeaderTick / BM_LoadedIdsIntoSet", "BM_HeaderTick",
                       "BM_LoadedIdsIntoSet", 2.0);
        reporter.ratio("one row's tick, 5,000 checked", "BM_RowCheckEvent / BM_CheckedRowIdsIntoSet",
                       "BM_RowCheckEvent", "BM_CheckedRowIdsIntoSet", 2.0);
    });
}
