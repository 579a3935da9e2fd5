/*
 * Drives the image-row editor page through simulated clicks and typing, then checks the edited
 * row, the template rows held by PrintModel and the widgets as drawn. The fixture swaps
 * process-wide settings for temporary ones before a test and puts them back afterwards. A typical
 * test opens the page, adds pictures or QR codes through the add dialog, presses buttons found by
 * object name, and reads the outcome from the edited row or from the value the page closes with.
 * Work that finishes through the event loop is awaited by polling, while the delay before a save
 * captures the row can be held on a manual clock. The last steps of a save are followed as far as
 * the uploaded files and the JSON sent to the server.
 */
#include "platform/scanner.h"
#include "print/template/print_edit_image_page.h"
#include "print/template/template_editor_fixture.h"
#include "util/seam_timer.h"
#include "widgets/editor/text_editor.h"
#include "widgets/media/media_picker.h"
#include "widgets/slider/slider_bar_vert.h"
#include "support/object_store_standin.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QUuid>

#include <ZXing/ReadBarcode.h>

#include <algorithm>
#include <optional>

namespace {

using Field = PrtTemplateDataRowField;

// A phone camera that reads the text it is given.
class ScriptedCodeScanner : public BarcodeScanner
{
public:
    // The object registers itself for its own lifetime, so it has to outlive the page that scans
    // with it. The destructor installs null and does not bring back a scanner set earlier, so two
    // of these must not overlap.
    ScriptedCodeScanner() { BarcodeScanner::setForTest(this); }
    ~ScriptedCodeScanner() override { BarcodeScanner::setForTest(nullptr); }
    // The text is read when the scan runs, so a test may set it after construction. The second
    // member of the outcome stays empty.
    QCoro::Task<Outcome> scan(Options) override { co_return Outcome{text, std::nullopt}; }
    QString text;
};

// The image-row editor as the template editor opens it on the desktop, with pictures picked
// through the file dialog, rendered rows written into a temporary media folder, and the object
// store played by the stand-in ("cos/").
class PrintEditImagePageTest : public TemplateEditorFixture
{
protected:
    void SetUp() override
    {
        TemplateEditorFixture::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        // The old value is kept before it is overwritten because ENV is shared by the whole
        // process, and TearDown writes it back.
        m_mediaDir = ENV::tempImageDir;
        ENV::tempImageDir = m_dir.filePath(QStringLiteral("media"));
        // An empty choice gives an empty list, as when nothing is picked. The choice is read at
        // the moment of the call, so it must be set before the click that opens the file dialog.
        fileDialogSeam().openFiles = [this](QString, QString, bool) -> QCoro::Task<QStringList> {
            ++pickerOpened;
            co_return chosen.isEmpty() ? QStringList() : QStringList{chosen};
        };
        serveObjectStore(server, m_signKey);
        m_cosUrl = ServerArea::list()[0].cosUrl;
        ServerArea::list()[0].cosUrl = server.root(QStringLiteral("cos"));
        ServerArea::changeArea(ServerArea::list()[0]);
        // Changing the area points the client at the area's server; the stand-in stays it.
        http().setBaseUrl(server.root(QStringLiteral("globle_zone/v1/")));
        Session s = session();
        // The firm id becomes part of the storage keys: with 42, a file x.png is stored as
        // template/42/x.png, which the upload test relies on.
        s.firmId = 42;
        setSession(std::move(s));
        useTemplate(blankTemplate(80));
    }

    void TearDown() override
    {
        // A failed assertion leaves a test body early and skips its own uninstall, so the manual
        // clock is removed here if it is still installed.
        if (ManualClock::installed())
            ManualClock::uninstall();
        // Desktop mode is restored here and not in the phone test, so that it comes back even when
        // that test stops at a failed assertion.
        ENV::desktopMode = true;
        TemplateEditorFixture::TearDown();
        fileDialogSeam() = FileDialogSeam{};
        ServerArea::list()[0].cosUrl = m_cosUrl;
        ENV::tempImageDir = m_mediaDir;
        Session s = session();
        s.firmId.reset();
        setSession(std::move(s));
    }

    // A picture file of the given colour and size.
    QString pictureFile(const char *name, QColor color, QSize size = QSize(120, 60))
    {
        // The format has no alpha channel, so the file is one opaque colour throughout.
        QImage image(size, QImage::Format_RGB32);
        image.fill(color);
        const QString path = m_dir.filePath(QString::fromLatin1(name));
        EXPECT_TRUE(image.save(path));
        return path;
    }

    // Opens the editor on row (none for a new row at order), as the template editor does; the
    // value it closes with lands in `result`.
    void open(PrintRow *row, qint64 order = 0)
    {
        // Clearing the old value first lets a test that opens the page more than once tell the new
        // close from the previous one.
        result.reset();
        // The coroutine stays suspended until the page closes, long after this function has
        // returned and the lambda object is gone. Parameters are copied into the coroutine frame,
        // whereas captures would be left dangling, so the fixture and the arguments are passed as
        // parameters.
        auto run = [](PrintEditImagePageTest *self, PrintRowEditorArgs args) -> QCoro::Task<void> {
            self->result =
                co_await Routes::inst().to<PrintEditImagePage>(args, {.width = PrintEditImagePage::kDesktopWidth});
        };
        run(this, PrintRowEditorArgs{nullptr, row, order});
        // Waiting for a body width above zero means the layout has run. Tests compare item widths
        // and the display height with that width, and the height formula divides by it.
        EXPECT_EVENTUALLY(page() && rowWidget() && page()->bodyWidth() > 0);
        QApplication::processEvents();
        // The floating window is a route of its own; dialogs open above it.
        pageRoute = topRoute();
    }

