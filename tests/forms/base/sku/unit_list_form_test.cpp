#include "forms/base/sku/unit_list_form.h"

#include "forms/form_grid_clicks.h"
#include "forms/list_form_fixture.h"
#include "forms/list_form_toolbar.h"
#include "pages/base/unit/unit_info_page.h"
#include "util/prefs.h"
#include "util/qstring_print.h"
#include "widgets/editor/search_editor.h"
#include "widgets/editor/text_editor.h"
#include "widgets/grid/form_grid_pointer.h"

#include <QKeyEvent>

#include <gtest/gtest.h>

namespace {

// The tick column stands among the left frozen columns, so its title is clicked there and not
// among the body columns.
const QString kCheck = FormGridController::checkField;

// The single spec takes ten times the unit's id, so unit 3 has default_spec_id 30 and a spec_list
// holding id 30. `specs` is only the text for the variants column and need not match spec_list.
// Only kind 1 gets a dual_name.
Json unitJson(qint64 id, const char *name, qint64 kind, const char *specs)
{
    return Json{{"id", id},
                {"name", name},
                {"unit_type", kind},
                {"default_spec_id", id * 10},
                {"spec_list", Json::array({Json{{"id", id * 10}, {"name", name}, {"unit_rate", 1}}})},
                {"spec_names", specs},
                {"sys", false},
                {"dual_name", kind == 1 ? "斤" : ""}};
}

} // namespace

// The unit list as a tab of the work area against the stand-in: the list path serves the units
// whose name holds "q", a page at a time; deletes are recorded and accepted unless refused.
class UnitListFormTest : public ListFormFixture
{
protected:
    void SetUp() override
    {
        ListFormFixture::SetUp();
        placeList(1400, UnitListForm::kGridKey);
        addModule(UnitListForm::kModule, QStringLiteral("UnitListForm"), std::nullopt);
        addModule(9103, QStringLiteral("UnitInfoPage"), std::nullopt);
        // Ids run 1 to 5 in row order, so row n holds id n + 1 until a test sorts, adds or
        // searches. Kind 7 has no word in the list and gives the empty kind cell.
        units = {unitJson(1, "个", 0, "个"), unitJson(2, "公斤", 1, "公斤"), unitJson(3, "件", 2, "红,蓝"),
                 unitJson(4, "包", 3, "包,盒(20包)"), unitJson(5, "旧", 7, "")};
        // A missing "q" reads as an empty string and so matches every unit; "公" matches only "公斤".
        // Page, page size and sort are not read here, so the served order is always that of
        // `units`.
        server.on("GET", "base/unit/list", [this](const StandinServer::Request &r) {
            const QString q = r.query.queryItemValue(QStringLiteral("q"));
            Json out = Json::array();
            for (const Json &u : units)
                if (q.isEmpty() || QString::fromStdString(u["name"].get<std::string>()).contains(q))
                    out.push_back(u);
            return StandinServer::Reply::json(ok(out));
        });
        // An accepted delete leaves `units` as it is. A test that wants the row gone after the
        // reload has to erase it from `units` itself.
        server.on("DELETE", "base/unit/list", [this](const StandinServer::Request &) {
            return StandinServer::Reply::json(refuseDelete ? Json{{"retCode", -1}, {"msg", "单位已被货品使用"}} : ok());
        });
        Firm::defaultUnit.reset();
    }

    // Runs after a failed assertion too, so a default unit set by one test cannot reach the next.
    // It is cleared last, after the base fixture has been torn down.
    void TearDown() override
    {
        ListFormFixture::TearDown();
        Firm::defaultUnit.reset();
    }

    UnitListForm *open(size_t rows = 5) { return openTab<UnitListForm>(QStringLiteral("UnitListForm"), rows); }

    // This overload hides the base one, so the qualified name is needed to reach the version that
    // takes a path.
    QList<StandinServer::Request> sent(const char *method) const
    {
        return ListFormFixture::sent(method, QStringLiteral("base/unit/list"));
    }

    // Clears the search box, types the text into it and presses Enter.
    static void search(UnitListForm *form, const QString &text)
    {
        QWidget *field = form->searchEditor()->editor()->field();
        field->setFocus();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Backspace);
        // Without the qualifier this call would name the function it stands in and never end.
        ListFormFixture::search(form, text);
        QTest::keyClick(field, Qt::Key_Return);
        QApplication::processEvents();
    }

    // Reads the text as shown, top to bottom, so comparing the result checks the order of the rows
    // as well as their content.
    static QStringList names(UnitListForm *form)
    {
        QStringList out;
        for (const DataRowPtr &row : form->gridCtrl().rows())
            out << formgrid::shownText(form->gridCtrl(), row, QStringLiteral("name"));
        return out;
    }

    // Null when the top page is of another type or there is none, which lets `!editor()` serve as
    // the wait for the editor to close.
    UnitInfoPage *editor() const { return qobject_cast<UnitInfoPage *>(Routes::inst().navigatorKey()->top()); }

    std::vector<Json> units;
    // Read at each DELETE, so it can be switched between two clicks of the same test.
    bool refuseDelete = false;
};

