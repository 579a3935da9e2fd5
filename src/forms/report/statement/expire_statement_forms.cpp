/*
 * Shows overdue customer debts as a list of customers and, from a row of it, the overdue bills of
 * one customer in a tab of its own. An optional number of days held by the list form drives
 * everything: the override box sets it, the page and totals requests send it, the label and the
 * settlement column show it, and the opened tab gets a copy. Both forms turn the same kind of
 * record into grid rows through rowsOf(), so one set of keys serves customers and bills. The list
 * follows the report frame with a separate totals request, while the bill form builds directly on
 * the plain list form and loads its pages itself.
 */
#include "forms/report/statement/expire_statement_forms.h"

#include "forms/list_form_toolbar.h"
#include "forms/report/finance/finance_detail_form.h"
#include "forms/report/report_columns.h"
#include "forms/report/report_drill.h"
#include "forms/report/statement/statement_list_columns.h"
#include "model/firm.h"
#include "model/statement_list_model.h"
#include "util/pub_function.h"
#include "util/translate.h"
#include "widgets/check/ex_check_box.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/editor/text_editor.h"
#include "widgets/grid/data_grid/model/data_row.h"
#include "widgets/grid/data_grid/model/data_row_values.h"
#include "widgets/module/bill_type_column.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/theme/theme.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// The field of the "查看" column. rowOf() writes no such key: the column's text comes from its
// formatter, and the click handlers recognise the column by this name.
const QString kDetails = QStringLiteral("xq");
const QString kBillId = QStringLiteral("bill_id");
const QString kBillType = QStringLiteral("bill_type_id");
constexpr double kTitleSize = 17;
constexpr double kNoteSize = 12;
constexpr double kLabelSize = 13;
constexpr double kDebtSize = 15;
// Six characters at most keep the typed days, up to 999999, well inside an int.
constexpr int kDaysLength = 6;

// A row as the grid keeps it, every key of the record in its order. Customer rows carry no
// bill and bill rows no partner figures: a key the answer left out is written as null, where the
// record's own writer would take it for a broken record.
Json rowOf(const StatementExpireData &r)
{
    // The figures written without jsonOf() go in as they stand; the ones passed through it may be
    // missing and then become null, which openBills() relies on when it looks for an id.
    return Json{{"tp_count", r.tpCount},
                {"account_time", jsonOf(r.accountTime)},
                {"bill_cash", r.billCash},
                {"bill_count", r.billCount},
                {"bill_expense", r.billExpense},
                {"bill_total", r.billTotal},
                {"comment", jsonOf(r.comment)},
                {"create_time", jsonOf(r.createTime)},
                {"debt", r.debt},
                {"discount", jsonOf(r.discount.optional())},
                {"id", jsonOf(r.id.optional())},
                {"level_id", jsonOf(r.levelId.optional())},
                {"name", jsonOf(r.name)},
                {"settle_days", jsonOf(r.settleDays.optional())},
                {"status", jsonOf(r.status.optional())},
                {"sys", jsonOf(r.sys.optional())},
                {"tel", jsonOf(r.tel)},
                {"type", jsonOf(r.type.optional())},
                {"cash_time", jsonOf(r.cashTime)},
                {"bill_id", jsonOf(r.billId.optional())},
                {"bill_comment", jsonOf(r.billComment.optional())},
                {"bill_code", jsonOf(r.billCode.optional())},
                {"bill_type_id", jsonOf(r.billTypeId.optional())},
                {"date", jsonOf(r.date)}};
}

// One row for each record, in the order of the answer; an empty answer gives an empty page.
QList<Json> rowsOf(const QList<StatementExpireData> &records)
{
    QList<Json> rows;
    rows.reserve(records.size());
    for (const StatementExpireData &r : records)
        rows.append(rowOf(r));
    return rows;
}

QLabel *greyNote(const QString &text, const QString &name)
{
    QLabel *note = plainLabel(text, kNoteSize, currentTheme().dialog.grey);
    note->setObjectName(name);
    return note;
}

} // namespace

