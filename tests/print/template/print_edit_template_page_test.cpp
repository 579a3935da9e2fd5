#include "print/template/print_edit_template_page.h"

#include "platform/file_opener.h"
#include "support/recording_opener.h"
#include "print/print_widgets.h"
#include "print/template/print_edit_field_page.h"
#include "print/template/print_edit_image_page.h"
#include "print/template/print_edit_table_page.h"
#include "print/template/template_editor_fixture.h"
#include "support/test_paths.h"
#include "util/qstring_print.h"
#include "widgets/button/pop_menu_button.h"
#include "widgets/button/save_and_cancel.h"
#include "widgets/dialog/custom_dialog.h"
#include "widgets/editor/click_item.h"
#include "widgets/text/super_rich_text.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLineEdit>

#include <qcoro/qcorotask.h>

namespace {

// The bill type an opening is for unless a test passes another. A template whose bill_type_id
// lists 4 therefore covers the current type and is saved without a question.
constexpr qint64 kSales = 4;

// A text row of one field with the given order.
Json textRow(qint64 order, const char *label)
{
    return Json{
        {"row_type", "text"},
        {"row_order", order},
        {"first_row_height", 0},
        {"field", Json::array({Json{
                      {"type", "text"}, {"value", label}, {"style", "普通文本"}, {"align", 0}, {"flex_value", 1}}})}};
}

Json tableRow(qint64 order)
{
    return Json{{"row_type", "table"},
                {"row_order", order},
                {"first_row_height", 0},
                {"row_table_style", 0},
                {"row_table_border", 1},
                {"field", Json::array({Json{{"type", "field"},
                                            {"entity", "goods"},
                                            {"key", "name"},
                                            {"title", "名称"},
                                            {"style", "一级明细"},
                                            {"flex_value", 1}}})}};
}

Json imageRow(qint64 order)
{
    // An image row has no cells, so its field list is an empty array rather than a missing key.
    return Json{{"row_type", "image"}, {"row_order", order}, {"first_row_height", 0}, {"field", Json::array()}};
}

// A saved template of the given bill types with rows.
Json savedTemplate(const char *billTypes, Json rows, std::optional<qint64> id = 30)
{
    // billTypes is the comma-separated list as it is stored, such as "4,9"; an empty string stands
    // for all types. The paper is page type 1 at 80 mm, which the paper test narrows to type 0 at
    // 58 mm.
    Json t{{"name", "小票"}, {"bill_type_id", billTypes}, {"page_type", 1}, {"page_width", 80}, {"print_type", 0},
           {"page_div", 1},  {"row", std::move(rows)}};
    // With std::nullopt the key is left out altogether. That makes the template a new one, so its
    // first save is a POST; with the default id of 30 a save is a PUT.
    if (id)
        t["id"] = *id;
    return t;
}

class PrintEditTemplatePageTest : public TemplateEditorFixture
{
protected:
    void SetUp() override
    {
        TemplateEditorFixture::SetUp();
        server.onJson("GET", "other/template/prt/field", ok(catalogueJson()));
        // Types 1 and 2 get names here because the save question and the type picker show them, as
        // "单据1" and "单据2".
        for (const qint64 type : {1, 2})
            addBillConfig(type);
    }

    // Opens the editor over the work area as the print window does, for bill type `type`; what
    // it closes with lands in `closed`.
    PrintEditTemplatePage *open(const PrtTemplateData &tmpl, qint64 type = kSales)
    {
        // The template goes into the model before the navigation, since the page shows what the
        // model holds and is given no template through its arguments.
        useTemplate(tmpl);
        // A new slot for each opening: a coroutine left over from an earlier one still writes to
        // its own slot and cannot make this page look closed.
        closed = std::make_shared<std::optional<QVariant>>();
        // The slot and the type are passed as parameters, not captured. Parameters are kept in the
        // coroutine frame, while captures would die with the temporary lambda at the end of this
        // statement, long before the page closes and the co_await resumes.
        [](std::shared_ptr<std::optional<QVariant>> out, qint64 type) -> QCoro::Task<void> {
            *out = co_await Routes::inst().to<PrintEditTemplatePage>({.billTypeId = type}, {.maxWindow = true});
        }(closed, type);
        // The screen is looked up again on every try, and the null check comes first because there
        // is no editor on top until the navigation has run.
        EXPECT_EVENTUALLY(topScreen<PrintEditTemplatePage>() != nullptr &&
                          topScreen<PrintEditTemplatePage>()->isVisible() &&
                          topScreen<PrintEditTemplatePage>()->paperButton() != nullptr);
        PrintEditTemplatePage *page = topScreen<PrintEditTemplatePage>();
        // The catalogue has come and the frame is laid out.
        EXPECT_EVENTUALLY(page && page->tableGroups()->size() == 1 && page->paper() &&
                          page->paper()->mapTo(page, QPoint()).y() > 50);
        // This can be null when a wait above failed: ASSERT macros need a void function, so the
        // helper can only record the failure. Callers follow with ASSERT_TRUE(page) before they
        // use the pointer.
        return page;
    }

