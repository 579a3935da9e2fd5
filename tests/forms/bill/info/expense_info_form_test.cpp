/*
 * Drives the fees form with real mouse and key events and checks what it hands back, what it
 * writes into the bill and what it asks of the test server. The fixture builds a draft bill and
 * two subject groups; open() starts the opener coroutine and finds the form on top of the
 * navigator, and helpers such as typeAmount, tapCell and chooseMode then act on it. Fees and
 * incomes come back through the save callback into an Outcome, while payments are read straight
 * from the bill's expense-cash group. Much of this finishes asynchronously, so tests wait for
 * loaded rows, a dialog or the opener's end before they read results.
 */
#include "forms/bill/info/expense_info_form.h"

#include "forms/bill/common/screen_fixture.h"
#include "model/firm.h"
#include "model/subject_model.h"
#include "pages/base/subject/subject_info_page.h"
#include "util/qstring_print.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/button/save_and_cancel.h"
#include "widgets/check/check_box_list.h"
#include "widgets/check/ex_check_box.h"
#include "widgets/editor/text_editor.h"
#include "widgets/grid/data_grid/manager/data_grid_state_manager.h"
#include "widgets/grid/data_grid/ui/data_base_cell.h"
#include "widgets/grid/data_grid/ui/data_base_row.h"
#include "widgets/grid/data_grid/ui/data_body_rows.h"
#include "widgets/grid/data_grid/ui/data_grid.h"
#include "widgets/grid/form_grid.h"
#include "widgets/tab_bar/text_tab_bar.h"
#include "widgets/theme/icon_font.h"

#include <QLineEdit>
#include <QRawFont>

#include <gtest/gtest.h>

#include <memory>

namespace {

// These field names serve both the lookups in row data and the search for shown cells, so they
// must equal the fields of the form's grid columns.
const QString kMoney = QStringLiteral("money");
const QString kType = QStringLiteral("type");
const QString kSelect = QStringLiteral("is_select");

// The code is read as Latin-1 and the name as UTF-8, because names hold Chinese text. The type is
// the mode on a fee line, so line("640300", "优惠", 5, 1) is a line of 5 in mode 1.
std::shared_ptr<SubjectItem> line(const char *code, const char *name, double money = 0, qint64 type = 0)
{
    auto item = std::make_shared<SubjectItem>();
    item->code = QString::fromLatin1(code);
    item->name = QString::fromUtf8(name);
    item->money = money;
    item->type = type;
    return item;
}

// A null row, an unknown field and a null value all give an empty string, so a comparison with
// empty text does not tell them apart.
QString cellText(const DataRowPtr &row, const QString &field)
{
    const DataCell *cell = row ? row->cell(field) : nullptr;
    return cell && !cell->value().isNull() ? cell->value().toString() : QString();
}

// Converts with the grid's own number column, so the test reads the value as the grid does. A null
// row or an unknown field gives 0, the same as an emptied amount.
double number(const DataRowPtr &row, const QString &field)
{
    const DataCell *cell = row ? row->cell(field) : nullptr;
    return cell ? DataColumnTypeDouble::toDouble(cell->value()) : 0.0;
}

} // namespace

// The fees form over a desktop window, on a draft purchase bill (type 1) whose expense-cash group
// holds the accounts "现金" (1001) and "银行" (1002); the fee group holds "运费" (640301),
// "包装费" (640302) and the bill's preferential line (640300, 5), the income group "返利" (600301).
class ExpensesInfoFormTest : public BillScreenFixture
{
protected:
    // What one opening of the form leaves behind. The fees and incomes are copied as plain values
    // at the moment of the save, so later changes to the subject items do not alter them.
    struct Outcome
    {
        // Set after result, so a test that has seen closed turn true can read result as final.
        bool closed = false;
        bool result = false;
        int saves = 0;
        QList<std::tuple<QString, double, qint64>> fees;
        QList<std::pair<QString, double>> incomes;
    };

    void SetUp() override
    {
        BillScreenFixture::SetUp();
        root()->resize(1200, 760);
        QApplication::processEvents();
        // Stored preferences can outlast a single test. Dropping these keys gives each test the
        // same start whatever ran before it.
        for (const char *key : {"expense_info_form_out", "expense_info_form_money", "expense_info_form_in"})
            Prefs::getInstance().remove(QString::fromLatin1(key));
        // Only types 1 and 4 get a configuration with a side name here. The hints test relies on
        // this when it uses type 11, whose hint line then has no name in it.
        Firm::billConfigList.insert(1, billConfig(1, QStringLiteral("草稿,已审核"), QStringLiteral("采购")));
        Firm::billConfigList.insert(4, billConfig(4, QStringLiteral("草稿,已审核"), QStringLiteral("销售")));
        bm = std::make_unique<BM>();
        bm->typeId = 1;
        bm->expCash().itemList = {line("1001", "现金", 0, 2), line("1002", "银行", 0, 2)};
        fees = std::make_shared<BillSubject>(bm.get());
        fees->parCode = QStringLiteral("6403");
        // The preferential line carries 5 on purpose: the form leaves it out of its rows, yet the
        // fee title counts it. Three items here therefore mean two grid rows.
        fees->itemList = {line("640301", "运费"), line("640302", "包装费"), line("640300", "优惠", 5, 1)};
        incomes = std::make_shared<BillSubject>(bm.get());
        incomes->parCode = QStringLiteral("6003");
        incomes->itemList = {line("600301", "返利")};
    }

