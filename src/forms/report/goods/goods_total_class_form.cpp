/*
 * Shows goods totals one class level at a time. The drill holds the class being listed: a page
 * load reads its parent id together with the search text and the total type, and the drill is
 * given a callback that reloads the grid. A double click goes to the drill first, and only a row
 * it does not take opens a goods tab. The total type given at construction stays fixed and settles
 * the module, the request and which columns show or are masked. The model is held by shared
 * pointer and handed on to each detail tab.
 */
#include "forms/report/goods/goods_total_class_form.h"

#include "forms/report/goods/goods_total_info_form.h"
#include "forms/report/report_columns.h"
#include "model/firm.h"
#include "model/user_rights.h"
#include "util/translate.h"
#include "widgets/grid/data_grid/model/data_row_values.h"

#include <QPointer>

namespace {

constexpr int kSearchWidth = 200;

// A free function that uses only static constants, since its result goes to the base constructor
// before any member of the form exists.
ReportFormBase::ReportSetup reportSetup()
{
    ReportFormBase::ReportSetup s;
    s.grid.prefix = QStringLiteral("goodsTotalClass");
    s.grid.gridKey = GoodsTotalClassForm::kGridKey;
    s.grid.pageSize = GoodsTotalClassForm::kPageSize;
    s.grid.actionColumns = {ActionColumn::number};
    s.filterKey = GoodsTotalClassForm::kFilterKey;
    // The footer sums the loaded rows: there is no totals answer.
    s.totals = ReportFormBase::Totals::none;
    return s;
}

} // namespace

GoodsTotalClassForm::GoodsTotalClassForm(const Args &args)
    : GoodsTotalClassForm(args, std::make_shared<GoodsTotalModel>())
{
}

// The base gets the model as a copy and m_model takes it by move afterwards, so both hold the same
// one. The drill comes last because it needs the base's m_gridCtrl.
GoodsTotalClassForm::GoodsTotalClassForm(const Args &args, std::shared_ptr<GoodsTotalModel> model)
    : ReportFormBase(reportSetup(), model), m_args(args), m_model(std::move(model)),
      m_drill(this, *m_gridCtrl, [this] { reload(); })
{
    setObjectName(QStringLiteral("goodsTotalClassForm"));
    // columns() reads m_args and m_drill, so it can run only here in the body, once both are
    // built.
    m_tabCols = columns();
    // Any total type other than kPurchase falls to the sales module.
    addToolbar(ModuleTitleBar::Params{.id = isPurchase() ? kPurchaseModule : kSalesModule});
    addPeriodCombo({.type = TimeScopeType::scope});
    addSearch(
        {.width = kSearchWidth,
         .hint = ttArgs(QStringLiteral("输入%s%s等找"), {tt(QStringLiteral("货号")), tt(QStringLiteral("品名"))})},
        [this] { reload(); });
    addFilterButton();
    addReportExportAndPrint(m_args.totalType + QLatin1Char(' ') + tt(QStringLiteral("分类统计")));
}

GoodsTotalClassForm::~GoodsTotalClassForm() = default;

QString GoodsTotalClassForm::detailTitle(const QString &name, const QString &totalType)
{
    return name + totalType + QLatin1Char(' ') + tt(QStringLiteral("详情"));
}