    void save(PrintEditTemplatePage *page) { click(page->saveAction()); }

    bool toasted(const QString &message) const
    {
        // Searches all toasts recorded since the list was last cleared. A test that expects the
        // same message twice has to clear seam->toasts in between, or the first one answers for
        // the second.
        for (const auto &t : seam->toasts)
            if (t.message == message)
                return true;
        return false;
    }

    // The width of the floating window that holds screen.
    static int floatingWidth(QWidget *screen)
    {
        // Climbs from the screen itself through its parents to the nearest window frame of that
        // name. Without one the result is -1, which equals no real width, so the comparison in the
        // test fails.
        for (QWidget *w = screen; w; w = w->parentWidget())
            if (w->objectName() == QLatin1String("floatingWindow"))
                return w->width();
        return -1;
    }

    // A plus button's add sheet, answered with the choice of row type (none: "放弃").
    void addThrough(ExIconButton *plus, const char *rowType)
    {
        // The ASSERTs below leave only this helper, not the calling test, so callers still wait
        // for the editor they expect.
        click(plus);
        EXPECT_EVENTUALLY(topRoute() && topRoute()->findChild<QWidget *>(QStringLiteral("addRowSheet")));
        // Remembered so that the last wait can tell by the pointer that this very sheet is no
        // longer on top.
        DialogRoute *sheet = topRoute();
        ASSERT_TRUE(sheet);
        shot(m_window.get(), QStringLiteral("template_add_sheet"));
        const QString text = topDialogText();
        EXPECT_TRUE(text.contains(QStringLiteral("请选择添加的数据类型"))) << text.toStdString();
        for (const char *name : {"文字行", "表格体", "图片"})
            EXPECT_TRUE(text.contains(QString::fromUtf8(name))) << name;
        // The choices are found by object name, so "text" looks for addChoice_text. A null rowType
        // takes the give-up button instead.
        QWidget *target = rowType ? sheet->findChild<QWidget *>(QStringLiteral("addChoice_") + rowType)
                                  : sheet->findChild<QWidget *>(QStringLiteral("addRowGiveUp"));
        ASSERT_TRUE(target);
        click(target);
        EXPECT_EVENTUALLY(topRoute() != sheet);
    }

    static QString artefact(const QString &name) { return artefactPath(name + QStringLiteral(".png")); }

