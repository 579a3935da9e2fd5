// The finance reports, measured in one run:
//
// Subject balances, 2,000 rows: the report's load (its search over every row, the indentation of
// the sub-accounts, the head row) and one painted viewport with the band rows coloured cost at
// most 1.3 times the same rows handed to a grid of the same columns and shown without the colour
// callback.
// Ledger, 20,000 loaded lines: the list of bills a line's bill form steps through (every line
// with a bill, repeats kept) costs at most 2 times one pass over the lines reading their bills.
// The ratios are printed after the benchmarks.

#include "offscreen_bench_main.h"

#include "entity/report/finance_balance_entity.h"
#include "entity/report/finance_detail_entity.h"
#include "forms/report/finance/account_balance_form.h"
#include "forms/report/finance/finance_detail_form.h"
#include "forms/report/report_drill.h"
#include "model/firm.h"
#include "widgets/grid/data_grid/model/data_row_values.h"
#include "widgets/grid/form_grid.h"
#include "widgets/grid/form_grid_controller.h"

#include <benchmark/benchmark.h>

#include <qcoro/qcorotask.h>

#include <QApplication>
#include <QImage>
#include <QStandardPaths>

#include <memory>
#include <vector>

namespace balance_bench {

constexpr int kRows = 2000;
const QSize kViewport(1300, 800);
// Every name holds it, so the search runs over every row and keeps them all.
const QString kSearch = QStringLiteral("科目");

// The answer's records: each parent subject followed by its sub-accounts, about one row in
// twenty a band.
inline const QList<FinanceBalanceData> &records()
{
    static const QList<FinanceBalanceData> out = [] {
        const QString parents[] = {QStringLiteral("6002"), QStringLiteral("6003"), QStringLiteral("6402"),
                                   QStringLiteral("6403")};
        QList<FinanceBalanceData> list;
        for (int i = 0; i < kRows; ++i) {
            FinanceBalanceData r;
            const QString parent = parents[(i / 20) % 4];
            if (i < 40)
                r.subjectCode = QStringLiteral("10%1").arg(i + 1, 2, 10, QLatin1Char('0'));
            else if (i % 20 == 0)
                r.subjectCode = parent;
            else
                r.subjectCode = parent + QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0'));
            r.subjectName = QStringLiteral("科目%1").arg(i);
            r.initTotal = 100.0 + i;
            r.currTotal = (i % 7) * 12.5;
            r.endTotal = r.initTotal + r.currTotal;
            r.yearTotal = r.currTotal * 3;
            list << r;
        }
        return list;
    }();
    return out;
}

// The rows as the report shows them, made once: what the bare grid is handed.
inline const QList<Json> &shownRows()
{
    static const QList<Json> rows = AccountBalanceForm::shownRows(records(), kSearch);
    return rows;
}

// A grid with the report's columns and size, page size and footer; the report's own load and
// colours, or the ready rows bare and no colour callback.
struct Grid
{
    FormGridController ctrl;
    QWidget holder;
    FormGrid *grid = nullptr;

    explicit Grid(bool report)
    {
        FormGrid::Params p;
        p.columns = std::make_shared<std::vector<DataColumnPtr>>(AccountBalanceForm::columns());
        p.controller = &ctrl;
        p.pageSize = AccountBalanceForm::kPageSize;
        p.mode = DataGridMode::Select;
        p.actionColumns = {ActionColumn::number};
        p.showSumFooter = true;
        if (report) {
            p.rowColorCallback = &AccountBalanceForm::rowColor;
            p.loadGridData = [](int, int, std::optional<QString>, std::optional<bool>) -> QCoro::Task<FormGridPage> {
                co_return FormGridPage(AccountBalanceForm::shownRows(records(), kSearch));
            };
        } else {
            p.loadGridData = [](int, int, std::optional<QString>, std::optional<bool>) -> QCoro::Task<FormGridPage> {
                co_return FormGridPage(shownRows());
            };
        }
        grid = new FormGrid(std::move(p), &holder);
        holder.resize(kViewport);
        grid->resize(kViewport);
        holder.show();
        QApplication::processEvents();
    }

    // Page 1 again, then the viewport painted.
    void loadAndPaint(QImage &image)
    {
        (void)QCoro::waitFor(ctrl.buildGridData(true));
        QApplication::processEvents();
        grid->render(&image);
    }
};

// Made once and kept to the end of the program, after the application: never deleted.
inline Grid *report = nullptr;
inline Grid *bare = nullptr;

inline void run(benchmark::State &state, Grid &g)
{
    QImage image(kViewport, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        g.loadAndPaint(image);
        benchmark::DoNotOptimize(image.bits());
    }
    if (g.ctrl.rows().size() != size_t(kRows + 1))
        state.SkipWithError("the grid does not show every row and the head row");
    state.counters["rows"] = double(g.ctrl.rows().size());
}

inline void BM_BalanceReport(benchmark::State &state)
{
    run(state, *report);
}

inline void BM_BalanceBare(benchmark::State &state)
{
    run(state, *bare);
}

} // namespace balance_bench

