#include "forms/list_form_toolbar.h"
#include "forms/report/report_form_fixture.h"

#include "forms/bill/bill_list_form.h"
#include "forms/bill/goods_bill_form.h"
#include "forms/report/bill/bill_total_form.h"
#include "forms/report/bill/order_total_form.h"
#include "forms/report/report_columns.h"
#include "model/firm.h"
#include "util/prefs.h"
#include "widgets/check/check_box_list.h"
#include "widgets/check/ex_check_box.h"
#include "widgets/grid/data_grid/model/data_row_values.h"
#include "widgets/grid/form_grid_test_support.h"
#include "widgets/module/module_title_bar.h"

#include <QLabel>
#include <QTemporaryDir>

namespace {

// A row of "report/center/bill" with every id the server sends, grouped or not.
Json centreRow(Json values)
{
    Json row{{"date", "2026-03-05"}, {"shop_id", 1},  {"shop_name", "总店"}, {"whse_id", 2},  {"whse_name", "南仓"},
             {"tp_id", 3},          {"tp_name", "客户甲"}, {"owner_id", 4},   {"owner_name", "张三"}, {"goods_id", 5},
             {"goods_name", "货品五"}, {"spec_id", 6},  {"class_id", 7},    {"class_name", "服装"}, {"type_id", 4},
             {"bill_id", 900},      {"bill_code", "XS-900"}, {"qty", 1}, {"cart_total", 10}};
    for (auto it = values.begin(); it != values.end(); ++it) {
        if (it->is_null())
            row.erase(it.key());
        else
            row[it.key()] = *it;
    }
    return row;
}

Json page(std::initializer_list<Json> rows)
{
    Json list = Json::array();
    for (const Json &r : rows)
        list.push_back(r);
    return Json{{"retCode", 0}, {"msg", "ok"}, {"data", list}};
}

} // namespace

// The bill and order totals against the stand-in: real tabs, real clicks on the grouping boxes
// and the grid, the real client.
class BillTotalFormTest : public ReportFormFixture
{
protected:
    void SetUp() override
    {
        ReportFormFixture::SetUp();
        for (const qint64 type : {1, 2, 3, 5, 6, 7}) {
            addBillConfig(type);
        }
        for (auto it = Firm::billConfigList.begin(); it != Firm::billConfigList.end(); ++it)
            it->shortName = QStringLiteral("简%1").arg(it.key());
        addModule(203, QStringLiteral("GoodsBillForm"), Json{{"typeId", 3}});
        qint64 module = 700;
        for (const qint64 type : {1, 4, 7})
            addModule(++module, QStringLiteral("BillTotalForm"), Json{{"typeId", type}});
        for (const qint64 type : {3, 6})
            addModule(++module, QStringLiteral("OrderTotalForm"), Json{{"typeId", type}});
        m_costRight = Firm::data.viewCostPrice.optional();
        m_attrs = Firm::attrTypeList;
        m_config = Firm::config;
        Firm::data.viewCostPrice = true;
        server.onJson("GET", "bill/list", ok(Json::array()));
        server.onJson("GET", "bill/info", savedBill(0));
    }

    void TearDown() override
    {
        closeTabs();
        for (const qint64 type : {1, 3, 4, 6, 7})
            for (const char *key : {"billTotalGroup_", "billTotalFilter_", "orderTotalFilter_", "orderTotalGroup_",
                                    "bill_total_form_", "order_total_form_"})
                Prefs::getInstance().remove(QString::fromLatin1(key) + QString::number(type));
        if (m_costRight)
            Firm::data.viewCostPrice = *m_costRight;
        Firm::attrTypeList = m_attrs;
        Firm::config = m_config;
        ReportFormFixture::TearDown();
    }