    // The outer pointer is shared with the waiting coroutine; the optional inside says whether the
    // page has closed, and the QVariant what it closed with.
    std::shared_ptr<std::optional<QVariant>> closed;
};

TEST_F(PrintEditTemplatePageTest, ShowsThePaperItsRowsAndTheTemplatesNameAndTypes)
{
    PrintEditTemplatePage *page =
        open(templateOf(savedTemplate("4,9", Json::array({textRow(0, "欢迎光临"), tableRow(1), textRow(2, "谢谢")}))));
    ASSERT_TRUE(page);
    ASSERT_EQ(page->rowTiles().size(), 3);
    // One plus above each row and one after the last, so three rows give four buttons. The last
    // one has its own tooltip because it appends instead of inserting.
    ASSERT_EQ(page->plusButtons().size(), 4);
    EXPECT_EQ(page->plusButtons().first()->toolTip(), "插入新行");
    EXPECT_EQ(page->plusButtons().last()->toolTip(), "添加新行");
    EXPECT_EQ(page->rowTiles()[0]->toolTip(), "修改当前行的打印内容");
    // The tile's window colour tells a table from a text row: tables take the theme's light
    // primary, text rows are white.
    EXPECT_EQ(page->rowTiles()[1]->palette().color(QPalette::Window), currentTheme().lightPrimary) << "a table";
    EXPECT_EQ(page->rowTiles()[0]->palette().color(QPalette::Window), QColor(Qt::white));
    // The model's preview width may be fractional; the widget's is a whole number, rounded up so
    // that the paper is not narrower than the preview.
    EXPECT_EQ(page->paper()->width(), int(std::ceil(PrintModel::instance().previewWidth)));
    EXPECT_EQ(page->paperText(), " 纸张选择:80mm ");
    EXPECT_EQ(page->helpButton()->toolTip(), "详细说明怎么编辑打印模板，调试出你期望的效果");
    RecordingOpener opener;
    // The recorder is a local object, so the pointer to it is taken back right after the click. It
    // has to happen before the ASSERT below, which could return early and leave the opener
    // pointing at a dead object.
    FileOpener::setForTest(&opener);
    click(page->helpButton());
    FileOpener::setForTest(nullptr);
    ASSERT_EQ(opener.opened.size(), 1);
    EXPECT_TRUE(opener.opened[0].toString().endsWith(QStringLiteral("/sys/help/desktop/print_edit.mp4")))
        << opener.opened[0].toString().toStdString();
    EXPECT_EQ(page->nameItem()->valueText()->text(), "小票");
    // The ids "4,9" are shown as names, joined by a comma in the stored order.
    EXPECT_EQ(page->billTypeItem()->valueText()->text(), "单据4,单据9");
    page->window()->grab().save(artefact(QStringLiteral("template_editor_page")));
}

TEST_F(PrintEditTemplatePageTest, SaveAsksOnlyWhenTheChosenTypesLeaveOutTheCurrentOne)
{
    // `shown` is the text on the page, `asks` whether saving raises the question for bill type 4.
    // "" covers every type and "9,4" contains 4, so neither asks; "1,2" leaves 4 out and does.
    struct Case
    {
        const char *types;
        const char *shown;
        bool asks;
    };
    const Case cases[] = {{"", "全部", false}, {"9,4", "单据9,单据4", false}, {"1,2", "单据1,单据2", true}};
    server.onJson("POST", "other/template/prt/list", ok(Json(77)));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.types);
        // Requests pile up over the cases; without this the count of one POST below would fail
        // from the second case on.
        server.clearRequests();
        PrintEditTemplatePage *page =
            open(templateOf(savedTemplate(c.types, Json::array({textRow(0, "抬头")}), std::nullopt)));
        ASSERT_TRUE(page);
        EXPECT_EQ(page->billTypeNames(), c.shown);
        EXPECT_EQ(page->billTypeItem()->valueText()->text(), c.shown);
        save(page);
        if (c.asks) {
            EXPECT_EVENTUALLY(topRoute() && topRoute()->findChild<ConfirmDialog *>());
            // The question names the current type, 单据4, and then the first of the chosen ones: for
            // "1,2" that is 单据1, where the template can be found after the save.
            EXPECT_EQ(topDialogText(), "打印模板没有包含当前单据类型【单据4】，确认继续吗？\n"
                                       "如果保存后，请到单据1中去查看打印模板");
            cancelTop();
            // Lets pending events run, so that a request wrongly started by the declined question
            // would show up in the check that follows.
            QApplication::processEvents();
            EXPECT_TRUE(sent("POST", "other/template/prt/list").isEmpty()) << "declined: nothing is sent";
            EXPECT_EQ(topScreen<PrintEditTemplatePage>(), page);
            // Declining left the page open with its data, so the same page can be saved again and
            // this time the question is accepted.
            save(page);
            confirmTop();
        }
        EXPECT_EVENTUALLY(closed->has_value());
        EXPECT_EQ(topRoute(), nullptr) << "no question left open";
        ASSERT_EQ(sent("POST", "other/template/prt/list").size(), 1);
        const Json body = sent("POST", "other/template/prt/list")[0].bodyJson();
        // The list goes out exactly as it came in, "9,4" not sorted and "" not expanded to all
        // ids.
        EXPECT_EQ(body["bill_type_id"], c.types);
        EXPECT_TRUE(body["id"].is_null());
        EXPECT_EQ(body["name"], "小票");
        EXPECT_EQ(body["row"].size(), 1u);
        // The page's result is a plain 0 that says it was saved, not the new id. The id from the
        // answer, 77, is found on the template in the model.
        EXPECT_EQ(**closed, QVariant::fromValue(qint64(0)));
        EXPECT_EQ(PrintModel::instance().printTemplate().id, std::optional<qint64>(77));
        EXPECT_TRUE(toasted(QStringLiteral("正在保存打印模板...")));
    }
}

