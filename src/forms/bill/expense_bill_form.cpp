/*
 * Shows an expense or income bill as two grids side by side, subject lines on the left and
 * settlement accounts on the right, and checks their sums before a save. The bill's two groups
 * hold the data: the grids page through them, and an edit in a cell is written back to the group's
 * line that has the row's code. A new line therefore has to enter both the group and its grid. A
 * save first records the status it aims at, because the checks are stricter in what they ask for a
 * posting than for a draft.
 */
#include "forms/bill/expense_bill_form.h"

#include "forms/bill/common/bill_action_button.h"
#include "forms/bill/common/bill_footer_info_widgets.h"
#include "forms/bill/common/bill_head_pickers.h"
#include "forms/bill/common/money_line_grid.h"
#include "model/bill/bill_subject.h"
#include "model/firm.h"
#include "pages/base/subject/subject_info_page.h"
#include "print/print_bill_form.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/grid/data_grid/model/data_row.h"
#include "widgets/grid/form_grid.h"
#include "widgets/mouse/mouse_resize_widget.h"
#include "widgets/route/routes.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>

#include <cmath>

namespace {

constexpr int kPageSize = 40;
constexpr double kTextSize = 13;
constexpr int kBodyMargin = 10;
constexpr int kSubjectEditorWidth = 400;
constexpr int kAccountEditorWidth = 420;

// Field names by which the change and tap handlers recognise a column. The money and fill columns
// are made by MoneyLineGrid, so kMoney and kSelect must equal the fields used there; otherwise
// edits and taps would be ignored silently.
const QString kCode = QStringLiteral("code");
const QString kMoney = QStringLiteral("money");
const QString kComment = QStringLiteral("comment");
const QString kSelect = QStringLiteral("is_select");

DataColumnPtr textColumn(const QString &title, const QString &field, double width, bool editable)
{
    DataColumnPtr c = DataColumn::make(title, field, DataColumnType::text());
    c->width = width;
    c->readOnly = !editable;
    return c;
}

// The index of the group's first line with the code, or -1.
qsizetype lineIndex(const BillSubject &group, const QString &code)
{
    // Searched anew at each edit, so no index has to be kept in step when lines are appended.
    for (qsizetype i = 0; i < group.itemList.size(); ++i)
        if (group.itemList[i]->code == code)
            return i;
    return -1;
}

// Looks at the lines and not at the sum: lines of 50 and -50 count as having amounts although they
// add up to 0. An empty group has none.
bool hasAmount(const BillSubject &group)
{
    return std::any_of(group.itemList.cbegin(), group.itemList.cend(),
                       [](const auto &line) { return line->money != 0; });
}

} // namespace

ExpenseBillForm::ExpenseBillForm(BillFormArgs args, QWidget *parent) : LinesBillForm(std::move(args), parent)
{
    setObjectName(QStringLiteral("ExpenseBillForm"));
}

// The body goes before the base class is destroyed, while the controllers its grids point to still
// exist. If the body has already been destroyed, the QPointer reads null and the delete does
// nothing.
ExpenseBillForm::~ExpenseBillForm()
{
    // The grids call back into this form and are bound to the base's controllers.
    delete m_body.data();
}

// Any type other than 15 reads as income, here and in cashTypeName.
QString ExpenseBillForm::expenseTypeName() const
{
    return tt(args().typeId == 15 ? QStringLiteral("费用") : QStringLiteral("收入"));
}

QString ExpenseBillForm::cashTypeName() const
{
    return tt(args().typeId == 15 ? QStringLiteral("付款") : QStringLiteral("收款"));
}

QCoro::Task<void> ExpenseBillForm::initData()
{
    // Without a list in the arguments, the form's own list stays as it is.
    if (args().nextBillList)
        billList() = *args().nextBillList;
    loadBillData(args().billId, args().typeId); // not awaited; no partner preset
    co_return;
}

