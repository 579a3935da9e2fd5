/*
 * Lists customers or suppliers with their statement figures; tpType chooses the title, the columns
 * and the key of the remembered filter. Page rows and footer totals come from one shared
 * StatementListModel, and both work out the debt with StatementListColumns::debtOf, so they follow
 * the same formula. Searching or applying the filter reloads the grid. A click on a debt cell goes
 * through the grid's cell callback and other row openings through openRow; both end in
 * openStatement, which opens the partner's detail tab.
 */
#include "forms/report/statement/statement_list_form.h"

#include "forms/list_form_toolbar.h"
#include "forms/report/report_columns.h"
#include "forms/report/statement/statement_detail_form.h"
#include "forms/report/statement/statement_list_columns.h"
#include "model/firm.h"
#include "pages/report/statement/statement_filter.h"
#include "util/prefs.h"
#include "util/translate.h"
#include "widgets/button/add_base_button.h"
#include "widgets/grid/data_grid/model/data_row.h"
#include "widgets/grid/data_grid/model/data_row_values.h"
#include "widgets/route/route_args.h"

#include <QPointer>

namespace {

// Must equal the field that StatementListColumns::debt gives its column, since the footer, the
// cell click and openRow recognise the debt column by it.
const QString kDebt = QStringLiteral("debt");

ReportFormBase::ReportSetup reportSetup()
{
    ReportFormBase::ReportSetup s;
    s.grid.prefix = QStringLiteral("statementList");
    s.grid.gridKey = StatementListForm::kGridKey;
    s.grid.pageSize = StatementListForm::kPageSize;
    // The statement filter is the form's own: the report filter stays unused.
    s.filterKey = QString();
    s.totals = ReportFormBase::Totals::afterFirstPage;
    return s;
}

// The remembered filter, or a fresh one when there is none or it does not read.
TpDrawerData rememberedFilter(const QString &key)
{
    const std::optional<Json> stored = Prefs::getInstance().getObject(key);
    if (!stored)
        return {};
    Result<TpDrawerData> read = TpDrawerData::fromJson(*stored);
    return read ? std::move(*read) : TpDrawerData{};
}

QString levelName(const DataCell &cell)
{
    const std::optional<qint64> id = gridValueInt(cell.value());
    if (!id)
        return QString();
    // Levels without an id are skipped, and an id that matches no level gives an empty cell rather
    // than the bare number.
    for (const PriceLevelData &level : Firm::priceLevelList)
        if (level.id.isSet() && level.id.get() == *id)
            return level.name.optional().value_or(QString());
    return QString();
}

} // namespace

Result<StatementListForm::Args> StatementListForm::Args::fromVariant(const QVariant &arguments)
{
    const QVariantMap map = routeArgMap(arguments);
    Args args;
    const Result<qint64> tpType = routeRequiredInt(map, QStringLiteral("tpType"));
    if (!tpType)
        return tpType.error();
    // No range is checked here: titleOf and columns treat 1 as customers and every other value as
    // suppliers.
    args.tpType = *tpType;
    return args;
}

StatementListForm::StatementListForm(const Args &args)
    : ReportFormBase(reportSetup(), std::make_shared<ReportModel>()), m_args(args),
      m_model(std::make_shared<StatementListModel>())
{
    setObjectName(QStringLiteral("statementListForm"));
    // The remembered dates are used as stored: no default period.
    *m_model->drawerData = rememberedFilter(filterKeyOf(m_args.tpType));
    m_tabCols = columns(m_args.tpType);

    addToolbar(ModuleTitleBar::Params{.id = customers() ? kCustomerModule : kSupplierModule});
    addSearch({.width = 200, .height = 32}, [this] { reload(); });
    // The filter button's callback holds a QPointer, which turns null once the form is destroyed,
    // so a late call does nothing.
    const QPointer<StatementListForm> self(this);
    toolbar()->add(new FilterButton([self] {
                       if (self)
                           self->openStatementFilter(); // not awaited
                   }),
                   QStringLiteral("statementListFilter"));
    addReportExportAndPrint(titleOf(m_args.tpType));
}

StatementListForm::~StatementListForm() = default;

QString StatementListForm::filterKeyOf(qint64 tpType)
{
    // Customers and suppliers keep separate filters: tpType 1 gives "statementListFilter1" and 0
    // gives "statementListFilter0". Filters already stored are found only while this format stays
    // the same.
    return QStringLiteral("statementListFilter") + QString::number(tpType);
}

QString StatementListForm::titleOf(qint64 tpType)
{
    return tt(tpType == 1 ? QStringLiteral("客户") : QStringLiteral("供应商")) + QLatin1Char(' ') +
           tt(QStringLiteral("对账"));
}

