#include "forms/report/stock/stock_query_form.h"

#include "forms/report/report_form_fixture.h"
#include "forms/report/stock/stock_query_info_form.h"
#include "model/base_field.h"
#include "print/print_report_button.h"
#include "model/firm.h"
#include "util/prefs.h"
#include "util/time_utils.h"
#include "widgets/button/menu_button.h"
#include "widgets/button/select_stock_menu.h"
#include "widgets/check/ex_check_box.h"
#include "widgets/grid/form_grid_test_support.h"
#include "widgets/list/goods_class_tree_panel.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The fixed "now" of the tests. A row updated at 09:55 is then five minutes old at 10:00, which
// the update column must show as "5分钟前".
const QDateTime kNow(QDate(2026, 12, 20), QTime(10, 0));

// One goods' stock as the server sends it.
Json stockRow(qint64 id, const char *name, double qty, Json whse = Json::array(), Json specs = Json::array())
{
    // Code and barcode derive from the id, so id 11 gives "C11" and "6911". Dual quantity, price
    // and amount start at 0, and SetUp fills them in for the first row only.
    return Json{{"id", id},
                {"code", "C" + std::to_string(id)},
                {"name", name},
                {"barcode", "69" + std::to_string(id)},
                {"unit_name", "个"},
                {"stock_qty", qty},
                {"stock_dual_qty", 0},
                {"dual_name", "箱"},
                {"order_qty", 0},
                {"sum_qty", qty},
                {"stock_price", 0},
                {"stock_total", 0},
                {"update_time", "2026-12-20 09:55:00"},
                {"whse_list", std::move(whse)},
                {"spec_list", std::move(specs)}};
}

// The name made here ("仓3") differs on purpose of the check from the firm's name for the same id
// ("西仓"), so a test can tell which of the two a column title uses.
Json whseEntry(qint64 id, double qty)
{
    return Json{{"whse_id", id}, {"whse_name", "仓" + std::to_string(id)}, {"whse_qty", qty}};
}

// Prefs is a singleton that outlives a test, so these keys are removed both before and after each
// one. A key missing from this list would carry its value into the next test.
const QStringList kPrefKeys{StockQueryForm::kShowZeroKey, StockQueryForm::kShowSkuKey, StockQueryForm::kShowPackageKey,
                            StockQueryForm::kClassWidthKey, StockQueryForm::kFilterKey};

} // namespace

// The stock query as the tab of its module against the stand-in: real boxes, titles and cells
// clicked through the window, the real client.
class StockQueryFormTest : public ReportFormFixture
{
protected:
    void SetUp() override
    {
        ReportFormFixture::SetUp();
        // The clock must be fixed before a form opens, as the age of a row is worked out from it.
        TimeUtils::setClock([] { return kNow; });
        for (const QString &key : kPrefKeys)
            Prefs::getInstance().remove(key);
        BaseField::resetForTest();
        // Kept as an optional so that an unset right can be told from one set to false.
        m_costRight = Firm::data.viewCostPrice.optional();
        m_config = Firm::config;
        // With the right on, prices and amounts show as numbers. CostsAreMaskedWithoutTheRight
        // turns it off again before it opens the form.
        Firm::data.viewCostPrice = true;
        Firm::config->colorTypeOpen = false;
        Firm::config->sizeTypeOpen = false;
        Firm::config->dualUnit = true;
        // The spread columns take these ids as field names and follow this order, whatever order a
        // row lists its warehouses in.
        Firm::warehouseList = {BillFixture::whse(1, QStringLiteral("南仓")), BillFixture::whse(2, QStringLiteral("北仓")),
                               BillFixture::whse(3, QStringLiteral("西仓"))};
        setReportPath(QStringLiteral("report/stock/list"));
        placeList(1600, StockQueryForm::kGridKey);
        addModule(StockQueryForm::kModule, QStringLiteral("StockQueryForm"), std::nullopt);
        // RowsOpenTheStockDetail opens this second form in a tab of its own, so its module has to
        // be registered too.
        addModule(403, QStringLiteral("StockQueryInfoForm"), std::nullopt);
        // The first row covers the edge cases of the spread: warehouse 3 appears twice (20, then
        // 99), warehouse 1 holds 0 and warehouse 2 is absent. Its units have rates 1 and 12 for
        // the package text. The second row has quantity 0 and neither list.
        rows = Json::array({stockRow(11, "牛奶", 26, Json::array({whseEntry(3, 20), whseEntry(1, 0), whseEntry(3, 99)}),
                                     Json::array({Json{{"id", 1}, {"name", "个"}, {"unit_rate", 1}},
                                                  Json{{"id", 2}, {"name", "箱"}, {"unit_rate", 12}}})),
                            stockRow(12, "面包", 0)});
        // Only the first row gets a dual quantity and costs (26 × 1.5 = 39), so each column can be
        // checked with a value and with 0.
        rows[0]["stock_dual_qty"] = 2;
        rows[0]["stock_price"] = 1.5;
        rows[0]["stock_total"] = 39;
        // A time that cannot be parsed must leave the cell blank.
        rows[1]["update_time"] = "not a time";
        serveRows(rows);
        // The handler reads totalsFail and totals when a request arrives, so a test can change the
        // answer while the form is already open.
        server.on("GET", "report/stock/class_total", [this](const StandinServer::Request &) {
            if (totalsFail)
                return StandinServer::Reply::json(Json{{"retCode", -1}, {"msg", "统计失败"}});
            return StandinServer::Reply::json(ok(totals));
        });
        server.onJson("GET", "base/goods_class/list", ok(Json::array()));
        server.onJson("GET", "report/stock/info", ok(nullptr));
    }

