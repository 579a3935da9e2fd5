/*
 * Runs one list form that serves two SKU types, chosen by the route's "typeId", and checks its
 * titles, its editor, deleting and renaming. SetUp names the types in the firm settings, registers
 * a module for each and answers list requests from a map of groups by type. Saving and deleting
 * get fixed replies that leave the map alone, so a test edits the map itself before the action
 * whose reload should show the change. Loads are compared with a count taken shortly before, not
 * with a fixed total.
 */
#include "forms/base/sku/sku_list_form.h"

#include "forms/form_grid_clicks.h"
#include "forms/list_form_fixture.h"
#include "forms/list_form_toolbar.h"
#include "pages/base/sku/sku_info_page.h"
#include "print/print_report_button.h"
#include "support/test_paths.h"
#include "sys_routes.h"
#include "util/prefs.h"
#include "util/qstring_print.h"
#include "widgets/button/export_excel_button.h"
#include "widgets/dialog/dialog_seam.h"
#include "widgets/dialog/named_dialogs.h"
#include "widgets/editor/text_editor.h"
#include "widgets/route/floating_window.h"

namespace {

// Builds a group as the server lists it, with the values both as objects and as one joined text
// for the detail column. The values 红 and 绿 give "红,绿"; a group without values gets an empty list
// and an empty text.
Json groupJson(qint64 id, const char *name, std::vector<std::pair<qint64, const char *>> values)
{
    Json list = Json::array();
    QStringList names;
    for (const auto &[vid, vname] : values) {
        list.push_back({{"id", vid}, {"name", vname}});
        names << QString::fromUtf8(vname);
    }
    return Json{{"group_id", id}, {"group_name", name}, {"sku_list", list}, {"sku_str", names.join(u',').toStdString()}};
}

} // namespace

// The list as the route opens it in the work area, its editor floating over it, the real dialogs
// (the named ones too) over the window, against the stand-in.
class SkuListFormTest : public ListFormFixture
{
protected:
    void SetUp() override
    {
        ListFormFixture::SetUp();
        placeList(1400, SkuListForm::kGridKey);
        Routes::setRoutes(appRouteTable());
        installDialogSeam(m_window.get());
        installNamedDialogs();
        // Set before any form opens, since the tests expect these names as the form's title and in
        // its column headings.
        Firm::config->colorTypeName = QStringLiteral("颜色");
        Firm::config->sizeTypeName = QStringLiteral("尺码");
        // Both modules carry the same form name and differ in their "typeId" parameter, so a form
        // has to match on the parameter to find its own module.
        addModule(105, QStringLiteral("SkuListForm"), Json{{"typeId", 2}});
        addModule(106, QStringLiteral("SkuListForm"), Json{{"typeId", 1}});
        // The types hold different numbers of groups, two and one, so the row count already tells
        // which type was loaded.
        groups[2] = {groupJson(1, "常用颜色", {{1, "红"}, {2, "绿"}}), groupJson(4, "深色", {{5, "黑"}})};
        groups[1] = {groupJson(2, "常用尺码", {{3, "S"}, {4, "M"}})};
        server.on("GET", "base/sku/list", [this](const StandinServer::Request &r) {
            // Any request that does not ask for type 1 is answered with type 2. Paging is ignored:
            // whatever page is asked for, all groups of the type come back.
            const qint64 type = r.queryItems.contains({QStringLiteral("type_id"), QStringLiteral("1")}) ? 1 : 2;
            Json out = Json::array();
            for (const Json &g : groups[type])
                out.push_back(g);
            return StandinServer::Reply::json(ok(out));
        });
    }

    // Goes through the named route, as opening from the application would, and waits for the tab's
    // content. The result is null if no such form appears, so callers assert on it before use.
    SkuListForm *open(qint64 typeId, size_t rows)
    {
        FormRoutes::inst().toNamed(QStringLiteral("SkuListForm"), QVariantMap{{QStringLiteral("typeId"), typeId}});
        SkuListForm *form = nullptr;
        EXPECT_EVENTUALLY((form = qobject_cast<SkuListForm *>(tabs().selectedContent())) != nullptr);
        if (form)
            waitRows(form, rows);
        return form;
    }

