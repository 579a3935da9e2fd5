#include "print/label_template_page.h"

#include "forms/bill/common/screen_fixture.h"
#include "model/firm.h"
#include "network/server_area.h"
#include "support/object_store_standin.h"
#include "support/slider_drag.h"
#include "util/session.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/click_item.h"
#include "widgets/editor/text_editor.h"
#include "widgets/list/list_sheet.h"
#include "widgets/media/media_picker.h"
#include "widgets/picture_test_support.h"
#include "widgets/slider/slider_bar.h"
#include "widgets/slider/slider_bar_vert.h"
#include "widgets/switch/f_switch.h"
#include "widgets/switch/item_switch.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSlider>

#include <cmath>

namespace {

using Field = LabelTemplateDataFields;

// Every element starts at (2, 2) with a size of 1 by 1 unless told otherwise. Tests overwrite the
// size where the type needs another one.
Field element(const char *type, int x = 2, int y = 2)
{
    Field f;
    f.type = QString::fromLatin1(type);
    f.x = x;
    f.y = y;
    f.width = 1;
    f.height = 1;
    return f;
}

// The id 7 makes this a template that is already stored: it is sent back in the body of the save,
// and elements added in the editor take it as their templateId.
LabelTemplateData labelOf(qint64 width, qint64 height, QList<Field> fields = {})
{
    LabelTemplateData t;
    t.width = width;
    t.height = height;
    t.gap = 2;
    t.id = 7;
    t.name = QStringLiteral("标准");
    t.fields = std::move(fields);
    return t;
}

TEST(LabelCanvasGeometry, CanvasFitsTheBody)
{
    struct Case
    {
        const char *name;
        qint64 w, h;
        double tempWidth, tempHeight, scale;
    } cases[] = {
        {"wide label fills the width less 45", 40, 30, 755, 566.25, 18.875},
        {"tall label is capped at two thirds of the height", 30, 50, 235, 400, 8},
        {"square label takes the wide rule", 40, 40, 755, 755, 18.875},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const LabelCanvasSize s = labelCanvasSize(800, 600, c.w, c.h);
        EXPECT_DOUBLE_EQ(s.tempWidth, c.tempWidth);
        EXPECT_DOUBLE_EQ(s.tempHeight, c.tempHeight);
        EXPECT_DOUBLE_EQ(s.scale, c.scale);
    }
}

TEST(LabelCanvasGeometry, DropsRoundAndStayOnTheLabel)
{
    const double scale = 10;
    struct Case
    {
        double mmX, mmY;
        int x, y;
    } cases[] = {
        {38, 28, 38, 28},   // inside: kept
        {39, 29, 20, 15},   // past the size less 2: the middle
        {-1, -3, 0, 0},     // left of or above the label: 0
        {2.5, 3.5, 3, 4},   // halves away from zero
        {-0.5, 0.49, 0, 0}, // -0.5 rounds to -1, then 0
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mmX);
        EXPECT_EQ(labelDropPosition(QPointF(c.mmX * scale, c.mmY * scale), scale, 40, 30), QPoint(c.x, c.y));
    }
}

TEST(LabelCanvasGeometry, SliderTopBelowBottomTakesTheBottom)
{
    // The first argument is the bottom of the range. A label 3 mm high would give a slider from 4
    // to 3, so its top becomes 4 and the range shrinks to a single value.
    EXPECT_DOUBLE_EQ(labelSliderRange(4, 3).max, 4);
    EXPECT_DOUBLE_EQ(labelSliderRange(4, 30).max, 30);
}

// The editor floating over a desktop window against the stand-in: a firm with the id 123 and one
// price level, the catalogue of two server fields, and pictures picked through the file dialog.
class LabelTemplatePageTest : public BillScreenFixture
{
protected:
    void SetUp() override
    {
        BillScreenFixture::SetUp();
        // Leaves room for the editor, which open() asks for at 800 by 820.
        root()->resize(1000, 900);
        Session s = session();
        // The firm's id is part of the keys of its stored pictures, which is why the tests below
        // use "template/123/".
        s.firmId = 123;
        setSession(std::move(s));
        PriceLevelData level;
        level.id = 5;
        level.name = QStringLiteral("批发价");
        Firm::priceLevelList = {level};
        server.onJson("GET", "other/template/label/field",
                      ok(Json::array({Json{{"title", "品名"}, {"entity", "name"}},
                                      Json{{"title", "条码"}, {"entity", "barcode"}}})));
        // Stands in for the system's file dialog. `picked` is read when the dialog would open, so
        // a test can set it at any time before; left empty, it acts like a cancelled dialog.
        fileDialogSeam().openFiles = [this](QString, QString, bool) -> QCoro::Task<QStringList> {
            co_return picked.isEmpty() ? QStringList() : QStringList{picked};
        };
    }