    void TearDown() override
    {
        // The tabs go first, while the settings of the test still hold. A closing form also writes
        // its preferences, so removing the keys earlier would let them come back.
        while (tabs().count() > 0)
            tabs().removeAt(0);
        // Qt's processEvents() does not carry out deferred deletes, so they are sent explicitly;
        // otherwise a form could outlive the state restored below.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        if (m_costRight)
            Firm::data.viewCostPrice = *m_costRight;
        Firm::config = m_config;
        Firm::warehouseList.clear();
        BaseField::resetForTest();
        for (const QString &key : kPrefKeys)
            Prefs::getInstance().remove(key);
        TimeUtils::setClock(nullptr);
        ReportFormFixture::TearDown();
    }

    // Holds the totals requests since the last clearRequests(), in the order sent; tests rely on
    // that order when they read the first or last one.
    QList<StandinServer::Request> totalsSent() const { return sent("GET", QStringLiteral("report/stock/class_total")); }

    // The default of two rows matches what SetUp serves. The wait covers the totals as well as the
    // rows, so a test starts with both requests already recorded.
    StockQueryForm *open(size_t rowCount = 2)
    {
        auto *form = openTab<StockQueryForm>(QStringLiteral("StockQueryForm"), rowCount);
        EXPECT_EVENTUALLY(totalsSent().size() == 1);
        QApplication::processEvents();
        return form;
    }

    // Closes the form's tab, as the user does; the form goes at once.
    void close(StockQueryForm *form)
    {
        // The index is looked up from the form because other tabs may be open. After this call the
        // form is deleted, so the caller's pointer must not be used again.
        tabs().removeAt(tabs().indexOfContent(form));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }

    // Takes the counts from before the action and waits for exactly one more of each request.
    // Counting in here would be too late, as the action may already have sent them.
    void waitReload(StockQueryForm *form, qsizetype pagesBefore, qsizetype totalsBefore)
    {
        EXPECT_EVENTUALLY(pages().size() == pagesBefore + 1 && totalsSent().size() == totalsBefore + 1 &&
                          !form->gridCtrl().isLoading());
        QApplication::processEvents();
    }

