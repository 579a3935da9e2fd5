#include "forms/report/bill/overall_total_form.h"

#include "forms/bill/bill_list_form.h"
#include "forms/report/report_form_fixture.h"
#include "model/base_field.h"
#include "print/print_report_button.h"
#include "util/json.h"
#include "widgets/button/ex_button.h"
#include "widgets/check/check_box_list.h"
#include "widgets/check/ex_check_box.h"
#include "widgets/date/date_scope_combo.h"

#include <QDir>
#include <QLabel>
#include <QVariantAnimation>

namespace {

// One row of the overview as the server sends it.
Json overallRow(const char *date, double saleQty, double saleTotal)
{
    return Json{{"date", date},
                {"whse_id", 2},
                {"whse_name", "南仓"},
                {"tp_id", 3},
                {"tp_name", "客户甲"},
                {"owner_id", 5},
                {"owner_name", "张三"},
                {"shop_id", 1},
                {"shop_name", "总店"},
                {"pur_qty", 2},
                {"pur_total", 30},
                {"pur_back_qty", 0},
                {"pur_back_total", 0},
                {"pur_round_total", 1},
                {"sale_qty", saleQty},
                {"sale_total", saleTotal},
                {"sale_back_qty", 1},
                {"sale_back_total", 6},
                {"sale_round_total", 0.5},
                {"sale_profit", 4},
                {"stock_adjust_qty", -1},
                {"stock_adjust_total", -7},
                {"stock_trans_qty", 3},
                {"stock_trans_total", 9},
                {"stock_package_qty", 1},
                {"stock_package_total", 8},
                {"receipt_total", 20},
                {"pay_total", 10}};
}

QStringList keysOf(const QStringList &items)
{
    QStringList keys;
    for (const QString &item : items)
        keys << item.section(QLatin1Char('='), 0, 0);
    return keys;
}

QStringList withPrefix(const QStringList &keys, const char *prefix)
{
    QStringList out;
    for (const QString &k : keys)
        if (k.startsWith(QLatin1String(prefix)))
            out << k;
    return out;
}

} // namespace

class OverallTotalFormTest : public ReportFormFixture
{
protected:
    void SetUp() override
    {
        ReportFormFixture::SetUp();
        Firm::data.viewCostPrice = true;
        setReportPath(QStringLiteral("report/center/overall"));
        placeList(2600, OverallTotalForm::kGridKey);
        Prefs::getInstance().remove(OverallTotalForm::kFilterKey);
        BaseField::resetForTest();
        addModule(OverallTotalForm::kModule, QStringLiteral("OverallTotalForm"), std::nullopt);
        AttrTypeData material;
        material.id = 21;
        material.name = QStringLiteral("材质");
        AttrTypeData origin;
        origin.id = 22;
        origin.name = QStringLiteral("产地");
        Firm::attrTypeList = {material, origin};
        rows = Json::array({overallRow("2024-03-05", 4, 10), overallRow("2024-03-06", 0, 0)});
        serveRows(rows);
        server.on("GET", "report/center/overall/sum",
                  [this](const StandinServer::Request &) { return StandinServer::Reply::json(ok(totals)); });
        server.onJson("GET", "bill/list", ok(Json::array()));
        server.onJson("GET", "bill/list/sum", ok(Json{{"count", 0}}));
    }

    void TearDown() override
    {
        ReportFormFixture::TearDown();
        Firm::attrTypeList.clear();
        Prefs::getInstance().remove(OverallTotalForm::kFilterKey);
        BaseField::resetForTest();
    }

    OverallTotalForm *open() { return openTab<OverallTotalForm>(QStringLiteral("OverallTotalForm"), 2); }

    // Waits for the reload a switch started: one page and one totals request more.
    void waitReload(OverallTotalForm *form, qsizetype pagesBefore, qsizetype sumsBefore)
    {
        EXPECT_EVENTUALLY(pages().size() == pagesBefore + 1 && sums().size() == sumsBefore + 1 &&
                          !form->gridCtrl().isLoading());
        QApplication::processEvents();
    }