std::vector<DataColumnPtr> GoodsTotalClassForm::columns()
{
    using namespace ReportColumns;
    const FirmDataConfig &cfg = Firm::cfg();
    const int qtyDecimals = int(cfg.decimalQty), priceDecimals = int(cfg.decimalPrice),
              totalDecimals = int(cfg.decimalTotal);
    // Without the cost right a purchase report masks price, amount and profit, while a sales
    // report masks the profit alone.
    const bool cost = UserRights::viewCostPrice(), purchase = isPurchase();
    // The server lists in its own order: a title click sorts the loaded rows.
    constexpr bool local = false;
    std::vector<DataColumnPtr> cols = m_drill.leadColumns(objectNamePrefix());
    DataColumnPtr count = make(QStringLiteral("笔数"), QStringLiteral("count"), DataColumnType::intType(), 100, local);
    count->textAlign = DataColumnTextAlign::End;
    cols.push_back(count);
    cols.push_back(decimal(QStringLiteral("数量"), QStringLiteral("qty"), qtyDecimals, 100, true, local));
    DataColumnPtr dual = decimal(QStringLiteral("副单位数"), QStringLiteral("dual_qty"), qtyDecimals, 100, true, local);
    // Screen and print have separate flags, so both must follow the dual unit setting.
    dual->hide = !cfg.dualUnit;
    dual->print = cfg.dualUnit;
    cols.push_back(dual);
    cols.push_back(text(QStringLiteral("单位"), QStringLiteral("unit_name"), 120, local));
    DataColumnPtr price = decimal(QStringLiteral("单价"), QStringLiteral("price"), priceDecimals, 120, false, local);
    DataColumnPtr total = decimal(QStringLiteral("金额"), QStringLiteral("total"), totalDecimals, 120, true, local);
    // A purchase price is what the goods cost.
    if (purchase && !cost) {
        maskCost(*price);
        maskCost(*total);
    }
    cols.push_back(price);
    cols.push_back(total);
    DataColumnPtr profit = decimal(QStringLiteral("利润"), QStringLiteral("profit"), totalDecimals, 120, true, local);
    // The purchase report keeps the profit column in the list but neither shows nor prints it.
    if (purchase) {
        profit->hide = true;
        profit->print = false;
    }
    if (!cost)
        maskCost(*profit);
    cols.push_back(profit);
    return cols;
}

void GoodsTotalClassForm::setUpReportGrid(FormGrid::Params &p)
{
    // The footer sums the loaded rows.
    p.columnTotalCallback = nullptr;
    m_drill.setUpGrid(p);
}

// The sort arguments are unnamed because the request takes no order.
QCoro::Task<FormGridPage> GoodsTotalClassForm::loadReportPage(int page, int pageSize, std::optional<QString>,
                                                              std::optional<bool>)
{
    // The form may be destroyed while the request is pending. The local pointer keeps the model
    // alive until the answer, and self tells whether the form is still there.
    const QPointer<GoodsTotalClassForm> self(this);
    const std::shared_ptr<GoodsTotalModel> model = m_model;
    const QList<GoodsTotalClassData> records =
        co_await model->getGoodsPurClassList(m_drill.parId(), page, pageSize, searchText(), m_args.totalType);
    if (!self)
        co_return FormGridPage(QList<Json>());
    QList<Json> rows;
    rows.reserve(records.size());
    for (const GoodsTotalClassData &r : records)
        rows.append(r.toJson());
    co_return FormGridPage(std::move(rows));
}

void GoodsTotalClassForm::openRow(const DataRowPtr &row, const DataColumnPtr &)
{
    // True from the drill means it has dealt with the row, so no tab is opened.
    if (!row || m_drill.openRow(row))
        return;
    const std::optional<qint64> goodsId = gridRowInt(row, QStringLiteral("id"));
    if (!goodsId)
        return;
    GoodsTotalInfoForm::Args args;
    args.totalType = m_args.totalType;
    args.goodsId = *goodsId;
    args.name = gridRowText(row, QStringLiteral("name"));
    args.code = gridRowText(row, QStringLiteral("code"));
    args.photo = gridRowText(row, QStringLiteral("photo"));
    args.model = m_model;
    // The title is worked out whenever it is called, from copies of the name and type, so it does
    // not depend on this form still existing.
    const auto title = [name = *args.name, type = m_args.totalType] { return detailTitle(name, type); };
    // The factory captures a copy of args, the model pointer included. The map carries just the
    // total type; the goods id and the texts travel in the capture.
    FormRoutes::inst().newTab([args] { return new GoodsTotalInfoForm(args); },
                              QStringView(GoodsTotalInfoForm::routeName).toString(),
                              QVariantMap{{QStringLiteral("totalType"), m_args.totalType}}, title);
}
