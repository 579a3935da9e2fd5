/*
 * Edits a bill's fees, related income and fee payments in three grids. Fees and income are edited
 * in copies of the groups handed in, payments directly in the bill's expense-cash group. Fee and
 * income events write to the lines and call redraw, which updates the tab totals, the hint and
 * whether payments are shown. Saving reads the rows once more, demands that the firm's share of
 * the fees equals the payments, closes the form and only then calls onSaved. Coroutines watch
 * life, since the form can go while they wait.
 */
#include "forms/bill/info/expense_info_form.h"

#include "forms/bill/common/money_line_grid.h"
#include "model/bill/bill_subject.h"
#include "model/bill/bm.h"
#include "model/firm.h"
#include "model/subject_model.h"
#include "pages/base/subject/subject_info_page.h"
#include "util/num_util.h"
#include "util/pub_function.h"
#include "util/pub_value.h"
#include "util/soft_assert.h"
#include "util/translate.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/button/save_and_cancel.h"
#include "widgets/check/check_box_list.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/grid/data_grid/manager/data_grid_state_manager.h"
#include "widgets/grid/data_grid/model/data_row.h"
#include "widgets/grid/form_grid.h"
#include "widgets/mouse/mouse_moved_title.h"
#include "widgets/route/routes.h"
#include "widgets/tab_bar/text_tab_bar.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

constexpr int kClearGlyph = 0xE70A;
constexpr int kCloseGlyph = 0xE620;
constexpr double kTextSize = 13;
constexpr double kHintSize = 12;
// init takes the line with this code out of the fee copy.
const QString kRoundLineCode = QStringLiteral("640300");

// These names tie three things together: the columns' fields, the keys given to updateRow and the
// checks in the event handlers.
const QString kMoney = QStringLiteral("money");
const QString kType = QStringLiteral("type");
const QString kSelect = QStringLiteral("is_select");

// Chooses between the payable and the receivable wording of the mode tips and of the income hint.
bool supplierSide(qint64 billType)
{
    return billType == 13 || billType == 1 || billType == 2 || billType == 3;
}

bool customerSide(qint64 billType)
{
    return billType == 14 || billType == 4 || billType == 5 || billType == 6;
}

// An amount as an exact decimal: what the user typed, without the binary error of its double.
Decimal exact(double value)
{
    // A double that cannot be turned into a decimal counts as the default Decimal, the value the
    // sums start from.
    return Decimal::fromDouble(value).valueOr(Decimal());
}

// The mode is the index of the chosen box: 0 is the partner's fee advanced by the firm, 1 the
// firm's fee advanced by the partner, 2 the firm's own cost. The firm therefore pays under 0 and
// 2. A row without a mode cell counts as 0.
qint64 cellType(DataRow &row)
{
    const DataCell *cell = row.cell(kType);
    return cell ? DataColumnTypeInt::toInt(cell->value()) : 0;
}

// The mode choice over a fee row's mode cell: three single-choice boxes while the row has an
// amount, nothing while it has none. It follows the row at every change of the grid, and makes
// its boxes anew when the row's mode changed from elsewhere.
class ModeChoiceCell : public QWidget
{
public:
    // One setup is shared by the mode cells of the column; the cells only read it.
    struct Setup
    {
        QStringList names;
        QStringList tips;
        bool readOnly = false;
        std::function<void(const DataRowPtr &, int)> onChosen;
    };

    // Only a weak reference to the row is kept, and a cell without a row gives an empty one, for
    // which refresh does nothing. The connection has this widget as its context, so it ends with
    // the widget.
    ModeChoiceCell(DataCell &cell, DataGridStateManager &grid, std::shared_ptr<const Setup> setup)
        : m_row(cell.row() ? cell.row()->weak_from_this() : std::weak_ptr<DataRow>()), m_setup(std::move(setup))
    {
        setObjectName(QStringLiteral("expenseModeCell"));
        setAttribute(Qt::WA_NoSystemBackground);
        refresh();
        QObject::connect(&grid, &DataGridStateManager::changed, this, [this] { refresh(); });
    }

    // An invalid size: the widget asks for no room of its own.
    QSize sizeHint() const override { return QSize(); }
    CheckBoxList *choice() const { return m_choice; }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        // The boxes are in no layout, so they have to be fitted to the cell by hand here and once
        // more when they are made.
        QWidget::resizeEvent(event);
        if (m_choice)
            m_choice->setGeometry(rect());
    }

    // On a saved bill the boxes keep their hover texts but take no press and no key.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Swallows presses and keys by returning true. It sees only the widgets it was installed
        // on, which refresh does for a read-only setup.
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            return true;
        default:
            return QWidget::eventFilter(watched, event);
        }
    }

