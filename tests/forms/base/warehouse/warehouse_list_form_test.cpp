#include "forms/base/warehouse/warehouse_list_form.h"

#include "forms/list_form_fixture.h"
#include "forms/list_form_toolbar.h"
#include "model/firm.h"
#include "pages/base/warehouse/warehouse_info_page.h"
#include "util/qstring_print.h"
#include "widgets/switch/f_switch.h"
#include "widgets/switch/status_bar.h"

#include <gtest/gtest.h>

namespace {

Json whseJson(qint64 id, const char *name, const char *tel, qint64 status)
{
    return Json{{"id", id},           {"name", name},  {"tel", tel},    {"address", "东路1号"},
                {"status", status},   {"sys", false},  {"firm_id", 1},  {"create_time", "2026-03-01 10:20:00"}};
}

WhseData whse(qint64 id, const char *name)
{
    WhseData w;
    w.id = id;
    w.name = QString::fromUtf8(name);
    w.status = 1;
    return w;
}

} // namespace

// The warehouse list as a tab of the work area against the stand-in: the list path serves the
// warehouses whose name or phone holds "q"; a save answers the body as kept with a new id for a
// new warehouse; deletes are recorded and accepted unless refused.
class WarehouseListFormTest : public ListFormFixture
{
protected:
    void SetUp() override
    {
        ListFormFixture::SetUp();
        placeList(1400, WarehouseListForm::kGridKey);
        addModule(WarehouseListForm::kModule, QStringLiteral("WarehouseListForm"), std::nullopt);
        addModule(9401, QStringLiteral("WarehouseInfoPage"), std::nullopt);
        whses = {whseJson(1, "总仓", "0571-1", 1), whseJson(2, "北仓", "138000", 0), whseJson(3, "南仓", "139111", 1)};
        server.on("GET", "base/warehouse/list", [this](const StandinServer::Request &r) {
            const QString q = r.query.queryItemValue(QStringLiteral("q"));
            Json out = Json::array();
            for (const Json &w : whses)
                if (q.isEmpty() || jsonMemberText(w, "name").contains(q) || jsonMemberText(w, "tel").contains(q))
                    out.push_back(w);
            return StandinServer::Reply::json(ok(out));
        });
        server.on("POST", "base/warehouse/list", [this](const StandinServer::Request &r) {
            Json w = r.bodyJson();
            if (w["id"].is_null())
                w["id"] = 40 + qint64(whses.size());
            w["status"] = w["status"].get<bool>() ? 1 : 0;
            w["create_time"] = "2026-04-02 09:00:00";
            return StandinServer::Reply::json(ok(Json::array({w})));
        });
        server.on("DELETE", "base/warehouse/list", [this](const StandinServer::Request &) {
            return StandinServer::Reply::json(refuseDelete ? Json{{"retCode", -1}, {"msg", "仓库【南仓】已有单据，不能删除"}}
                                                           : ok());
        });
        // The configuration marks 1; this user's bills take 2.
        Firm::config->defaultWhseId = 1;
        Firm::defaultWarehouse = whse(2, "北仓");
        Firm::warehouseList = {whse(1, "总仓"), whse(2, "北仓"), whse(3, "南仓")};
    }

    void TearDown() override
    {
        ListFormFixture::TearDown();
        Firm::defaultWarehouse.reset();
        Firm::warehouseList.clear();
    }

    WarehouseListForm *open(size_t rows = 3)
    {
        return openTab<WarehouseListForm>(QStringLiteral("WarehouseListForm"), rows);
    }

    QList<StandinServer::Request> sent(const char *method) const
    {
        return ListFormFixture::sent(method, QStringLiteral("base/warehouse/list"));
    }
    // The list's own page requests, without the firm list's reloads.
    QList<StandinServer::Request> pages() const
    {
        QList<StandinServer::Request> out;
        for (const StandinServer::Request &r : sent("GET"))
            if (r.query.queryItemValue(QStringLiteral("page_size")) == QLatin1String("50"))
                out << r;
        return out;
    }
    int firmReloads() const { return int(sent("GET").size() - pages().size()); }

    static QStringList column(WarehouseListForm *form, const char *field)
    {
        QStringList out;
        for (int i = 0; i < int(form->gridCtrl().rows().size()); ++i)
            out << cell(form, i, field);
        return out;
    }
    static QStringList firmNames()
    {
        QStringList out;
        for (const WhseData &w : Firm::warehouseList)
            out << w.name;
        return out;
    }