    // Counts list loads by taking the other methods off the total for the path: three GETs and one
    // PUT make 4 - 1 = 3.
    int loads() const { return int(server.requestsTo(QStringLiteral("base/sku/list")).size()) - int(saves()); }
    // Everything but a GET counts here, so deletes are included along with added and changed
    // groups.
    qsizetype saves() const
    {
        qsizetype n = 0;
        for (const auto &r : server.requestsTo(QStringLiteral("base/sku/list")))
            n += r.method != QLatin1String("GET");
        return n;
    }
    QList<StandinServer::Request> sentTo(const char *method, const char *path) const
    {
        return sent(method, QString::fromLatin1(path));
    }

    // Looks once and does not wait. Tests poll it for the editor to appear and, after closing, for
    // null.
    SkuInfoPage *editor() const { return qobject_cast<SkuInfoPage *>(Routes::inst().navigatorKey()->top()); }

    void tapTool(SkuListForm *form, const char *name)
    {
        QWidget *w = form->findChild<QWidget *>(QString::fromLatin1(name));
        ASSERT_NE(w, nullptr) << name;
        // Clicks the window at the button's centre instead of calling the button, so the click is
        // aimed by position as a user's would be. The assertion above leaves this helper only; the
        // calling test goes on.
        clickInWindow(m_window.get(), m_window->mapFromGlobal(w->mapToGlobal(QPoint(w->width() / 2, w->height() / 2))));
    }
    void tapTitle(SkuListForm *form)
    {
        QWidget *row = form->toolbar()->titleBar()->titleRow();
        // Aims 5 pixels in from the left edge at half height, so the spot does not depend on how
        // wide the title row is.
        clickInWindow(m_window.get(), m_window->mapFromGlobal(row->mapToGlobal(QPoint(5, row->height() / 2))));
    }

