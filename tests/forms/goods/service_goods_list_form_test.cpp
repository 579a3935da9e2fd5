#include "forms/bill/bill_form_fixture.h"

#include "forms/goods/service_goods_list_form.h"
#include "model/goods_info_model.h"
#include "pages/bill/info/service_goods_info_page.h"
#include "util/qstring_print.h"
#include "widgets/editor/search_editor.h"
#include "widgets/editor/text_editor.h"
#include "widgets/grid/data_grid/manager/data_grid_state_manager.h"
#include "widgets/grid/form_grid_pointer.h"
#include "support/goods_catalogue.h"

#include <QElapsedTimer>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

// Builds one goods record as the server would send it. The code is the id padded with zeros to
// three digits, so id 1 gives "S001". The type is fixed at 1, the same value the tests expect in
// the form's "type" filter.
Json serviceRow(qint64 id, const char *name, qint64 status)
{
    return Json{{"id", id},
                {"code", QStringLiteral("S%1").arg(id, 3, 10, QChar('0')).toStdString()},
                {"name", name},
                {"class_name", "服务"},
                {"unit_name", "次"},
                {"comment", ""},
                {"status", status},
                {"type", 1},
                {"create_time", "2026-03-01 10:00:00"}};
}

} // namespace

// The service goods list against a stand-in that answers "base/goods/list" from a catalogue of
// service goods, searched by "q", a page of "page_size" at a time.
class ServiceGoodsListFormTest : public BillFormFixture
{
protected:
    void SetUp() override
    {
        // The base setup runs first because the window, the server and the navigator used below
        // belong to it.
        BillFormFixture::SetUp();
        placeWorkAreaInNavigator();
        m_window->resize(1200, 700);
        // A grid layout stored by an earlier run could change the column order or visibility that
        // the tests compare, so each test starts without one.
        Prefs::getInstance().remove(ServiceGoodsListForm::kGridKey);
        addModule(110, QStringLiteral("ServiceGoodsListForm"), std::nullopt);
        addModule(111, QStringLiteral("ServiceGoodsInfoPage"), std::nullopt);
        Firm::data.modifyGoods = true;
        // The three rows mix both statuses, with the stopped one in the middle, so a filter on
        // status or a changed order would show up in the expected lists.
        catalogue = {serviceRow(1, "安装服务", 1), serviceRow(2, "维修服务", 0), serviceRow(3, "送货上门", 1)};
        // The handler captures the fixture, not a copy of the rows, so every answer reflects the
        // catalogue as it stands when the request arrives.
        server.on("GET", "base/goods/list", [this](const StandinServer::Request &r) {
            return StandinServer::Reply::json(ok(goodsCataloguePage(catalogue, r)));
        });
        // This answer is the same for any id asked for, which is why the editing test only opens
        // the first row, goods 1.
        server.onJson("GET", "base/goods/info", ok(Json::array({serviceRow(1, "安装服务", 1)})));
    }

    void TearDown() override
    {
        BillFormFixture::TearDown();
        // Runs after the base teardown, so a layout stored at any time up to then is removed as
        // well and does not reach the next test.
        Prefs::getInstance().remove(ServiceGoodsListForm::kGridKey);
    }

    // Opens the form in a tab and returns once its first load has brought the given number of
    // rows. A wrong count is reported as a failure, but the form is still returned.
    ServiceGoodsListForm *open(size_t rows)
    {
        auto *form = new ServiceGoodsListForm;
        FormRoutes::inst().newTab(form, QStringLiteral("ServiceGoodsListForm"));
        showSelectedTab();
        waitIdle(form, rows);
        return form;
    }

    static void waitIdle(ServiceGoodsListForm *form, size_t rows)
    {
        // All three conditions are needed: before the first load the grid may not be loading
        // either, and a finished load with another row count is not the state the caller wants.
        EXPECT_EVENTUALLY(form->gridCtrl().isInit && !form->gridCtrl().isLoading() &&
                          form->gridCtrl().rows().size() == rows);
        QApplication::processEvents();
    }

    // The status texts of the shown rows, as drawn.
    static QStringList statuses(ServiceGoodsListForm *form)
    {
        // Calls the status column's own renderer with a context built by hand for each row, so the
        // comparison covers the translation from number to text and not just the cell value.
        QStringList out;
        DataColumnPtr status;
        for (const DataColumnPtr &c : form->gridCtrl().stateManager->columnState().columns())
            if (c->field == QLatin1String("status"))
                status = c;
        // A marker in place of an empty list makes a missing column readable in the failed
        // comparison, and distinct from a grid without rows.
        if (!status)
            return {QStringLiteral("<no column>")};
        for (const DataRowPtr &row : form->gridCtrl().rows()) {
            DataColumnRendererContext ctx;
            ctx.cell = row->cell(status->field);
            ctx.row = row.get();
            ctx.column = status.get();
            out << status->renderer(ctx).text;
        }
        return out;
    }