    // Works only for a switch whose change reloads both the page and the totals. The ASSERT leaves
    // just this helper, so the calling test goes on after a failed one.
    void pressBox(StockQueryForm *form, StockQueryForm::Switch s)
    {
        ExCheckBox *box = form->switchBox(s);
        ASSERT_NE(box, nullptr);
        // Read before the click, so that the requests it causes count as new.
        const qsizetype p = pages().size(), n = totalsSent().size();
        QTest::mouseClick(box->box(), Qt::LeftButton);
        waitReload(form, p, n);
    }

    // The shown columns after the row number, by field.
    static QStringList shownFields(StockQueryForm *form)
    {
        // System columns are left out, so an index in this list is one lower than the position in
        // the grid, where the row number stands at 0: grid position 5 is index 4 here.
        QStringList out;
        for (const DataColumnPtr &c : form->gridCtrl().stateManager->columnState().columns())
            if (!c->hide && !c->sys)
                out << c->field;
        return out;
    }

    // Shows the goods fields named and hides the rest. The order stays that of the default list,
    // and a name not in that list has no effect. Call it before open().
    static void setFields(const QStringList &shown)
    {
        QList<BaseFieldConfigData> fields = BaseField::defaultFieldList();
        for (BaseFieldConfigData &f : fields)
            f.state = shown.contains(f.fieldKey) ? 1 : 0;
        BaseField::setGoodsFieldList(fields);
    }

    Json rows;
    // These sums do not add up from the rows (26 + 0 is not 120.5), so a matching footer proves
    // that it shows the server's totals.
    Json totals = Json{{"stock_qty", 120.5}, {"stock_count", 2}, {"stock_total", 800}, {"sum_qty", 118}};
    bool totalsFail = false;
    std::optional<bool> m_costRight;
    decltype(Firm::config) m_config;
};

// The form opens with every switch off: the page asks exactly the paging and the four switches,
// the totals the zero-stock switch alone as true. The cells show the quantity even at 0, the cost
// price and amount at 0 too, other numbers blank at 0, the dual quantity with its unit, the
// update as how long ago (nothing for a time that does not read); the footer reads the totals.
// The search goes to both as "barcode"; title clicks cycle desc, asc, none without totals.
TEST_F(StockQueryFormTest, OpensAsksAndSorts)
{
    StockQueryForm *form = open();
    ASSERT_EQ(pages().size(), 1);
    EXPECT_EQ(items(pages()[0]), (QStringList{"page=1", "page_size=40", "show_zero=false", "show_sku=false",
                                              "show_whse=false", "show_package=false"}));
    EXPECT_EQ(items(totalsSent()[0]), (QStringList{"show_zero=true"}));
    EXPECT_EQ(shownFields(form), (QStringList{"photo", "code", "name", "barcode", "unit_name", "stock_qty",
                                              "stock_dual_qty", "order_qty", "sum_qty", "stock_price", "stock_total",
                                              "update_time"}));
    expectCells(form, {{0, "stock_qty", "26"},
                       {1, "stock_qty", "0"},
                       {0, "stock_dual_qty", "2箱"},
                       {1, "stock_dual_qty", ""},
                       {1, "order_qty", ""},
                       {0, "stock_price", "1.5"},
                       {1, "stock_price", "0"},
                       {1, "stock_total", "0"},
                       {0, "update_time", "5分钟前"},
                       {1, "update_time", ""}});
    EXPECT_TRUE(view(form, 0, "stock_qty").bold);
    EXPECT_EVENTUALLY_EQ(footer(form, "stock_qty"), QStringLiteral("120.5"));
    EXPECT_EQ(footer(form, "sum_qty"), QStringLiteral("118"));
    EXPECT_EQ(footer(form, "stock_total"), QStringLiteral("800"));
    EXPECT_EQ(footer(form, "stock_dual_qty"), QString()) << "the totals carry no dual quantity";
    EXPECT_EQ(form->printButton()->reportParams().title, QStringLiteral("库存查询"));

    // Clearing sets the counts back to 0, so the wait for one request of each kind can only be met
    // by the search.
    server.clearRequests();
    typeInto(form->searchEditor(), QStringLiteral("69"));
    EXPECT_EVENTUALLY(pages().size() == 1 && totalsSent().size() == 1);
    EXPECT_EQ(value(pages()[0], "barcode"), QStringLiteral("69"));
    EXPECT_EQ(items(totalsSent()[0]), (QStringList{"show_zero=true", "barcode=69"}));

    struct Sort
    {
        const char *sent;  // the key that names the field, none for no sort
        const char *other; // the key that must be absent
    };
    // One click per round on the same title. In the last round neither key may be sent: "asc" is
    // checked as the other key and "desc" on its own.
    for (const Sort s : {Sort{"desc", "asc"}, Sort{"asc", "desc"}, Sort{nullptr, "asc"}}) {
        SCOPED_TRACE(s.sent ? s.sent : "none");
        server.clearRequests();
        formgrid::clickTitle(form->grid(), m_window.get(), DataGridStackName::BodyColumns, QStringLiteral("name"));
        EXPECT_EVENTUALLY(pages().size() == 1 && !form->gridCtrl().isLoading());
        QApplication::processEvents();
        const StandinServer::Request r = pages()[0];
        // A changed sort has to start again from the first page.
        EXPECT_EQ(value(r, "page"), QStringLiteral("1"));
        if (s.sent)
            EXPECT_EQ(value(r, s.sent), QStringLiteral("name"));
        else
            EXPECT_FALSE(has(r, "desc"));
        EXPECT_FALSE(has(r, s.other));
        // Checked after the page has loaded, so a totals request sent along with it would have
        // been recorded. Sums do not depend on the row order.
        EXPECT_TRUE(totalsSent().isEmpty());
    }
    artefactShot(form, QStringLiteral("stock_query"));
}

