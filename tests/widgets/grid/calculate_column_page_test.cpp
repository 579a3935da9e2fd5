#include "widgets/grid/calculate_column_page.h"

#include "util/env.h"
#include "util/firm_config_scope.h"
#include "util/ui_seam.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/check/ex_check_box.h"
#include "widgets/dialog/custom_dialog.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/editor/text_editor.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"
#include "widgets/route/window_provider.h"
#include "widgets/slider/slider_bar.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/ui_root_fixture.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTest>
#include <QVBoxLayout>

namespace {

CalcListItem operand(const QString &field, const QString &title)
{
    return CalcListItem{field, CalcListType::Value, title};
}

CalcListItem sign(const QString &op)
{
    return CalcListItem{QString(), CalcListType::Sign, op};
}

// a + b + a + ... with `operands` operands, and a trailing "+" when asked.
QList<CalcListItem> chain(int operands, bool trailingOperator)
{
    QList<CalcListItem> out;
    for (int i = 0; i < operands; ++i) {
        if (i > 0)
            out << sign(QStringLiteral("+"));
        out << (i % 2 ? operand(QStringLiteral("width"), QStringLiteral("宽度"))
                      : operand(QStringLiteral("length"), QStringLiteral("长度")));
    }
    if (trailingOperator)
        out << sign(QStringLiteral("*"));
    return out;
}

QStringList labelsOf(const QList<ExIconButton *> &buttons)
{
    QStringList out;
    for (ExIconButton *b : buttons)
        if (auto *label = qobject_cast<QLabel *>(b->textWidget()))
            out << label->text();
    return out;
}

// Types text as a keyboard does: ASCII as key presses, the rest committed by the input method.
void typeText(QWidget *field, const QString &text)
{
    for (const QChar ch : text) {
        if (ch.unicode() < 0x80) {
            QTest::keyClicks(field, QString(ch));
            continue;
        }
        QInputMethodEvent commit;
        commit.setCommitString(QString(ch));
        QApplication::sendEvent(field, &commit);
    }
}

} // namespace

// The page on the root navigator of a shown window, as the column dialog opens it.
class CalculateColumnPageTest : public UiRootFixture
{
protected:
    void SetUp() override
    {
        UiRootFixture::SetUp();
        ENV::desktopMode = true;
        hostNavigator(QStringLiteral("form"));
        m_toast = uiSeam().toast;
        uiSeam().toast = [this](const QString &message, int) { toasts << message; };
        length = DataColumn::make(QStringLiteral("长度"), QStringLiteral("length"), DataColumnType::doubleType(2));
        width = DataColumn::make(QStringLiteral("宽度"), QStringLiteral("width"), DataColumnType::doubleType(2));
        name = DataColumn::make(QStringLiteral("名称"), QStringLiteral("name"), DataColumnType::text());
    }

    void TearDown() override
    {
        uiSeam().toast = m_toast;
        UiRootFixture::TearDown();
    }

    static DataColumnPtr newCalcColumn()
    {
        return DataColumn::make(QString(), QStringLiteral("data_column_field_calc_1"), DataColumnType::calc());
    }

    // Opens the page for column and waits until it shows.
    QCoro::Task<std::optional<int>> open(const DataColumnPtr &column)
    {
        auto task = showCalculateColumnPage(column, {length, width, name});
        EXPECT_TRUE(QTest::qWaitFor(
            [this] { return (page = currentPage()) && page->nameEditor() && page->nameEditor()->isVisible(); }, 3000));
        // The app bar's save button shows on the next turn.
        QApplication::processEvents();
        return task;
    }

    // The page's answer; a page still open after a few seconds fails the test and is left, so
    // that a fault never hangs the run.
    static std::optional<int> finish(QCoro::Task<std::optional<int>> &task)
    {
        if (!QTest::qWaitFor([&] { return task.isReady(); }, 3000)) {
            ADD_FAILURE() << "the page did not answer";
            for (auto *route : DialogRoute::openRoutes())
                route->close();
            Routes::inst().back();
        }
        return QCoro::waitFor(std::move(task));
    }