    static QStringList names(ServiceGoodsListForm *form)
    {
        QStringList out;
        for (const DataRowPtr &row : form->gridCtrl().rows())
            out << row->cell(QStringLiteral("name"))->value().toString();
        return out;
    }

    // Clicks at a window position, first waiting until the previous click is too old to pair with
    // this one. Otherwise two quick clicks on a row could count as a double click and open the
    // goods page.
    void click(QPoint p)
    {
        // With an interval of 400 ms and 120 ms since the last click, the wait is 400 + 50 - 120 =
        // 330 ms. The validity check below lets the first click go without a wait, as the timer
        // has not started yet.
        const qint64 wait = QApplication::doubleClickInterval() + 50 - m_sinceClick.elapsed();
        if (m_sinceClick.isValid() && wait > 0)
            QTest::qWait(int(wait));
        clickInWindow(m_window.get(), p);
        m_sinceClick.start();
    }

    // Asks for the cell's position repeatedly, since the grid may not have laid the cell out yet.
    // If it never appears the failure is recorded and the window's origin is returned.
    QPoint cellPoint(ServiceGoodsListForm *form, int row, const QString &field)
    {
        std::optional<QPoint> p;
        EXPECT_EVENTUALLY((p = formGridCellPoint(form->grid(), row, field)).has_value()) << field.toStdString();
        return p.value_or(QPoint());
    }

    // Holds every request to the path whatever its method, so deletions are counted here along
    // with loads.
    QList<StandinServer::Request> lists() { return server.requestsTo("base/goods/list"); }

    QWidget *top() const { return Routes::inst().navigatorKey()->top(); }

    std::vector<Json> catalogue;
    QElapsedTimer m_sinceClick;
};

// Service goods only, stopped ones too ("停用"), in pages of 50 with their class; the action columns
// come first; a title click on a server-sorted column reloads sorted, one on a local one does not.
TEST_F(ServiceGoodsListFormTest, ListsServiceGoodsOfEveryStatusAndSortsOnTheServer)
{
    ServiceGoodsListForm *form = open(3);
    EXPECT_EQ(statuses(form), (QStringList{"启用", "停用", "启用"}));
    // Stops the test here if the count is wrong, because the next line indexes the first request.
    ASSERT_EQ(lists().size(), 1);
    const QUrlQuery first = lists()[0].query;
    EXPECT_EQ(first.queryItemValue("type"), "1");
    EXPECT_EQ(first.queryItemValue("show_class"), "true");
    EXPECT_EQ(first.queryItemValue("page"), "1");
    EXPECT_EQ(first.queryItemValue("page_size"), "50");
    EXPECT_FALSE(first.hasQueryItem("status")) << "every status is listed";
    QStringList shown;
    for (const DataColumnPtr &c : form->gridCtrl().stateManager->columnState().columns())
        if (!c->hide)
            shown << c->field;
    ASSERT_EQ(shown.size(), 10);
    // The three action columns are compared as a sorted set: they must come first, but their order
    // among themselves is left open. The data columns after them are compared in exact order.
    QStringList actions = shown.mid(0, 3);
    actions.sort();
    QStringList expected{FormGridController::rowNumberField, FormGridController::delField,
                         FormGridController::modifyField};
    expected.sort();
    EXPECT_EQ(actions, expected);
    EXPECT_EQ(shown.mid(3).join(u','), QStringLiteral("code,name,class_name,unit_name,comment,status,create_time"));
    shot(m_window.get(), QStringLiteral("service_goods_list"));

    struct Case
    {
        const char *field;
        bool server;
    };
    // The sorts run one after another on the same form. From one initial load the log grows to 2
    // after "class_name" and to 3 after "status", then stays at 3 after "name".
    for (const Case c : {Case{"class_name", true}, Case{"status", true}, Case{"name", false}}) {
        SCOPED_TRACE(c.field);
        const qsizetype before = lists().size();
        std::optional<QPoint> title;
        EXPECT_EVENTUALLY((title = formGridTitlePoint(form->grid(), QString::fromLatin1(c.field))).has_value());
        click(title.value_or(QPoint()));
        waitIdle(form, 3);
        // Gives an unwanted extra request time to arrive; without the pause the count for the
        // local sort could pass too early.
        QTest::qWait(30);
        EXPECT_EQ(lists().size(), before + (c.server ? 1 : 0));
        if (c.server) {
            const QUrlQuery q = lists().last().query;
            // Either direction is accepted, as long as the parameter carries the clicked field.
            // With neither present, the value of "desc" is empty and the comparison fails.
            EXPECT_EQ(q.queryItemValue(q.hasQueryItem("asc") ? "asc" : "desc"), QString::fromLatin1(c.field));
            EXPECT_EQ(q.queryItemValue("page"), "1");
            EXPECT_EQ(q.queryItemValue("type"), "1");
        }
    }
}