    void TearDown() override
    {
        // A test that stopped early may leave a dialog or page above the form, so one step back
        // may not be enough. The loop stops as soon as the opener has finished.
        for (int i = 0; i < 3 && outcome && !outcome->closed; ++i) {
            Routes::inst().back();
            QApplication::processEvents();
        }
        // The form works on a raw pointer to the bill, so the opener has to end before bm is reset
        // below.
        if (outcome)
            EXPECT_EVENTUALLY(outcome->closed);
        form = nullptr;
        bm.reset();
        BillScreenFixture::TearDown();
    }

    // Both arguments are taken by value, so they live in the coroutine's frame and stay valid
    // across the co_await after open() has gone on.
    static QCoro::Task<void> run(ExpensesInfoForm::Params params, std::shared_ptr<Outcome> out)
    {
        // The callback holds the Outcome weakly, so it does not keep it alive. If it ran after the
        // Outcome was gone it would do nothing.
        std::weak_ptr<Outcome> weak = out;
        params.onSaved = [weak](const BillSubject &f, const BillSubject &in) {
            const auto o = weak.lock();
            if (!o)
                return;
            ++o->saves;
            for (const auto &item : f.itemList)
                o->fees.append({item->code, item->money, item->type});
            for (const auto &item : in.itemList)
                o->incomes.append({item->code, item->money});
        };
        out->result = co_await ExpensesInfoForm::open(std::move(params), 900);
        out->closed = true;
    }

    // Opens the form through its opener and waits for the fee grid's rows.
    ExpensesInfoForm *open()
    {
        // A fresh Outcome for each opening lets a test that loops start again from no saves and
        // closed false. The task returned by run() is dropped: a QCoro coroutine starts at once
        // and carries on by itself, and the Outcome is how its end is seen.
        outcome = std::make_shared<Outcome>();
        run(ExpensesInfoForm::Params{.feeGroup = fees, .incomeGroup = incomes, .bill = bm.get()}, outcome);
        EXPECT_EVENTUALLY((form = qobject_cast<ExpensesInfoForm *>(Routes::inst().navigatorKey()->top())) != nullptr);
        if (!form)
            return nullptr;
        // Two rows are the two ordinary fees without the preferential line. A test that changes
        // the number of fees before opening must change this count too.
        waitLoaded(form->feeCtrl(), 2);
        return form;
    }

    // The row count is part of the condition, so a controller that is ready but holds other rows
    // does not pass. The events processed afterwards let pending layout and paint work run before
    // a test looks for shown cells.
    static void waitLoaded(FormGridController &ctrl, size_t rows)
    {
        EXPECT_EVENTUALLY(ctrl.isInit && !ctrl.isLoading() && ctrl.rows().size() == rows);
        QApplication::processEvents();
    }

    // Pending events run first, so a close that is already queued is seen. This matters where a
    // test expects the form to stay open.
    bool closed() const
    {
        QApplication::processEvents();
        return outcome->closed;
    }

    // A shown cell and the part of the grid that draws it.
    std::pair<DataBaseCell *, QWidget *> cellPart(FormGrid *grid, size_t rowIdx, const QString &field) const
    {
        // The grid draws its left frozen columns and its scrolling columns in separate parts, each
        // with its own row widgets. A field is in one of them, so both are searched, and the part
        // is returned because cell positions are relative to it.
        for (DataGridStackName side : {DataGridStackName::LeftFrozenRows, DataGridStackName::BodyRows}) {
            auto *part = static_cast<DataRowsPart *>(grid->grid()->part(side));
            DataBaseRow *r = part ? part->rowPart(int(rowIdx)) : nullptr;
            if (DataBaseCell *c = r ? r->cellByField(field) : nullptr)
                return {c, part};
        }
        // A cell that is not shown fails the test here, but the null pair lets the caller go on.
        // Callers must check the cell before they use it.
        ADD_FAILURE() << field.toStdString() << " of row " << rowIdx << " is not shown";
        return {nullptr, nullptr};
    }