    // The shown columns' fields in display order, without the row number.
    static QStringList shownFields(OverallTotalForm *form)
    {
        QStringList out;
        for (const DataColumnPtr &c : form->gridCtrl().stateManager->columnState().columns())
            if (!c->hide && !c->sys && !c->field.startsWith(u"grid_form_column_"))
                out << c->field;
        return out;
    }

    // Presses a box of a check-box row with the mouse, then lets the reload run.
    void pressBox(OverallTotalForm *form, ExCheckBox *box)
    {
        ASSERT_NE(box, nullptr);
        const qsizetype p = pages().size(), s = sums().size();
        QTest::mouseClick(box->box(), Qt::LeftButton);
        waitReload(form, p, s);
    }

    Json rows;
    Json totals = Json{{"sale_qty", 4}, {"sale_total", 10}, {"sale_price", 2.75}, {"pay_total", 10}};
};

// The form opens with the date dimension and the sales target: the page request carries its keys in
// order and the totals follow it without dimensions; the sales columns stand under their bands, the
// average prices are the row's own quotient (zero shown empty), and the footer reads the totals,
// the average price's total included.
TEST_F(OverallTotalFormTest, OpensByDateWithSalesAndTotalsAfterThePage)
{
    OverallTotalForm *form = open();
    ASSERT_NE(form, nullptr);
    EXPECT_EVENTUALLY_EQ(sums().size(), 1);
    ASSERT_EQ(pages().size(), 1);
    const QStringList page = items(pages()[0]);
    ASSERT_GE(page.size(), 6);
    EXPECT_EQ(page.mid(0, 4), (QStringList{"page=1", "page_size=50", "grp_date=true", "show_sale=true"}));
    EXPECT_EQ(keysOf(page).mid(4), (QStringList{"start_time", "end_time"}));
    EXPECT_EQ(keysOf(items(sums()[0])), (QStringList{"show_sale", "start_time", "end_time"}));
    int pageAt = -1, sumAt = -1;
    for (int i = 0; i < server.requests().size(); ++i) {
        const QString path = server.requests()[i].path;
        if (path == u"report/center/overall")
            pageAt = i;
        else if (path == u"report/center/overall/sum")
            sumAt = i;
    }
    EXPECT_LT(pageAt, sumAt) << "the totals follow the first page";

    EXPECT_EQ(shownFields(form), (QStringList{"date", "sale_qty", "sale_total", "sale_price", "sale_back_qty",
                                              "sale_back_total", "sale_back_price", "sale_round_total", "sale_profit"}));
    QStringList bands;
    for (const DataColumnGroupPtr &g : form->gridCtrl().stateManager->columnGroupState().columnGroups())
        bands << g->title + QLatin1Char(':') + g->fields.join(u',');
    EXPECT_EQ(bands, (QStringList{"进货:pur_qty,pur_total,pur_price", "进货退货:pur_back_qty,pur_back_total,pur_back_price",
                                  "销售:sale_qty,sale_total,sale_price",
                                  "销售退货:sale_back_qty,sale_back_total,sale_back_price",
                                  "盘点报损报溢:stock_adjust_qty,stock_adjust_total",
                                  "调拨:stock_trans_qty,stock_trans_total",
                                  "生产组装:stock_package_qty,stock_package_total"}));
    expectCells(form, {{0, "sale_price", "2.5"},
                       {1, "sale_price", ""},
                       {0, "sale_back_price", "6"},
                       {0, "date", "2024-03-05"}});
    // The hidden kinds have their averages too, for when their switch turns on.
    const DataRowPtr first = form->gridCtrl().rows()[0];
    EXPECT_EQ(first->cell(QStringLiteral("pur_price"))->value().toDouble(), 15);
    EXPECT_EQ(first->cell(QStringLiteral("pur_back_price"))->value().toDouble(), 0);
    EXPECT_EVENTUALLY_EQ(footer(form, "sale_total"), QStringLiteral("10"));
    EXPECT_EQ(footer(form, "sale_price"), QStringLiteral("2.75"));
    EXPECT_EQ(footer(form, "sale_back_total"), QString()) << "a missing total shows 0, drawn empty";
    EXPECT_EQ(form->printButton()->reportParams().headerLines,
              std::optional<QStringList>(QStringList{timeToDate(form->filter().begDate) + "~" +
                                                     timeToDate(form->filter().endDate)}));
    shot(m_window.get(), QStringLiteral("overall_total_form"));
}

