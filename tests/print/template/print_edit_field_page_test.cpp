/*
 * Runs the print row editor page in the template editor's fixture: rows are given as server JSON,
 * the page is opened on one of them, and its catalogue buttons, tool bar, preview and dialogs are
 * worked with real events. open() hands over a pointer into the model's templateRows, so an
 * existing row is edited in place, while a new row reaches the list by saving. The row's fields,
 * their cells and the selected field are separate copies that the page has to keep alike, and the
 * tests compare them. Dialogs answer through the event loop, so the helpers wait before the next
 * step.
 */
#include "print/print_widgets.h"
#include "print/template/print_edit_field_page.h"
#include "print/template/template_editor_fixture.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/button/save_and_cancel.h"
#include "widgets/button/select_button.h"
#include "widgets/dialog/custom_dialog.h"
#include "widgets/editor/text_editor.h"
#include "widgets/media/media_picker.h"
#include "widgets/slider/slider_bar_vert.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSlider>
#include <QTemporaryDir>

#include <qcoro/qcorotask.h>

namespace {

using Field = PrtTemplateDataRowField;

// The tests find tool bar buttons by these tooltips, so each text must equal the page's own to the
// character.
const QString kDelete = QStringLiteral("删除上面选择的字段，最后删除整行");
const QString kTall = QStringLiteral("对上面选择的字符拉高一倍");
const QString kWide = QStringLiteral("对上面选择的字符拉宽一倍");
const QString kLeft = QStringLiteral("选择字符居左显示");
const QString kCentre = QStringLiteral("选择字符居中显示");
const QString kRight = QStringLiteral("选择字符居右显示");
const QString kEarlier = QStringLiteral("存在多个字段的情况下，将上面选择字段前移一个位置");
const QString kLater = QStringLiteral("存在多个字段的情况下，将上面选择字段后移一个位置");
const QString kNarrow = QStringLiteral("存在多个字段的情况下，将选择字段宽度比减少");
const QString kWiden = QStringLiteral("存在多个字段的情况下，将选择字段宽度比增加");
const QString kPrefix = QStringLiteral("修改文字前导内容");
const QString kCut = QStringLiteral("字段内容文本过长，截断处理");
const QString kWrap = QStringLiteral("字段内容文本过长，自动换行处理");
const QString kWidthScale = QStringLiteral("字体宽度比");
const QString kHeightScale = QStringLiteral("字体高度比");
const QString kReset = QStringLiteral("重置大小");
const QString kCapitals = QStringLiteral("常用于金额显示为中文大写");
const QString kFloating = QStringLiteral("添加浮动图片，可以拖拽调整任意位置");

class PrintEditFieldPageTest : public TemplateEditorFixture
{
protected:
    void SetUp() override
    {
        TemplateEditorFixture::SetUp();
        // Stands in for the file dialog: it answers at once with chosen, or with no file when
        // chosen is empty, and counts its calls. The lambda is a coroutine with a capture, so it
        // has to outlive its calls; the seam holds it until TearDown.
        fileDialogSeam().openFiles = [this](QString, QString, bool) -> QCoro::Task<QStringList> {
            ++pickerCalls;
            co_return chosen.isEmpty() ? QStringList() : QStringList{chosen};
        };
    }

    void TearDown() override
    {
        // The seam is global and its function points to this fixture, so it is reset before the
        // fixture goes.
        fileDialogSeam() = FileDialogSeam{};
        TemplateEditorFixture::TearDown();
    }

    // A field of a text row as the server keeps it.
    static Json textField(qint64 order, const char *type, const char *title, std::optional<qint64> fieldId = {},
                          Json extra = Json::object())
    {
        // By default an item takes one share of the line, is aligned left and has its title as its
        // value too.
        Json f{{"type", type},    {"title", title},      {"value", title}, {"col_order", order},
               {"flex_value", 1}, {"style", "普通文本"}, {"align", 0}};
        // Without an id the key is left out altogether, not sent as null.
        if (fieldId)
            f["field_id"] = *fieldId;
        // Laid over last, so extra can replace a default as well as add a key; a flex_value of 0
        // given here takes the place of the 1 above.
        for (auto it = extra.begin(); it != extra.end(); ++it)
            f[it.key()] = it.value();
        return f;
    }

    static Json textRow(qint64 order, Json fields = Json::array())
    {
        return Json{{"row_type", "text"}, {"row_order", order}, {"first_row_height", 0}, {"field", fields}};
    }

    // The print model holds a template of these rows.
    static void useRows(Json rows)
    {
        Json t{{"name", "小票"}, {"bill_type_id", ""}, {"page_width", 80}, {"row", rows}};
        useTemplate(templateOf(t));
    }

    // Opens the editor as the template editor does, on the given entry of the editor rows (none: a
    // new row) at order.
    PrintEditFieldPage *open(std::optional<int> rowIndex, qint64 order)
    {
        // Reset on each call, since a test may open the page several times and wait for closed
        // each time.
        closed = false;
        groups = std::make_shared<QList<PrtFieldData>>(textGroups());
        // A null row stands for a new one. The pointer goes into the model's list, so useRows()
        // has to come before open(), not after it.
        PrintRowEditorArgs args{groups, rowIndex ? &PrintModel::instance().templateRows[*rowIndex] : nullptr, order};
        // The coroutine takes its values as parameters, which are copied into its frame. Captures
        // would live in the lambda, and that is gone once open() returns while the route is still
        // waiting.
        auto run = [](PrintEditFieldPageTest *self, PrintRowEditorArgs a) -> QCoro::Task<void> {
            co_await Routes::inst().to<PrintEditFieldPage>(a, {.width = PrintEditFieldPage::kDesktopWidth});
            self->closed = true;
        };
        // Comes back at the first suspension with the page still open. The task is not kept;
        // closed tells when the route has ended.
        run(this, args);
        EXPECT_EVENTUALLY(topScreen<PrintEditFieldPage>() != nullptr && page()->isVisible());
        return page();
    }