private:
    void refresh()
    {
        const DataRowPtr row = m_row.lock();
        // A reload frees the rows before the grid takes this widget away.
        if (!row)
            return;
        // Typing 50 into an empty row of mode 0 moves this from -1 to 0 and makes the boxes;
        // changing 50 to 80 leaves it at 0 and the boxes stay. As refresh runs at every change of
        // the grid, this comparison is what keeps them from being rebuilt each time.
        const int wanted = MoneyLineGrid::rowMoney(*row) == 0 ? -1 : int(cellType(*row));
        if (wanted == m_shown)
            return;
        m_shown = wanted;
        if (m_choice) {
            // Later: the change may come from a press on these very boxes.
            m_choice->hide();
            m_choice->deleteLater();
            m_choice = nullptr;
        }
        // Without boxes the widget lets the mouse through to the grid beneath it; with boxes it
        // must take the presses itself.
        setAttribute(Qt::WA_TransparentForMouseEvents, wanted < 0);
        if (wanted < 0)
            return;
        CheckBoxList::Params p;
        p.items = m_setup->names;
        p.tooltips = m_setup->tips;
        // A mode that has no box sets no initial index; with three names that would be a mode of
        // 3.
        if (wanted >= 0 && wanted < p.items.size())
            p.initialIndex = wanted;
        p.textStyle = TextStyle{kTextSize, QFont::Normal, QColor()};
        p.itemPadding = QMargins(0, 0, 12, 0);
        const std::weak_ptr<DataRow> weak = m_row;
        const std::shared_ptr<const Setup> setup = m_setup;
        // The callback holds the row weakly and no pointer to this cell, so a choice that arrives
        // after the row was freed does nothing. An empty selection is ignored as well, so a mode
        // can be changed but not taken away.
        p.onChanged = [weak, setup](const QList<int> &chosen) {
            const DataRowPtr r = weak.lock();
            if (r && !chosen.isEmpty() && setup->onChosen)
                setup->onChosen(r, chosen.first());
        };
        m_choice = new CheckBoxList(std::move(p), this);
        m_choice->setObjectName(QStringLiteral("expenseModeChoice"));
        m_choice->setGeometry(rect());
        if (m_setup->readOnly) {
            m_choice->installEventFilter(this);
            // A press goes to the child under the pointer, and a filter on the parent does not see
            // it, so each child needs the filter too.
            for (QWidget *w : m_choice->findChildren<QWidget *>())
                w->installEventFilter(this);
        }
        // A child made after its parent was shown stays hidden until it is shown explicitly.
        m_choice->show();
    }

    std::weak_ptr<DataRow> m_row;
    std::shared_ptr<const Setup> m_setup;
    CheckBoxList *m_choice = nullptr;
    // The start value -2 equals neither -1 nor a mode from 0 to 2, so the first refresh always
    // goes through.
    int m_shown = -2; // -1: no amount, no boxes
};

} // namespace

// The state and handlers behind the form. The controllers and the fee and income copies belong to
// this struct, while the widgets are plain pointers into the form's widget tree.
struct ExpensesInfoForm::Impl
{
    QWidget *form = nullptr;
    Params params;
    std::unique_ptr<BM> ownBill; // only when none was handed in
    BM *bill = nullptr;
    bool draft = true;

    std::shared_ptr<BillSubject> expenses;
    std::shared_ptr<BillSubject> income;
    std::shared_ptr<BillSubject> expCash; // the bill's own group, never owned here

    std::shared_ptr<std::vector<DataColumnPtr>> tabExpenseCols;
    std::shared_ptr<std::vector<DataColumnPtr>> tabIncCols;
    std::shared_ptr<std::vector<DataColumnPtr>> moneyCols;
    FormGridController gridExpCtrl;
    FormGridController gridInCtrl;
    FormGridController gridCtrl2;

    QString billShortName;
    QStringList modeNames;
    QStringList modeTips;
    bool isFeeTab = true;
    bool paymentShown = false; // the payment grid has been shown at least once
    // Set once by close; from then on save, clear and a second close do nothing.
    bool closed = false;
    // True while the message about unequal sums is open, so that a second press on save is
    // ignored.
    bool saving = false;

    TextTabBar *tabs = nullptr;
    // Null on a bill that is no draft, as buttons is too.
    ExIconButton *clearButton = nullptr;
    ExIconButton *closeButton = nullptr;
    QLabel *hint = nullptr;
    QStackedWidget *pages = nullptr;
    FormGrid *feeGrid = nullptr;
    FormGrid *payGrid = nullptr;
    FormGrid *incomeGrid = nullptr;
    SaveAndCancel *buttons = nullptr;
    LifeGuard life;