BENCHMARK(balance_bench::BM_BalanceReport)->Unit(benchmark::kMillisecond);
BENCHMARK(balance_bench::BM_BalanceBare)->Unit(benchmark::kMillisecond);

namespace ledger_bench {

constexpr int kRows = 20000;
constexpr int kLinesPerBill = 2;
const QString kBillId = QStringLiteral("bill_id");
const QString kBillType = QStringLiteral("bill_type_id");

inline Json line(int i)
{
    FinanceDetailData d;
    // One line in ten is no bill's (an opening amount, say).
    if (i % 10 != 9)
        d.billId = 5000 + i / kLinesPerBill;
    d.billTypeId = i % 3 == 0 ? 14 : 4;
    d.billCode = QStringLiteral("XS-%1").arg(5000 + i / kLinesPerBill);
    d.billDate = QStringLiteral("2026-03-01");
    d.comment = QStringLiteral("收款");
    d.createTime = QStringLiteral("2026-03-01 10:00:00");
    d.firmId = 1;
    d.id = i + 1;
    d.shopId = 1;
    d.shopName = QStringLiteral("总店");
    d.subjectCode = QStringLiteral("1001");
    d.subjectName = QStringLiteral("现金");
    d.total = (i % 2 ? -1 : 1) * (10.0 + i % 13);
    d.tpId = 1 + i % 30;
    return d.toJson();
}

struct Scene
{
    FormGridController ctrl;
    std::vector<DataRowPtr> rows;
};
inline Scene *scene = nullptr;

// The ledger's columns, then a hidden column for each key of a line without one, as the
// controller adds them from the first page; then the lines, a page of the ledger's size at a time.
inline void build()
{
    auto *s = new Scene;
    *s->ctrl.columns = FinanceDetailForm::columns();
    s->ctrl.addRecordColumns(line(0));
    constexpr int page = FinanceDetailForm::kPageSize;
    s->rows.reserve(kRows);
    for (int p = 0; p * page < kRows; ++p) {
        QList<Json> lines;
        for (int i = p * page; i < std::min(kRows, (p + 1) * page); ++i)
            lines << line(i);
        s->ctrl.paging.pageNum = p + 2; // the page after it, as after a load
        for (DataRowPtr &row : s->ctrl.buildRows(lines))
            s->rows.push_back(std::move(row));
    }
    scene = s;
}

// One pass over the lines reading each line's bill.
inline void BM_LedgerReadBillOfEachLine(benchmark::State &state)
{
    const std::vector<DataRowPtr> &rows = scene->rows;
    for (auto _ : state) {
        qint64 sum = 0;
        for (const DataRowPtr &row : rows)
            sum += gridRowInt(row, kBillId).value_or(0);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * qint64(rows.size()));
}

inline void BM_LedgerStepList(benchmark::State &state)
{
    const std::vector<DataRowPtr> &rows = scene->rows;
    for (auto _ : state) {
        BillList list = ReportDrill::stepList(rows, kBillId, kBillType, false);
        if (list.size() != kRows - kRows / 10) {
            state.SkipWithError("the step list does not hold every line with a bill");
            return;
        }
        benchmark::DoNotOptimize(list);
    }
    state.SetItemsProcessed(state.iterations() * qint64(rows.size()));
}

} // namespace ledger_bench

BENCHMARK(ledger_bench::BM_LedgerReadBillOfEachLine)->Unit(benchmark::kMillisecond);
BENCHMARK(ledger_bench::BM_LedgerStepList)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return runOffscreenBenchmarks(
        argc, argv,
        [](RatioReporter &reporter) {
            reporter.ratio("Subject balances", "2,000 rows loaded and painted by the report / shown bare",
                           "balance_bench::BM_BalanceReport", "balance_bench::BM_BalanceBare", 1.3);
            reporter.ratio("Ledger", "step list over 20,000 lines / one pass reading their bills",
                           "ledger_bench::BM_LedgerStepList", "ledger_bench::BM_LedgerReadBillOfEachLine", 2.0);
        },
        [] {
            QStandardPaths::setTestModeEnabled(true);
            balance_bench::report = new balance_bench::Grid(true);
            balance_bench::bare = new balance_bench::Grid(false);
            ledger_bench::build();
        });
}