// The columns are set and the tool bar is filled before the closing redraw(), which writes into
// the box and label that buildOverride() makes. The empty filter key means that this form has no
// filter panel; its only conditions are the search text and the overdue days.
ExpireStatementListForm::ExpireStatementListForm()
    : ReportFormBase({.grid = {.prefix = QStringLiteral("expireStatement"), .gridKey = kGridKey, .pageSize = kPageSize},
                      .filterKey = QString(),
                      .totals = Totals::afterFirstPage},
                     std::make_shared<ReportModel>())
{
    setObjectName(QStringLiteral("expireStatementListForm"));
    m_tabCols = columns();
    addToolbar(buildTitle());
    toolbar()->add(buildOverride(), QStringLiteral("expireStatementOverride"));
    // The callback need not pass the text on: loadReportPage() and loadTotals() both read
    // searchText() when they run, so a plain reload() applies it to the rows and to the footer.
    addSearch({.width = 200, .height = 32}, [this] { reload(); });
    addReportExportAndPrint(title());
    // The override label was built empty; this first call gives it its wording and sets the box
    // from m_expireDays, which starts without a value.
    redraw();
}

ExpireStatementListForm::~ExpireStatementListForm() = default;

QString ExpireStatementListForm::title()
{
    return tt(QStringLiteral("超期应收款统计"));
}

QWidget *ExpireStatementListForm::buildTitle()
{
    auto *box = new QWidget(this);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    QLabel *heading = plainLabel(title(), kTitleSize, QColor(), QFont::Bold);
    heading->setObjectName(QStringLiteral("expireStatementHeading"));
    column->addWidget(heading);
    column->addWidget(greyNote(
        tt(QStringLiteral("用于统计超过客户设置收款期限的客户欠款，双击查看明细")) + QLatin1Char('\n') +
            tt(QStringLiteral("注：如果对客户做收款单但未核销明细单据，将不会统计收款，故超期应收款可能高于实际应收")),
        QStringLiteral("expireStatementNote")));
    return box;
}

// The two stacked lines together form the title of the check box. The first is kept in m_boxLabel
// because its text contains the days and changes with them; the second is fixed.
QWidget *ExpireStatementListForm::buildOverride()
{
    auto *label = new QWidget;
    auto *lines = new QVBoxLayout(label);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(2);
    m_boxLabel = plainLabel(QString(), kLabelSize);
    m_boxLabel->setObjectName(QStringLiteral("expireStatementOverrideLabel"));
    lines->addWidget(m_boxLabel);
    lines->addWidget(
        greyNote(tt(QStringLiteral("未勾选则按客户结算期限")), QStringLiteral("expireStatementOverrideNote")));
    // The callback holds a guarded pointer, which turns null when the form is destroyed, so a late
    // tick does nothing.
    const QPointer<ExpireStatementListForm> self(this);
    m_box = new ExCheckBox({.title = label, .onChanged = [self](bool ticked) {
                                if (self)
                                    self->overrideTicked(ticked); // not awaited
                            }});
    return m_box;
}

// The days are gathered in a local variable and stored only at the end, so the old value stays in
// force while the dialog is open. Ticking and typing " 30 " stores 30, keeps the box ticked and
// reloads with 30. Ticking and cancelling stores no value, and redraw() then takes the tick off
// again. Unticking skips the dialog and goes straight to clearing.
QCoro::Task<void> ExpireStatementListForm::overrideTicked(bool ticked)
{
    const QPointer<ExpireStatementListForm> self(this);
    std::optional<int> days;
    if (ticked) {
        // The days in force, if there are any, are shown behind the prompt's wording.
        const QString current = m_expireDays ? QString::number(*m_expireDays) : QString();
        const std::optional<QString> typed =
            co_await showInputDialog(tt(QStringLiteral("输入超期天数")) + QLatin1Char(' ') + current,
                                     InputDialogArgs{.keyboardType = KeyboardType::number(), .maxLength = kDaysLength});
        // The form may have been closed while the dialog was open; from here on its members are
        // used, so the coroutine must end first.
        if (!self)
            co_return;
        // An empty answer clears the days as a cancel does; letters read as 0.
        if (typed && !typed->trimmed().isEmpty())
            days = int(strToInt(typed->trimmed()));
    }
    // The new value has to be stored before the two calls: redraw() draws the box and label from
    // it, and the requests started by reload() send it.
    m_expireDays = days;
    redraw();
    reload();
}