    void TearDown() override
    {
        // The seam is global and its lambda holds this fixture's pointer, so it must be emptied
        // before the fixture goes away.
        fileDialogSeam() = FileDialogSeam{};
        Session s = session();
        s.firmId.reset();
        setSession(std::move(s));
        BillScreenFixture::TearDown();
    }

    void open(const LabelTemplateData &t, LabelGoods goods = {})
    {
        // The editor gets this very object, not a copy, and the tests read its changes through the
        // same pointer. The caller's `t` stays as it was.
        tmpl = std::make_shared<LabelTemplateData>(t);
        // The fixture is passed as a parameter because `run` is gone when open() returns, while
        // the coroutine goes on until the editor closes. Only parameters live on in its frame.
        auto run = [](LabelTemplatePageTest *self, LabelTemplatePage::Args args) -> QCoro::Task<void> {
            self->result = co_await Routes::inst().to<LabelTemplatePage>(args, {.height = 820, .width = 800});
            // Set after the result, so a test that waits for `closed` can read `result` straight
            // away.
            self->closed = true;
        };
        run(this, {tmpl, std::move(goods)});
        // A canvas wider than 100 px shows that the layout has run, and the number of element
        // widgets that the template has been drawn. Positions read earlier would be of no use.
        EXPECT_EVENTUALLY(page() && page()->canvas() && page()->canvas()->width() > 100 &&
                          page()->elementWidgets().size() == t.fields.size());
        settle();
    }

    // Several rounds, since handling one event may post others, such as layout and repaint
    // requests.
    static void settle()
    {
        for (int i = 0; i < 4; ++i)
            QApplication::processEvents();
    }

    LabelTemplatePage *page() const { return find<LabelTemplatePage>(QStringLiteral("LabelTemplatePage")); }