    // The page is looked up again on every call and can be null once it has closed, so callers
    // must not use it after a save or a row deletion has finished.
    static PrintEditImagePage *page() { return topScreen<PrintEditImagePage>(); }

    // Several children may share one object name, so the first that is not hidden relative to the
    // page is taken. The result is null when the page is gone or when no such child is showing.
    static QWidget *visibleChild(const char *name)
    {
        PrintEditImagePage *p = page();
        if (!p)
            return nullptr;
        for (QWidget *w : p->findChildren<QWidget *>(QString::fromLatin1(name)))
            if (w->isVisibleTo(p))
                return w;
        return nullptr;
    }

    static QWidget *rowWidget() { return visibleChild("imageItemRow"); }

    // The items as drawn now, left to right.
    static QList<QWidget *> items()
    {
        QList<QWidget *> out;
        // Only direct children of the row count as items, so a nested widget of the same name
        // would not be mixed in.
        if (QWidget *row = rowWidget())
            out = row->findChildren<QWidget *>(QStringLiteral("imageItem"), Qt::FindDirectChildrenOnly);
        // findChildren does not promise left-to-right order, so the items are sorted by x. That
        // lets a test use the same index for a drawn item and for its field, for example
        // items().at(1) and fields().at(1).
        std::sort(out.begin(), out.end(), [](QWidget *a, QWidget *b) { return a->x() < b->x(); });
        return out;
    }

    // This is a live reference into the row being edited, so writing through it changes the
    // editor's data directly. It needs an open page, and anything to be compared after an edit
    // must be copied first.
    static QList<Field> &fields() { return page()->editedRow().row.field; }

    // A failed ASSERT here returns from the helper and not from the calling test, which then goes
    // on with its next statement. The same holds for the other helpers that assert.
    void press(const char *button)
    {
        ASSERT_TRUE(page());
        click(page()->findChild<QWidget *>(QString::fromLatin1(button)));
        QApplication::processEvents();
    }

    // Opens the add dialog from the card's button.
    void openAddDialog()
    {
        press("addImageButton");
        EXPECT_EVENTUALLY(topRoute() && topRoute()->findChild<QLineEdit *>(QString(), Qt::FindChildrenRecursively));
    }

    // Adds the picture at path through the add dialog's picture action.
    void addPicture(const QString &path)
    {
        // The count is taken before the dialog opens, and the wait ends at exactly one more: from
        // 2 fields it waits for 3.
        const qsizetype before = fields().size();
        // The path stays set after the picture is added, so tests can compare a field's value with
        // it until the next picture is chosen.
        chosen = path;
        openAddDialog();
        ASSERT_TRUE(topRoute());
        click(topRoute()->findChild<QWidget *>(QStringLiteral("templatePictureAction")));
        EXPECT_EVENTUALLY_EQ(fields().size(), before + 1);
        QApplication::processEvents();
    }

    // Adds a QR code of text through the add dialog's text field.
    void addQrCode(const QString &text)
    {
        const qsizetype before = fields().size();
        openAddDialog();
        QLineEdit *field = topRoute() ? topRoute()->findChild<QLineEdit *>() : nullptr;
        ASSERT_TRUE(field);
        field->setFocus();
        // The dialog may open with the last QR text already filled in. Selecting it makes the
        // typed text replace it instead of being added to it.
        field->selectAll();
        QTest::keyClicks(field, text);
        confirmTop();
        EXPECT_EVENTUALLY_EQ(fields().size(), before + 1);
        QApplication::processEvents();
    }

    // Answers the input dialog now open with text.
    void answerInput(const QString &text)
    {
        EXPECT_EVENTUALLY(topRoute() && topRoute()->findChild<QLineEdit *>());
        QLineEdit *field = topRoute()->findChild<QLineEdit *>();
        ASSERT_TRUE(field);
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
        // The route is remembered before Return is pressed because the key closes the dialog.
        // Afterwards the pointer is only compared and never followed.
        DialogRoute *route = topRoute();
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_EVENTUALLY(topRoute() != route);
        QApplication::processEvents();
    }