    void init();
    void buildColumns();
    QWidget *buildTitle();
    FormGrid::Params gridParams(std::shared_ptr<std::vector<DataColumnPtr>> columns, FormGridController &ctrl,
                                std::shared_ptr<BillSubject> group, const QString &key, bool total);
    void buildGrids();
    void redraw();
    bool paymentsWanted() const;

    void onAmountSubmitted(const DataGridOnCellSubmittedEvent &e, BillSubject &group);
    void onModeChosen(const DataRowPtr &row, int mode);
    void onPaymentChanged(const DataGridOnChangedEvent &e);
    void onPaymentTap(const DataGridOnCellTapEvent &e);
    QCoro::Task<void> addSubject(std::shared_ptr<BillSubject> group, QString parent, FormGridController *ctrl);
    QCoro::Task<void> addAccount();
    void clear();
    QCoro::Task<void> save();
    bool close(bool saved);
};

// Has to run before buildColumns and buildGrids, which take the mode names, the tips, the draft
// state and the groups from here.
void ExpensesInfoForm::Impl::init()
{
    ERP_ASSERT(params.bill, ownBill = std::make_unique<BM>());
    // open refuses a missing bill, so the form's own one is used only when the form is constructed
    // directly without a bill.
    bill = params.bill ? params.bill : ownBill.get();
    // Only status 0 can be edited. Any other leaves out the clear, cancel and save buttons and
    // locks the mode boxes.
    draft = bill->status == 0;
    // The empty deleter lets the bill's own group be passed about like the two copies without
    // being freed. It also means that the bill must outlive the form.
    expCash = std::shared_ptr<BillSubject>(&bill->expCash(), [](BillSubject *) {});

    // The copies share the lines of the groups handed in. The fee copy's sum is taken with the
    // preferential and rounding line, which is not edited here and so not shown.
    expenses = std::make_shared<BillSubject>(bill);
    if (params.feeGroup)
        expenses->copyFrom(*params.feeGroup);
    // Only the copy's list loses the line; the group handed in keeps it.
    expenses->itemList.removeIf([](const std::shared_ptr<SubjectItem> &i) { return i->code == kRoundLineCode; });
    income = std::make_shared<BillSubject>(bill);
    if (params.incomeGroup)
        income->copyFrom(*params.incomeGroup);

    // A bill type without a configuration leaves the short name empty, and the income hint then
    // simply lacks it.
    const auto config = Firm::billConfigList.constFind(bill->typeId);
    if (config != Firm::billConfigList.cend())
        billShortName = config->shortName.value_or(QString());
    modeNames = ExpenseTypes();
    // The tips stand in the order of the modes 0, 1 and 2. For a bill type on neither side the
    // list stays empty and the boxes have no hover texts.
    if (supplierSide(bill->typeId))
        modeTips = {tt(QStringLiteral("费用算供应商的，但由我方垫付，下单后减少应付款")),
                    tt(QStringLiteral("费用算我方的，但由供应商垫付，下单后增加应付款")),
                    tt(QStringLiteral("费用和供应商无关，算我方成本支出，不产生应付账款"))};
    else if (customerSide(bill->typeId))
        modeTips = {tt(QStringLiteral("费用算客户的，但由我方垫付，下单后增加应收款")),
                    tt(QStringLiteral("费用算我方的，但由客户垫付，下单后减少应收款")),
                    tt(QStringLiteral("费用和客户无关，算我方成本支出，不产生应收账款"))};
}

