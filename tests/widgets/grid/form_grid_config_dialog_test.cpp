/*
 * Opens the column configuration dialog on a grid element without a view, works it with simulated
 * clicks and keys, and checks the live columns, the JSON record handed to it and the text stored
 * in Prefs. The fixture's buildGrid must run before open, which passes on the columns and state
 * manager it sets. A test then finds lines by field name, changes them, ends the dialog and reads
 * its answer: 0 for closed, 1 for saved, 2 for restored. The last tests enter through
 * FormGridController and through the real formula editor page.
 */
#include "widgets/grid/form_grid_config_dialog.h"

#include "util/env.h"
#include "util/prefs.h"
#include "widgets/button/dashed_button.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/check/ex_check_box.h"
#include "widgets/dialog/custom_dialog.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/editor/text_editor.h"
#include "widgets/grid/calculate_column_page.h"
#include "widgets/grid/data_grid/helper/grid_scheduler.h"
#include "widgets/grid/data_grid/manager/data_grid_element.h"
#include "widgets/grid/data_grid/model/data_focus_node.h"
#include "widgets/grid/form_grid_controller.h"
#include "widgets/grid/form_grid_layout.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"
#include "widgets/ui_root_fixture.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <numeric>

namespace {

// The save test spells out the member name made from this key,
// config_dialog_test_form_append_calc_columns, in its expected text, so a new value here needs
// that literal changed too.
const QString kKey = QStringLiteral("config_dialog_test_form");

// The order and the count are relied on below: index 2 is qty where a test sets skipCalc, and the
// calculated columns that HiddenCalcColumn appends start at index 7. A column added or moved here
// shifts those indexes and the expected field lists.
std::vector<DataColumnPtr> standardColumns()
{
    auto name = DataColumn::make(QStringLiteral("商品名称"), QStringLiteral("goods_name"), DataColumnType::text());
    auto qty = DataColumn::make(QStringLiteral("数量"), QStringLiteral("qty"), DataColumnType::doubleType(2));
    // Gives the remember-sort test a direction to pick up: the dialog reports 2 for this column.
    qty->sort = DataColumnSort::Descending;
    auto price = DataColumn::make(QStringLiteral("单价"), QStringLiteral("price"), DataColumnType::doubleType(4));
    auto memo = DataColumn::make(QStringLiteral("备注"), QStringLiteral("memo"), DataColumnType::text());
    // Hidden without being internal, so the dialog still lists it. Print starts off as well, which
    // lets a test see that showing the column turns printing on.
    memo->hide = true;
    memo->print = false;
    auto id = DataColumn::make(QString(), QStringLiteral("id"), DataColumnType::dynamic());
    id->sys = true;
    id->hide = true;
    auto cost = DataColumn::make(QStringLiteral("成本价"), QStringLiteral("cost_price"), DataColumnType::doubleType(2));
    // hide stays unset, so a list filtered by hide and sys alone would still contain this column.
    cost->hideCost = true;
    auto number = DataColumn::make(QStringLiteral("行号"), QStringLiteral("row_no"), DataColumnType::intType());
    // Clicks on this column's show, print and freeze boxes must leave it as it is and must not
    // mark it as changed.
    number->fixedConfig = true;
    return {number, name, qty, price, memo, id, cost};
}

// The formula is qty * price: two values named by field with a sign between them, the same
// three-item shape the editor test builds by hand. The type's 2 is the number of decimals.
DataColumnPtr calcColumn(const QString &title, const QString &field, bool hide = false)
{
    auto c = DataColumn::make(title, field, DataColumnType::calc(2));
    c->hide = hide;
    c->calcList = {CalcListItem{QStringLiteral("qty"), CalcListType::Value, QStringLiteral("数量")},
                   CalcListItem{QString(), CalcListType::Sign, QStringLiteral("*")},
                   CalcListItem{QStringLiteral("price"), CalcListType::Value, QStringLiteral("单价")}};
    return c;
}

// Order and duplicates are kept, so a comparison also checks the sequence, and count() on the
// result reveals a column that was inserted twice.
QStringList fieldsOf(const std::vector<DataColumnPtr> &columns)
{
    QStringList out;
    for (const auto &c : columns)
        out << c->field;
    return out;
}

class FormGridConfigDialogTest : public UiRootFixture
{
protected:
    void SetUp() override
    {
        UiRootFixture::SetUp();
        // The preferences and ENV::desktopMode are shared by the whole process. They are reset
        // before a test as well as after it, so a test starts without a stored layout whatever ran
        // earlier.
        clearStore();
        ENV::desktopMode = true;
    }

    void TearDown() override
    {
        UiRootFixture::TearDown();
        // The task goes before the grid: the dialog it belongs to was given the state manager that
        // comes from element.
        m_task.reset();
        element.reset();
        clearStore();
        ENV::desktopMode = true;
    }

    static void clearStore()
    {
        Prefs::getInstance().remove(kKey);
        Prefs::getInstance().remove(kKey + QStringLiteral("_sort"));
    }

    // A grid of the columns with three rows whose cells read "<field><row>".
    void buildGrid(std::vector<DataColumnPtr> cols, std::vector<DataColumnGroupPtr> groups = {})
    {
        DataGridSettings settings;
        settings.columns = std::make_shared<std::vector<DataColumnPtr>>(std::move(cols));
        settings.rows = std::make_shared<std::vector<DataRowPtr>>();
        for (int r = 0; r < 3; ++r) {
            std::vector<DataCell> cells;
            // Hidden columns get cells too. That is what lets a test show memo later and find
            // "memo1" in the second row.
            for (const auto &c : *settings.columns)
                cells.emplace_back(c->field, c->field + QString::number(r));
            settings.rows->push_back(DataRow::make(std::move(cells)));
        }
        settings.columnGroups = std::make_shared<std::vector<DataColumnGroupPtr>>(std::move(groups));
        // The fixture shares the list with the grid and later with the dialog instead of copying
        // it. Columns that a save adds or removes are therefore visible through this pointer.
        columns = settings.columns;
        element = std::make_unique<DataGridElement>(settings, &focus, &clock);
        element->start();
        sm = element->stateManager();
        // No window lays this element out and the scheduler is a manual one, so the size is given
        // and the frame is ended by hand before a test looks at the grid.
        sm->layoutState().setLayout(QSizeF(1200, 500));
        clock.endFrame();
    }

