/*
 * Builds the columns, the search row and the page and sum requests of a report over single subject
 * lines of bills. The base class BillLineReportForm receives the columns and keys and sets up the
 * tool bar and the opening of a bill; this class adds two search boxes beneath. Each box writes
 * its text into a member string and reloads, and both requests read the two strings, so rows and
 * footer follow the same search. A request holds the model by shared pointer because it can
 * outlive the form.
 */
#include "forms/report/bill/account_detail_total_form.h"

#include "forms/report/bill/detail_report_parts.h"
#include "forms/report/report_columns.h"
#include "forms/report/report_drill.h"
#include "model/bill/bill_math.h"
#include "model/bill/bm.h"
#include "model/bill_total_model.h"
#include "util/pub_function.h"
#include "util/translate.h"
#include "widgets/grid/data_grid/model/data_row_values.h"
#include "widgets/module/bill_type_column.h"

#include <QHBoxLayout>
#include <QPointer>

namespace {

const QString kTitle = QStringLiteral("科目明细表");
// Names the row value holding the bill type. The type column, the status lookup and the base
// class's opening of a bill all read it, so it has to match the key in the row JSON.
const QString kTypeField = QStringLiteral("bill_type_id");
constexpr int kSearchWidth = 260;

DataColumnPtr amountColumn()
{
    return ReportColumns::signedAmount(QStringLiteral("金额"), QStringLiteral("total"),
                                       {.decimals = BillMath::totalDecimals(), .emptyZero = true});
}

// Replaces the renderer of a plain text column, since bold is set on each cell's view. The text
// still goes through the column's own formatting, and a context without cell or column gives an
// empty view.
DataColumnPtr boldText(const QString &title, const QString &field, double width)
{
    DataColumnPtr c = ReportColumns::text(title, field, width);
    c->renderer = [](const DataColumnRendererContext &ctx) {
        DataCellView view;
        if (!ctx.cell || !ctx.column)
            return view;
        view.text = ctx.column->formattedValueForDisplay(ctx.cell);
        view.bold = true;
        return view;
    };
    return c;
}

DataColumnPtr hidden(DataColumnPtr c)
{
    c->hide = true;
    return c;
}

} // namespace

AccountDetailTotalForm::AccountDetailTotalForm() : AccountDetailTotalForm(std::make_shared<BillTotalModel>())
{
}

// columns() runs while the base class is not yet constructed, which works because it is static; it
// must not come to depend on members.
AccountDetailTotalForm::AccountDetailTotalForm(std::shared_ptr<BillTotalModel> model)
    : BillLineReportForm({.prefix = QStringLiteral("accountDetail"),
                          .gridKey = kGridKey,
                          .filterKey = kFilterKey,
                          .module = kModule,
                          .title = kTitle,
                          .typeField = kTypeField,
                          .columns = columns()},
                         std::move(model))
{
    setObjectName(QStringLiteral("AccountDetailTotalForm"));
    addSearchRow();
}

AccountDetailTotalForm::~AccountDetailTotalForm() = default;