    // The widget of a name shown last anywhere (dialogs and sheets are windows of their own).
    static QWidget *anyShown(const QString &name)
    {
        QWidget *last = nullptr;
        for (QWidget *w : QApplication::allWidgets())
            if (w->objectName() == name && w->isVisible())
                last = w;
        return last;
    }
    // In the order of QApplication::allWidgets(), which says nothing about places on screen. Sort
    // the result before relying on its order.
    static QList<QWidget *> allShown(const QString &name)
    {
        QList<QWidget *> out;
        for (QWidget *w : QApplication::allWidgets())
            if (w->objectName() == name && w->isVisible())
                out << w;
        return out;
    }
    static void press(const QString &name)
    {
        QWidget *w = nullptr;
        // The lookup is part of the condition, so it runs again at each check and finds a widget
        // that appears only after a sheet has opened.
        EXPECT_EVENTUALLY((w = anyShown(name)) != nullptr);
        click(w);
        settle();
    }
    static void pressText(const QString &name, const QString &text)
    {
        QPushButton *hit = nullptr;
        // The lambda is called on the spot and searches anew at each check, because several
        // widgets share one object name and only their text tells them apart.
        EXPECT_EVENTUALLY([&] {
            for (QWidget *w : allShown(name))
                if (auto *b = qobject_cast<QPushButton *>(w); b && b->text() == text)
                    hit = b;
            return hit != nullptr;
        }());
        click(hit);
        settle();
    }
    // Types into the input dialog on top and confirms it.
    static void answerInput(const QString &text)
    {
        TextEditor *field = nullptr;
        EXPECT_EVENTUALLY((field = qobject_cast<TextEditor *>(anyShown(QStringLiteral("inputField")))) != nullptr);
        ASSERT_NE(field, nullptr);
        // The dialog may open with the present value in it, so that is cleared first. With an
        // empty `text` the dialog is then confirmed empty, which some tests need.
        QTest::keyClick(field->field(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field->field(), Qt::Key_Backspace);
        typeText(field->field(), text);
        QTest::keyClick(field->field(), Qt::Key_Return);
        // Compares with the old field instead of waiting for none, so it also ends when another
        // input dialog has taken its place.
        EXPECT_EVENTUALLY(anyShown(QStringLiteral("inputField")) != field);
        settle();
    }

    // Closes the route opened last and no other. The editor is itself a route, so one call too
    // many would close the editor.
    static void dismissSheet()
    {
        const auto routes = DialogRoute::openRoutes();
        if (!routes.isEmpty())
            routes.last()->close();
        settle();
    }

    // The stand-in also plays the object store, for the pictures a save stores.
    void serveStore()
    {
        serveObjectStore(server, m_signKey);
        ServerArea::list()[0].cosUrl = server.root(QStringLiteral("cos"));
        ServerArea::changeArea(ServerArea::list()[0]);
        // The base URL is set last, so it holds whatever changing the area does to it.
        http().setBaseUrl(server.root(QStringLiteral("globle_zone/v1/")));
    }

    // The requests of a save in their order, those to the store shortened to "cos"; the field
    // catalogue and pictures fetched to be shown are left out.
    QStringList storeOrder() const
    {
        QStringList out;
        for (const auto &r : server.requests()) {
            // GET requests are dropped except those below other/cos, so the request for signatures
            // stays in the list while loads made just for showing are left out.
            const bool shown = r.method == QLatin1String("GET") && !r.path.startsWith(QLatin1String("other/cos"));
            if (shown)
                continue;
            // The path in the store ends in a new key at each upload, so it is cut down to "cos"
            // to have something fixed to compare with.
            out << r.method + ' ' + (r.path.startsWith(QLatin1String("cos/")) ? QStringLiteral("cos") : r.path);
        }
        return out;
    }

    void save()
    {
        QAbstractButton *button = nullptr;
        for (QAbstractButton *b : page()->appBar()->findChildren<QAbstractButton *>())
            if (b->text() == QStringLiteral("保存"))
                button = b;
        click(button);
    }

    // Null when the index is past the last element. The widgets are in the order of the template's
    // fields, so the same index serves for both.
    QWidget *item(int index) const
    {
        const QList<QWidget *> items = page()->elementWidgets();
        return index < items.size() ? items[index] : nullptr;
    }

    // Presses element index, drags it so that its corner lands mm millimetres from the canvas's
    // corner, and lets it go, with real mouse events.
    void dragTo(int index, QPointF mm)
    {
        QWidget *w = item(index);
        ASSERT_NE(w, nullptr);
        const double scale = page()->canvasSize().scale;
        const QPoint grab(3, 3);
        // The grab point is added to the target, since the mouse holds the element 3 px inside its
        // corner. At a scale of 10, for example, 38 mm needs the mouse at 383 px from the canvas's
        // corner for the element to land at 380.
        const QPoint target =
            page()->canvas()->mapTo(page(), QPoint(0, 0)) + QPointF(mm.x() * scale, mm.y() * scale).toPoint() + grab;
        // Through the window, as the system hands a user's drag over.
        QWidget *top = page()->window();
        QWindow *window = top->windowHandle();
        ASSERT_NE(window, nullptr);
        const QPoint start = w->mapTo(top, grab);
        const QPoint end = page()->mapTo(top, target);
        QTest::mousePress(window, Qt::LeftButton, {}, start);
        // A short move comes before the long one, so the element sees a drag in steps and not just
        // one jump from press to release.
        QTest::mouseMove(window, start + QPoint(8, 8));
        QTest::mouseMove(window, end);
        QTest::mouseRelease(window, Qt::LeftButton, {}, end);
        settle();
    }

    // For an element that isn't selected yet: a second click on a selected field opens its prefix
    // dialog instead.
    void selectAt(int index)
    {
        click(item(index));
        settle();
        EXPECT_EVENTUALLY(page()->selectedIndex() == index && page()->panel());
    }

    void shotPage(const QString &name)
    {
        settle();
        saveShot(*page()->window(), name);
    }

    // Shared with the open editor, so it shows edits before a save.
    std::shared_ptr<LabelTemplateData> tmpl;
    QVariant result;
    bool closed = false;
    // Path the file dialog gives back; while it is empty, the dialog counts as cancelled.
    QString picked;
};

TEST_F(LabelTemplatePageTest, CanvasFollowsTheBodyAndTheSizeDialogs)
{
    open(labelOf(40, 30));
    QWidget *body = page()->findChild<QWidget *>(QStringLiteral("labelEditorBody"));
    ASSERT_NE(body, nullptr);
    // Worked out from the body's real size, so the test doesn't depend on how much room the bars
    // and the frame take.
    const LabelCanvasSize expected = labelCanvasSize(body->width(), body->height(), 40, 30);
    EXPECT_DOUBLE_EQ(page()->canvasSize().scale, expected.scale);
    EXPECT_EQ(page()->canvas()->width(), qRound(expected.tempWidth));
    EXPECT_EQ(page()->nameEditor()->text(), QStringLiteral("标准"));

    // Below 1 mm is refused with a message; a whole number is taken and the canvas redrawn.
    press(QStringLiteral("labelWidthCaption"));
    answerInput(QStringLiteral("0"));
    EXPECT_EQ(tmpl->width, 40);
    EXPECT_TRUE(toastTexts().contains(QStringLiteral("标签尺寸不能小于1毫米")));
    press(QStringLiteral("labelHeightCaption"));
    answerInput(QStringLiteral("50"));
    EXPECT_EQ(tmpl->height, 50);
    // Going from 40*30 to 40*50 turns a wide label into a tall one, so another rule of
    // labelCanvasSize sets the scale.
    EXPECT_EVENTUALLY(page()->canvasSize().scale == labelCanvasSize(body->width(), body->height(), 40, 50).scale);
    press(QStringLiteral("labelGapCaption"));
    // The gap may be 0, unlike the width above, which refuses the same input and keeps its 40.
    answerInput(QStringLiteral("0"));
    EXPECT_EQ(tmpl->gap, 0);
}

TEST_F(LabelTemplatePageTest, DraggedElementsLandInWholeMillimetres)
{
    open(labelOf(40, 30, {element("text"), element("barcode")}));
    tmpl->fields[0].value = QStringLiteral("ABC");
    struct Case
    {
        QPointF mm;
        int x, y;
    } cases[] = {{{38, 5}, 38, 5}, {{39, 29}, 20, 15}, {{-1, -1}, 0, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mm.x());
        dragTo(1, c.mm);
        EXPECT_EVENTUALLY(tmpl->fields[1].x == c.x && tmpl->fields[1].y == c.y);
    }
    EXPECT_EQ(tmpl->fields[0].x, 2);
    // A drag is no tap: nothing got selected.
    EXPECT_EQ(page()->selectedIndex(), -1);

    // A tap selects; a tap on an empty place of the canvas clears it.
    selectAt(0);
    EXPECT_TRUE(anyShown(QStringLiteral("labelDeleteButton")));
    // Five pixels in from the bottom right corner, far from both elements, which are near the top
    // left by now.
    QTest::mouseClick(page()->canvas(), Qt::LeftButton, {},
                      QPoint(page()->canvas()->width() - 5, page()->canvas()->height() - 5));
    EXPECT_EVENTUALLY(page()->selectedIndex() == -1 && !page()->panel());
}

TEST_F(LabelTemplatePageTest, AddSheetBuildsElements)
{
    LabelGoods goods;
    goods.photo = QStringLiteral("goods/1/a.jpg");
    open(labelOf(40, 30), goods);

    // Each catalogue item once, however often the sheet opens: two from the server, the price
    // level, the photo and the three custom fields.
    for (int round = 0; round < 2; ++round) {
        press(QStringLiteral("labelAddButton"));
        EXPECT_EVENTUALLY(allShown(QStringLiteral("catalogueItem")).size() == 7);
        if (round == 0) {
            shotPage(QStringLiteral("editor_add_sheet"));
            dismissSheet();
        }
    }
    // The catalogue is fetched at each opening, two so far, yet its items must not pile up: the
    // second round shows 7 again and not 14.
    EXPECT_EQ(int(startedTo(QStringLiteral("other/template/label/field"))), 2);
    QList<QWidget *> cells = allShown(QStringLiteral("catalogueItem"));
    // The cells come in no useful order, so they are sorted by row and then by column to read as
    // they do on screen.
    std::sort(cells.begin(), cells.end(),
              [](QWidget *a, QWidget *b) { return std::pair(a->y(), a->x()) < std::pair(b->y(), b->x()); });
    QStringList titles;
    for (QWidget *w : cells)
        titles << qobject_cast<QPushButton *>(w)->text();
    EXPECT_EQ(titles, (QStringList{"品名", "条码", "批发价", "商品图片", "单据自定义1", "单据自定义2", "单据自定义3"}));
    // The sheet of the second round is still open here, so the add button isn't pressed again.
    pressText(QStringLiteral("catalogueItem"), QStringLiteral("批发价"));
    EXPECT_EVENTUALLY(tmpl->fields.size() == 1);

    press(QStringLiteral("labelAddButton"));
    pressText(QStringLiteral("catalogueItem"), QStringLiteral("商品图片"));
    EXPECT_EVENTUALLY(tmpl->fields.size() == 2);

    press(QStringLiteral("labelAddButton"));
    press(QStringLiteral("addBarcode"));
    press(QStringLiteral("barcodeSource_code"));
    EXPECT_EVENTUALLY(tmpl->fields.size() == 3);

    press(QStringLiteral("labelAddButton"));
    press(QStringLiteral("addQrCode"));
    press(QStringLiteral("qrChooseFields"));
    // Two fields make one code: their titles are joined with a space and their entities with a
    // comma, both in the order chosen.
    pressText(QStringLiteral("qrField"), QStringLiteral("品名"));
    pressText(QStringLiteral("qrField"), QStringLiteral("条码"));
    press(QStringLiteral("qrFieldsSave"));
    EXPECT_EVENTUALLY(tmpl->fields.size() == 4);

    // The scan gives nothing on the desktop, so the text is asked for.
    press(QStringLiteral("labelAddButton"));
    press(QStringLiteral("addQrCode"));
    press(QStringLiteral("qrScanOrType"));
    answerInput(QStringLiteral("https://a.b"));
    EXPECT_EVENTUALLY(tmpl->fields.size() == 5);

    // An empty text creates nothing and leaves the sheet open.
    press(QStringLiteral("labelAddButton"));
    press(QStringLiteral("addText"));
    answerInput(QString());
    EXPECT_EQ(tmpl->fields.size(), 5);
    // Pressed without opening the sheet again, which proves that the empty text left it open.
    press(QStringLiteral("addText"));
    answerInput(QStringLiteral("Hi"));
    EXPECT_EVENTUALLY(tmpl->fields.size() == 6);

    // A null entity or exValue means that the optional must be unset, which is not the same as an
    // empty string.
    struct Want
    {
        const char *type, *title, *value, *entity, *fieldTitle, *exValue;
        double width, height;
    } want[] = {
        {"field", "批发价：", "", "priceType", "批发价", "5", 1, 1},
        {"image", "商品图片：", "goods/1/a.jpg", "photo", "商品图片", "photo", 10, 10},
        {"barcode", "", "---------", "code", "", nullptr, 0, 10},
        {"qrcode", "品名 条码", "", "name,barcode", "", nullptr, 20, 10},
        {"qrcode", "https://a.b", "https://a.b", nullptr, "", nullptr, 20, 10},
        {"text", "", "Hi", nullptr, "", nullptr, 1, 1},
    };
    ASSERT_EQ(tmpl->fields.size(), 6);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const Field &f = tmpl->fields[i];
        const Want &w = want[i];
        EXPECT_EQ(f.type, QString::fromUtf8(w.type));
        EXPECT_EQ(f.title, QString::fromUtf8(w.title));
        EXPECT_EQ(f.value, QString::fromUtf8(w.value));
        EXPECT_EQ(f.entity, w.entity ? std::optional<QString>(QString::fromUtf8(w.entity)) : std::nullopt);
        EXPECT_EQ(f.fieldTitle, QString::fromUtf8(w.fieldTitle));
        EXPECT_EQ(f.exValue, w.exValue ? std::optional<QString>(QString::fromUtf8(w.exValue)) : std::nullopt);
        EXPECT_EQ(f.width, w.width);
        EXPECT_EQ(f.height, w.height);
        EXPECT_EQ(f.x, 2);
        EXPECT_EQ(f.y, 2);
        EXPECT_EQ(f.templateId, std::optional<qint64>(7));
    }
    // The one created last is selected.
    EXPECT_EQ(page()->selectedIndex(), 5);
    EXPECT_EQ(page()->elementWidgets().size(), 6);
}

