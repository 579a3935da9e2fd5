#include "forms/bill/bill_form_fixture.h"

#include "forms/bill/bill_list_form.h"
#include "forms/form_grid_clicks.h"
#include "model/bill_list_model.h"
#include "support/picture_colours.h"
#include "sys_routes.h"
#include "util/prefs.h"
#include "util/ui_seam.h"
#include "widgets/dialog/dialog_seam.h"
#include "widgets/route/routes.h"
#include "widgets/editor/search_editor.h"
#include "widgets/editor/text_editor.h"
#include "widgets/dialog/custom_dialog.h"
#include "widgets/grid/data_grid/ui/data_body_columns.h"
#include "widgets/grid/data_grid/ui/data_base_cell.h"
#include "widgets/grid/data_grid/ui/data_base_row.h"
#include "widgets/grid/data_grid/ui/data_body_rows.h"
#include "widgets/grid/data_grid/ui/data_grid.h"
#include "widgets/grid/form_grid.h"
#include "widgets/list/super_selector.h"
#include "widgets/module/bill_type_icon.h"
#include "widgets/text/super_rich_text.h"

#include <optional>

namespace {
Json listRow(qint64 id, const char *code, qint64 type = 17, qint64 status = 0)
{
    return Json{{"id", id},        {"type_id", type},        {"code", code},           {"status", status},
                {"settle", 0},     {"source", 1},            {"date", "2026-03-01"},   {"tp_name", "客户甲"},
                {"qty", 2},        {"total", 10.5},          {"cart_total", 10.5},     {"final_total", 10.5},
                {"summary", "摘要"}, {"create_time", "2026-03-01 09:30:00"}};
}
} // namespace

class BillListFormTest : public BillFormFixture
{
protected:
    static constexpr int kCheckInset = 9;

    void SetUp() override
    {
        BillFormFixture::SetUp();
        for (const qint64 type : {1, 5, 12})
            addBillConfig(type);
        Firm::data.deleteBill = true;
        server.onJson("GET", "bill/list/sum", ok(Json{{"count", 0}}));
    }

    void TearDown() override
    {
        for (const char *key : {"billListFilter", "billListFilter_4"})
            Prefs::getInstance().remove(QString::fromLatin1(key));
        BillFormFixture::TearDown();
    }

    // Opens the bill centre as a tab and waits for its first page.
    BillListForm *open(BillListForm::Args args, size_t rows)
    {
        auto *list = new BillListForm(std::move(args));
        FormRoutes::inst().newTab(list, QStringLiteral("BillListForm"));
        EXPECT_EQ(tabs().selectedContent(), list);
        EXPECT_EVENTUALLY_EQ(list->gridCtrl().rows().size(), rows);
        EXPECT_EVENTUALLY(!list->gridCtrl().isLoading());
        // The sums come after the first page and unselect everything once more.
        EXPECT_EVENTUALLY(list->sumData().contains("count"));
        return list;
    }

    DataGrid *dataGrid(BillListForm *list) const { return list->grid()->grid(); }

    QPoint cellPoint(BillListForm *list, int rowIdx, const QString &field)
    {
        QPoint found;
        const auto find = [&] {
            for (DataGridStackName name :
                 {DataGridStackName::BodyRows, DataGridStackName::LeftFrozenRows, DataGridStackName::RightFrozenRows}) {
                auto *rows = dynamic_cast<DataRowsPart *>(dataGrid(list)->part(name));
                DataBaseRow *r = rows ? rows->rowPart(rowIdx) : nullptr;
                if (DataBaseCell *c = r ? r->cellByField(field) : nullptr) {
                    // A check box sits at the start of its cell.
                    const QPointF at = field == FormGridController::checkField
                                           ? QPointF(c->rect().left() + kCheckInset, c->rect().center().y())
                                           : c->rect().center();
                    found = rows->mapTo(m_window.get(), at.toPoint());
                    return true;
                }
            }
            return false;
        };
        EXPECT_EVENTUALLY(find()) << "no cell " << field.toStdString() << " in row " << rowIdx;
        return found;
    }

