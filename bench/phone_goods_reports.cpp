// The phone goods sales and purchase totals pages, measured in one run; the ratios are printed
// after the benchmarks.
//
// Paging: with 5,000 goods rows loaded (250 pages of 20), appending page 251 costs at most 1.5
// times loading page 1, so the work of a page does not grow with the rows already there.
//
// Export: the purchase export of 5,000 rows (the sheet built from the rows and the last answer,
// then written) costs at most 1.5 times writing that same sheet bare with
// ExcelModel::writeWorkbook.

#include "bench_firm.h"
#include "offscreen_bench_main.h"
#include "page_load_timing.h"

#include "model/excel_model.h"
#include "model/firm.h"
#include "pages/report/goods/goods_pur_list_page.h"
#include "pages/report/goods/goods_sale_list_page.h"
#include "util/env.h"

#include <QApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>
#include <memory>
#include <qcoro/qcorotask.h>

namespace {

constexpr int kHeldRows = 5000;

Json goodsRow(int i, bool sales)
{
    Json row{{"id", i + 1},
             {"code", QStringLiteral("G%1").arg(i + 1, 5, 10, QLatin1Char('0')).toStdString()},
             {"name", QStringLiteral("保温杯 %1 号").arg(i % 97).toStdString()},
             {"photo", ""},
             {"unit_name", "个"},
             {"count", 1 + i % 9},
             {"qty", 2.0 + i % 13},
             {"price", 12.5 + i % 7},
             {"total", (2.0 + i % 13) * (12.5 + i % 7)}};
    if (sales)
        row["profit"] = 3.25 * (i % 11) - 4;
    return row;
}

// A sales page whose pages are made here, so that only the page's own work is measured.
class BenchSalesPage : public GoodsSaleListPage
{
public:
    std::optional<Json> nextAnswer;

protected:
    QCoro::Task<std::optional<Json>> fetchPage(int, GoodsListQuery) override { co_return nextAnswer; }
};

Json pageFrom(int first)
{
    Json ls = Json::array();
    for (int i = 0; i < GoodsTotalPageBase::kPageSize; ++i)
        ls.push_back(goodsRow(first + i, true));
    return Json{{"count", 900}, {"ls", std::move(ls)}, {"qty", 4200}, {"total", 51234.5}, {"profit", 812.25}};
}

// The sales page in a phone-sized window; `Held` rows are in before the pages measured.
template <int Held> struct PagingScene
{
    PagingScene()
    {
        ENV::desktopMode = false;
        window.resize(390, 760);
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        page = new BenchSalesPage;
        page->nextAnswer = pageFrom(0);
        layout->addWidget(page);
        window.show();
        for (int i = 0; i < 20; ++i)
            turnEventLoop();
        // The held rows come in page by page, as a reader scrolling down would have them.
        while (int(page->rows().size()) < Held) {
            page->nextAnswer = pageFrom(int(page->rows().size()));
            QCoro::waitFor(page->loadData(false));
            turnEventLoop();
        }
        // Whatever the last pages left to lay out or paint is done before the runs.
        for (int i = 0; i < 20; ++i)
            turnEventLoop();
    }

    QWidget window;
    BenchSalesPage *page = nullptr;
};

// Page 1 as a reload each iteration; with rows held, the next page appended each iteration.
template <int Held> void loadPage(benchmark::State &state)
{
    auto &sc = sceneOf<PagingScene<Held>>();
    timePageLoads(
        state, [&] { sc.page->nextAnswer = pageFrom(Held == 0 ? 0 : int(sc.page->rows().size())); },
        [&] { QCoro::waitFor(sc.page->loadData(Held == 0)); });
    if (Held > 0 && sc.page->rows().size() < Held + GoodsTotalPageBase::kPageSize)
        state.SkipWithError("no page was appended");
    state.counters["rows"] = double(sc.page->rows().size());
}

void BM_GoodsSalesFirstPage(benchmark::State &state)
{
    loadPage<0>(state);
}
BENCHMARK(BM_GoodsSalesFirstPage)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_GoodsSalesPage251(benchmark::State &state)
{
    loadPage<kHeldRows>(state);
}
BENCHMARK(BM_GoodsSalesPage251)->Unit(benchmark::kMillisecond)->Iterations(10);

struct ExportScene
{
    ExportScene()
    {
        for (int i = 0; i < kHeldRows; ++i)
            rows.append(goodsRow(i, false));
        answer = Json{{"count", 900}, {"qty", 42000}, {"total", 512345.5}};
        sheet = GoodsPurListPage::sheetRows(rows, answer, period, true);
    }
    QList<Json> rows;
    std::optional<Json> answer;
    QString period = QStringLiteral("(2026-03-04 至 2026-03-04)");
    QList<ExcelRow> sheet;
    QTemporaryDir dir;
};

void BM_PurchaseExport5000(benchmark::State &state)
{
    auto &sc = sceneOf<ExportScene>();
    const QString path = sc.dir.filePath(QStringLiteral("export.xlsx"));
    for (auto _ : state) {
        const QList<ExcelRow> sheet = GoodsPurListPage::sheetRows(sc.rows, sc.answer, sc.period, true);
        if (!ExcelModel::writeWorkbook(path, sheet)) {
            state.SkipWithError("the workbook was not written");
            return;
        }
    }
}
BENCHMARK(BM_PurchaseExport5000)->Unit(benchmark::kMillisecond);

void BM_WriteWorkbook5000(benchmark::State &state)
{
    auto &sc = sceneOf<ExportScene>();
    const QString path = sc.dir.filePath(QStringLiteral("bare.xlsx"));
    for (auto _ : state) {
        if (!ExcelModel::writeWorkbook(path, sc.sheet)) {
            state.SkipWithError("the workbook was not written");
            return;
        }
    }
}
BENCHMARK(BM_WriteWorkbook5000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runOffscreenBenchmarks(
        argc, argv,
        [](RatioReporter &reporter) {
            reporter.ratio("Goods totals", "page 251 after 5,000 rows / page 1", "BM_GoodsSalesPage251/iterations:10",
                           "BM_GoodsSalesFirstPage/iterations:10", 1.5);
            reporter.ratio("Goods totals", "purchase export of 5,000 rows / the bare workbook write",
                           "BM_PurchaseExport5000", "BM_WriteWorkbook5000", 1.5);
            sceneSlot<PagingScene<0>>().reset();
            sceneSlot<PagingScene<kHeldRows>>().reset();
            sceneSlot<ExportScene>().reset();
        },
        [] {
            QStandardPaths::setTestModeEnabled(true);
            setUpTwoDecimalFirm();
        });
}