TEST_F(LabelTemplatePageTest, QrCodeTakesAtMostFiveFieldsAndDismissedDialogsCreateNothing)
{
    Json six = Json::array();
    // One field more than a code may hold, so the sixth choice meets the limit.
    for (const char *e : {"name", "code", "barcode", "spec_name", "color_name", "size_name"})
        six.push_back(Json{{"title", e}, {"entity", e}});
    // Takes the place of the two-field answer from SetUp, and must do so before the add sheet asks
    // for the catalogue.
    server.onJson("GET", "other/template/label/field", ok(six));
    open(labelOf(40, 30));

    // Dismissed source dialogs add nothing (the editor's own window is a route too).
    const qsizetype routes = DialogRoute::openRoutes().size();
    for (const char *button : {"addBarcode", "addQrCode"}) {
        press(QStringLiteral("labelAddButton"));
        press(QString::fromLatin1(button));
        EXPECT_EVENTUALLY(anyShown(QStringLiteral("customDialog")) != nullptr);
        dismissSheet(); // the dialog
        dismissSheet(); // the add sheet
        EXPECT_EVENTUALLY(DialogRoute::openRoutes().size() == routes);
    }
    EXPECT_TRUE(tmpl->fields.isEmpty());

    press(QStringLiteral("labelAddButton"));
    press(QStringLiteral("addQrCode"));
    press(QStringLiteral("qrChooseFields"));
    // size_name is chosen first though the catalogue has it last, so the result shows whether the
    // order of choosing is kept. color_name comes sixth and is turned down with a message.
    for (const char *title : {"size_name", "name", "code", "barcode", "spec_name", "color_name"})
        pressText(QStringLiteral("qrField"), QString::fromLatin1(title));
    EXPECT_TRUE(toastTexts().contains(QStringLiteral("最多选择5个字段")));
    // Unchoosing one frees a place.
    pressText(QStringLiteral("qrField"), QStringLiteral("code"));
    pressText(QStringLiteral("qrField"), QStringLiteral("color_name"));
    press(QStringLiteral("qrFieldsSave"));
    EXPECT_EVENTUALLY(tmpl->fields.size() == 1);
    // With code taken out, the others close up and color_name goes to the end: the order is that
    // of choosing, not that of the catalogue.
    EXPECT_EQ(tmpl->fields[0].title, QStringLiteral("size_name name barcode spec_name color_name"));
    EXPECT_EQ(tmpl->fields[0].entity,
              std::optional<QString>(QStringLiteral("size_name,name,barcode,spec_name,color_name")));
}