    // Null once the page is closed, so row(), save() and the other helpers that go through it need
    // an open page.
    static PrintEditFieldPage *page() { return topScreen<PrintEditFieldPage>(); }
    // Nothing is open over the page's own floating window.
    bool noDialog() const { return page() && topRoute() == DialogRoute::of(page()); }
    // "保存" through its desktop key.
    static void save() { QTest::keyClick(page(), Qt::Key_S, Qt::AltModifier); }
    // Gives the page's own row, not a copy, so a test can also write to it to set up a state.
    static PrintRow &row() { return page()->row(); }

    static QList<qint64> colOrders()
    {
        QList<qint64> out;
        // A field without a column number is listed as -1, so it fails a comparison instead of
        // passing for column 0.
        for (const Field &f : row().row.field)
            out << f.colOrder.value_or(-1);
        return out;
    }

    static QStringList titles()
    {
        QStringList out;
        // Items without a title are listed by their value.
        for (const Field &f : row().row.field)
            out << f.title.value_or(f.value);
        return out;
    }

    static int selected()
    {
        // The selection is a copy of a field, so its place is found by comparing the two. -1 means
        // that nothing is selected, or that a field was changed without the same change to the
        // selection. Of two equal fields the first index is given.
        const auto &sel = row().row.selectField;
        return sel ? int(row().row.field.indexOf(*sel)) : -1;
    }

    // The shown tool bar button with this tooltip.
    static ExIconButton *tool(const QString &tip)
    {
        // Gives null when the page shows no such tool, which press() waits on before it clicks.
        for (ExIconButton *b : page()->findChildren<ExIconButton *>())
            if (b->toolTip() == tip && b->isVisibleTo(page()))
                return b;
        return nullptr;
    }

    static QStringList shownTools()
    {
        QStringList out;
        // Unlike tool(), this takes the bar's buttons without asking whether they are visible, so
        // a tool that is left out must not be a child of the bar at all.
        QWidget *bar = page()->findChild<QWidget *>(QStringLiteral("fieldToolbar"));
        for (ExIconButton *b : bar->findChildren<ExIconButton *>())
            out << b->toolTip();
        return out;
    }

    void press(const QString &tip, int times = 1)
    {
        for (int i = 0; i < times; ++i) {
            // The button is looked up afresh for each press, so a bar that was rebuilt by the
            // press before leaves no old pointer in use.
            EXPECT_EVENTUALLY(tool(tip) != nullptr);
            ExIconButton *b = tool(tip);
            ASSERT_TRUE(b) << tip.toStdString();
            click(b);
        }
    }

    // The preview cell of the field at index.
    static QWidget *cellOf(int index)
    {
        // Matched by the fieldIndex property, which is the field's place in the row, and not by
        // the order of the children. A floating item has no cell here and gives null.
        for (QWidget *w : page()->findChildren<QWidget *>(QStringLiteral("previewCell")))
            if (w->property("fieldIndex").toInt() == index)
                return w;
        return nullptr;
    }

    static QWidget *floatingItem(int index)
    {
        for (QWidget *w : page()->findChildren<QWidget *>(QStringLiteral("floatingItem")))
            if (w->property("fieldIndex").toInt() == index)
                return w;
        return nullptr;
    }

    static QWidget *catalogueButton(qint64 id)
    {
        // The object name ends in the field's id, so id 12 looks for catalogueField12. Null when
        // the catalogue has no such button.
        return page()->findChild<QWidget *>(QStringLiteral("catalogueField%1").arg(id));
    }

    // The text dialog's editor and buttons, once it is open.
    QWidget *textDialog()
    {
        EXPECT_EVENTUALLY(topRoute() && topRoute()->findChild<QWidget *>(QStringLiteral("fieldTextDialog")));
        // Null when no dialog came up within the wait, so callers have to check the result.
        return topRoute() ? topRoute()->findChild<QWidget *>(QStringLiteral("fieldTextDialog")) : nullptr;
    }

    void answerTextDialog(std::optional<QString> typed)
    {
        QWidget *dialog = textDialog();
        ASSERT_TRUE(dialog);
        auto *buttons = dialog->findChild<SaveAndCancel *>();
        ASSERT_TRUE(buttons);
        // Kept so that the wait at the end can tell that this very dialog has left the top.
        DialogRoute *route = topRoute();
        // No value means cancel. An empty string is another answer: it clears the editor and
        // saves.
        if (typed) {
            auto *editor = dialog->findChild<TextEditor *>(QStringLiteral("fieldTextInput"));
            editor->setText(QString());
            QTest::keyClicks(editor->field(), *typed);
            click(buttons->saveButton());
        } else {
            click(buttons->cancelButton());
        }
        // The route leaving is not enough; dialogOpen() tells whether the page itself still counts
        // the dialog as open.
        EXPECT_EVENTUALLY(topRoute() != route && !page()->dialogOpen());
    }

    // Answers the confirmation on top with yes or no.
    void answerConfirm(bool yes)
    {
        EXPECT_EVENTUALLY(topRoute() && topRoute()->findChild<ConfirmDialog *>());
        DialogRoute *route = topRoute();
        ASSERT_TRUE(route);
        auto *dialog = route->findChild<ConfirmDialog *>();
        ASSERT_TRUE(dialog);
        QTest::mouseClick(yes ? dialog->confirmButton() : dialog->cancelButton(), Qt::LeftButton);
        // A yes to deleting the row closes the page too, so page() may be null here and is asked
        // first.
        EXPECT_EVENTUALLY(topRoute() != route && (!page() || !page()->dialogOpen()));
    }

