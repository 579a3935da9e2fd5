// The phone report pages.
//
// Ledger: appending a page of 30 lines to the account ledger with 5,000 lines held (page 168)
// costs at most 1.5 times appending the first page, so the work of a page does not grow with the
// lines already there. The ratio is printed after the benchmarks.

#include "offscreen_bench_main.h"

#include "model/firm.h"
#include "pages/report/finance/finance_detail_page.h"
#include "util/env.h"

#include <benchmark/benchmark.h>
#include <qcoro/qcorotask.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QVBoxLayout>

#include <memory>

namespace {

constexpr int kLedgerHeld = 5000;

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

void turn()
{
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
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
            turn();
        // The held lines come in page by page, as a reader scrolling down would have them.
        while (int(page->listData.size()) < Held) {
            page->noMore = false; // the first load at the show found no page
            page->nextPage = pageFrom(int(page->listData.size()));
            QCoro::waitFor(page->loadListData(false));
        }
        turn();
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

// Appends one page per iteration; without lines held the list starts again from none first.
template <int Held> void appendPage(benchmark::State &state)
{
    auto &sc = sceneOf<LedgerScene<Held>>();
    qint64 built = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (Held == 0) {
            sc.page->listData.clear();
            sc.page->pageNum = 1;
            sc.page->listProvider->itemCount = 0;
            sc.page->listProvider->notifyListeners();
            turn();
        }
        sc.page->noMore = false;
        sc.page->nextPage = LedgerScene<Held>::pageFrom(int(sc.page->listData.size()));
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        QCoro::waitFor(sc.page->loadListData(false));
        built += clock.nsecsElapsed();
        turn();
    }
    state.counters["rows"] = double(sc.page->listData.size());
    // How much of a page went into building its rows; the rest is the layout and the paint.
    state.counters["build_ms"] = double(built) / 1e6 / double(state.iterations());
}

void BM_LedgerFirstPage(benchmark::State &state)
{
    appendPage<0>(state);
}
BENCHMARK(BM_LedgerFirstPage)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_LedgerPageAfter5000(benchmark::State &state)
{
    appendPage<kLedgerHeld>(state);
}
BENCHMARK(BM_LedgerPageAfter5000)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char **argv)
{
    return runOffscreenBenchmarks(argc, argv, [](RatioReporter &reporter) {
        reporter.ratio("Ledger", "page after 5,000 lines / first page", "BM_LedgerPageAfter5000", "BM_LedgerFirstPage",
                       1.5);
        sceneSlot<LedgerScene<0>>().reset();
        sceneSlot<LedgerScene<kLedgerHeld>>().reset();
    });
}