QList<QWidget *> ExpenseBillForm::billHeaders()
{
    // The partner picker sets the partner on the bill itself; the form has nothing to add.
    return {new ComboShop(bm(), headProvider()), new ComboOwner(bm(), headProvider()),
            new ComboTp(bm(), headProvider(), [](const TpData &) {}), new BillCommentEditor(bm(), headProvider())};
}

// The name column's title depends on the bill type: type 15 gives "费用科目名称", type 16 "收入科目名称"
// before translation.
std::vector<DataColumnPtr> ExpenseBillForm::lineColumns() const
{
    DataColumnPtr sortId =
        DataColumn::make(tt(QStringLiteral("序号")), QStringLiteral("sort_id"), DataColumnType::intType());
    sortId->width = 55;
    sortId->readOnly = true;
    sortId->hide = true;
    return {textColumn(tt(QStringLiteral("科目号")), kCode, 60, false), sortId,
            MoneyLineGrid::nameColumn(expenseTypeName() + tt(QStringLiteral("科目名称")), 100),
            MoneyLineGrid::moneyColumn(tt(QStringLiteral("金额")), 100, true),
            textColumn(tt(QStringLiteral("备注")), kComment, 100, true)};
}

// The account titles contain the payment or receipt word, so the columns are made again to pick up
// its current translation.
void ExpenseBillForm::retitleGrids()
{
    LinesBillForm::retitleGrids();
    gridCtrl2().retitleColumns(accountColumns());
}

std::vector<DataColumnPtr> ExpenseBillForm::accountColumns() const
{
    return {MoneyLineGrid::iconColumn(40), MoneyLineGrid::nameColumn(cashTypeName() + tt(QStringLiteral("账户")), 120),
            MoneyLineGrid::moneyColumn(cashTypeName() + tt(QStringLiteral("金额")), 100, true),
            textColumn(tt(QStringLiteral("备注")), kComment, 120, true), MoneyLineGrid::fillColumn(45)};
}

// The type is part of the key, so expenses and incomes keep separate grid settings: type 15 gives
// "expense_bill_form_115", and the account grid's key in billBody becomes "expense_bill_form_215".
QString ExpenseBillForm::gridConfigKey() const
{
    return QStringLiteral("expense_bill_form_1%1").arg(args().typeId);
}

// Covers the subject lines only; the account lines are not among these records.
QList<Json> ExpenseBillForm::lineRecords() const
{
    QList<Json> rows;
    for (const auto &line : bm().expenses().itemList)
        rows.append(subjectItemToJson(*line));
    return rows;
}