    // A picture file of w x h in the test's folder.
    QString pictureFile(int w, int h)
    {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        const QString path = dir.filePath(QStringLiteral("logo.png"));
        image.save(path);
        return path;
    }

    // Drags a floating item by delta with real mouse events, each at the place the pointer has in
    // the item as it follows.
    static void drag(QWidget *item, QPoint delta)
    {
        ASSERT_TRUE(item);
        // start is held in the parent's coordinates, which stay put while the item follows the
        // pointer. Each event is turned back into the item's own coordinates just before it is
        // sent; without that, the item's own movement would be added to the pointer's.
        const QPoint start = item->mapToParent(item->rect().center());
        QTest::mousePress(item, Qt::LeftButton, {}, item->mapFromParent(start));
        for (const QPoint step : {delta / 2, delta})
            QTest::mouseMove(item, item->mapFromParent(start + step));
        QTest::mouseRelease(item, Qt::LeftButton, {}, item->mapFromParent(start + delta));
    }

    // A row of three bill values: 单据类型, 单号, 日期.
    PrintEditFieldPage *openThreeFields()
    {
        useRows(
            Json::array({textRow(0, Json::array({textField(0, "field", "单据类型", 1), textField(1, "field", "单号", 2),
                                                 textField(2, "field", "日期", 3)}))}));
        return open(0, 0);
    }