    // A real press and release on the centre of a shown cell.
    void tapCell(FormGrid *grid, size_t rowIdx, const QString &field) const
    {
        const auto [cell, part] = cellPart(grid, rowIdx, field);
        ASSERT_NE(cell, nullptr);
        // The cell's rectangle is in the part's coordinates, while the events go to the top
        // window, so the centre is mapped to the root. Qt then delivers the press to whatever lies
        // at that point, as with a real mouse.
        const QPoint at = part->mapTo(root(), cell->rect().center().toPoint());
        QTest::mousePress(root()->windowHandle(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(root()->windowHandle(), Qt::LeftButton, {}, at);
        QApplication::processEvents();
    }

    // Controllers are told apart by address. One that is neither the fee nor the payment
    // controller counts as the income controller, so only this form's own controllers may be
    // passed.
    FormGrid *gridOf(const FormGridController &ctrl) const
    {
        if (&ctrl == &form->feeCtrl())
            return form->feeGrid();
        return &ctrl == &form->paymentCtrl() ? form->paymentGrid() : form->incomeGrid();
    }

    // Types an amount into a row's money cell and leaves the cell for another row's name, as the
    // user does with the mouse.
    void typeAmount(FormGridController &ctrl, size_t rowIdx, const QString &amount, bool leave = true) const
    {
        // A copy of the row list keeps the edited row at hand, so that it can be compared with the
        // current row after the focus has moved.
        const auto rows = ctrl.rows();
        ASSERT_LT(rowIdx, rows.size());
        ctrl.setFocusCell(kMoney, rows[rowIdx]);
        QApplication::processEvents();
        // Focusing the cell may already open its editor. Return is pressed only when it has not,
        // since a second Return could act on the open editor instead.
        if (!ctrl.stateManager->editingState().isEditing())
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents();
        ASSERT_TRUE(ctrl.stateManager->editingState().isEditing());
        QWidget *editor = QApplication::focusWidget();
        // The old amount is selected and deleted first, so typing replaces it. Without this, 0
        // typed over 50 would be joined to the old digits.
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_Backspace);
        typeText(editor, amount);
        QApplication::processEvents();
        if (leave) {
            // Leaving needs another row to tap: row 0 is left for row 1, and other rows for row 0.
            // A grid with a single row, like the income grid here, has to be used with leave set
            // to false, which keeps the editor open.
            ASSERT_GT(rows.size(), 1u);
            tapCell(gridOf(ctrl), rowIdx == 0 ? 1 : 0, QStringLiteral("name"));
            EXPECT_EVENTUALLY(ctrl.stateManager->cellState().currentRow() != rows[rowIdx]);
        }
    }

    // The mode choice of a fee row; none while the row has no amount.
    CheckBoxList *modeChoice(size_t rowIdx) const
    {
        // The choice is the extra widget of the row's type cell. A list that exists but is hidden
        // counts as none, so the result says what the user sees.
        DataBaseCell *cell = cellPart(form->feeGrid(), rowIdx, kType).first;
        QWidget *host = cell ? cell->additionalWidget() : nullptr;
        if (!host)
            return nullptr;
        for (auto *list : host->findChildren<CheckBoxList *>(QStringLiteral("expenseModeChoice")))
            if (list->isVisible())
                return list;
        return nullptr;
    }

    // The position in the list is the mode number itself. The click is not checked here, which
    // lets the read-only test use the same helper to show that a press changes nothing.
    void chooseMode(size_t rowIdx, int mode) const
    {
        CheckBoxList *choice = modeChoice(rowIdx);
        ASSERT_NE(choice, nullptr) << "row " << rowIdx << " offers no mode";
        QTest::mouseClick(choice->item(mode)->box(), Qt::LeftButton);
        QApplication::processEvents();
    }

    // The add button under a grid's last row.
    static ExIconButton *addButton(FormGrid *grid)
    {
        for (auto *b : grid->findChildren<ExIconButton *>())
            if (b->params().tooltip == QStringLiteral("添加") && b->isVisible())
                return b;
        return nullptr;
    }

    void save() const { click(form->buttons()->saveButton()); }

    bool paymentsShown() const { return form->paymentGrid() && form->paymentGrid()->isVisible(); }

    // The last open dialog route is taken as the top one, so a dialog opened over another is the
    // one that gets answered.
    DialogRoute *topRoute() const
    {
        const auto routes = DialogRoute::openRoutes();
        return routes.isEmpty() ? nullptr : routes.last();
    }

    // The text of the tips dialog on top, empty when none is shown.
    QString tipsText() const
    {
        DialogRoute *route = topRoute();
        auto *content = route ? route->findChild<QLabel *>(QStringLiteral("tipsContent")) : nullptr;
        return content ? content->text() : QString();
    }

    void answerTips()
    {
        DialogRoute *route = topRoute();
        ASSERT_NE(route, nullptr);
        click(route->findChild<QWidget *>(QStringLiteral("tipsButton")));
        // Waiting for the text to go makes sure that a later check of tipsText() does not read the
        // dialog just answered.
        EXPECT_EVENTUALLY(tipsText().isEmpty());
    }

    QStringList codes(FormGridController &ctrl) const
    {
        QStringList out;
        for (const DataRowPtr &row : ctrl.rows())
            out << cellText(row, QStringLiteral("code"));
        return out;
    }

    // A missing account gives -1, so it cannot be mistaken for an account whose amount was emptied
    // to 0.
    double cash(const char *code) const
    {
        const SubjectItem *item = bm->expCash().findItem(QString::fromLatin1(code));
        return item ? item->money : -1;
    }

    std::unique_ptr<BM> bm;
    std::shared_ptr<BillSubject> fees;
    std::shared_ptr<BillSubject> incomes;
    // Borrowed, not owned. Once the opener has finished, the pointer may no longer be valid, so
    // looping tests set it to null before the next opening.
    ExpensesInfoForm *form = nullptr;
    std::shared_ptr<Outcome> outcome;
};

// The preferential line is never shown; a fee of mode 1 needs no payment: the payment grid goes
// when the only fee with an amount is turned to mode 1, and the save empties the payment lines.
TEST_F(ExpensesInfoFormTest, FeesOfModeOneHidePaymentsAndTheSaveClearsThem)
{
    // The bill starts with a payment of 20, so the save has something to clear. It also shows that
    // a payment alone does not bring up the payment grid; a fee amount is needed.
    bm->expCash().itemList[0]->money = 20;
    bm->expCash().itemList[0]->isSelect = true;
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(codes(form->feeCtrl()), (QStringList{"640301", "640302"}));
    EXPECT_EQ(form->expenses().itemList.size(), 2);
    EXPECT_FALSE(paymentsShown());
    EXPECT_EQ(modeChoice(0), nullptr) << "a fee without an amount offers no mode";

    typeAmount(form->feeCtrl(), 0, QStringLiteral("50"));
    ASSERT_NE(modeChoice(0), nullptr);
    EXPECT_EQ(modeChoice(0)->selectedIndexes(), QList<int>{0}) << "a new line has mode 0";
    EXPECT_TRUE(paymentsShown()) << "a fee the firm advances is paid";
    EXPECT_EQ(modeChoice(1), nullptr);

    typeAmount(form->feeCtrl(), 0, QStringLiteral("0"));
    EXPECT_EQ(modeChoice(0), nullptr) << "an amount set back to 0 takes the mode choice away";
    EXPECT_FALSE(paymentsShown());
    typeAmount(form->feeCtrl(), 0, QStringLiteral("50"));
    EXPECT_TRUE(paymentsShown());

    chooseMode(0, 1);
    EXPECT_EQ(form->expenses().itemList[0]->type, 1);
    EXPECT_EQ(cellText(form->feeCtrl().rows()[0], kType), QStringLiteral("1"));
    EXPECT_FALSE(paymentsShown());

    save();
    EXPECT_EVENTUALLY(outcome->closed);
    EXPECT_TRUE(outcome->result);
    EXPECT_EQ(outcome->saves, 1);
    // The fee without an amount is handed back as well, with 0 and mode 0. The callback gets the
    // whole visible group, not just the lines that were filled in.
    EXPECT_EQ(outcome->fees, (QList<std::tuple<QString, double, qint64>>{{"640301", 50, 1}, {"640302", 0, 0}}));
    EXPECT_EQ(cash("1001"), 0);
    EXPECT_FALSE(bm->expCash().itemList[0]->isSelect);
    EXPECT_EQ(bm->expCash().sumMoney, 0);
}

// Fees of 50 (mode 0) and 30 (mode 2) are paid by exactly 80: less is refused with the tips and
// the form stays; a fill on an empty payment line proposes what is left, a second tap takes it
// back.
TEST_F(ExpensesInfoFormTest, PaidFeesNeedPaymentsOfTheSameSum)
{
    ASSERT_NE(open(), nullptr);
    typeAmount(form->feeCtrl(), 0, QStringLiteral("50"));
    typeAmount(form->feeCtrl(), 1, QStringLiteral("30"));
    chooseMode(1, 2);
    ASSERT_TRUE(paymentsShown());
    // The payment grid comes up only after a fee has an amount, so its rows are awaited separately
    // from those awaited in open().
    waitLoaded(form->paymentCtrl(), 2);
    EXPECT_NE(addButton(form->paymentGrid()), nullptr) << "a grid shown late keeps its add button";

    typeAmount(form->paymentCtrl(), 0, QStringLiteral("30"));
    EXPECT_EQ(cash("1001"), 30) << "a typed payment goes into the bill at once";
    EXPECT_TRUE(bm->expCash().itemList[0]->isSelect);
    shot(QStringLiteral("expense_info_form_payments"));

    save();
    EXPECT_EVENTUALLY(!tipsText().isEmpty());
    EXPECT_EQ(tipsText(), QStringLiteral("我方垫付+我方自付费用合计：80，付款金额合计：30，必须相等才能保存"));
    answerTips();
    EXPECT_FALSE(closed());
    EXPECT_EQ(outcome->saves, 0);

    // The fees come to 50 + 30 = 80 and account 1001 pays 30, so the fill on account 1002 proposes
    // 80 - 30 = 50.
    tapCell(form->paymentGrid(), 1, kSelect);
    EXPECT_EQ(cash("1002"), 50);
    EXPECT_TRUE(bm->expCash().itemList[1]->isSelect);
    EXPECT_EQ(number(form->paymentCtrl().rows()[1], kMoney), 50);
    EXPECT_TRUE(form->paymentCtrl().rows()[1]->cell(kSelect)->value().toBool());
    tapCell(form->paymentGrid(), 1, kSelect);
    EXPECT_EQ(cash("1002"), 0) << "a second tap takes the amount back";
    EXPECT_FALSE(form->paymentCtrl().rows()[1]->cell(kSelect)->value().toBool());
    // The third tap fills the 50 again, so that 30 + 50 equals 80 and the save below is accepted.
    tapCell(form->paymentGrid(), 1, kSelect);

    save();
    EXPECT_EVENTUALLY(outcome->closed);
    EXPECT_TRUE(outcome->result);
    EXPECT_EQ(outcome->fees, (QList<std::tuple<QString, double, qint64>>{{"640301", 50, 0}, {"640302", 30, 2}}));
    EXPECT_EQ(cash("1001"), 30);
    EXPECT_EQ(cash("1002"), 50);
    // The type of an account line is not a fee mode. It keeps the 2 from SetUp through the fill
    // and the save.
    EXPECT_EQ(bm->expCash().itemList[1]->type, 2);
}

// Amounts with cents add up exactly, whether the payment is typed or filled: 10.10 + 20.20 is
// paid by 30.30, and the fill proposes 30.30 itself.
TEST_F(ExpensesInfoFormTest, CentsAddUpExactly)
{
    for (const bool fill : {false, true}) {
        SCOPED_TRACE(fill ? "filled" : "typed");
        // Both passes share one bill, and payments are written into it directly, so the first
        // pass's 30.30 has to be reset before the second one opens.
        bm->expCash().init();
        ASSERT_NE(open(), nullptr);
        // As binary doubles, 10.1 + 20.2 comes out slightly below 30.3. An exact comparison of the
        // raw sum with a typed 30.30 would refuse the save, and a fill with the raw sum would fail
        // the exact check on the cash amount.
        typeAmount(form->feeCtrl(), 0, QStringLiteral("10.10"));
        typeAmount(form->feeCtrl(), 1, QStringLiteral("20.20"));
        chooseMode(1, 2);
        waitLoaded(form->paymentCtrl(), 2);
        if (fill) {
            tapCell(form->paymentGrid(), 0, kSelect);
            EXPECT_EQ(cash("1001"), 30.3);
        } else {
            typeAmount(form->paymentCtrl(), 0, QStringLiteral("30.30"));
        }
        save();
        // Waiting for either result means that a refusal shows up as the dialog's text in the next
        // check and not merely as a timeout.
        EXPECT_EVENTUALLY(outcome->closed || !tipsText().isEmpty());
        EXPECT_EQ(tipsText(), QString());
        EXPECT_TRUE(outcome->result);
        EXPECT_EQ(outcome->fees,
                  (QList<std::tuple<QString, double, qint64>>{{"640301", 10.1, 0}, {"640302", 20.2, 2}}));
        EXPECT_EQ(outcome->incomes, (QList<std::pair<QString, double>>{{"600301", 0}}));
        EXPECT_EQ(cash("1001"), 30.3);
        form = nullptr;
    }
}

// The payment lines are the bill's own: leaving without a save, by "放弃" or the close button,
// hands nothing back and keeps a filled amount in the bill's expense-cash group.
TEST_F(ExpensesInfoFormTest, LeavingKeepsThePaymentsInTheBill)
{
    for (const bool byCloseButton : {false, true}) {
        SCOPED_TRACE(byCloseButton ? "close button" : "放弃");
        bm->expCash().init();
        ASSERT_NE(open(), nullptr);
        typeAmount(form->feeCtrl(), 0, QStringLiteral("50"));
        waitLoaded(form->paymentCtrl(), 2);
        // The fill writes 50 into the bill at once, before any save. That is why both ways of
        // leaving still find it there.
        tapCell(form->paymentGrid(), 0, kSelect);
        EXPECT_EQ(cash("1001"), 50);

        click(byCloseButton ? form->closeButton() : form->buttons()->cancelButton());
        EXPECT_EVENTUALLY(outcome->closed);
        EXPECT_FALSE(outcome->result);
        EXPECT_EQ(outcome->saves, 0);
        EXPECT_EQ(cash("1001"), 50);
        EXPECT_TRUE(bm->expCash().itemList[0]->isSelect);
        form = nullptr;
    }
}

// A saved bill shows its lines read-only: no clear and no save buttons, cells that do not open,
// a mode choice and a fill column that ignore presses; the add buttons stay.
TEST_F(ExpensesInfoFormTest, ASavedBillIsReadOnly)
{
    // The status has to be set before opening, as must the amounts: the fee of 50 is what brings
    // up the payment grid and the mode choice that are then tested for ignoring input.
    bm->status = 1;
    fees->itemList[0]->money = 50;
    bm->expCash().itemList[0]->money = 50;
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(form->clearButton(), nullptr);
    EXPECT_EQ(form->buttons(), nullptr);
    EXPECT_EQ(form->findChild<SaveAndCancel *>(), nullptr);
    ASSERT_TRUE(paymentsShown());
    waitLoaded(form->paymentCtrl(), 2);
    EXPECT_NE(addButton(form->feeGrid()), nullptr);
    EXPECT_NE(addButton(form->paymentGrid()), nullptr);
    shot(QStringLiteral("expense_info_form_saved"));

    FormGridController &ctrl = form->feeCtrl();
    ctrl.setFocusCell(kMoney, ctrl.rows()[0]);
    QApplication::processEvents();
    // Return and a digit are two ways to start editing from a focused cell, so both are tried
    // before checking that the editor stayed closed and the amount is still 50.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_7);
    QApplication::processEvents();
    EXPECT_FALSE(ctrl.stateManager->editingState().isEditing());
    EXPECT_EQ(number(ctrl.rows()[0], kMoney), 50);

    chooseMode(0, 2);
    EXPECT_EQ(modeChoice(0)->selectedIndexes(), QList<int>{0});
    EXPECT_EQ(form->expenses().itemList[0]->type, 0);
    EXPECT_TRUE(paymentsShown());

    tapCell(form->paymentGrid(), 1, kSelect);
    EXPECT_EQ(cash("1002"), 0);
    EXPECT_FALSE(bm->expCash().itemList[1]->isSelect);
}

// A fee subject typed in the add dialog is created on the server under "6403" and its amount cell
// becomes current; a refusal or an empty name adds nothing.
TEST_F(ExpensesInfoFormTest, ANewFeeSubjectIsCreatedAndItsAmountCellIsCurrent)
{
    struct Case
    {
        const char *name;
        const char *typed;
        Json answer;
        bool added;
    };
    // The blank name is two spaces, so it also covers trimming. Its prepared answer is not
    // fetched, because that case expects no request at all.
    const std::vector<Case> cases{
        {"empty", "  ", ok(Json{{"code", "640399"}}), false},
        {"refused", "装卸费", Json{{"retCode", -1}, {"msg", "科目已存在"}}, false},
        {"created", "装卸费", ok(Json{{"code", "640309"}}), true},
    };
    ASSERT_NE(open(), nullptr);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server.onJson("POST", "base/subject/list", c.answer);
        // Requests pile up over the cases, so each one counts from here. Exactly one more must
        // arrive before the last body is read as its own.
        const int before = int(server.requestsTo("base/subject/list").size());
        ASSERT_NE(addButton(form->feeGrid()), nullptr);
        click(addButton(form->feeGrid()));
        EXPECT_EVENTUALLY(topRoute() && topRoute()->findChild<QLineEdit *>());
        auto *edit = topRoute()->findChild<QLineEdit *>();
        ASSERT_NE(edit, nullptr);
        typeText(edit, QString::fromUtf8(c.typed));
        QTest::keyClick(edit, Qt::Key_Return);
        if (QString::fromUtf8(c.typed).trimmed().isEmpty()) {
            EXPECT_EVENTUALLY(!topRoute() || !topRoute()->findChild<QLineEdit *>());
            EXPECT_EQ(int(server.requestsTo("base/subject/list").size()), before);
            continue;
        }
        EXPECT_EVENTUALLY(int(server.requestsTo("base/subject/list").size()) == before + 1);
        const Json body = server.requestsTo("base/subject/list").last().bodyJson();
        EXPECT_EQ(body["par_code"], "6403");
        EXPECT_EQ(body["name"], "装卸费");
        if (!c.added) {
            EXPECT_EVENTUALLY(!ui->toasts.isEmpty());
            EXPECT_EQ(form->feeCtrl().rows().size(), 2u);
            EXPECT_EQ(form->expenses().itemList.size(), 2);
            continue;
        }
        EXPECT_EVENTUALLY(form->feeCtrl().rows().size() == 3u);
        const DataRowPtr row = form->feeCtrl().rows().back();
        EXPECT_EQ(cellText(row, QStringLiteral("code")), QStringLiteral("640309"));
        EXPECT_EQ(cellText(row, QStringLiteral("name")), QStringLiteral("装卸费"));
        ASSERT_EQ(form->expenses().itemList.size(), 3);
        EXPECT_EQ(form->expenses().itemList.last()->code, QStringLiteral("640309"));
        const CellState &cells = form->feeCtrl().stateManager->cellState();
        ASSERT_NE(cells.currentCell(), nullptr);
        EXPECT_EQ(cells.currentRow(), row);
        EXPECT_EQ(cells.currentCell()->column()->field, kMoney);
    }
    // Typing into the third row and reading the amount from the last item shows that the new row
    // is tied to the new subject, not just displayed.
    typeAmount(form->feeCtrl(), 2, QStringLiteral("12"));
    EXPECT_EQ(form->expenses().itemList.last()->money, 12);
}