void ExpensesInfoForm::Impl::buildColumns()
{
    auto setup = std::make_shared<ModeChoiceCell::Setup>();
    setup->names = modeNames;
    setup->tips = modeTips;
    setup->readOnly = !draft;
    // Reaches back into this struct from the boxes, which is one reason why the destructor removes
    // the grids first.
    setup->onChosen = [this](const DataRowPtr &row, int mode) { onModeChosen(row, mode); };

    tabExpenseCols = std::make_shared<std::vector<DataColumnPtr>>();
    tabExpenseCols->push_back(MoneyLineGrid::nameColumn(tt(QStringLiteral("科目名称")), 100));
    tabExpenseCols->push_back(MoneyLineGrid::moneyColumn(tt(QStringLiteral("金额")), 70, true));
    DataColumnPtr mode = MoneyLineGrid::drawnColumn(tt(QStringLiteral("费用方式（垫付还是自付）")), kType,
                                                    DataColumnType::intType(true), 460);
    // The cell shows the choice over it, never its number.
    mode->renderer = [](const DataColumnRendererContext &) { return DataCellView{}; };
    // Called with a cell to make the widget that lies over it. The setup is held by shared
    // pointer, so it lives as long as a column or a cell uses it.
    mode->additionalWidget = [setup](DataCell &cell, DataGridStateManager &grid) -> QWidget * {
        return new ModeChoiceCell(cell, grid, setup);
    };
    tabExpenseCols->push_back(mode);

    moneyCols = std::make_shared<std::vector<DataColumnPtr>>();
    moneyCols->push_back(MoneyLineGrid::iconColumn());
    moneyCols->push_back(MoneyLineGrid::nameColumn(tt(QStringLiteral("结算账户")), 80));
    moneyCols->push_back(MoneyLineGrid::moneyColumn(tt(QStringLiteral("付款金额")), 80, true));
    moneyCols->push_back(MoneyLineGrid::fillColumn());

    tabIncCols = std::make_shared<std::vector<DataColumnPtr>>();
    tabIncCols->push_back(MoneyLineGrid::nameColumn(tt(QStringLiteral("科目名称")), 120));
    // The last argument goes with the total flag in buildGrids: true for fees and payments, which
    // have a sum footer, and false here.
    tabIncCols->push_back(MoneyLineGrid::moneyColumn(tt(QStringLiteral("金额")), 100, false));
}

QWidget *ExpensesInfoForm::Impl::buildTitle()
{
    auto *row = new QWidget;
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);

    TextTabBar::Params tabParams;
    // The titles start empty because redraw writes them together with their sums.
    tabParams.titles = QStringList{QString(), QString()};
    // redraw uses the hint, the pages and the payment grid, which are made after this title, so no
    // tab change may come before the constructor has built them.
    tabParams.onChange = [this](int index) {
        isFeeTab = index == 0;
        redraw();
    };
    tabs = new TextTabBar(std::move(tabParams));
    tabs->setObjectName(QStringLiteral("expenseTabs"));
    line->addWidget(tabs);
    line->addStretch(1);

    const auto button = [](int glyph, const QString &name, std::function<void()> onPressed) {
        ExIconButton::Params p;
        p.icon = glyph;
        p.iconSize = 22;
        p.color = currentTheme().primary;
        p.onPressed = std::move(onPressed);
        auto *b = new ExIconButton(std::move(p));
        b->setObjectName(name);
        return b;
    };
    // A saved bill can be closed but not cleared.
    if (draft) {
        clearButton = button(kClearGlyph, QStringLiteral("expenseClear"), [this] { clear(); });
        line->addWidget(clearButton);
    }
    closeButton = button(kCloseGlyph, QStringLiteral("expenseClose"), [this] { close(false); });
    line->addWidget(closeButton);
    return row;
}

FormGrid::Params ExpensesInfoForm::Impl::gridParams(std::shared_ptr<std::vector<DataColumnPtr>> columns,
                                                    FormGridController &ctrl, std::shared_ptr<BillSubject> group,
                                                    const QString &key, bool total)
{
    FormGrid::Params p;
    p.columns = std::move(columns);
    // The grid keeps a pointer to the controller, so the controller must outlive it.
    p.controller = &ctrl;
    // The loader holds the group by shared pointer and hands out the plain one, so the group
    // cannot go while the grid may still load from it.
    p.loadGridData = MoneyLineGrid::loader([group] { return group.get(); });
    p.saveConfigKey = key;
    p.pageSize = kPageSize;
    p.mode = draft ? DataGridMode::Normal : DataGridMode::Select;
    p.actionColumns = {ActionColumn::number};
    p.showSumFooter = total;
    p.cellTextStyle = DataTextStyle{QColor(), kTextSize, 400};
    return p;
}

