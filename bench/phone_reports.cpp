// The phone report pages, measured in one run; the ratios are printed after the benchmarks.
//
// Stock detail, all warehouses: merging the lines of 20 warehouses of 500 lines each costs at
// most 1.5 times one copy of those 10,000 lines through their JSON form (the copy the merge makes
// of every line it keeps). Two shapes: every warehouse holds the same 500 SKUs (most lines merge)
// and every warehouse holds SKUs of its own (no line merges).
//
// Ledger: appending a page of 30 lines to the account ledger scrolled to its end with 5,000 lines
// held (page 168), and with 10,000, costs at most 1.5 times appending the first page, so the work
// of a page does not grow with the lines already there; nor do the heap blocks it is handed (at
// most 1.5 times the first page's after 10,000 lines).

#include "heap_accounting.h"
#include "offscreen_bench_main.h"
#include "page_load_timing.h"

#include "model/firm.h"
#include "pages/report/finance/finance_detail_page.h"
#include "pages/report/stock/stock_query_info_page.h"
#include "util/env.h"

#include <QApplication>
#include <QScrollBar>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>
#include <memory>
#include <qcoro/qcorotask.h>

namespace stock_merge_bench {

constexpr int kWarehouses = 20;
constexpr int kLines = 500;

struct Scene
{
    StockInfoData shared;   // the same SKUs in every warehouse
    StockInfoData distinct; // each warehouse its own SKUs
    QList<Json> units;
};

inline Scene *&scene()
{
    static Scene *s = nullptr;
    return s;
}

inline StockInfoData record(bool shared)
{
    Json whses = Json::array();
    for (int w = 0; w < kWarehouses; ++w) {
        Json detail = Json::array();
        for (int l = 0; l < kLines; ++l) {
            const int sku = shared ? l : w * kLines + l;
            detail.push_back({{"id", w * kLines + l + 1},
                              {"goods_id", 1},
                              {"whse_id", w + 1},
                              {"spec_id", 10 + sku % 5},
                              {"spec_name", "盒"},
                              {"color_id", 1 + (sku / 5) % 20},
                              {"color_name", QStringLiteral("色%1").arg((sku / 5) % 20).toStdString()},
                              {"size_id", 1 + sku / 100},
                              {"size_name", QStringLiteral("码%1").arg(sku / 100).toStdString()},
                              {"unit_name", "个"},
                              {"qty", 12 + w},
                              {"order_qty", 3},
                              {"dual_qty", 1},
                              {"price", 2.5},
                              {"total", 2.5 * (12 + w)},
                              {"spec_qty_str", "1箱2个"},
                              {"spec_rate_str", "1*10"}});
        }
        whses.push_back({{"whse_id", w + 1},
                         {"whse_name", QStringLiteral("仓%1").arg(w).toStdString()},
                         {"detail", std::move(detail)}});
    }
    const Json info{
        {"goods_id", 1},     {"goods_name", "保温杯"},       {"unit_name", "个"}, {"unit_type", 3}, {"sum_qty", 1000},
        {"sum_total", 2500}, {"whse_list", std::move(whses)}};
    return StockInfoData::fromJson(info).value();
}

inline void copyCase(benchmark::State &state, const StockInfoData &info)
{
    for (auto _ : state) {
        QList<StockInfoDataWhseListDetail> copy;
        copy.reserve(kWarehouses * kLines);
        for (const StockInfoDataWhseList &whse : info.whseList)
            for (const StockInfoDataWhseListDetail &line : whse.detail)
                copy.append(StockInfoDataWhseListDetail::fromJson(line.toJson()).value());
        benchmark::DoNotOptimize(copy);
    }
    state.SetItemsProcessed(state.iterations() * kWarehouses * kLines);
}

inline void BM_CopySharedSkus(benchmark::State &state)
{
    copyCase(state, scene()->shared);
}

inline void BM_CopyDistinctSkus(benchmark::State &state)
{
    copyCase(state, scene()->distinct);
}

inline void mergeCase(benchmark::State &state, const StockInfoData &info, qsizetype expected)
{
    QList<Json> units = scene()->units;
    for (auto _ : state) {
        QList<StockInfoDataWhseListDetail> lines = StockQueryInfoPage::mergeWarehouseLines(info, units);
        if (lines.size() != expected) {
            state.SkipWithError("unexpected number of merged lines");
            return;
        }
        benchmark::DoNotOptimize(lines);
    }
    state.SetItemsProcessed(state.iterations() * kWarehouses * kLines);
}

inline void BM_MergeSharedSkus(benchmark::State &state)
{
    mergeCase(state, scene()->shared, kLines);
}

inline void BM_MergeDistinctSkus(benchmark::State &state)
{
    mergeCase(state, scene()->distinct, kWarehouses * kLines);
}

} // namespace stock_merge_bench

