/*
 * Drives the combo list form in the fixture's window against a scripted server, and checks its
 * columns, its delete question and its round trip to the editor. SetUp fills a vector of combos
 * and answers the list request from it page by page, so a test that changes the vector changes
 * what the next load returns. The tests open the form as a tab and wait for its rows, then click
 * cells and buttons and look at the requests the server recorded. Rows must be waited for before a
 * click, because clicks go to positions of the laid out grid.
 */
#include "forms/base/combo/combo_goods_list_form.h"

#include "forms/bill/bill_form_fixture.h"
#include "forms/form_grid_clicks.h"
#include "pages/base/combo/combo_goods_info_page.h"
#include "util/prefs.h"
#include "util/qstring_print.h"
#include "widgets/editor/item_editor.h"
#include "widgets/editor/text_editor.h"

#include <QSet>

namespace {

// Only what differs between the test rows is a parameter. The code is derived from the id, so id 1
// gives TJ-1, while combo_names is the same in each row, even where the count is 0.
Json comboRow(qint64 id, const char *name, qint64 status, qint64 count, double qty)
{
    return Json{{"code", "TJ-" + std::to_string(id)},
                {"comment", ""},
                {"create_time", "2026-03-01 10:00:00"},
                {"id", id},
                {"name", name},
                {"photo", ""},
                {"status", status},
                {"combo_names", "牛奶,面包"},
                {"combo_count", count},
                {"qty", qty}};
}

} // namespace

class ComboGoodsListFormTest : public BillFormFixture
{
protected:
    void SetUp() override
    {
        // The base comes first because the steps below need its window and server.
        BillFormFixture::SetUp();
        // The user may change goods: combos are deleted here.
        Firm::data.modifyGoods = true;
        placeWorkAreaInNavigator();
        m_window->resize(1400, 800);
        // The value under this key is dropped before and after each test, so grid settings kept by
        // one run cannot change the columns another one sees.
        Prefs::getInstance().remove(ComboGoodsListForm::kGridKey);
        addModule(109, QStringLiteral("ComboGoodsListForm"), std::nullopt);
        addModule(990, QStringLiteral("ComboGoodsInfoPage"), std::nullopt);
        // The two rows are opposites, status 1 with a count of 2 and a quantity of 3 against
        // status 0 with zeros, so that both sides of the display rules are covered.
        combos = {comboRow(1, "早餐", 1, 2, 3), comboRow(2, "午餐", 0, 0, 0)};
        // The handler reads combos at the time of the request, not now. Pages count from 1: page 1
        // of size 50 starts at index 0 and returns both rows, page 2 starts at index 50 and
        // returns an empty array.
        server.on("GET", "base/goods/combo/list", [this](const StandinServer::Request &r) {
            const int number = r.query.queryItemValue("page").toInt();
            const int size = r.query.queryItemValue("page_size").toInt();
            Json out = Json::array();
            for (int i = (number - 1) * size; i < int(combos.size()) && int(out.size()) < size; ++i)
                out.push_back(combos[size_t(i)]);
            return StandinServer::Reply::json(ok(out));
        });
        // The detail answer is the same for whichever combo is asked, so a test has to check
        // combo_id in the request to know which one was opened.
        server.onJson("GET", "base/goods/combo/detail",
                      ok(Json::array({Json{{"code", "G1"}, {"id", 1}, {"name", "牛奶"}, {"qty", 2}, {"spec_id", 10},
                                           {"spec_name", "瓶"}, {"unit_rate", 1}, {"type", 0}}})));
    }

    void TearDown() override
    {
        BillFormFixture::TearDown();
        Prefs::getInstance().remove(ComboGoodsListForm::kGridKey);
    }

    // rows must be the number of combos the server will answer, or the wait fails.
    ComboGoodsListForm *open(size_t rows)
    {
        auto *form = new ComboGoodsListForm;
        FormRoutes::inst().newTab(form, QStringLiteral("ComboGoodsListForm"));
        waitRows(form, rows);
        return form;
    }