    // Set calculatePage and fill record before calling this, since both are handed over here. The
    // record goes in by address, so what the dialog writes into it can be read back from the
    // fixture.
    FormGridConfigDialog *open(bool onlyPrintConfig = false, const QString &key = kKey)
    {
        auto *dialog = new FormGridConfigDialog({.columns = columns,
                                                 .stateManager = sm,
                                                 .onlyPrintConfig = onlyPrintConfig,
                                                 .saveConfigKey = key,
                                                 .configMap = &record,
                                                 .calculatePage = calculatePage});
        ScaffoldDialogArgs args;
        args.width = 700;
        // The task is kept because the answer comes only when the dialog ends. There is room for
        // one, so a second open() in a test would replace the first task.
        m_task.emplace(showScaffoldDialog(dialog, args));
        QApplication::processEvents();
        return dialog;
    }

    // Call this after a click that ends the dialog; until then the task has no answer to give.
    QVariant result() { return finish(*m_task); }

    // A missing line is reported but null is still returned, and EXPECT does not stop the caller.
    // Where a line is expected to be gone, tests ask lineOf directly.
    FormGridConfigLine *line(FormGridConfigDialog *dialog, const QString &field)
    {
        FormGridConfigLine *l = dialog->lineOf(field);
        EXPECT_NE(l, nullptr) << field.toStdString();
        return l;
    }

    // The click goes to the inner box, not to the widget around it. A click that the dialog
    // ignores is no failure here, so tests compare the column or the box afterwards.
    static void tick(ExCheckBox *box) { QTest::mouseClick(box->box(), Qt::LeftButton); }
    static void tap(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton); }
    // Replaces the editor's text by typing, as a user does.
    static void type(TextEditor *editor, const QString &text)
    {
        // Ctrl+A selects the old text so that the first typed key replaces it. An empty text has
        // no key to type, which is why Delete clears the selection instead. Keys arrive singly, so
        // "150" passes through "1" and "15" on its way.
        QTest::mouseClick(editor->field(), Qt::LeftButton);
        QTest::keyClick(editor->field(), Qt::Key_A, Qt::ControlModifier);
        if (text.isEmpty())
            QTest::keyClick(editor->field(), Qt::Key_Delete);
        else
            QTest::keyClicks(editor->field(), text);
    }

    // Looks through the complete list, so hidden columns are found as well. Null means the grid
    // has no such column at all.
    DataColumnPtr column(const QString &field) const
    {
        for (const auto &c : *columns)
            if (c->field == field)
                return c;
        return nullptr;
    }
    // Asks the state manager what the grid displays, unlike column(). Hiding qty takes it out of
    // this list while column("qty") still finds it.
    QStringList shownFields() const { return fieldsOf(sm->columnState().columns()); }
    // The fallback is not valid JSON, so a test that parses the stored text fails when the dialog
    // stored nothing, instead of going on with an empty layout.
    static QString storedText() { return Prefs::getInstance().getString(kKey).value_or(QStringLiteral("<none>")); }

    std::shared_ptr<std::vector<DataColumnPtr>> columns;
    // The clock and the focus node are declared before element, which is given their addresses.
    // Members are destroyed in reverse order, so both outlive it.
    ManualGridScheduler clock;
    DataFocusNode focus;
    std::unique_ptr<DataGridElement> element;
    DataGridStateManager *sm = nullptr;
    // Starts as an empty object so that tests can add members before opening. The dialog reads it
    // for the remembered sort and the stored calculated columns, and changes it on saving and
    // restoring.
    Json record = Json::object();
    // Takes the place of the formula editor when a test sets it. Left empty, the dialog opens the
    // real CalculateColumnPage, as the last test needs.
    FormGridConfigDialog::CalculatePage calculatePage;

private:
    std::optional<QCoro::Task<QVariant>> m_task;
};

// ---- what the dialog lists and shows

struct ModeCase
{
    const char *name;
    bool onlyPrint;
    bool goodsBill;
    bool desktop;
    QStringList captions;
    // Relative widths, one for each caption in the same order. In the normal mode they add up to
    // 23, so the name cell with 6 parts takes 700 * 6 / 23, about 183 pixels.
    QList<int> flexes;
};

void PrintTo(const ModeCase &c, std::ostream *os)
{
    *os << c.name;
}

// The parameter comes in through WithParamInterface because the fixture already is a test class;
// TestWithParam would add a second ::testing::Test base.
class ConfigDialogModes : public FormGridConfigDialogTest, public ::testing::WithParamInterface<ModeCase>
{
};