// The dimension boxes set the grouping keys and the columns, in the order the boxes stand; with
// none ticked no grouping key is sent. A column the user hid stays hidden when its box is ticked.
TEST_F(OverallTotalFormTest, DimensionsSetTheGroupingKeysAndKeepAHiddenColumnHidden)
{
    OverallTotalForm *form = open();
    ASSERT_NE(form, nullptr);
    EXPECT_EVENTUALLY_EQ(sums().size(), 1);
    CheckBoxList *dims = form->dimensionList();
    ASSERT_NE(dims, nullptr);

    struct Step
    {
        int box;
        QStringList grouping;
        QStringList dimensionColumns;
    };
    const Step steps[] = {
        {0, {}, {}},
        {2, {"grp_whse"}, {"whse_name"}},
        {3, {"grp_tp", "grp_whse"}, {"whse_name", "tp_name"}},
        {6, {"grp_tp", "grp_whse", "grp_goods"}, {"whse_name", "tp_name", "photo", "goods_code", "goods_name", "unit_name"}},
        {4, {"grp_tp", "grp_whse", "grp_goods", "grp_owner"},
         {"whse_name", "owner_name", "tp_name", "photo", "goods_code", "goods_name", "unit_name"}},
        {1, {"grp_shop", "grp_tp", "grp_whse", "grp_goods", "grp_owner"},
         {"shop_name", "whse_name", "owner_name", "tp_name", "photo", "goods_code", "goods_name", "unit_name"}},
        {5, {"grp_shop", "grp_tp", "grp_whse", "grp_goods", "grp_owner", "grp_class"},
         {"shop_name", "whse_name", "owner_name", "tp_name", "class_name", "photo", "goods_code", "goods_name",
          "unit_name"}},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.box);
        pressBox(form, dims->item(s.box));
        const QStringList keys = keysOf(items(pages().last()));
        EXPECT_EQ(withPrefix(keys, "grp_"), s.grouping);
        EXPECT_TRUE(withPrefix(keysOf(items(sums().last())), "grp_").isEmpty());
        QStringList dimensionColumns = shownFields(form);
        dimensionColumns.removeIf([](const QString &f) { return f.startsWith(u"sale_"); });
        EXPECT_EQ(dimensionColumns, s.dimensionColumns);
    }
    EXPECT_FALSE(column(form, QStringLiteral("photo"))->print) << "the picture is never printed";

    // The user hides the warehouse through the grid's menu; it stays hidden when ticked again.
    clickCell(form, 0, QStringLiteral("whse_name"), Qt::RightButton);
    ExButton *hide = nullptr;
    EXPECT_EVENTUALLY(form->gridCtrl().menuSheet.panel() != nullptr);
    for (ExButton *b : form->gridCtrl().menuSheet.panel()->findChildren<ExButton *>())
        if (b->text() == QStringLiteral("隐藏列"))
            hide = b;
    ASSERT_NE(hide, nullptr);
    static_cast<void>(QTest::qWaitFor([form] { return !form->gridCtrl().menuSheet.growAnimation(); }, 2000));
    QTest::mouseClick(hide, Qt::LeftButton, {}, hide->rect().center());
    EXPECT_EVENTUALLY(column(form, QStringLiteral("whse_name"))->hide);
    pressBox(form, dims->item(2));
    EXPECT_FALSE(shownFields(form).contains(QStringLiteral("whse_name")));
    pressBox(form, dims->item(2));
    EXPECT_TRUE(form->groups().whse);
    EXPECT_FALSE(shownFields(form).contains(QStringLiteral("whse_name"))) << "the user's hiding holds";
    EXPECT_TRUE(shownFields(form).contains(QStringLiteral("tp_name")));
}