// A picked picture is stored under a new key before the template names it; the element takes the
// key only once the template is saved, so a refused save can be tried again with the same file,
// and its fresh upload is taken away again.
TEST_F(LabelTemplatePageTest, SaveStoresPicturesFirstAndGivesThemTheirKeysOnlyOnSuccess)
{
    serveStore();
    picked = QDir::temp().filePath(QStringLiteral("h2_logo.png"));
    QImage(8, 8, QImage::Format_RGB32).save(picked);
    // This picture already has a key in the store. It must go through the save unchanged, and
    // there must be no upload for it.
    Field stored = element("image");
    stored.value = QStringLiteral("template/123/old.png");
    open(labelOf(40, 30, {stored}));
    press(QStringLiteral("labelAddButton"));
    press(QStringLiteral("addImage"));
    EXPECT_EVENTUALLY(tmpl->fields.size() == 2);
    EXPECT_EQ(tmpl->fields[1].value, picked);
    // Unlike the elements created in the other adding test, an added picture isn't selected.
    EXPECT_EQ(page()->selectedIndex(), -1);
    page()->nameEditor()->setText(QStringLiteral("新名"));

    server.onJson("PUT", "other/template/label/list", Json{{"retCode", -1}, {"msg", "不行"}});
    save();
    EXPECT_EVENTUALLY(server.bodiesTo("PUT", "other/template/label/list").size() == 1);
    // The message alone isn't the end of the save. Waiting until saving() is false lets the test
    // read the finished list of requests and save again.
    EXPECT_EVENTUALLY(toastTexts().contains(QStringLiteral("不行")) && !page()->saving());
    // The key is the firm's folder, 36 characters of lower-case hex digits and hyphens, and the
    // ending of the picked file.
    const QRegularExpression key(QStringLiteral("^template/123/[0-9a-f-]{36}\\.png$"));
    const Json failed = server.bodiesTo("PUT", "other/template/label/list")[0];
    const QString refusedKey = QString::fromStdString(failed["fields"][1]["value"].get<std::string>());
    EXPECT_TRUE(key.match(refusedKey).hasMatch()) << refusedKey.toStdString();
    EXPECT_EQ(failed["fields"][0]["value"], "template/123/old.png");
    EXPECT_EQ(failed["name"], "新名");
    EXPECT_EQ(failed["id"], 7);
    // First the signature, then the upload, then the template. As the template is refused, the
    // DELETE takes away the picture that nothing refers to.
    EXPECT_EQ(storeOrder(), (QStringList{"GET other/cos/sign_list", "PUT cos", "PUT other/template/label/list",
                                         "DELETE other/cos/delete"}));
    EXPECT_EQ(server.bodiesTo("DELETE", "other/cos/delete")[0], (Json{{"cos_name_list", {refusedKey.toStdString()}}}));
    // The element still has the local path. Had it taken the refused key, the next save would name
    // a picture that was deleted.
    EXPECT_EQ(tmpl->fields[1].value, picked);
    EXPECT_FALSE(closed);

    // Clears the first attempt, so that storeOrder() below lists the second one alone.
    server.clearRequests();
    server.onJson("PUT", "other/template/label/list", ok());
    save();
    EXPECT_EVENTUALLY(closed);
    EXPECT_EQ(result, QVariant(true));
    EXPECT_TRUE(key.match(tmpl->fields[1].value).hasMatch()) << tmpl->fields[1].value.toStdString();
    // Every attempt uploads under a new key, so a key whose picture was deleted isn't used again.
    EXPECT_NE(tmpl->fields[1].value, refusedKey);
    EXPECT_TRUE(toastTexts().contains(QStringLiteral("模板保存成功!")));
    EXPECT_EQ(storeOrder(), (QStringList{"GET other/cos/sign_list", "PUT cos", "PUT other/template/label/list"}));
    // The key written into the element must be the one the file was uploaded to, and just once.
    EXPECT_EQ(server.requestsTo(QStringLiteral("cos/") + tmpl->fields[1].value).size(), 1);
    QFile::remove(picked);
}