    // Types into the input dialog on top and presses Enter; none cancels it.
    void answerInput(std::optional<QString> text)
    {
        TextEditor *field = nullptr;
        // Asks for the top route on every try, since it may be null or still another dialog until
        // the input dialog is up.
        EXPECT_EVENTUALLY((field = topRoute() ? topRoute()->findChild<TextEditor *>(QStringLiteral("inputField"))
                                              : nullptr) != nullptr);
        ASSERT_NE(field, nullptr);
        if (!text) {
            QWidget *cancel = topRoute()->findChild<QWidget *>(QStringLiteral("inputCancel"));
            ASSERT_NE(cancel, nullptr);
            QTest::mouseClick(cancel, Qt::LeftButton, {}, cancel->rect().center());
        } else {
            field->field()->setFocus();
            // Selects and removes what the field already holds, so the given text replaces it. For
            // an empty text nothing more is typed and Enter submits the emptied field.
            QTest::keyClick(field->field(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(field->field(), Qt::Key_Backspace);
            // Sends the text as a single key event with no particular key, because Chinese
            // characters have no key codes of their own to click.
            if (!text->isEmpty())
                QTest::sendKeyEvent(QTest::Click, field->field(), Qt::Key_unknown, *text, Qt::NoModifier);
            QTest::keyClick(field->field(), Qt::Key_Return);
        }
        // Waits for the input field to go rather than for an empty stack, as a confirmation may
        // already have taken its place.
        EXPECT_EVENTUALLY(topRoute() == nullptr || !topRoute()->findChild<TextEditor *>(QStringLiteral("inputField")));
    }
    void keepShot(const QString &name) const
    {
        // Lets pending layout and paint events run first, so that the picture shows the settled
        // window.
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        m_window->grab().save(artefactPath(name + QStringLiteral(".png")));
    }

    QHash<qint64, std::vector<Json>> groups;
};

// The route's "typeId" picks the type: its firm name, its module, the group column's title and
// the export and print titles; the grid asks pages of 50 of that type.
TEST_F(SkuListFormTest, TheRouteTypePicksNameModuleAndColumns)
{
    struct Case
    {
        qint64 type;
        QString name;
        qint64 module;
        size_t rows;
    };
    const Case cases[] = {{2, QStringLiteral("颜色"), 105, 2}, {1, QStringLiteral("尺码"), 106, 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // Forgets the requests of the previous type, so the first GET looked at below belongs to
        // the form opened in this pass.
        server.clearRequests();
        SkuListForm *form = open(c.type, c.rows);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->typeName(), c.name);
        EXPECT_EQ(form->moduleId(), c.module);
        EXPECT_EQ(form->toolbar()->titleBar()->titleLabel()->text(), c.name);
        // Stops here on a wrong count, because the next lines index both columns.
        ASSERT_EQ(form->tabCols().size(), 2u);
        EXPECT_EQ(form->tabCols()[0]->title, c.name + QStringLiteral(" 组名称"));
        EXPECT_EQ(form->tabCols()[0]->field, QStringLiteral("group_name"));
        EXPECT_EQ(form->tabCols()[0]->width, 200);
        EXPECT_EQ(form->tabCols()[1]->title, QStringLiteral("明细"));
        EXPECT_EQ(form->tabCols()[1]->field, QStringLiteral("sku_str"));
        EXPECT_EQ(form->tabCols()[1]->width, 600);
        EXPECT_EQ(form->findChild<ExportExcelButton *>(QStringLiteral("skuListExcel"))->title(), c.name);
        EXPECT_EQ(form->findChild<PrintReportButton *>(QStringLiteral("skuListPrint"))->reportParams().title,
                  c.name + QStringLiteral(" 列表"));
        const auto gets = sentTo("GET", "base/sku/list");
        ASSERT_FALSE(gets.isEmpty());
        EXPECT_TRUE(gets[0].queryItems.contains({QStringLiteral("page"), QStringLiteral("1")}));
        EXPECT_TRUE(gets[0].queryItems.contains({QStringLiteral("page_size"), QStringLiteral("50")}));
        EXPECT_TRUE(gets[0].queryItems.contains({QStringLiteral("type_id"), QString::number(c.type)}));
        EXPECT_EQ(formgrid::shownText(form->gridCtrl(), form->gridCtrl().rows()[0], QStringLiteral("sku_str")),
                  c.type == 2 ? QStringLiteral("红,绿") : QStringLiteral("S,M"));
        if (c.type == 2)
            keepShot(QStringLiteral("erp-sku-list-form"));
    }
}

// Adding opens a new group named "未命名" without values; opening a row opens its group, 640
// high. Only a save reloads the list.
TEST_F(SkuListFormTest, AddAndOpenGoThroughTheEditor)
{
    SkuListForm *form = open(2, 2);
    ASSERT_NE(form, nullptr);
    server.onJson("POST", "base/sku/list", ok());
    server.onJson("PUT", "base/sku/list", ok());

    tapTool(form, "skuListAdd");
    EXPECT_EVENTUALLY(editor() != nullptr);
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->args().action, InfoAction::ADD);
    EXPECT_EQ(editor()->args().group.groupName, QStringLiteral("未命名"));
    EXPECT_TRUE(editor()->args().group.skuList.isEmpty());
    EXPECT_EQ(editor()->args().typeId, 2);
    EXPECT_EQ(editor()->args().typeName, QStringLiteral("颜色"));
    // Taken while the editor is open, so every later comparison counts just the reloads that
    // leaving or saving causes.
    const int before = loads();
    Routes::inst().back();
    EXPECT_EVENTUALLY(editor() == nullptr);
    QTest::qWait(50);
    EXPECT_EQ(loads(), before) << "left without a save: no reload";

    // The fixed POST reply stores nothing, so the new group is put into the map by hand before the
    // save; the reload then brings three rows.
    groups[2].push_back(groupJson(9, "新组", {}));
    tapTool(form, "skuListAdd");
    // Waits for the name field as well as the page, since the Alt+S that saves is sent to that
    // field.
    EXPECT_EVENTUALLY(editor() != nullptr && editor()->nameField());
    QTest::keyClick(editor()->nameField()->field(), Qt::Key_S, Qt::AltModifier);
    EXPECT_EVENTUALLY(editor() == nullptr);
    waitRows(form, 3);
    EXPECT_EQ(loads(), before + 1);

    formgrid::doubleClickCell(form->grid(), m_window.get(), 0, QStringLiteral("group_name"));
    EXPECT_EVENTUALLY(editor() != nullptr && editor()->nameField());
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->args().action, InfoAction::EDIT);
    EXPECT_EQ(editor()->args().group.groupId, 1);
    EXPECT_EQ(editor()->args().group.groupName, QStringLiteral("常用颜色"));
    ASSERT_EQ(editor()->args().group.skuList.size(), 2);
    EXPECT_EQ(editor()->args().group.skuList[1].id, 2);
    EXPECT_EQ(editor()->args().group.skuList[1].name, QStringLiteral("绿"));
    FloatingWindowFrame *frame = nullptr;
    // The height under test belongs to the floating frame around the editor, so this climbs the
    // parents until it meets that frame. It ends with null if there is none, which the assertion
    // catches.
    for (QWidget *w = editor(); w && !frame; w = w->parentWidget())
        frame = qobject_cast<FloatingWindowFrame *>(w);
    ASSERT_NE(frame, nullptr);
    EXPECT_EVENTUALLY_EQ(frame->height(), SkuListForm::kEditorHeight);
    keepShot(QStringLiteral("erp-sku-list-form-editor"));
    QTest::keyClick(editor()->nameField()->field(), Qt::Key_S, Qt::AltModifier);
    EXPECT_EVENTUALLY(editor() == nullptr);
    // Two more than the starting count: one reload for the added group and one for this change.
    EXPECT_EVENTUALLY_EQ(loads(), before + 2);
    const auto puts = sentTo("PUT", "base/sku/list");
    ASSERT_EQ(puts.size(), 1);
    EXPECT_EQ(puts[0].bodyJson()["group_id"], 1);
    // Nothing was edited, yet the PUT carries the whole value list with ids and names, not just
    // differences.
    EXPECT_EQ(puts[0].bodyJson()["sku_list"],
              (Json::array({Json{{"id", 1}, {"name", "红"}}, Json{{"id", 2}, {"name", "绿"}}})));
}