// The target boxes set the figure keys of both requests and show their columns; with none ticked
// neither request has one and no figure column shows.
TEST_F(OverallTotalFormTest, TargetsSetTheFigureKeysOfBothRequests)
{
    OverallTotalForm *form = open();
    ASSERT_NE(form, nullptr);
    EXPECT_EVENTUALLY_EQ(sums().size(), 1);
    CheckBoxList *targets = form->targetList();
    ASSERT_NE(targets, nullptr);
    struct Step
    {
        int box;
        QStringList show;
        QStringList columns;
    };
    const Step steps[] = {
        {1, {}, {"date"}},
        {0, {"show_pur"}, {"date", "pur_qty", "pur_total", "pur_price", "pur_back_qty", "pur_back_total",
                            "pur_back_price", "pur_round_total"}},
        {0, {}, {"date"}},
        {2, {"show_adjust"}, {"date", "stock_adjust_qty", "stock_adjust_total"}},
        {5, {"show_adjust", "show_cash"}, {"date", "stock_adjust_qty", "stock_adjust_total", "receipt_total", "pay_total"}},
        {4, {"show_adjust", "show_cash", "show_package"},
         {"date", "stock_adjust_qty", "stock_adjust_total", "stock_package_qty", "stock_package_total", "receipt_total",
          "pay_total"}},
        {3, {"show_adjust", "show_cash", "show_package", "show_trans"},
         {"date", "stock_adjust_qty", "stock_adjust_total", "stock_trans_qty", "stock_trans_total", "stock_package_qty",
          "stock_package_total", "receipt_total", "pay_total"}},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.box);
        pressBox(form, targets->item(s.box));
        EXPECT_EQ(withPrefix(keysOf(items(pages().last())), "show_"), s.show);
        EXPECT_EQ(withPrefix(keysOf(items(sums().last())), "show_"), s.show);
        EXPECT_EQ(shownFields(form), s.columns);
    }
    expectCells(form, {{0, "stock_adjust_total", "-7"}, {0, "pay_total", "10"}});
}

// An attribute type's box chooses it for both requests and shows its column under its name; a
// second type takes its place as the one ticked; the chosen one ticked again clears the choice.
TEST_F(OverallTotalFormTest, AnAttributeTypeTickedTwiceIsDropped)
{
    OverallTotalForm *form = open();
    ASSERT_NE(form, nullptr);
    EXPECT_EVENTUALLY_EQ(sums().size(), 1);
    ASSERT_EQ(form->attrBoxes().size(), 2);
    const auto attrKey = [](const StandinServer::Request &r) {
        return r.query.hasQueryItem("grp_attr_type_id") ? r.query.queryItemValue("grp_attr_type_id") : QString("-");
    };

    pressBox(form, form->attrBoxes()[0]);
    EXPECT_EQ(attrKey(pages().last()), "21");
    EXPECT_EQ(attrKey(sums().last()), "21");
    EXPECT_EQ(column(form, "attr_name")->title, QStringLiteral("材质"));
    EXPECT_TRUE(shownFields(form).contains("attr_name"));
    const QStringList page = keysOf(items(pages().last()));
    EXPECT_EQ(page.indexOf("grp_attr_type_id"), page.indexOf("grp_date") + 1) << "after the dimensions";

    pressBox(form, form->attrBoxes()[1]);
    EXPECT_EQ(attrKey(pages().last()), "22");
    EXPECT_EQ(column(form, "attr_name")->title, QStringLiteral("产地"));
    EXPECT_FALSE(form->attrBoxes()[0]->value());
    EXPECT_TRUE(form->attrBoxes()[1]->value());
    shot(m_window.get(), QStringLiteral("overall_total_form_attr"));

    pressBox(form, form->attrBoxes()[1]);
    EXPECT_EQ(attrKey(pages().last()), "-");
    EXPECT_EQ(attrKey(sums().last()), "-");
    EXPECT_FALSE(form->attrTypeId().has_value());
    EXPECT_FALSE(form->attrBoxes()[1]->value());
    EXPECT_FALSE(shownFields(form).contains("attr_name"));

    // With neither a dimension nor a type, no grouping key at all.
    pressBox(form, form->dimensionList()->item(0));
    EXPECT_TRUE(withPrefix(keysOf(items(pages().last())), "grp_").isEmpty());
}