// Deleting an element takes only the firm's own stored picture away, and only once the template
// was saved without it: left unsaved, the stored template still shows it.
TEST_F(LabelTemplatePageTest, DeleteRemovesOnlyTheFirmsStoredPicturesAfterTheSave)
{
    serveStore();
    Field own = element("image");
    own.value = QStringLiteral("template/123/a.png");
    // A picture outside the firm's own folder may serve other templates too, so its key must not
    // appear in the DELETE.
    Field shipped = element("image", 10, 10);
    shipped.value = QStringLiteral("sys/template/b.png");
    open(labelOf(40, 30, {own, shipped, element("text", 20, 20)}));
    for (const char *value : {"sys/template/b.png", "template/123/a.png"}) {
        SCOPED_TRACE(value);
        // The index is looked up by value in each round, because deleting an element moves the
        // ones after it.
        const qsizetype index = std::find_if(tmpl->fields.cbegin(), tmpl->fields.cend(),
                                             [&](const Field &f) { return f.value == QString::fromUtf8(value); }) -
                                tmpl->fields.cbegin();
        selectAt(int(index));
        press(QStringLiteral("labelDeleteButton"));
        EXPECT_EVENTUALLY(page()->selectedIndex() == -1 && !page()->panel());
    }
    EXPECT_EQ(tmpl->fields.size(), 1);
    EXPECT_TRUE(server.bodiesTo("DELETE", "other/cos/delete").isEmpty()) << "the stored template still names it";

    server.onJson("PUT", "other/template/label/list", ok());
    save();
    EXPECT_EVENTUALLY(closed);
    // The DELETE comes after the PUT: before that, the stored template still names the picture. No
    // signature is asked for, since there is nothing to upload.
    EXPECT_EQ(storeOrder(), (QStringList{"PUT other/template/label/list", "DELETE other/cos/delete"}));
    EXPECT_EQ(server.bodiesTo("DELETE", "other/cos/delete")[0], (Json{{"cos_name_list", {"template/123/a.png"}}}));
}

