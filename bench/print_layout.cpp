// The layout of a bill's print rows grows with its lines, never faster: a bill ten times as long
// may cost at most twelve times as much (detail table, full grid, wrapping names, totals).
#include "model/bill/bm.h"
#include "model/bill/cart_goods.h"
#include "model/bill/goods_sku.h"
#include "model/firm.h"
#include "model/print_model.h"
#include "util/currency.h"
#include "util/session.h"

#include <benchmark/benchmark.h>
#include <qcoro/qcorotask.h>

#include "print_bench_data.h"
#include "ratio_reporter.h"

#include <QCoreApplication>

#include <map>
#include <memory>

namespace {

// The number and date formats are set twice, in Firm::config here and in the session through
// setUpPrintSession(), with the same values; a change to one has to be made in the other as well.
void setUpFirm()
{
    FirmDataConfig cfg;
    cfg.decimalQty = 2;
    cfg.decimalPrice = 2;
    cfg.decimalTotal = 2;
    cfg.decimalDiscount = 2;
    cfg.dateFormat = QStringLiteral("yyyy-MM-dd");
    cfg.timeFormat = QStringLiteral("HH:mm");
    Firm::config = cfg;
    setUpPrintSession();
    FirmData data;
    data.viewCostPrice = true;
    data.firmId = 1;
    Firm::data = data;
}

PrtTemplateDataRowField column(const QString &key, const QString &title, qint64 flex, const QString &format = {},
                               const QString &style = QStringLiteral("一级明细"))
{
    // The fifth argument of goodsColumn() is the pivot key, so an empty one is passed to reach the
    // style behind it.
    return goodsColumn(key, title, flex, format, {}, style);
}

PrtTemplateData billTemplate()
{
    PrtTemplateDataRowField code;
    code.type = QStringLiteral("field");
    code.entity = QStringLiteral("bill");
    code.key = QStringLiteral("code");
    code.style = QStringLiteral("普通文本");
    code.exValue = QStringLiteral("单号：");
    PrtTemplateDataRow head;
    head.rowType = QStringLiteral("text");
    head.firstRowHeight = 0;
    head.field = {code};

    PrtTemplateDataRow table;
    table.rowType = QStringLiteral("table");
    table.firstRowHeight = 0;
    table.rowTableStyle = 1;
    table.rowTableBorder = 3;
    table.rowTableHideTitle = false;
    table.field = {
        column(QStringLiteral("row_no"), QStringLiteral("序号"), 1),
        column(QStringLiteral("name"), QStringLiteral("货品名称"), 4),
        column(QStringLiteral("qty"), QStringLiteral("数量"), 1, QStringLiteral("qty"), QStringLiteral("二级明细")),
        column(QStringLiteral("price"), QStringLiteral("单价"), 1, QStringLiteral("price"), QStringLiteral("二级明细")),
        column(QStringLiteral("total"), QStringLiteral("金额"), 2, QStringLiteral("total"),
               QStringLiteral("二级明细"))};
    // Of the five columns, qty, price and total carry this style and get the sub-entity; row_no
    // and name keep the default.
    for (PrtTemplateDataRowField &f : table.field)
        if (f.style == QStringLiteral("二级明细"))
            f.subEntity = QStringLiteral("item_list");
    // The cols values "2" and "4" match the positions of the qty and total columns in the field
    // list above, counted from 0.
    TmpDataRowTotal qty;
    qty.cols = QStringLiteral("2");
    qty.entity = QStringLiteral("goods");
    qty.key = QStringLiteral("qty");
    qty.formatType = QStringLiteral("qty");
    TmpDataRowTotal total;
    total.cols = QStringLiteral("4");
    total.entity = QStringLiteral("goods");
    total.key = QStringLiteral("total");
    total.formatType = QStringLiteral("total");
    table.total = QList<TmpDataRowTotal>{qty, total};

    PrtTemplateData t;
    t.id = 1;
    t.pageType = 4; // A4
    t.pageWidth = 210;
    t.row = {head, table};
    return t;
}

// Each goods item is given the bill's raw address. The bill lives on the heap, so that address
// still holds after the unique_ptr is returned and moved into the caller's map.
std::unique_ptr<BM> makeBill(int lines)
{
    auto bm = std::make_unique<BM>();
    bm->id = 7;
    bm->typeId = 4;
    bm->code = QStringLiteral("XS-7");
    for (int i = 0; i < lines; ++i) {
        auto goods = std::make_shared<CartGoods>(bm.get());
        goods->id = 1000 + i;
        // Long enough to wrap onto a second line in its column.
        goods->name = QStringLiteral("货品%1 不锈钢六角螺栓加长型带垫片镀锌款，外贸出口专用规格齐全").arg(i);
        goods->whseId = 1;
        goods->defaultSpecId = 10;
        auto sku = std::make_shared<GoodsSku>(goods.get());
        sku->skuIds = {{0, 10}, {1, 0}, {2, 0}};
        sku->price = 12.5;
        sku->cartPrice = 12.5;
        sku->setQty(2 + i % 5);
        goods->itemList.append(sku);
        bm->goodsList.append(goods);
    }
    bm->refreshTotal();
    return bm;
}

void BM_BuildPrintData(benchmark::State &state)
{
    const int lines = int(state.range(0));
    // The library may call this function several times per argument while it settles the iteration
    // count. The static map builds the bill for each line count once, outside the timed loop, and
    // keeps it until the program ends.
    static std::map<int, std::unique_ptr<BM>> bills;
    std::unique_ptr<BM> &bill = bills[lines];
    if (!bill)
        bill = makeBill(lines);
    PrintModel &model = PrintModel::instance();
    for (auto _ : state) {
        model.initTemplate(billTemplate());
        // Waits for the coroutine to finish, so an iteration covers the whole layout.
        QCoro::waitFor(model.buildPrintData(*bill));
        benchmark::DoNotOptimize(model.printRows.size());
    }
    state.counters["rows"] = double(model.printRows.size());
}
// Each argument becomes part of the run's name, as in BM_BuildPrintData/200, and main() looks the
// runs up by those names.
BENCHMARK(BM_BuildPrintData)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Needed before any benchmark runs, because QCoro::waitFor() spins a Qt event loop.
    QCoreApplication app(argc, argv);
    setUpFirm();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Comes after the run, when both times are known. If 200 lines take 5 ms, 2000 may take up to
    // 60 ms; strictly linear growth would give 50.
    reporter.ratio("buildPrintData, detail table with full grid", "2000 lines / 200 lines", "BM_BuildPrintData/2000",
                   "BM_BuildPrintData/200", 12.0);
    benchmark::Shutdown();
    return reporter.exitCode();
}
