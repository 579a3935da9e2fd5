/*
 * Drives the staff list form through its grid, search box and tool buttons, then checks both the
 * cells it shows and the requests it sends. SetUp fills a shared vector of three staff and
 * registers a list handler that reads the vector afresh on each request, so a test changes the
 * data first and then lets the form reload. The editor never saves here: tests close it through
 * the navigator with or without a true result, which stands for saved or left. Expected request
 * counts are running totals since the form was opened.
 */
#include "forms/base/owner/owner_list_form.h"

#include "forms/form_grid_clicks.h"
#include "forms/list_form_fixture.h"
#include "pages/base/owner/owner_info_page.h"
#include "util/prefs.h"
#include "util/qstring_print.h"
#include "widgets/dialog/dialog_seam.h"
#include "widgets/editor/search_editor.h"
#include "widgets/editor/text_editor.h"
#include "widgets/grid/data_grid/manager/data_grid_state_manager.h"
#include "widgets/toast/toast.h"

#include <QKeyEvent>

namespace {

const char *const kRightFields[] = {"view_cost_price", "modify_goods",  "modify_tp",    "modify_template",
                                    "modify_sale_price", "place_bill", "receipt_bill", "delete_bill",
                                    "modify_bill",     "view_other_bill"};

// Builds one staff record in the server's shape. The rights argument sets all ten right fields
// alike, so a record with mixed rights needs single fields overwritten afterwards, as SetUp does
// for the second row.
Json staff(qint64 id, const char *name, std::optional<const char *> code, bool login, bool admin, bool rights)
{
    Json j{{"id", id},           {"name", name},     {"login", login},     {"admin", admin},
           {"sys", id == 1},     {"status", 1},      {"shop_id", 1},       {"shop_name", "总店"},
           {"tel", "1390000"},   {"user_id", id}};
    for (const char *key : kRightFields)
        j[key] = rights;
    // Without a code the key is absent from the record rather than null, so the form is also tried
    // on a record that lacks it.
    if (code)
        j["code"] = *code;
    return j;
}

} // namespace

// The staff list as a tab of the work area against the stand-in, which lists its staff by "q" a
// page at a time; the staff editor it opens is answered by the test.
class OwnerListFormTest : public ListFormFixture
{
protected:
    void SetUp() override
    {
        // The base SetUp has to come first, since the lines below work on the window and the
        // server it provides.
        ListFormFixture::SetUp();
        placeList(1800, OwnerListForm::kGridKey);
        installDialogSeam(m_window.get());
        addModule(OwnerListForm::kModule, QStringLiteral("OwnerListForm"), std::nullopt);
        addModule(6020, QStringLiteral("OwnerInfoPage"), std::nullopt);
        for (const char *path : {"base/attr/package", "base/customer/label_group"})
            server.onJson("GET", path, ok(Json::array()));
        // The three rows cover the three kinds of staff: one with login and every right, one with
        // login and few rights, and one without login whose rights are all true, so a blank cell
        // there can only come from the form.
        rows = {staff(1, "老板", "13800000001", true, true, true), staff(2, "店员", "13800000002", true, false, false),
                staff(3, "跑街", std::nullopt, false, false, true)};
        // Grants the second row two of the ten rights, which lets the rights test tell a column
        // that follows its own field from one that follows a neighbour.
        rows[1]["view_cost_price"] = true;
        rows[1]["place_bill"] = true;
        server.on("GET", "base/owner/list", [this](const StandinServer::Request &r) {
            const QString q = r.query.queryItemValue(QStringLiteral("q"));
            // toInt gives 0 for a missing or unreadable number, so the lower bound of 1 keeps the
            // slice below from starting at a negative index.
            const int page = std::max(1, r.query.queryItemValue(QStringLiteral("page")).toInt());
            const int size = std::max(1, r.query.queryItemValue(QStringLiteral("page_size")).toInt());
            std::vector<Json> hits;
            for (const Json &row : rows)
                if (q.isEmpty() || QString::fromStdString(row.value("name", std::string())).contains(q))
                    hits.push_back(row);
            Json out = Json::array();
            // Takes one page out of the matches. With 41 matches, page 2 of 40 starts at index 40
            // and returns that single row; a page past the end returns an empty list.
            for (size_t i = size_t((page - 1) * size); i < hits.size() && i < size_t(page * size); ++i)
                out.push_back(hits[i]);
            return StandinServer::Reply::json(ok(out));
        });
    }

    OwnerListForm *open(size_t count) { return openTab<OwnerListForm>(QStringLiteral("OwnerListForm"), count); }

    // This one-argument form hides the base class's overloads of the same name, hence the
    // qualified call inside.
    QList<StandinServer::Request> sent(const char *method) const
    {
        return ListFormFixture::sent(method, QStringLiteral("base/owner/list"));
    }

    // The staff editor on top, once it is there.
    OwnerInfoPage *editor() const
    {
        OwnerInfoPage *page = nullptr;
        // The assignment sits inside the condition so that the page which passes the check is the
        // one returned. If another page stays on top the result is null, so callers assert before
        // using it.
        EXPECT_EVENTUALLY((page = qobject_cast<OwnerInfoPage *>(Routes::inst().navigatorKey()->top())) != nullptr);
        return page;
    }