// A settlement account made in the account editor from the payment grid is added to the bill's
// expense-cash group and to the grid.
TEST_F(ExpensesInfoFormTest, ANewSettlementAccountJoinsThePayments)
{
    server.onJson("POST", "base/subject/list", ok(Json{{"code", "1009"}}));
    // Without a fee amount the payment grid, and with it the add button this test needs, would not
    // be shown.
    fees->itemList[0]->money = 50;
    ASSERT_NE(open(), nullptr);
    waitLoaded(form->paymentCtrl(), 2);
    click(addButton(form->paymentGrid()));
    SubjectInfoPage *page = nullptr;
    EXPECT_EVENTUALLY((page = qobject_cast<SubjectInfoPage *>(Routes::inst().navigatorKey()->top())) != nullptr);
    ASSERT_NE(page, nullptr);
    EXPECT_EVENTUALLY(page->nameField() != nullptr);
    QWidget *field = page->nameField()->field();
    field->setFocus();
    typeText(field, QStringLiteral("微信"));
    // Alt+S is the account editor's save key. The page then has to close by itself, which the last
    // check shows by finding the form on top again.
    QTest::keyClick(field, Qt::Key_S, Qt::AltModifier);
    EXPECT_EVENTUALLY(form->paymentCtrl().rows().size() == 3u);
    EXPECT_EQ(server.requestsTo("base/subject/list").last().bodyJson()["par_code"], "10");
    EXPECT_EQ(cellText(form->paymentCtrl().rows().back(), QStringLiteral("name")), QStringLiteral("微信"));
    ASSERT_EQ(bm->expCash().itemList.size(), 3);
    EXPECT_EQ(bm->expCash().itemList.last()->code, QStringLiteral("1009"));
    EXPECT_EQ(Routes::inst().navigatorKey()->top(), form);
}