    void clickAt(QPoint p, Qt::MouseButton button = Qt::LeftButton) { clickInWindow(m_window.get(), p, button); }

    void clickCell(BillListForm *list, int rowIdx, const QString &field, Qt::MouseButton button = Qt::LeftButton)
    {
        clickAt(cellPoint(list, rowIdx, field), button);
    }

    void clickTitle(BillListForm *list, DataGridStackName part, const QString &field)
    {
        formgrid::clickTitle(list->grid(), m_window.get(), part, field);
    }

    static QStringList menuEntries(FormGridController &ctrl)
    {
        QStringList out;
        if (QWidget *panel = ctrl.menuSheet.panel())
            for (const char *name : {"batchPlaceEntry", "batchShipEntry", "batchMergeEntry", "deleteDraftsEntry",
                                     "clearSelectionEntry"})
                if (panel->findChild<ExIconButton *>(QString::fromLatin1(name)))
                    out << QString::fromLatin1(name);
        return out;
    }

    void tapMenu(FormGridController &ctrl, const char *name) { formgrid::tapMenu(ctrl, name); }



    static QString shownText(BillListForm *list, int rowIdx, const char *field)
    {
        const DataRowPtr row = list->gridCtrl().rows()[size_t(rowIdx)];
        for (const DataColumnPtr &c : *list->gridCtrl().columns)
            if (c->field == QString::fromLatin1(field))
                return c->formattedValueForDisplay(row->cell(c->field));
        return QStringLiteral("<no column>");
    }

    static int checkedCount(BillListForm *list)
    {
        int n = 0;
        for (const DataRowPtr &row : list->gridCtrl().rows())
            n += row->checked ? 1 : 0;
        return n;
    }

    static QString cellValue(const DataRowPtr &row, const char *field)
    {
        const DataCell *cell = row ? row->cell(QString::fromLatin1(field)) : nullptr;
        return cell ? cell->value().toString() : QString();
    }
};

TEST_F(BillListFormTest, OpensABillWithTheListRefreshesItsRowWhenSavedAndDropsItWhenDeleted)
{
    server.on("GET", "bill/list", [](const StandinServer::Request &r) {
        if (r.query.queryItemValue("id") == "901") {
            Json changed = listRow(901, "ZH-2");
            changed["final_total"] = 99;
            changed["tp_name"] = "客户乙";
            return StandinServer::Reply::json(ok(Json::array({changed})));
        }
        return StandinServer::Reply::json(
            ok(Json::array({listRow(900, "ZH-1"), listRow(901, "ZH-2"), listRow(902, "ZH-3")})));
    });
    BillListForm::Args args;
    args.typeIdList = {17};
    BillListForm *list = open(args, 3);
    const auto sent = server.requestsTo("bill/list");
    ASSERT_FALSE(sent.isEmpty());
    EXPECT_EQ(sent[0].query.queryItemValue("type_id_list"), "17");
    EXPECT_EQ(sent[0].query.queryItemValue("page"), "1");
    EXPECT_EQ(sent[0].query.queryItemValue("page_size"), "100");

    // Saved in its form: the one row is read again and rewritten in place.
    server.onJson("GET", "bill/info", savedBill(901, "ZH-2"));
    list->openBill(list->gridCtrl().rows()[1]);
    auto *form = dynamic_cast<AccountBillForm *>(tabs().selectedContent());
    ASSERT_TRUE(form);
    waitLoaded(form, 901);
    EXPECT_EQ(form->billList(), (BillList{{900, 17}, {901, 17}, {902, 17}}));
    const int listRequests = int(server.requestsTo("bill/list").size());
    form->bm().isSaved = true;
    (void)form->saveBillOkProcess(form->args().billId, form->args().onSavedBill);
    EXPECT_EVENTUALLY_EQ(cellValue(list->gridCtrl().rows()[1], "tp_name"), QStringLiteral("客户乙"));
    const auto refreshed = server.requestsTo("bill/list");
    ASSERT_EQ(refreshed.size(), listRequests + 1) << "one request for the one row, no reload";
    EXPECT_EQ(refreshed.last().query.queryItemValue("page_size"), "1");
    EXPECT_EQ(list->gridCtrl().rows().size(), size_t(3));
    EXPECT_EQ(list->model().billList.size(), 3);
    EXPECT_EQ(list->model().billList[1].finalTotal, 99);

    // Deleted in its form: the row leaves.
    list->openBill(list->gridCtrl().rows()[1]);
    form = dynamic_cast<AccountBillForm *>(tabs().selectedContent());
    ASSERT_TRUE(form);
    waitLoaded(form, 901);
    form->bm().isDeleted = true;
    (void)form->saveBillOkProcess(form->args().billId, form->args().onSavedBill);
    EXPECT_EVENTUALLY_EQ(list->gridCtrl().rows().size(), size_t(2));
    EXPECT_EQ(list->billList(), (BillList{{900, 17}, {902, 17}}));
    EXPECT_EQ(list->model().billList.size(), 2);
    EXPECT_EQ(tabs().count(), 1);
}