QWidget *ExpenseBillForm::billBody()
{
    // Status 0 is the draft, the only one whose grids get the normal mode.
    const DataGridMode mode = bm().status == 0 ? DataGridMode::Normal : DataGridMode::Select;
    // Later calls keep the widgets and change only the mode, so the grids are not built again when
    // the bill's status changes.
    if (m_body) {
        m_subjectGrid->setMode(mode);
        m_accountGrid->setMode(mode);
        return m_body;
    }
    // Settings common to both grids. The controller is passed on as a plain pointer, so it must
    // outlive the grid; the destructor's order relies on this too.
    const auto params = [mode](std::vector<DataColumnPtr> columns, FormGridController &ctrl, QString key,
                               std::function<const BillSubject *()> group) {
        FormGrid::Params p;
        p.columns = std::make_shared<std::vector<DataColumnPtr>>(std::move(columns));
        p.controller = &ctrl;
        p.loadGridData = MoneyLineGrid::loader(std::move(group));
        p.saveConfigKey = std::move(key);
        p.pageSize = kPageSize;
        p.mode = mode;
        p.actionColumns = {ActionColumn::number};
        p.showSumFooter = true;
        p.cellTextStyle = DataTextStyle{QColor(), kTextSize, 400};
        return p;
    };

    // The group is looked up through bm() inside the lambda, not captured, so a reload after the
    // bill's data was replaced does not read an old group.
    FormGrid::Params subjects = params(lineColumns(), gridCtrl(), gridConfigKey(), [this] { return &bm().expenses(); });
    subjects.onChanged = [this](const DataGridOnChangedEvent &e) { onSubjectChanged(e); };
    subjects.onAddRow = [this] { addLine(false); }; // not awaited
    m_subjectGrid = new FormGrid(std::move(subjects));
    m_subjectGrid->setObjectName(QStringLiteral("expenseSubjectGrid"));
    m_subjectGrid->setFixedWidth(int(m_subjectGridWidth));

    FormGrid::Params accounts =
        params(accountColumns(), gridCtrl2(), QStringLiteral("expense_bill_form_2%1").arg(args().typeId),
               [this] { return &bm().cash(); });
    accounts.onChanged = [this](const DataGridOnChangedEvent &e) { onAccountChanged(e); };
    accounts.onCellTap = [this](const DataGridOnCellTapEvent &e) { onAccountTap(e); };
    accounts.onAddRow = [this] { addLine(true); }; // not awaited
    m_accountGrid = new FormGrid(std::move(accounts));
    m_accountGrid->setObjectName(QStringLiteral("expenseAccountGrid"));

    m_handle = new MouseResizeWidget(
        MouseResizeWidget::Params{.onPanUpdate = [this](QPointF, QPointF delta) { resizeSubjectGrid(delta.x()); }});
    m_handle->setObjectName(QStringLiteral("expenseResizeHandle"));

    m_body = new QWidget;
    m_body->setObjectName(QStringLiteral("expenseBody"));
    auto *row = new QHBoxLayout(m_body);
    row->setContentsMargins(kBodyMargin, kBodyMargin, kBodyMargin, kBodyMargin);
    row->setSpacing(0);
    row->addWidget(m_subjectGrid);
    row->addWidget(m_handle);
    // Only the account grid stretches. The subject grid has a fixed width, so dragging the handle
    // sets that one width and the accounts take what remains.
    row->addWidget(m_accountGrid, 1);
    return m_body;
}

// Attachments first and the other information last, each under its switch.
QList<QWidget *> ExpenseBillForm::billFooter()
{
    QList<QWidget *> footer;
    footer << attachWidget();
    if (configFlag(bm().typeId, &BillConfigData::showPay))
        footer << new BillInvoiceWidget(bm(), footerProvider());
    footer << otherInfoWidget();
    // The attachment and other information widgets are appended without a test, so null entries
    // are taken out here in one go.
    footer.removeAll(nullptr);
    return footer;
}

// Printing is offered at every status. A draft adds saving and posting, any other status the way
// back to draft, so rollback and save never stand together.
QList<QWidget *> ExpenseBillForm::billButton()
{
    const qint64 type = bm().typeId;
    QList<QWidget *> buttons;
    buttons << billActionButton("billPrintButton", tt(QStringLiteral("打印")), false, [this] { print(); });
    if (bm().status != 0)
        buttons << billActionButton("billRollbackButton", tt(QStringLiteral("改为草稿")), false,
                                [this] { changeToDraft(); });
    if (bm().status == 0) {
        buttons << billActionButton("billDraftButton", BS::getActionName(type, 0), false, [this] { saveAt(0); });
        buttons << billActionButton("billPlaceButton", BS::getActionName(type, 1), true, [this] { saveAt(1); });
    }
    return buttons;
}