// The clear button empties the amounts of the tab shown and its tab title's sum; typed amounts
// leave the titles as they were. The fee title's sum is that of the group handed in, the
// preferential line included.
TEST_F(ExpensesInfoFormTest, ClearEmptiesTheShownTabAndItsSum)
{
    fees->itemList[0]->money = 10;
    // The title shows the group's stored sum, so it must be refreshed after the line is changed by
    // hand: 10 + 5 from the preferential line gives 15.
    fees->refreshMoney();
    incomes->itemList[0]->money = 8;
    incomes->refreshMoney();
    bm->expCash().itemList[0]->money = 10;
    bm->expCash().itemList[0]->isSelect = true;
    ASSERT_NE(open(), nullptr);
    TextTabBar *tabs = form->tabBar();
    EXPECT_EQ(tabs->tab(0)->text(), QStringLiteral("相关费用 15"));
    EXPECT_EQ(tabs->tab(1)->text(), QStringLiteral("相关收入 8"));
    typeAmount(form->feeCtrl(), 1, QStringLiteral("4"));
    // The visible fees are now 10 + 4, but the title keeps the sum it had on opening. Only the
    // clear button changes it here.
    EXPECT_EQ(tabs->tab(0)->text(), QStringLiteral("相关费用 15"));
    waitLoaded(form->paymentCtrl(), 2);

    click(form->clearButton());
    for (const DataRowPtr &row : form->feeCtrl().rows())
        EXPECT_EQ(number(row, kMoney), 0);
    for (const auto &item : form->expenses().itemList)
        EXPECT_EQ(item->money, 0);
    // Clearing the fees also empties the payments, in the grid and in the bill, since no paid fee
    // is left for them to match.
    EXPECT_EQ(number(form->paymentCtrl().rows()[0], kMoney), 0);
    EXPECT_FALSE(form->paymentCtrl().rows()[0]->cell(kSelect)->value().toBool());
    EXPECT_EQ(cash("1001"), 0);
    EXPECT_FALSE(bm->expCash().itemList[0]->isSelect);
    EXPECT_EQ(tabs->tab(0)->text(), QStringLiteral("相关费用 "));
    EXPECT_EQ(tabs->tab(1)->text(), QStringLiteral("相关收入 8")) << "the income tab is left alone";
    EXPECT_FALSE(paymentsShown());

    click(tabs->tab(1));
    EXPECT_FALSE(form->isFeeTab());
    waitLoaded(form->incomeCtrl(), 1);
    EXPECT_EQ(number(form->incomeCtrl().rows()[0], kMoney), 8);
    click(form->clearButton());
    EXPECT_EQ(number(form->incomeCtrl().rows()[0], kMoney), 0);
    EXPECT_EQ(form->income().itemList[0]->money, 0);
    EXPECT_EQ(tabs->tab(1)->text(), QStringLiteral("相关收入 "));
}