TEST_F(LabelTemplatePageTest, TextPanelChangesTheElement)
{
    // It starts at x 12 and with wrap 2, so the steps below can show that full width moves it to 0
    // and that the wrap button changes wrap to 1.
    Field field = element("field", 12, 3);
    field.title = QStringLiteral("价格：");
    field.fieldTitle = QStringLiteral("价格");
    field.wrap = 2;
    Field text = element("text", 2, 10);
    text.value = QStringLiteral("Sale");
    open(labelOf(40, 30, {field, text}));
    selectAt(0);
    shotPage(QStringLiteral("editor_text_selected"));

    // Typed factors: outside 0.5 to 3.0 ignored, inside taken.
    auto *slider = qobject_cast<SliderBarVert *>(anyShown(QStringLiteral("textWidthSlider")));
    ASSERT_NE(slider, nullptr);
    // 3.5 comes first and must leave no trace, then 2.4 is taken. The dialog closes in both cases,
    // as answerInput() waits for that.
    for (const char *typed : {"3.5", "2.4"}) {
        click(slider->valueButton());
        answerInput(QString::fromLatin1(typed));
    }
    EXPECT_DOUBLE_EQ(tmpl->fields[0].width, 2.4);

    // The steps build on each other: each row gives the whole state after its button and those
    // before it. Free position, for one, turns spaceBetween off but leaves x at 0, not at the 12
    // it had at first.
    struct Step
    {
        const char *button;
        int spaceBetween, x, wrap, align;
    } steps[] = {{"fullWidthButton", 1, 0, 2, 0},
                 {"freePositionButton", 0, 0, 2, 0},
                 {"wrapButton", 0, 0, 1, 0},
                 {"alignRightButton", 0, 0, 1, 2}};
    for (const Step &s : steps) {
        SCOPED_TRACE(s.button);
        press(QString::fromLatin1(s.button));
        const Field &f = tmpl->fields[0];
        EXPECT_EQ(f.spaceBetween, s.spaceBetween);
        EXPECT_EQ(f.x, s.x);
        EXPECT_EQ(f.wrap, s.wrap);
        EXPECT_EQ(f.align, s.align);
    }

    // The prefix dialog confirmed empty empties the prefix.
    press(QStringLiteral("prefixButton"));
    answerInput(QString());
    EXPECT_EQ(tmpl->fields[0].title, QString());

    // The data chooser turns a text into a field titled without the add sheet's colon.
    selectAt(1);
    press(QStringLiteral("dataButton"));
    QWidget *choice = nullptr;
    // The choices come with the server's catalogue, so they are searched for again until the right
    // label is shown.
    EXPECT_EVENTUALLY([&] {
        for (QWidget *w : allShown(QStringLiteral("dataChoice")))
            if (qobject_cast<QLabel *>(w)->text() == QStringLiteral("品名"))
                choice = w;
        return choice != nullptr;
    }());
    click(choice);
    EXPECT_EVENTUALLY(tmpl->fields[1].type == QStringLiteral("field"));
    EXPECT_EQ(tmpl->fields[1].title, QStringLiteral("品名"));
    EXPECT_EQ(tmpl->fields[1].fieldTitle, QStringLiteral("品名"));
    EXPECT_EQ(tmpl->fields[1].entity, std::optional<QString>(QStringLiteral("name")));

    // A second tap on a selected field opens the prefix dialog.
    click(item(1));
    answerInput(QStringLiteral("名："));
    EXPECT_EQ(tmpl->fields[1].title, QStringLiteral("名："));
}