void ExpenseBillForm::onSubjectChanged(const DataGridOnChangedEvent &e)
{
    if (!e.column || !e.row)
        return;
    BillSubject &group = bm().expenses();
    // The row is matched by its code rather than its position, because the grid's order need not
    // be the group's. A row whose code is not in the group changes nothing.
    const qsizetype index = lineIndex(group, MoneyLineGrid::rowCode(*e.row));
    if (index < 0)
        return;
    if (e.column->field == kMoney) {
        // The absolute value is taken after setMoney so that it applies to the sum as it stands
        // after this edit: -120 would be kept as 120. checkBeforeSave compares that sum with the
        // accounts'.
        group.setMoney(index, DataColumnTypeDouble::toDouble(e.value));
        // The server books the subjects by their size; their direction is the bill type's.
        group.sumMoney = std::abs(group.sumMoney);
    } else if (e.column->field == kComment) {
        group.itemList[index]->comment = e.value.toString();
    }
}

// A typed amount goes through setMoney alone; only a tap on the fill cell goes through setSelect.
void ExpenseBillForm::onAccountChanged(const DataGridOnChangedEvent &e)
{
    if (!e.column || !e.row)
        return;
    BillSubject &group = bm().cash();
    const qsizetype index = lineIndex(group, MoneyLineGrid::rowCode(*e.row));
    if (index < 0)
        return;
    // The row's fill cell keeps its state: the next fill reads it from there.
    if (e.column->field == kMoney)
        group.setMoney(index, DataColumnTypeDouble::toDouble(e.value));
    else if (e.column->field == kComment)
        group.itemList[index]->comment = e.value.toString();
}

void ExpenseBillForm::onAccountTap(const DataGridOnCellTapEvent &e)
{
    // Fill taps count only on a draft and only in the fill column; taps on the other cells end
    // here.
    if (bm().status != 0 || !e.cell || !e.cell->column() || !e.cell->row() || e.cell->column()->field != kSelect)
        return;
    // Held by shared pointer because updateRow below takes the row that way.
    const DataRowPtr row = e.cell->row()->shared_from_this();
    BillSubject &group = bm().cash();
    const qsizetype index = lineIndex(group, MoneyLineGrid::rowCode(*row));
    if (index < 0)
        return;
    // The tap toggles: a cell that is false or empty becomes selected, a true one is cleared.
    const bool selected = !e.cell->value().toBool();
    // Selecting puts on the line what the last recomputed total leaves unpaid; clearing takes its
    // amount off. Either way the bill's totals are recomputed.
    group.setSelect(index, selected, 0, bm());
    // setSelect changes the bill's line, not the grid, so the line's new values are copied into
    // the row to show the new amount and glyph.
    gridCtrl2().updateRow(MoneyLineGrid::rowValues(*group.itemList[index]), row);
}

// Lets the user define a line in a dialog and adds it to the chosen side. It goes into the group,
// where later edits look it up by code, and into the grid, which then shows it without a reload.
QCoro::Task<void> ExpenseBillForm::addLine(bool account)
{
    // Taken before the dialog opens: the form may be destroyed while it waits, and no member may
    // be touched then.
    const Alive alive = this->alive();
    const qint64 type = args().typeId;
    // The account flag is tested before the type: accounts use "10" for both bill types, while
    // subject lines use "6003" for type 16 and "6403" otherwise.
    const QString parent = account      ? QStringLiteral("10")
                           : type == 16 ? QStringLiteral("6003")
                                        : QStringLiteral("6403");
    const std::shared_ptr<SubjectItem> line =
        co_await SubjectInfoPage::create(parent, account ? kAccountEditorWidth : kSubjectEditorWidth);
    // A dialog that returns no line leaves both the bill and the grid unchanged.
    if (!alive || !line)
        co_return;
    // An amount of 0: the group's sum stays as it is.
    (account ? bm().cash() : bm().expenses()).itemList.append(line);
    (account ? gridCtrl2() : gridCtrl()).appendRows({subjectItemToJson(*line)});
}