TEST_F(PrintEditTemplatePageTest, TheFirstSavePostsAndKeepsTheIdTheNextPuts)
{
    server.onJson("POST", "other/template/prt/list", ok(Json(77)));
    server.onJson("PUT", "other/template/prt/list", ok(nullptr));
    // No id in the template, so the first save has to create it.
    PrintEditTemplatePage *page = open(templateOf(savedTemplate("4", Json::array({textRow(0, "抬头")}), std::nullopt)));
    ASSERT_TRUE(page);
    save(page);
    EXPECT_EVENTUALLY(closed->has_value());
    EXPECT_EQ(PrintModel::instance().printTemplate().id, std::optional<qint64>(77));

    // Opened again on the template the model holds now: the same template, by its new id.
    (void)Routes::inst().to<PrintEditTemplatePage>({.billTypeId = kSales}); // not awaited
    // This opening is not awaited into `closed`, which still holds the first result and says
    // nothing about the second page. Readiness is read from the page itself: its save button and
    // its one row.
    EXPECT_EVENTUALLY(topScreen<PrintEditTemplatePage>() && topScreen<PrintEditTemplatePage>()->saveAction() &&
                      topScreen<PrintEditTemplatePage>()->rowTiles().size() == 1);
    save(topScreen<PrintEditTemplatePage>());
    EXPECT_EVENTUALLY_EQ(int(sent("PUT", "other/template/prt/list").size()), 1);
    // The requests were not cleared between the saves, so a total of one POST proves that the
    // second save created no duplicate.
    EXPECT_EQ(sent("POST", "other/template/prt/list").size(), 1);
    EXPECT_EQ(sent("PUT", "other/template/prt/list")[0].bodyJson()["id"], 77);
}

TEST_F(PrintEditTemplatePageTest, TheAnswersCodeDecidesWhetherThePageCloses)
{
    // `closes` tells whether the page goes away after the answer, `result` what it then hands
    // back.
    struct Case
    {
        const char *name;
        StandinServer::Reply reply;
        bool closes;
        QVariant result;
    };
    // Success closes with 0. An answer that is not JSON, here a bare 502, carries no code and
    // closes too, but with an invalid QVariant. A code of refusal such as -3 keeps the page open
    // so that the user can change the template and try again.
    const QList<Case> cases{
        {"accepted", StandinServer::Reply::json(ok(Json(5))), true, QVariant::fromValue(qint64(0))},
        {"no code at all", StandinServer::Reply::raw("Bad Gateway", 502), true, QVariant()},
        {"refused", StandinServer::Reply::json(Json{{"retCode", -3}, {"msg", "名称重复"}}), false, QVariant()}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The handler is replaced on each pass. Capturing c by reference works because it names an
        // element of `cases`, which lives on after the pass.
        server.on("POST", "other/template/prt/list", [&c](const StandinServer::Request &) { return c.reply; });
        seam->toasts.clear();
        PrintEditTemplatePage *page =
            open(templateOf(savedTemplate("", Json::array({textRow(0, "抬头")}), std::nullopt)));
        ASSERT_TRUE(page);
        save(page);
        if (c.closes) {
            EXPECT_EVENTUALLY(closed->has_value());
            EXPECT_EQ(**closed, c.result);
        } else {
            // Nothing closes in this case, so there is no result to wait for; the arrival of the
            // request and the dismissed toast serve as the signal instead. The events run
            // afterwards give a wrong close time to show.
            EXPECT_EVENTUALLY(seam->toastsDismissed > 0 && !sent("POST", "other/template/prt/list").isEmpty());
            QApplication::processEvents();
            EXPECT_FALSE(closed->has_value());
            EXPECT_EQ(topScreen<PrintEditTemplatePage>(), page) << "the page stays with its changes";
            // Escape leaves the page, so that the refused editor does not stay on top after its
            // case.
            QTest::keyClick(page, Qt::Key_Escape);
            EXPECT_EVENTUALLY(closed->has_value());
        }
        // Cleared at the end of a pass, so that the wait for a POST in the refused case cannot be
        // met by the request of the case before.
        server.clearRequests();
    }
}