    // Types text as key presses that carry it (the test keyboard knows no CJK keys).
    static void typeText(QWidget *w, const QString &text)
    {
        for (const QChar ch : text) {
            // The character travels in the event's text and the key code stays unknown, so input
            // widgets insert it without a matching key on the test keyboard.
            QTest::sendKeyEvent(QTest::Press, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        }
    }

    // Presses "保存" in the app bar.
    void save()
    {
        ASSERT_TRUE(page());
        auto *bar = page()->appBar();
        ASSERT_TRUE(bar);
        QWidget *button = nullptr;
        // The loop has no break, so the last button in the bar's child order is the one clicked. A
        // button placed after the save button in the app bar would be pressed instead.
        for (QWidget *w : bar->findChildren<QWidget *>())
            if (qobject_cast<QAbstractButton *>(w))
                button = w;
        click(button);
    }

    // The row of the template: a picture and a QR code, as the template editor hands it over.
    PrintRow &templateImageRow(const QString &picture, const QString &qrText)
    {
        // A picture repeats its source in ex_value, while the QR code has no ex_value because that
        // is where its bottom text goes. Both have a flex_value of 1, and their col_order matches
        // their place in the list.
        Json row{{"row_type", "image"},
                 {"row_order", 3},
                 {"first_row_height", 0},
                 {"row_image", "template/42/old-row.png"},
                 {"field",
                  {Json{{"type", "image"},
                        {"value", picture.toStdString()},
                        {"ex_value", picture.toStdString()},
                        {"style", "整行图片"},
                        {"align", 1},
                        {"height", 200},
                        {"width", 800},
                        {"flex_value", 1},
                        {"col_order", 0}},
                   Json{{"type", "qrcode"},
                        {"value", qrText.toStdString()},
                        {"align", 1},
                        {"height", 200},
                        {"width", 800},
                        {"flex_value", 1},
                        {"col_order", 1}}}}};
        // The image row has order 3 between text rows of order 1 and 5, so it sits at index 1. The
        // neighbours let a test see that the other rows survive an edit or a deletion.
        Json rows = Json::array({Json{{"row_type", "text"}, {"row_order", 1}, {"first_row_height", 0}}, row,
                                 Json{{"row_type", "text"}, {"row_order", 5}, {"first_row_height", 0}}});
        useTemplate(templateOf(Json{{"id", 7}, {"name", "模板"}, {"page_width", 80}, {"row", rows}}));
        // The reference points into the model's list, so it must not be used after the template is
        // replaced or rows are added or removed.
        return PrintModel::instance().templateRows[1];
    }

    QTemporaryDir m_dir;
    QString m_mediaDir;
    QString m_cosUrl;
    // Path that the replaced file dialog returns; empty stands for no choice.
    QString chosen;
    int pickerOpened = 0;
    // Empty while the page is open. After closing it holds true for a save, or an invalid QVariant
    // when the row was deleted, so has_value() tells closing apart from the kind of closing.
    std::optional<QVariant> result;
    // Route of the page itself, taken once it is open. A different top route means a dialog lies
    // above it, and an equal one means the dialogs are closed.
    DialogRoute *pageRoute = nullptr;
};

TEST_F(PrintEditImagePageTest, AnEmptyRowIsAPlaceholderThatOpensTheAddDialog)
{
    open(nullptr, 2);
    QWidget *placeholder = visibleChild("imagePlaceholder");
    ASSERT_TRUE(placeholder);
    EXPECT_EQ(placeholder->height(), 200);
    EXPECT_EQ(placeholder->width(), page()->bodyWidth());
    EXPECT_TRUE(items().isEmpty());
    shot(m_window.get(), QStringLiteral("print_edit_image_empty"));
    click(placeholder);
    EXPECT_EVENTUALLY(topRoute() != pageRoute);
    EXPECT_TRUE(topDialogText().contains(QStringLiteral("直接上传本机图片"))) << topDialogText().toStdString();
    auto *action = topRoute()->findChild<QWidget *>(QStringLiteral("templatePictureAction"));
    ASSERT_TRUE(action);
    // On the desktop the dialog has a single picture action; the phone layout has three under the
    // same object name.
    EXPECT_EQ(topRoute()->findChildren<QWidget *>(QStringLiteral("templatePictureAction")).size(), 1);
}

TEST_F(PrintEditImagePageTest, NewItemsTakeTheirSizesAndGoAfterTheSelection)
{
    open(nullptr, 0);
    const int body = page()->bodyWidth();
    addPicture(pictureFile("a.png", Qt::red));
    ASSERT_EQ(fields().size(), 1);
    // This is a copy, so the later height change and insertions do not alter the values being
    // checked.
    const Field first = fields().at(0);
    EXPECT_EQ(first.type, "image");
    EXPECT_EQ(first.height, 200);
    EXPECT_EQ(first.width, body);
    EXPECT_EQ(first.align, 1);
    EXPECT_EQ(first.style, "整行图片");
    EXPECT_EQ(first.value, chosen);
    EXPECT_EQ(first.exValue, chosen);
    const QString key = page()->editedRow().cells.at(0)->fileKey;
    // The key is a UUID followed by ".png". Cutting the last 4 characters leaves the part that
    // must parse as a UUID.
    EXPECT_TRUE(key.endsWith(".png") && !QUuid::fromString(key.chopped(4)).isNull()) << key.toStdString();
    // The height is kept on a scale where the row is 800 wide and is converted to the body width,
    // plus 2. With a body of 400 and a height of 200 that is 800 * 200 / 400 + 2 = 402.
    EXPECT_DOUBLE_EQ(page()->displayHeight(), 800.0 * 200 / body + 2);

    // A second picture takes the first one's height, whatever it is; a QR code is always 200 high.
    press("rowHeightButton");
    // Changing the height from its starting 200 shows where a new item's height comes from: the
    // next picture gets 150, the QR code still 200.
    answerInput(QStringLiteral("150"));
    ASSERT_EQ(fields().at(0).height, 150);
    addPicture(pictureFile("b.png", Qt::blue));
    addQrCode(QStringLiteral("https://shop.example/pay"));
    ASSERT_EQ(fields().size(), 3);
    EXPECT_EQ(fields().at(1).height, 150);
    EXPECT_EQ(fields().at(2).type, "qrcode");
    EXPECT_EQ(fields().at(2).height, 200);
    EXPECT_EQ(fields().at(2).value, "https://shop.example/pay");
    EXPECT_EQ(fields().at(2).style, "整行图片");
    EXPECT_EQ(fields().at(2).flexValue, 1);

    // With the first of three selected, a new picture goes second and is selected.
    ASSERT_EQ(items().size(), 3);
    click(items().at(0));
    // A newly added item can already be selected, so a check for some selection could pass before
    // the click has been handled. Waiting for column 0 makes sure that the first item is the one
    // selected.
    EXPECT_EVENTUALLY(items().size() == 3 && page()->editedRow().row.selectField.has_value() &&
                      page()->editedRow().row.selectField->colOrder == 0);
    addPicture(pictureFile("c.png", Qt::green));
    ASSERT_EQ(fields().size(), 4);
    EXPECT_EQ(fields().at(1).value, chosen);
    // Inserting in the middle shifts the later items, so their column orders have to be numbered
    // again from 0 to 3 without gaps or repeats.
    for (qsizetype i = 0; i < fields().size(); ++i)
        EXPECT_EQ(fields().at(i).colOrder, i);
    ASSERT_TRUE(page()->editedRow().row.selectField);
    EXPECT_EQ(page()->editedRow().row.selectField->value, chosen);
    // The selected item is drawn with the orange border, the others with a white one.
    ASSERT_EQ(items().size(), 4);
    // The colours are read from a grab of the row, one pixel in from the left and top edge of an
    // item, where its border is drawn.
    const QImage drawn = rowWidget()->grab().toImage();
    EXPECT_EQ(drawn.pixelColor(items().at(1)->x() + 1, 1), QColor::fromRgba(0xFFFB7135));
    EXPECT_EQ(drawn.pixelColor(items().at(0)->x() + 1, 1), QColor(Qt::white));
}

TEST_F(PrintEditImagePageTest, RowHeightThatIsNoNumberIsZeroAndTheRowDrawsTwoHigh)
{
    open(nullptr, 0);
    addPicture(pictureFile("a.png", Qt::red));
    addQrCode(QStringLiteral("abc-code"));
    press("rowHeightButton");
    EXPECT_EVENTUALLY(topRoute() != pageRoute);
    EXPECT_TRUE(topDialogText().contains(QStringLiteral("输入图片整行高度"))) << topDialogText().toStdString();
    ASSERT_TRUE(topRoute()->findChild<QLineEdit *>());
    EXPECT_EQ(topRoute()->findChild<QLineEdit *>()->text(), "200");
    answerInput(QStringLiteral("abc"));
    for (const Field &f : fields())
        EXPECT_EQ(f.height, 0);
    // A row keeps its fields twice, in the field list and in the cells, and an edit has to reach
    // both.
    for (const PrintCellPtr &cell : page()->editedRow().cells)
        EXPECT_EQ(cell->field.height, 0);
    // With a height of 0 the conversion gives 800 * 0 / body + 2 = 2, so the row still takes up
    // two pixels.
    EXPECT_DOUBLE_EQ(page()->displayHeight(), 2);
    EXPECT_EVENTUALLY(rowWidget() && rowWidget()->height() == 2);
    EXPECT_TRUE(page()->editedRow().changed);
}

TEST_F(PrintEditImagePageTest, ZoomWidthAndResetActOnTheSelection)
{
    open(nullptr, 0);
    addPicture(pictureFile("a.png", Qt::red));
    // One item is the selection even when it is not selected.
    page()->editedRow().row.selectField.reset();
    for (int i = 0; i < 3; ++i)
        press("zoomInButton");
    // One press changes the scale by 0.02: three presses from 1 give 1.06, and one press back
    // gives 1.04.
    EXPECT_DOUBLE_EQ(fields().at(0).widthScale, 1.06);
    EXPECT_DOUBLE_EQ(fields().at(0).heightScale, 1.06);
    press("zoomOutButton");
    EXPECT_DOUBLE_EQ(fields().at(0).widthScale, 1.04);
    EXPECT_DOUBLE_EQ(fields().at(0).heightScale, 1.04);
    // Shrinking stops at one step: a scale of nothing would hide the item, below it mirror it.
    page()->editedRow().setSelectFieldWidthScale(0.04);
    press("zoomOutButton");
    press("zoomOutButton");
    EXPECT_DOUBLE_EQ(fields().at(0).widthScale, 0.02);
    EXPECT_DOUBLE_EQ(fields().at(0).heightScale, 0.02);

    // Width shares stay within 1..127; the step past 127 is refused with the long toast.
    press("narrowerButton");
    EXPECT_EQ(fields().at(0).flexValue, 1);
    press("widerButton");
    EXPECT_EQ(fields().at(0).flexValue, 2);
    page()->editedRow().row.field[0].flexValue = 127;
    // The selection is a copy of the field and not a reference to it. After the share is written
    // straight into the list, the copy must be renewed or the button would start from the old
    // share of 2.
    page()->editedRow().row.selectField = fields().at(0);
    press("widerButton");
    EXPECT_EQ(fields().at(0).flexValue, 127);
    ASSERT_FALSE(seam->toasts.isEmpty());
    EXPECT_EQ(seam->toasts.last().message, "本列已经超过最大宽度比，请通过减少其他列的宽度来调节");
    EXPECT_EQ(seam->toasts.last().durationMs, 8000);

    // With two items and none selected, reset changes nothing.
    addQrCode(QStringLiteral("second"));
    page()->editedRow().row.selectField.reset();
    // The flag was set by the edits above, so it is cleared to let the loop notice a button that
    // changes the row without a selection.
    page()->editedRow().changed = false;
    const QList<Field> before = fields();
    for (const char *button : {"resetSizeButton", "zoomInButton", "alignLeftButton", "bottomTextButton"}) {
        SCOPED_TRACE(button);
        press(button);
        EXPECT_EQ(fields(), before);
        EXPECT_FALSE(page()->editedRow().changed);
        EXPECT_EQ(topRoute(), pageRoute);
        EXPECT_EQ(seam->toasts.last().message, "请在上面先点选择列");
    }

    // Selected, it resets the zoom, the text size and the share.
    click(items().at(0));
    EXPECT_EVENTUALLY(page()->editedRow().row.selectField.has_value());
    press("resetSizeButton");
    EXPECT_DOUBLE_EQ(fields().at(0).widthScale, 1);
    EXPECT_DOUBLE_EQ(fields().at(0).heightScale, 1);
    EXPECT_EQ(fields().at(0).weight, 16);
    EXPECT_EQ(fields().at(0).flexValue, 1);
    // The same field lives in the list, in its cell and in the selection copy. The three must
    // agree after a change, or drawing, saving and the next button press would work from different
    // values.
    EXPECT_EQ(page()->editedRow().cells.at(0)->field, fields().at(0));
    EXPECT_EQ(*page()->editedRow().row.selectField, fields().at(0));
}

TEST_F(PrintEditImagePageTest, MovesAndAlignsTheSelectedItem)
{
    open(nullptr, 0);
    addPicture(pictureFile("a.png", Qt::red));
    addQrCode(QStringLiteral("moving"));
    ASSERT_EQ(fields().at(1).type, "qrcode");
    // No click is needed first, because the QR code just added is already the selected item.
    // Moving it forward takes it from column 1 to column 0, and the columns are numbered again.
    press("moveForwardButton");
    EXPECT_EQ(fields().at(0).type, "qrcode");
    EXPECT_EQ(fields().at(0).colOrder, 0);
    EXPECT_EQ(fields().at(1).colOrder, 1);
    // The buttons run left, right, centre, so each press asks for a value the item does not have
    // yet: from 1 to 0, then 2, then 1.
    for (const auto &[button, align] :
         {std::pair{"alignLeftButton", 0}, {"alignRightButton", 2}, {"alignCenterButton", 1}}) {
        SCOPED_TRACE(button);
        press(button);
        EXPECT_EQ(fields().at(0).align, align);
    }
    press("moveBackButton");
    EXPECT_EQ(fields().at(1).type, "qrcode");
}

TEST_F(PrintEditImagePageTest, DeletingTheOnlyItemRemovesTheRowAfterAConfirmation)
{
    PrintRow &row = templateImageRow(pictureFile("a.png", Qt::red), QStringLiteral("x"));
    // Fields and cells are parallel lists, so the same entry is taken from both; removing just one
    // would leave them out of step.
    row.row.field.removeLast();
    row.cells.removeLast();
    open(&row, 3);
    ASSERT_EQ(items().size(), 1);
    press("deleteImageButton");
    EXPECT_EVENTUALLY(topRoute() != pageRoute);
    EXPECT_TRUE(topDialogText().contains(QStringLiteral("确认删除整行图片吗？"))) << topDialogText().toStdString();
    confirmTop();
    EXPECT_EVENTUALLY(result.has_value());
    // The page has closed, but with an invalid QVariant instead of the true that a save gives.
    // This is how the caller can tell a deletion.
    EXPECT_FALSE(result->isValid());
    ASSERT_EQ(PrintModel::instance().templateRows.size(), 2);
    for (const PrintRow &r : PrintModel::instance().templateRows)
        EXPECT_EQ(r.row.rowType, "text");
}

TEST_F(PrintEditImagePageTest, DeletingOneOfSeveralItemsNeedsASelection)
{
    open(nullptr, 0);
    addPicture(pictureFile("a.png", Qt::red));
    addQrCode(QStringLiteral("one"));
    page()->editedRow().row.selectField.reset();
    press("deleteImageButton");
    // Without a selection no confirmation opens and the two items stay; the user gets a toast
    // instead.
    EXPECT_EQ(topRoute(), pageRoute);
    EXPECT_EQ(fields().size(), 2);
    ASSERT_FALSE(seam->toasts.isEmpty());
    EXPECT_EQ(seam->toasts.last().message, "请先点选图片!");
    click(items().at(1));
    EXPECT_EVENTUALLY(page()->editedRow().row.selectField.has_value());
    press("deleteImageButton");
    ASSERT_EQ(fields().size(), 1);
    EXPECT_EQ(fields().at(0).type, "image");
    EXPECT_EQ(page()->editedRow().cells.size(), 1);
    EXPECT_EQ(items().size(), 1);
    // Deleting one of two items leaves a row worth editing, so the page stays open, unlike the
    // deletion of a row's last item.
    EXPECT_FALSE(result.has_value());
}

TEST_F(PrintEditImagePageTest, TheBottomTextDialogSetsTheTextAndItsSize)
{
    open(nullptr, 0);
    addPicture(pictureFile("a.png", Qt::red));
    addQrCode(QStringLiteral("qr"));
    struct Case
    {
        int item;
        QString text;
    };
    // The QR code comes first and the picture second, because the two kinds keep their bottom text
    // in different members of the field.
    for (const Case &c : {Case{1, QStringLiteral("扫码付款")}, Case{0, QStringLiteral("本店招牌")}}) {
        SCOPED_TRACE(c.item);
        click(items().at(c.item));
        // In the second round the selection of the first is still there, so the column has to be
        // checked as well as the presence of a selection.
        EXPECT_EVENTUALLY(page()->editedRow().row.selectField.has_value() &&
                          page()->editedRow().row.selectField->colOrder == c.item);
        press("bottomTextButton");
        EXPECT_EVENTUALLY(topRoute() && topRoute()->findChild<SliderBarVert *>());
        EXPECT_TRUE(topDialogText().contains(QStringLiteral("请输入图片底部文字："))) << topDialogText().toStdString();
        EXPECT_TRUE(topDialogText().contains(QStringLiteral("字体大小")));
        auto *slider = topRoute()->findChild<SliderBarVert *>();
        EXPECT_EQ(slider->divisions(), 24);
        // The second round also starts at 16, so the 30 chosen for the first item is not carried
        // over to the next one.
        EXPECT_DOUBLE_EQ(slider->value(), 16);
        // The size is typed through the slider's own entry, which keeps to 10..30.
        DialogRoute *dialog = topRoute();
        for (const char *typed : {"9", "31", "30"}) {
            click(slider->valueButton());
            EXPECT_EVENTUALLY(topRoute() != dialog);
            answerInput(QString::fromLatin1(typed));
            EXPECT_EVENTUALLY(topRoute() == dialog);
        }
        EXPECT_DOUBLE_EQ(slider->value(), 30);
        // The text is drawn at the chosen size.
        auto *sized = topRoute()->findChild<TextEditor *>(QStringLiteral("bottomTextField"));
        ASSERT_TRUE(sized && sized->field());
        EXPECT_EQ(sized->field()->font().pixelSize(), 30);
        shot(m_window.get(), QStringLiteral("print_edit_image_bottom_text"));
        // The text field may be built on a multi-line or a single-line input, so the keys go to
        // whichever is found.
        auto *field = topRoute()->findChild<QPlainTextEdit *>();
        QWidget *typeInto = field ? static_cast<QWidget *>(field) : topRoute()->findChild<QLineEdit *>();
        ASSERT_TRUE(typeInto);
        typeInto->setFocus();
        typeText(typeInto, c.text);
        confirmTop();
        EXPECT_EVENTUALLY(topRoute() == pageRoute);
        // The chosen text size is stored in the field's weight, whose value after a reset is 16.
        EXPECT_EVENTUALLY_EQ(fields().at(c.item).weight, 30);
    }
    // A QR code's bottom text is its "ex_value"; a picture keeps its source there.
    EXPECT_EQ(fields().at(1).exValue, "扫码付款");
    EXPECT_EQ(fields().at(1).value, "qr");
    EXPECT_EQ(fields().at(0).title, "本店招牌");
    // The picture's text went into its title, so ex_value still equals the source path. Text
    // written there would lose the source that is uploaded later.
    EXPECT_EQ(fields().at(0).exValue, fields().at(0).value);
}

TEST_F(PrintEditImagePageTest, TheAddDialogOffersTheLastQrTextAgain)
{
    open(nullptr, 0);
    addQrCode(QStringLiteral("https://shop.example/last"));
    openAddDialog();
    ASSERT_TRUE(topRoute());
    EXPECT_EQ(topRoute()->findChild<QLineEdit *>()->text(), "https://shop.example/last");
}

TEST_F(PrintEditImagePageTest, SavingRendersTheRowOnceTheSelectionIsGone)
{
    PrintRow &row = templateImageRow(pictureFile("a.png", Qt::red), QStringLiteral("https://shop.example/pay?id=7"));
    open(&row, 3);
    click(items().at(0));
    EXPECT_EVENTUALLY(row.row.selectField.has_value());
    press("alignLeftButton");
    ASSERT_TRUE(row.changed);
    // The clock is taken over before the save starts, so the capture delay cannot run out until
    // advance() is called. That leaves time to look at the state between the cleared selection and
    // the picture.
    ManualClock::install();
    save();
    // The selection border goes first; the picture is taken after the delay.
    EXPECT_EVENTUALLY(!row.row.selectField.has_value());
    QApplication::processEvents();
    EXPECT_EQ(row.row.rowImage, "template/42/old-row.png");
    ASSERT_TRUE(rowWidget());
    // The size is read now because the row widget is gone once the page has closed.
    const QSize rowSize = rowWidget()->size();
    ManualClock::advance(PrintEditImagePage::kCaptureDelayMs);
    EXPECT_EVENTUALLY(result.has_value());
    EXPECT_EQ(*result, QVariant(true));

    ASSERT_TRUE(row.imageBytes);
    const QString path = row.row.rowImage.value_or(QString());
    EXPECT_EQ(QFileInfo(path).absolutePath(), QDir(ENV::tempImageDir).absolutePath());
    // Until the template is saved, the row's image is a full local path while imageFile is the
    // bare file name. The upload later uses that name in the storage key.
    EXPECT_EQ(QFileInfo(path).fileName(), row.imageFile);
    EXPECT_TRUE(!QUuid::fromString(row.imageFile.chopped(4)).isNull()) << row.imageFile.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), *row.imageBytes);
    QImage png;
    ASSERT_TRUE(png.loadFromData(*row.imageBytes, "PNG"));
    // The row is rendered at double scale, so a row 300 by 100 on screen gives a picture of 600 by
    // 200.
    EXPECT_EQ(png.size(), rowSize * 2);
    if (!qEnvironmentVariable("ERP_SHOT_DIR").isEmpty())
        png.save(qEnvironmentVariable("ERP_SHOT_DIR") + QStringLiteral("/print_edit_image_rendered.png"));
    // No selection border: the top edge of the left item is white.
    EXPECT_EQ(png.pixelColor(2, 1), QColor(Qt::white));