// The columns show the kinds by the list's words; the first page asks for 50 with neither search
// nor sort; the toolbar holds its tools in order.
TEST_F(UnitListFormTest, RowsShowTheKindsAndTheFirstPageAsksPlainly)
{
    UnitListForm *form = open();
    // Opening the tab must cost exactly one load; later tests count on from this 1.
    ASSERT_EQ(sent("GET").size(), 1);
    EXPECT_EQ(items(sent("GET").first()), (QStringList{"page=1", "page_size=50"}));
    const char *kinds[] = {"基本单位", "主副单位", "多规格", "多包装", ""};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(
            formgrid::shownText(form->gridCtrl(), form->gridCtrl().rows()[size_t(i)], QStringLiteral("unit_type")),
            QString::fromUtf8(kinds[i]));
    }
    EXPECT_EQ(formgrid::shownText(form->gridCtrl(), form->gridCtrl().rows()[3], QStringLiteral("spec_names")),
              QStringLiteral("包,盒(20包)"));
    // Only direct children with the list's own prefix are taken, in child order, so the comparison
    // fails on a swapped tool as well as on a missing one.
    QStringList tools;
    for (QWidget *w : form->toolbar()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (w->objectName().startsWith(QLatin1String("unitList")))
            tools << w->objectName();
    EXPECT_EQ(tools, (QStringList{"unitListTitle", "unitListSearch", "unitListExcel", "unitListPrint", "unitListAdd"}));
    EXPECT_EQ(form->searchEditor()->size(), QSize(260, 32));
    shot(m_window.get(), QStringLiteral("erp-unit-list-form"));
    // The picture is left in the temporary directory for a person to look at; nothing is compared
    // with it.
    m_window->grab().save(QDir::temp().filePath(QStringLiteral("erp-unit-list-form.png")));
}

// A search reloads page 1 with "q", an empty one without; the name and the kind sort on the
// server, the variants only the loaded rows.
TEST_F(UnitListFormTest, SearchAndSortReloadFromTheServer)
{
    UnitListForm *form = open();
    search(form, QStringLiteral("公"));
    waitRows(form, 1);
    EXPECT_EQ(items(sent("GET").last()), (QStringList{"page=1", "page_size=50", "q=公"}));
    search(form, QString());
    waitRows(form, 5);
    EXPECT_EQ(items(sent("GET").last()), (QStringList{"page=1", "page_size=50"}));

    for (const char *field : {"name", "unit_type"}) {
        SCOPED_TRACE(field);
        // Five rows are shown before and after the sort, so the row count alone cannot tell that a
        // reload took place. The request count is taken first and has to grow by one.
        const qsizetype before = sent("GET").size();
        formgrid::clickTitle(form->grid(), m_window.get(), DataGridStackName::BodyColumns, QString::fromLatin1(field));
        EXPECT_EVENTUALLY_EQ(sent("GET").size(), before + 1);
        waitRows(form, 5);
        // Only the end of the last query item is checked, which ties the request to the clicked
        // field and leaves the direction open.
        EXPECT_TRUE(items(sent("GET").last()).last().endsWith(QLatin1String(field)))
            << items(sent("GET").last()).join(QLatin1Char('&')).toStdString();
    }
    const qsizetype before = sent("GET").size();
    formgrid::clickTitle(form->grid(), m_window.get(), DataGridStackName::BodyColumns, QStringLiteral("spec_names"));
    EXPECT_EVENTUALLY(names(form).first() != QStringLiteral("个") || names(form).last() != QStringLiteral("旧"));
    // Lets a request that was still queued go out before the count is compared.
    QApplication::processEvents();
    EXPECT_EQ(sent("GET").size(), before);
}