    // The confirmation that is open now (a closed one may linger until its deletion).
    ConfirmDialog *openConfirm() const
    {
        for (auto *dialog : root()->findChildren<ConfirmDialog *>()) {
            DialogRoute *route = DialogRoute::of(dialog);
            if (route && !route->isClosed())
                return dialog;
        }
        return nullptr;
    }

    // The dialog over the page, if any: the page's own window is a route of the same layer.
    DialogRoute *dialogOverPage() const
    {
        DialogRoute *top = topRoute();
        return top && top == DialogRoute::of(page) ? nullptr : top;
    }

    static CalculateColumnPage *currentPage()
    {
        return qobject_cast<CalculateColumnPage *>(Routes::inst().navigatorKey()->top());
    }

    // A press on a button of the body; the page answers on the same turn.
    static void tap(QWidget *button)
    {
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isVisible());
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        QApplication::processEvents();
    }

    void tapOperand(const QString &title)
    {
        const QStringList labels = labelsOf(page->operandButtons());
        const qsizetype at = labels.indexOf(title);
        ASSERT_GE(at, 0) << title.toStdString() << " among " << labels.join(',').toStdString();
        tap(page->operandButtons()[at]);
    }

    void tapOperator(const QString &shown)
    {
        const qsizetype at = labelsOf(page->operatorButtons()).indexOf(shown);
        ASSERT_GE(at, 0) << shown.toStdString();
        tap(page->operatorButtons()[at]);
    }

    void typeName(const QString &text)
    {
        QTest::mouseClick(page->nameEditor()->field(), Qt::LeftButton);
        typeText(page->nameEditor()->field(), text);
        QTest::keyClick(page->nameEditor()->field(), Qt::Key_Return);
        QApplication::processEvents();
    }

    void save()
    {
        QAbstractButton *button = nullptr;
        for (auto *b : page->appBar()->findChildren<QAbstractButton *>())
            if (b->text() == QStringLiteral("保存"))
                button = b;
        tap(button);
    }

    DataColumnPtr length, width, name;
    CalculateColumnPage *page = nullptr;
    QStringList toasts;

private:
    // The number format the decimals and the slider's value are written with.
    FirmConfigScope m_firm{twoDecimalsIsoDates()};
    std::function<void(const QString &, int)> m_toast;
};