TEST_F(PrintEditTemplatePageTest, AnEmptyTemplateIsNotSaved)
{
    PrintEditTemplatePage *page = open(blankTemplate());
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->rowTiles().isEmpty());
    save(page);
    EXPECT_EVENTUALLY(toasted(QStringLiteral("打印模板为空，无法保存！")));
    // The refusal is already on screen; running the events once more makes the absence of a
    // request below mean something.
    QApplication::processEvents();
    EXPECT_TRUE(sent("POST", "other/template/prt/list").isEmpty());
    EXPECT_FALSE(closed->has_value());

    // The last row deleted by an editor: refused again.
    PrintRow row;
    // A row built by hand gets its order and first row height set here, where the rows made from
    // JSON carry them in their data.
    row.row.rowOrder = 0;
    row.row.firstRowHeight = 0;
    row.addField(QStringLiteral("text"), {.value = QStringLiteral("抬头")});
    // Added through the model, not through the page: the tile must appear because the page follows
    // the model.
    PrintModel::instance().insertTemplateRow(row.cells, row);
    EXPECT_EVENTUALLY_EQ(int(page->rowTiles().size()), 1);
    PrintModel::instance().deletePrintRow(PrintModel::instance().templateRows[0]);
    EXPECT_EVENTUALLY(page->rowTiles().isEmpty());
    // The first refusal left the same message in the list, and the wait below would be met by it
    // at once.
    seam->toasts.clear();
    save(page);
    EXPECT_EVENTUALLY(toasted(QStringLiteral("打印模板为空，无法保存！")));
}

TEST_F(PrintEditTemplatePageTest, WithoutTheTemplateRightThePageTellsAndCloses)
{
    // Taken away before the opening, because the right is checked when the page opens.
    Firm::data.modifyTemplate = false;
    useTemplate(templateOf(savedTemplate("4", Json::array({textRow(0, "抬头")}))));
    closed = std::make_shared<std::optional<QVariant>>();
    // open() is no use here: it waits for a visible editor with its paper laid out, and this page
    // goes away by itself.
    [](std::shared_ptr<std::optional<QVariant>> out) -> QCoro::Task<void> {
        *out = co_await Routes::inst().to<PrintEditTemplatePage>({.billTypeId = kSales});
    }(closed);
    EXPECT_EVENTUALLY(closed->has_value());
    EXPECT_FALSE((*closed)->isValid());
    EXPECT_TRUE(toasted(QStringLiteral("你没有权限修改打印模板")));
    // The right is checked before the catalogue is asked for, so a user without it causes no
    // request.
    EXPECT_TRUE(sent("GET", "other/template/prt/field").isEmpty());
}

TEST_F(PrintEditTemplatePageTest, PlusButtonsAddRowsOfTheChosenKindAtTheirOrder)
{
    // On the desktop the row editors open in floating windows, and their widths are part of what
    // is checked below.
    ENV::desktopMode = true;
    PrintEditTemplatePage *page = open(blankTemplate());
    ASSERT_TRUE(page);
    ASSERT_EQ(page->plusButtons().size(), 1);
    page->window()->grab().save(artefact(QStringLiteral("template_editor_empty")));

    // "放弃" opens nothing.
    addThrough(page->plusButtons().last(), nullptr);
    QApplication::processEvents();
    EXPECT_EQ(topScreen<PrintEditTemplatePage>(), page);
    // lastEditor() stays empty until a row editor has been opened, so it shows that giving up
    // opened none.
    EXPECT_FALSE(page->lastEditor().has_value());

    struct Case
    {
        const char *type;
        QStringView route;
        int width;
    };
    const Case cases[] = {{"text", PrintEditFieldPage::routeName, PrintEditFieldPage::kDesktopWidth},
                          {"table", PrintEditTablePage::routeName, PrintEditTablePage::kDesktopWidth},
                          {"image", PrintEditImagePage::routeName, PrintEditImagePage::kDesktopWidth}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        addThrough(page->plusButtons().last(), c.type);
        // From the second case on lastEditor() still holds the previous editor; the check that
        // another screen is on top is what makes this wait for the new one.
        EXPECT_EVENTUALLY(page->lastEditor() && Routes::inst().navigatorKey()->top() != page);
        ASSERT_TRUE(page->lastEditor());
        const auto &opened = *page->lastEditor();
        EXPECT_EQ(opened.route, c.route.toString());
        EXPECT_EQ(Routes::inst().navigatorKey()->top()->objectName(), c.route.toString());
        EXPECT_EQ(floatingWidth(Routes::inst().navigatorKey()->top()), c.width);
        // A null row tells the editor to make a new one; tapping an existing row passes its
        // address instead.
        EXPECT_EQ(opened.args.row, nullptr);
        // It stays 0 in all three cases, since going back adds nothing and the template is still
        // empty.
        EXPECT_EQ(opened.args.rowOrder, 0) << "the first row of an empty template";
        // Compares the shared lists themselves, not their contents. The table editor gets the
        // table groups; the text and the image editor both get the text groups.
        EXPECT_EQ(opened.args.groups, QString(c.type) == "table" ? page->tableGroups() : page->textGroups());
        Routes::inst().back();
        EXPECT_EVENTUALLY(topScreen<PrintEditTemplatePage>() == page);
    }
}