TEST_P(ConfigDialogModes, HeaderAndLinesShowTheCellsOfTheMode)
{
    const ModeCase &c = GetParam();
    // Set before the dialog is opened, since the cells it builds depend on the mode. TearDown puts
    // the flag back to true.
    ENV::desktopMode = c.desktop;
    buildGrid(standardColumns());
    // A goods bill is recognised by its configuration key, so the key is the only thing that
    // differs for it. The test closes the dialog instead of saving because clearStore removes only
    // the entries of kKey.
    auto *dialog = open(c.onlyPrint, c.goodsBill ? QStringLiteral("goods_bill_form_1") : kKey);
    shot(QStringLiteral("config_dialog_") + QString::fromLatin1(c.name));

    auto *header = dialog->findChild<QWidget *>(QStringLiteral("configHeader"));
    ASSERT_NE(header, nullptr);
    QStringList captions;
    QList<int> widths;
    for (auto *label : header->findChildren<QLabel *>(QStringLiteral("configCaption"))) {
        captions << label->text();
        // The label may be narrower than its cell, so the width is taken from the parent, which is
        // what shares out the dialog's width.
        widths << label->parentWidget()->width();
    }
    EXPECT_EQ(captions, c.captions);
    // The cells share the dialog's width by their relative widths.
    const int total = std::accumulate(c.flexes.begin(), c.flexes.end(), 0);
    ASSERT_EQ(widths.size(), c.flexes.size());
    for (int i = 0; i < widths.size(); ++i)
        EXPECT_NEAR(widths[i], 700.0 * c.flexes[i] / total, 2.0) << captions.value(i).toStdString();

    // Internal and cost columns are not listed; hidden ones are.
    EXPECT_EQ(fieldsOf(dialog->showColumns()), (QStringList{"row_no", "goods_name", "qty", "price", "memo"}));
    FormGridConfigLine *qty = line(dialog, QStringLiteral("qty"));
    ASSERT_NE(qty, nullptr);
    // A line has a control exactly where the header has its caption. The freeze box is the
    // strictest one: print-only, goods bill and phone each remove it, while width and remembered
    // sort depend on the desktop alone.
    const bool freeze = !c.onlyPrint && !c.goodsBill && c.desktop;
    EXPECT_EQ(qty->showBox() != nullptr, !c.onlyPrint);
    EXPECT_EQ(qty->printBox() != nullptr, !c.goodsBill);
    EXPECT_EQ(qty->frozenBox() != nullptr, freeze);
    EXPECT_NE(qty->alignButton(DataColumnTextAlign::Center), nullptr);
    EXPECT_EQ(qty->widthEditor() != nullptr, c.desktop);
    EXPECT_EQ(qty->lockSortBox() != nullptr, c.desktop);
    EXPECT_EQ(qty->formulaButton() != nullptr, !c.onlyPrint);
    EXPECT_EQ(dialog->findChild<DashedButton *>(QStringLiteral("addCalcColumn")) != nullptr, !c.onlyPrint);
    tap(dialog->findChild<QWidget *>(QStringLiteral("configClose")));
    EXPECT_EQ(result(), QVariant(0));
}

// The line break is part of the caption and takes part in the comparison with the label's text.
const QString kSort = QStringLiteral("记住\n排序");
const QString kFormula = QStringLiteral("计算\n公式");

