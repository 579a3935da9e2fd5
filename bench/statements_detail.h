#pragma once

// Desktop statement detail: a page of 40 bills with 99 goods lines each (4,080 rows with the
// markers) through the form's own loader (records to rows, the quantity texts, the header's
// figures) with the server's part taken by a source that hands over the page, against a grid of
// the same columns that is handed the same maps ready-made; target 1.5.

#include "ratio_reporter.h"

#include "forms/report/statement/statement_detail_form.h"
#include "util/pub_function.h"
#include "widgets/grid/form_grid.h"
#include "widgets/grid/form_grid_controller.h"

#include <benchmark/benchmark.h>

#include <qcoro/qcorotask.h>

#include <QApplication>

#include <memory>

namespace statement_detail_bench {

constexpr int kBills = 40;
constexpr int kLines = 99;

// The page as the model hands it to the form: each bill followed by its goods lines and the
// marker row that says lines were left out.
inline const QList<StatementDetailDataBillList> &page()
{
    static const QList<StatementDetailDataBillList> rows = [] {
        QList<StatementDetailDataBillList> out;
        for (int b = 0; b < kBills; ++b) {
            StatementDetailDataBillList bill;
            bill.id = b + 1;
            bill.typeId = b % 2 == 0 ? 4 : 14;
            bill.billSettle = b % 3;
            bill.code = QStringLiteral("XS-%1").arg(b + 1);
            bill.date = QStringLiteral("2026-12-%1").arg(b % 28 + 1, 2, 10, QLatin1Char('0'));
            bill.accountTime = bill.date + QStringLiteral(" 10:00");
            bill.qty = kLines;
            bill.unitName = QStringLiteral("个");
            bill.price = 2.5;
            bill.finalTotal = 247.5;
            bill.cashMoney = 100;
            bill.debtMoney = 147.5;
            bill.comment = QStringLiteral("备注%1").arg(b);
            bill.summary = QStringLiteral("摘要%1").arg(b);
            out << bill;
            for (int l = 0; l < kLines; ++l) {
                StatementDetailDataBillList line;
                line.typeId = bill.typeId;
                line.code = QStringLiteral("G%1").arg(l);
                line.date = QStringLiteral("货品%1").arg(l);
                line.accountTime = QStringLiteral("红");
                line.unitName = QStringLiteral("盒");
                line.qty = 1 + l % 5;
                line.price = 2.5;
                line.finalTotal = 2.5 * (1 + l % 5);
                line.cashMoney = 0;
                line.debtMoney = line.finalTotal;
                out << line;
            }
            StatementDetailDataBillList marker;
            marker.typeId = bill.typeId;
            marker.date = QStringLiteral("已省略超过100行的数据....");
            marker.qty = 0;
            marker.price = 0;
            marker.debtMoney = 0;
            out << marker;
        }
        return out;
    }();
    return rows;
}

inline QCoro::Task<QList<StatementDetailDataBillList>> servePage(std::optional<bool>, std::optional<QString>, int, int,
                                                                 QString)
{
    co_return page();
}

// The maps the form makes of the page, handed to the bare grid as they are.
inline const QList<Json> &maps()
{
    static const QList<Json> rows = [] {
        QList<Json> out;
        for (const StatementDetailDataBillList &r : page())
            out << StatementDetailForm::gridRow(r);
        return out;
    }();
    return rows;
}

inline QCoro::Task<FormGridPage> serveMaps(int, int, std::optional<QString>, std::optional<bool>)
{
    co_return FormGridPage(maps());
}

inline void settle(QWidget *w)
{
    w->resize(1600, 800);
    w->show();
    QApplication::processEvents();
}

inline StatementDetailForm *makeForm()
{
    StatementListData partner;
    partner.id = 1;
    partner.name = QStringLiteral("客户甲");
    partner.type = 1;
    auto *form = new StatementDetailForm({.data = partner});
    form->setSource(servePage);
    settle(form);
    form->tabAdded();
    QApplication::processEvents();
    return form;
}

// The same grid as the form's, without the form: its columns, page size, row numbers and footer.
struct Bare
{
    std::unique_ptr<FormGridController> ctrl = std::make_unique<FormGridController>();
    FormGrid *grid = nullptr;
};

inline Bare *makeBare()
{
    auto *bare = new Bare;
    FormGrid::Params p;
    p.columns = std::make_shared<std::vector<DataColumnPtr>>(StatementDetailForm::columns(true, false));
    p.controller = bare->ctrl.get();
    p.pageSize = StatementDetailForm::kPageSize;
    p.mode = DataGridMode::Select;
    p.actionColumns = {ActionColumn::number};
    p.showSumFooter = true;
    p.loadGridData = serveMaps;
    bare->grid = new FormGrid(std::move(p));
    settle(bare->grid);
    return bare;
}

inline void load(FormGridController &ctrl)
{
    (void)QCoro::waitFor(ctrl.buildGridData(true));
    QApplication::processEvents();
}

// Made once and kept to the end of the program, after the application: never deleted.
inline StatementDetailForm *form = nullptr;
inline Bare *bare = nullptr;

inline void loadEach(benchmark::State &state, FormGridController &ctrl)
{
    for (auto _ : state)
        load(ctrl);
    if (ctrl.rows().size() != size_t(kBills * (kLines + 2)))
        state.SkipWithError("one row per bill, goods line and marker expected");
    state.counters["rows"] = double(ctrl.rows().size());
}

inline void BM_StatementDetailPage(benchmark::State &state)
{
    loadEach(state, form->gridCtrl());
}
BENCHMARK(BM_StatementDetailPage)->Unit(benchmark::kMillisecond);

inline void BM_StatementDetailBareGrid(benchmark::State &state)
{
    loadEach(state, *bare->ctrl);
}
BENCHMARK(BM_StatementDetailBareGrid)->Unit(benchmark::kMillisecond);

} // namespace statement_detail_bench

inline void prepareStatementDetailBench()
{
    using namespace statement_detail_bench;
    (void)maps();
    form = makeForm();
    load(form->gridCtrl());
    bare = makeBare();
    load(*bare->ctrl);
}

inline void statementDetailRatios(RatioReporter &reporter)
{
    reporter.ratio("Statement detail", "a page of 40 bills x 99 goods lines through the form / handed to the grid bare",
                   "BM_StatementDetailPage", "BM_StatementDetailBareGrid", 1.5);
}