TEST_F(PrintEditTemplatePageTest, APlusAboveARowGivesItsOrderAndATapOpensTheRowsEditor)
{
    // The orders 1, 3 and 5 have gaps so that an order cannot be mistaken for a position in the
    // list.
    PrintEditTemplatePage *page =
        open(templateOf(savedTemplate("4", Json::array({textRow(1, "抬头"), tableRow(3), imageRow(5)}))));
    ASSERT_TRUE(page);
    ASSERT_EQ(page->plusButtons().size(), 4);
    // The second plus stands above the second row and hands on that row's order, 3, where its
    // position would have given 1.
    addThrough(page->plusButtons()[1], "text");
    EXPECT_EVENTUALLY(page->lastEditor().has_value());
    EXPECT_EQ(page->lastEditor()->args.rowOrder, 3);
    Routes::inst().back();
    EXPECT_EVENTUALLY(topScreen<PrintEditTemplatePage>() == page);
    addThrough(page->plusButtons().last(), "image");
    EXPECT_EVENTUALLY(page->lastEditor() && page->lastEditor()->route == PrintEditImagePage::routeName);
    // One more than the highest order: the last row has 5, so the new one gets 6, not 3 as the
    // number of rows would suggest.
    EXPECT_EQ(page->lastEditor()->args.rowOrder, 6) << "after the last row";
    Routes::inst().back();
    EXPECT_EVENTUALLY(topScreen<PrintEditTemplatePage>() == page);

    const QStringView routes[] = {PrintEditFieldPage::routeName, PrintEditTablePage::routeName,
                                  PrintEditImagePage::routeName};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        click(page->rowTiles()[i]);
        EXPECT_EVENTUALLY(page->lastEditor() && page->lastEditor()->route == routes[i].toString() &&
                          topScreen<PrintEditTemplatePage>() != page);
        // The address of the model's own entry is compared: an editor working on a copy would lose
        // its changes. Tile i belongs to entry i of templateRows.
        EXPECT_EQ(page->lastEditor()->args.row, &PrintModel::instance().templateRows[i]) << "the very entry";
        EXPECT_EQ(page->lastEditor()->args.rowOrder, PrintModel::instance().templateRows[i].row.rowOrder.value());
        // The editor changes the row in place; the page shows the change once it is closed.
        if (i == 0) {
            // Bound by reference, so the added cell lands in the model's row at once;
            // editTemplateRow then reports the change to the model.
            PrintRow &row = *page->lastEditor()->args.row;
            row.addField(QStringLiteral("text"), {.value = QStringLiteral("电话")});
            PrintModel::instance().editTemplateRow(row);
        }
        Routes::inst().back();
        EXPECT_EVENTUALLY(topScreen<PrintEditTemplatePage>() == page && page->rowTiles().size() == 3);
    }
    // Two cells: the original 抬头 and the added 电话. The tile is fetched again because the row has
    // been redrawn since.
    EXPECT_EVENTUALLY(page->rowTiles()[0]->findChild<PrintRowWidget *>() &&
                      page->rowTiles()[0]->findChild<PrintRowWidget *>()->row().cells.size() == 2);
}