void ExpensesInfoForm::Impl::buildGrids()
{
    // Takes its columns from buildColumns, which must have run before.
    FormGrid::Params fees =
        gridParams(tabExpenseCols, gridExpCtrl, expenses, QStringLiteral("expense_info_form_out"), true);
    fees.onCellSubmitted = [this](const DataGridOnCellSubmittedEvent &e) { onAmountSubmitted(e, *expenses); };
    // The returned task is not awaited; the coroutine runs on by itself and checks life after each
    // wait.
    fees.onAddRow = [this] { addSubject(expenses, QStringLiteral("6403"), &gridExpCtrl); };
    feeGrid = new FormGrid(std::move(fees));
    feeGrid->setObjectName(QStringLiteral("expenseFeeGrid"));

    FormGrid::Params payments =
        gridParams(moneyCols, gridCtrl2, expCash, QStringLiteral("expense_info_form_money"), true);
    // Payments are followed through onChanged and without a redraw: neither the tab sums nor the
    // visibility of this grid depends on the amounts paid.
    payments.onChanged = [this](const DataGridOnChangedEvent &e) { onPaymentChanged(e); };
    payments.onCellTap = [this](const DataGridOnCellTapEvent &e) { onPaymentTap(e); };
    payments.onAddRow = [this] { addAccount(); };
    payGrid = new FormGrid(std::move(payments));
    payGrid->setObjectName(QStringLiteral("expensePaymentGrid"));
    payGrid->setFixedWidth(kPaymentWidth);

    FormGrid::Params incomes =
        gridParams(tabIncCols, gridInCtrl, income, QStringLiteral("expense_info_form_in"), false);
    incomes.onCellSubmitted = [this](const DataGridOnCellSubmittedEvent &e) { onAmountSubmitted(e, *income); };
    incomes.onAddRow = [this] { addSubject(income, QStringLiteral("6003"), &gridInCtrl); };
    incomeGrid = new FormGrid(std::move(incomes));
    incomeGrid->setObjectName(QStringLiteral("expenseIncomeGrid"));
}

bool ExpensesInfoForm::Impl::paymentsWanted() const
{
    // True as soon as one fee that the firm pays has an amount. A fee of 100 in mode 1 alone gives
    // false; a further 20 in mode 2 gives true. It reads the lines and not the grid rows, so a
    // handler must write the line before asking.
    return std::any_of(expenses->itemList.cbegin(), expenses->itemList.cend(),
                       [](const auto &item) { return (item->type == 0 || item->type == 2) && item->money != 0; });
}

void ExpensesInfoForm::Impl::redraw()
{
    // A sum of 0 leaves just the title on the tab.
    const TotalOpts emptyZero{.emptyZero = true};
    tabs->tab(0)->setText(tt(QStringLiteral("相关费用")) + QLatin1Char(' ') +
                          roundToTotal(expenses->sumMoney, emptyZero));
    tabs->tab(1)->setText(tt(QStringLiteral("相关收入")) + QLatin1Char(' ') +
                          roundToTotal(income->sumMoney, emptyZero));
    if (isFeeTab) {
        hint->setText(
            tt(QStringLiteral("   请先在左边输入费用金额，并确定自付或垫付方式，如果我方自付或垫付，请右边点选付款方式"
                              "及金额，点击保存。")));
    } else {
        // Every type that is not on the supplier's side gets the receivable wording here,
        // including those on neither side.
        const QString effect =
            supplierSide(bill->typeId) ? tt(QStringLiteral("减少应付款")) : tt(QStringLiteral("增加应收款"));
        hint->setText(ttArgs(QStringLiteral("   请选择收入方式和输入金额。%s 收入 %s"), {billShortName, effect}));
    }
    // The page numbers follow the order in which the constructor adds them: fees with payments
    // first, then income.
    pages->setCurrentIndex(isFeeTab ? 0 : 1);
    const bool payments = paymentsWanted();
    payGrid->setVisible(payments);
    // Once true it stays true, even when the payment grid is hidden again; clear relies on it.
    paymentShown = paymentShown || payments;
}

void ExpensesInfoForm::Impl::onAmountSubmitted(const DataGridOnCellSubmittedEvent &e, BillSubject &group)
{
    // Row and line are matched by subject code. A row without a line of that code changes nothing,
    // and a submit in another column leads only to the redraw.
    if (e.column && e.row && e.column->field == kMoney) {
        if (SubjectItem *item = group.findItem(MoneyLineGrid::rowCode(*e.row)))
            item->money = DataColumnTypeDouble::toDouble(e.value);
    }
    redraw();
}

void ExpensesInfoForm::Impl::onModeChosen(const DataRowPtr &row, int mode)
{
    if (!draft || !row)
        return;
    // The row needs the mode as well as the line, because save and onPaymentTap read it from the
    // row's cell while paymentsWanted reads it from the line.
    gridExpCtrl.updateRow({{kType, qint64(mode)}}, row);
    if (SubjectItem *item = expenses->findItem(MoneyLineGrid::rowCode(*row)))
        item->type = mode;
    // A new mode can show or hide the payments: moving the only fee from 2 to 1 hides them.
    redraw();
}