void ExpenseBillForm::resizeSubjectGrid(double dx)
{
    if (!m_body || !m_subjectGrid)
        return;
    const double bodyWidth = m_body->width();
    // With a body of 1000, a width of 460 dragged by 400 gives 860 and is held at 800; dragged by
    // -300 it gives 160 and is raised to 200. In a body narrower than 400 the two bounds cross,
    // which std::clamp does not permit; here the upper one wins, so a body of 300 gives 100.
    m_subjectGridWidth = std::min(std::max(kMinGridWidth, m_subjectGridWidth + dx), bodyWidth - kMinGridWidth);
    // The upper bound is negative in a body narrower than 200, and a widget's width cannot be.
    m_subjectGrid->setFixedWidth(std::max(0, int(m_subjectGridWidth)));
}

QCoro::Task<bool> ExpenseBillForm::checkBeforeSave()
{
    const Alive alive = this->alive();
    // An amount still being typed is in the cell editor only. Both grids submit it first,
    // otherwise the sums below would be read without it.
    gridCtrl().forceCurrentCellSubmit();
    gridCtrl2().forceCurrentCellSubmit();
    const BillSubject &subjects = bm().expenses();
    const BillSubject &accounts = bm().cash();
    const QString expense = expenseTypeName();
    const QString cash = cashTypeName();
    // Applies to drafts as well as postings. Only the subject side needs an amount; the accounts
    // may all be 0 if the next check lets the difference pass.
    if (!hasAmount(subjects)) {
        uiToast(ttArgs(QStringLiteral("没有录入任何%s的金额，无法保存"), {expense}));
        co_return false;
    }
    // The group sums are rounded to the total decimals: equal amounts compare equal.
    const bool balanced = subjects.sumMoney == accounts.sumMoney;
    // A missing partner id and an id of 0 both mean no partner. With subjects of 300 and accounts
    // of 200 the save stops here, even for a draft; with a partner it goes on and the 100 is left
    // to that partner's account.
    if (bm().customer.id.value_or(0) == 0 && !balanced) {
        co_await uiTips(
            ttArgs(QStringLiteral("合计【%s 金额】和合计【%s 金额】不相等，不能入账！\n\n如果该笔%s针对往来单位的，"
                                  "作为欠款挂应收账，请选择往来单位。"),
                   {expense, cash, expense}));
        co_return false;
    }
    // A draft is not asked about: the question below concerns the effects of posting.
    if (m_targetStatus == 0)
        co_return true;
    const QString action = BS::getActionName(bm().typeId, 1);
    const QString question =
        balanced ? ttArgs(QStringLiteral("%s后，将更新财务收支信息\n\n确认%s吗?"), {action, action})
                 : ttArgs(QStringLiteral("%s后，将更新财务收支信息，差额将计入【%s】往来账款，\n\n确认%s吗?"),
                          {action, bm().customer.name.value_or(QString()), action});
    const bool confirmed = co_await uiConfirm(question);
    // If the form went away while the question was open, the answer counts as no.
    co_return alive &&confirmed;
}

QCoro::Task<void> ExpenseBillForm::saveAt(qint64 targetStatus)
{
    // Tested before m_targetStatus is written, so a second click cannot change the status that the
    // checks of the running save rely on.
    if (saving())
        co_return;
    const Alive alive = this->alive();
    m_targetStatus = targetStatus;
    // Stays empty for a draft; only a posting passes its action name to the base.
    std::optional<QString> action;
    if (targetStatus == 1)
        action = BS::getActionName(bm().typeId, 1);
    co_await save(targetStatus, std::move(action));
    // A draft keeps its buttons and grid mode, so only a posting redraws, and only if the form
    // still exists after the wait.
    if (alive && targetStatus == 1)
        redraw();
}

QCoro::Task<void> ExpenseBillForm::changeToDraft()
{
    const Alive alive = this->alive();
    co_await rollbackAfter(uiConfirm(rollbackQuestion()));
}

QCoro::Task<void> ExpenseBillForm::print()
{
    // Hands over the bill as the form holds it now; nothing is saved first.
    co_await FormRoutes::inst().to(new PrintBillForm(bm()), ToOptions{.maxWindow = true});
}