TEST_F(LabelTemplatePageTest, BarcodeAndQrPanels)
{
    Field barcode = element("barcode");
    barcode.width = 0;
    barcode.height = 10;
    Field qr = element("qrcode", 20, 2);
    qr.value = QStringLiteral("old");
    qr.width = 20;
    Field image = element("image", 30, 1);
    image.value = QStringLiteral("template/123/old.png");
    image.width = 10;
    // A label lower than the barcode height slider's least value.
    open(labelOf(40, 3, {barcode, qr, image}));
    selectAt(0);
    shotPage(QStringLiteral("editor_barcode_selected"));

    auto *width = qobject_cast<SliderBar *>(anyShown(QStringLiteral("barcodeWidthSlider")));
    auto *height = qobject_cast<SliderBar *>(anyShown(QStringLiteral("barcodeHeightSlider")));
    ASSERT_TRUE(width && height);
    // The stored width is 0, and the slider shows 28 for it. Five steps to the right make 28 + 5 =
    // 33, and only then is a width written to the element.
    EXPECT_EQ(width->valueText(), QStringLiteral("28"));
    EXPECT_EQ(height->valueText(), QStringLiteral("4"));
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(width->slider(), Qt::Key_Right);
    EXPECT_EQ(tmpl->fields[0].width, 33);

    click(qobject_cast<ItemSwitch *>(anyShown(QStringLiteral("barcodeTextSwitch")))->fswitch());
    // For a barcode, the switch for the text is stored in `bold`.
    EXPECT_EQ(tmpl->fields[0].bold, 1);

    // The type is chosen from a sheet; the row shows it.
    click(qobject_cast<ClickItem *>(anyShown(QStringLiteral("barcodeTypeRow")))->valueArea());
    ShowListWidget *sheet = nullptr;
    EXPECT_EVENTUALLY([&] {
        // The sheet is recognised by its six items, so this number has to follow the list of
        // barcode types.
        for (QWidget *w : QApplication::allWidgets())
            if (auto *l = qobject_cast<ShowListWidget *>(w); l && l->isVisible() && l->items().size() == 6)
                sheet = l;
        return sheet != nullptr;
    }());
    ASSERT_NE(sheet, nullptr);
    click(sheet->items()[1]);
    EXPECT_EVENTUALLY(tmpl->fields[0].exValue == std::optional<QString>(QStringLiteral("EAN13")));

    // On the desktop the scan gives the empty text, which is taken.
    selectAt(1);
    click(qobject_cast<ClickItem *>(anyShown(QStringLiteral("scanRow")))->valueArea());
    // The value was "old", so finding it empty proves that the scan's answer was taken. An empty
    // text in the add sheet, by contrast, creates nothing.
    EXPECT_EVENTUALLY(tmpl->fields[1].value.isEmpty());

    // The upload row gives the image the picked file, stored only at the next save.
    QTemporaryDir pickDir;
    ASSERT_TRUE(pickDir.isValid());
    picked = pickDir.filePath(QStringLiteral("pick.png"));
    QImage(4, 4, QImage::Format_RGB32).save(picked);
    selectAt(2);
    click(qobject_cast<ClickItem *>(anyShown(QStringLiteral("uploadRow")))->valueArea());
    EXPECT_EVENTUALLY(tmpl->fields[2].value == picked);
    // Replacing the picture sends no DELETE for the old key: until a save, the stored template
    // still refers to it.
    EXPECT_EQ(startedTo(QStringLiteral("other/cos/delete")), 0);
    QFile::remove(picked);
}

} // namespace

namespace {

// The phone layout: the editor is a page of its own with its title bar, the canvas fitted to
// the phone's width.
class LabelTemplatePhoneTest : public PhoneScreenFixture
{
};

TEST_F(LabelTemplatePhoneTest, EditorIsAFullPage)
{
    auto tmpl = std::make_shared<LabelTemplateData>(labelOf(40, 30, {element("text")}));
    tmpl->fields[0].value = QStringLiteral("Phone");
    // Captures nothing, and `args` is taken by value, so the coroutine keeps the template alive in
    // its own frame.
    auto run = [](LabelTemplatePage::Args args) -> QCoro::Task<void> {
        co_await Routes::inst().to<LabelTemplatePage>(args);
    };
    run({tmpl, {}});
    LabelTemplatePage *page = nullptr;
    EXPECT_EVENTUALLY((page = qobject_cast<LabelTemplatePage *>(phoneTop())) != nullptr && page->canvas() &&
                      page->canvas()->width() > 100);
    ASSERT_NE(page, nullptr);
    EXPECT_NE(page->appBar(), nullptr);
    QWidget *body = page->findChild<QWidget *>(QStringLiteral("labelEditorBody"));
    ASSERT_NE(body, nullptr);
    // The same function as on the desktop gives the size; only the body it is fitted into is
    // narrower.
    EXPECT_EQ(page->canvas()->width(), qRound(labelCanvasSize(body->width(), body->height(), 40, 30).tempWidth));
    // Selects through the page's own method, without a tap, since this test is about the layout
    // with the panel open.
    page->selectElement(0);
    EXPECT_EVENTUALLY(page->panel() != nullptr);
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    saveShot(*root(), QStringLiteral("editor_phone"));
}

} // namespace
