/*
 * Runs the subject list for several parent codes and checks the grid, the institution menu, the
 * editor and the ledger tab that open from it. The handlers work on the shared `subjects` vector:
 * adding, renaming and deleting change it, and the next load of the account path serves the
 * result, so a changed grid proves that the list really reloaded. Most tests take the number of
 * loads first, act, wait for the visible effect and then compare the number. The institution menu
 * fills from a request of its own, so it has to be awaited before an entry is chosen.
 */
#include "forms/base/subject/subject_list_form.h"

#include "forms/list_form_fixture.h"
#include "forms/list_form_toolbar.h"
#include "forms/report/finance/finance_detail_form.h"
#include "pages/base/subject/subject_info_page.h"
#include "util/qstring_print.h"
#include "widgets/button/menu_button.h"
#include "widgets/dialog/dialog_seam.h"
#include "widgets/editor/text_editor.h"
#include "widgets/grid/data_grid/manager/data_grid_layout_delegate.h"

#include <QLabel>

namespace {

// The institution's name follows from its id: 1 gives "总店", every other id "东区".
Json subjectJson(const char *code, const char *name, double total, qint64 shopId, qint64 sortId, bool sys = false)
{
    return Json{{"code", code},   {"name", name},      {"sys", sys},           {"total", total},
                {"shop_name", shopId == 1 ? "总店" : "东区"}, {"shop_id", shopId}, {"sort_id", sortId},
                {"has_his", false}, {"inputTotal", 0}};
}

} // namespace

// The subject list as a tab of the work area against the stand-in: two institutions (1 "总店",
// 2 "东区"); the account path serves the kept subjects filtered by "shop_id" and by "q" in the
// name; a POST adds a subject under a new code, a PUT renames one; a delete of a system subject is
// refused.
class SubjectListFormTest : public ListFormFixture
{
protected:
    void SetUp() override
    {
        ListFormFixture::SetUp();
        placeList(1300, SubjectListForm::kGridKey);
        installDialogSeam(m_window.get());
        // One form class serves three modules; which of them a tab belongs to depends on its
        // parent code.
        for (qint64 id : {502, 503, 504})
            addModule(id, QStringLiteral("SubjectListForm"), std::nullopt);
        addModule(314, QStringLiteral("FinanceDetailForm"), std::nullopt);
        // The values are chosen for their edges: the system subject has a zero total, the last one
        // a zero order, and only "房租" belongs to institution 2. The orders 2, 1, 0 run against the
        // served order, so an ascending sort visibly turns the rows round.
        subjects = {subjectJson("640301", "运费", 0, 1, 2, true), subjectJson("640302", "房租", 300, 2, 1),
                    subjectJson("640303", "杂费", 12.5, 1, 0)};
        server.onJson("GET", "base/shop/list",
                      ok(Json::array({Json{{"id", 1}, {"name", "总店"}}, Json{{"id", 2}, {"name", "东区"}}})));
        server.onJson("GET", "base/subject/shop_init_acnt", ok(Json::array()));
        // Both filters have to match, and a missing one lets everything through. The parent code
        // is not read, so each parent gets the same three subjects.
        server.on("GET", "base/subject/account", [this](const StandinServer::Request &r) {
            const QString shop = r.query.queryItemValue(QStringLiteral("shop_id"));
            const QString q = r.query.queryItemValue(QStringLiteral("q"));
            Json out = Json::array();
            for (const Json &s : subjects)
                if ((shop.isEmpty() || QString::number(s["shop_id"].get<qint64>()) == shop) &&
                    (q.isEmpty() || jsonMemberText(s, "name").contains(q)))
                    out.push_back(s);
            return StandinServer::Reply::json(ok(out));
        });
        server.on("POST", "base/subject/list", [this](const StandinServer::Request &r) {
            const Json body = r.bodyJson();
            // The count is taken before the new subject goes in: with three kept, the first add
            // gets 10 + 3 and so "640313", the next "640314". Codes stay distinct as long as a
            // test does not delete between two adds.
            const std::string code = "6403" + std::to_string(10 + subjects.size());
            subjects.push_back(subjectJson(code.c_str(), body["name"].get<std::string>().c_str(), 0, 1, 0));
            return StandinServer::Reply::json(ok(Json{{"code", code}}));
        });
        // Only the name is taken over; the order and the opening totals in the body are left to
        // the test to check. The code comes back even if no subject has it.
        server.on("PUT", "base/subject/list", [this](const StandinServer::Request &r) {
            const Json body = r.bodyJson();
            for (Json &s : subjects)
                if (s["code"] == body["code"])
                    s["name"] = body["name"];
            return StandinServer::Reply::json(ok(Json{{"code", body["code"]}}));
        });
        // The code is read from the query and not from the body. An unknown code is answered as a
        // success.
        server.on("DELETE", "base/subject/list", [this](const StandinServer::Request &r) {
            const std::string code = r.query.queryItemValue(QStringLiteral("code")).toStdString();
            for (auto it = subjects.begin(); it != subjects.end(); ++it)
                if ((*it)["code"] == code) {
                    // Checked before the erase, so a refused delete leaves `subjects` untouched.
                    if ((*it)["sys"] == true)
                        return StandinServer::Reply::json(Json{{"retCode", -1}, {"msg", "系统科目不能删除"}});
                    subjects.erase(it);
                    // Erasing invalidates the iterator, so the loop must end here.
                    break;
                }
            return StandinServer::Reply::json(ok());
        });
    }