// The goods fields the firm shows make the leading columns: without "条码" there is no barcode
// column, without all four the unit comes first after the row number.
TEST_F(StockQueryFormTest, GoodsFieldsPickTheLeadingColumns)
{
    struct Case
    {
        QStringList shown;
        QStringList leading;
    };
    // The cases are a list without the barcode, one with it, and none of the four fields, where
    // the unit column moves to the front.
    const Case cases[] = {
        {{"主图", "货号", "品名"}, {"photo", "code", "name", "unit_name"}},
        {{"品名", "条码"}, {"name", "barcode", "unit_name"}},
        {{}, {"unit_name"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.shown.join(u',').toStdString());
        setFields(c.shown);
        StockQueryForm *form = open();
        EXPECT_EQ(shownFields(form).mid(0, c.leading.size()), c.leading);
        // Searches all shown columns, not just the leading ones: a barcode column is accepted only
        // if the case names "条码".
        EXPECT_FALSE(shownFields(form).contains(QStringLiteral("barcode")) && !c.shown.contains(QStringLiteral("条码")));
        // Closing and clearing let the next round build its columns from the new fields and let
        // open() count from 0.
        close(form);
        server.clearRequests();
    }
}

// 库存分布 puts the warehouses at shown position 5 (between "条码" and "单位") with SKU lines off,
// at 8 with them on; a warehouse the row lacks and one at 0 show nothing, the first entry of a
// warehouse counts. 多包装 writes the quantity in packages. The request follows each switch.
TEST_F(StockQueryFormTest, WarehouseSpreadAndPackages)
{
    StockQueryForm *form = open();
    pressBox(form, StockQueryForm::swWhse);
    EXPECT_EQ(value(pages().last(), "show_whse"), QStringLiteral("true"));
    // Grid position 5 is index 4 here, so the slice from index 3 takes in the neighbours on both
    // sides and pins the exact place.
    EXPECT_EQ(shownFields(form).mid(3, 5), (QStringList{"barcode", "1", "2", "3", "unit_name"}));
    EXPECT_EQ(column(form, QStringLiteral("3"))->title, QStringLiteral("西仓"));
    // Warehouse 3 shows 20, neither 99 nor the sum 119. The blanks stand for a quantity of 0, a
    // warehouse the row does not list, and a row without any list.
    expectCells(form, {{0, "3", "20"}, {0, "1", ""}, {0, "2", ""}, {1, "3", ""}});
    pressBox(form, StockQueryForm::swWhse);
    EXPECT_EQ(value(pages().last(), "show_whse"), QStringLiteral("false"));
    EXPECT_FALSE(shownFields(form).contains(QStringLiteral("1")));

    pressBox(form, StockQueryForm::swSku);
    EXPECT_EQ(value(pages().last(), "show_sku"), QStringLiteral("true"));
    EXPECT_EQ(shownFields(form).mid(4, 5),
              (QStringList{"unit_name", "spec_name", "sn_code", "batch_code", "prod_date"}));
    EXPECT_TRUE(column(form, QStringLiteral("batch_code"))->print);
    pressBox(form, StockQueryForm::swWhse);
    // Row number 0, four goods columns, unit, spec, serial: position 8 is after the serial number.
    EXPECT_EQ(shownFields(form).mid(6, 5), (QStringList{"sn_code", "1", "2", "3", "batch_code"}));

    pressBox(form, StockQueryForm::swPackage);
    EXPECT_EQ(value(pages().last(), "show_package"), QStringLiteral("true"));
    EXPECT_TRUE(shownFields(form).contains(QStringLiteral("multi_rate_str")));
    // 26 at 12 to a box is 2 boxes with 2 pieces left over. The second row has no units and no
    // stock, so it stays blank.
    expectCells(form, {{0, "multi_rate_str", "2箱2个"}, {1, "multi_rate_str", ""}});
    pressBox(form, StockQueryForm::swZero);
    EXPECT_EQ(value(pages().last(), "show_zero"), QStringLiteral("true"));
    // Covers the opening and all six presses: no switch changes what the totals ask, not even the
    // zero-stock one.
    for (const StandinServer::Request &r : totalsSent()) {
        EXPECT_EQ(items(r), (QStringList{"show_zero=true"}));
    }
    artefactShot(form, QStringLiteral("stock_query_spread"));
}

// The three stored switches and the class width are written at closing and come back at the next
// opening, with their columns; the warehouse spread always starts off.
TEST_F(StockQueryFormTest, SwitchesAndClassWidthComeBack)
{
    StockQueryForm *form = open();
    EXPECT_EQ(form->classPanel()->classWidth(), StockQueryForm::kDefaultClassWidth);
    pressBox(form, StockQueryForm::swSku);
    pressBox(form, StockQueryForm::swPackage);
    pressBox(form, StockQueryForm::swZero);
    pressBox(form, StockQueryForm::swWhse);
    QWidget *handle = form->classPanel()->findChild<QWidget *>(QStringLiteral("classTreeHandle"));
    ASSERT_NE(handle, nullptr);
    // Dragging the handle 60 pixels to the right widens the class panel to 260, the width that has
    // to be stored.
    const QPoint from(5, 100);
    QTest::mousePress(handle, Qt::LeftButton, {}, from);
    QTest::mouseMove(handle, from + QPoint(60, 0));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, from + QPoint(60, 0));
    EXPECT_EQ(form->classWidth(), 260);
    // The preferences are read only after this, since closing is what writes them.
    close(form);
    Prefs &prefs = Prefs::getInstance();
    EXPECT_TRUE(prefs.getBool(StockQueryForm::kShowZeroKey, false));
    EXPECT_TRUE(prefs.getBool(StockQueryForm::kShowSkuKey, false));
    EXPECT_TRUE(prefs.getBool(StockQueryForm::kShowPackageKey, false));
    EXPECT_EQ(prefs.getDouble(StockQueryForm::kClassWidthKey, 0), 260);

    server.clearRequests();
    form = open();
    // This is the first request after reopening, so the stored switches must be restored before
    // the form loads, not by a later reload.
    EXPECT_EQ(items(pages()[0]), (QStringList{"page=1", "page_size=40", "show_zero=true", "show_sku=true",
                                              "show_whse=false", "show_package=true"}));
    for (auto s : {StockQueryForm::swZero, StockQueryForm::swSku, StockQueryForm::swPackage})
        EXPECT_TRUE(form->switchBox(s)->value());
    // It was on when the form closed, so being off here shows that it is not remembered.
    EXPECT_FALSE(form->switchBox(StockQueryForm::swWhse)->value());
    EXPECT_TRUE(shownFields(form).contains(QStringLiteral("spec_name")));
    EXPECT_TRUE(shownFields(form).contains(QStringLiteral("multi_rate_str")));
    EXPECT_FALSE(shownFields(form).contains(QStringLiteral("1")));
    EXPECT_EQ(form->classPanel()->classWidth(), 260);
}