void ExpensesInfoForm::Impl::onPaymentChanged(const DataGridOnChangedEvent &e)
{
    if (!e.column || !e.row || e.column->field != kMoney)
        return;
    const QString code = MoneyLineGrid::rowCode(*e.row);
    // setMoney wants a position, so the line is searched by index here instead of through
    // findItem.
    for (qsizetype i = 0; i < expCash->itemList.size(); ++i) {
        if (expCash->itemList[i]->code == code) {
            expCash->setMoney(i, DataColumnTypeDouble::toDouble(e.value));
            return;
        }
    }
}

void ExpensesInfoForm::Impl::onPaymentTap(const DataGridOnCellTapEvent &e)
{
    if (!draft || !e.cell || !e.cell->column() || !e.cell->row() || e.cell->column()->field != kSelect)
        return;
    // Keeps the row alive until its new values are written at the end.
    const DataRowPtr row = e.cell->row()->shared_from_this();
    SubjectItem *item = expCash->findItem(MoneyLineGrid::rowCode(*row));
    if (!item)
        return;
    item->isSelect = !item->isSelect;
    if (item->isSelect) {
        // What the firm pays of the fees, less what the payment lines already carry; in exact
        // decimals, so that a proposed amount adds up to the fees to the cent.
        Decimal rest;
        // With fees of 100 in mode 0, 50 in mode 1 and 20 in mode 2, and 30 already on another
        // payment line, ticking an empty line proposes 100 + 20 - 30 = 90.
        for (const DataRowPtr &fee : gridExpCtrl.rows())
            if (cellType(*fee) != 1)
                rest = rest + exact(MoneyLineGrid::rowMoney(*fee));
        for (const auto &line : expCash->itemList)
            rest = rest - exact(line->money);
        item->money = rest.toDouble();
    } else {
        item->money = 0;
    }
    // The line is changed first and the row then filled from it, so both carry the same tick and
    // amount.
    gridCtrl2.updateRow(MoneyLineGrid::rowValues(*item), row);
}

QCoro::Task<void> ExpensesInfoForm::Impl::addSubject(std::shared_ptr<BillSubject> group, QString parent,
                                                     FormGridController *ctrl)
{
    // The group and the parent code are parameters by value so that they survive the waits. ctrl
    // is a plain pointer into this struct and may be used only after alive was checked.
    const Alive alive = life.watch();
    // The group's own parent code; a group handed in without one is still of its kind.
    const QString parCode = group->parCode.isEmpty() ? parent : group->parCode;
    const std::optional<QString> text = co_await showInputDialog(tt(QStringLiteral("输入科目名称")));
    if (!alive || !text)
        co_return;
    const QString name = text->trimmed();
    // A name of nothing but blanks ends the action without a message and without a request.
    if (name.isEmpty())
        co_return;
    const std::optional<SavedSubject> saved = co_await SubjectModel::postSubject(name, parCode);
    // A refusal was shown by the client; an answer without the new code gives no usable line.
    if (!alive || !saved || saved->code.isEmpty())
        co_return;
    auto item = std::make_shared<SubjectItem>();
    item->code = saved->code;
    item->name = saved->name;
    // Both the line and its row are needed: the handlers and save look up the line by the row's
    // code and skip a row that has none.
    group->itemList.append(item);
    const std::vector<DataRowPtr> added = ctrl->appendRows({subjectItemToJson(*item)});
    // Puts the focus on the new row's amount, the next thing to be typed.
    if (!added.empty())
        ctrl->setFocusCell(kMoney, added.back());
}

QCoro::Task<void> ExpensesInfoForm::Impl::addAccount()
{
    const Alive alive = life.watch();
    const std::shared_ptr<SubjectItem> item = co_await SubjectInfoPage::create(QStringLiteral("10"));
    // The bill outlives the form: while the form is there, so is its expense-cash group.
    if (!item || !alive)
        co_return;
    // The group gets the line before the grid gets the row, so a change in the new row already
    // finds its line.
    expCash->itemList.append(item);
    gridCtrl2.appendRows({subjectItemToJson(*item)});
}