    std::shared_ptr<QList<PrtFieldData>> groups;
    bool closed = false;
    QString chosen;
    int pickerCalls = 0;
    QTemporaryDir dir;
};

TEST_F(PrintEditFieldPageTest, ACatalogueFieldLandsAfterTheSelectionAndItsButtonShowsTheFirstCopy)
{
    openThreeFields();
    EXPECT_EQ(selected(), 0); // an existing row starts on its first field
    click(cellOf(1));
    EXPECT_EQ(selected(), 1);

    click(catalogueButton(12));
    // The new field goes in behind the selected index 1, so 日期 moves from 2 to 3 and the column
    // numbers are dealt out again without a gap.
    EXPECT_EQ(titles(), (QStringList{"单据类型", "单号", "合计金额", "日期"}));
    EXPECT_EQ(colOrders(), (QList<qint64>{0, 1, 2, 3}));
    EXPECT_EQ(selected(), 2);
    const Field added = row().row.field.at(2);
    EXPECT_EQ(added.type, "field");
    EXPECT_EQ(added.fieldId, 12);
    EXPECT_EQ(added.key, "sum_final_total");
    EXPECT_EQ(added.exValue, "合计金额：");
    EXPECT_EQ(added.value, "合计金额");
    ASSERT_EQ(row().cells.size(), 4);
    // The cells run parallel to the fields: the same index must hold the same field in both lists.
    EXPECT_EQ(row().cells.at(2)->field, added);
    // The badge counts from 1, so the field at index 2 shows 3. A button whose field is not in the
    // row has no badge property at all.
    EXPECT_EQ(catalogueButton(12)->property("badge").toInt(), 3);
    EXPECT_FALSE(catalogueButton(4)->property("badge").isValid());

    // The same field again is held twice; the badge stays on the first copy.
    click(catalogueButton(12));
    // The first copy was still selected, so the second lands right behind it at index 3.
    EXPECT_EQ(titles(), (QStringList{"单据类型", "单号", "合计金额", "合计金额", "日期"}));
    EXPECT_EQ(colOrders(), (QList<qint64>{0, 1, 2, 3, 4}));
    EXPECT_EQ(catalogueButton(12)->property("badge").toInt(), 3);
    EXPECT_EQ(catalogueButton(1)->property("badge").toInt(), 1);
}

TEST_F(PrintEditFieldPageTest, TheSpecialButtonsAddTheirLiteralItems)
{
    useRows(Json::array());
    open(std::nullopt, 0);
    click(page()->findChild<QWidget *>(QStringLiteral("addBlank")));
    click(page()->findChild<QWidget *>(QStringLiteral("addDashLine")));
    click(page()->findChild<QWidget *>(QStringLiteral("addRule")));
    click(page()->findChild<QWidget *>(QStringLiteral("addText")));
    answerTextDialog(QString()); // an empty text adds nothing
    click(page()->findChild<QWidget *>(QStringLiteral("addText")));
    answerTextDialog(QStringLiteral("Thank you"));
    // Five buttons were pressed but four items come of it, because the first text was empty.
    EXPECT_EVENTUALLY(row().row.field.size() == 4);

    struct Want
    {
        const char *style;
        const char *value;
        qint64 align;
    };
    // The dash line and the rule share a style and differ in the character they repeat. Both have
    // align 1, while the blank and the text have 0.
    const QList<Want> want{
        {"空白文本", "", 0}, {"循环字符", "-", 1}, {"循环字符", "━", 1}, {"普通文本", "Thank you", 0}};
    ASSERT_EQ(row().row.field.size(), want.size());
    for (int i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        const Field &f = row().row.field.at(i);
        EXPECT_EQ(f.type, "text");
        EXPECT_EQ(f.style, want[i].style);
        EXPECT_EQ(f.value, want[i].value);
        EXPECT_EQ(f.align, want[i].align);
        EXPECT_EQ(f.exValue, "");
        EXPECT_FALSE(f.fieldId.has_value());
        EXPECT_EQ(f.flexValue, 1);
    }
    // Each added item becomes the selected one, so the last of the four is selected.
    EXPECT_EQ(selected(), 3);
}

TEST_F(PrintEditFieldPageTest, TheToolBarShowsTextToolsOnlyForTextItems)
{
    useRows(Json::array({textRow(
        0,
        Json::array({textField(0, "field", "单号", 2), textField(1, "text", "欢迎"),
                     textField(2, "image", "", std::nullopt,
                               Json{{"style", "浮动图片"}, {"height", 48}, {"flex_value", 0}, {"ex_value", "x.png"}}),
                     textField(3, "qrcode", "", std::nullopt,
                               Json{{"style", "一级明细"}, {"height", 100}, {"flex_value", 0}, {"value", "q"}})}))}));
    open(0, 0);
    const QStringList all{kDelete, kTall,   kWide, kLeft, kCentre,     kRight,       kEarlier, kLater,    kNarrow,
                          kWiden,  kPrefix, kCut,  kWrap, kWidthScale, kHeightScale, kReset,   kCapitals, kFloating};
    const QStringList floating{kDelete, kNarrow, kWiden, kFloating};
    struct Case
    {
        int index;
        QStringList tools;
    };
    // A bill value and a literal text get all 18 tools; a picture and a code get four.
    for (const Case &c : {Case{0, all}, Case{1, all}, Case{2, floating}, Case{3, floating}}) {
        SCOPED_TRACE(c.index);
        // Selecting by hand needs refresh() to bring the tool bar up to date. A click would not do
        // for index 0: it is selected from the start, and a tap on a selected text item opens its
        // dialog.
        row().row.selectField = row().row.field.at(c.index);
        page()->refresh();
        EXPECT_EQ(shownTools(), c.tools);
    }

    // A floating item's width buttons change its height by 4, never below 4.
    row().row.selectField = row().row.field.at(3);
    page()->refresh();
    press(kWiden);
    EXPECT_EQ(row().row.field.at(3).height, 104);
    // From 104 it takes 25 presses of 4 to get down to 4, so the last two of the 27 must change
    // nothing.
    press(kNarrow, 27);
    EXPECT_EQ(row().row.field.at(3).height, 4);
    // The width tools leave the share of the line at 0, so the code still takes no room among the
    // text items.
    EXPECT_EQ(row().row.field.at(3).flexValue, 0);
    EXPECT_EQ(row().cells.at(3)->field.height, 4);
}

TEST_F(PrintEditFieldPageTest, WidthMoveAndCapitalsActOnTheSelectedField)
{
    openThreeFields();
    // Narrowing stops at 1; widening stops at 127 with the toast.
    press(kNarrow);
    EXPECT_EQ(row().row.field.at(0).flexValue, 1);
    // The 126 is written to the field, its cell and the selection alike, because the selection is
    // matched by equality. One press then reaches the limit of 127 without a toast, and the next
    // is refused with one.
    row().row.field[0].flexValue = 126;
    row().cells[0]->field.flexValue = 126;
    row().row.selectField = row().row.field.at(0);
    press(kWiden);
    EXPECT_EQ(row().row.field.at(0).flexValue, 127);
    EXPECT_FALSE(toastTexts().contains("本列已经超过最大宽度比，请通过减少其他列的宽度来调节"));
    press(kWiden);
    EXPECT_EQ(row().row.field.at(0).flexValue, 127);
    EXPECT_TRUE(toastTexts().contains("本列已经超过最大宽度比，请通过减少其他列的宽度来调节"));

    // Moves at the edges change nothing; inside they swap places and column numbers.
    press(kEarlier);
    EXPECT_EQ(titles(), (QStringList{"单据类型", "单号", "日期"}));
    press(kLater);
    EXPECT_EQ(titles(), (QStringList{"单号", "单据类型", "日期"}));
    EXPECT_EQ(colOrders(), (QList<qint64>{0, 1, 2}));
    // The selection travels with its field. The first of these presses takes it from index 1 to 2,
    // and the second finds it at the end and changes nothing.
    press(kLater);
    press(kLater);
    EXPECT_EQ(titles(), (QStringList{"单号", "日期", "单据类型"}));
    EXPECT_EQ(selected(), 2);

    // Chinese capitals: the prefix follows the title, and back.
    press(kCapitals);
    EXPECT_EQ(row().row.field.at(2).style, "中文大写");
    EXPECT_EQ(row().row.field.at(2).exValue, "单据类型大写：");
    EXPECT_EQ(page()->findChild<QLabel *>(QStringLiteral("capitalsLabel"))->palette().color(QPalette::WindowText),
              PrintDrawStyle::screen().selectedColor);
    press(kCapitals);
    EXPECT_EQ(row().row.field.at(2).style, "普通文本");
    // Switching capitals off leaves the bare title as the prefix, without a colon.
    EXPECT_EQ(row().row.field.at(2).exValue, "单据类型");

    // The other settings reach the field, its cell and the selection alike.
    press(kTall);
    press(kWide);
    press(kRight);
    press(kCut);
    // f refers into the field list, so the checks through it come before the next press, and after
    // the reset the field is looked up again.
    const Field &f = row().row.field.at(2);
    EXPECT_EQ(f.height, 1);
    EXPECT_EQ(f.width, 1);
    EXPECT_EQ(f.align, 2);
    EXPECT_EQ(f.wrap, 1);
    // One item of double height is enough to raise the whole row, and the reset brings the row
    // back down with it.
    EXPECT_EQ(row().rowHeight, 1);
    EXPECT_EQ(row().cells.at(2)->field, f);
    EXPECT_EQ(*row().row.selectField, f);
    press(kReset);
    EXPECT_EQ(row().row.field.at(2).height, 0);
    EXPECT_EQ(row().row.field.at(2).width, 0);
    EXPECT_EQ(row().rowHeight, 0);
}

TEST_F(PrintEditFieldPageTest, WithoutASelectionAmongSeveralTheToolsAskForOne)
{
    openThreeFields();
    // The page opens with the first field selected, so the selection has to be taken away by hand
    // to get this state.
    row().row.selectField.reset();
    page()->refresh();
    // Only the tools shown for every item are there; they change nothing but ask for a column.
    press(kWiden);
    EXPECT_EQ(row().row.field.at(0).flexValue, 1);
    ASSERT_FALSE(seam->toasts.isEmpty());
    EXPECT_EQ(seam->toasts.last().message, "请在上面先点选择列");
    EXPECT_TRUE(seam->toasts.last().atTop);
    press(kDelete);
    // Delete is refused in the same way, so no field is lost while none is chosen.
    EXPECT_EQ(row().row.field.size(), 3);
}

TEST_F(PrintEditFieldPageTest, ThePrefixAndTextDialogAnswersTheStartTextWhenDropped)
{
    useRows(Json::array({textRow(0, Json::array({textField(0, "field", "客户", 4, Json{{"ex_value", ""}}),
                                                 textField(1, "text", "欢迎光临")}))}));
    open(0, 0);
    // A tap on the selected bill value opens its prefix, starting with the title when empty.
    click(cellOf(0));
    QWidget *dialog = textDialog();
    ASSERT_TRUE(dialog);
    // The dialog's width is fixed for the desktop layout, whatever the length of the text in it.
    EXPECT_EQ(dialog->width(), 600);
    shot(m_window.get(), QStringLiteral("print_edit_field_text_dialog"));
    auto *buttons = dialog->findChild<SaveAndCancel *>();
    ASSERT_TRUE(buttons);
    EXPECT_TRUE(topDialogText().contains("放弃"));
    EXPECT_TRUE(topDialogText().contains("保存"));
    EXPECT_EQ(dialog->findChild<TextEditor *>(QStringLiteral("fieldTextInput"))->text(), "客户");
    answerTextDialog(std::nullopt);
    // Dropping the dialog still answers with its start text, so the title it offered becomes the
    // prefix although that was empty before.
    EXPECT_EVENTUALLY(row().row.field.at(0).exValue == "客户");

    press(kPrefix);
    answerTextDialog(QStringLiteral("Buyer:"));
    EXPECT_EVENTUALLY(row().row.field.at(0).exValue == "Buyer:");
    EXPECT_EQ(row().cells.at(0)->field.exValue, "Buyer:");

    // A literal item edits its value; the first tap only selects it.
    click(cellOf(1));
    EXPECT_EQ(selected(), 1);
    EXPECT_TRUE(noDialog()) << topDialogText().toStdString();
    click(cellOf(1));
    ASSERT_TRUE(textDialog());
    EXPECT_EQ(textDialog()->findChild<TextEditor *>(QStringLiteral("fieldTextInput"))->text(), "欢迎光临");
    answerTextDialog(QStringLiteral("See you"));
    EXPECT_EVENTUALLY(row().row.field.at(1).value == "See you");
    // For a literal item the typed text goes into value, and the prefix stays empty.
    EXPECT_EQ(row().row.field.at(1).exValue, "");
}

TEST_F(PrintEditFieldPageTest, TheScaleDialogTakesTypedValuesInsideItsRange)
{
    openThreeFields();
    struct Case
    {
        const char *tool;
        const char *text;
        const char *typed;
        bool save;
        double width;
        double height;
    };
    // Each row builds on the ones before. The width of 2.5 from the first lasts to the end, and
    // the height of 0.7 from the second outlives the typed 5. The last row types a value that
    // would be allowed but cancels, so it too leaves everything alone.
    const Case cases[] = {
        {"字体宽度比", "设置字体宽度缩放比例", "2.5", true, 2.5, 1},
        {"字体高度比", "设置字体高度缩放比例", "0.7", true, 2.5, 0.7},
        {"字体高度比", "设置字体高度缩放比例", "5", true, 2.5, 0.7},   // outside: the slider keeps 0.7
        {"字体宽度比", "设置字体宽度缩放比例", "0.4", true, 2.5, 0.7}, // outside: stays 2.5
        {"字体宽度比", "设置字体宽度缩放比例", "1.5", false, 2.5, 0.7},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.tool) + " " + c.typed);
        press(QString::fromUtf8(c.tool));
        EXPECT_EVENTUALLY(topRoute() && topRoute()->findChild<SliderBarVert *>());
        // Typing a value opens a second dialog over this one, so the route is kept to know when
        // the scale dialog is on top again.
        DialogRoute *route = topRoute();
        ASSERT_TRUE(route);
        EXPECT_TRUE(topDialogText().contains(QString::fromUtf8(c.text)));
        auto *slider = route->findChild<SliderBarVert *>();
        shot(m_window.get(), QStringLiteral("print_edit_field_scale_dialog"));
        // QSlider holds whole numbers, so the scale is laid out as 25 steps from 0 and the
        // slider's own value is not the ratio.
        EXPECT_EQ(slider->slider()->minimum(), 0);
        EXPECT_EQ(slider->slider()->maximum(), 25);
        EXPECT_EQ(slider->divisions(), 25);
        click(slider->valueButton());
        EXPECT_EVENTUALLY(topRoute() != route && topRoute()->findChild<QLineEdit *>());
        EXPECT_TRUE(topDialogText().contains("请输入数值"));
        QLineEdit *number = topRoute()->findChild<QLineEdit *>();
        number->selectAll();
        QTest::keyClicks(number, QString::fromUtf8(c.typed));
        // Return closes the number dialog for a value out of range as well; the refusal shows in
        // what is saved below.
        QTest::keyClick(number, Qt::Key_Return);
        EXPECT_EVENTUALLY(topRoute() == route);
        auto *buttons = route->findChild<SaveAndCancel *>();
        click(c.save ? buttons->saveButton() : buttons->cancelButton());
        EXPECT_EVENTUALLY(noDialog() && !page()->dialogOpen());
        EXPECT_DOUBLE_EQ(row().row.field.at(0).widthScale, c.width);
        EXPECT_DOUBLE_EQ(row().row.field.at(0).heightScale, c.height);
    }
}