// Without the cost right the cost price and amount show "***" on screen and in the export, and
// the amount has no footer sum.
TEST_F(StockQueryFormTest, CostsAreMaskedWithoutTheRight)
{
    // Set before opening, so that the form builds its columns without the right.
    Firm::data.viewCostPrice = false;
    StockQueryForm *form = open();
    // The second row matters too: its costs are 0 and must be masked as well, not shown as "0".
    for (const char *field : {"stock_price", "stock_total"}) {
        SCOPED_TRACE(field);
        EXPECT_EQ(cell(form, 0, field), QStringLiteral("***"));
        EXPECT_EQ(cell(form, 1, field), QStringLiteral("***"));
        EXPECT_TRUE(column(form, QString::fromLatin1(field))->hideCost);
        EXPECT_FALSE(column(form, QString::fromLatin1(field))->showTotal);
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Hands the export its target path in advance; without it the export would have no answer when
    // it asks where to save.
    seam->answerRoute(dir.filePath(QStringLiteral("stock.xlsx")));
    QCoro::waitFor(form->gridCtrl().exportExcelTask(QStringLiteral("库存查询"), false));
    const auto sheet = readXlsxWithOpenpyxl(dir.filePath(QStringLiteral("stock.xlsx")));
    ASSERT_TRUE(sheet.has_value());
    // One line of titles and two of goods at the least; further lines are allowed.
    ASSERT_GE(sheet->size(), size_t(3));
    const std::vector<std::optional<QString>> &titles = (*sheet)[0];
    // Finds a column by its title, so the checks do not depend on the column order in the sheet.
    const auto at = [&titles](const char *title) { return sheetColumn(titles, title); };
    const int price = at("成本均价"), amount = at("成本金额"), qty = at("实物库存");
    ASSERT_TRUE(price >= 0 && amount >= 0 && qty >= 0);
    for (size_t r = 1; r <= 2; ++r) {
        EXPECT_EQ((*sheet)[r][size_t(price)], QStringLiteral("***"));
        EXPECT_EQ((*sheet)[r][size_t(amount)], QStringLiteral("***"));
    }
    // The quantity is still written as a number, so the mask covers the cost columns and not the
    // whole row.
    EXPECT_EQ((*sheet)[1][size_t(qty)], QStringLiteral("26"));
}

// A single click on the quantity opens the goods' stock detail in the form's warehouse; one on
// another cell does nothing, a double click there opens it too, also from a SKU row.
TEST_F(StockQueryFormTest, RowsOpenTheStockDetail)
{
    StockQueryForm *form = open();
    form->chooseWarehouse(2);
    // The count goes on from the one totals request of open(): the warehouse makes it 2 and the
    // class makes it 3.
    EXPECT_EVENTUALLY(!form->gridCtrl().isLoading() && totalsSent().size() == 2);
    form->chooseClass(7);
    // Both rows must be back before the clicks below, which address them by index.
    EXPECT_EVENTUALLY(!form->gridCtrl().isLoading() && totalsSent().size() == 3 &&
                      form->gridCtrl().rows().size() == 2);
    EXPECT_EQ(value(pages().last(), "whse_id"), QStringLiteral("2"));
    EXPECT_EQ(value(pages().last(), "class_id"), QStringLiteral("7"));
    EXPECT_EQ(items(totalsSent().last()), (QStringList{"whse_id=2", "class_id=7", "show_zero=true"}));
    const int before = tabs().count();
    clickCell(form, 1, QStringLiteral("name"));
    QApplication::processEvents();
    EXPECT_EQ(tabs().count(), before);
    EXPECT_EQ(tabs().selectedContent(), form);

    clickCell(form, 0, QStringLiteral("stock_qty"));
    EXPECT_EVENTUALLY(qobject_cast<StockQueryInfoForm *>(tabs().selectedContent()) != nullptr);
    auto *detail = qobject_cast<StockQueryInfoForm *>(tabs().selectedContent());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->args().goodsId, 11);
    EXPECT_EQ(detail->args().whseId, 2);
    EXPECT_EQ(tabs().tabs().last().title, QStringLiteral("牛奶 库存详情"));
    // The box pressed next is clicked with the mouse, so the detail has to go and the query tab
    // must be in front again.
    tabs().removeAt(tabs().indexOfContent(detail));
    tabs().select(tabs().indexOfContent(form));
    QApplication::processEvents();

    rows[1]["spec_name"] = "大";
    // The "spec_name" column exists only with SKU lines on, so the switch comes before the double
    // click on it.
    pressBox(form, StockQueryForm::swSku);
    formgrid::doubleClickCell(form->grid(), m_window.get(), 1, QStringLiteral("spec_name"));
    EXPECT_EVENTUALLY(qobject_cast<StockQueryInfoForm *>(tabs().selectedContent()) != nullptr);
    detail = qobject_cast<StockQueryInfoForm *>(tabs().selectedContent());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->args().goodsId, 12);
    // The warehouse chosen at the start still applies after the reload.
    EXPECT_EQ(detail->args().whseId, 2);
}