    WarehouseInfoPage *editor() const
    {
        return qobject_cast<WarehouseInfoPage *>(Routes::inst().navigatorKey()->top());
    }
    WarehouseInfoPage *waitEditor()
    {
        EXPECT_EVENTUALLY(editor() && editor()->nameField() && editor()->isVisible());
        return editor();
    }
    static void retype(TextEditor *field, const QString &text)
    {
        field->focusField();
        QTest::keyClick(field->field(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field->field(), Qt::Key_Backspace);
        typeAsInputMethod(field->field(), text);
    }
    static void saveByKeys(WarehouseInfoPage *page)
    {
        QTest::keyClick(page->nameField()->field(), Qt::Key_S, Qt::AltModifier);
    }

    std::vector<Json> whses;
    bool refuseDelete = false;
};

// The columns show the status in words and mark the configuration's default; the first page asks
// for 50 plainly, a search by phone adds "q"; the toolbar holds its tools in order.
TEST_F(WarehouseListFormTest, RowsShowStatusAndDefaultMarkAndSearchAsksWithQ)
{
    WarehouseListForm *form = open();
    ASSERT_EQ(pages().size(), 1);
    EXPECT_EQ(items(pages().first()), (QStringList{"page=1", "page_size=50"}));
    EXPECT_EQ(column(form, "name"), (QStringList{"总仓", "北仓", "南仓"}));
    EXPECT_EQ(column(form, "status"), (QStringList{"启用", "停用", "启用"}));
    EXPECT_EQ(column(form, "id"), (QStringList{"√", "", ""}));
    EXPECT_TRUE(cell(form, 0, "create_time").startsWith(QLatin1String("2026"))) << cell(form, 0, "create_time").toStdString();
    QStringList titles;
    for (const DataColumnPtr &c : form->tabCols())
        titles << c->title;
    EXPECT_EQ(titles, (QStringList{"仓库名称", "联系电话", "地址", "创建时间", "状态", "系统默认仓库"}));
    QStringList tools;
    for (QWidget *w : form->toolbar()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (w->objectName().startsWith(QLatin1String("warehouseList")))
            tools << w->objectName();
    EXPECT_EQ(tools, (QStringList{"warehouseListTitle", "warehouseListSearch", "warehouseListAdd"}));
    EXPECT_EQ(form->searchEditor()->size(), QSize(160, 32));
    shot(m_window.get(), QStringLiteral("erp-warehouse-list-form"));

    search(form, QStringLiteral("139"));
    QTest::keyClick(form->searchEditor()->editor()->field(), Qt::Key_Return);
    waitRows(form, 1);
    EXPECT_EQ(items(pages().last()), (QStringList{"page=1", "page_size=50", "q=139"}));
    EXPECT_EQ(column(form, "name"), QStringList{"南仓"});
}

// The user's default warehouse is refused by name and nothing is sent, though another carries the
// mark; the marked one asks, goes with its one id, and the firm's list follows; a refusal shows the
// server's words and keeps the row.
TEST_F(WarehouseListFormTest, DeletingSparesTheUsersDefaultAndSendsOneId)
{
    WarehouseListForm *form = open();
    clickCell(form, 1, FormGridController::delField);
    EXPECT_EVENTUALLY_EQ(seam->tips.size(), 1);
    ASSERT_EQ(seam->tips.size(), 1);
    EXPECT_EQ(seam->tips.first(), QStringLiteral("系统设置模块中，指定了【北仓】为默认仓库，不能删除，你可以先调整系统"
                                                 "设置中的默认仓库，再删除"));
    EXPECT_TRUE(seam->confirms.isEmpty());
    EXPECT_TRUE(sent("DELETE").isEmpty());

    refuseDelete = true;
    seam->answerConfirm(true);
    clickCell(form, 2, FormGridController::delField);
    EXPECT_EVENTUALLY_EQ(sent("DELETE").size(), 1);
    ASSERT_FALSE(seam->confirms.isEmpty());
    EXPECT_EQ(seam->confirms.last(), QStringLiteral("确认删除仓库【南仓】"));
    EXPECT_EVENTUALLY_EQ(seam->tips.size(), 2);
    ASSERT_EQ(seam->tips.size(), 2);
    EXPECT_EQ(seam->tips.last(), QStringLiteral("仓库【南仓】已有单据，不能删除"));
    EXPECT_EQ(column(form, "name"), (QStringList{"总仓", "北仓", "南仓"}));
    EXPECT_EQ(firmReloads(), 0);

    refuseDelete = false;
    whses.erase(whses.begin());
    seam->answerConfirm(true);
    clickCell(form, 0, FormGridController::delField);
    EXPECT_EVENTUALLY_EQ(sent("DELETE").size(), 2);
    ASSERT_EQ(sent("DELETE").size(), 2);
    EXPECT_EQ(seam->confirms.last(), QStringLiteral("确认删除仓库【总仓】"));
    EXPECT_EQ(sent("DELETE").last().bodyJson(), (Json{{"id_list", Json::array({1})}}));
    waitRows(form, 2);
    EXPECT_EQ(column(form, "name"), (QStringList{"北仓", "南仓"}));
    EXPECT_EQ(column(form, FormGridController::rowNumberField.toLatin1().constData()), (QStringList{"1", "2"}));
    EXPECT_EQ(pages().size(), 1);
    EXPECT_EVENTUALLY_EQ(firmNames(), (QStringList{"北仓", "南仓"}));
    EXPECT_EQ(items(sent("GET").last()), (QStringList{"page=1", "page_size=1000"}));
}

// A new warehouse stands first and the numbers below move on, with no page reload; the body holds
// every key, a null id for a new one. A name taken by another warehouse asks, and "no" sends
// nothing and keeps the page.
TEST_F(WarehouseListFormTest, AddingPutsTheNewWarehouseFirstAndAsksAboutATakenName)
{
    WarehouseListForm *form = open();
    pressButton(form, QStringLiteral("warehouseListAdd"));
    WarehouseInfoPage *page = waitEditor();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->status());
    EXPECT_EVENTUALLY(page->nameField()->field()->hasFocus());

    typeAsInputMethod(page->nameField()->field(), QStringLiteral("南仓"));
    seam->answerConfirm(false);
    saveByKeys(page);
    EXPECT_EVENTUALLY_EQ(seam->confirms, QStringList{QStringLiteral("已经存在相同名称的仓库，确认继续保存吗？")});
    QApplication::processEvents();
    EXPECT_TRUE(sent("POST").isEmpty());
    EXPECT_EQ(editor(), page);

    retype(page->nameField(), QStringLiteral("西仓"));
    QTest::keyClick(page->nameField()->field(), Qt::Key_Return); // on to the phone
    EXPECT_TRUE(page->telField()->field()->hasFocus());
    typeAsInputMethod(page->telField()->field(), QStringLiteral("0571-9"));
    saveByKeys(page);
    EXPECT_EVENTUALLY(!editor());
    ASSERT_EQ(sent("POST").size(), 1);
    EXPECT_EQ(sent("POST").first().bodyJson(),
              (Json{{"id", nullptr}, {"name", "西仓"}, {"tel", "0571-9"}, {"status", true}, {"address", ""}}));
    EXPECT_EQ(seam->confirms.size(), 1);
    EXPECT_EVENTUALLY_EQ(column(form, "name"), (QStringList{"西仓", "总仓", "北仓", "南仓"}));
    EXPECT_EQ(column(form, FormGridController::rowNumberField.toLatin1().constData()),
              (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(pages().size(), 1);
    EXPECT_EVENTUALLY_EQ(firmReloads(), 1);
}

// The editor opens on the row: its entries and its switch. Keeping the name asks nothing; the
// switch turned on goes as true and the row takes the answer. An empty name is refused on the spot.
TEST_F(WarehouseListFormTest, ChangingARowKeepsItsPlaceAndAnEmptyNameIsRefused)
{
    WarehouseListForm *form = open();
    clickCell(form, 1, FormGridController::modifyField);
    WarehouseInfoPage *page = waitEditor();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->whseId(), std::optional<qint64>(2));
    EXPECT_EQ(page->nameField()->text(), QStringLiteral("北仓"));
    EXPECT_EQ(page->telField()->text(), QStringLiteral("138000"));
    EXPECT_EQ(page->addressField()->text(), QStringLiteral("东路1号"));
    EXPECT_FALSE(page->status());
    ASSERT_NE(page->statusBar(), nullptr);
    EXPECT_FALSE(page->statusBar()->status());
    shot(page->window(), QStringLiteral("erp-warehouse-info-page"));

    retype(page->nameField(), QString());
    saveByKeys(page);
    EXPECT_EVENTUALLY_EQ(seam->toasts.size(), 1);
    ASSERT_EQ(seam->toasts.size(), 1);
    EXPECT_EQ(seam->toasts.first().message, QStringLiteral("仓库名称不能为空!"));
    EXPECT_EQ(editor(), page);

    retype(page->nameField(), QStringLiteral("北仓"));
    QTest::mouseClick(page->statusBar()->fswitch(), Qt::LeftButton);
    EXPECT_EVENTUALLY(page->status());
    retype(page->telField(), QStringLiteral("137"));
    saveByKeys(page);
    EXPECT_EVENTUALLY(!editor());
    ASSERT_EQ(sent("POST").size(), 1);
    EXPECT_TRUE(seam->confirms.isEmpty());
    const Json body = sent("POST").first().bodyJson();
    EXPECT_EQ(body["id"], 2);
    EXPECT_EQ(body["status"], true);
    EXPECT_EQ(body["tel"], "137");
    EXPECT_EVENTUALLY_EQ(column(form, "tel"), (QStringList{"0571-1", "137", "139111"}));
    EXPECT_EQ(column(form, "status"), (QStringList{"启用", "启用", "启用"}));
    EXPECT_EQ(pages().size(), 1);
}