TEST_F(BillListFormTest, ReadsItsPresetFiltersFromARouteMap)
{
    const auto none = BillListForm::Args::fromVariant(QVariant());
    ASSERT_TRUE(none.ok());
    EXPECT_FALSE(none->billStatus);
    const auto some = BillListForm::Args::fromVariant(QVariantMap{{"billStatus", 1}, {"billSettle", 2}});
    ASSERT_TRUE(some.ok());
    EXPECT_EQ(some->billStatus, 1);
    EXPECT_EQ(some->billSettle, 2);
    EXPECT_FALSE(some->billSource);
    EXPECT_FALSE(BillListForm::Args::fromVariant(QVariantMap{{"billSource", "x"}}).ok());
    const auto typed = BillListForm::Args::fromVariant(QVariantMap{{"typeIdList", QVariantList{4, 5}}});
    ASSERT_TRUE(typed.ok());
    EXPECT_EQ(typed->typeIdList, (QList<qint64>{4, 5}));
    EXPECT_FALSE(BillListForm::Args::fromVariant(QVariantMap{{"typeIdList", QVariantList{"x"}}}).ok());
}

// What the bill model asks for when it cannot tell whether a save went through: the list of the
// bill's type, as a tab of its own beside the bill.
TEST_F(BillListFormTest, ShownByNameForOneTypeAsATab)
{
    server.onJson("GET", "bill/list", ok(Json::array({listRow(31, "XS-1", 5)})));
    Routes::setRoutes(appRouteTable());
    const UiSeam kept = uiSeam();
    installDialogSeam(m_window.get());
    uiShowRoute(QStringLiteral("BillListForm"), QVariantMap{{QStringLiteral("typeIdList"), QVariantList{5}}});
    uiSeam() = kept;
    BillListForm *list = nullptr;
    EXPECT_EVENTUALLY((list = qobject_cast<BillListForm *>(tabs().selectedContent())) != nullptr);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->args().typeIdList, QList<qint64>{5});
    EXPECT_EVENTUALLY_EQ(list->gridCtrl().rows().size(), size_t(1));
    EXPECT_EQ(list->titleLabel()->text(), QStringLiteral("单据中心  - 单据5"));
    shot(m_window.get(), QStringLiteral("bill_list_form_of_one_type"));
    Routes::routesList.clear();
}