TEST_F(PrintEditTemplatePageTest, TheNameDialogAndTheBillTypePicker)
{
    PrintEditTemplatePage *page = open(templateOf(savedTemplate("4", Json::array({textRow(0, "抬头")}))));
    ASSERT_TRUE(page);

    // The name: cancelling keeps it, an empty text is taken and shows the hint.
    for (const bool confirm : {false, true}) {
        // The cancelled round has to come first. It leaves the name at 小票, which the second round
        // again expects to find in the input; after a confirmed empty text the input would start
        // empty.
        click(page->nameItem()->valueArea());
        EXPECT_EVENTUALLY(topRoute() && topRoute()->findChild<QLineEdit *>());
        EXPECT_TRUE(topDialogText().contains(QStringLiteral("请输入模板名称"))) << topDialogText().toStdString();
        QLineEdit *input = topRoute()->findChild<QLineEdit *>();
        EXPECT_EQ(input->text(), "小票");
        input->clear();
        // Kept before the dialog is answered, to see afterwards that this one has gone.
        DialogRoute *route = topRoute();
        if (confirm) {
            QTest::keyClick(input, Qt::Key_Return);
        } else {
            DialogButton *cancel = nullptr;
            for (DialogButton *b : route->findChildren<DialogButton *>())
                if (b->text() == QStringLiteral("取消"))
                    cancel = b;
            click(cancel);
        }
        EXPECT_EVENTUALLY(topRoute() != route);
        EXPECT_EVENTUALLY_EQ(page->templateName(), confirm ? QString() : QStringLiteral("小票"));
    }
    // The empty name is shown as the hint 请输入, while templateName() itself stays an empty string.
    EXPECT_EVENTUALLY(page->nameItem()->valueText()->text() == "请输入");
    EXPECT_EQ(PrintModel::instance().printTemplate().name, "小票") << "written only by the save";

    // Bill types: none chosen is refused with a tip; a choice is taken in the picker's order.
    auto pick = [this, page](QList<qint64> taps) {
        // Each tap on a chip toggles that type, so a type already chosen is removed by it. The
        // ASSERT inside returns only from this lambda.
        click(page->billTypeItem()->valueArea());
        EXPECT_EVENTUALLY(topRoute() && topRoute()->findChild<QWidget *>(QStringLiteral("selectBillTypeDialog")));
        DialogRoute *route = topRoute();
        for (const qint64 t : taps)
            click(route->findChild<ExButton *>(QStringLiteral("billTypeChip%1").arg(t)));
        auto *buttons = route->findChild<SaveAndCancel *>(QStringLiteral("billTypeButtons"));
        ASSERT_TRUE(buttons);
        click(buttons->saveButton());
        EXPECT_EVENTUALLY(topRoute() != route);
    };
    pick({4}); // un-chooses the only type
    EXPECT_EVENTUALLY(topRoute() && topDialogText().contains(QStringLiteral("至少要选择一个单据类型！")));
    confirmTop();
    // The refused choice changed nothing: the page still has its old list of 4.
    EXPECT_EQ(page->billTypeIds(), QList<qint64>{4});
    pick({9, 1});
    // The picker opens with 4 still chosen and the taps add 9 and 1 behind it, so the result is 4,
    // 9, 1 and not sorted by number.
    EXPECT_EVENTUALLY(page->billTypeIds() == (QList<qint64>{4, 9, 1}));
    EXPECT_EVENTUALLY(page->billTypeItem()->valueText()->text() == "单据4,单据9,单据1");
}

TEST_F(PrintEditTemplatePageTest, APaperChoiceLaysOutTheSameRowsAtTheNewWidth)
{
    server.onJson("PUT", "other/template/prt/list", ok(nullptr));
    // The template has the default id 30, which is why the save at the end is a PUT.
    PrintEditTemplatePage *page = open(templateOf(savedTemplate("4", Json::array({textRow(0, "抬头")}))));
    ASSERT_TRUE(page);
    // A row added since the template was loaded.
    PrintRow row;
    row.row.rowOrder = 1;
    row.row.firstRowHeight = 0;
    row.addField(QStringLiteral("text"), {.value = QStringLiteral("新行")});
    PrintModel::instance().insertTemplateRow(row.cells, row);
    EXPECT_EVENTUALLY_EQ(int(page->rowTiles().size()), 2);
    // Taken before the choice, as the paper is laid out anew afterwards and the 80 mm width can no
    // longer be read from it.
    const int wide = page->paper()->width();

    click(page->paperButton());
    EXPECT_EVENTUALLY(page->paperButton()->menu() && page->paperButton()->menu()->isVisible());
    const auto entries = page->paperButton()->menu()->findChildren<QLabel *>(QStringLiteral("paperEntry"));
    ASSERT_EQ(entries.size(), PAGE_TYPES().size());
    EXPECT_EQ(entries[0]->text(), PAGE_TYPES()[0].title());
    // The first entry is page type 0, the 58 mm paper, so the new width must come out below the
    // one measured above.
    click(entries[0]);
    EXPECT_EVENTUALLY(page->paperText() == " 纸张选择:58mm " && page->paper() && page->paper()->width() < wide);
    EXPECT_EQ(PrintModel::instance().printTemplate().pageType, 0);
    EXPECT_EQ(page->paper()->width(), int(std::ceil(PrintModel::instance().previewWidth)));
    // The rows are laid out from the model's current state. Loading the template again would have
    // dropped the second row, which has not been saved yet.
    EXPECT_EQ(page->rowTiles().size(), 2) << "the added row is still there";
    page->window()->activateWindow();
    save(page);
    EXPECT_EVENTUALLY_EQ(int(sent("PUT", "other/template/prt/list").size()), 1);
    const Json body = sent("PUT", "other/template/prt/list")[0].bodyJson();
    // Both changes travel in one save: the width went from 80 to 58 and the rows from one to two.
    EXPECT_EQ(body["page_width"], 58);
    EXPECT_EQ(body["row"].size(), 2u);
}