    // Closes every tab, as the user does; the forms go at once.
    void closeTabs()
    {
        while (tabs().count() > 0)
            tabs().removeAt(0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }

    template <class Form> Form *openForm(qint64 type, size_t rows)
    {
        if (!m_placed)
            placeList(1500, Form::gridKey(type));
        m_placed = true;
        auto *form = new Form({.typeId = type});
        FormRoutes::inst().newTab(form, Form::routeName.toString(), QVariantMap{{QStringLiteral("typeId"), type}});
        waitRows(form, rows);
        return form;
    }

    // Ticks or unticks a grouping box with the mouse and waits for the reload.
    template <class Form> void tickGroup(Form *form, int index, size_t rows)
    {
        clickCentre(form->groupBoxes()->item(index));
        waitRows(form, rows);
    }

    static void selectTab(QWidget *form)
    {
        const QList<FormTab> &all = tabs().tabs();
        for (int i = 0; i < all.size(); ++i)
            if (all[i].content == form)
                tabs().select(i);
        QApplication::processEvents();
    }

    template <class Form> void doubleClick(Form *form, int row, const char *field)
    {
        formgrid::doubleClickCell(form->grid(), m_window.get(), row, QString::fromLatin1(field));
        QApplication::processEvents();
    }

    template <class Form> static bool shown(Form *form, const char *field)
    {
        for (const DataColumnPtr &c : *form->gridCtrl().columns)
            if (c->field == QString::fromLatin1(field))
                return !c->hide;
        return false;
    }
    static QVariant value(FormGridController &ctrl, int row, const char *field)
    {
        return gridRowValue(ctrl.rows()[size_t(row)], QString::fromLatin1(field));
    }

    // The paths of the report's requests, in the order sent.
    QStringList reportPaths() const
    {
        QStringList out;
        for (const auto &r : server.requests())
            if (r.path.startsWith(QLatin1String("report/")))
                out << r.path;
        return out;
    }

    bool m_placed = false;
    std::optional<bool> m_costRight;
    QList<AttrTypeData> m_attrs;
    std::optional<FirmDataConfig> m_config;
};

// The totals arrive before page 1, so that its shares use them: the quantities share 10, a total
// amount of 0 gives every row 100%, and a row without a quantity has the price 0. The footer
// shows the totals; a title click sorts on the server and asks no totals.
TEST_F(BillTotalFormTest, SalesTotalsComeFirstAndTheRowsShareThem)
{
    server.onJson("GET", "report/center/bill/sum",
                  ok(Json{{"qty", 10}, {"cart_total", 0}, {"profit", 50}, {"qty_pct", 1}}));
    server.onJson("GET", "report/center/bill",
                  page({centreRow({{"qty", 4}, {"cart_total", 100}, {"profit", 20}}),
                        centreRow({{"qty", 0}, {"cart_total", 30}, {"profit", 30}, {"back_rate", 0.25}})}));
    auto *form = openForm<BillTotalForm>(4, 2);
    EXPECT_EQ(reportPaths(), (QStringList{"report/center/bill/sum", "report/center/bill"}));
    const StandinServer::Request list = sent("GET", "report/center/bill").first();
    EXPECT_EQ(list.query.queryItemValue("type_id"), "4");
    EXPECT_EQ(list.query.queryItemValue("page_size"), "50");
    EXPECT_FALSE(list.query.hasQueryItem("grp_date")) << "nothing stored: no grouping";

    FormGridController &ctrl = form->gridCtrl();
    EXPECT_EQ(value(ctrl, 0, "price").toDouble(), 25);
    EXPECT_EQ(value(ctrl, 1, "price").toDouble(), 0);
    expectCells(form, {{0, "qty_pct", "40%"},
                       {1, "qty_pct", "0%"},
                       {0, "total_pct", "100%"},
                       {1, "total_pct", "100%"},
                       {0, "profit_pct", "40%"},
                       {1, "profit_pct", "60%"},
                       {0, "back_rate", "100%"},
                       {1, "back_rate", "25%"},
                       {0, "profit", "20"}});
    EXPECT_EQ(column(form, "qty")->title, QStringLiteral("数量"));
    EXPECT_EVENTUALLY_EQ(column(form, "qty")->totalValue, 10);
    EXPECT_EQ(column(form, "profit")->totalValue, 50);
    EXPECT_EQ(column(form, "sum_round")->totalValue, 0) << "a total the answer lacks is 0";
    // A share's total reads as its cells do.
    EXPECT_EVENTUALLY_EQ(footer(form, "qty_pct"), QStringLiteral("100%"));
    EXPECT_EQ(footer(form, "qty"), QStringLiteral("10"));

    server.clearRequests();
    formgrid::clickTitle(form->grid(), m_window.get(), DataGridStackName::BodyColumns, QStringLiteral("qty"));
    EXPECT_EVENTUALLY_EQ(sent("GET", "report/center/bill").size(), 1);
    waitRows(form, 2);
    const StandinServer::Request sorted = sent("GET", "report/center/bill").first();
    EXPECT_TRUE(sorted.query.queryItemValue("asc") == "qty" || sorted.query.queryItemValue("desc") == "qty")
        << items(sorted).join(u' ').toStdString();
    EXPECT_TRUE(sent("GET", "report/center/bill/sum").isEmpty());
    EXPECT_EQ(column(form, "qty")->totalValue, 10);
    artefactShot(form, QStringLiteral("bill_total_sales"));
}

// Without the cost right the cost columns show "***" and no total, and the rows carry 0 in the
// five cost and profit fields.
TEST_F(BillTotalFormTest, CostsAreMaskedWithoutTheRight)
{
    Firm::data.viewCostPrice = false;
    server.onJson("GET", "report/center/bill/sum", ok(Json{{"qty", 2}, {"cart_total", 100}, {"profit", 40}}));
    server.onJson("GET", "report/center/bill",
                  page({centreRow({{"qty", 2}, {"cart_total", 100}, {"cost_price", 30}, {"cost_total", 60},
                                   {"profit", 40}, {"profit_rate", 0.4}})}));
    auto *form = openForm<BillTotalForm>(4, 1);
    for (const char *field : {"cost_price", "cost_total", "profit", "profit_rate"}) {
        SCOPED_TRACE(field);
        EXPECT_EQ(cell(form, 0, field), QStringLiteral("***"));
        EXPECT_FALSE(column(form, field)->showTotal);
        EXPECT_TRUE(column(form, field)->hideCost);
    }
    for (const char *field : {"cost_price", "cost_total", "profit", "profit_rate", "profit_pct"}) {
        SCOPED_TRACE(field);
        EXPECT_EQ(value(form->gridCtrl(), 0, field).toDouble(), 0);
    }
    expectCells(form, {{0, "cart_total", "100"}, {0, "total_pct", "100%"}});
}

// The grouping boxes pick the request's groups and the shown columns, in tick order; the comment
// shows only grouped by bill and goods together. Closing stores the ticks in their order.
TEST_F(BillTotalFormTest, TickedGroupsAskAndShowTheirColumns)
{
    AttrTypeData attr;
    attr.id = 31;
    attr.name = QStringLiteral("季节");
    Firm::attrTypeList = {attr};
    server.onJson("GET", "report/center/bill/sum", ok(Json{{"qty", 1}}));
    server.onJson("GET", "report/center/bill", page({centreRow({{"attr_type_31", "春"}, {"comment", "加急"}})}));
    auto *form = openForm<BillTotalForm>(4, 1);
    const QStringList labels = [&] {
        QStringList out;
        for (int i = 0; i < 10; ++i)
            out << form->groupBoxes()->label(i)->text();
        return out;
    }();
    EXPECT_EQ(labels, (QStringList{"日期", "机构", "仓库", "客户", "业务员", "货品", "规格", "分类", "单据", "季节"}));
    EXPECT_FALSE(shown(form, "date"));

    server.clearRequests();
    tickGroup(form, BillTotalForm::byBill, 1);
    EXPECT_EQ(reportPaths(), (QStringList{"report/center/bill/sum", "report/center/bill"}));
    EXPECT_TRUE(shown(form, "bill_code") && shown(form, "type_id"));
    EXPECT_FALSE(shown(form, "comment")) << "grouped by bill alone";
    tickGroup(form, BillTotalForm::byGoods, 1);
    EXPECT_TRUE(shown(form, "comment") && shown(form, "goods_name") && shown(form, "unit_name"));
    EXPECT_TRUE(shown(form, "photo"));
    EXPECT_FALSE(column(form, "photo")->print) << "the picture is shown, never printed";
    EXPECT_TRUE(column(form, "goods_name")->print);
    tickGroup(form, 9, 1);
    EXPECT_TRUE(shown(form, "attr_type_31"));
    EXPECT_EQ(form->groupList(), (QList<int>{8, 5, 9}));
    const StandinServer::Request last = sent("GET", "report/center/bill").last();
    EXPECT_EQ(last.query.queryItemValue("grp_bill"), "true");
    EXPECT_EQ(last.query.queryItemValue("grp_goods"), "true");
    EXPECT_EQ(last.query.queryItemValue("grp_attr_types"), "31");
    EXPECT_FALSE(last.query.hasQueryItem("grp_tp"));
    EXPECT_FALSE(shown(form, "tp_name"));
    artefactShot(form, QStringLiteral("bill_total_grouped"));

    closeTabs();
    EXPECT_EQ(Prefs::getInstance().getString(BillTotalForm::groupKey(4)), QStringLiteral("8,5,9"));
}

// What a double click opens: grouped by bill, the bill; else the bill list of the sales and their
// returns narrowed to the row's groups; a row that lacks an id its group needs opens nothing.
TEST_F(BillTotalFormTest, ADoubleClickOpensTheBillsBehindTheRow)
{
    server.onJson("GET", "report/center/bill/sum", ok(Json{{"qty", 2}}));
    server.onJson("GET", "report/center/bill",
                  page({centreRow({{"tp_id", 3}, {"date", "2026-03-05"}}),
                        centreRow({{"tp_id", nullptr}, {"bill_id", nullptr}, {"tp_name", "散客"}})}));
    Prefs::getInstance().putString(BillTotalForm::groupKey(4), QStringLiteral("3,0"));
    auto *form = openForm<BillTotalForm>(4, 2);
    EXPECT_EQ(form->groupList(), (QList<int>{3, 0}));

    doubleClick(form, 0, "qty");
    auto *list = dynamic_cast<BillListForm *>(tabs().selectedContent());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->args().typeIdList, (QList<qint64>{4, 5}));
    ASSERT_TRUE(list->args().drawerData.has_value());
    const BillListDrawerData &f = *list->args().drawerData;
    EXPECT_EQ(f.status, 3);
    ASSERT_EQ(f.tpList.size(), 1);
    EXPECT_EQ(f.tpList[0].id, 3);
    EXPECT_EQ(f.begDate, QDateTime(QDate(2026, 3, 5), QTime(0, 0, 0)));
    EXPECT_EQ(f.endDate, QDateTime(QDate(2026, 3, 5), QTime(23, 59, 59)));
    EXPECT_FALSE(f.warehouse.has_value()) << "only the ticked groups narrow";