    static void waitRows(ComboGoodsListForm *form, size_t rows)
    {
        // The grid is tested first because the controller is asked only once a grid exists. The
        // row count alone would not do: during a reload the old rows may still satisfy it.
        EXPECT_EVENTUALLY(form->grid() && form->gridCtrl().isInit && !form->gridCtrl().isLoading() &&
                          form->gridCtrl().rows().size() == rows);
        QApplication::processEvents();
    }

    int listLoads() const { return int(server.requestsTo("base/goods/combo/list").size()); }

    // Listing and deleting share one path, so the method is what tells a delete from a load.
    QList<StandinServer::Request> deletes() const
    {
        QList<StandinServer::Request> out;
        for (const auto &r : server.requestsTo("base/goods/combo/list"))
            if (r.method == u"DELETE")
                out << r;
        return out;
    }

    // Returns the navigator's top page, or null when that is not the editor, so callers assert on
    // it before use. The pointer is assigned inside the polled condition and holds the result of
    // the last poll.
    ComboGoodsInfoPage *waitEditor() const
    {
        ComboGoodsInfoPage *page = nullptr;
        EXPECT_EVENTUALLY((page = qobject_cast<ComboGoodsInfoPage *>(Routes::inst().navigatorKey()->top())) != nullptr);
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        return page;
    }

    // What the server lists; change it before the request that is meant to show the change.
    std::vector<Json> combos;
};

// The columns in their order; the status reads 启用 or 停用, a count or quantity of 0 shows
// nothing; the list asks for its page by number and size only, also when a column is sorted.
TEST_F(ComboGoodsListFormTest, ColumnsShowTheCombos)
{
    ComboGoodsListForm *form = open(2);
    QStringList fields;
    for (const DataColumnPtr &c : form->tabCols())
        fields << c->field;
    EXPECT_EQ(fields, (QStringList{"photo", "code", "name", "combo_names", "combo_count", "qty", "comment", "status",
                                   "create_time"}));
    struct Case
    {
        int row;
        const char *field;
        const char *text;
    };
    const Case cases[] = {{0, "status", "启用"}, {1, "status", "停用"},      {0, "combo_count", "2"},
                          {1, "combo_count", ""}, {0, "qty", "3"},         {1, "qty", ""},
                          {0, "combo_names", "牛奶,面包"}, {0, "name", "早餐"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + std::to_string(c.row));
        EXPECT_EQ(formgrid::shownText(form->gridCtrl(), form->gridCtrl().rows()[size_t(c.row)], QString::fromLatin1(c.field)),
                  QString::fromUtf8(c.text));
    }
    // Only keys for paging, search, status and sorting are collected, so other parameters of the
    // request do not matter here. Their order is compared too.
    const QUrlQuery query = server.requestsTo("base/goods/combo/list").first().query;
    QStringList keys;
    for (const auto &[key, value] : query.queryItems())
        if (key == u"page" || key == u"page_size" || key == u"q" || key == u"status" || key.contains(u"sort") ||
            key == u"asc" || key == u"desc")
            keys << key;
    EXPECT_EQ(keys, (QStringList{"page", "page_size"}));
    EXPECT_EQ(query.queryItemValue("page_size"), QStringLiteral("50"));
    shot(m_window.get(), QStringLiteral("erp-combo-goods-list-form"));
    m_window->grab().save(QDir::temp().filePath(QStringLiteral("erp-combo-goods-list-form.png")));
}