// A new calculated column gets a name first, then operands and operators by turns, and the save
// writes the name and the formula into the column.
TEST_F(CalculateColumnPageTest, BuildsAnAlternatingFormulaAndSavesIt)
{
    const DataColumnPtr column = newCalcColumn();
    auto task = open(column);
    ASSERT_NE(page, nullptr);
    // No name yet: the hint to type one, the confirm button, and nothing to choose.
    EXPECT_TRUE(page->explanation()->plainText().endsWith(QStringLiteral("请先输入列名然后按回车或勾选确认...")));
    EXPECT_TRUE(page->explanation()->plainText().contains(QStringLiteral("面积列 = 长度列 ｘ 宽度列。")));
    EXPECT_NE(page->confirmButton(), nullptr);
    EXPECT_EQ(page->equalsSign(), nullptr);
    EXPECT_TRUE(page->operandButtons().isEmpty());
    EXPECT_TRUE(page->operatorButtons().isEmpty());
    // A new calculated column shows backspace even before it has a formula.
    EXPECT_NE(page->backspaceButton(), nullptr);
    saveShot(*root(), "calculate_column_page_empty");

    typeName(QStringLiteral("面积"));
    ASSERT_NE(page->equalsSign(), nullptr);
    EXPECT_EQ(page->confirmButton(), nullptr);
    EXPECT_FALSE(page->explanation()->plainText().contains(QStringLiteral("请先输入列名")));
    EXPECT_EQ(page->stepPrompt()->text(), QStringLiteral("请先点选要参与计算的列或点击输入："));
    EXPECT_EQ(labelsOf(page->operandButtons()), (QStringList{QStringLiteral("长度"), QStringLiteral("宽度"),
                                                             QStringLiteral("名称"), QStringLiteral("输入")}));
    EXPECT_TRUE(page->operatorButtons().isEmpty());
    // The typed-constant button, last, is the blue one.
    const auto textColour = [](ExIconButton *b) { return b->textWidget()->palette().color(QPalette::WindowText); };
    EXPECT_EQ(textColour(page->operandButtons().last()), QColor::fromRgba(0xFF2196F3));
    EXPECT_NE(textColour(page->operandButtons().first()), QColor::fromRgba(0xFF2196F3));
    // The Enter that showed the steps leaves the name editor with the focus.
    EXPECT_TRUE(page->nameEditor()->field()->hasFocus());

    tapOperand(QStringLiteral("长度"));
    EXPECT_TRUE(page->operandButtons().isEmpty());
    EXPECT_EQ(page->stepPrompt()->text(), QStringLiteral("请点选加减乘除运算方式："));
    EXPECT_EQ(labelsOf(page->operatorButtons()),
              (QStringList{QStringLiteral("+"), QStringLiteral("-"), QStringLiteral("×"), QStringLiteral("÷")}));
    tapOperator(QStringLiteral("×"));
    EXPECT_TRUE(page->operatorButtons().isEmpty());
    EXPECT_EQ(page->operandButtons().size(), 4);
    tapOperand(QStringLiteral("宽度"));
    tapOperator(QStringLiteral("÷"));
    tapOperand(QStringLiteral("长度"));
    EXPECT_EQ(page->formulaText()->text(), QStringLiteral("长度 * 宽度 / 长度"));
    saveShot(*root(), "calculate_column_page_operators");
    // The column is untouched until the save.
    EXPECT_TRUE(column->calcList.isEmpty());
    EXPECT_TRUE(column->title.isEmpty());

    save();
    ASSERT_EQ(finish(task), std::optional<int>(1));
    EXPECT_EQ(column->title, QStringLiteral("面积"));
    EXPECT_EQ(column->calcList,
              (QList<CalcListItem>{operand(QStringLiteral("length"), QStringLiteral("长度")), sign(QStringLiteral("*")),
                                   operand(QStringLiteral("width"), QStringLiteral("宽度")), sign(QStringLiteral("/")),
                                   operand(QStringLiteral("length"), QStringLiteral("长度"))}));
}

// A name of blanks is not empty: the steps show, but the confirm button stays instead of "=".
TEST_F(CalculateColumnPageTest, BlankNameShowsConfirmAndTheOperands)
{
    auto task = open(newCalcColumn());
    ASSERT_NE(page, nullptr);
    typeName(QStringLiteral("  "));
    EXPECT_EQ(page->nameText(), QStringLiteral("  "));
    EXPECT_NE(page->confirmButton(), nullptr);
    EXPECT_EQ(page->equalsSign(), nullptr);
    EXPECT_EQ(page->operandButtons().size(), 4);
    // The confirm button brings in a name typed meanwhile.
    typeText(page->nameEditor()->field(), QStringLiteral("利润"));
    tap(page->confirmButton());
    EXPECT_NE(page->equalsSign(), nullptr);
    QTest::keyClick(page->nameEditor()->field(), Qt::Key_Escape);
    EXPECT_EQ(finish(task), std::nullopt);
}

// The typed constant: what the input dialog answers, at most 50 characters; a cancel adds nothing.
TEST_F(CalculateColumnPageTest, TypedConstantComesFromTheInputDialog)
{
    const DataColumnPtr column = newCalcColumn();
    column->title = QStringLiteral("单价");
    auto task = open(column);
    ASSERT_NE(page, nullptr);

    tapOperand(QStringLiteral("输入"));
    auto *title = find<QLabel>(QStringLiteral("inputTitle"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), QStringLiteral("请输入参与计算的数值或文字"));
    tap(find<QWidget>(QStringLiteral("inputCancel")));
    ASSERT_TRUE(QTest::qWaitFor([this] { return dialogOverPage() == nullptr; }, 3000));
    EXPECT_TRUE(page->workingFormula().isEmpty());
    EXPECT_EQ(page->operandButtons().size(), 4);

    tapOperand(QStringLiteral("输入"));
    QTest::keyClicks(QApplication::focusWidget(), QString(60, QLatin1Char('7')));
    key(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([this] { return page->workingFormula().size() == 1; }, 3000));
    EXPECT_EQ(page->workingFormula().first(),
              (CalcListItem{QString(), CalcListType::Value, QString(50, QLatin1Char('7'))}));
    EXPECT_EQ(page->operatorButtons().size(), 4);
    QTest::keyClick(page->nameEditor()->field(), Qt::Key_Escape);
    EXPECT_EQ(finish(task), std::nullopt);
    EXPECT_TRUE(column->calcList.isEmpty());
}