std::vector<DataColumnPtr> AccountDetailTotalForm::columns()
{
    using namespace ReportColumns;
    DataColumnPtr type = billTypeColumn({.title = tt(QStringLiteral("单据")), .field = kTypeField, .width = 100});
    type->trueSort = true;
    // The word is looked up from bill type, source and status together, so the callback needs the
    // whole row. A missing type or source is looked up as 0.
    DataColumnPtr status = DetailReport::wordColumn(
        QStringLiteral("状态"), QStringLiteral("status"), 80, [](const DataRow &row, qint64 value) {
            return DetailReport::Word{BS::getText(gridRowInt(row, kTypeField).value_or(0),
                                                  gridRowInt(row, QStringLiteral("source")).value_or(0), int(value)),
                                      std::nullopt};
        });
    DataColumnPtr partner = text(QStringLiteral("往来单位"), QStringLiteral("tp_name"), 140);
    partner->toolTip = tt(QStringLiteral("客户/供应商"));
    // Only the value 1 gives a tick; 0, a missing value or any other number leaves the cell empty.
    DataColumnPtr init =
        DetailReport::wordColumn(QStringLiteral("期初"), QStringLiteral("init"), 60, [](const DataRow &, qint64 value) {
            return DetailReport::Word{value == 1 ? QStringLiteral("√") : QString(), std::nullopt};
        });
    return {
        type,
        status,
        text(QStringLiteral("单据号"), QStringLiteral("bill_code"), 120),
        make(QStringLiteral("业务日期"), QStringLiteral("bill_date"), DataColumnType::date(), 100),
        hidden(make(QStringLiteral("下单时间"), QStringLiteral("create_time"), DataColumnType::dateTime(), 100)),
        text(QStringLiteral("机构"), QStringLiteral("shop_name"), 100),
        partner,
        hidden(text(QStringLiteral("业务员"), QStringLiteral("owner_name"), 80)),
        boldText(QStringLiteral("科目号"), QStringLiteral("code"), 80),
        boldText(QStringLiteral("科目名称"), QStringLiteral("name"), 120),
        amountColumn(),
        text(QStringLiteral("备注"), QStringLiteral("comment"), 200),
        init,
    };
}

void AccountDetailTotalForm::addSearchRow()
{
    auto *row = new QWidget(this);
    row->setObjectName(QStringLiteral("accountDetailSearches"));
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(6);
    const QPointer<AccountDetailTotalForm> self(this);
    // Makes the handler for one box from a pointer to the string it fills. Searching "1001" in the
    // subject box sets m_subjectSearch and reloads, while m_billSearch keeps its last text, so the
    // next request carries both.
    const auto searching = [self](QString AccountDetailTotalForm::*into) {
        return [self, into](const QString &text) {
            if (!self)
                return;
            // QPointer has no ->* operator, so the raw pointer is taken, after the check above has
            // found the form still alive.
            self.data()->*into = text;
            self->reload();
        };
    };
    m_subjectBox = DetailReport::addSearch(
        line, QStringLiteral("科目"), QStringLiteral(":"),
        {.onSearch = searching(&AccountDetailTotalForm::m_subjectSearch),
         .width = kSearchWidth,
         .hint = ttArgs(QStringLiteral("输入%s%s等找"), {tt(QStringLiteral("科目号")), tt(QStringLiteral("名称"))})});
    m_subjectBox->setObjectName(QStringLiteral("accountDetailSearchSubject"));
    line->addSpacing(10);
    m_billBox = DetailReport::addSearch(line, QStringLiteral("单据"), QStringLiteral(":"),
                                        {.onSearch = searching(&AccountDetailTotalForm::m_billSearch),
                                         .width = kSearchWidth,
                                         .hint = tt(QStringLiteral("输入单号，备注，客户等查找"))});
    m_billBox->setObjectName(QStringLiteral("accountDetailSearchBill"));
    line->addStretch(1);
    layout()->addWidget(row);
}

QCoro::Task<FormGridPage> AccountDetailTotalForm::loadReportPage(int page, int pageSize,
                                                                 std::optional<QString> sortField,
                                                                 std::optional<bool> ascending)
{
    // The model stays for the request even when the form goes meanwhile.
    const std::shared_ptr<BillTotalModel> model = m_billModel;
    // Only locals are used after this await, since the form may be gone by then.
    const QList<AccountDetailTotalData> lines = co_await model->accountDetailTotal(
        ascending, std::move(sortField), page, pageSize, m_billSearch, m_subjectSearch);
    QList<Json> rows;
    rows.reserve(lines.size());
    for (const AccountDetailTotalData &line : lines)
        rows << line.toJson();
    co_return FormGridPage(std::move(rows));
}

QCoro::Task<Json> AccountDetailTotalForm::loadTotals()
{
    const std::shared_ptr<BillTotalModel> model = m_billModel;
    // The sum takes the same two searches as the pages but neither page nor sort, so it does not
    // depend on how far the grid has loaded.
    co_return co_await model->accountDetailTotalSum(m_billSearch, m_subjectSearch);
}
