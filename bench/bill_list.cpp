// One page of 100 bills on its way into the bill centre: the answer decoded into bill records, the
// records appended to the list model's bills and built into rows of the list's grid controller.
// The target: page 50 (4,900 bills already loaded and shown) costs at most 1.5 times page 1, so
// that a long scroll does not get slower page by page. The ratio is printed after the benchmarks.
#include "model/bill_list_model.h"
#include "network/answer_text.h"
#include "network/base_entity.h"
#include "widgets/grid/data_grid/helper/grid_scheduler.h"
#include "widgets/grid/data_grid/manager/data_grid_element.h"
#include "widgets/grid/data_grid/manager/data_grid_state_manager.h"
#include "widgets/grid/data_grid/model/data_focus_node.h"
#include "widgets/grid/form_grid_controller.h"

#include "offscreen_bench_main.h"

#include <benchmark/benchmark.h>

#include <QStandardPaths>

#include <memory>
#include <string>

namespace {

constexpr int kPageSize = 100;

// A "bill/list" answer of one page, as the service sends it.
QByteArray pageAnswer(int page)
{
    Json rows = Json::array();
    for (int i = 0; i < kPageSize; ++i) {
        const int id = (page - 1) * kPageSize + i + 1;
        rows.push_back(Json{{"id", id},
                            {"code", "XS" + std::to_string(20240000 + id)},
                            {"type_id", 4},
                            {"status", id % 3},
                            {"settle", id % 2},
                            {"source", 1},
                            {"date", "2024-05-01 10:20"},
                            {"create_time", "2024-05-01 10:21:33"},
                            {"tp_name", "客户" + std::to_string(id % 97)},
                            {"whse_name", "总仓"},
                            {"owner_name", "业务员" + std::to_string(id % 7)},
                            {"maker_name", "制单人"},
                            {"qty", 12.5 + id % 11},
                            {"total", 1250.25 + id},
                            {"cart_total", 1250.25 + id},
                            {"final_total", 1200.0 + id},
                            {"cash_money", 600.5},
                            {"expenses_money", 0},
                            {"order_money", 0},
                            {"round", 0.25},
                            {"comment", "备注 " + std::to_string(id)},
                            {"summary", "衬衫 x2, 长裤 x1"}});
    }
    return QByteArray::fromStdString(writeJsonText(Json{{"retCode", 0}, {"msg", "ok"}, {"data", std::move(rows)}}));
}

std::vector<DataColumnPtr> listColumns()
{
    auto column = [](const char *field, DataColumnTypePtr type) {
        DataColumnPtr c = DataColumn::make(QString::fromLatin1(field), QString::fromLatin1(field), std::move(type));
        c->width = 110;
        return c;
    };
    DataColumnPtr number = DataColumn::make(QString(), FormGridController::rowNumberField, DataColumnType::intType());
    number->sys = true;
    return {number,
            column("code", DataColumnType::text()),
            column("date", DataColumnType::text()),
            column("tp_name", DataColumnType::text()),
            column("whse_name", DataColumnType::text()),
            column("owner_name", DataColumnType::text()),
            column("qty", DataColumnType::doubleType(2)),
            column("total", DataColumnType::doubleType(2)),
            column("final_total", DataColumnType::doubleType(2)),
            column("cash_money", DataColumnType::doubleType(2)),
            column("comment", DataColumnType::text()),
            column("summary", DataColumnType::text())};
}

// The list model and a grid controller bound to a grid without a view, as the list binds them.
struct Scene
{
    ManualGridScheduler clock;
    DataFocusNode focus;
    DataGridSettings settings;
    std::unique_ptr<DataGridElement> element;
    FormGridController controller;
    BillListModel model;

    Scene()
    {
        settings.columns = std::make_shared<std::vector<DataColumnPtr>>(listColumns());
        settings.rows = std::make_shared<std::vector<DataRowPtr>>();
        settings.columnGroups = std::make_shared<std::vector<DataColumnGroupPtr>>();
        element = std::make_unique<DataGridElement>(settings, &focus, &clock);
        element->start();
        FormGridBinding b;
        b.columns = settings.columns;
        b.pageSize = kPageSize;
        b.saveConfigKey = QStringLiteral("bench_bill_list");
        b.stateManager = element->stateManager();
        b.loadGridData = [](int, int, std::optional<QString>, std::optional<bool>) -> QCoro::Task<FormGridPage> {
            co_return QList<Json>();
        };
        controller.init(std::move(b));
    }
    ~Scene() { element->dispose(); }

    // Decodes a page, appends its bills to the model and shows them in the grid.
    bool takePage(const QByteArray &answer)
    {
        const Result<Json> json = decodeAnswerText(answer);
        if (!json.ok())
            return false;
        auto envelope = BaseEntity<BillListEntity>::fromJson(json.value());
        if (!envelope.ok() || !envelope->data || !envelope->data->data)
            return false;
        const QList<BillListData> &bills = *envelope->data->data;
        model.billList.append(bills);
        QList<Json> records;
        records.reserve(bills.size());
        for (const BillListData &b : bills)
            records.append(b.toJson());
        controller.appendRows(records);
        return bills.size() == kPageSize;
    }
};

void BM_BillListPage(benchmark::State &state)
{
    const int page = int(state.range(0));
    Scene scene;
    for (int p = 1; p < page; ++p)
        scene.takePage(pageAnswer(p));
    const QByteArray answer = pageAnswer(page);
    const qsizetype before = scene.model.billList.size();
    for (auto _ : state) {
        if (!scene.takePage(answer))
            state.SkipWithError("the page did not decode");
        state.PauseTiming();
        // Back to the pages before, so that every run adds the same page to the same list.
        scene.model.billList.resize(before);
        std::vector<DataRowPtr> rows = scene.controller.rows();
        rows.erase(rows.begin(), rows.begin() + before);
        scene.controller.deleteRow(rows);
        state.ResumeTiming();
    }
    if (scene.controller.rows().size() != size_t(before))
        state.SkipWithError("the grid kept rows of the measured page");
}
BENCHMARK(BM_BillListPage)->Arg(1)->Arg(50)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return runOffscreenBenchmarks(
        argc, argv,
        [](RatioReporter &reporter) {
            reporter.ratio("100 bills a page", "page 50 / page 1", "BM_BillListPage/50", "BM_BillListPage/1", 1.5);
        },
        // The list model reads its remembered sort: from a scratch home, never the user's.
        [] { QStandardPaths::setTestModeEnabled(true); });
}