TEST_F(PrintEditFieldPageTest, FloatingPicturesAndCodesAreAddedAndDroppedWithinBounds)
{
    useRows(Json::array({textRow(0, Json::array({textField(0, "field", "单号", 2)}))}));
    open(0, 0);
    chosen = pictureFile(96, 48);

    // The dialog's action picks a picture.
    press(kFloating);
    EXPECT_EVENTUALLY(topRoute() && topRoute()->findChild<QWidget *>(QStringLiteral("templatePictureAction")));
    click(topRoute()->findChild<QWidget *>(QStringLiteral("templatePictureAction")));
    EXPECT_EVENTUALLY(row().row.field.size() == 2);
    const Field picture = row().row.field.at(1);
    EXPECT_EQ(picture.type, "image");
    EXPECT_EQ(picture.style, "浮动图片");
    // The height comes from the picture file, which is 48 high. The share of the line is 0, which
    // marks an item that floats and takes no part in the line's widths.
    EXPECT_EQ(picture.height, 48);
    EXPECT_EQ(picture.flexValue, 0);
    EXPECT_EQ(picture.align, 1);
    EXPECT_FALSE(picture.exValue.isEmpty());
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^[0-9a-f-]{36}\\.png$")).match(row().cells.at(1)->fileKey).hasMatch());
    // chopped(4) cuts off the ending .png, and the 36 characters before it must read as a random
    // UUID.
    EXPECT_EQ(QUuid::fromString(row().cells.at(1)->fileKey.chopped(4)).version(), QUuid::Random);

    // A picker that takes nothing adds nothing.
    chosen.clear();
    press(kFloating);
    EXPECT_EVENTUALLY(topRoute() && topRoute()->findChild<QWidget *>(QStringLiteral("templatePictureAction")));
    click(topRoute()->findChild<QWidget *>(QStringLiteral("templatePictureAction")));
    // No field is added here that could be waited for, so the count of picker calls shows that the
    // second pick has taken place.
    EXPECT_EVENTUALLY(pickerCalls == 2 && noDialog() && !page()->dialogOpen());
    EXPECT_EQ(row().row.field.size(), 2);

    // A file that is no picture is refused with the reader's message, and nothing is added.
    QFile broken(dir.filePath(QStringLiteral("broken.png")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();
    chosen = broken.fileName();
    // The seam keeps earlier toasts, so the count from before is needed to see that the broken
    // file adds just one.
    const qsizetype toastsBefore = seam->toasts.size();
    press(kFloating);
    EXPECT_EVENTUALLY(topRoute() && topRoute()->findChild<QWidget *>(QStringLiteral("templatePictureAction")));
    click(topRoute()->findChild<QWidget *>(QStringLiteral("templatePictureAction")));
    EXPECT_EVENTUALLY(pickerCalls == 3 && noDialog() && !page()->dialogOpen());
    ASSERT_EQ(seam->toasts.size(), toastsBefore + 1);
    // The wording belongs to the image reader, so the test asks only that there is some.
    EXPECT_FALSE(seam->toasts.last().message.isEmpty());
    EXPECT_EQ(row().row.field.size(), 2);

    // The text makes a QR code once confirmed; the text is offered again next time.
    press(kFloating);
    EXPECT_EVENTUALLY(topRoute() && topRoute()->findChild<QLineEdit *>());
    QTest::keyClicks(topRoute()->findChild<QLineEdit *>(), QStringLiteral("https://shop.example/7"));
    confirmTop();
    // The text that was typed becomes the value of the code, and the picture drawn from it gets a
    // file key like a picked one.
    EXPECT_EVENTUALLY(row().row.field.size() == 3 && !page()->dialogOpen());
    ASSERT_EQ(row().row.field.size(), 3);
    const Field qr = row().row.field.at(2);
    EXPECT_EQ(qr.type, "qrcode");
    EXPECT_EQ(qr.style, "一级明细");
    EXPECT_EQ(qr.value, "https://shop.example/7");
    EXPECT_EQ(qr.height, 100);
    EXPECT_EQ(qr.flexValue, 0);
    EXPECT_TRUE(row().cells.at(2)->fileKey.endsWith(".png"));
    press(kFloating);
    EXPECT_EVENTUALLY(topRoute() && topRoute()->findChild<QLineEdit *>());
    EXPECT_EQ(topRoute()->findChild<QLineEdit *>()->text(), "https://shop.example/7");
    topRoute()->close();
    EXPECT_EVENTUALLY(noDialog() && !page()->dialogOpen());

    // Dropped far to the left, and far below, the picture stops at its bounds.
    drag(floatingItem(1), QPoint(-2000, 10));
    // The -2000 is held at -0.8 x 48 = -38.4, so part of the picture stays within the line and can
    // still be taken hold of.
    EXPECT_DOUBLE_EQ(row().row.field.at(1).x.value_or(0), -0.8 * 48);
    EXPECT_EQ(selected(), 1);
    // Read before the drag, since the lower bound is worked out from it: a preview 60 high would
    // stop the item at 48.
    const double previewHeight = page()->preview()->height();
    drag(floatingItem(1), QPoint(0, 2000));
    EXPECT_DOUBLE_EQ(row().row.field.at(1).y.value_or(0), 0.8 * previewHeight);
    // A drag straight down leaves x where the first drag had put it.
    EXPECT_DOUBLE_EQ(row().row.field.at(1).x.value_or(0), -0.8 * 48);
    EXPECT_EQ(row().cells.at(1)->field.y, row().row.field.at(1).y);
    // A small move inside is taken as it is.
    drag(floatingItem(2), QPoint(30, 5));
    // The code had not been moved yet, so its place counts from (0, 0) and the drag's delta is the
    // new place.
    EXPECT_DOUBLE_EQ(row().row.field.at(2).x.value_or(0), 30);
    EXPECT_DOUBLE_EQ(row().row.field.at(2).y.value_or(0), 5);
}

TEST_F(PrintEditFieldPageTest, DeletingAPictureAsksAndTheLastDeleteRemovesTheRow)
{
    useRows(Json::array({textRow(0, Json::array({textField(0, "field", "单号", 2),
                                                 textField(1, "image", "", std::nullopt,
                                                           Json{{"style", "浮动图片"},
                                                                {"height", 48},
                                                                {"flex_value", 0},
                                                                {"ex_value", "template/42/logo.png"}})})),
                         textRow(1, Json::array({textField(0, "text", "谢谢")}))}));
    open(0, 0);
    // A press and release without a move selects the picture and does not shift it.
    click(floatingItem(1));
    EXPECT_EQ(selected(), 1);

    press(kDelete);
    EXPECT_EVENTUALLY(topDialogText().contains("确认删除图片吗？"));
    answerConfirm(false);
    EXPECT_EQ(row().row.field.size(), 2); // "no" keeps the picture
    press(kDelete);
    answerConfirm(true);
    // With the picture gone the selection falls back on the field that is left, so the next delete
    // has something to act on.
    EXPECT_EQ(titles(), QStringList{"单号"});
    EXPECT_EQ(selected(), 0);

    // A text item goes at once, without the question that a picture asks.
    press(kDelete);
    EXPECT_TRUE(row().row.field.isEmpty());
    EXPECT_TRUE(row().cells.isEmpty());
    EXPECT_EQ(page()->preview()->findChild<QLabel *>()->text(), "空");
    EXPECT_TRUE(noDialog());

    // With no field left, the same tool means the row itself, and that asks first.
    press(kDelete);
    EXPECT_EVENTUALLY(topDialogText().contains("确认删除本行模板吗？"));
    answerConfirm(false);
    EXPECT_EQ(PrintModel::instance().templateRows.size(), 2);
    press(kDelete);
    answerConfirm(true);
    EXPECT_EVENTUALLY(closed);
    ASSERT_EQ(PrintModel::instance().templateRows.size(), 1);
    // The row that was at order 0 is gone; the other keeps its 1, as the orders are not closed up
    // after a removal.
    EXPECT_EQ(PrintModel::instance().templateRows.at(0).row.rowOrder, 1);
}

TEST_F(PrintEditFieldPageTest, SavingANewRowMakesRoomAtItsOrder)
{
    Json rows = Json::array();
    // The size is read before the push, so the rows get the orders 0 to 3.
    for (const char *title : {"r0", "r1", "r2", "r3"})
        rows.push_back(textRow(rows.size(), Json::array({textField(0, "text", title)})));
    useRows(rows);
    // Order 2 puts the new row where r2 stands, so r2 and r3 have to move up to 3 and 4 on saving.
    open(std::nullopt, 2);
    EXPECT_EQ(page()->preview()->findChild<QLabel *>()->text(), "空");
    click(catalogueButton(3));
    EXPECT_EQ(PrintModel::instance().templateRows.size(), 4); // nothing reaches the template before the save
    save();
    EXPECT_EVENTUALLY(closed);

    QStringList shown;
    QList<qint64> orders;
    for (const PrintRow &r : PrintModel::instance().templateRows) {
        // value(0) gives a default field for a row without any, so an empty row would be listed as
        // an empty text instead of being read out of range.
        shown << r.row.field.value(0).title.value_or(r.row.field.value(0).value);
        orders << r.row.rowOrder.value_or(-1);
    }
    EXPECT_EQ(shown, (QStringList{"r0", "r1", "日期", "r2", "r3"}));
    EXPECT_EQ(orders, (QList<qint64>{0, 1, 2, 3, 4}));
    EXPECT_EQ(PrintModel::instance().templateRows.at(2).row.rowType, "text");
}

TEST_F(PrintEditFieldPageTest, SavingPutsNewRowsInAndTakesEmptiedRowsOutLeavingKeepsOnlyInPlaceChanges)
{
    struct Case
    {
        const char *name;
        std::optional<int> rowIndex; // none: a new row at order 1
        const char *change;          // "", "empty" (delete its field) or "add" (a catalogue field)
        bool leave;                  // Esc instead of "保存"
        QList<qint64> orders;        // of the editor rows afterwards
        QList<int> fieldCounts;
    };
    // A new row is saved even when it is empty, but an existing row that was emptied is taken out.
    // Esc loses a new row, while a field added to an existing row stays, because that row is the
    // model's own and was changed in place.
    const Case cases[] = {
        {"new empty row", std::nullopt, "", false, {0, 1, 2}, {1, 0, 1}},
        {"new row left", std::nullopt, "add", true, {0, 1}, {1, 1}},
        {"existing row emptied", 0, "empty", false, {1}, {1}},
        {"existing row given a field", 0, "add", false, {0, 1}, {2, 1}},
        {"existing row given a field and left", 0, "add", true, {0, 1}, {2, 1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        useRows(Json::array({textRow(0, Json::array({textField(0, "field", "单号", 2)})),
                             textRow(1, Json::array({textField(0, "text", "谢谢")}))}));
        // useRows() numbers the rows from 0, so the index of an existing row is also its order.
        open(c.rowIndex, c.rowIndex ? *c.rowIndex : 1);
        // change is a plain char pointer and == on it would compare addresses; QByteArray compares
        // the text.
        if (QByteArray(c.change) == "empty")
            press(kDelete);
        else if (QByteArray(c.change) == "add")
            click(catalogueButton(5));
        if (c.leave)
            QTest::keyClick(page(), Qt::Key_Escape);
        else
            save();
        EXPECT_EVENTUALLY(closed);
        QList<qint64> orders;
        QList<int> counts;
        for (const PrintRow &r : PrintModel::instance().templateRows) {
            orders << r.row.rowOrder.value_or(-1);
            counts << int(r.row.field.size());
            EXPECT_EQ(r.row.rowType, "text");
            // Holds for the empty new row too, with none of either.
            EXPECT_EQ(r.cells.size(), r.row.field.size());
        }
        EXPECT_EQ(orders, c.orders);
        EXPECT_EQ(counts, c.fieldCounts);
    }
}

TEST_F(PrintEditFieldPageTest, ThePreviewSharesTheLineByFlexAndFloatsTheCode)
{
    useRows(Json::array({textRow(
        0, Json::array({textField(0, "field", "客户", 4, Json{{"ex_value", "客户："}}),
                        textField(1, "field", "日期", 3, Json{{"ex_value", ""}, {"flex_value", 2}, {"align", 2}}),
                        textField(2, "text", "-", std::nullopt, Json{{"style", "循环字符"}, {"align", 1}}),
                        textField(3, "qrcode", "", std::nullopt,
                                  Json{{"style", "一级明细"},
                                       {"height", 100},
                                       {"flex_value", 0},
                                       {"value", "https://shop.example/7"},
                                       {"x", 300},
                                       {"y", 4}})}))}));
    open(0, 0);
    // The first tap on another cell only selects it, so no dialog comes up over the page whose
    // layout is measured below.
    click(cellOf(1));
    // A width above 0 shows that the cells have been laid out, without which the ratios below
    // would mean nothing.
    EXPECT_EVENTUALLY(cellOf(0) && cellOf(1) && cellOf(2) && cellOf(1)->width() > 0);
    // Three text items over the line by 1 : 2 : 1; the code is no text item.
    EXPECT_NEAR(double(cellOf(1)->width()) / cellOf(0)->width(), 2.0, 0.05);
    // The tolerance of 0.05 leaves room for widths rounded to whole pixels.
    EXPECT_NEAR(double(cellOf(2)->width()) / cellOf(0)->width(), 1.0, 0.05);
    EXPECT_EQ(cellOf(3), nullptr);
    QWidget *qr = floatingItem(3);
    ASSERT_TRUE(qr);
    // Placed from the line's top-left corner and drawn whole, also where it reaches below the line.
    EXPECT_EQ(qr->mapToGlobal(QPoint()) - page()->preview()->mapToGlobal(QPoint()), QPoint(300, 4));
    EXPECT_EQ(qr->size(), QSize(100, 100));
    EXPECT_EQ(page()->preview()->height(), 60);
    EXPECT_EQ(cellOf(0)->height(), 60);
    // Placed at y 4 and 100 high, the code ends at 104, well below the line's 60. Qt clips a child
    // to its parent, so the parent has to reach at least that far for the code to be seen whole.
    EXPECT_GE(qr->parentWidget()->height(), 104);
    QTest::qWait(50);
    shot(m_window.get(), QStringLiteral("print_edit_field_page"));
    // The selected code: only the tools for floating items.
    click(qr);
    // The tap is handled through the event loop, so both the selection and the rebuilt tool bar
    // are waited for before the picture is taken.
    EXPECT_EVENTUALLY(selected() == 3 && shownTools().size() == 4);
    shot(m_window.get(), QStringLiteral("print_edit_field_page_code"));
}

TEST_F(PrintEditFieldPageTest, ACatalogueArrivingLaterIsDrawnOnTheEnginesNotice)
{
    useRows(Json::array());
    // The list starts empty and the page shares it by pointer, so it can be filled later without
    // handing the page anything new.
    groups = std::make_shared<QList<PrtFieldData>>();
    // The list is passed as a parameter for the same reason as in open(): the route is still
    // waiting when the test goes on.
    auto run = [](std::shared_ptr<QList<PrtFieldData>> g) -> QCoro::Task<void> {
        co_await Routes::inst().to<PrintEditFieldPage>(PrintRowEditorArgs{g, nullptr, 0},
                                                       {.width = PrintEditFieldPage::kDesktopWidth});
    };
    run(groups);
    EXPECT_EVENTUALLY(page() != nullptr && page()->isVisible());
    EXPECT_EQ(catalogueButton(12), nullptr);
    *groups = textGroups();
    // Filling the list draws nothing by itself. changed() makes the page build its buttons, and
    // within the emit, since the next line looks for one without waiting.
    emit PrintModel::instance().changed();
    ASSERT_NE(catalogueButton(12), nullptr);
    click(catalogueButton(12));
    EXPECT_EQ(titles(), QStringList{"合计金额"});
}

} // namespace