void ExpensesInfoForm::Impl::clear()
{
    if (!draft || closed)
        return;
    // Only the tab in view is cleared. The payments go with the fees, because they exist to pay
    // them.
    if (isFeeTab) {
        // Amounts live both in the rows and in the lines, so both are set to 0. The modes are
        // kept; their boxes disappear because the rows no longer have an amount.
        for (const DataRowPtr &row : gridExpCtrl.rows())
            gridExpCtrl.updateRow({{kMoney, 0.0}}, row);
        for (const auto &item : expenses->itemList) {
            item->money = 0;
            item->isSelect = false;
        }
        for (const DataRowPtr &row : gridCtrl2.rows())
            gridCtrl2.updateRow({{kMoney, 0.0}, {kSelect, false}}, row);
        expCash->init();
        if (paymentShown && gridCtrl2.stateManager)
            gridCtrl2.stateManager->notifyListeners();
        // Must come before redraw, which shows the sum as stored and does not add up the lines.
        expenses->refreshMoney();
    } else {
        for (const DataRowPtr &row : gridInCtrl.rows())
            gridInCtrl.updateRow({{kMoney, 0.0}}, row);
        for (const auto &item : income->itemList) {
            item->money = 0;
            item->isSelect = false;
        }
        income->refreshMoney();
    }
    redraw();
}

QCoro::Task<void> ExpensesInfoForm::Impl::save()
{
    if (!draft || closed || saving)
        co_return;
    const Alive alive = life.watch();
    // An amount still being typed is not yet in its row. Without the submits the loops below would
    // read the old value.
    gridExpCtrl.forceCurrentCellSubmit();
    // Asked after the fee grid's submit, since that may just have added the first fee the firm
    // pays.
    if (paymentsWanted())
        gridCtrl2.forceCurrentCellSubmit();
    gridInCtrl.forceCurrentCellSubmit();

    // F, what the firm pays of the fees, and P, what the payment lines pay, as exact decimals:
    // in doubles 10.10 + 20.20 is not 30.30 and a right save would be refused.
    Decimal paidFees;
    // The rows decide what is saved, and their amounts and modes are written back to the lines.
    // Fees of 10.10 in mode 0, 20.20 in mode 2 and 5 in mode 1 give a firm's share of 30.30.
    for (const DataRowPtr &row : gridExpCtrl.rows()) {
        SubjectItem *item = expenses->findItem(MoneyLineGrid::rowCode(*row));
        if (!item)
            continue;
        item->money = MoneyLineGrid::rowMoney(*row);
        item->type = cellType(*row);
        if (item->type == 0 || item->type == 2)
            paidFees = paidFees + exact(item->money);
    }
    Decimal payments;
    // The lines now match the rows, so the answer fits the share just added up.
    if (paymentsWanted()) {
        for (const DataRowPtr &row : gridCtrl2.rows()) {
            const double money = MoneyLineGrid::rowMoney(*row);
            if (SubjectItem *item = expCash->findItem(MoneyLineGrid::rowCode(*row))) {
                item->money = money;
                // Payment lines are saved as mode 2, whatever they held before.
                item->type = 2;
            }
            payments = payments + exact(money);
        }
    } else {
        // The firm pays nothing, yet the hidden grid may still hold amounts from before a mode was
        // changed. They are emptied, and payments stays at its start value, which matches a share
        // of 0.
        for (const DataRowPtr &row : gridCtrl2.rows())
            gridCtrl2.updateRow({{kMoney, 0.0}}, row);
        expCash->init();
    }
    if (!(paidFees == payments)) {
        // Set before the wait, because the form still takes presses from its handlers until the
        // message is answered.
        saving = true;
        co_await showTipsDialog(TipsDialogArgs{
            .content = ttArgs(QStringLiteral("我方垫付+我方自付费用合计：%s，付款金额合计：%s，必须相等才能保存"),
                              {roundToTotal(paidFees.toDouble()), roundToTotal(payments.toDouble())})});
        // The form may have gone while the message was open; saving may be reset only if it is
        // still there.
        if (alive)
            saving = false;
        co_return;
    }
    // Income needs no matching payment, so it is written only after the check on the fees has
    // passed.
    for (const DataRowPtr &row : gridInCtrl.rows())
        if (SubjectItem *item = income->findItem(MoneyLineGrid::rowCode(*row)))
            item->money = MoneyLineGrid::rowMoney(*row);

    // The form may be gone once it is closed: what onSaved needs is taken first.
    const auto onSaved = params.onSaved;
    const std::shared_ptr<BillSubject> fees = expenses;
    const std::shared_ptr<BillSubject> incomes = income;
    // If another window lies on top, close refuses, the form stays open and onSaved is not called.
    if (close(true) && onSaved)
        onSaved(*fees, *incomes);
}

bool ExpensesInfoForm::Impl::close(bool saved)
{
    // Only the form itself is closed, never a window that came over it.
    if (closed || Routes::inst().navigatorKey()->top() != form)
        return false;
    // Set before going back, as the form and this struct may be destroyed by it; for the same
    // reason no member is read afterwards.
    closed = true;
    // True for a save and an invalid value otherwise, which open reads as false.
    Routes::inst().back(saved ? QVariant(true) : QVariant());
    return true;
}