    // Builds the form with its parent code and returns it once `rows` rows are shown. A test that
    // seeds another number of subjects has to pass that number.
    SubjectListForm *open(const QString &parCode = QStringLiteral("6403"), size_t rows = 3)
    {
        auto *form = new SubjectListForm({parCode, QStringLiteral("科目")});
        FormRoutes::inst().newTab(form, QStringLiteral("SubjectListForm"));
        EXPECT_EQ(tabs().selectedContent(), form);
        waitRows(form, rows);
        return form;
    }

    // One entry for each load of the list, oldest first, so `last()` is the latest load and the
    // size counts loads.
    QList<StandinServer::Request> pages() const { return sent("GET", QStringLiteral("base/subject/account")); }

    // The shown text and not the stored value: a zero total reads as "" here.
    static QStringList column(SubjectListForm *form, const char *field)
    {
        QStringList out;
        for (int i = 0; i < int(form->gridCtrl().rows().size()); ++i)
            out << cell(form, i, field);
        return out;
    }

    void doubleClick(SubjectListForm *form, int row, const QString &field)
    {
        formgrid::doubleClickCell(form->grid(), m_window.get(), row, field);
        QApplication::processEvents();
    }

    static SubjectInfoPage *editor() { return qobject_cast<SubjectInfoPage *>(Routes::inst().navigatorKey()->top()); }
    // Waits until the editor can take keys. It still returns null if the wait fails, since the
    // expectation does not stop the test, so callers assert on the result before using it.
    static SubjectInfoPage *waitEditor()
    {
        EXPECT_EVENTUALLY(editor() && editor()->nameField() && editor()->isVisible());
        return editor();
    }
    // Clears by keys first, because text from an input method is inserted at the cursor and would
    // otherwise join the old text.
    static void retype(TextEditor *field, const QString &text)
    {
        field->focusField();
        QTest::keyClick(field->field(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field->field(), Qt::Key_Backspace);
        typeAsInputMethod(field->field(), text);
    }
    static void altS(SubjectInfoPage *page) { QTest::keyClick(page->nameField()->field(), Qt::Key_S, Qt::AltModifier); }

    // Entry 0 is "全部机构" and the institutions follow from 1, so index 2 is "东区". The menu is looked
    // up after the click because it may not exist before. A failed assertion leaves only this
    // helper; the calling test goes on.
    void chooseShop(SubjectListForm *form, int index)
    {
        click(form->shopMenu());
        EXPECT_EVENTUALLY(form->shopMenu()->menu() != nullptr);
        ASSERT_NE(form->shopMenu()->menu(), nullptr);
        const QList<QWidget *> entries = form->shopMenu()->menu()->findChildren<QWidget *>(QStringLiteral("menuEntry"));
        ASSERT_GT(entries.size(), index);
        click(entries[index]);
    }

    std::vector<Json> subjects;
};

// The parent code names the module over the list and the amount column's title, any unknown code
// as the settlement accounts; the first page asks for 1000 under the parent with no institution and
// no search; a zero total, a false system flag and a zero order show empty.
TEST_F(SubjectListFormTest, TheParentNamesTheModuleAndTheAmountColumn)
{
    struct Case
    {
        const char *parCode;
        qint64 module;
        const char *amount;
    };
    // "1122" is the code the form does not know; it has to come out exactly like "10".
    const std::vector<Case> cases{
        {"6403", 502, "费用总额"}, {"6003", 503, "收入总额"}, {"10", 504, "账户余额"}, {"1122", 504, "账户余额"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.parCode);
        SubjectListForm *form = open(QString::fromLatin1(c.parCode));
        EXPECT_EQ(form->toolbar()->titleBar()->titleLabel()->text(), QStringLiteral("模块%1").arg(c.module));
        QStringList titles;
        for (const DataColumnPtr &col : form->tabCols())
            titles << col->title;
        EXPECT_EQ(titles, (QStringList{"机构", "科目代码", "科目名称", QString::fromUtf8(c.amount), "系统", "序号"}));
        // The whole query is compared, so an empty "shop_id" or "q" sent along would fail too.
        EXPECT_EQ(items(pages().last()),
                  (QStringList{QStringLiteral("par_code=%1").arg(c.parCode), "page=1", "page_size=1000"}));
    }
    // The loop's forms are out of scope; the tab opened last, for "1122", is the selected one and
    // is used for the cell checks.
    SubjectListForm *form = qobject_cast<SubjectListForm *>(tabs().selectedContent());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(column(form, "name"), (QStringList{"运费", "房租", "杂费"}));
    EXPECT_EQ(column(form, "total"), (QStringList{"", "300", "12.5"}));
    EXPECT_EQ(column(form, "sys"), (QStringList{"√", "", ""}));
    EXPECT_EQ(column(form, "sort_id"), (QStringList{"2", "1", ""}));
    EXPECT_EQ(column(form, "shop_name"), (QStringList{"总店", "东区", "总店"}));
    EXPECT_TRUE(form->tabCols()[1]->skipCalc);
    EXPECT_TRUE(form->tabCols()[4]->skipCalc);
    EXPECT_TRUE(form->tabCols()[3]->showTotal);
    EXPECT_EQ(form->searchEditor()->size(), QSize(260, 32));
    // The menu is filled by a separate request that can end after the rows are shown, hence the
    // wait.
    EXPECT_EVENTUALLY_EQ(form->shopMenu()->items(), (QStringList{"全部机构", "总店", "东区"}));
    shot(m_window.get(), QStringLiteral("erp-subject-list-form"));
}

// The institution menu and the search each reload page 1: "shop_id" only for an institution,
// "q" only for a text; "全部机构" asks for every institution again.
TEST_F(SubjectListFormTest, TheInstitutionAndTheSearchReloadTheFirstPage)
{
    SubjectListForm *form = open();
    // Three entries mean that the institutions have arrived; before that there may be no entry 2
    // to click.
    EXPECT_EVENTUALLY_EQ(form->shopMenu()->items().size(), 3);
    chooseShop(form, 2);
    waitRows(form, 1);
    EXPECT_EQ(items(pages().last()), (QStringList{"par_code=6403", "page=1", "page_size=1000", "shop_id=2"}));
    EXPECT_EQ(column(form, "name"), QStringList{"房租"});

    // Back to all institutions, so that the search below is not narrowed by "东区" and its query
    // carries no "shop_id".
    chooseShop(form, 0);
    waitRows(form, 3);
    search(form, QStringLiteral("费"));
    QTest::keyClick(form->searchEditor()->editor()->field(), Qt::Key_Return);
    // Waits for the query itself, so the row check below looks at the answer to the finished text.
    EXPECT_EVENTUALLY(items(pages().last()).contains(QStringLiteral("q=费")));
    waitRows(form, 2);
    EXPECT_EQ(items(pages().last()), (QStringList{"par_code=6403", "page=1", "page_size=1000", "q=费"}));
    // "费" is in "运费" and "杂费" but not in "房租".
    EXPECT_EQ(column(form, "name"), (QStringList{"运费", "杂费"}));
}

// A title click sorts the loaded rows without asking the server; a reload keeps that order.
TEST_F(SubjectListFormTest, TheUsersSortOrdersAReloadAgain)
{
    SubjectListForm *form = open();
    EXPECT_EVENTUALLY_EQ(form->shopMenu()->items().size(), 3);
    const qsizetype before = pages().size();
    // Descending first, then ascending.
    for (int i = 0; i < 2; ++i)
        formgrid::clickTitle(form->grid(), m_window.get(), DataGridStackName::BodyColumns, QStringLiteral("sort_id"));
    // The zero order shows empty but sorts as the smallest value, so it stands first.
    EXPECT_EVENTUALLY_EQ(column(form, "sort_id"), (QStringList{"", "1", "2"}));
    EXPECT_EQ(pages().size(), before);

    // Put in front with the highest order. For institution 1 the server now sends the orders 3, 2,
    // 0; the grid has to show 0, 2, 3, which it can only do by sorting again after the load.
    subjects.insert(subjects.begin(), subjectJson("640304", "水电", 5, 1, 3));
    chooseShop(form, 1);
    waitRows(form, 3);
    EXPECT_EQ(column(form, "sort_id"), (QStringList{"", "2", "3"}));
    EXPECT_EQ(column(form, "name"), (QStringList{"杂费", "运费", "水电"}));
}

// A double click on an amount, zero included, opens the ledger over all time at the row's own
// institution whatever the menu shows, titled with the name; any other cell opens the editor.
TEST_F(SubjectListFormTest, TheAmountOpensTheLedgerOfTheRowsInstitution)
{
    struct Case
    {
        int row;
        const char *title;
        const char *code;
        qint64 shopId;
        double total;
    };
    // Row 0 has a zero total and row 1 belongs to institution 2, while the menu stays on all
    // institutions. The ledger's institution can therefore come only from the row.
    const std::vector<Case> cases{{0, "运费明细账", "640301", 1, 0}, {1, "房租明细账", "640302", 2, 300}};
    server.onJson("GET", "report/finance/detail", ok(Json::array()));
    SubjectListForm *form = open();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.row);
        // The ledger opened in the round before took the selection, so the list has to be brought
        // to the front before it can be clicked.
        tabs().select(tabs().indexOfContent(form));
        QApplication::processEvents();
        const int before = tabs().count();
        doubleClick(form, c.row, QStringLiteral("total"));
        EXPECT_EVENTUALLY_EQ(tabs().count(), before + 1);
        auto *ledger = qobject_cast<FinanceDetailForm *>(tabs().selectedContent());
        ASSERT_NE(ledger, nullptr);
        EXPECT_EQ(tabs().tabs().last().title, QString::fromUtf8(c.title));
        EXPECT_EQ(ledger->args().line.subjectCode, QString::fromLatin1(c.code));
        EXPECT_EQ(ledger->args().line.total, c.total);
        EXPECT_EQ(ledger->args().shopId, c.shopId);
        // No start and no end is how the ledger is asked for all time.
        EXPECT_EQ(ledger->args().start, std::nullopt);
        EXPECT_EQ(ledger->args().end, std::nullopt);
        EXPECT_EQ(editor(), nullptr);
        // The grid is tested first, as its controller is used right after it. The load must be
        // over before its request is read below.
        EXPECT_EVENTUALLY(ledger->grid() && ledger->gridCtrl().isInit && !ledger->gridCtrl().isLoading());
        EXPECT_EQ(sentItems(sent("GET", QStringLiteral("report/finance/detail")).last()).filter(QStringLiteral("shop_id")),
                  QStringList{QStringLiteral("shop_id=%1").arg(c.shopId)});
    }
}