    selectTab(form);
    const qsizetype tabCount = tabs().tabs().size();
    doubleClick(form, 1, "qty");
    EXPECT_EQ(tabs().tabs().size(), tabCount) << "a row without its partner's id opens nothing";
    EXPECT_EQ(tabs().selectedContent(), form);

    tickGroup(form, BillTotalForm::byBill, 2);
    doubleClick(form, 0, "qty");
    auto *bill = dynamic_cast<GoodsBillForm *>(tabs().selectedContent());
    ASSERT_NE(bill, nullptr);
    EXPECT_EQ(bill->args().billId, 900);
    selectTab(form);
    const qsizetype before = tabs().tabs().size();
    doubleClick(form, 1, "qty");
    EXPECT_EQ(tabs().tabs().size(), before) << "a row without its bill's id opens nothing";
}

// The other bill types: a purchase report names the supplier, has no cost columns and drills into
// purchases and their returns; a transfer grouped by warehouse shows the receiving warehouse and
// never the partner.
TEST_F(BillTotalFormTest, PurchaseAndTransferColumns)
{
    server.onJson("GET", "report/center/bill/sum", ok(Json{{"qty", 1}}));
    server.onJson("GET", "report/center/bill", page({centreRow({{"whse_ex_name", "北仓"}})}));
    Prefs::getInstance().putString(BillTotalForm::groupKey(1), QStringLiteral("3"));
    auto *purchase = openForm<BillTotalForm>(1, 1);
    EXPECT_EQ(column(purchase, "tp_name")->title, QStringLiteral("供应商"));
    EXPECT_EQ(purchase->groupBoxes()->label(3)->text(), QStringLiteral("供应商"));
    EXPECT_TRUE(shown(purchase, "tp_name"));
    for (const char *field : {"cost_price", "cost_total", "profit", "profit_rate", "profit_pct", "back_total"})
        EXPECT_EQ(column(purchase, field), nullptr) << field;
    EXPECT_NE(column(purchase, "sum_round"), nullptr);
    EXPECT_EQ(purchase->findChild<QLabel *>(QStringLiteral("billTotalTitleText"))->text(), QStringLiteral("简1汇总统计"));
    doubleClick(purchase, 0, "qty");
    auto *list = dynamic_cast<BillListForm *>(tabs().selectedContent());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->args().typeIdList, (QList<qint64>{1, 2}));
    closeTabs();

    Prefs::getInstance().putString(BillTotalForm::groupKey(7), QStringLiteral("2,3"));
    auto *transfer = openForm<BillTotalForm>(7, 1);
    EXPECT_TRUE(shown(transfer, "whse_name"));
    EXPECT_TRUE(shown(transfer, "whse_ex_name"));
    EXPECT_EQ(column(transfer, "whse_ex_name")->title, QStringLiteral("入货仓库"));
    EXPECT_FALSE(shown(transfer, "tp_name")) << "a transfer has no partner";
    EXPECT_EQ(column(transfer, "sum_round"), nullptr);
    expectCells(transfer, {{0, "whse_ex_name", "北仓"}});
    doubleClick(transfer, 0, "qty");
    list = dynamic_cast<BillListForm *>(tabs().selectedContent());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->args().typeIdList, (QList<qint64>{7}));
    ASSERT_TRUE(list->args().drawerData && list->args().drawerData->warehouse);
    EXPECT_EQ(list->args().drawerData->warehouse->id, 2);
}