struct DecimalsCase
{
    const char *name;
    DataColumnTypePtr (*type)();
    int startsAt;
    int savedDecimals;
};

void PrintTo(const DecimalsCase &c, std::ostream *os)
{
    *os << c.name;
}

class CalculateColumnDecimals : public CalculateColumnPageTest, public ::testing::WithParamInterface<DecimalsCase>
{
};

// Two steps right on the slider and a save: the decimals a calculated or text column shows
// follow, a decimal or integer column keeps its own.
TEST_P(CalculateColumnDecimals, SliderReachesOnlyCalculatedAndTextColumns)
{
    const DecimalsCase &c = GetParam();
    const DataColumnPtr column = DataColumn::make(QStringLiteral("金额"), QStringLiteral("amount"), c.type());
    column->calcList = chain(2, false);
    auto task = open(column);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->decimalSlider()->slider()->value(), c.startsAt);
    QSlider *slider = page->decimalSlider()->slider();
    slider->setFocus();
    QTest::keyClick(slider, Qt::Key_Right);
    QTest::keyClick(slider, Qt::Key_Right);
    EXPECT_EQ(page->decimalLen(), c.startsAt + 2);
    EXPECT_EQ(page->decimalText()->text(), QStringLiteral("保留小数%1位").arg(c.startsAt + 2));
    save();
    ASSERT_EQ(finish(task), std::optional<int>(1));
    EXPECT_EQ(column->type->decimalLen(), c.savedDecimals);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CalculateColumnDecimals,
    ::testing::Values(
        DecimalsCase{"DecimalKeepsItsOwn", [] { return DataColumnTypePtr(DataColumnType::doubleType(2)); }, 2, 2},
        DecimalsCase{"IntegerKeepsItsOwn", [] { return DataColumnTypePtr(DataColumnType::intType()); }, 0, 0},
        DecimalsCase{"TextTakesTheSlider", [] { return DataColumnTypePtr(DataColumnType::text(1)); }, 1, 3},
        DecimalsCase{"CalculatedTakesTheSlider", [] { return DataColumnTypePtr(DataColumnType::calc(2)); }, 2, 4}),
    [](const ::testing::TestParamInfo<DecimalsCase> &info) { return std::string(info.param.name); });

// The check boxes go into the column with the save.
TEST_F(CalculateColumnPageTest, CheckBoxesSetTotalAndReadOnly)
{
    const DataColumnPtr column =
        DataColumn::make(QStringLiteral("金额"), QStringLiteral("amount"), DataColumnType::calc());
    column->calcList = chain(2, false);
    column->readOnly = true;
    auto task = open(column);
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->showTotalBox()->value());
    EXPECT_TRUE(page->readOnlyBox()->value());
    EXPECT_EQ(page->showTotalBox()->toolTip(), QStringLiteral("提示：只有数值型的结果才能显示合计"));
    tap(page->showTotalBox()->title());
    tap(page->readOnlyBox()->title());
    EXPECT_FALSE(column->showTotal);
    save();
    ASSERT_EQ(finish(task), std::optional<int>(1));
    EXPECT_TRUE(column->showTotal);
    EXPECT_FALSE(column->readOnly);
}

struct SaveCase
{
    const char *name;
    bool calcColumn;
    QList<CalcListItem> formula;
    // None: refused with the toast, the page stays open.
    std::optional<QList<CalcListItem>> saved;
    QString toast;
    // What the page keeps after a refusal.
    int keptItems = 0;
};