// The search box's text is the query, from page 1; clearing it lists everything again.
TEST_F(ServiceGoodsListFormTest, TheSearchReloadsAndAClearedSearchListsAll)
{
    ServiceGoodsListForm *form = open(3);
    auto *line = qobject_cast<QLineEdit *>(form->searchEditor()->editor()->field());
    ASSERT_TRUE(line);
    click(line->mapTo(m_window.get(), line->rect().center()));
    // The characters have no key code of their own, so each is sent as the text of an unknown key,
    // which the line edit inserts like typed input.
    for (const QChar ch : QStringLiteral("维修"))
        QTest::sendKeyEvent(QTest::Click, line, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    EXPECT_EVENTUALLY(!form->gridCtrl().isLoading() && names(form) == QStringList{"维修服务"});
    EXPECT_EQ(lists().last().query.queryItemValue("q"), QStringLiteral("维修"));
    EXPECT_EQ(lists().last().query.queryItemValue("type"), "1");
    // Selecting everything first empties the box in one edit, so no shorter search text lies
    // between the old query and the cleared one.
    QTest::keyClick(line, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(line, Qt::Key_Backspace);
    EXPECT_EVENTUALLY(!form->gridCtrl().isLoading() && form->gridCtrl().rows().size() == 3u);
    // A cleared search may leave "q" out or send it empty; only a leftover text fails.
    EXPECT_FALSE(lists().last().query.hasQueryItem("q") && !lists().last().query.queryItemValue("q").isEmpty());
}

// 删 asks with the goods' name; a deletion takes the row out, a stop instead keeps it as "停用",
// and a refused question changes nothing.
TEST_F(ServiceGoodsListFormTest, DeletingRemovesTheRowAndStoppingInsteadShowsItStopped)
{
    ServiceGoodsListForm *form = open(3);
    // Picks the deletions out of the shared log. It reads the log afresh on each call, so it can
    // be used before and after a click.
    const auto deletes = [this] {
        QList<StandinServer::Request> out;
        for (const auto &r : server.requestsTo("base/goods/list"))
            if (r.method == u"DELETE")
                out << r;
        return out;
    };

    // Cancelled: nothing is sent.
    click(cellPoint(form, 0, FormGridController::delField));
    EXPECT_EVENTUALLY(topDialogText().contains(QStringLiteral("确认删除【安装服务】")));
    DialogRoute *route = topRoute();
    ASSERT_TRUE(route);
    QTest::mouseClick(route->findChild<ConfirmDialog *>()->cancelButton(), Qt::LeftButton);
    EXPECT_EVENTUALLY(topRoute() == nullptr);
    EXPECT_TRUE(deletes().isEmpty());

    // Used in bills and stopped instead: the row stays, "停用".
    server.onJson(
        "DELETE", "base/goods/list",
        Json{{"retCode", -1}, {"msg", "used"}, {"data", Json{{"msg", "在用"}, {"code", "XS-1"}, {"ids", "3"}}}});
    // The refused deletion above names goods 3 as in use; this accepts the status change that
    // follows when stopping is chosen.
    server.onJson("PUT", "base/goods/status", ok(Json()));
    // Sets the answer to the follow-up question before the click that leads to it.
    seam->answerRoute(QStringLiteral("stop"));
    click(cellPoint(form, 2, FormGridController::delField));
    confirmTop();
    // The catalogue still lists goods 3 with status 1, so the third "停用" has to come from changing
    // the row in place; a reload would bring back "启用".
    EXPECT_EVENTUALLY_EQ(statuses(form), (QStringList{"启用", "停用", "停用"}));
    EXPECT_EQ(form->gridCtrl().rows().size(), 3u);
    ASSERT_EQ(deletes().size(), 1);
    EXPECT_EQ(deletes()[0].bodyJson()["id_list"], Json::array({3}));

    // Deleted: the row goes, without a reload.
    server.onJson("DELETE", "base/goods/list", ok(Json()));
    // Counts loads alone. After the stop the log holds one load and one deletion, 2 - 1 = 1; after
    // the next deletion it should be 3 - 2 = 1 again.
    const qsizetype loads = lists().size() - deletes().size();
    click(cellPoint(form, 0, FormGridController::delField));
    confirmTop();
    EXPECT_EVENTUALLY_EQ(names(form), (QStringList{"维修服务", "送货上门"}));
    EXPECT_EQ(lists().size() - deletes().size(), loads);
}

// 改 and a double click open the service goods page for the row's goods; a saved answer reloads
// from page 1, closing it unsaved changes nothing; 新增 opens it for a new goods.
TEST_F(ServiceGoodsListFormTest, EditAndAddOpenTheServiceGoodsPageAndASaveReloads)
{
    ServiceGoodsListForm *form = open(3);
    struct Case
    {
        const char *name;
        bool doubleClick;
        const char *saved;
    };
    // Both ways of opening run the same steps: close unsaved, open again, then close with a saved
    // answer. The names differ so that the second round cannot pass on the first round's result.
    for (const Case c : {Case{"改", false, "安装调试"}, Case{"double click", true, "上门安装"}}) {
        SCOPED_TRACE(c.name);
        const qsizetype before = lists().size();
        if (c.doubleClick) {
            doubleClickInWindow(m_window.get(), cellPoint(form, 0, QStringLiteral("name")));
        } else {
            // The edit column acts once the grid has a current cell.
            click(cellPoint(form, 0, QStringLiteral("name")));
            click(cellPoint(form, 0, FormGridController::modifyField));
        }
        ServiceGoodsInfoPage *page = nullptr;
        // Waits for the loaded state too, because the goods id checked below comes from the page's
        // model.
        EXPECT_EVENTUALLY((page = qobject_cast<ServiceGoodsInfoPage *>(top())) != nullptr && page->loaded());
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->model().goodsInfo.id.value_or(0), 1);
        // Going back without a value stands for closing the page unsaved.
        Routes::inst().back();
        EXPECT_EVENTUALLY(qobject_cast<ServiceGoodsInfoPage *>(top()) == nullptr);
        QTest::qWait(30);
        EXPECT_EQ(lists().size(), before) << "closed unsaved";

        if (c.doubleClick) {
            doubleClickInWindow(m_window.get(), cellPoint(form, 0, QStringLiteral("name")));
        } else {
            // The edit column acts once the grid has a current cell.
            click(cellPoint(form, 0, QStringLiteral("name")));
            click(cellPoint(form, 0, FormGridController::modifyField));
        }
        EXPECT_EVENTUALLY((page = qobject_cast<ServiceGoodsInfoPage *>(top())) != nullptr);
        // The catalogue must change before the page is closed, since closing with a saved answer
        // starts the reload that reads it.
        catalogue[0]["name"] = c.saved;
        GoodsListData saved = GoodsListData::read(catalogue[0]);
        Routes::inst().back(QVariant::fromValue(saved));
        EXPECT_EVENTUALLY(!form->gridCtrl().isLoading() && names(form).value(0) == QString::fromUtf8(c.saved));
        EXPECT_EQ(lists().size(), before + 1);
        EXPECT_EQ(lists().last().query.queryItemValue("page"), "1");
    }

    auto *add = form->findChild<QWidget *>(QStringLiteral("serviceGoodsAdd"));
    ASSERT_TRUE(add);
    // The qualified name is needed because this class's click, which takes a point, hides the base
    // class's version for widgets.
    BillFormFixture::click(add);
    ServiceGoodsInfoPage *page = nullptr;
    EXPECT_EVENTUALLY((page = qobject_cast<ServiceGoodsInfoPage *>(top())) != nullptr);
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->model().goodsInfo.id.has_value());
    // Added before the answer is handed back, so the reload that follows finds four rows.
    catalogue.push_back(serviceRow(4, "上门测量", 1));
    const qsizetype before = lists().size();
    Routes::inst().back(QVariant::fromValue(GoodsListData::read(catalogue.back())));
    EXPECT_EVENTUALLY(!form->gridCtrl().isLoading() && form->gridCtrl().rows().size() == 4u);
    EXPECT_EQ(lists().size(), before + 1);
}