// A failed totals request keeps the footer of the last answer.
TEST_F(StockQueryFormTest, FailedTotalsKeepTheFooter)
{
    StockQueryForm *form = open();
    // The first answer has to be in the footer before the failure, or there would be nothing to
    // keep.
    EXPECT_EVENTUALLY_EQ(footer(form, "stock_qty"), QStringLiteral("120.5"));
    // Set after opening, so only the request caused by the next press fails.
    totalsFail = true;
    pressBox(form, StockQueryForm::swZero);
    QApplication::processEvents();
    EXPECT_EQ(footer(form, "stock_qty"), QStringLiteral("120.5"));
    EXPECT_EQ(footer(form, "stock_total"), QStringLiteral("800"));
}

// The remembered goods filter goes with the list and the totals; one that does not read gives
// the default filter, which sends nothing.
TEST_F(StockQueryFormTest, RememberedFilterIsSent)
{
    struct Case
    {
        const char *name;
        std::optional<Json> stored;
        QStringList filterItems;
    };
    // The first filter is written with the form's own data type, so its stored shape is one the
    // form can read. The second has text where a number belongs and a number as its list.
    const Case cases[] = {
        {"in use, stock from 5", [] {
             GoodsListDrawerData f;
             f.minStock = QStringLiteral("5");
             f.status = 1;
             return std::optional<Json>(f.toJson());
         }(),
         {"min_stock=5", "status=1"}},
        {"unreadable", Json{{"status", "many"}, {"attr_list", 3}}, {}},
        {"absent", std::nullopt, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.stored)
            Prefs::getInstance().putObject(StockQueryForm::kFilterKey, *c.stored);
        else
            Prefs::getInstance().remove(StockQueryForm::kFilterKey);
        server.clearRequests();
        StockQueryForm *form = open();
        // Keeps only the filter's own items and their order, so paging and switches do not enter
        // the comparison. An empty result means that no filter was sent.
        const auto filterOf = [](const StandinServer::Request &r) {
            QStringList out;
            for (const QString &item : items(r))
                if (item.startsWith(u"min_stock") || item.startsWith(u"status") || item.startsWith(u"attr_dict"))
                    out << item;
            return out;
        };
        // The very first requests must carry the filter, so it has to be read before the form
        // loads.
        EXPECT_EQ(filterOf(pages()[0]), c.filterItems);
        EXPECT_EQ(filterOf(totalsSent()[0]), c.filterItems);
        // The next case stores another filter, which only a newly opened form picks up here.
        close(form);
    }
}