TEST_F(PrintEditTemplatePageTest, TheCatalogueFillsTheListsTheEditorsHoldWithTheCalculatedColumns)
{
    // A combined group is added to the usual catalogue, to show that calculated columns go into
    // the goods group and leave this one alone.
    Json combined = catalogueJson();
    combined.push_back(Json{
        {"type_name", "组合"},
        {"tab_field", true},
        {"field_list",
         Json::array(
             {Json{{"id", 70}, {"title", "套餐"}, {"entity", "goods"}, {"key", "combo"}, {"style", "组合展示"}}})}});
    server.on("GET", "other/template/prt/field", [combined](const StandinServer::Request &) {
        StandinServer::Reply r = StandinServer::Reply::json(ok(combined));
        // The server keeps the answer back until releaseHeld(), which gives the test time to open
        // a row editor while the lists are still empty.
        r.held = true;
        return r;
    });
    for (const bool calculated : {false, true}) {
        SCOPED_TRACE(calculated);
        // The model is shared by both passes and its columns are set before the page opens, so
        // each pass starts from a known list: none, then two.
        PrintModel::instance().calcColumns.clear();
        if (calculated)
            PrintModel::instance().calcColumns = {Json{{"field", "calc_a"}, {"title", "毛利"}},
                                                  Json{{"field", "calc_b"}, {"title", "折后"}}};
        useTemplate(templateOf(savedTemplate("4", Json::array({textRow(0, "抬头")}))));
        (void)Routes::inst().to<PrintEditTemplatePage>({.billTypeId = kSales}); // not awaited
        // open() waits for the catalogue and would never get past the held answer. A held count of
        // one shows that the request has arrived and can be released.
        EXPECT_EVENTUALLY(topScreen<PrintEditTemplatePage>() &&
                          topScreen<PrintEditTemplatePage>()->rowTiles().size() == 1 && server.heldCount() == 1);
        PrintEditTemplatePage *page = topScreen<PrintEditTemplatePage>();
        // An editor opened before the answer gets the lists that the answer fills.
        click(page->rowTiles()[0]);
        EXPECT_EVENTUALLY(page->lastEditor().has_value());
        // A second handle on the list the editor was given, not a copy of its entries.
        const PrintEditTemplatePage::Groups held = page->lastEditor()->args.groups;
        EXPECT_TRUE(held->isEmpty());
        server.releaseHeld();
        // The answer has to fill the existing list. If the page replaced it with a new one, the
        // open editor would go on showing an empty choice.
        EXPECT_EVENTUALLY(held->size() == 2);
        EXPECT_EQ(held, page->textGroups());
        ASSERT_EQ(page->tableGroups()->size(), 2);
        EXPECT_EQ(page->fieldList().size(), 4);
        const QList<PrtFieldDataFieldList> &goods = page->tableGroups()->at(0).fieldList;
        const QList<PrtFieldDataFieldList> &combo = page->tableGroups()->at(1).fieldList;
        EXPECT_EQ(combo.size(), 1) << "no calculated column under a combined group";
        // The catalogue gives ten goods fields; the two calculated columns are appended, which
        // makes twelve and puts them at 10 and 11.
        ASSERT_EQ(goods.size(), calculated ? 12 : 10);
        if (calculated) {
            for (int i = 0; i < 2; ++i) {
                // Both columns share the same id and have an empty key. What tells them apart is
                // exKey, taken from the column's "field", and the title.
                const PrtFieldDataFieldList &f = goods[10 + i];
                EXPECT_EQ(f.id, std::optional<qint64>(117));
                EXPECT_EQ(f.entity, "goods");
                EXPECT_EQ(f.subEntity, "item_list");
                EXPECT_EQ(f.style, "二级明细");
                EXPECT_EQ(f.tabField, std::optional<bool>(true));
                EXPECT_EQ(f.key, "");
            }
            EXPECT_EQ(goods[10].exKey, "calc_a");
            EXPECT_EQ(goods[11].title, "折后");
        }
        // The first step back leaves the row editor, the second the page. The page must be gone
        // before the next pass, whose wait would otherwise find the old one.
        Routes::inst().back();
        EXPECT_EVENTUALLY(topScreen<PrintEditTemplatePage>() == page);
        Routes::inst().back();
        EXPECT_EVENTUALLY(topScreen<PrintEditTemplatePage>() == nullptr);
    }
}

} // namespace