// A double click opens the bills behind the clicked figure: the clicked column's prefix gives the
// types, the row narrows the filter by the ticked dimensions (the day, the warehouse, the partner,
// the staff member) with every state; a column of no kind keeps the filter's own types.
TEST_F(OverallTotalFormTest, DoubleClickOpensTheBillsBehindTheFigure)
{
    OverallTotalForm *form = open();
    ASSERT_NE(form, nullptr);
    EXPECT_EVENTUALLY_EQ(sums().size(), 1);
    form->filter().typeIdList = {4, 14};
    form->filter().status = 1;
    for (int box : {0, 2, 3, 4, 5})
        pressBox(form, form->targetList()->item(box));
    for (int box : {2, 3, 4})
        pressBox(form, form->dimensionList()->item(box));

    struct Case
    {
        const char *field;
        QList<qint64> types;
    };
    const Case cases[] = {{"pur_round_total", {1}},
                          {"pur_back_qty", {2}},
                          {"sale_profit", {4}},
                          {"sale_back_total", {5}},
                          {"stock_adjust_total", {8, 9, 10, 19}},
                          {"stock_trans_qty", {7}},
                          {"stock_package_total", {11}},
                          {"receipt_total", {14, 4, 2, 16, 6}},
                          {"pay_total", {13, 1, 5, 15, 3}},
                          {"tp_name", {}},
                          {"date", {}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field);
        formgrid::doubleClickCell(form->grid(), m_window.get(), 0, QString::fromLatin1(c.field));
        BillListForm *list = nullptr;
        EXPECT_EVENTUALLY((list = dynamic_cast<BillListForm *>(tabs().selectedContent())) != nullptr);
        if (!list)
            return;
        EXPECT_EQ(list->args().typeIdList, c.types);
        ASSERT_TRUE(list->args().drawerData.has_value());
        const BillListDrawerData &d = *list->args().drawerData;
        EXPECT_EQ(d.status, 3);
        EXPECT_EQ(d.typeIdList, (QList<std::optional<qint64>>{4, 14}));
        EXPECT_EQ(d.begDate, QDateTime(QDate(2024, 3, 5), QTime(0, 0, 0)));
        EXPECT_EQ(d.endDate, QDateTime(QDate(2024, 3, 5), QTime(23, 59, 59)));
        ASSERT_TRUE(d.warehouse && d.owner);
        EXPECT_EQ(d.warehouse->id, 2);
        EXPECT_EQ(d.warehouse->name, QStringLiteral("南仓"));
        ASSERT_EQ(d.tpList.size(), 1);
        EXPECT_EQ(d.tpList[0].id, 3);
        EXPECT_EQ(d.owner->id, 5);
        EXPECT_EQ(d.owner->name, QStringLiteral("张三"));
        EXPECT_TRUE(d.goodsList.isEmpty());
        tabs().removeAt(tabs().indexOfContent(list));
        tabs().select(tabs().indexOfContent(form));
        QApplication::processEvents();
    }
}

// Without the date dimension the bill list keeps the report's period; a row that lacks the id a
// ticked dimension needs opens nothing.
TEST_F(OverallTotalFormTest, DrillKeepsThePeriodWithoutDateAndARowWithoutItsIdOpensNothing)
{
    rows[1].erase("owner_id");
    OverallTotalForm *form = open();
    ASSERT_NE(form, nullptr);
    EXPECT_EVENTUALLY_EQ(sums().size(), 1);
    pressBox(form, form->dimensionList()->item(0));
    pressBox(form, form->dimensionList()->item(4));
    const int before = tabs().count();

    formgrid::doubleClickCell(form->grid(), m_window.get(), 1, QStringLiteral("sale_total"));
    QApplication::processEvents();
    formgrid::doubleClickCell(form->grid(), m_window.get(), 0, QStringLiteral("sale_total"));
    BillListForm *list = nullptr;
    EXPECT_EVENTUALLY((list = dynamic_cast<BillListForm *>(tabs().selectedContent())) != nullptr);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(tabs().count(), before + 1) << "the row without a staff id opened nothing";
    const BillListDrawerData &d = *list->args().drawerData;
    EXPECT_EQ(d.begDate, form->filter().begDate);
    EXPECT_EQ(d.endDate, form->filter().endDate);
    ASSERT_TRUE(d.owner.has_value());
    EXPECT_EQ(d.owner->id, 5);
    EXPECT_FALSE(d.warehouse.has_value());
}