    void press(OwnerListForm *form, const char *name) { pressButton(form, QString::fromLatin1(name)); }

    // Compares the whole message, so a toast that merely contains the text does not count.
    static bool toastShown(const QString &text)
    {
        for (const QWidget *toast : ToastHost::toasts())
            if (ToastHost::messageOf(toast) == text)
                return true;
        return false;
    }

    // Answers come from this vector at the time of the request. The delete test's handler also
    // erases from it, which is how a following reload shows the row gone.
    std::vector<Json> rows;
};

// The columns in their order with their widths; the ten rights and the two flags tick, and the
// user's calculated columns leave them out.
TEST_F(OwnerListFormTest, ColumnsComeInOrderAndTheTicksSkipCalculation)
{
    struct Column
    {
        const char *field;
        const char *title;
        double width;
        bool tick;
    };
    const Column expected[] = {
        {"name", "姓名", 80, false},           {"code", "账号", 100, false},
        {"type", "类型", 120, false},          {"shop_name", "所属机构", 100, false},
        {"tel", "电话", 100, false},           {"admin", "管理员", 100, true},
        {"login", "登录系统", 80, true},       {"view_cost_price", "查看成本", 80, true},
        {"modify_goods", "删改商品", 80, true}, {"modify_tp", "删改往来单位", 100, true},
        {"modify_template", "删改打印模板", 100, true}, {"modify_sale_price", "改价格", 80, true},
        {"place_bill", "下单入账", 80, true},  {"receipt_bill", "单据收款", 80, true},
        {"delete_bill", "删除单据", 80, true}, {"modify_bill", "回溯单据", 80, true},
        {"view_other_bill", "查看他人单据", 100, true}};
    const std::vector<DataColumnPtr> cols = OwnerListForm::listColumns();
    // Must stop the test on a mismatch, because the loop below runs over the form's columns and
    // indexes the expected table with the same number.
    ASSERT_EQ(cols.size(), std::size(expected));
    for (size_t i = 0; i < cols.size(); ++i) {
        SCOPED_TRACE(expected[i].field);
        EXPECT_EQ(cols[i]->field, QString::fromLatin1(expected[i].field));
        EXPECT_EQ(cols[i]->title, QString::fromUtf8(expected[i].title));
        EXPECT_EQ(cols[i]->width, expected[i].width);
        EXPECT_EQ(cols[i]->skipCalc, expected[i].tick);
        EXPECT_FALSE(cols[i]->trueSort);
    }
}

// A salesman without login shows "业务员" and no right ticked, whatever the server sent; an
// operator and the administrator show what the server sent. The first page asks 40 rows without
// a search or a sort.
TEST_F(OwnerListFormTest, ASalesmanWithoutLoginShowsNoRights)
{
    OwnerListForm *form = open(3);
    ASSERT_EQ(sent("GET").size(), 1);
    // Compares the complete list of query items, so an extra search or sort parameter would fail
    // here as well.
    EXPECT_EQ(items(sent("GET").first()), (QStringList{QStringLiteral("page=1"), QStringLiteral("page_size=40")}));
    EXPECT_EQ(cell(form, 0, "type"), QStringLiteral("业务员+操作员"));
    EXPECT_EQ(cell(form, 2, "type"), QStringLiteral("业务员"));
    EXPECT_EQ(cell(form, 0, "admin"), QStringLiteral("√"));
    EXPECT_EQ(cell(form, 1, "admin"), QString());
    EXPECT_EQ(cell(form, 2, "login"), QString());
    EXPECT_EQ(cell(form, 2, "shop_name"), QStringLiteral("总店"));
    for (const char *field : kRightFields) {
        SCOPED_TRACE(field);
        EXPECT_EQ(cell(form, 0, field), QStringLiteral("√"));
        // Only the two rights granted in SetUp may tick for the operator; a false right shows as
        // an empty cell, not as a cross.
        const bool operatorHas = QLatin1String(field) == QLatin1String("view_cost_price") ||
                                 QLatin1String(field) == QLatin1String("place_bill");
        EXPECT_EQ(cell(form, 1, field), operatorHas ? QStringLiteral("√") : QString());
        EXPECT_EQ(cell(form, 2, field), QString());
    }
    for (const char *tool : {"ownerListSearch", "ownerListExcel", "ownerListPrint", "ownerListAdd"})
        EXPECT_NE(form->findChild<QWidget *>(QString::fromLatin1(tool)), nullptr) << tool;
    m_window->grab().save(QDir::temp().filePath(QStringLiteral("erp-owner-list-form.png")));
}