// Not static, unlike the bill form's columns, because the settlement column needs this form's
// current override.
std::vector<DataColumnPtr> ExpireStatementListForm::columns()
{
    using namespace ReportColumns;
    namespace S = StatementListColumns;
    std::vector<DataColumnPtr> cols;
    cols.push_back(text(QStringLiteral("客户"), QStringLiteral("name"), 180));
    cols.push_back(text(QStringLiteral("电话"), QStringLiteral("tel"), 100));
    cols.push_back(S::count(QStringLiteral("超期单数"), QStringLiteral("bill_count"), 100));
    cols.push_back(S::amount(QStringLiteral("超期交易额"), QStringLiteral("bill_total"), 110));
    cols.push_back(S::amount(QStringLiteral("往来费用"), QStringLiteral("bill_expense"), 100));
    cols.push_back(S::amount(QStringLiteral("已收款"), QStringLiteral("bill_cash"), 100));
    cols.push_back(S::debt(QStringLiteral("超期欠款"), 100));
    DataColumnPtr details = viewColumn(kDetails);
    // The cell's value is ignored, as the rows carry nothing under this field; the same word is
    // shown in each row.
    details->formatter = [](const DataCell &) -> QVariant { return tt(QStringLiteral("查看")); };
    cols.push_back(details);
    const QPointer<ExpireStatementListForm> self(this);
    // The column gets a function instead of a number, so it reads the override at the moment it
    // asks and not as it was when the columns were built. Once the form is gone the function
    // answers no value, as if no override were set.
    cols.push_back(
        S::settleDays(120, [self]() -> std::optional<int> { return self ? self->m_expireDays : std::nullopt; }));
    cols.push_back(S::dateTime(QStringLiteral("最近交易"), QStringLiteral("account_time"), 130));
    cols.push_back(S::dateTime(QStringLiteral("最近收款"), QStringLiteral("cash_time"), 130));
    cols.push_back(S::dateTime(QStringLiteral("创建时间"), QStringLiteral("create_time"), 130));
    cols.push_back(text(QStringLiteral("备注"), QStringLiteral("comment"), 100));
    return cols;
}

// The tick follows m_expireDays and not the last click: with 30 the box is ticked and the label
// contains 30, without a value the box is unticked and the number's place stays blank. The null
// checks allow a call before buildOverride() has made the widgets. The frame's part, with the
// footer, comes last.
void ExpireStatementListForm::redraw()
{
    if (m_box)
        m_box->setValue(m_expireDays.has_value());
    if (m_boxLabel)
        m_boxLabel->setText(tt(QStringLiteral("指定超期结算期限")) + QLatin1Char(' ') +
                            (m_expireDays ? QString::number(*m_expireDays) : QString()) + QLatin1Char(' ') +
                            tt(QStringLiteral("天")));
    ReportFormBase::redraw();
}

// The days and the search text are taken from the form when the page is asked for, so a page
// requested after a change uses the new conditions. Sorting is passed on as received; without a
// sort field the request carries none.
QCoro::Task<FormGridPage> ExpireStatementListForm::loadReportPage(int page, int pageSize,
                                                                  std::optional<QString> sortField,
                                                                  std::optional<bool> ascending)
{
    const QList<StatementExpireData> records = co_await StatementListModel::loadExpireList(
        m_expireDays, page, pageSize, {.search = searchText(), .gridSortField = sortField, .gridSortAsc = ascending});
    co_return FormGridPage(rowsOf(records));
}