void PrintTo(const SaveCase &c, std::ostream *os)
{
    *os << c.name;
}

class CalculateColumnSave : public CalculateColumnPageTest, public ::testing::WithParamInterface<SaveCase>
{
};

TEST_P(CalculateColumnSave, TrimsDanglingOperatorsAndLimitsTheLength)
{
    const SaveCase &c = GetParam();
    const DataColumnPtr column = c.calcColumn ? newCalcColumn()
                                              : DataColumn::make(QStringLiteral("金额"), QStringLiteral("amount"),
                                                                 DataColumnType::doubleType(2));
    column->title = QStringLiteral("金额");
    column->calcList = c.formula;
    auto task = open(column);
    ASSERT_NE(page, nullptr);
    typeName(QStringLiteral("合计"));
    save();
    if (c.saved) {
        ASSERT_EQ(finish(task), std::optional<int>(1));
        EXPECT_EQ(column->calcList, *c.saved);
        EXPECT_EQ(column->title, QStringLiteral("金额合计"));
        return;
    }
    EXPECT_EQ(toasts, QStringList{c.toast});
    if (c.keptItems > 6) {
        // A long formula scrolls in its strip instead of widening the page.
        root()->resize(520, 600);
        QApplication::processEvents();
        QScrollBar *bar = page->formulaStrip()->scrollArea()->horizontalScrollBar();
        EXPECT_GT(bar->maximum(), 0);
        ASSERT_NE(WindowProvider::of(page), nullptr);
        EXPECT_EQ(page->width(), qRound(WindowProvider::of(page)->windWidth)) << "as wide as its window";
        saveShot(*root(), "calculate_column_page_long");
    }
    EXPECT_FALSE(task.isReady());
    EXPECT_EQ(column->calcList, c.formula);
    EXPECT_EQ(column->title, QStringLiteral("金额"));
    EXPECT_EQ(page->workingFormula().size(), c.keptItems);
    QTest::keyClick(page->nameEditor()->field(), Qt::Key_Escape);
    EXPECT_EQ(finish(task), std::nullopt);
    EXPECT_EQ(column->calcList, c.formula);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CalculateColumnSave,
    ::testing::Values(
        SaveCase{"TrailingOperatorDropped", true, chain(2, true), chain(2, false), {}},
        SaveCase{"LeadingOperatorDropped",
                 true,
                 QList<CalcListItem>{sign(QStringLiteral("-"))} + chain(2, false),
                 chain(2, false),
                 {}},
        SaveCase{"TwelveEndingInOperatorSaveEleven", true, chain(6, true), chain(6, false), {}},
        SaveCase{"ThirteenAreRefused", true, chain(7, false), std::nullopt,
                 QStringLiteral("计算表达式太长！请简化后再保存"), 13},
        SaveCase{"FourteenAreTrimmedAndRefused", true, chain(7, true), std::nullopt,
                 QStringLiteral("计算表达式太长！请简化后再保存"), 13},
        SaveCase{"EmptyCalculatedColumnRefused", true, {}, std::nullopt, QStringLiteral("数据为空，无法进行处理"), 0},
        SaveCase{"EmptyOrdinaryColumnLosesItsFormula", false, {}, QList<CalcListItem>{}, {}}),
    [](const ::testing::TestParamInfo<SaveCase> &info) { return std::string(info.param.name); });