// Deleting asks first; "no" sends nothing. A confirmed delete reloads whatever the answer; a
// refusal naming a bill shows "删除失败" and the group stays.
TEST_F(SkuListFormTest, DeleteAsksAndReloadsWhateverTheAnswer)
{
    SkuListForm *form = open(2, 2);
    ASSERT_NE(form, nullptr);
    formgrid::clickCell(form->grid(), m_window.get(), 1, FormGridController::delField);
    EXPECT_EVENTUALLY(topDialogText().contains(QStringLiteral("确认删除【深色】及其所有的明细")));
    cancelTop();
    QTest::qWait(50);
    EXPECT_TRUE(sentTo("DELETE", "base/sku/list").isEmpty());

    // Refuses with the bill's data beside the message. The map keeps both groups, so the reload
    // after the failure dialog still has to show two rows.
    server.onJson("DELETE", "base/sku/list",
                  Json{{"retCode", -1}, {"msg", "【黑】已被┋XS-001┋使用"}, {"data", {{"id", 70}, {"type_id", 4}}}});
    int before = loads();
    formgrid::clickCell(form->grid(), m_window.get(), 1, FormGridController::delField);
    confirmTop();
    EXPECT_EVENTUALLY(topDialogText().contains(QStringLiteral("删除失败")));
    keepShot(QStringLiteral("erp-sku-list-form-delete-fail"));
    QWidget *close = topRoute()->findChild<QWidget *>(QStringLiteral("deleteFailClose"));
    ASSERT_NE(close, nullptr);
    QTest::mouseClick(close, Qt::LeftButton, {}, close->rect().center());
    EXPECT_EVENTUALLY_EQ(loads(), before + 1);
    waitRows(form, 2);
    ASSERT_EQ(sentTo("DELETE", "base/sku/list").size(), 1);
    // A group is deleted by its type together with its id; row 1 is "深色", which has id 4.
    EXPECT_EQ(sentTo("DELETE", "base/sku/list")[0].bodyJson(), (Json{{"type_id", 2}, {"group_id", 4}}));

    server.onJson("DELETE", "base/sku/list", ok());
    // Removes the last group, the same one that row 1 shows, because the fixed reply does not
    // touch the map.
    groups[2].pop_back();
    before = loads();
    formgrid::clickCell(form->grid(), m_window.get(), 1, FormGridController::delField);
    confirmTop();
    EXPECT_EVENTUALLY_EQ(loads(), before + 1);
    waitRows(form, 1);
}