// A unit added through the editor stands first without a reload, the others numbered on; an
// opened unit comes back into its own row.
TEST_F(UnitListFormTest, TheEditorAddsAndChangesRows)
{
    // Answers with an id and variants of its own and only the name from the request, so the new
    // row can be told to come from the answer. `units` is not extended: a reload would lose "箱"
    // again.
    server.on("POST", "base/unit/list", [](const StandinServer::Request &r) {
        Json u = unitJson(60, "", 3, "箱,盒(6箱)");
        u["name"] = r.bodyJson()["base_unit_name"];
        return StandinServer::Reply::json(ok(Json::array({u})));
    });
    // Returns id 2, the unit being edited, so the answer belongs to the row already shown.
    server.on("PUT", "base/unit/list", [](const StandinServer::Request &r) {
        Json u = unitJson(2, "", 1, "千克");
        u["name"] = r.bodyJson()["base_unit_name"];
        return StandinServer::Reply::json(ok(Json::array({u})));
    });
    UnitListForm *form = open();
    clickInWindow(
        m_window.get(),
        form->findChild<QWidget *>(QStringLiteral("unitListAdd"))
            ->mapTo(m_window.get(), form->findChild<QWidget *>(QStringLiteral("unitListAdd"))->rect().center()));
    // The page can be on top before its name field exists or is visible, and keys sent then would
    // have no target. All three conditions have to hold first.
    EXPECT_EVENTUALLY(editor() && editor()->nameField() && editor()->isVisible());
    UnitInfoPage *page = editor();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->unitType(), 0);
    page->nameField()->focusField();
    // The character has no key of its own, so it is sent as the text of an unknown key.
    QTest::sendKeyEvent(QTest::Click, page->nameField()->field(), Qt::Key_unknown, QStringLiteral("箱"),
                        Qt::NoModifier);
    QTest::keyClick(page->nameField()->field(), Qt::Key_S, Qt::AltModifier);
    EXPECT_EVENTUALLY(!editor());
    EXPECT_EVENTUALLY_EQ(names(form), (QStringList{"箱", "个", "公斤", "件", "包", "旧"}));
    // "个" moved from row 0 to row 1, so its number has to become 2.
    EXPECT_EQ(formgrid::shownText(form->gridCtrl(), form->gridCtrl().rows()[1], FormGridController::rowNumberField),
              QStringLiteral("2"));
    EXPECT_EQ(sent("GET").size(), 1);

    // The added unit pushed the others down by one: "公斤" was row 1 and is now row 2.
    formgrid::doubleClickCell(form->grid(), m_window.get(), 2, QStringLiteral("name"));
    EXPECT_EVENTUALLY(editor() && editor()->nameField() && editor()->isVisible());
    page = editor();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->nameField()->text(), QStringLiteral("公斤"));
    EXPECT_EQ(page->unitType(), 1);
    page->nameField()->focusField();
    // Selecting everything makes the typed character replace the old name, so "公斤" becomes "千" and
    // not "公斤千".
    QTest::keyClick(page->nameField()->field(), Qt::Key_A, Qt::ControlModifier);
    QTest::sendKeyEvent(QTest::Click, page->nameField()->field(), Qt::Key_unknown, QStringLiteral("千"),
                        Qt::NoModifier);
    QTest::keyClick(page->nameField()->field(), Qt::Key_S, Qt::AltModifier);
    EXPECT_EVENTUALLY(!editor());
    EXPECT_EVENTUALLY_EQ(names(form), (QStringList{"箱", "个", "千", "件", "包", "旧"}));
    ASSERT_EQ(sent("PUT").size(), 1);
    EXPECT_EQ(sent("PUT").first().bodyJson()["base_unit_id"], 2);
    // Still the one load from opening, after both an add and a change.
    EXPECT_EQ(sent("GET").size(), 1);
}