// "全部时间" leaves the filter without dates: neither request carries a period and the print
// subtitle is "~"; a title click then sorts on the server without asking the totals again.
TEST_F(OverallTotalFormTest, AllTimeSendsNoPeriodAndATitleClickNoTotals)
{
    OverallTotalForm *form = open();
    ASSERT_NE(form, nullptr);
    EXPECT_EVENTUALLY_EQ(sums().size(), 1);
    DateScopeCombo *combo = form->periodCombo();
    ASSERT_NE(combo, nullptr);
    ExButton *all = periodEntry(combo, QStringLiteral("全部时间"));
    ASSERT_NE(all, nullptr);
    const qsizetype p = pages().size(), s = sums().size();
    QTest::mouseClick(all, Qt::LeftButton);
    waitReload(form, p, s);
    EXPECT_FALSE(form->filter().begDate || form->filter().endDate);
    for (const auto &r : {pages().last(), sums().last()}) {
        EXPECT_FALSE(r.query.hasQueryItem("start_time"));
        EXPECT_FALSE(r.query.hasQueryItem("end_time"));
    }
    EXPECT_EQ(form->printButton()->reportParams().headerLines, std::optional<QStringList>(QStringList{"~"}));

    formgrid::clickTitle(form->grid(), m_window.get(), DataGridStackName::BodyColumns, QStringLiteral("sale_total"));
    EXPECT_EVENTUALLY(pages().size() == p + 2 && !form->gridCtrl().isLoading());
    QApplication::processEvents();
    const QStringList sorted = items(pages().last());
    ASSERT_FALSE(sorted.isEmpty());
    EXPECT_TRUE(sorted.last() == "asc=sale_total" || sorted.last() == "desc=sale_total") << sorted.last().toStdString();
    EXPECT_EQ(sums().size(), s + 1) << "a sort asks no totals";
}

// A failed totals answer leaves every footer at 0.
TEST_F(OverallTotalFormTest, FailedTotalsShowZero)
{
    server.on("GET", "report/center/overall/sum",
              [](const StandinServer::Request &) { return StandinServer::Reply::json(Json{{"retCode", -1}, {"msg", "忙"}}); });
    OverallTotalForm *form = open();
    ASSERT_NE(form, nullptr);
    EXPECT_EVENTUALLY_EQ(sums().size(), 1);
    QApplication::processEvents();
    EXPECT_TRUE(form->totals().empty());
    EXPECT_EQ(footer(form, "sale_total"), QString());
    EXPECT_EQ(footer(form, "sale_price"), QString());
}

// Without the cost right every purchase figure, every amount at cost and the profit show "***" and
// no footer total, whatever the answers carry; quantities and sales amounts show as before.
TEST_F(OverallTotalFormTest, WithoutTheCostRightCostFiguresAreMasked)
{
    Firm::data.viewCostPrice = false;
    totals = Json{{"sale_total", 10}, {"sale_profit", 4}, {"pur_total", 30}, {"stock_trans_total", 9}};
    OverallTotalForm *form = open();
    ASSERT_NE(form, nullptr);
    EXPECT_EVENTUALLY_EQ(sums().size(), 1);
    // Every band on: purchases, adjustments, transfers and packages besides the sales.
    for (int box : {0, 2, 3, 4})
        pressBox(form, form->targetList()->item(box));
    EXPECT_EVENTUALLY(shownFields(form).contains(QStringLiteral("stock_package_total")));
    ASSERT_FALSE(form->gridCtrl().rows().empty());
    for (const char *field : {"pur_total", "pur_price", "pur_back_total", "pur_back_price", "pur_round_total",
                              "sale_profit", "stock_adjust_total", "stock_trans_total", "stock_package_total"}) {
        SCOPED_TRACE(field);
        EXPECT_EQ(cell(form, 0, field), QStringLiteral("***"));
        EXPECT_EQ(footer(form, field), QString());
    }
    expectCells(form, {{0, "sale_total", "10"}, {0, "pur_qty", "2"}, {0, "stock_trans_qty", "3"}});
    EXPECT_EVENTUALLY_EQ(footer(form, "sale_total"), QStringLiteral("10"));
    shot(m_window.get(), QStringLiteral("overall_total_form_without_cost_right"));
}