// Tapping the title renames the type: a cancel, an empty or the same name, or a "no" sends
// nothing; a confirmed name goes to the firm settings, the server and the module list, and the
// title, export and print show it at once, and the next editor is titled with it, even when the
// server refuses the rename.
TEST_F(SkuListFormTest, TheTitleRenamesTheType)
{
    SkuListForm *form = open(2, 2);
    ASSERT_NE(form, nullptr);
    // This reply keeps the old name "颜色" on purpose for the check further down: the module must
    // end up as "色彩", which then cannot have come from the server's list.
    server.onJson("GET", "sys/module/list",
                  ok(Json::array({Json{{"id", 105}, {"name", "颜色"}, {"form_names", "SkuListForm"}}})));
    struct Case
    {
        const char *name;
        std::optional<QString> typed;
        bool confirm;
    };
    const Case cases[] = {{"cancelled", std::nullopt, false},
                          {"emptied", QString(), false},
                          {"the same name", QStringLiteral("颜色"), false},
                          {"not confirmed", QStringLiteral("色彩"), false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        tapTitle(form);
        answerInput(c.typed);
        // A cancel, an empty name and the unchanged name end at the input dialog. "色彩" is the one
        // case that goes on to the confirmation, which is declined here.
        if (c.typed && !c.typed->isEmpty() && *c.typed != u"颜色") {
            EXPECT_EVENTUALLY(topDialogText().contains(
                QStringLiteral("系统所有涉及该SKU的类型名称都将改为【色彩】，确认进行吗？")));
            cancelTop();
        }
        QTest::qWait(50);
        EXPECT_TRUE(sentTo("PUT", "base/sku/type").isEmpty());
        // Each pass must leave the old name in place, as the next one starts from the same form.
        EXPECT_EQ(form->typeName(), QStringLiteral("颜色"));
    }
    EXPECT_TRUE(server.requestsTo(QStringLiteral("sys/module/list")).isEmpty());

    // The server refuses from here on, so the new name seen below was applied without its consent.
    server.onJson("PUT", "base/sku/type", Json{{"retCode", -1}, {"msg", "改名失败"}});
    tapTitle(form);
    EXPECT_EVENTUALLY(topRoute() != nullptr);
    EXPECT_TRUE(topDialogText().contains(QStringLiteral("请修改SKU类型名称")));
    answerInput(QStringLiteral("色彩"));
    // Can act at once because the helper returns after the input dialog has gone, leaving the
    // confirmation to answer.
    confirmTop();
    EXPECT_EVENTUALLY(form->typeName() == QStringLiteral("色彩"));
    ASSERT_EQ(sentTo("PUT", "base/sku/type").size(), 1);
    EXPECT_EQ(sentTo("PUT", "base/sku/type")[0].bodyJson(), (Json{{"type_id", 2}, {"type_name", "色彩"}}));
    // The module list is fetched once even though the rename was refused; none of the abandoned
    // attempts above fetched it.
    EXPECT_EQ(server.requestsTo(QStringLiteral("sys/module/list")).size(), 1);
    EXPECT_EQ(Firm::cfg().colorTypeName.get(), QStringLiteral("色彩"));
    // Renaming type 2 must change its own setting and leave the name of the other type alone.
    EXPECT_EQ(Firm::cfg().sizeTypeName.get(), QStringLiteral("尺码"));
    const ModuleData *colours = Firm::moduleList.find(105);
    ASSERT_NE(colours, nullptr);
    EXPECT_EQ(colours->name, QStringLiteral("色彩")) << "named after the type as the firm now calls it";
    EXPECT_EQ(form->toolbar()->titleBar()->titleLabel()->text(), QStringLiteral("色彩"));
    EXPECT_EQ(form->findChild<ExportExcelButton *>(QStringLiteral("skuListExcel"))->title(), QStringLiteral("色彩"));
    EXPECT_EQ(form->findChild<PrintReportButton *>(QStringLiteral("skuListPrint"))->reportParams().title,
              QStringLiteral("色彩 列表"));
    EXPECT_EQ(form->tabCols()[0]->title, QStringLiteral("颜色 组名称")) << "until the form opens again";

    tapTool(form, "skuListAdd");
    EXPECT_EVENTUALLY(editor() != nullptr);
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->args().typeName, QStringLiteral("色彩"));
    keepShot(QStringLiteral("erp-sku-list-form-renamed"));
}