// The same days and search text as in loadReportPage(), so that the footer adds up the query whose
// rows are shown. Page and sort order make no difference to the sums and are not sent.
QCoro::Task<Json> ExpireStatementListForm::loadTotals()
{
    co_return co_await StatementListModel::loadExpireSum(m_expireDays, searchText());
}

void ExpireStatementListForm::setUpReportGrid(FormGrid::Params &p)
{
    const QPointer<ExpireStatementListForm> self(this);
    // A single click acts only in the "查看" column; elsewhere a row is opened by the double click
    // that reaches openRow().
    p.onCellTap = [self](const DataGridOnCellTapEvent &event) {
        DataColumn *column = event.cell ? event.cell->column() : nullptr;
        if (!self || !column || column->field != kDetails || !event.cell->row())
            return;
        // The event gives a bare row pointer, while openBills() takes a shared one;
        // shared_from_this() joins the ownership the row already has.
        self->openBills(event.cell->row()->shared_from_this());
    };
}

// When no column is given, the click counts as one outside "查看" and opens the bills.
void ExpireStatementListForm::openRow(const DataRowPtr &row, const DataColumnPtr &column)
{
    // A click on "查看" has opened the bills already.
    if (column && column->field == kDetails)
        return;
    openBills(row);
}

// Gathers what the new tab needs into a value of its own, so that the tab depends neither on the
// grid's row nor on this form staying open. Only the id, the name and the debt are filled in; the
// other fields of the data keep their defaults.
void ExpireStatementListForm::openBills(const DataRowPtr &row)
{
    const std::optional<qint64> id = gridRowInt(row, QStringLiteral("id"));
    // The id is written as null when the record has none, and without it there is no customer to
    // ask the bills for.
    if (!id)
        return;
    ExpireStatementDetailForm::Args args;
    args.data.id = *id;
    args.data.name = gridRowText(row, QStringLiteral("name"));
    args.data.debt = gridRowValue(row, QStringLiteral("debt")).toDouble();
    // The override goes along, so the bills are picked by the same number of days as the row's
    // figures; no value leaves each customer's own period in force.
    args.expireDays = m_expireDays;
    // The title is handed over as a function, so the wording is translated each time it is asked
    // for. It holds a copy of the name alone.
    const auto tabTitle = [name = args.data.name] { return ExpireStatementDetailForm::titleOf(name); };
    FormRoutes::inst().newTab([args] { return new ExpireStatementDetailForm(args); },
                              QStringView(ExpireStatementDetailForm::routeName).toString(), QVariant(), tabTitle);
}

// The grid key is the finance detail form's, so whatever is kept under that key is common to both
// forms. m_args is set before the body runs, which matters because the title, the debt and the
// print title are all read from it.
ExpireStatementDetailForm::ExpireStatementDetailForm(const Args &args)
    : ListFormBase(Setup{.prefix = QStringLiteral("expireStatementDetail"),
                         .gridKey = FinanceDetailForm::kGridKey,
                         .pageSize = kPageSize,
                         .actionColumns = {ActionColumn::number}}),
      m_args(args)
{
    setObjectName(QStringLiteral("expireStatementDetailForm"));
    m_tabCols = columns();
    ListFormToolbar *bar = addToolbar(buildTitle());
    bar->add(buildDebt(), QStringLiteral("expireStatementDetailDebt"));
    addExportAndPrint(titleOf(m_args.data.name));
}

ExpireStatementDetailForm::~ExpireStatementDetailForm() = default;

QString ExpireStatementDetailForm::titleOf(const QString &name)
{
    return name + tt(QStringLiteral("超期明细"));
}

QWidget *ExpireStatementDetailForm::buildTitle()
{
    auto *box = new QWidget(this);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    QLabel *heading = plainLabel(m_args.data.name + QLatin1Char(' ') + tt(QStringLiteral("超期单据")), kTitleSize,
                                 QColor(), QFont::Bold);
    heading->setObjectName(QStringLiteral("expireStatementDetailHeading"));
    column->addWidget(heading);
    column->addWidget(greyNote(tt(QStringLiteral("显示客户的超期单据列表，双击可查看单据详情")),
                               QStringLiteral("expireStatementDetailNote")));
    return box;
}

