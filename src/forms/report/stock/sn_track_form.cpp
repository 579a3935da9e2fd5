/*
 * Lists the bill lines found for a typed or scanned serial number. The search box is the only
 * input: a search rebuilds the grid, loadPage() sends the current search text to StockModel, and
 * the records become rows unchanged. Opening a row hands the whole grid to ReportDrill, which
 * needs the bill's id and type from the row.
 */
#include "forms/report/stock/sn_track_form.h"

#include "forms/list_form_toolbar.h"
#include "forms/report/report_columns.h"
#include "forms/report/report_drill.h"
#include "model/stock_model.h"
#include "util/translate.h"
#include "widgets/grid/data_grid/model/data_row_values.h"
#include "widgets/module/bill_type_column.h"

#include <QPointer>

namespace {

const QString kBillId = QStringLiteral("id");
const QString kBillType = QStringLiteral("type_id");

} // namespace

SnTrackForm::SnTrackForm()
    : ListFormBase(Setup{.prefix = QStringLiteral("snTrack"),
                         .gridKey = kGridKey,
                         .pageSize = kPageSize,
                         .actionColumns = {ActionColumn::number}})
{
    setObjectName(QStringLiteral("SnTrackForm"));
    m_tabCols = columns();
    const QPointer<SnTrackForm> self(this);

    addToolbar(ModuleTitleBar::Params{.id = kModule});
    // The box takes at most kMaxSnLength characters, so a longer scan cannot be entered whole.
    addSearch({.width = 260, .hint = tt(QStringLiteral("此处输入或扫码序列号查询")), .maxLength = kMaxSnLength},
              [self] {
                  if (self)
                      self->m_gridCtrl->buildGridData(true); // not awaited
              });
    addExportAndPrint(tt(QStringLiteral("序列号跟踪")));
}

SnTrackForm::~SnTrackForm() = default;

// The closing false on these columns keeps sorting to the loaded rows. It has to stay so while
// loadPage() takes no sort field or direction to pass to the server.
std::vector<DataColumnPtr> SnTrackForm::columns()
{
    using namespace ReportColumns;
    DataColumnPtr type = billTypeColumn({tt(QStringLiteral("单据类型")), kBillType, 100, 19, 13});
    type->readOnly = true;
    return {
        text(QStringLiteral("序列号"), QStringLiteral("sn_code"), 100, false),
        text(QStringLiteral("货品名称"), QStringLiteral("goods_name"), 120, false),
        make(QStringLiteral("业务日期"), QStringLiteral("date"), DataColumnType::date(), 80, false),
        make(QStringLiteral("创建时间"), QStringLiteral("create_time"), DataColumnType::dateTime(), 120, false),
        make(QStringLiteral("下单时间"), QStringLiteral("account_time"), DataColumnType::dateTime(), 120, false),
        std::move(type),
        text(QStringLiteral("单据编号"), QStringLiteral("code"), 100, false),
        text(QStringLiteral("仓库"), QStringLiteral("whse_name"), 80, false),
        text(QStringLiteral("扩展仓库"), QStringLiteral("whse_ex_name"), 80, false),
        text(QStringLiteral("往来单位"), QStringLiteral("tp_name"), 140, false),
        text(QStringLiteral("备注"), QStringLiteral("comment"), 200, false),
        text(QStringLiteral("摘要"), QStringLiteral("summary"), 200, false),
    };
}

void SnTrackForm::setUpGrid(FormGrid::Params &p)
{
    const QPointer<SnTrackForm> self(this);
    p.loadGridData = guardedLoader(this, &SnTrackForm::loadPage);
    setRowActions(p, [self](const DataRowPtr &row) {
        if (self)
            self->openRow(row);
    });
}

QCoro::Task<FormGridPage> SnTrackForm::loadPage(int page, int pageSize)
{
    // The search text is read before the wait, when the request is made. After it only the local
    // records are used, so this code touches no member of a form closed meanwhile.
    const QList<SnTrackData> records = co_await StockModel::snTrackList(page, pageSize, searchText());
    QList<Json> rows;
    rows.reserve(records.size());
    for (const SnTrackData &r : records)
        rows << r.toJson();
    co_return FormGridPage(std::move(rows));
}

void SnTrackForm::openRow(const DataRowPtr &row)
{
    // The row is checked here because the callback in setUpGrid() checks only that the form still
    // exists.
    if (!row)
        return;
    // Every row in grid order, so that the bill form steps through the listed bills.
    ReportDrill::openRowBill(*m_gridCtrl, row, kBillId, kBillType);
}