// Editing: a cell or the modify column opens the editor on the row; a save sends PUT with the code
// and reloads the list, leaving sends nothing and reloads nothing.
TEST_F(SubjectListFormTest, EditingReloadsOnlyAfterASave)
{
    SubjectListForm *form = open();
    doubleClick(form, 1, QStringLiteral("name"));
    SubjectInfoPage *page = waitEditor();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->nameField()->text(), QStringLiteral("房租"));
    EXPECT_EQ(page->orderField()->text(), QStringLiteral("1"));
    QTest::keyClick(page->nameField()->field(), Qt::Key_Escape);
    EXPECT_EVENTUALLY(editor() == nullptr);
    // Nothing visible marks a reload that does not happen, so the count is taken, a short pause
    // gives a late request time to show up, and the count is compared.
    const qsizetype before = pages().size();
    QTest::qWait(50);
    EXPECT_EQ(pages().size(), before);

    clickCell(form, 1, FormGridController::modifyField);
    page = waitEditor();
    ASSERT_NE(page, nullptr);
    retype(page->nameField(), QStringLiteral("店租"));
    altS(page);
    EXPECT_EVENTUALLY(editor() == nullptr);
    // The whole record goes out, not only the change: the order 1 was never touched and is still
    // sent.
    EXPECT_EQ(sent("PUT", QStringLiteral("base/subject/list")).last().bodyJson(),
              (Json{{"code", "640302"}, {"name", "店租"}, {"sort_id", 1}, {"init_totals", Json::array()}}));
    EXPECT_EVENTUALLY_EQ(column(form, "name"), (QStringList{"运费", "店租", "杂费"}));
    // `before` was taken after the first editor was left, so the one extra load belongs to the
    // save.
    EXPECT_EQ(pages().size(), before + 1);
}

