/*
 * Lists sales totals per customer page by page and opens a customer's detail in a new tab.
 * ReportFormBase drives the form through two overrides: loadReportPage fetches a page and openRow
 * reacts to a row. One answer supplies both the rows and the footer totals, and it replaces m_last
 * whether it succeeded or not. A single CustTotalModel is handed to the base, kept here and passed
 * on to the detail tabs through shared pointers.
 */
#include "forms/report/customer/cust_total_list_form.h"

#include "forms/report/customer/cust_total_info_form.h"
#include "forms/report/report_columns.h"
#include "model/firm.h"
#include "model/user_rights.h"
#include "util/translate.h"
#include "widgets/grid/data_grid/model/data_row_values.h"

#include <QPointer>

namespace {

ReportFormBase::ReportSetup reportSetup()
{
    ReportFormBase::ReportSetup s;
    s.grid.prefix = QStringLiteral("custTotalList");
    s.grid.gridKey = CustTotalListForm::kGridKey;
    s.filterKey = CustTotalListForm::kFilterKey;
    s.filterWidth = 0; // the floating window's own width
    // The totals come with every page answer.
    s.totals = ReportFormBase::Totals::none;
    return s;
}

} // namespace

CustTotalListForm::CustTotalListForm() : CustTotalListForm(std::make_shared<CustTotalModel>())
{
}

// The base is initialised before m_model, so it gets a copy of the pointer and only then is the
// parameter moved from. Moving it in the base call could leave m_model null.
CustTotalListForm::CustTotalListForm(std::shared_ptr<CustTotalModel> model)
    : ReportFormBase(reportSetup(), model), m_model(std::move(model))
{
    setObjectName(QStringLiteral("custTotalListForm"));
    m_tabCols = columns();
    addToolbar(ModuleTitleBar::Params{.id = kModule});
    addPeriodCombo({.count = 10});
    addSearch({.width = 200, .hint = tt(QStringLiteral("输入电话，名称查找"))}, [this] { reload(); });
    addFilterButton();
    addReportExportAndPrint(tt(QStringLiteral("客户销售统计")));
}

CustTotalListForm::~CustTotalListForm() = default;

std::vector<DataColumnPtr> CustTotalListForm::columns()
{
    using namespace ReportColumns;
    // The firm's settings and the user's rights are read while the list is built, so columns
    // already made do not follow a later change.
    const FirmDataConfig &cfg = Firm::cfg();
    const int qtyDecimals = int(cfg.decimalQty), priceDecimals = int(cfg.decimalPrice),
              totalDecimals = int(cfg.decimalTotal);
    // The server always lists in its own order: a title click sorts the loaded rows.
    constexpr bool local = false;
    std::vector<DataColumnPtr> cols;
    cols.push_back(text(QStringLiteral("客户"), QStringLiteral("name"), 240, local));
    cols.push_back(text(QStringLiteral("电话"), QStringLiteral("tel"), 100, local));
    DataColumnPtr count = make(QStringLiteral("笔数"), QStringLiteral("count"), DataColumnType::intType(), 100, local);
    count->showTotal = true;
    count->textAlign = DataColumnTextAlign::End;
    cols.push_back(count);
    cols.push_back(decimal(QStringLiteral("数量"), QStringLiteral("qty"), qtyDecimals, 100, true, local));
    DataColumnPtr dual = decimal(QStringLiteral("副单位"), QStringLiteral("dual_qty"), qtyDecimals, 100, true, local);
    // The column stays in the list even without dual units; it is only hidden and left out of
    // print, so the columns after it keep their positions.
    dual->hide = !cfg.dualUnit;
    dual->print = cfg.dualUnit;
    cols.push_back(dual);
    cols.push_back(decimal(QStringLiteral("均价"), QStringLiteral("price"), priceDecimals, 120, false, local));
    cols.push_back(decimal(QStringLiteral("金额"), QStringLiteral("total"), totalDecimals, 120, true, local));
    DataColumnPtr profit = decimal(QStringLiteral("利润"), QStringLiteral("profit"), totalDecimals, 120, true, local);
    // Amount less profit gives the cost: 100 sold with 30 profit means 70 paid. A user who may not
    // see cost prices therefore gets this column masked as well.
    if (!UserRights::viewCostPrice())
        maskCost(*profit);
    cols.push_back(profit);
    return cols;
}

QString CustTotalListForm::detailTitle(const QString &name)
{
    return name + tt(QStringLiteral("销售详情"));
}

QCoro::Task<FormGridPage> CustTotalListForm::loadReportPage(int page, int pageSize, std::optional<QString>,
                                                            std::optional<bool>)
{
    // The form can be closed while the request runs. The local shared pointer keeps the model
    // alive until the answer is in, and self tells whether members may still be touched.
    const QPointer<CustTotalListForm> self(this);
    const std::shared_ptr<CustTotalModel> model = m_model;
    std::optional<CustSaleListData> answer = co_await model->getCustSaleList(page, pageSize, searchText());
    if (!self)
        co_return FormGridPage(QList<Json>());
    QList<Json> rows;
    if (answer) {
        rows.reserve(answer->ls.size());
        for (const CustSaleListDataLs &line : answer->ls)
            rows.append(line.toJson());
    }
    // The totals are taken before answer is moved into m_last. After a failure the rows are empty,
    // the totals an empty object and m_last empty, so nothing of the previous page remains.
    Json totals = answer ? answer->toJson() : Json::object();
    m_last = std::move(answer);
    setTotals(std::move(totals));
    co_return FormGridPage(std::move(rows));
}

void CustTotalListForm::openRow(const DataRowPtr &row, const DataColumnPtr &)
{
    // Without the customer's id there is nobody to show the sales of.
    const std::optional<qint64> id = gridRowInt(row, QStringLiteral("id"));
    if (!id)
        return;
    CustTotalInfoForm::Args args;
    args.tpId = *id;
    args.tel = gridRowText(row, QStringLiteral("tel"));
    args.name = gridRowText(row, QStringLiteral("name"));
    args.img = gridRowText(row, QStringLiteral("img"));
    args.model = m_model;
    const auto title = [name = args.name] { return detailTitle(name); };
    // The factory captures args by value, so it holds its own texts and a share of the model and
    // does not depend on the row or this form.
    FormRoutes::inst().newTab([args] { return new CustTotalInfoForm(args); },
                              QStringView(CustTotalInfoForm::routeName).toString(), QVariant(), title);
}