ExpensesInfoForm::ExpensesInfoForm(Params params, QWidget *parent) : QWidget(parent), d(std::make_unique<Impl>())
{
    setObjectName(QStringLiteral("ExpensesInfoForm"));
    d->form = this;
    d->params = std::move(params);
    // The order matters: init supplies what the columns need, the columns go into the grids, and
    // redraw at the end needs the tabs, the hint, the pages and the payment grid.
    d->init();
    d->buildColumns();

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(10, 0, 10, 10);
    root->setSpacing(0);
    root->addWidget(new MouseMovedTitle(d->buildTitle(), MouseMovedTitleOptions{.padding = QMargins(0, 8, 0, 4)}));
    d->hint = plainLabel(QString(), kHintSize, currentTheme().dialog.grey);
    d->hint->setObjectName(QStringLiteral("expenseHint"));
    root->addWidget(d->hint);
    root->addSpacing(6);

    Impl *impl = d.get();
    d->buildGrids();
    d->pages = new QStackedWidget;
    auto *feePage = new QWidget;
    auto *feeLine = new QHBoxLayout(feePage);
    feeLine->setContentsMargins(0, 0, 0, 0);
    feeLine->setSpacing(8);
    // The fee grid takes the spare width, while the payment grid beside it keeps its fixed one.
    feeLine->addWidget(d->feeGrid, 1);
    feeLine->addWidget(d->payGrid);
    d->pages->addWidget(feePage);
    d->pages->addWidget(d->incomeGrid);
    root->addWidget(d->pages, 1);

    // A saved bill gets no button row and is left through the close button in the title.
    if (d->draft) {
        d->buttons = new SaveAndCancel(
            SaveAndCancel::Params{.onCancel = [impl] { impl->close(false); }, .onSave = [impl] { impl->save(); }});
        d->buttons->setObjectName(QStringLiteral("expenseButtons"));
        root->addWidget(d->buttons);
    }
    d->redraw();
}

ExpensesInfoForm::~ExpensesInfoForm()
{
    // The grids go before the controllers they are bound to and the groups their rows show.
    delete d->feeGrid;
    // Left to the base class, the grids would be deleted only after the members, and with them the
    // controllers, were gone. Deleting them here turns that order round.
    delete d->payGrid;
    delete d->incomeGrid;
}

QCoro::Task<bool> ExpensesInfoForm::open(Params params, int width)
{
    // Without a bill no form is made; the caller gets a warning in the log and the same false as
    // for a cancelled form.
    if (!params.bill) {
        qWarning("the fees form needs a bill");
        co_return false;
    }
    ToOptions options;
    // A width of 0 or less keeps the default of the options.
    if (width > 0)
        options.width = width;
    const QVariant result = co_await Routes::inst().to(new ExpensesInfoForm(std::move(params)), options);
    co_return result.isValid() && result.toBool();
}

// The copy being edited, so without the rounding line.
const BillSubject &ExpensesInfoForm::expenses() const
{
    return *d->expenses;
}

const BillSubject &ExpensesInfoForm::income() const
{
    return *d->income;
}

FormGrid *ExpensesInfoForm::feeGrid() const
{
    return d->feeGrid;
}

FormGrid *ExpensesInfoForm::paymentGrid() const
{
    return d->payGrid;
}

FormGrid *ExpensesInfoForm::incomeGrid() const
{
    return d->incomeGrid;
}

// Refers to a member of the form's own state, so it must not be kept beyond the form.
FormGridController &ExpensesInfoForm::feeCtrl() const
{
    return d->gridExpCtrl;
}

FormGridController &ExpensesInfoForm::paymentCtrl() const
{
    return d->gridCtrl2;
}

FormGridController &ExpensesInfoForm::incomeCtrl() const
{
    return d->gridInCtrl;
}

TextTabBar *ExpensesInfoForm::tabBar() const
{
    return d->tabs;
}

QLabel *ExpensesInfoForm::hintLabel() const
{
    return d->hint;
}

// Null unless the bill is a draft.
QWidget *ExpensesInfoForm::clearButton() const
{
    return d->clearButton;
}

QWidget *ExpensesInfoForm::closeButton() const
{
    return d->closeButton;
}

// Null on a saved bill, so callers must check before using it.
SaveAndCancel *ExpensesInfoForm::buttons() const
{
    return d->buttons;
}

bool ExpensesInfoForm::isFeeTab() const
{
    return d->isFeeTab;
}