// "新增" opens the editor with continuous adding: two saves leave it open and empty, and leaving
// it reloads the list with both.
TEST_F(SubjectListFormTest, AddingInARowShowsEverySubjectAfterwards)
{
    SubjectListForm *form = open();
    pressButton(form, QStringLiteral("subjectListAdd"));
    SubjectInfoPage *page = waitEditor();
    ASSERT_NE(page, nullptr);
    for (const QString &name : {QStringLiteral("快递费"), QStringLiteral("包装费")}) {
        retype(page->nameField(), name);
        altS(page);
        // The name field empties once the save is through. Typing the next name earlier could mix
        // it with the one being saved.
        EXPECT_EVENTUALLY(!page->saving() && page->nameField()->text().isEmpty());
        // The same page object has to stay on top; a closed and reopened editor would fail here.
        EXPECT_EQ(editor(), page);
    }
    EXPECT_EQ(sent("POST", QStringLiteral("base/subject/list")).size(), 2);
    QTest::keyClick(page->nameField()->field(), Qt::Key_Escape);
    EXPECT_EVENTUALLY(editor() == nullptr);
    // The three seeded subjects and the two added ones, all from the load that follows leaving the
    // editor.
    waitRows(form, 5);
    EXPECT_EQ(column(form, "name"), (QStringList{"运费", "房租", "杂费", "快递费", "包装费"}));
}