// Each form reads its own stored grouping, split at "," and read as integers: nothing stored opens
// the bill totals with no group and the order totals by delivery date; an empty text (closed with
// nothing ticked) opens either with no group; an entry that is no number reads as 0; indexes past
// the boxes are dropped. What one form stored never reaches the other, nor its column layout.
TEST_F(BillTotalFormTest, StoredGroupingIsReadPerForm)
{
    server.onJson("GET", "report/center/bill/sum", ok(Json::object()));
    server.onJson("GET", "report/center/bill", page({}));
    server.onJson("GET", "report/order/total/sum", ok(Json::object()));
    server.onJson("GET", "report/order/total", page({}));
    struct Case
    {
        const char *stored; // nullptr: nothing stored
        QList<int> bill, order;
    };
    const Case cases[] = {
        {nullptr, {}, {0}},
        {"", {}, {}},
        {"5,x,2", {5, 0, 2}, {5, 0, 2}},
        {"8,40", {8}, {8}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(none)");
        for (const qint64 type : {3, 6}) {
            for (const QString &key : {BillTotalForm::groupKey(type), OrderTotalForm::groupKey(type)}) {
                if (c.stored)
                    Prefs::getInstance().putString(key, QString::fromUtf8(c.stored));
                else
                    Prefs::getInstance().remove(key);
            }
        }
        {
            BillTotalForm bill({.typeId = 3});
            EXPECT_EQ(bill.groupList(), c.bill);
            EXPECT_EQ(bill.groupBoxes()->selectedIndexes(), c.bill);
        }
        OrderTotalForm order({.typeId = 6});
        EXPECT_EQ(order.groupList(), c.order);
        EXPECT_EQ(order.groups().date, c.order.contains(0));
    }

    // The bill totals of type 6 grouped by goods (5): the order totals of type 6 do not group by
    // class (their 5), and keep their own grouping and layout keys.
    Prefs::getInstance().putString(BillTotalForm::groupKey(6), QStringLiteral("5"));
    Prefs::getInstance().remove(OrderTotalForm::groupKey(6));
    {
        OrderTotalForm order({.typeId = 6});
        EXPECT_EQ(order.groupList(), QList<int>{OrderTotalForm::byDate});
        EXPECT_FALSE(order.groups().goodsClass);
    }
    EXPECT_NE(OrderTotalForm::gridKey(6), BillTotalForm::gridKey(6));
    EXPECT_EQ(Prefs::getInstance().getString(BillTotalForm::groupKey(6)), QStringLiteral("5"));
}

// The frame's spreadsheet export: the shown columns and rows, read back with openpyxl.
TEST_F(BillTotalFormTest, ExportWritesTheShownColumns)
{
    server.onJson("GET", "report/center/bill/sum", ok(Json{{"qty", 5}, {"cart_total", 50}}));
    server.onJson("GET", "report/center/bill",
                  page({centreRow({{"tp_name", "客户甲"}, {"qty", 2}, {"cart_total", 20}}),
                        centreRow({{"tp_name", "客户乙"}, {"qty", 3}, {"cart_total", 30}})}));
    Prefs::getInstance().putString(BillTotalForm::groupKey(4), QStringLiteral("3"));
    auto *form = openForm<BillTotalForm>(4, 2);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    seam->answerRoute(dir.filePath(QStringLiteral("totals.xlsx")));
    QCoro::waitFor(form->gridCtrl().exportExcelTask(QStringLiteral("简4 汇总统计"), false));
    const auto sheet = readXlsxWithOpenpyxl(dir.filePath(QStringLiteral("totals.xlsx")));
    ASSERT_TRUE(sheet.has_value());
    ASSERT_GE(sheet->size(), size_t(3));
    const std::vector<std::optional<QString>> &titles = (*sheet)[0];
    const auto at = [&titles](const char *title) { return sheetColumn(titles, title); };
    const int partner = at("客户"), qty = at("数量"), amount = at("金额");
    ASSERT_TRUE(partner >= 0 && qty >= 0 && amount >= 0) << "titles: " << titles.size();
    EXPECT_EQ(at("业务日期"), -1) << "a hidden grouping column is not exported";
    EXPECT_EQ((*sheet)[1][size_t(partner)], QStringLiteral("客户甲"));
    EXPECT_EQ((*sheet)[2][size_t(partner)], QStringLiteral("客户乙"));
    EXPECT_EQ((*sheet)[2][size_t(qty)].value_or(QString()).toDouble(), 3);
    EXPECT_EQ((*sheet)[2][size_t(amount)].value_or(QString()).toDouble(), 30);
}

// The order totals: the first opening groups by delivery date and asks the totals after page 1;
// "lack_qty" is named by the order type, always with the same tooltip; closed with nothing
// ticked, the next opening is grouped by delivery date again.
TEST_F(BillTotalFormTest, OrderTotalsGroupByDeliveryDateAtFirst)
{
    const Json order{{"bill_id", 700}, {"goods_id", 5}, {"owner_id", 4}, {"shop_id", 1}, {"tp_id", 3},
                     {"type_id", 3},   {"whse_id", 2},  {"date", "2026-03-09"}, {"qty", 10}, {"arrive_total", 4},
                     {"end_qty", 1},   {"lack_qty", 5}, {"price", 2.5}, {"cart_total", 25}, {"bill_code", "CG-700"}};
    server.onJson("GET", "report/order/total/sum", ok(Json{{"qty", 10}, {"lack_qty", 5}}));
    server.onJson("GET", "report/order/total", page({order}));
    auto *form = openForm<OrderTotalForm>(3, 1);
    EXPECT_EQ(form->groupList(), QList<int>{0});
    EXPECT_TRUE(form->groupBoxes()->item(0)->value());
    EXPECT_EQ(form->groupBoxes()->label(0)->text(), QStringLiteral("交货日期"));
    EXPECT_EVENTUALLY_EQ(reportPaths(), (QStringList{"report/order/total", "report/order/total/sum"}));
    EXPECT_EQ(sent("GET", "report/order/total").first().query.queryItemValue("grp_date"), "true");
    EXPECT_TRUE(shown(form, "date"));
    EXPECT_EQ(column(form, "date")->title, QStringLiteral("交货日期"));
    EXPECT_EQ(column(form, "lack_qty")->title, QStringLiteral("未到货"));
    EXPECT_EQ(column(form, "lack_qty")->toolTip, QStringLiteral("未到货=订货-到货-强制完成"));
    EXPECT_EQ(column(form, "arrive_total")->title, QStringLiteral("到货数"));
    EXPECT_EVENTUALLY_EQ(column(form, "lack_qty")->totalValue, 5);
    expectCells(form, {{0, "date", "2026-03-09"}, {0, "lack_qty", "5"}, {0, "arrive_total", "4"}});
    ASSERT_NE(form->toolbar()->titleBar(), nullptr);
    artefactShot(form, QStringLiteral("order_total_purchase"));

    // A drill-down by delivery date narrows the list of purchase orders to that day.
    doubleClick(form, 0, "qty");
    auto *list = dynamic_cast<BillListForm *>(tabs().selectedContent());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->args().typeIdList, QList<qint64>{3});
    ASSERT_TRUE(list->args().drawerData.has_value());
    EXPECT_EQ(list->args().drawerData->begDate, QDateTime(QDate(2026, 3, 9), QTime(0, 0, 0)));
    EXPECT_EQ(list->args().drawerData->endDate, QDateTime(QDate(2026, 3, 9), QTime(23, 59, 59)));

    // Grouped by bill, the order opens in the goods bill form of its type.
    selectTab(form);
    tickGroup(form, OrderTotalForm::byBill, 1);
    EXPECT_TRUE(form->groups().bill);
    EXPECT_EQ(sent("GET", "report/order/total").last().query.queryItemValue("grp_bill"), "true");
    doubleClick(form, 0, "qty");
    auto *bill = dynamic_cast<GoodsBillForm *>(tabs().selectedContent());
    ASSERT_NE(bill, nullptr);
    EXPECT_EQ(bill->args().billId, 700);
    EXPECT_EQ(bill->args().typeId, 3);

    // Nothing ticked at closing: stored as the empty text under the form's own key, and the next
    // opening groups by nothing, as it was left.
    selectTab(form);
    tickGroup(form, OrderTotalForm::byDate, 1);
    tickGroup(form, OrderTotalForm::byBill, 1);
    EXPECT_TRUE(form->groupList().isEmpty());
    closeTabs();
    EXPECT_EQ(Prefs::getInstance().getString(OrderTotalForm::groupKey(3)), QString());
    EXPECT_FALSE(Prefs::getInstance().getString(BillTotalForm::groupKey(3)).has_value());
    auto *again = openForm<OrderTotalForm>(3, 1);
    EXPECT_TRUE(again->groupList().isEmpty());
    EXPECT_FALSE(again->groups().date);
    EXPECT_FALSE(shown(again, "date"));
    EXPECT_EQ(sent("GET", "report/order/total").last().query.queryItemValue("grp_date"), QString());
}