    const QImage grey = png.convertToFormat(QImage::Format_Grayscale8);
    // The view refers to the image's own memory, so the grey image has to live until the code is
    // read. QImage pads its lines to multiples of 4 bytes, so the line length is passed along
    // instead of being taken as equal to the width.
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                                int(grey.bytesPerLine()));
    const ZXing::Result read = ZXing::ReadBarcode(view, ZXing::DecodeHints().setFormats(ZXing::BarcodeFormat::QRCode));
    ASSERT_TRUE(read.isValid());
    EXPECT_EQ(QString::fromStdWString(read.text()), QStringLiteral("https://shop.example/pay?id=7"));
    EXPECT_EQ(read.ecLevel(), L"L");
    EXPECT_EQ(PrintModel::instance().templateRows.size(), 3);
}

TEST_F(PrintEditImagePageTest, AnUnchangedRowClosesAtOnceWithoutRendering)
{
    PrintRow &row = templateImageRow(pictureFile("a.png", Qt::red), QStringLiteral("same"));
    // An earlier edit, not saved with the template yet, still has its picture to upload.
    row.changed = true;
    open(&row, 3);
    // Opening clears the flag so that it shows edits made in this session alone. Closing without
    // an edit must set it again, as checked at the end, or the earlier picture would no longer
    // count as waiting for upload.
    EXPECT_FALSE(row.changed);
    ManualClock::install();
    save();
    EXPECT_EVENTUALLY(result.has_value());
    EXPECT_EQ(*result, QVariant(true));
    EXPECT_EQ(row.row.rowImage, "template/42/old-row.png");
    EXPECT_FALSE(row.imageBytes);
    // The list is empty both when the media folder holds no files and when it was never created.
    EXPECT_TRUE(QDir(ENV::tempImageDir).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(row.changed);
}

TEST_F(PrintEditImagePageTest, ARowThatCannotBeCapturedStaysAsItWasAndThePageStillCloses)
{
    for (const bool existing : {true, false}) {
        SCOPED_TRACE(existing ? "existing row" : "new row");
        // The template is built anew in each round, so the second starts from the old picture
        // again and the reference belongs to the current rows.
        PrintRow &row = templateImageRow(pictureFile("a.png", Qt::red), QStringLiteral("kept"));
        open(existing ? &row : nullptr, 3);
        addQrCode(QStringLiteral("https://shop.example/added"));
        ManualClock::install();
        save();
        // The capture widget may be hidden only once the selection is cleared; by then the save
        // has begun and is waiting for its delay.
        EXPECT_EVENTUALLY(visibleChild("imageCapture") != nullptr && !page()->editedRow().row.selectField);
        // What the capture would take is gone from the screen.
        visibleChild("imageCapture")->hide();
        ManualClock::advance(PrintEditImagePage::kCaptureDelayMs);
        EXPECT_EVENTUALLY(result.has_value());
        EXPECT_EQ(*result, QVariant(true));
        ManualClock::uninstall();
        const QList<PrintRow> &rows = PrintModel::instance().templateRows;
        // In the new-row round this also shows that a row without a picture is not added: the
        // template still has its 3 rows.
        ASSERT_EQ(rows.size(), 3);
        EXPECT_EQ(rows.at(1).row.rowImage, "template/42/old-row.png");
        EXPECT_FALSE(rows.at(1).imageBytes);
        EXPECT_TRUE(QDir(ENV::tempImageDir).entryList(QDir::Files).isEmpty());
    }
}

TEST_F(PrintEditImagePageTest, APictureThatCannotBeReadIsToldAndAddsNothing)
{
    open(nullptr, 0);
    const QString broken = m_dir.filePath(QStringLiteral("broken.png"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("no picture in here");
    file.close();
    chosen = broken;
    openAddDialog();
    click(topRoute()->findChild<QWidget *>(QStringLiteral("templatePictureAction")));
    // The count shows that the file dialog really was reached, so the toast comes from reading the
    // broken file and not from an earlier step.
    EXPECT_EVENTUALLY(pickerOpened == 1 && !seam->toasts.isEmpty());
    EXPECT_FALSE(seam->toasts.last().message.isEmpty());
    EXPECT_TRUE(fields().isEmpty());
    EXPECT_FALSE(page()->editedRow().changed);
    EXPECT_TRUE(visibleChild("imagePlaceholder"));
}

TEST_F(PrintEditImagePageTest, ANewRowJoinsTheTemplateAtItsOrderAndItsPicturesAreUploaded)
{
    useTemplate(templateOf(Json{{"id", 7},
                                {"name", "模板"},
                                {"page_width", 80},
                                {"row",
                                 {Json{{"row_type", "text"}, {"row_order", 0}, {"first_row_height", 0}},
                                  Json{{"row_type", "text"}, {"row_order", 1}, {"first_row_height", 0}},
                                  Json{{"row_type", "text"}, {"row_order", 2}, {"first_row_height", 0}}}}}));
    open(nullptr, 1);
    // This page instance captures without a delay, so the test needs no manual clock and can
    // simply wait for the page to close.
    page()->captureDelayMs = 0;
    addPicture(pictureFile("logo.png", Qt::red));
    // The key is noted now because the page, and the row it edits, are gone after the save.
    const QString logoKey = page()->editedRow().cells.at(0)->fileKey;
    addQrCode(QStringLiteral("https://shop.example/new"));
    // A bottom text never takes the place of the picture's source.
    click(items().at(0));
    EXPECT_EVENTUALLY(page()->editedRow().row.selectField && page()->editedRow().row.selectField->colOrder == 0);
    press("bottomTextButton");
    EXPECT_EVENTUALLY(topRoute() && topRoute()->findChild<SliderBarVert *>());
    auto *field = topRoute()->findChild<QPlainTextEdit *>();
    QWidget *typeInto = field ? static_cast<QWidget *>(field) : topRoute()->findChild<QLineEdit *>();
    ASSERT_TRUE(typeInto);
    typeInto->setFocus();
    typeText(typeInto, QStringLiteral("招牌"));
    confirmTop();
    save();
    EXPECT_EVENTUALLY(result.has_value());
    EXPECT_EQ(*result, QVariant(true));

    PrintModel &m = PrintModel::instance();
    ASSERT_EQ(m.templateRows.size(), 4);
    QList<qint64> orders;
    for (const PrintRow &r : m.templateRows)
        orders << r.row.rowOrder.value_or(-1);
    // The new row asked for order 1, so the old rows 1 and 2 move to 2 and 3. A row without an
    // order would show up as -1.
    EXPECT_EQ(orders, (QList<qint64>{0, 1, 2, 3}));
    const PrintRow &added = m.templateRows.at(1);
    EXPECT_EQ(added.row.rowType, "image");
    EXPECT_EQ(added.row.field.size(), 2);
    EXPECT_TRUE(added.imageBytes);
    EXPECT_EQ(m.templateRows.at(2).row.rowOrder, 2);
    const QString rowFile = added.imageFile;

    server.onJson("PUT", "other/template/prt/list", ok());
    // The outer optional tells that saving has finished, the inner one is the code it returned. A
    // finished save without a code would therefore fail the comparison with 0 and not be mistaken
    // for one still running.
    std::optional<std::optional<qint64>> code;
    auto run = [](std::optional<std::optional<qint64>> *out) -> QCoro::Task<void> {
        *out = co_await PrintModel::instance().saveTemplate(QStringLiteral("模板"), {});
    };
    run(&code);
    EXPECT_EVENTUALLY(code.has_value());
    ASSERT_EQ(*code, 0);
    QStringList stored;
    EXPECT_EVENTUALLY(([&] {
        // The condition is evaluated repeatedly while waiting, so the list is emptied first;
        // otherwise the same uploads would be counted again on every pass.
        stored.clear();
        for (const auto &r : server.requests())
            if (r.method == "PUT" && r.path.startsWith("cos/"))
                stored << r.path.mid(4);
        return stored.size() == 2;
    }()));
    // The two uploads may arrive in either order, so both lists are sorted before they are
    // compared.
    stored.sort();
    QStringList expected{QStringLiteral("template/42/") + logoKey, QStringLiteral("template/42/") + rowFile};
    expected.sort();
    EXPECT_EQ(stored, expected) << stored.join(' ').toStdString() << " / " << expected.join(' ').toStdString();
    const Json sentRows = sent("PUT", "other/template/prt/list").last().bodyJson()["row"];
    const Json &logo = sentRows[1]["field"][0];
    // The JSON sent to the server must carry the storage key in place of the local path, which
    // means nothing on another machine.
    EXPECT_EQ(logo["ex_value"], ("template/42/" + logoKey).toStdString());
    EXPECT_EQ(logo["title"], "招牌");
    EXPECT_EQ(sentRows[1]["row_image"], ("template/42/" + rowFile).toStdString());
}

TEST_F(PrintEditImagePageTest, APhoneScanAddsTheCodeItRead)
{
    ENV::desktopMode = false;
    ScriptedCodeScanner scanner;
    scanner.text = QStringLiteral("https://shop.example/scanned");
    PrintRowEditorArgs args{nullptr, nullptr, 0};
    // The page is built directly and not through Routes, so it has no route of its own: topRoute()
    // is null until the add dialog opens and null again when it has closed.
    auto *screen = new PrintEditImagePage(args, m_window.get());
    screen->resize(390, 700);
    screen->show();
    EXPECT_EVENTUALLY(screen->bodyWidth() > 0);
    click(screen->findChild<QWidget *>(QStringLiteral("addImageButton")));
    EXPECT_EVENTUALLY(topRoute() != nullptr);
    const QString text = topDialogText();
    for (const char *label : {"上传图片", "拍照", "扫码获图", "推荐使用"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(label))) << label << " in " << text.toStdString();
    const auto actions = topRoute()->findChildren<QWidget *>(QStringLiteral("templatePictureAction"));
    ASSERT_EQ(actions.size(), 3);
    // The third action is the scan; its text comes from the scripted scanner.
    click(actions.at(2));
    EXPECT_EVENTUALLY(screen->editedRow().row.field.size() == 1);
    const Field &f = screen->editedRow().row.field.at(0);
    EXPECT_EQ(f.type, "qrcode");
    EXPECT_EQ(f.value, "https://shop.example/scanned");
    EXPECT_EQ(f.height, 200);
    EXPECT_EQ(f.width, screen->bodyWidth());
    // A scanned code is left without a style, whereas one typed into the text field on the desktop
    // carries one.
    EXPECT_FALSE(f.style.has_value());
    EXPECT_EQ(topRoute(), nullptr);
    delete screen;
}

TEST_F(PrintEditImagePageTest, LooksLikeAPictureBesideAQrCode)
{
    open(nullptr, 0);
    addPicture(pictureFile("logo.png", QColor(0x3A, 0x7B, 0xD5), QSize(300, 120)));
    addQrCode(QStringLiteral("https://shop.example/pay"));
    click(items().at(0));
    EXPECT_EVENTUALLY(page()->editedRow().row.selectField && page()->editedRow().row.selectField->colOrder == 0);
    QApplication::processEvents();
    ASSERT_EQ(items().size(), 2);
    // The two items together fill the body width exactly, so there is neither a gap nor an overlap
    // between them.
    EXPECT_EQ(items().at(0)->width() + items().at(1)->width(), page()->bodyWidth());
    shot(page(), QStringLiteral("print_edit_image_page"));
}

} // namespace