// The header names the one type listed, the filter is remembered per first type, and only a
// single type other than cost adjustment offers a new bill.
TEST_F(BillListFormTest, TitleFilterKeyAndAddButtonFollowTheTypesListed)
{
    server.onJson("GET", "bill/list", ok(Json::array()));
    struct Case
    {
        const char *name;
        QList<qint64> types;
        const char *title;
        const char *key;
        bool add;
    };
    const Case cases[] = {
        {"sales", {4}, "单据中心  - 单据4", "billListFilter_4", true},
        {"cost adjustment", {12}, "单据中心  - 单据12", "billListFilter_12", false},
        {"two types", {3, 6}, "单据中心 ", "billListFilter_3", false},
        {"all", {}, "单据中心 ", "billListFilter", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        BillListForm::Args args;
        args.typeIdList = c.types;
        BillListForm list(args);
        EXPECT_EQ(list.titleLabel()->text(), QString::fromUtf8(c.title));
        EXPECT_EQ(list.filterKey(), QString::fromLatin1(c.key));
        EXPECT_EQ(list.addButton() != nullptr, c.add);
    }
    BillListForm::Args given;
    given.typeIdList = {4};
    given.drawerData = BillListDrawerData{};
    given.drawerData->status = 2;
    BillListForm withFilter(given);
    EXPECT_TRUE(withFilter.filterKey().isEmpty()) << "an opener's filter is not remembered";
    EXPECT_EQ(withFilter.model().drawerData->status, 2);
}

// The route's status goes with every request; a stored filter's own status below 3 wins.
TEST_F(BillListFormTest, TheStoredFiltersStatusOverridesTheRoutesUnlessItIsAll)
{
    server.onJson("GET", "bill/list", ok(Json::array({listRow(1, "XS-1", 4)})));
    server.onJson("GET", "bill/list/sum", ok(Json{{"count", 1}}));
    for (const auto &[stored, expected] : {std::pair{3, "1"}, std::pair{0, "0"}}) {
        SCOPED_TRACE(stored);
        BillListDrawerData filter;
        filter.status = stored;
        ASSERT_TRUE(Prefs::getInstance().putObject(QStringLiteral("billListFilter"), filter.toJson()));
        server.clearRequests();
        BillListForm::Args args;
        args.billStatus = 1;
        BillListForm *list = open(args, 1);
        EXPECT_EVENTUALLY_EQ(server.requestsTo("bill/list/sum").size(), 1);
        for (const auto &r : server.requestsTo("bill/list") + server.requestsTo("bill/list/sum"))
            EXPECT_EQ(r.query.queryItemValue("status"), QString::fromLatin1(expected)) << r.path.toStdString();
        FormRoutes::inst().closeTabOf(list);
    }
}

// "删" on a placed bill explains and deletes nothing; on a draft it asks, deletes and drops the row.
TEST_F(BillListFormTest, DeleteCellWarnsOnAPlacedBillAndDeletesADraft)
{
    server.onJson("GET", "bill/list", ok(Json::array({listRow(1, "XS-1", 4, 1), listRow(2, "XS-2", 4, 0)})));
    server.onJson("DELETE", "bill/info", ok(Json()));
    BillListForm::Args args;
    args.typeIdList = {4};
    BillListForm *list = open(args, 2);

    clickCell(list, 0, FormGridController::delField);
    EXPECT_EVENTUALLY(topRoute() != nullptr);
    const QString warning = topDialogText();
    EXPECT_TRUE(warning.contains(QStringLiteral("警告"))) << warning.toStdString();
    EXPECT_TRUE(warning.contains(QStringLiteral("单据4：XS-1 已下单或入账，不能直接删除"))) << warning.toStdString();
    confirmTop();
    EXPECT_TRUE(server.requestsTo("bill/info").isEmpty());
    EXPECT_EQ(list->gridCtrl().rows().size(), size_t(2));

    clickCell(list, 1, FormGridController::delField);
    EXPECT_EVENTUALLY(topRoute() != nullptr);
    EXPECT_TRUE(topDialogText().contains(QStringLiteral("单据4：XS-2 \n摘要\n\n警告！单据删除后将不可恢复")))
        << topDialogText().toStdString();
    confirmTop();
    EXPECT_EVENTUALLY_EQ(list->gridCtrl().rows().size(), size_t(1));
    const auto deleted = server.requestsTo("bill/info");
    ASSERT_EQ(deleted.size(), 1);
    EXPECT_EQ(deleted[0].method, "DELETE");
    EXPECT_EQ(deleted[0].bodyJson(), (Json{{"id", 2}}));
    EXPECT_EQ(list->model().billList.size(), 1);
    EXPECT_EQ(cellValue(list->gridCtrl().rows()[0], "code"), QStringLiteral("XS-1"));
}

// A sort by a column title loads page 1 again in that order, keeps the footer's sums without
// asking for them again, and starts with nothing selected.
TEST_F(BillListFormTest, AColumnSortKeepsTheSumsAndClearsTheSelection)
{
    server.onJson("GET", "bill/list",
                  ok(Json::array({listRow(1, "XS-1", 4), listRow(2, "XS-2", 4), listRow(3, "XS-3", 4)})));
    server.onJson("GET", "bill/list/sum", ok(Json{{"count", 3}, {"total", 300.5}, {"qty", 6}}));
    BillListForm::Args args;
    args.typeIdList = {4};
    BillListForm *list = open(args, 3);
    EXPECT_EVENTUALLY_EQ(server.requestsTo("bill/list/sum").size(), 1);
    EXPECT_EVENTUALLY_EQ(list->sumData().value("total", 0.0), 300.5);
    shot(m_window.get(), QStringLiteral("bill_list_form"));

    clickTitle(list, DataGridStackName::LeftFrozenColumns, FormGridController::checkField);
    EXPECT_EVENTUALLY_EQ(list->model().selectCount, 3);
    EXPECT_EQ(checkedCount(list), 3);

    server.onJson("GET", "bill/list/sum", ok(Json{{"count", 3}, {"total", 1}}));
    clickTitle(list, DataGridStackName::BodyColumns, QStringLiteral("code"));
    EXPECT_EVENTUALLY_EQ(server.requestsTo("bill/list").size(), 2);
    EXPECT_EVENTUALLY(!list->gridCtrl().isLoading());
    EXPECT_EVENTUALLY_EQ(list->gridCtrl().rows().size(), size_t(3));
    const auto sorted = server.requestsTo("bill/list").last();
    EXPECT_EQ(sorted.query.queryItemValue("desc"), "code");
    EXPECT_EQ(sorted.query.queryItemValue("page"), "1");
    QApplication::processEvents();
    EXPECT_EQ(server.requestsTo("bill/list/sum").size(), 1) << "no new sums for a sort";
    EXPECT_EQ(list->sumData().value("total", 0.0), 300.5);
    EXPECT_EQ(list->model().selectCount, 0);
    EXPECT_FALSE(list->model().selectAll);
    EXPECT_EQ(checkedCount(list), 0);
}

// A right-click checks the row and offers the batch actions its type allows; shipping asks with
// the number selected, sends the batch and reloads.
TEST_F(BillListFormTest, RightClickChecksTheRowAndOffersTheActionsOfItsType)
{
    server.onJson("GET", "bill/list",
                  ok(Json::array({listRow(1, "CG-1", 1), listRow(2, "XS-2", 4), listRow(3, "TZ-3", 12)})));
    server.onJson("POST", "bill/batch_process", ok(Json{{"process_count", 0}, {"send_count", 1}}));
    BillListForm::Args args;
    BillListForm *list = open(args, 3);
    FormGridController &ctrl = list->gridCtrl();
    // Amounts after the discount belong to sales and purchases only.
    for (const char *field : {"cart_total", "final_total"}) {
        SCOPED_TRACE(field);
        EXPECT_EQ(shownText(list, 1, field), QStringLiteral("10.5"));
        EXPECT_EQ(shownText(list, 2, field), QString());
    }

    clickCell(list, 0, QStringLiteral("code"), Qt::RightButton);
    EXPECT_EVENTUALLY(ctrl.menuSheet.panel() != nullptr);
    EXPECT_EQ(menuEntries(ctrl),
              (QStringList{"batchPlaceEntry", "batchMergeEntry", "deleteDraftsEntry", "clearSelectionEntry"}));
    EXPECT_TRUE(ctrl.rows()[0]->checked);
    EXPECT_EQ(list->model().selectCount, 1);
    tapMenu(ctrl, "clearSelectionEntry");
    EXPECT_EQ(checkedCount(list), 0);
    EXPECT_EQ(list->model().selectCount, 0);

    clickCell(list, 1, QStringLiteral("code"), Qt::RightButton);
    EXPECT_EVENTUALLY(ctrl.menuSheet.panel() != nullptr);
    EXPECT_TRUE(menuEntries(ctrl).contains("batchShipEntry"));
    const int before = int(server.requestsTo("bill/list").size());
    tapMenu(ctrl, "batchShipEntry");
    EXPECT_EVENTUALLY(topRoute() != nullptr);
    EXPECT_TRUE(topDialogText().contains(QStringLiteral("你选择了1张单据，确认进行【批量发货】吗?")))
        << topDialogText().toStdString();
    confirmTop();
    EXPECT_EVENTUALLY_EQ(server.requestsTo("bill/batch_process").size(), 1);
    const Json body = server.requestsTo("bill/batch_process")[0].bodyJson();
    EXPECT_EQ(body["dst_status"], 2);
    EXPECT_EQ(body["id_list"], Json::array({2}));
    EXPECT_EVENTUALLY_EQ(server.requestsTo("bill/list").size(), before + 1);
}

// "删除草稿" deletes the checked drafts, explains a placed bill, and ends with nothing selected.
TEST_F(BillListFormTest, DeletingDraftsSkipsAPlacedBillAndClearsTheSelection)
{
    server.onJson("GET", "bill/list", ok(Json::array({listRow(1, "XS-1", 4, 0), listRow(2, "XS-2", 4, 1)})));
    server.onJson("DELETE", "bill/info", ok(Json()));
    BillListForm *list = open(BillListForm::Args{}, 2);
    clickCell(list, 0, FormGridController::checkField);
    clickCell(list, 1, FormGridController::checkField);
    EXPECT_EVENTUALLY_EQ(list->model().selectCount, 2);

    clickCell(list, 1, QStringLiteral("code"), Qt::RightButton);
    tapMenu(list->gridCtrl(), "deleteDraftsEntry");
    EXPECT_EVENTUALLY(topDialogText().contains(QStringLiteral("选择了2张单据，确认删除吗？")));
    confirmTop();
    EXPECT_EVENTUALLY(topDialogText().contains(QStringLiteral("单据4：XS-2已下单或入账，不能直接删除，需要先改为草稿再删除")));
    EXPECT_EQ(list->gridCtrl().rows().size(), size_t(1)) << "the draft went first";
    confirmTop();
    EXPECT_EVENTUALLY_EQ(checkedCount(list), 0);
    const auto deleted = server.requestsTo("bill/info");
    ASSERT_EQ(deleted.size(), 1);
    EXPECT_EQ(deleted[0].bodyJson(), (Json{{"id", 1}}));
    EXPECT_EQ(list->model().selectCount, 0);
    EXPECT_EQ(cellValue(list->gridCtrl().rows()[0], "code"), QStringLiteral("XS-2"));
}

// A search typed while a page loads waits for it and then runs once, with the latest text.
TEST_F(BillListFormTest, ASearchDuringALoadRunsOnceItEnds)
{
    server.on("GET", "bill/list", [](const StandinServer::Request &r) {
        StandinServer::Reply reply = StandinServer::Reply::json(ok(Json::array({listRow(1, "XS-1", 4)})));
        reply.held = r.query.queryItemValue("q").isEmpty();
        return reply;
    });
    auto *list = new BillListForm(BillListForm::Args{});
    FormRoutes::inst().newTab(list, QStringLiteral("BillListForm"));
    EXPECT_EVENTUALLY_EQ(server.heldCount(), 1);
    QTest::keyClicks(list->searchEditor()->editor()->field(), QStringLiteral("XS"));
    EXPECT_EVENTUALLY_EQ(list->model().searchText, QStringLiteral("XS"));
    EXPECT_EQ(server.requestsTo("bill/list").size(), 1) << "nothing more while the page loads";
    EXPECT_EQ(server.releaseHeld(), 1);
    EXPECT_EVENTUALLY_EQ(server.requestsTo("bill/list").size(), 2);
    EXPECT_EVENTUALLY(!list->gridCtrl().isLoading());
    EXPECT_EQ(server.requestsTo("bill/list").last().query.queryItemValue("q"), "XS");
    EXPECT_EQ(list->gridCtrl().rows().size(), size_t(1));
    EXPECT_EQ(list->model().billList.size(), 1) << "the overtaken page is not kept";
}

// The list of every type asks which bill to start; the dialog offers every type but cost
// adjustment, and closing it opens nothing.
TEST_F(BillListFormTest, AddingFromTheListOfAllTypesAsksForTheType)
{
    server.onJson("GET", "bill/list", ok(Json::array()));
    BillListForm::Args args;
    args.typeIdList = {0};
    BillListForm *list = open(args, 0);
    ASSERT_TRUE(list->addButton());
    click(list->addButton());
    EXPECT_EVENTUALLY(topRoute() && topRoute()->findChild<QWidget *>(QStringLiteral("billListAddTypes")));
    QWidget *box = topRoute()->findChild<QWidget *>(QStringLiteral("billListAddTypes"));
    shot(topRoute(), QStringLiteral("bill_list_add_types"));
    EXPECT_FALSE(box->findChild<QWidget *>(QStringLiteral("addType_12")));
    QWidget *sales = box->findChild<QWidget *>(QStringLiteral("addType_17"));
    ASSERT_TRUE(sales);
    server.onJson("GET", "bill/info", savedBill(0));
    const int before = tabs().count();
    click(sales);
    EXPECT_EVENTUALLY_EQ(tabs().count(), before + 1);
    EXPECT_TRUE(dynamic_cast<AccountBillForm *>(tabs().selectedContent()));
}

// The filter button opens the filter window; applying it reloads the list with the new filter
// and its sums, closing it changes nothing.
TEST_F(BillListFormTest, TheFilterWindowReloadsTheListWhenApplied)
{
    placeWorkAreaInNavigator();
    server.onJson("GET", "bill/list", ok(Json::array({listRow(1, "XS-1", 4)})));
    BillListForm::Args args;
    args.typeIdList = {4};
    BillListForm *list = open(args, 1);
    const auto visible = [](const char *name) -> QWidget * {
        for (QWidget *w : QApplication::allWidgets())
            if (w->objectName() == QLatin1String(name) && w->isVisible())
                return w;
        return nullptr;
    };
    const auto tapNamed = [&](const char *name) {
        QWidget *w = nullptr;
        EXPECT_EVENTUALLY((w = visible(name)) != nullptr) << name;
        if (w)
            QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
        QApplication::processEvents();
    };
    const int lists = int(server.requestsTo("bill/list").size());
    const int sums = int(server.requestsTo("bill/list/sum").size());

    tapNamed("billListFilterButton");
    tapNamed("billFilterClose");
    EXPECT_EVENTUALLY(visible("billFilterClose") == nullptr);
    QApplication::processEvents();
    EXPECT_EQ(server.requestsTo("bill/list").size(), lists) << "closing changes nothing";

    tapNamed("billListFilterButton");
    tapNamed("billFilterStatus0");
    tapNamed("billFilterApply");
    EXPECT_EVENTUALLY_EQ(server.requestsTo("bill/list/sum").size(), sums + 1);
    ASSERT_EQ(server.requestsTo("bill/list").size(), lists + 1);
    EXPECT_EQ(server.requestsTo("bill/list").last().query.queryItemValue("status"), "0");
    EXPECT_EQ(list->model().drawerData->status, 0);
    EXPECT_FALSE(Prefs::getInstance().getObject(QStringLiteral("billListFilter_4")).has_value())
        << "applying alone remembers nothing";
}

// "按明细找" lists each found bill with its type's icon and its state as a tag in the state's
// colours: a placed bill's in white on the primary colour, a draft's on pale green, a shipped
// bill's in dark grey on pale amber, a placed shop order's outlined in pink on pale pink.
TEST_F(BillListFormTest, FoundBillsShowTheirTypeIconAndStateTag)
{
    placeWorkAreaInNavigator();
    Firm::billConfigList[4].statusName = QStringLiteral("保存,审核,发货");
    Firm::billConfigList[4].modId = 202;
    server.onJson("GET", "bill/list", ok(Json::array()));
    const auto found = [](qint64 id, qint64 source, qint64 status) {
        return Json{{"bill", Json{{"id", id}, {"type_id", 4}, {"source", source}, {"status", status}, {"code", "XS"}}},
                    {"bill_info", "单据4 XS"},
                    {"search_str", "维C片"}};
    };
    server.onJson("GET", "bill/search_list",
                  ok(Json::array({found(1, 1, 1), found(2, 1, 0), found(3, 1, 2), found(4, 2, 1)})));
    BillListForm::Args args;
    args.typeIdList = {4};
    BillListForm *list = open(args, 0);
    click(list->findChild<QWidget *>(QStringLiteral("billListByLines")));
    SuperSelector *selector = nullptr;
    EXPECT_EVENTUALLY((selector = qobject_cast<SuperSelector *>(Routes::inst().navigatorKey()->top())) != nullptr);
    ASSERT_NE(selector, nullptr);
    QTest::keyClicks(selector->searchBox()->field(), QStringLiteral("VC"));
    SuperSelectorList *rows = selector->list();
    EXPECT_EVENTUALLY_EQ(rows->rowCount(), 4);
    QApplication::processEvents();
    shot(topRoute(), QStringLiteral("bill_list_found_by_lines"));
    const QImage shown = rows->viewport()->grab().toImage();
    const std::optional<FoundPicture> picture = BillTypeIcon::pictureOf(4);
    ASSERT_TRUE(picture);

    const ThemeData &t = currentTheme();
    struct Case
    {
        int row;
        QString state;
        QColor fill; // over the row's ground
        QColor text;
        std::optional<QColor> border;
    };
    for (const Case &c :
         {Case{0, QStringLiteral("已审核"), t.primary, Qt::white, std::nullopt},
          Case{1, QStringLiteral("已保存"), QColor::fromRgba(0x6659B21E), t.components.textColor, std::nullopt},
          Case{2, QStringLiteral("已发货"), QColor::fromRgba(0xFFFDEBBB), QColor::fromRgba(0xFF333333), std::nullopt},
          Case{3, QStringLiteral("已审核"), QColor::fromRgba(0xFFFFE6EB), QColor::fromRgba(0xFFF13D92),
               QColor::fromRgba(0xFFF13D92)}}) {
        SCOPED_TRACE(c.row);
        EXPECT_TRUE(rows->rowText(c.row).endsWith(QStringLiteral(" | ") + c.state))
            << rows->rowText(c.row).toStdString();
        const QRect tag = rows->tagRect(c.row);
        ASSERT_FALSE(tag.isNull());
        // The row's own ground, beside its text.
        const QColor ground = shown.pixelColor(rows->rowRect(c.row).left() + 2, tag.center().y());
        EXPECT_GT(pixelsNear(shown, tag, over(c.fill, ground)), tag.width() * tag.height() / 3)
            << "the tag's fill";
        EXPECT_GT(pixelsNear(shown, tag.adjusted(2, 2, -2, -2), c.text, 48), 0) << "the tag's text";
        if (c.border)
            // Left of the text: the rounded end of the outline.
            EXPECT_GT(pixelsNear(shown, QRect(tag.left(), tag.top(), 3, tag.height()), *c.border, 60), 2)
                << "the tag's outline";
        const QRect icon = rows->iconRect(c.row);
        ASSERT_FALSE(icon.isNull());
        EXPECT_GT(pixelsOfPicture(shown, icon, picture->pixmap, ground), icon.width() * icon.height() * 9 / 10)
            << "the type's icon";
    }
}