// The search text goes as "q" with every later load: the reloads after adding and changing too.
// The editor opens empty to add and on the row's record to change; only its true reloads, and
// leaving it does not.
TEST_F(OwnerListFormTest, SearchAndEditorAnswersReloadFromTheFirstPage)
{
    OwnerListForm *form = open(3);
    search(form, QStringLiteral("店"));
    EXPECT_EVENTUALLY(sent("GET").size() == 2);
    waitRows(form, 1);
    EXPECT_EQ(items(sent("GET").last()),
              (QStringList{QStringLiteral("page=1"), QStringLiteral("page_size=40"), QStringLiteral("q=店")}));

    press(form, "ownerListAdd");
    OwnerInfoPage *page = editor();
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->args().owner.has_value());
    Routes::inst().back(QVariant(true));
    EXPECT_EVENTUALLY(sent("GET").size() == 3);
    EXPECT_TRUE(items(sent("GET").last()).contains(QStringLiteral("q=店")));
    waitRows(form, 1);

    // Row 0 is counted within the filtered list, so this opens staff 2 and not the administrator.
    formgrid::doubleClickCell(form->grid(), m_window.get(), 0, QStringLiteral("name"));
    page = editor();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->args().owner.has_value());
    EXPECT_EQ(page->args().owner->id, 2);
    EXPECT_EQ(page->args().owner->code, QStringLiteral("13800000002"));
    EXPECT_EQ(page->args().owner->viewCostPrice, true);
    Routes::inst().back();
    EXPECT_EVENTUALLY(Routes::inst().navigatorKey()->depth() == 1);
    // A request that must not happen cannot be waited for, so the test gives a stray reload 50 ms
    // to show up before it counts.
    QTest::qWait(50);
    EXPECT_EQ(sent("GET").size(), 3);

    formgrid::clickCell(form->grid(), m_window.get(), 0, FormGridController::modifyField);
    ASSERT_NE(editor(), nullptr);
    // Adds 40 staff whose names match the search, ids 10 to 49, while the editor is still open.
    // With "店员" that makes 41 matches: a full first page of 40 and one row left for the second.
    for (qint64 id = 10; id < 50; ++id)
        rows.push_back(staff(id, "门店店员", std::nullopt, false, false, false));
    Routes::inst().back(QVariant(true));
    EXPECT_EVENTUALLY(sent("GET").size() == 4);
    EXPECT_TRUE(items(sent("GET").last()).contains(QStringLiteral("q=店")));
    waitRows(form, 40);

    // The next page keeps the search.
    (void)QCoro::waitFor(form->gridCtrl().buildGridData(false));
    // The second page is added to the rows already loaded, so the count goes from 40 to 41 rather
    // than down to 1.
    waitRows(form, 41);
    EXPECT_EQ(items(sent("GET").last()),
              (QStringList{QStringLiteral("page=2"), QStringLiteral("page_size=40"), QStringLiteral("q=店")}));
}

// Deleting asks with the name first: declined sends nothing; confirmed deletes by id and lists
// again; a refusal shows the server's message and keeps the row.
TEST_F(OwnerListFormTest, DeleteAsksFirstAndARefusalKeepsTheRow)
{
    OwnerListForm *form = open(3);
    server.on("DELETE", "base/owner/list", [this](const StandinServer::Request &r) {
        const qint64 id = r.bodyJson().value("id", qint64(0));
        if (id == 1)
            return StandinServer::Reply::json(Json{{"retCode", -1}, {"msg", "管理员【老板】不能删除"}});
        // Erases before answering, so the list request that follows the delete already finds two
        // rows. An id missing from the body reads as 0 and matches nobody.
        std::erase_if(rows, [id](const Json &row) { return row.value("id", qint64(0)) == id; });
        return StandinServer::Reply::json(ok());
    });
    formgrid::clickCell(form->grid(), m_window.get(), 2, FormGridController::delField);
    EXPECT_EVENTUALLY(topDialogText().contains(QStringLiteral("确认删除员工【跑街】")));
    DialogRoute *route = topRoute();
    ASSERT_NE(route, nullptr);
    QTest::keyClick(route, Qt::Key_Escape);
    EXPECT_EVENTUALLY(topRoute() == nullptr);
    QTest::qWait(50);
    EXPECT_TRUE(sent("DELETE").isEmpty());

    formgrid::clickCell(form->grid(), m_window.get(), 2, FormGridController::delField);
    confirmTop();
    EXPECT_EVENTUALLY(sent("DELETE").size() == 1);
    EXPECT_EQ(BillFixture::text(sent("DELETE").first().bodyJson()), QStringLiteral(R"({"id":3})"));
    waitRows(form, 2);
    // One load from opening the form and one after the delete.
    EXPECT_EQ(sent("GET").size(), 2);

    formgrid::clickCell(form->grid(), m_window.get(), 0, FormGridController::delField);
    confirmTop();
    EXPECT_EVENTUALLY(sent("DELETE").size() == 2);
    EXPECT_EVENTUALLY(toastShown(QStringLiteral("管理员【老板】不能删除")));
    QTest::qWait(50);
    EXPECT_EQ(form->gridCtrl().rows().size(), 2u);
    // The count is still 2, so a refused delete does not load the list again.
    EXPECT_EQ(sent("GET").size(), 2);
}