// The phone case weighs the text position at 4 instead of 3: with 16 parts in all it gets 700 * 4
// / 16 = 175 pixels. The print-only case also has 16 parts, but 3 of them give about 131.
INSTANTIATE_TEST_SUITE_P(
    Modes, ConfigDialogModes,
    ::testing::Values(
        ModeCase{"normal",
                 false,
                 false,
                 true,
                 {"列名", "显示", "打印", "锁定在左边", "文本位置", "列宽", kSort, kFormula},
                 {6, 2, 2, 3, 3, 3, 2, 2}},
        ModeCase{"print_only", true, false, true, {"列名", "打印", "文本位置", "列宽", kSort}, {6, 2, 3, 3, 2}},
        ModeCase{
            "goods_bill", false, true, true, {"列名", "显示", "文本位置", "列宽", kSort, kFormula}, {6, 2, 3, 3, 2, 2}},
        ModeCase{"goods_bill_print_only", true, true, true, {"列名", "文本位置", "列宽", kSort}, {6, 3, 3, 2}},
        ModeCase{"phone", false, false, false, {"列名", "显示", "打印", "文本位置", kFormula}, {6, 2, 2, 4, 2}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(FormGridConfigDialogTest, GroupedColumnIsListedAfterItsGroupTitleAndTypingSetsTheWholeTitle)
{
    auto a = DataColumn::make(QStringLiteral("B"), QStringLiteral("b"), DataColumnType::text());
    auto other = DataColumn::make(QStringLiteral("C"), QStringLiteral("c"), DataColumnType::text());
    // Column b stands in two groups. The name shown is "A" and "B" joined, so the first group
    // supplies the title and Z is not used.
    buildGrid({a, other}, {DataColumnGroup::make(QStringLiteral("A"), {QStringLiteral("b")}),
                           DataColumnGroup::make(QStringLiteral("Z"), {QStringLiteral("b")})});
    auto *dialog = open();
    EXPECT_EQ(line(dialog, "b")->nameEditor()->text(), QStringLiteral("AB"));
    EXPECT_EQ(line(dialog, "c")->nameEditor()->text(), QStringLiteral("C"));
    QTest::mouseClick(line(dialog, "b")->nameEditor()->field(), Qt::LeftButton);
    QTest::keyClick(line(dialog, "b")->nameEditor()->field(), Qt::Key_End);
    QTest::keyClicks(line(dialog, "b")->nameEditor()->field(), QStringLiteral("2"));
    // Typing behind the shown name stores all of it, group title included: the column's own title
    // goes from "B" to "AB2", not to "B2".
    EXPECT_EQ(a->title, QStringLiteral("AB2"));
    type(line(dialog, "b")->nameEditor(), QStringLiteral("Width"));
    EXPECT_EQ(a->title, QStringLiteral("Width"));
    // Column c was looked up and read but not edited, so it does not count as changed.
    EXPECT_EQ(fieldsOf(dialog->changedColumns()), QStringList{"b"});
}

TEST_F(FormGridConfigDialogTest, LongListStaysInTheWindowAndScrollsByWheel)
{
    std::vector<DataColumnPtr> cols;
    for (int i = 0; i < 30; ++i)
        cols.push_back(
            DataColumn::make(QStringLiteral("列%1").arg(i), QStringLiteral("f%1").arg(i), DataColumnType::text()));
    buildGrid(cols);
    auto *dialog = open();
    // Thirty lines would need more room than this, so the limit only holds if the list scrolls
    // inside the dialog.
    EXPECT_LE(dialog->height(), root()->height() * 0.8);
    auto *list = dialog->findChild<MousePanScrollView *>(QStringLiteral("configList"));
    ASSERT_NE(list, nullptr);
    const QPointF at(300, 100);
    // One notch of a wheel is an angle of 120, and a negative y scrolls down. The list has to
    // answer it with 50 pixels from the top.
    QWheelEvent wheel(at, list->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(list->viewport(), &wheel);
    EXPECT_EQ(list->verticalScrollBar()->value(), 50);
}

TEST_F(FormGridConfigDialogTest, DraggingTheTitleBandMovesTheDialog)
{
    buildGrid(standardColumns());
    auto *dialog = open();
    auto *box = find<QWidget>(QStringLiteral("scaffoldDialog"));
    auto *band = dialog->findChild<QWidget *>(QStringLiteral("configTitleBand"));
    ASSERT_TRUE(box && band);
    EXPECT_EQ(find<QLabel>(QStringLiteral("configTitle"))->text(), QStringLiteral("列配置"));
    const QPoint before = box->pos();
    QTest::mousePress(band, Qt::LeftButton, {}, QPoint(300, 20));
    // A move event carries no button of its own; the left button held down is told by the buttons
    // argument. From (300, 20) to (340, 50) is the offset (40, 30) expected below.
    QMouseEvent move(QEvent::MouseMove, QPointF(340, 50), band->mapToGlobal(QPointF(340, 50)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(band, &move);
    // The band has moved along with the box by now, so the same local point lies further on the
    // screen. The release must not shift the box a second time.
    QTest::mouseRelease(band, Qt::LeftButton, {}, QPoint(340, 50));
    EXPECT_EQ(box->pos() - before, QPoint(40, 30));
}

// ---- the line's controls on the live grid

TEST_F(FormGridConfigDialogTest, HidingAndShowingFollowTheGridAndThePrintBox)
{
    buildGrid(standardColumns());
    auto *dialog = open();
    FormGridConfigLine *qty = line(dialog, "qty");
    tick(qty->showBox());
    EXPECT_TRUE(column("qty")->hide);
    EXPECT_FALSE(shownFields().contains("qty"));
    // Hiding takes the column out of printing too, and the print box on the line has to follow the
    // column.
    EXPECT_FALSE(column("qty")->print);
    EXPECT_FALSE(qty->printBox()->value());
    // The line swaps its editor for plain text while the column is hidden. isVisibleTo asks about
    // the child relative to its line, so the answer does not depend on the window being shown.
    EXPECT_TRUE(qty->nameText()->isVisibleTo(qty));
    EXPECT_FALSE(qty->nameEditor()->isVisibleTo(qty));
    EXPECT_EQ(qty->widthText()->text(), QStringLiteral("200"));
    // A hidden column's print box and text position do not change.
    tick(qty->printBox());
    tap(qty->alignButton(DataColumnTextAlign::Right));
    EXPECT_FALSE(column("qty")->print);
    EXPECT_EQ(column("qty")->textAlign, DataColumnTextAlign::Start);

    tick(qty->showBox());
    EXPECT_TRUE(shownFields().contains("qty"));
    // Showing the column again turns printing back on, so after two clicks the column is as it was
    // at the start.
    EXPECT_TRUE(column("qty")->print);
    EXPECT_TRUE(qty->printBox()->value());
    EXPECT_TRUE(qty->nameEditor()->isVisibleTo(qty));

    // A column hidden when the dialog opened shows its rows' values, not blanks.
    tick(line(dialog, "memo")->showBox());
    EXPECT_TRUE(shownFields().contains("memo"));
    // Print was off for memo from the beginning, so showing a column sets it to true instead of
    // bringing back an earlier value.
    EXPECT_TRUE(column("memo")->print);
    EXPECT_EQ(sm->rowState().refRows()[1]->cell("memo")->value(), QVariant(QStringLiteral("memo1")));
    // qty was switched off and on again and ends up unchanged, yet it stays in the list, once, at
    // the place of its first change.
    EXPECT_EQ(fieldsOf(dialog->changedColumns()), (QStringList{"qty", "memo"}));

    // A fixed column cannot be hidden, left out of printing or frozen here.
    FormGridConfigLine *fixed = line(dialog, "row_no");
    tick(fixed->showBox());
    tick(fixed->printBox());
    tick(fixed->frozenBox());
    EXPECT_FALSE(column("row_no")->hide);
    EXPECT_TRUE(column("row_no")->print);
    EXPECT_EQ(column("row_no")->frozen, DataColumnFrozen::None);
    // The same two fields as before: clicks without effect on the fixed column leave no mark.
    EXPECT_EQ(fieldsOf(dialog->changedColumns()), (QStringList{"qty", "memo"}));
}

TEST_F(FormGridConfigDialogTest, FreezeAlignAndWidthChangeTheLiveColumn)
{
    buildGrid(standardColumns());
    auto *dialog = open();
    FormGridConfigLine *price = line(dialog, "price");
    tick(price->frozenBox());
    EXPECT_EQ(column("price")->frozen, DataColumnFrozen::Start);
    // The state manager is asked as well, because setting the column's flag alone would not show
    // that the grid has moved it to its left frozen part.
    EXPECT_EQ(fieldsOf(sm->columnState().leftFrozenColumns()), QStringList{"price"});
    tick(price->frozenBox());
    EXPECT_EQ(column("price")->frozen, DataColumnFrozen::None);

    tap(price->alignButton(DataColumnTextAlign::Center));
    EXPECT_EQ(column("price")->textAlign, DataColumnTextAlign::Center);
    // One button sets both alignments, so the title always follows the cells here. The chosen
    // button is told apart by its colour.
    EXPECT_EQ(column("price")->titleTextAlign, DataColumnTextAlign::Center);
    EXPECT_EQ(price->alignButton(DataColumnTextAlign::Center)->glyphColor(), RGB::primary);
    EXPECT_NE(price->alignButton(DataColumnTextAlign::Left)->glyphColor(), RGB::primary);
    tick(line(dialog, "qty")->showBox());
    shot(QStringLiteral("config_dialog_changed"));

    // Three widths in a row on the same editor: 150 is taken as it is, an empty text falls back to
    // the minimum, and 90 shows that the editor still works after having been empty.
    type(price->widthEditor(), QStringLiteral("150"));
    EXPECT_DOUBLE_EQ(column("price")->width, 150);
    // An empty width counts as 0: the column keeps its minimum.
    type(price->widthEditor(), QString());
    EXPECT_DOUBLE_EQ(column("price")->width, column("price")->minWidth);
    type(price->widthEditor(), QStringLiteral("90"));
    EXPECT_DOUBLE_EQ(column("price")->width, 90);
    // price comes first because it was touched first; the width edits made after qty was hidden do
    // not move it to the end.
    EXPECT_EQ(fieldsOf(dialog->changedColumns()), (QStringList{"price", "qty"}));
}

TEST_F(FormGridConfigDialogTest, RememberSortKeepsAtMostOneColumnAndSavesIt)
{
    buildGrid(standardColumns());
    // Filled before open() so that the dialog starts with price ticked. That makes the next click
    // a switch from one column to another and not a first choice.
    record["lock_sort_field"] = "price";
    record["lock_sort_field_sort"] = 1;
    auto *dialog = open();
    EXPECT_TRUE(line(dialog, "price")->lockSortBox()->value());
    tick(line(dialog, "qty")->lockSortBox());
    EXPECT_TRUE(line(dialog, "qty")->lockSortBox()->value());
    EXPECT_FALSE(line(dialog, "price")->lockSortBox()->value());
    EXPECT_EQ(dialog->lockSortField(), QStringLiteral("qty"));
    EXPECT_EQ(dialog->lockSortFieldSort(), 2) << "qty is sorted descending";

    // A second click on the ticked box leaves no column remembered, which the dialog tells by an
    // empty field name.
    tick(line(dialog, "qty")->lockSortBox());
    EXPECT_EQ(dialog->lockSortField(), QString());
    tap(dialog->findChild<QWidget *>(QStringLiteral("configSave")));
    EXPECT_EQ(result(), QVariant(1));
    const Json stored = Json::parse(storedText().toStdString());
    EXPECT_EQ(stored["lock_sort_field"], "");
    // Unticking empties the name but keeps the direction of the last column, so the number alone
    // does not say that a sort is remembered.
    EXPECT_EQ(stored["lock_sort_field_sort"], 2);
}

// ---- save and restore

TEST_F(FormGridConfigDialogTest, SaveWritesTheChangedColumnsInTheOrderTheyWereTouched)
{
    buildGrid(standardColumns());
    // These three members show what a save replaces. The entry of the touched price column is
    // written anew, so "mine" disappears; goods_name was not touched and unknown_member is no
    // column, so both stay as they are.
    record["price"] = Json::parse(R"({"title":"旧单价","width":80.0,"mine":1})");
    record["goods_name"] = Json::parse(R"({"kept":"as it was"})");
    record["unknown_member"] = "stays";
    auto *dialog = open();
    type(line(dialog, "price")->widthEditor(), QStringLiteral("150"));
    tap(line(dialog, "price")->alignButton(DataColumnTextAlign::Right));
    tick(line(dialog, "qty")->showBox());
    tap(dialog->findChild<QWidget *>(QStringLiteral("configSave")));
    EXPECT_EQ(result(), QVariant(1));

    const QString text = storedText();
    // The dialog was given the address of record, so after a save the fixture's object must
    // produce the same text as the store.
    EXPECT_EQ(text.toStdString(), writeJsonText(record)) << "the working copy is what is stored";
    // Existing members keep their places and new ones follow: the remembered sort, then qty, then
    // the list of appended columns. The align value 3 is the Right just clicked and 0 is the
    // untouched Start. qty has print false although its print box was not clicked, because hiding
    // it switched that off.
    EXPECT_EQ(text,
              QStringLiteral(R"({"price":{"align":3,"width":150.0,"hide":false,"print":true,"frozen":0,"title":"单价",)"
                             R"("decimal_len":4,"show_total":false,"calc_list":[]},)"
                             R"("goods_name":{"kept":"as it was"},"unknown_member":"stays",)"
                             R"("lock_sort_field":"","lock_sort_field_sort":0,)"
                             R"("qty":{"align":0,"width":200.0,"hide":true,"print":false,"frozen":0,"title":"数量",)"
                             R"("decimal_len":2,"show_total":false,"calc_list":[]},)"
                             R"("config_dialog_test_form_append_calc_columns":[]})"));
}

TEST_F(FormGridConfigDialogTest, RestoreRemovesBothKeysOnlyAfterConfirmationAndLeavesTheGrid)
{
    buildGrid(standardColumns());
    record["qty"] = Json::parse(R"({"title":"数量","hide":false,"print":true,"width":120.0,"frozen":0,"align":0})");
    Prefs::getInstance().putObject(kKey, record);
    // The second key is filled as well, so that the test can tell whether restoring removes both.
    Prefs::getInstance().putString(kKey + QStringLiteral("_sort"), QStringLiteral("1,0,2"));
    auto *dialog = open();
    tick(line(dialog, "price")->showBox());
    // Taken after price was hidden. The grid then differs from its first state, and a restore that
    // reset the open grid would be noticed.
    const QStringList shown = shownFields();

    auto *restore = qobject_cast<ExIconButton *>(dialog->findChild<QWidget *>(QStringLiteral("configRestore")));
    ASSERT_NE(restore, nullptr);
    EXPECT_EQ(restore->params().tooltip, QStringLiteral("恢复到本模块网格列配置的最初默认数据"));
    tap(restore);
    auto *confirm = find<ConfirmDialog>(QStringLiteral("confirmDialog"));
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(find<SuperRichText>(QStringLiteral("confirmMessage"))->plainText(),
              QStringLiteral("还原后，将删除所有列配置信息，并且只有重新打开模块后才能生效，确认进行吗？"));
    tap(confirm->cancelButton());
    QApplication::processEvents();
    // processEvents alone does not carry out deferred deletes here. Sending them removes the
    // refused dialog, so that the next search for confirmDialog cannot find the old one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(Prefs::getInstance().getString(kKey).has_value()) << "a refusal keeps the layout";
    EXPECT_NE(DialogRoute::of(dialog), nullptr) << "and the dialog open";

    tap(restore);
    tap(find<ConfirmDialog>(QStringLiteral("confirmDialog"))->confirmButton());
    EXPECT_EQ(result(), QVariant(2));
    EXPECT_FALSE(Prefs::getInstance().getString(kKey).has_value());
    EXPECT_FALSE(Prefs::getInstance().getString(kKey + QStringLiteral("_sort")).has_value());
    EXPECT_EQ(shownFields(), shown) << "the open grid keeps its columns";
    // The record must be emptied together with the store, since anything that saves it later would
    // write the removed columns again.
    EXPECT_EQ(record, Json::object()) << "a later writer does not bring the removed layout back";
}

// ---- calculated columns

struct HiddenCalcCase
{
    const char *name;
    bool showInDialog; // the user ticks the hidden column's show box before saving
    // The calculated columns expected at the right end of the grid after saving, from left to
    // right.
    QStringList shownCalcAtEnd;
};

void PrintTo(const HiddenCalcCase &c, std::ostream *os)
{
    *os << c.name;
}

class HiddenCalcColumn : public FormGridConfigDialogTest, public ::testing::WithParamInterface<HiddenCalcCase>
{
};

TEST_P(HiddenCalcColumn, KeepsItsStoredPlaceThroughASave)
{
    const HiddenCalcCase &c = GetParam();
    std::vector<DataColumnPtr> cols = standardColumns();
    cols.push_back(calcColumn(QStringLiteral("面积"), QStringLiteral("data_column_field_calc_0")));
    cols.push_back(calcColumn(QStringLiteral("隐藏的"), QStringLiteral("data_column_field_calc_1"), true));
    cols.push_back(calcColumn(QStringLiteral("金额"), QStringLiteral("data_column_field_calc_2")));
    buildGrid(cols);
    Json stored = Json::array();
    // The stored order 1, 0, 2 differs on purpose from the grid's 0, 1, 2, so the result shows
    // which of them a save keeps. The standard columns take the indexes 0 to 6, so 7 + i is the
    // calculated column with number i.
    for (size_t i : {1, 0, 2})
        stored.push_back(form_grid_layout::appendedEntry(*(*columns)[7 + i]));
    // A stored column that this grid does not have at all is kept too.
    stored.push_back(Json::parse(R"({"field":"data_column_field_calc_9","title":"别处","hide":true})"));
    record[form_grid_layout::appendedKey(kKey).toStdString()] = stored;

    auto *dialog = open();
    // The hidden column is missing from this list. A save that wrote nothing but these two would
    // lose calc_1 and the entry for calc_9.
    EXPECT_EQ(fieldsOf(dialog->appendedColumns()),
              (QStringList{"data_column_field_calc_0", "data_column_field_calc_2"}));
    if (c.showInDialog)
        tick(line(dialog, "data_column_field_calc_1")->showBox());
    tap(dialog->findChild<QWidget *>(QStringLiteral("configSave")));
    EXPECT_EQ(result(), QVariant(1));

    const Json saved = Json::parse(storedText().toStdString())[form_grid_layout::appendedKey(kKey).toStdString()];
    QStringList fields;
    for (const Json &e : saved)
        fields << QString::fromStdString(e["field"].get<std::string>());
    // The order is the same in both cases: ticking the show box changes the hide flag of the first
    // entry, not its place.
    EXPECT_EQ(fields, (QStringList{"data_column_field_calc_1", "data_column_field_calc_0", "data_column_field_calc_2",
                                   "data_column_field_calc_9"}));
    EXPECT_EQ(saved[0]["hide"], !c.showInDialog);
    EXPECT_EQ(saved[3]["title"], "别处");
    // The shown calculated columns stand again at the right end of the grid, once each.
    const QStringList shown = shownFields();
    // As many fields are cut from the end as are expected. With calc_1 shown the grid follows the
    // stored order, 1, 0, 2, and not the order it was built with.
    EXPECT_EQ(shown.mid(shown.size() - c.shownCalcAtEnd.size()), c.shownCalcAtEnd);
    for (const QString &f : {"data_column_field_calc_0", "data_column_field_calc_1", "data_column_field_calc_2"})
        EXPECT_EQ(fieldsOf(*columns).count(f), 1) << f.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HiddenCalcColumn,
    ::testing::Values(HiddenCalcCase{"left_hidden", false, {"data_column_field_calc_0", "data_column_field_calc_2"}},
                      HiddenCalcCase{
                          "shown_in_the_dialog",
                          true,
                          {"data_column_field_calc_1", "data_column_field_calc_0", "data_column_field_calc_2"}}),
    [](const auto &info) { return std::string(info.param.name); });

struct NewFieldCase
{
    const char *name;
    QStringList gridCalcFields;   // calculated columns of the grid
    QStringList storedOnlyFields; // stored entries without a column
    QString expected;
};

void PrintTo(const NewFieldCase &c, std::ostream *os)
{
    *os << c.name;
}

class NewCalcField : public FormGridConfigDialogTest, public ::testing::WithParamInterface<NewFieldCase>
{
};

TEST_P(NewCalcField, TakesTheCountRaisedUntilUnused)
{
    const NewFieldCase &c = GetParam();
    std::vector<DataColumnPtr> cols = standardColumns();
    for (const QString &f : c.gridCalcFields)
        cols.push_back(calcColumn(f, f));
    buildGrid(cols);
    Json stored = Json::array();
    for (const QString &f : c.storedOnlyFields)
        stored.push_back(Json{{"field", f.toStdString()}, {"hide", true}});
    record[form_grid_layout::appendedKey(kKey).toStdString()] = stored;
    QString given;
    calculatePage = [&](DataColumnPtr column, std::vector<DataColumnPtr>) -> QCoro::Task<std::optional<int>> {
        given = column->field;
        co_return std::nullopt;
    };
    auto *dialog = open();
    tap(dialog->findChild<DashedButton *>(QStringLiteral("addCalcColumn"))->button());
    EXPECT_EQ(given, c.expected);
}

// For after_a_removed_one the two columns make 2 the first number tried; calc_2 is taken, so it
// becomes 3, and the gap at 1 is not filled. In stored_elsewhere calc_2 exists only in the stored
// list and is still avoided.
INSTANTIATE_TEST_SUITE_P(Fields, NewCalcField,
                         ::testing::Values(NewFieldCase{"first", {}, {}, "data_column_field_calc_0"},
                                           NewFieldCase{"after_two",
                                                        {"data_column_field_calc_0", "data_column_field_calc_1"},
                                                        {},
                                                        "data_column_field_calc_2"},
                                           NewFieldCase{"after_a_removed_one",
                                                        {"data_column_field_calc_0", "data_column_field_calc_2"},
                                                        {},
                                                        "data_column_field_calc_3"},
                                           NewFieldCase{"stored_elsewhere",
                                                        {"data_column_field_calc_1"},
                                                        {"data_column_field_calc_2"},
                                                        "data_column_field_calc_3"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(FormGridConfigDialogTest, EditorAnswersDecideWhatIsListedStoredAndShown)
{
    std::vector<DataColumnPtr> cols = standardColumns();
    cols.push_back(calcColumn(QStringLiteral("面积"), QStringLiteral("data_column_field_calc_0")));
    buildGrid(cols);
    // Each click on the add button or on a formula button takes the next answer, so the clicks
    // below have to stay in step: add 1, add 2, the formula of calc_0 gets 2, the formula of price
    // gets 1.
    QList<int> answers{1, 2, 2, 1};
    std::vector<DataColumnPtr> operandsSeen;
    calculatePage = [&](DataColumnPtr column, std::vector<DataColumnPtr> operands) -> QCoro::Task<std::optional<int>> {
        operandsSeen = operands;
        const int answer = answers.takeFirst();
        // Only a new column has an empty title. It is filled in the way the editor would do it,
        // while price keeps its title and formula when its turn comes.
        if (answer == 1 && column->title.isEmpty()) {
            column->title = QStringLiteral("新列");
            column->calcList = {CalcListItem{QStringLiteral("qty"), CalcListType::Value, QStringLiteral("数量")}};
        }
        co_return answer;
    };
    auto *dialog = open();
    auto *add = dialog->findChild<DashedButton *>(QStringLiteral("addCalcColumn"))->button();
    tap(add); // 1: listed, not yet in the grid
    EXPECT_EQ(fieldsOf(operandsSeen), (QStringList{"row_no", "goods_name", "qty", "price", "memo"}))
        << "decimal, integer and text columns, never calculated ones";
    EXPECT_EQ(dialog->showColumns().back()->field, QStringLiteral("data_column_field_calc_1"));
    QApplication::processEvents();
    shot(QStringLiteral("config_dialog_calc"));
    // Until the dialog is saved the new column exists only in its list. It does not count as a
    // changed column either, because those are columns the grid already has.
    EXPECT_FALSE(fieldsOf(*columns).contains("data_column_field_calc_1"));
    EXPECT_TRUE(dialog->changedColumns().empty());
    tap(add); // 2: a new column the editor deletes is neither listed nor stored
    // Five ordinary columns, calc_0 and the calc_1 added before make seven; the second new column
    // has left no line behind.
    EXPECT_EQ(dialog->showColumns().size(), 7u);
    tap(line(dialog, "data_column_field_calc_0")->formulaButton()); // 2: the existing one goes
    EXPECT_EQ(dialog->lineOf("data_column_field_calc_0"), nullptr);
    tap(line(dialog, "price")->formulaButton()); // 1: an ordinary column's formula marks it
    EXPECT_EQ(fieldsOf(dialog->changedColumns()), QStringList{"price"});

    tap(dialog->findChild<QWidget *>(QStringLiteral("configSave")));
    EXPECT_EQ(result(), QVariant(1));
    const Json saved = Json::parse(storedText().toStdString())[form_grid_layout::appendedKey(kKey).toStdString()];
    // calc_0 was deleted in the editor, so it is gone from the stored list and, as checked below,
    // from the grid's columns.
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0]["field"], "data_column_field_calc_1");
    EXPECT_EQ(saved[0]["title"], "新列");
    EXPECT_EQ(shownFields().back(), QStringLiteral("data_column_field_calc_1"));
    EXPECT_FALSE(fieldsOf(*columns).contains("data_column_field_calc_0"));
    // The rows were built before this column existed, so the save has to give them a cell for it.
    EXPECT_EQ(sm->rowState().refRows()[0]->hasCell("data_column_field_calc_1"), true);
}

TEST_F(FormGridConfigDialogTest, InternalColumnTakesNoFormula)
{
    std::vector<DataColumnPtr> cols = standardColumns();
    // Set before the grid is built. Index 2 is qty in the standard columns.
    cols[2]->skipCalc = true;
    buildGrid(cols);
    bool opened = false;
    calculatePage = [&](DataColumnPtr, std::vector<DataColumnPtr>) -> QCoro::Task<std::optional<int>> {
        opened = true;
        co_return 1;
    };
    auto *dialog = open();
    EXPECT_EQ(line(dialog, "qty")->formulaButton()->params().tooltip, QStringLiteral("添加计算公式"));
    tap(line(dialog, "qty")->formulaButton());
    auto *tips = find<QLabel>(QStringLiteral("tipsContent"));
    ASSERT_NE(tips, nullptr);
    EXPECT_EQ(tips->text(), QStringLiteral("内部控制，不能设置计算公式"));
    EXPECT_FALSE(opened);
    tap(find<QWidget>(QStringLiteral("tipsButton")));
    QApplication::processEvents();
    EXPECT_TRUE(dialog->changedColumns().empty());
}

// ---- the controller's entry

enum class Close
{
    CloseButton,
    Barrier,
    Save,
    Restore,
};

struct EntryCase
{
    const char *name;
    Close close;
    // What the controller's task returns: dismissing the dialog by its barrier counts the same as
    // the close button, 0.
    int answer;
};

void PrintTo(const EntryCase &c, std::ostream *os)
{
    *os << c.name;
}

class ConfigEntry : public FormGridConfigDialogTest, public ::testing::WithParamInterface<EntryCase>
{
};

TEST_P(ConfigEntry, AnswersWhatTheDialogEndedWith)
{
    const EntryCase &c = GetParam();
    buildGrid(standardColumns());
    FormGridController controller;
    controller.stateManager = sm;
    controller.columns = columns;
    controller.saveConfigKey = kKey;
    // price is remembered in the controller's record and nowhere else, so the ticked box below
    // proves that the dialog works on this record.
    controller.configMap = Json::parse(R"({"lock_sort_field":"price"})");
    // The controller is a local and the dialog changes its record, so the task has to be finished
    // before the test returns.
    auto task = controller.configGridColumnData();
    QApplication::processEvents();
    auto *box = find<QWidget>(QStringLiteral("scaffoldDialog"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->width(), 700);
    auto *dialog = box->findChild<FormGridConfigDialog *>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->lineOf("price")->lockSortBox()->value()) << "the dialog reads the controller's record";
    switch (c.close) {
    case Close::CloseButton:
        tap(dialog->findChild<QWidget *>(QStringLiteral("configClose")));
        break;
    case Close::Barrier:
        tapBarrier();
        break;
    case Close::Save:
        // Moves the remembered sort from price to qty, which gives the save a change that can be
        // seen in the controller afterwards.
        tick(dialog->lineOf("qty")->lockSortBox());
        tap(dialog->findChild<QWidget *>(QStringLiteral("configSave")));
        break;
    case Close::Restore:
        tap(dialog->findChild<QWidget *>(QStringLiteral("configRestore")));
        tap(find<ConfirmDialog>(QStringLiteral("confirmDialog"))->confirmButton());
        break;
    }
    EXPECT_EQ(finish(task), c.answer);
    if (c.close == Close::Save)
        EXPECT_EQ(controller.configMap["lock_sort_field"], "qty") << "the controller's own record is changed";
}

INSTANTIATE_TEST_SUITE_P(Ends, ConfigEntry,
                         ::testing::Values(EntryCase{"close_button", Close::CloseButton, 0},
                                           EntryCase{"dismissed", Close::Barrier, 0},
                                           EntryCase{"saved", Close::Save, 1},
                                           EntryCase{"restored", Close::Restore, 2}),
                         [](const auto &info) { return std::string(info.param.name); });

// ---- with the calculated column editor itself

class ConfigDialogWithEditor : public FormGridConfigDialogTest
{
protected:
    void SetUp() override
    {
        FormGridConfigDialogTest::SetUp();
        // The real editor is a page and not a dialog, so it needs a navigator to be opened in.
        hostNavigator(QStringLiteral("form"));
    }

    void TearDown() override
    {
        // A test that stopped halfway can leave dialogs or the editor open. The dialogs are closed
        // first, then the pages, and the base class takes down the grid they use last.
        for (auto *route : DialogRoute::openRoutes())
            route->close();
        QApplication::processEvents();
        while (currentPage())
            Routes::inst().back();
        QApplication::processEvents();
        FormGridConfigDialogTest::TearDown();
    }

    static CalculateColumnPage *currentPage()
    {
        // The cast gives null when another page is on top, which ends the loop in TearDown and
        // keeps the wait in the test going.
        return qobject_cast<CalculateColumnPage *>(Routes::inst().navigatorKey()->top());
    }

    // ASSERT leaves only this function, so a caller goes on after a failure. The visibility check
    // catches a button that exists but that a user could not reach.
    static void press(QWidget *button)
    {
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isVisible());
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        QApplication::processEvents();
    }

    static void pressLabelled(const QList<ExIconButton *> &buttons, const QString &text)
    {
        // Buttons whose content is not a label are passed over. The first match is pressed and
        // ends the search, so the failure below is reached only when no button has the text.
        for (ExIconButton *b : buttons)
            if (auto *label = qobject_cast<QLabel *>(b->textWidget()); label && label->text() == text)
                return press(b);
        ADD_FAILURE() << "no button " << text.toStdString();
    }
};

TEST_F(ConfigDialogWithEditor, NewCalculatedColumnBuiltInTheEditorIsSavedAndShownAtTheRightEnd)
{
    buildGrid(standardColumns());
    auto *dialog = open();
    tap(dialog->findChild<DashedButton *>(QStringLiteral("addCalcColumn"))->button());
    CalculateColumnPage *page = nullptr;
    // The page opens asynchronously and its name editor may come later still, so both are awaited.
    // The condition also stores the page for the rest of the test.
    ASSERT_TRUE(QTest::qWaitFor([&] { return (page = currentPage()) && page->nameEditor(); }, 3000));
    QApplication::processEvents();
    shot(QStringLiteral("config_dialog_editor"));
    EXPECT_TRUE(page->isVisible());
    // The page is what the user sees and reaches: the dialog does not cover it.
    EXPECT_EQ(root()->childAt(page->mapTo(root(), page->rect().center())) != nullptr &&
                  page->isAncestorOf(root()->childAt(page->mapTo(root(), page->nameEditor()->geometry().center()))),
              true);
    QTest::mouseClick(page->nameEditor()->field(), Qt::LeftButton);
    QTest::keyClicks(page->nameEditor()->field(), QStringLiteral("Total"));
    // Return finishes the name before the formula buttons are used.
    QTest::keyClick(page->nameEditor()->field(), Qt::Key_Return);
    QApplication::processEvents();
    pressLabelled(page->operandButtons(), QStringLiteral("数量"));
    pressLabelled(page->operatorButtons(), QStringLiteral("×"));
    pressLabelled(page->operandButtons(), QStringLiteral("单价"));
    QAbstractButton *save = nullptr;
    // The button is found by its text. Without a match save stays null, and press reports that
    // instead of clicking.
    for (auto *b : page->appBar()->findChildren<QAbstractButton *>())
        if (b->text() == QStringLiteral("保存"))
            save = b;
    press(save);
    // The line appears once the editor has closed and given its answer back to the dialog, so this
    // has to be awaited too.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->lineOf("data_column_field_calc_0") != nullptr; }, 3000));
    EXPECT_EQ(dialog->lineOf("data_column_field_calc_0")->nameEditor()->text(), QStringLiteral("Total"));
    EXPECT_TRUE(DialogRoute::of(dialog)->isVisible()) << "the dialog is back once the page is closed";
    tap(dialog->findChild<QWidget *>(QStringLiteral("configSave")));
    EXPECT_EQ(result(), QVariant(1));
    EXPECT_EQ(shownFields().back(), QStringLiteral("data_column_field_calc_0"));
    const Json saved = Json::parse(storedText().toStdString())[form_grid_layout::appendedKey(kKey).toStdString()];
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0]["title"], "Total");
    // 数量, × and 单价 are stored as one item each, so the three clicks give three entries.
    EXPECT_EQ(saved[0]["calc_list"].size(), 3u);
}

} // namespace