// The part between the two markers is drawn bold in the debt colour, the rest in the normal text
// colour: a debt of 120 gives the caption, a marker, the rounded 120 and a marker. The figure
// comes from the arguments and is not recomputed when the bills arrive.
QWidget *ExpireStatementDetailForm::buildDebt()
{
    const QString marker = QStringLiteral("┋");
    SuperRichText::Options options;
    options.style = RichTextStyle{kDebtSize, QFont::Normal, currentTheme().components.textColor};
    // The amount is a number: no marker of the user's can reach the marked text.
    return new SuperRichText(
        {MarkerText(marker, RichTextStyle{kDebtSize, QFont::Bold, StatementListColumns::kDebtColor})},
        tt(QStringLiteral("超期应收款")) + tt(QStringLiteral("：")) + marker + roundToCurrency(m_args.data.debt) +
            marker,
        options);
}

std::vector<DataColumnPtr> ExpireStatementDetailForm::columns()
{
    using namespace ReportColumns;
    // The server sorts nothing here: a title click sorts the loaded rows.
    constexpr bool local = false;
    std::vector<DataColumnPtr> cols;
    DataColumnPtr type = billTypeColumn({tt(QStringLiteral("单据")), kBillType, 100, 19, 13});
    type->readOnly = true;
    // billTypeColumn() is given no sort choice here, so it is set afterwards to match the other
    // columns, which get theirs as an argument.
    type->trueSort = local;
    cols.push_back(type);
    cols.push_back(text(QStringLiteral("单据编号"), QStringLiteral("bill_code"), 140, local));
    cols.push_back(make(QStringLiteral("业务日期"), QStringLiteral("date"), DataColumnType::date(), 100, local));
    // The number of decimals is read once, when the columns are built, and used for the three
    // amounts alike.
    const int decimals = int(Firm::cfg().decimalTotal);
    cols.push_back(decimal(QStringLiteral("金额"), QStringLiteral("bill_total"), decimals, 100, true, local));
    cols.push_back(decimal(QStringLiteral("收款"), QStringLiteral("bill_cash"), decimals, 100, true, local));
    cols.push_back(decimal(QStringLiteral("欠款"), QStringLiteral("debt"), decimals, 100, true, local));
    cols.push_back(text(QStringLiteral("备注"), QStringLiteral("bill_comment"), 260, local));
    cols.push_back(text(QStringLiteral("入账时间"), QStringLiteral("account_time"), 160, local));
    return cols;
}

// No total callback is set, unlike in the statement detail form, which takes its footer amounts
// from the model.
void ExpireStatementDetailForm::setUpGrid(FormGrid::Params &p)
{
    const QPointer<ExpireStatementDetailForm> self(this);
    p.showSumFooter = true;
    p.loadGridData = guardedLoader(this, &ExpireStatementDetailForm::loadPage);
    // The grid controller is looked up when a row is opened and not while the grid is being set
    // up; the guarded pointer covers a form that has been closed by then.
    setRowActions(p, [self](const DataRowPtr &row) {
        // Every loaded bill, in grid order, to step through.
        if (self)
            ReportDrill::openRowBill(*self->m_gridCtrl, row, kBillId, kBillType);
    });
}

// Takes no sort arguments, in keeping with the columns, which are sorted among the loaded rows.
QCoro::Task<FormGridPage> ExpireStatementDetailForm::loadPage(int page, int pageSize)
{
    const std::optional<int> days = m_args.expireDays;
    // A missing customer id is sent as 0; openBills() does not open this form without an id.
    const qint64 tpId = m_args.data.id.optional().value_or(0);
    co_return FormGridPage(rowsOf(co_await StatementListModel::loadExpireBill(days, page, pageSize, tpId)));
}
