#pragma once

#include "widgets/grid/data_grid/helper/grid_scheduler.h"
#include "widgets/grid/data_grid/manager/data_grid_element.h"
#include "widgets/grid/data_grid/model/data_focus_node.h"
#include "widgets/grid/form_grid_controller.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCoro/QCoroSignal>
#include <QObject>
#include <QProcess>

#include <map>
#include <memory>
#include <optional>
#include <vector>

// A page loader for form grid tests: it records every call and answers either at once, from a
// queue, or, while `hold` is set, only when the test releases the call, so that a test can act
// while a page is in flight.
class FormGridTestLoader : public QObject
{
    Q_OBJECT
public:
    struct Call
    {
        int page;
        int pageSize;
        std::optional<QString> sortField;
        std::optional<bool> ascending;
    };

    std::vector<Call> calls;
    QList<FormGridPage> queued; // answers given at once, in order; an empty queue answers no records
    bool hold = false;

    FormGridLoader loader()
    {
        return [this](int page, int pageSize, std::optional<QString> field,
                      std::optional<bool> ascending) -> QCoro::Task<FormGridPage> {
            calls.push_back({page, pageSize, field, ascending});
            const size_t call = calls.size() - 1;
            if (!hold)
                co_return queued.isEmpty() ? FormGridPage(QList<Json>{}) : queued.takeFirst();
            m_waiting.push_back(call);
            while (!m_answers.count(call))
                co_await qCoro(this, &FormGridTestLoader::released);
            auto node = m_answers.extract(call);
            co_return std::move(node.mapped());
        };
    }
    // Answers the oldest held call.
    void release(FormGridPage answer)
    {
        ASSERT_FALSE(m_waiting.empty()) << "no call is held";
        const size_t call = m_waiting.front();
        m_waiting.erase(m_waiting.begin());
        m_answers.emplace(call, std::move(answer));
        emit released();
        // The loader's caller goes on from the event loop.
        QCoreApplication::processEvents();
    }
    size_t heldCount() const { return m_waiting.size(); }

signals:
    void released();

private:
    std::vector<size_t> m_waiting;
    std::map<size_t, FormGridPage> m_answers;
};

// Records {"id": n, "name": "name<n>", "extra": "x<n>"} for n from `from`.
inline QList<Json> formGridRecords(int count, int from = 0)
{
    QList<Json> out;
    for (int i = from; i < from + count; ++i)
        out.append(Json{{"id", i}, {"name", "name" + std::to_string(i)}, {"extra", "x" + std::to_string(i)}});
    return out;
}

// The row-number column as the form grid puts it at the front.
inline DataColumnPtr formGridNumberColumn()
{
    auto c = DataColumn::make(QString(), FormGridController::rowNumberField, DataColumnType::intType());
    c->sys = true;
    c->print = false;
    c->width = 40;
    c->frozen = DataColumnFrozen::Start;
    return c;
}

// One real grid engine over a column list and a controller bound to it, as the form grid binds it.
struct FormGridHarness
{
    void bind(std::vector<DataColumnPtr> cols, const QString &key, int pageSize = 50,
              DataGridConfiguration configuration = {}, std::vector<DataColumnGroupPtr> groups = {})
    {
        settings.columns = std::make_shared<std::vector<DataColumnPtr>>(std::move(cols));
        settings.rows = std::make_shared<std::vector<DataRowPtr>>();
        settings.columnGroups = std::make_shared<std::vector<DataColumnGroupPtr>>(std::move(groups));
        settings.configuration = configuration;
        element = std::make_unique<DataGridElement>(settings, &focus, &clock);
        element->start();
        sm = element->stateManager();
        FormGridBinding b;
        b.columns = settings.columns;
        b.loadGridData = loader.loader();
        b.pageSize = pageSize;
        b.saveConfigKey = key;
        b.stateManager = sm;
        b.beforeRefresh = [this]() -> QCoro::Task<void> {
            ++beforeRefreshCalls;
            co_return;
        };
        b.afterRefresh = [this] { ++afterRefreshCalls; };
        controller.init(std::move(b));
    }
    Result<void> load(bool refresh = true) { return QCoro::waitFor(controller.buildGridData(refresh)); }
    // The fields of the shown columns, in display order.
    QStringList shownFields() const
    {
        QStringList out;
        for (const DataColumnPtr &c : sm->columnState().columns())
            out.append(c->field);
        return out;
    }
    DataColumnPtr column(const QString &field) const
    {
        for (const DataColumnPtr &c : *settings.columns) {
            if (c->field == field)
                return c;
        }
        return nullptr;
    }
    QVariant value(int rowIdx, const QString &field) const
    {
        const DataCell *cell = sm->rowState().refRows()[rowIdx]->cell(field);
        return cell ? cell->value() : QVariant();
    }

    DataGridSettings settings;
    ManualGridScheduler clock;
    DataFocusNode focus;
    std::unique_ptr<DataGridElement> element;
    DataGridStateManager *sm = nullptr;
    FormGridTestLoader loader;
    FormGridController controller;
    int beforeRefreshCalls = 0;
    int afterRefreshCalls = 0;
};

// The index of the column titled `title` in a sheet's title row, -1 when there is none.
inline int sheetColumn(const std::vector<std::optional<QString>> &titles, const char *title)
{
    for (size_t i = 0; i < titles.size(); ++i)
        if (titles[i] == QString::fromUtf8(title))
            return int(i);
    return -1;
}

// The first sheet of an xlsx file as openpyxl reads it: each row's cell values as texts (None for
// an empty cell), or none when the file cannot be read.
inline std::optional<std::vector<std::vector<std::optional<QString>>>> readXlsxWithOpenpyxl(const QString &path)
{
    const QString script = QStringLiteral("import json, sys, openpyxl\n"
                                          "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
                                          "print(json.dumps([[None if v is None else str(v) for v in r]"
                                          " for r in ws.iter_rows(values_only=True)]))\n");
    // The first interpreter on the path may be a private one without the system's packages.
    QProcess python;
    QString failure;
    for (const QString &interpreter : {QStringLiteral("python3"), QStringLiteral("/usr/bin/python3")}) {
        python.start(interpreter, {QStringLiteral("-c"), script, path});
        if (python.waitForFinished(30000) && python.exitStatus() == QProcess::NormalExit && python.exitCode() == 0)
            break;
        failure += python.readAllStandardError();
    }
    if (python.exitCode() != 0) {
        ADD_FAILURE() << "openpyxl: " << failure.toStdString();
        return std::nullopt;
    }
    const Json rows = Json::parse(python.readAllStandardOutput().toStdString(), nullptr, false);
    if (!rows.is_array())
        return std::nullopt;
    std::vector<std::vector<std::optional<QString>>> out;
    for (const Json &row : rows) {
        std::vector<std::optional<QString>> line;
        for (const Json &v : row)
            line.push_back(v.is_null() ? std::nullopt
                                       : std::optional<QString>(QString::fromStdString(v.get<std::string>())));
        out.push_back(std::move(line));
    }
    return out;
}