BENCHMARK(stock_merge_bench::BM_CopySharedSkus)->Unit(benchmark::kMillisecond);
BENCHMARK(stock_merge_bench::BM_CopyDistinctSkus)->Unit(benchmark::kMillisecond);
BENCHMARK(stock_merge_bench::BM_MergeSharedSkus)->Unit(benchmark::kMillisecond);
BENCHMARK(stock_merge_bench::BM_MergeDistinctSkus)->Unit(benchmark::kMillisecond);

namespace {

void prepareStockMergeBench()
{
    QStandardPaths::setTestModeEnabled(true);
    auto *s = new stock_merge_bench::Scene;
    s->shared = stock_merge_bench::record(true);
    s->distinct = stock_merge_bench::record(false);
    s->units = {Json{{"id", 1}, {"name", "箱"}, {"unit_rate", 10}}, Json{{"id", 2}, {"name", "个"}, {"unit_rate", 1}}};
    stock_merge_bench::scene() = s;
}

void stockMergeRatios(RatioReporter &reporter)
{
    reporter.ratio("Stock detail", "merge of 20 x 500 lines, shared SKUs / one copy through JSON",
                   "stock_merge_bench::BM_MergeSharedSkus", "stock_merge_bench::BM_CopySharedSkus", 1.5);
    reporter.ratio("Stock detail", "merge of 20 x 500 lines, own SKUs / one copy through JSON",
                   "stock_merge_bench::BM_MergeDistinctSkus", "stock_merge_bench::BM_CopyDistinctSkus", 1.5);
}

constexpr int kLedgerHeld = 5000;
constexpr int kLedgerMost = 10000;

// The ledger with its pages made here, so that only the page's own work is measured.
class BenchLedger : public FinanceDetailPage
{
public:
    using FinanceDetailPage::FinanceDetailPage;
    QList<FinanceDetailData> nextPage;

protected:
    QCoro::Task<std::optional<QList<FinanceDetailData>>> loadPageData(int) override { co_return nextPage; }
};

FinanceDetailData ledgerLine(int i)
{
    FinanceDetailData d;
    d.billId = i + 1;
    d.billTypeId = i % 3 == 0 ? 14 : 4;
    d.billDate = QStringLiteral("2026-03-02 10:15:00");
    d.createTime = QStringLiteral("2026-03-02 10:20:00");
    d.shopName = QStringLiteral("总店");
    d.comment = i % 4 == 0 ? QStringLiteral("月初收款") : QString();
    d.total = i % 2 == 0 ? 12.5 + i : -3.0 - i;
    return d;
}

// A ledger page in a phone-sized window; `Held` lines are in before the pages measured.
template <int Held> struct LedgerScene
{
    LedgerScene()
    {
        ENV::desktopMode = false;
        for (qint64 type : {4, 14}) {
            BillConfigData c;
            c.typeId = type;
            c.typeName = type == 4 ? QStringLiteral("销售单") : QStringLiteral("收款单");
            Firm::billConfigList.insert(type, c);
        }
        window.resize(390, 760);
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        FinanceDetailPage::Args args;
        args.line.subjectCode = QStringLiteral("1001");
        args.line.subjectName = QStringLiteral("现金");
        args.line.total = 100;
        page = new BenchLedger(args);
        layout->addWidget(page);
        window.show();
        for (int i = 0; i < 20; ++i)
            turnEventLoop();
        // The held lines come in page by page, as a reader scrolling down would have them.
        while (int(page->listData.size()) < Held) {
            page->noMore = false; // the first load at the show found no page
            page->nextPage = pageFrom(int(page->listData.size()));
            QCoro::waitFor(page->loadListData(false));
        }
        turnEventLoop();
    }

    static QList<FinanceDetailData> pageFrom(int first)
    {
        QList<FinanceDetailData> lines;
        for (int i = 0; i < FinanceDetailPage::kPageSize; ++i)
            lines.append(ledgerLine(first + i));
        return lines;
    }

    QWidget window;
    BenchLedger *page = nullptr;
};

// Appends one page per iteration to the ledger scrolled to its end, where the next page is asked
// for; without lines held the list starts again from none first.
// Kept under `run`, the name its run carries.
template <int Held> void appendPage(benchmark::State &state, const char *run)
{
    auto &sc = sceneOf<LedgerScene<Held>>();
    heap::Tally handedOut;
    timePageLoads(
        state,
        [&] {
            if (Held == 0) {
                sc.page->listData.clear();
                sc.page->pageNum = 1;
                sc.page->listProvider->itemCount = 0;
                sc.page->listProvider->notifyListeners();
                turnEventLoop();
            }
            // No load while it scrolls: the one measured is asked for below.
            sc.page->noMore = true;
            QScrollBar *bar = sc.page->scrollController->verticalScrollBar();
            for (int i = 0; i < 50 && bar->value() != bar->maximum(); ++i) {
                bar->setValue(bar->maximum());
                turnEventLoop();
            }
            sc.page->noMore = false;
            sc.page->nextPage = LedgerScene<Held>::pageFrom(int(sc.page->listData.size()));
        },
        [&] {
            const heap::Tally before = heap::Tally::now();
            QCoro::waitFor(sc.page->loadListData(false));
            turnEventLoop();
            handedOut = handedOut + (heap::Tally::now() - before);
        });
    state.counters["rows"] = double(sc.page->listData.size());
    state.counters["built"] = double(sc.page->rowWidgets().size());
    const auto n = double(state.iterations());
    state.counters["blocks"] = double(handedOut.allocations) / n;
    state.counters["kB"] = double(handedOut.bytes) / n / 1024;
    heap::perCase()[run] = heap::Tally{(long long)(double(handedOut.allocations) / n),
                                                (long long)(double(handedOut.bytes) / n)};
}

void BM_LedgerFirstPage(benchmark::State &state)
{
    appendPage<0>(state, "BM_LedgerFirstPage/iterations:10");
}
BENCHMARK(BM_LedgerFirstPage)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_LedgerPageAfter5000(benchmark::State &state)
{
    appendPage<kLedgerHeld>(state, "BM_LedgerPageAfter5000/iterations:10");
}
BENCHMARK(BM_LedgerPageAfter5000)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_LedgerPageAfter10000(benchmark::State &state)
{
    appendPage<kLedgerMost>(state, "BM_LedgerPageAfter10000/iterations:10");
}
BENCHMARK(BM_LedgerPageAfter10000)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char **argv)
{
    return runOffscreenBenchmarks(
        argc, argv,
        [](RatioReporter &reporter) {
            stockMergeRatios(reporter);
            reporter.ratio("Ledger", "page after 5,000 lines / first page", "BM_LedgerPageAfter5000/iterations:10",
                           "BM_LedgerFirstPage/iterations:10", 1.5);
            reporter.ratio("Ledger", "page after 10,000 lines / first page", "BM_LedgerPageAfter10000/iterations:10",
                           "BM_LedgerFirstPage/iterations:10", 1.5);
            heap::blocksRatio("blocks of a ledger page after 10,000 lines / first page",
                      "BM_LedgerPageAfter10000/iterations:10", "BM_LedgerFirstPage/iterations:10", 1.5);
            sceneSlot<LedgerScene<0>>().reset();
            sceneSlot<LedgerScene<kLedgerHeld>>().reset();
            sceneSlot<LedgerScene<kLedgerMost>>().reset();
        },
        [] { prepareStockMergeBench(); });
}