// The hint line and the modes' hover texts follow the tab and the bill's side; the income typed
// on its tab is handed back.
TEST_F(ExpensesInfoFormTest, HintsAndTipsFollowTheBillsSide)
{
    struct Case
    {
        qint64 type;
        const char *incomeHint;
        const char *firstTip;
    };
    const std::vector<Case> cases{
        {1, "   请选择收入方式和输入金额。采购 收入 减少应付款", "费用算供应商的，但由我方垫付，下单后减少应付款"},
        {4, "   请选择收入方式和输入金额。销售 收入 增加应收款", "费用算客户的，但由我方垫付，下单后增加应收款"},
        {11, "   请选择收入方式和输入金额。 收入 增加应收款", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        bm->typeId = c.type;
        // The fee and its payment are set to the same 50 in every pass, so the save further down
        // is not refused by the check on equal sums.
        fees->itemList[0]->money = 50;
        bm->expCash().itemList[0]->money = 50;
        ASSERT_NE(open(), nullptr);
        waitLoaded(form->paymentCtrl(), 2);
        EXPECT_EQ(form->hintLabel()->text(),
                  QStringLiteral(
                      "   请先在左边输入费用金额，并确定自付或垫付方式，如果我方自付或垫付，请右边点选付款方式及金额"
                      "，点击保存。"));
        ASSERT_NE(modeChoice(0), nullptr);
        EXPECT_EQ(modeChoice(0)->item(0)->toolTip(), QString::fromUtf8(c.firstTip));
        EXPECT_EQ(modeChoice(0)->label(1)->text(), QStringLiteral("对方垫付"));
        if (c.type == 1)
            shot(QStringLiteral("expense_info_form_fees"));

        click(form->tabBar()->tab(1));
        EXPECT_EQ(form->hintLabel()->text(), QString::fromUtf8(c.incomeHint));
        EXPECT_FALSE(form->feeGrid()->isVisible());
        waitLoaded(form->incomeCtrl(), 1);
        EXPECT_NE(addButton(form->incomeGrid()), nullptr);
        if (c.type == 1)
            shot(QStringLiteral("expense_info_form_income"));
        // The income grid has one row, so the cell cannot be left for another. The save is pressed
        // with the editor still open, and the 6 must be handed back all the same.
        typeAmount(form->incomeCtrl(), 0, QStringLiteral("6"), false);
        save();
        EXPECT_EVENTUALLY(outcome->closed);
        EXPECT_EQ(outcome->incomes, (QList<std::pair<QString, double>>{{"600301", 6}}));
        form = nullptr;
    }
}

// The glyphs the payment grid draws are in the shipped icon font.
TEST(ExpensesInfoFormGlyphs, PaymentGlyphsAreInTheShippedFont)
{
    // A raw font answers for this one font file. Ordinary text drawing could fall back to another
    // font and hide a missing glyph.
    const QRawFont raw = QRawFont::fromFont(IconFont::font(40));
    ASSERT_TRUE(raw.isValid());
    QList<int> codes{0xE834, 0xE835};
    for (const char *code : {"1001", "1002", "1003", "1009"})
        codes << int(SubjectModel::icon(QString::fromLatin1(code)).glyph);
    for (const int code : codes) {
        SCOPED_TRACE(code);
        // The code must be known before glyph(code).at(0) is read in the next line, so this check
        // stops the test instead of letting it go on.
        ASSERT_TRUE(IconFont::has(code));
        EXPECT_TRUE(raw.supportsCharacter(IconFont::glyph(code).at(0)));
    }
}