// Deleting asks with the combo's name; no sends nothing, yes sends its id and lists again.
TEST_F(ComboGoodsListFormTest, DeleteAsksFirst)
{
    ComboGoodsListForm *form = open(2);
    server.onJson("DELETE", "base/goods/combo/list", ok(Json()));
    formgrid::clickCell(form->grid(), m_window.get(), 0, FormGridController::delField);
    EXPECT_EVENTUALLY(topDialogText().contains(QStringLiteral("确认删除【早餐】及其所有的明细")));
    ConfirmDialog *dialog = topRoute() ? topRoute()->findChild<ConfirmDialog *>() : nullptr;
    ASSERT_NE(dialog, nullptr);
    QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    EXPECT_EVENTUALLY(topRoute() == nullptr);
    // A request that must not come cannot be waited for, so a stray one gets 50 ms to show up
    // before the counts are read.
    QTest::qWait(50);
    EXPECT_TRUE(deletes().isEmpty());
    EXPECT_EQ(listLoads(), 1);

    const int loads = listLoads();
    formgrid::clickCell(form->grid(), m_window.get(), 0, FormGridController::delField);
    // The combo leaves the vector before the question is confirmed; otherwise the reload after the
    // delete could still be answered with two rows.
    combos.erase(combos.begin());
    confirmTop();
    EXPECT_EVENTUALLY(deletes().size() == 1);
    EXPECT_EQ(deletes().first().bodyJson(), (Json{{"id", 1}}));
    EXPECT_EVENTUALLY(listLoads() == loads + 1);
    waitRows(form, 1);
    EXPECT_EQ(server.requestsTo("base/goods/combo/list").last().query.queryItemValue("page"), QStringLiteral("1"));
}

// A row opens the editor with its combo; leaving it with Escape lists nothing again, a save lists
// again from page 1. The add button opens an empty editor.
TEST_F(ComboGoodsListFormTest, EditorReloadsOnlyAfterASave)
{
    ComboGoodsListForm *form = open(2);
    // Row 1 is opened rather than row 0, so that combo_id 2 below proves the clicked row was used
    // and not simply the first.
    formgrid::doubleClickCell(form->grid(), m_window.get(), 1, QStringLiteral("name"));
    ComboGoodsInfoPage *page = waitEditor();
    ASSERT_NE(page, nullptr);
    EXPECT_EVENTUALLY(server.requestsTo("base/goods/combo/detail").size() == 1);
    EXPECT_EQ(server.requestsTo("base/goods/combo/detail").first().query.queryItemValue("combo_id"), QStringLiteral("2"));
    auto *name = page->findChild<ItemEditor *>(QStringLiteral("comboName"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->editor()->text(), QStringLiteral("午餐"));
    // The key goes to the focused widget, as a real one would, and to the page when nothing has
    // the focus.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : page, Qt::Key_Escape);
    EXPECT_EVENTUALLY(Routes::inst().navigatorKey()->top() != page);
    QTest::qWait(50);
    EXPECT_EQ(listLoads(), 1);

    formgrid::clickCell(form->grid(), m_window.get(), 0, FormGridController::modifyField);
    page = waitEditor();
    ASSERT_NE(page, nullptr);
    // The save must wait for the combo's one line to arrive from the detail request.
    EXPECT_EVENTUALLY(page->lines().size() == 1);
    server.onJson("POST", "base/goods/combo/info", ok(Json::array({comboRow(1, "早餐", 1, 1, 2)})));
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : page, Qt::Key_S, Qt::AltModifier);
    EXPECT_EVENTUALLY(listLoads() == 2);
    EXPECT_EQ(server.requestsTo("base/goods/combo/info").first().bodyJson()["id"], 1);
    waitRows(form, 2);

    QWidget *add = form->findChild<QWidget *>(QStringLiteral("comboListAdd"));
    ASSERT_NE(add, nullptr);
    formgrid::clickAt(m_window.get(), add->mapTo(m_window.get(), add->rect().center()));
    page = waitEditor();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->lines().isEmpty());
    EXPECT_EQ(page->width(), ComboGoodsListForm::kEditorWidth);
    // Going back from the empty editor is no save, so the count of loads stays at 2.
    Routes::inst().back();
    EXPECT_EVENTUALLY(Routes::inst().navigatorKey()->top() != page);
    QTest::qWait(50);
    EXPECT_EQ(listLoads(), 2);
}