// Deleting asks with the name, a system subject too: cancelling sends nothing, a refusal shows the
// server's message and keeps the rows, an accepted delete reloads the list.
TEST_F(SubjectListFormTest, DeletingAsksAndTheServerDecides)
{
    SubjectListForm *form = open();
    clickCell(form, 0, FormGridController::delField);
    EXPECT_EVENTUALLY(topDialogText().contains(QStringLiteral("确认删除【运费】"))) << topDialogText().toStdString();
    cancelTop();
    QTest::qWait(50);
    EXPECT_TRUE(sent("DELETE", QStringLiteral("base/subject/list")).isEmpty());

    clickCell(form, 0, FormGridController::delField);
    confirmTop();
    // The refusal appears as a dialog, which has to be confirmed away before the grid can be
    // clicked again.
    EXPECT_EVENTUALLY(topDialogText().contains(QStringLiteral("系统科目不能删除"))) << topDialogText().toStdString();
    confirmTop();
    EXPECT_EQ(column(form, "name"), (QStringList{"运费", "房租", "杂费"}));

    const qsizetype before = pages().size();
    clickCell(form, 2, FormGridController::delField);
    confirmTop();
    // The refused delete was sent as well and counts as the first of the two.
    EXPECT_EVENTUALLY_EQ(sent("DELETE", QStringLiteral("base/subject/list")).size(), 2);
    EXPECT_EQ(items(sent("DELETE", QStringLiteral("base/subject/list")).last()), QStringList{"code=640303"});
    waitRows(form, 2);
    EXPECT_EQ(column(form, "name"), (QStringList{"运费", "房租"}));
    // Taken after the refusal, `before` grows by one for the accepted delete alone.
    EXPECT_EQ(pages().size(), before + 1);
}