// Backspace takes the last item off; on the one item of a calculated column it asks first, and
// a yes leaves the page with 2 while a no keeps the item.
TEST_F(CalculateColumnPageTest, BackspaceOnTheLastItemOfACalculatedColumnAsksToDelete)
{
    const DataColumnPtr column = newCalcColumn();
    column->title = QStringLiteral("面积");
    column->calcList = chain(2, false);
    auto task = open(column);
    ASSERT_NE(page, nullptr);
    tap(page->backspaceButton());
    tap(page->backspaceButton());
    EXPECT_EQ(page->workingFormula(), chain(1, false));
    EXPECT_EQ(dialogOverPage(), nullptr);

    tap(page->backspaceButton());
    ConfirmDialog *dialog = openConfirm();
    ASSERT_NE(dialog, nullptr);
    auto *message = dialog->findChild<SuperRichText *>(QStringLiteral("confirmMessage"));
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->plainText(), QStringLiteral("确认删除当前计算列？"));
    saveShot(*root(), "calculate_column_page_delete");
    QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([this] { return dialogOverPage() == nullptr; }, 3000));
    EXPECT_EQ(page->workingFormula(), chain(1, false));
    EXPECT_FALSE(task.isReady());

    tap(page->backspaceButton());
    dialog = openConfirm();
    ASSERT_NE(dialog, nullptr);
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    EXPECT_EQ(finish(task), std::optional<int>(2));
    // Only a save writes into the column.
    EXPECT_EQ(column->calcList, chain(2, false));
}

// An ordinary column's last item goes without a question; then backspace is gone.
TEST_F(CalculateColumnPageTest, BackspaceOnAnOrdinaryColumnJustRemoves)
{
    const DataColumnPtr column =
        DataColumn::make(QStringLiteral("金额"), QStringLiteral("amount"), DataColumnType::doubleType(2));
    column->calcList = chain(1, false);
    auto task = open(column);
    ASSERT_NE(page, nullptr);
    tap(page->backspaceButton());
    EXPECT_EQ(dialogOverPage(), nullptr);
    EXPECT_TRUE(page->workingFormula().isEmpty());
    EXPECT_EQ(page->backspaceButton(), nullptr);
    QTest::keyClick(page->nameEditor()->field(), Qt::Key_Escape);
    EXPECT_EQ(finish(task), std::nullopt);
    EXPECT_EQ(column->calcList, chain(1, false));
}

// The column dialog that opens the page lies on the layer that the page's window opens on, so the
// page lies over it and takes the clicks; the dialog stays once the page has gone.
TEST_F(CalculateColumnPageTest, OpensOverTheDialogThatAsksForIt)
{
    auto dialogTask = showScaffoldDialog(new QLabel(QStringLiteral("列配置")),
                                         {.height = 400, .title = QStringLiteral("配置"), .width = 600});
    DialogRoute *dialog = topRoute();
    ASSERT_NE(dialog, nullptr);
    const DataColumnPtr column = newCalcColumn();
    column->title = QStringLiteral("面积");
    auto task = open(column);
    ASSERT_NE(page, nullptr);
    saveShot(*root(), "calculate_column_page_over_dialog");
    // A click where the user sees the first operand button reaches it.
    QWidget *button = page->operandButtons().first();
    const QPoint at = button->mapTo(root(), button->rect().center());
    QWidget *hit = root()->childAt(at);
    ASSERT_NE(hit, nullptr);
    QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(root(), at));
    QApplication::processEvents();
    EXPECT_EQ(page->workingFormula(), chain(1, false));
    save();
    EXPECT_EQ(finish(task), std::optional<int>(1));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(topRoute(), dialog);
    dialog->close();
    UiRootFixture::finish(dialogTask);
}

// A rebuild of the whole frame (a theme or language change) keeps what the user did so far.
TEST_F(CalculateColumnPageTest, RebuildKeepsTheWorkingState)
{
    const DataColumnPtr column = newCalcColumn();
    auto task = open(column);
    ASSERT_NE(page, nullptr);
    typeName(QStringLiteral("面积"));
    tapOperand(QStringLiteral("长度"));
    page->rebuild();
    QApplication::processEvents();
    EXPECT_EQ(page->nameEditor()->text(), QStringLiteral("面积"));
    EXPECT_EQ(page->formulaText()->text(), QStringLiteral("长度"));
    tapOperator(QStringLiteral("+"));
    EXPECT_EQ(page->workingFormula(), (QList<CalcListItem>{operand(QStringLiteral("length"), QStringLiteral("长度")),
                                                           sign(QStringLiteral("+"))}));
    QTest::keyClick(page->nameEditor()->field(), Qt::Key_Escape);
    EXPECT_EQ(finish(task), std::nullopt);
    EXPECT_TRUE(column->calcList.isEmpty());
}