// The sales orders' names, and the colour and size columns that only a firm with colours or
// sizes switched on has, shown when grouped by SKU.
TEST_F(BillTotalFormTest, SalesOrderNamesAndSkuColumns)
{
    server.onJson("GET", "report/order/total/sum", ok(Json::object()));
    server.onJson("GET", "report/order/total",
                  page({Json{{"bill_id", 1}, {"goods_id", 5}, {"owner_id", 4}, {"shop_id", 1}, {"tp_id", 3},
                             {"type_id", 6}, {"whse_id", 2}, {"color_name", "红"}, {"size_name", "L"}}}));
    struct Case
    {
        bool colour, size;
    };
    for (const Case c : {Case{true, false}, Case{false, true}}) {
        SCOPED_TRACE(c.colour ? "colours" : "sizes");
        FirmDataConfig cfg = Firm::cfg();
        cfg.colorTypeOpen = c.colour;
        cfg.sizeTypeOpen = c.size;
        Firm::config = cfg;
        Prefs::getInstance().putString(OrderTotalForm::groupKey(6), QStringLiteral("8"));
        auto *form = openForm<OrderTotalForm>(6, 1);
        EXPECT_EQ(column(form, "lack_qty")->title, QStringLiteral("未发货"));
        EXPECT_EQ(column(form, "lack_qty")->toolTip, QStringLiteral("未到货=订货-到货-强制完成"));
        EXPECT_EQ(column(form, "arrive_total")->title, QStringLiteral("发货数"));
        EXPECT_EQ(column(form, "tp_name")->title, QStringLiteral("客户"));
        EXPECT_EQ(form->groupBoxes()->label(3)->text(), QStringLiteral("客户"));
        EXPECT_TRUE(shown(form, "spec_name"));
        EXPECT_EQ(column(form, "color_name") != nullptr, c.colour);
        EXPECT_EQ(column(form, "size_name") != nullptr, c.size);
        EXPECT_EQ(shown(form, "color_name"), c.colour);
        EXPECT_EQ(shown(form, "size_name"), c.size);
        EXPECT_FALSE(shown(form, "goods_name")) << "index 8 is the SKU here";
        closeTabs();
    }
}

// Failed answers lose nothing and crash nothing: refused totals leave the footer at 0 and every
// share at 100%; a refused page is an empty last page.
TEST_F(BillTotalFormTest, FailedAnswersGiveNoTotalsAndNoRows)
{
    const Json refused{{"retCode", -1}, {"msg", "服务繁忙"}, {"data", nullptr}};
    server.onJson("GET", "report/center/bill/sum", refused);
    server.onJson("GET", "report/center/bill", page({centreRow({{"qty", 4}, {"cart_total", 100}, {"profit", 20}})}));
    auto *form = openForm<BillTotalForm>(4, 1);
    EXPECT_TRUE(form->totals().is_object() && form->totals().empty());
    expectCells(form, {{0, "qty_pct", "100%"}, {0, "total_pct", "100%"}, {0, "profit_pct", "100%"}});
    EXPECT_EQ(column(form, "qty")->totalValue, 0);

    server.onJson("GET", "report/center/bill", refused);
    tickGroup(form, BillTotalForm::byDate, 0);
    EXPECT_TRUE(form->gridCtrl().isLastPage());
}