// The firm's default unit tells why it stays and sends nothing; another asks, goes, and the list
// loads again; a refusal leaves the rows.
TEST_F(UnitListFormTest, DeletingAsksAndSparesTheDefaultUnit)
{
    UnitData defaultUnit;
    defaultUnit.id = 1;
    defaultUnit.name = QStringLiteral("个");
    // Set before the list opens and matching row 0 by id and name; the tip has to quote that name.
    Firm::defaultUnit = defaultUnit;
    UnitListForm *form = open();
    clickCell(form, 0, FormGridController::delField);
    EXPECT_EVENTUALLY_EQ(seam->tips.size(), 1);
    EXPECT_EQ(
        seam->tips.first(),
        QStringLiteral("系统设置模块中，指定了【个】为默认单位，不能删除，你可以先调整系统设置中的默认单位，再删除"));
    EXPECT_TRUE(seam->confirms.isEmpty());
    EXPECT_TRUE(sent("DELETE").isEmpty());

    refuseDelete = true;
    // The answer has to be in place before the click that raises the question.
    seam->answerConfirm(true);
    clickCell(form, 2, FormGridController::delField);
    EXPECT_EVENTUALLY_EQ(sent("DELETE").size(), 1);
    EXPECT_EQ(seam->confirms.last(), QStringLiteral("确认删除当前单位【件】及其所有的规格明细"));
    EXPECT_EQ(sent("DELETE").first().bodyJson()["id_list"], Json::array({3}));
    // Waiting for the refusal's toast makes sure the answer has been handled before the GET count
    // is read; otherwise the count could be 1 only because it was read too early.
    EXPECT_EVENTUALLY(!seam->toasts.isEmpty());
    EXPECT_EQ(sent("GET").size(), 1);

    refuseDelete = false;
    // Takes out "件" on the server's side. The grid has not reloaded since the refusal, so row 2
    // still shows it and can be clicked once more.
    units.erase(units.begin() + 2);
    seam->answerConfirm(true);
    clickCell(form, 2, FormGridController::delField);
    EXPECT_EVENTUALLY_EQ(sent("DELETE").size(), 2);
    waitRows(form, 4);
    // One load from opening and one after the accepted delete; the refused one added none.
    EXPECT_EQ(sent("GET").size(), 2);
}

// The ticks follow the rows shown: a search unticks all, so the batch delete counts only rows
// ticked since; "清空选择" unticks every row.
TEST_F(UnitListFormTest, BatchDeleteCountsOnlyTheRowsTickedSinceTheLastLoad)
{
    UnitListForm *form = open();
    tick(form, 0);
    tick(form, 3);
    EXPECT_EVENTUALLY_EQ(form->tickedIds(), (QList<qint64>{1, 4}));
    tick(form, 0);
    EXPECT_EVENTUALLY_EQ(form->tickedIds(), QList<qint64>{4});
    // Unit 4 is already ticked here. The title click has to tick all five and not flip each row,
    // which would leave 4 out.
    formgrid::clickTitle(form->grid(), m_window.get(), DataGridStackName::LeftFrozenColumns, kCheck);
    EXPECT_EVENTUALLY_EQ(form->tickedIds(), (QList<qint64>{1, 2, 3, 4, 5}));

    search(form, QStringLiteral("件"));
    waitRows(form, 1);
    EXPECT_TRUE(form->tickedIds().isEmpty());
    // The rows come back, their ticks do not: a tick belongs to the loaded row and not to the id.
    search(form, QString());
    waitRows(form, 5);
    EXPECT_TRUE(form->tickedIds().isEmpty());

    tick(form, 1);
    EXPECT_EVENTUALLY_EQ(form->tickedIds(), QList<qint64>{2});
    tick(form, 1);
    EXPECT_EVENTUALLY(form->tickedIds().isEmpty());

    tick(form, 4);
    EXPECT_EVENTUALLY_EQ(form->tickedIds(), QList<qint64>{5});
    seam->answerConfirm(true);
    rowMenu(form, 4, "batchDeleteEntry");
    EXPECT_EVENTUALLY_EQ(sent("DELETE").size(), 1);
    EXPECT_EQ(seam->confirms, QStringList{QStringLiteral("确认删除1个单位及其所有的规格吗?")});
    EXPECT_EQ(sent("DELETE").first().bodyJson()["id_list"], Json::array({5}));
    // The four loads are the opening, the search for "件", the emptied search and the one after
    // this delete. `units` was not changed, so five rows return, unit 5 among them without its
    // tick.
    EXPECT_EVENTUALLY_EQ(sent("GET").size(), 4);
    waitRows(form, 5);
    EXPECT_TRUE(form->tickedIds().isEmpty());

    tick(form, 0);
    tick(form, 1);
    EXPECT_EVENTUALLY_EQ(form->tickedIds().size(), 2);
    rowMenu(form, 1, "clearTickEntry");
    EXPECT_EVENTUALLY(form->tickedIds().isEmpty());
    // The ids and the flag on each row are checked separately, since the check cells and the batch
    // delete must agree.
    for (const DataRowPtr &row : form->gridCtrl().rows())
        EXPECT_FALSE(row->checked);
    // A right click ticks the row it is on, so the menu's delete asks about that one.
    rowMenu(form, 1, "batchDeleteEntry");
    EXPECT_EVENTUALLY_EQ(seam->confirms.size(), 2);
    EXPECT_EQ(form->tickedIds(), QList<qint64>{2});
    // No answer was set for this second question, and the delete sent earlier stays the only one.
    EXPECT_EQ(sent("DELETE").size(), 1);
}
