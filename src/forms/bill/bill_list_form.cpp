#include "forms/bill/bill_list_form.h"

#include "network/api_request.h"
#include "util/translate.h"
#include "widgets/grid/form_grid.h"
#include "widgets/route/routes.h"

#include <QStringList>
#include <QVBoxLayout>

namespace {
std::optional<qint64> cellInt(const DataRowPtr &row, const QString &field)
{
    if (!row)
        return std::nullopt;
    const DataCell *cell = row->cell(field);
    if (!cell)
        return std::nullopt;
    bool ok = false;
    const qint64 value = cell->value().toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

std::vector<DataColumnPtr> listColumns()
{
    auto column = [](const char *title, const char *field, DataColumnTypePtr type, double width) {
        auto c = DataColumn::make(tt(QString::fromUtf8(title)), QString::fromLatin1(field), std::move(type));
        c->width = width;
        return c;
    };
    return {
        column("单据编号", "code", DataColumnType::text(), 160),
        column("单据类型", "type_name", DataColumnType::text(), 110),
        column("业务日期", "date", DataColumnType::text(), 150),
        column("往来单位", "tp_name", DataColumnType::text(), 180),
        column("金额", "final_total", DataColumnType::doubleType(2), 110),
    };
}
} // namespace

Result<BillListForm::Args> BillListForm::Args::fromVariant(const QVariant &arguments)
{
    Args args;
    const QVariantMap map = arguments.toMap();
    const auto read = [&map](const char *key, std::optional<qint64> &into) -> bool {
        const QVariant value = map.value(QString::fromLatin1(key));
        if (!value.isValid() || value.isNull())
            return true;
        bool ok = false;
        const qint64 number = value.toLongLong(&ok);
        if (!ok)
            return false;
        into = number;
        return true;
    };
    if (!read("billStatus", args.billStatus) || !read("billSource", args.billSource) ||
        !read("billSettle", args.billSettle))
        return makeError(QStringLiteral("billStatus, billSource and billSettle are whole numbers"));
    return args;
}

BillListForm::BillListForm(Args args, QWidget *parent)
    : QWidget(parent), m_args(std::move(args)), m_gridCtrl(std::make_unique<FormGridController>())
{
    setObjectName(QStringLiteral("BillListForm"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(10, 8, 10, 8);
}

BillListForm::~BillListForm()
{
    // The grid points at the controller, which goes with the members.
    delete m_grid;
}

void BillListForm::tabAdded()
{
    if (m_grid)
        return;
    FormGrid::Params p;
    p.columns = std::make_shared<std::vector<DataColumnPtr>>(listColumns());
    p.controller = m_gridCtrl.get();
    p.saveConfigKey = QStringLiteral("bill_list_form");
    p.pageSize = 50;
    p.actionColumns = {ActionColumn::number};
    p.loadGridData = [this](int page, int size, std::optional<QString> field, std::optional<bool> asc) {
        return loadPage(page, size, std::move(field), asc);
    };
    p.onRowDoubleTap = [this](const DataRowPtr &row, int) { openBill(row); };
    m_grid = new FormGrid(std::move(p), this);
    layout()->addWidget(m_grid);
}

QCoro::Task<FormGridPage> BillListForm::loadPage(int page, int pageSize, std::optional<QString> sortField,
                                                 std::optional<bool> ascending)
{
    Json query{{"page", page}, {"page_size", pageSize}};
    if (!m_args.typeIdList.isEmpty() && m_args.typeIdList.first() != 0)
        query["type_id_list"] = jsonOf(joinIds(m_args.typeIdList));
    if (m_args.billStatus)
        query["status"] = *m_args.billStatus;
    if (m_args.billSource)
        query["source"] = *m_args.billSource;
    if (m_args.billSettle)
        query["settle"] = *m_args.billSettle;
    addSort(query, ascending, sortField);
    const ApiAnswer<Json> answer =
        co_await apiRequest<Json>(Method::GET, QStringLiteral("bill/list"), std::move(query));
    if (!answer.ok)
        co_return makeError(answer.msg.value_or(QString()));
    co_return dataRows(answer);
}

BillList BillListForm::billList() const
{
    BillList list;
    for (const DataRowPtr &row : m_gridCtrl->rows()) {
        const std::optional<qint64> id = cellInt(row, QStringLiteral("id"));
        const std::optional<qint64> type = cellInt(row, QStringLiteral("type_id"));
        if (id && type)
            list.append(BillListItem{*id, *type});
    }
    return list;
}

void BillListForm::openBill(const DataRowPtr &row)
{
    const std::optional<qint64> id = cellInt(row, QStringLiteral("id"));
    const std::optional<qint64> type = cellInt(row, QStringLiteral("type_id"));
    if (!id || !type)
        return;
    const qint64 billId = *id;
    FormRoutes::inst().goBillForm(*type, GoBillFormArgs{.billId = billId,
                                                        .nextBillList = billList(),
                                                        .onSavedBill = OnSavedBill(this, [this, billId](int code) {
                                                            onBillFormEnded(billId, code);
                                                        })});
}

void BillListForm::onBillFormEnded(qint64 billId, int code)
{
    if (code == 2) {
        std::vector<DataRowPtr> gone;
        for (const DataRowPtr &row : m_gridCtrl->rows())
            if (cellInt(row, QStringLiteral("id")) == billId)
                gone.push_back(row);
        m_gridCtrl->deleteRow(gone);
        return;
    }
    m_gridCtrl->buildGridData(true); // not awaited: the saved bill's row shows what the server has now
}