std::vector<DataColumnPtr> StatementListForm::columns(qint64 tpType)
{
    using namespace ReportColumns;
    namespace S = StatementListColumns;
    const bool customers = tpType == 1;
    std::vector<DataColumnPtr> cols;
    // The same word for both partner kinds.
    cols.push_back(text(QStringLiteral("客户"), QStringLiteral("name"), 180));
    cols.push_back(text(QStringLiteral("电话"), QStringLiteral("tel"), 100));
    cols.push_back(text(QStringLiteral("电子邮箱"), QStringLiteral("email"), 150));
    cols.push_back(S::amount(QStringLiteral("期初欠款"), QStringLiteral("ini_debt"), 120));
    cols.push_back(S::count(QStringLiteral("累计交易单"), QStringLiteral("bill_count"), 100));
    cols.push_back(S::amount(QStringLiteral("累计交易额"), QStringLiteral("bill_total"), 120));
    cols.push_back(S::amount(QStringLiteral("往来费用"), QStringLiteral("bill_expense"), 120));
    cols.push_back(S::amount(QStringLiteral("收付款"), QStringLiteral("bill_cash"), 140));
    cols.push_back(S::debt(QStringLiteral("欠款"), 100));
    if (customers)
        cols.push_back(S::settleDays(120));
    cols.push_back(S::dateTime(QStringLiteral("最近交易"), QStringLiteral("account_time"), 130));
    DataColumnPtr level = text(QStringLiteral("报价类型"), QStringLiteral("level_id"), 100);
    level->formatter = [](const DataCell &cell) -> QVariant { return levelName(cell); };
    cols.push_back(level);
    DataColumnPtr discount = decimal(QStringLiteral("折扣"), QStringLiteral("discount"), 0, 60, false);
    cols.push_back(discount);
    // For suppliers these two columns stay in the list but are neither shown nor printed, unlike
    // the settlement period, which is not added for them at all.
    for (const DataColumnPtr &c : {level, discount}) {
        c->hide = !customers;
        c->print = customers;
    }
    cols.push_back(S::dateTime(QStringLiteral("创建时间"), QStringLiteral("create_time"), 130));
    cols.push_back(text(QStringLiteral("备注"), QStringLiteral("comment"), 100));
    return cols;
}

QCoro::Task<bool> StatementListForm::openStatementFilter()
{
    const QPointer<StatementListForm> self(this);
    // StatementFilter::show gets a raw pointer, so this local shared_ptr keeps the model alive
    // until the wait ends, even if the form is destroyed meanwhile.
    const std::shared_ptr<StatementListModel> model = m_model;
    const bool applied = co_await StatementFilter::show(model.get(), filterKeyOf(m_args.tpType));
    // The form may have gone during the wait, so self is tested before reload touches it. A filter
    // that was not applied causes no reload and gives false.
    if (!self || !applied)
        co_return false;
    reload();
    co_return true;
}

QCoro::Task<FormGridPage> StatementListForm::loadReportPage(int page, int pageSize, std::optional<QString> sortField,
                                                            std::optional<bool> ascending)
{
    const std::shared_ptr<StatementListModel> model = m_model; // the form may go while the page comes
    const QList<StatementListData> records =
        co_await model->loadList(page, pageSize, int(m_args.tpType),
                                 {.search = searchText(), .gridSortField = sortField, .gridSortAsc = ascending});
    QList<Json> rows;
    rows.reserve(records.size());
    for (const StatementListData &r : records) {
        // The JSON keys are the field names the columns look up, so the debt can be put in under
        // its own key and reach the debt column like any other figure.
        Json row = r.toJson();
        // The debt follows from the figures shown beside it, whatever the server sent.
        row["debt"] = StatementListColumns::debtOf(row);
        rows.append(std::move(row));
    }
    co_return FormGridPage(std::move(rows));
}

QCoro::Task<Json> StatementListForm::loadTotals()
{
    const std::shared_ptr<StatementListModel> model = m_model;
    // Passes the same partner type and search text as loadReportPage, so the totals are asked for
    // with the same search as the rows. The local model pointer outlives the wait here too.
    co_return co_await model->loadListSum(int(m_args.tpType), searchText());
}

void StatementListForm::setUpReportGrid(FormGrid::Params &p)
{
    const QPointer<StatementListForm> self(this);
    p.columnTotalCallback = [self](const DataColumn &c) -> double {
        if (!self)
            return 0;
        // The footer debt is derived from the summed figures instead of being read from a total of
        // its own: 1000 opening debt, 500 trade, no expenses and 600 payments give 900. While the
        // totals are empty it is 0.
        if (c.field == kDebt)
            return self->totals().empty() ? 0 : StatementListColumns::debtOf(self->totals());
        return ReportColumns::footerTotal(self->totals(), c.field);
    };
    p.onCellTap = [self](const DataGridOnCellTapEvent &event) {
        DataColumn *column = event.cell ? event.cell->column() : nullptr;
        // Reacts to debt cells only; other columns are left to openRow. A non-null column also
        // proves that event.cell is set, so the column test has to come before event.cell->row().
        if (!self || !column || column->field != kDebt || !event.cell->row())
            return;
        // The cell gives a plain row pointer; shared_from_this turns it into the shared DataRowPtr
        // that openStatement takes.
        self->openStatement(event.cell->row()->shared_from_this());
    };
}

void StatementListForm::openRow(const DataRowPtr &row, const DataColumnPtr &column)
{
    // A click on the debt has opened the statement already.
    if (column && column->field == kDebt)
        return;
    // A null column also gets here, so opening a row without naming a cell still opens its
    // statement.
    openStatement(row);
}

void StatementListForm::openStatement(const DataRowPtr &row)
{
    // The detail tab closes itself when the partner has no id, so a row without one opens nothing
    // in the first place.
    const std::optional<qint64> id = gridRowInt(row, QStringLiteral("id"));
    if (!id)
        return;
    // Carries just the partner's id, name, email and kind. The row's figures are not handed over,
    // and flag keeps its default of false.
    StatementDetailForm::Args args;
    args.data.id = *id;
    args.data.name = gridRowText(row, QStringLiteral("name"));
    args.data.email = gridRowText(row, QStringLiteral("email"));
    args.data.type = m_args.tpType;
    // Both lambdas hold copies, so they do not depend on this method's locals whenever FormRoutes
    // calls them. The title callback keeps the name as it was at the click and translates its
    // suffix at each call.
    FormRoutes::inst().newTab([args] { return new StatementDetailForm(args); },
                              QStringView(StatementDetailForm::routeName).toString(), QVariant(),
                              [name = *args.data.name] { return name + tt(QStringLiteral("对账明细")); });
}
