/*
 * Runs the purchase and the sales goods totals report in a window against canned server pages and
 * compares requests, cells, footers, tabs and exports. SetUp pins the clock, the firm's switches
 * and the stored preferences, then installs a list handler for each report that builds its pages
 * with goodsRow() and answer(). A test sets the firm's switches or preferences, calls open(), acts
 * through the widgets and lets waitPage() confirm the one new request before it looks at the
 * result. The handlers read firstPageRows and fail at each request, so a test can change the
 * server's behaviour midway. close() has to finish before stored preferences are read or the next
 * form opens.
 */
#include "forms/report/goods/goods_total_list_form.h"

#include "forms/list_form_toolbar.h"
#include "forms/report/goods/goods_total_info_form.h"
#include "forms/report/report_form_fixture.h"
#include "model/base_field.h"
#include "model/firm.h"
#include "print/print_report_button.h"
#include "print/print_report_form.h"
#include "util/prefs.h"
#include "util/time_utils.h"
#include "widgets/check/ex_check_box.h"
#include "widgets/grid/form_grid_test_support.h"
#include "widgets/module/module_title_bar.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The default period is counted from this clock: 30 days before 20 December is 20 November, so the
// expected query runs from 2026-11-20 00:00:00 to 2026-12-20 23:59:59.
const QDateTime kNow(QDate(2026, 12, 20), QTime(10, 0));
// These texts serve both as the report's totalType and as part of a detail tab's title, as in
// "牛奶进货 详情".
const QString kPurchase = QStringLiteral("进货");
const QString kSale = QStringLiteral("销售");

// One goods as the server lists it; sales rows also carry cost and profit.
Json goodsRow(qint64 id, const char *name, double qty, double total, bool sales)
{
    // Code, photo and serial number derive from the id, so id 11 gives "C11" and "goods/11.png",
    // which the detail test expects. Quantity 20 with total 200 gives price 10 and dual quantity
    // 2; quantity 0 gets price 0 instead of a division by zero.
    Json r{{"id", id},
           {"code", "C" + std::to_string(id)},
           {"name", name},
           {"photo", "goods/" + std::to_string(id) + ".png"},
           {"unit_name", "个"},
           {"dual_name", "箱"},
           {"count", 2},
           {"qty", qty},
           {"dual_qty", qty / 10},
           {"price", qty != 0 ? total / qty : 0},
           {"total", total},
           {"spec_name", "大号"},
           {"sn_code", "SN" + std::to_string(id)},
           {"batch_code", "B1"},
           {"prod_date", "2026-11-01"},
           {"tp_name", "张三"},
           {"custom1", "甲"}};
    // With quantity 20 and total 200 the cost amount is 80 and the profit 120. Purchase rows lack
    // these keys altogether, so a "***" in their cost cells can't come from a value in the row.
    if (sales) {
        r["cost_price"] = 4;
        r["cost_total"] = qty * 4;
        r["profit"] = total - qty * 4;
    }
    return r;
}

// Columns that must all be gone once "明细" is off. "size_name" has no column at all in the test
// that uses this list, as sizes are switched off there.
const QStringList kSkuFields{"spec_name", "color_name", "size_name", "sn_code", "batch_code", "prod_date"};

} // namespace

// Both goods totals reports as tabs of their modules against the stand-in: real boxes, titles and
// cells clicked through the window, the real client.
class GoodsTotalListFormTest : public ReportFormFixture
{
protected:
    // The base fixture comes first, then the globals and preferences, all before a form exists,
    // because the tests expect a form to open with the switches and stored values of that moment.
    void SetUp() override
    {
        ReportFormFixture::SetUp();
        TimeUtils::setClock([] { return kNow; });
        BaseField::resetForTest();
        // Read before the test's own value overwrites it further down, so that TearDown can put
        // the earlier right back.
        m_costRight = Firm::data.viewCostPrice.optional();
        m_config = Firm::config;
        Firm::data.viewCostPrice = true;
        // The common starting point: no colour or size columns, dual unit on. Tests that need
        // another setting change it before they call open().
        Firm::config->colorTypeOpen = false;
        Firm::config->sizeTypeOpen = false;
        Firm::config->dualUnit = true;
        // A layout, filter or "明细" switch left in the preferences would change the columns and the
        // first query of the forms opened here.
        forgetPrefs();
        placeList(1600, GoodsTotalListForm::gridKey(false));
        addModule(GoodsTotalListForm::kPurchaseModule, QStringLiteral("GoodsTotalListForm,GoodsTotalInfoForm"),
                  Json{{"totalType", "进货"}});
        addModule(GoodsTotalListForm::kSaleModule, QStringLiteral("GoodsTotalListForm,GoodsTotalInfoForm"),
                  Json{{"totalType", "销售"}});
        for (const char *path : {"report/goods_pur/list", "report/goods_sale/list"}) {
            // "report/goods_sale/list" contains "sale" and "report/goods_pur/list" doesn't, which
            // decides whether rows and sums carry a profit.
            const bool sales = QLatin1String(path).contains(QLatin1String("sale"));
            // Capturing this lets the handler see the current fail and firstPageRows at each
            // request; sales is captured by value because it ends with the loop round.
            server.on("GET", path, [this, sales](const StandinServer::Request &r) {
                if (fail)
                    return StandinServer::Reply::json(Json{{"retCode", -1}, {"msg", "统计失败"}});
                // The second page reports 61 goods where the first reports 60, so its sums are
                // 61.5 and 610 instead of 60.5 and 600 and the footer reveals which answer it was
                // filled from.
                if (r.query.queryItemValue("page") == u"2")
                    return StandinServer::Reply::json(ok(answer(Json::array({goodsRow(30, "饼干", 1, 5, sales)}), 61,
                                                                sales)));
                Json rows = Json::array();
                // Only the first row, id 11, has a quantity and an amount. The others count up
                // from id 12 with zeros, which gives the tests a row for the quantity 0 case.
                for (int i = 0; i < firstPageRows; ++i)
                    rows.push_back(goodsRow(11 + i, i == 0 ? "牛奶" : "面包", i == 0 ? 20 : 0, i == 0 ? 200 : 0, sales));
                // The count stays 60 however few rows are sent, so the sums of a first page are
                // the same for 2 rows and for 50.
                return StandinServer::Reply::json(ok(answer(std::move(rows), 60, sales)));
            });
        }
        // What a detail tab may ask for.
        for (const char *path : {"report/goods_pur/info", "report/goods_sale/info", "report/goods_sale/tp_count"})
            server.onJson("GET", path, ok(nullptr));
        for (const char *path : {"report/goods_pur/history", "report/goods_sale/history"})
            server.onJson("GET", path, ok(Json::array()));
    }

    // Forms are closed and destroyed before the globals go back, so none of them meets changed
    // settings while it still lives. The preferences are cleared after that, because closing a
    // form writes the "明细" switch.
    void TearDown() override
    {
        // Removing index 0 moves the next tab into its place, so the loop ends when no tab is
        // left.
        while (tabs().count() > 0)
            tabs().removeAt(0);
        // Objects handed to deleteLater() wait for a DeferredDelete event, which processEvents()
        // alone doesn't deliver here; sending it explicitly destroys them now.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        if (m_costRight)
            Firm::data.viewCostPrice = *m_costRight;
        Firm::config = m_config;
        BaseField::resetForTest();
        forgetPrefs();
        // Takes the fixed clock away again, so later tests in the same process don't run in
        // December 2026.
        TimeUtils::setClock(nullptr);
        ReportFormFixture::TearDown();
    }

    // Layout and filter have a key for each report, while the "明细" switch has a single key for
    // both. That is why a switch left on in purchases also turns up in sales.
    static void forgetPrefs()
    {
        for (const bool purchase : {true, false}) {
            Prefs::getInstance().remove(GoodsTotalListForm::gridKey(purchase));
            Prefs::getInstance().remove(GoodsTotalListForm::filterKey(purchase));
        }
        Prefs::getInstance().remove(GoodsTotalListForm::kSkuKey);
    }

    // The sums of the whole query; "cost_price" and "cost_total" never come, "profit" on sales only.
    static Json answer(Json rows, qint64 count, bool sales)
    {
        // Every sum follows from the count, which makes it traceable: 60 gives quantity 60.5,
        // amount 600 and, on sales, profit 180. "dual_qty" is sent as an explicit null, whereas
        // "cost_price" is left out, so both ways of having no sum are covered.
        Json a{{"count", count}, {"ls", std::move(rows)}, {"qty", count + 0.5}, {"dual_qty", Json()},
               {"total", count * 10}};
        if (sales)
            a["profit"] = count * 3;
        return a;
    }

    static const char *path(const QString &type)
    {
        // Any type other than kPurchase falls through to the sales path.
        return type == kPurchase ? "report/goods_pur/list" : "report/goods_sale/list";
    }
    // The requests for one report's list in the order they came. Tests compare its size before and
    // after an action, and index 0 is the opening request only if the record was empty or cleared
    // before.
    QList<StandinServer::Request> pagesOf(const QString &type) const { return sent("GET", QString::fromLatin1(path(type))); }

    // The row count must match what the server will answer, since the helper waits for that many
    // rows: 2 by default like firstPageRows, 50 when a test raises it.
    GoodsTotalListForm *open(const QString &type, size_t rows = 2)
    {
        auto *form = new GoodsTotalListForm({.totalType = type});
        FormRoutes::inst().newTab(form, QStringLiteral("GoodsTotalListForm"), QVariantMap{{"totalType", type}});
        EXPECT_EQ(tabs().selectedContent(), form);
        waitRows(form, rows);
        return form;
    }

    // Returns only after the pending deletions have run, so preferences written at closing can be
    // read on the next line. The pointer must not be used afterwards.
    void close(GoodsTotalListForm *form)
    {
        tabs().removeAt(tabs().indexOfContent(form));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }

    // The caller has to count the requests before it acts. The wait asks for exactly one more, so
    // an action that sends two requests doesn't pass, and for the grid to have finished loading,
    // so the new rows can be read.
    void waitPage(GoodsTotalListForm *form, qsizetype before)
    {
        EXPECT_EVENTUALLY(pagesOf(form->totalType()).size() == before + 1 && !form->gridCtrl().isLoading());
        QApplication::processEvents();
    }

    // Each press flips the switch and makes the report ask for its list once. A missing box ends
    // only this helper, not the calling test, since ASSERT returns from the function it stands in.
    void pressSku(GoodsTotalListForm *form)
    {
        ASSERT_NE(form->skuBox(), nullptr);
        const qsizetype before = pagesOf(form->totalType()).size();
        QTest::mouseClick(form->skuBox()->box(), Qt::LeftButton);
        waitPage(form, before);
    }

    // The shown columns after the row number, by field.
    static QStringList shownFields(GoodsTotalListForm *form)
    {
        // Hidden and system columns are skipped and the grid's column order is kept, so a test can
        // compare the whole list or just its beginning.
        QStringList out;
        for (const DataColumnPtr &c : form->gridCtrl().stateManager->columnState().columns())
            if (!c->hide && !c->sys)
                out << c->field;
        return out;
    }

    static QString decoded(const StandinServer::Request &r, const char *key)
    {
        // Full decoding is needed for the times: the default form keeps a space as "%20", and
        // "2026-11-20 00:00:00.000" would not match.
        return r.query.queryItemValue(QString::fromLatin1(key), QUrl::FullyDecoded);
    }

    // Builds the print table straight from the grid, without a click on the print button.
    static ReportTable printed(GoodsTotalListForm *form) { return PrintReportForm::tableOf(form->gridCtrl(), std::nullopt); }

    // Read at each list request with page 1. 50 fills a page, which leaves a second one to ask for
    // out of 60 goods.
    int firstPageRows = 2;
    // While true, the list handlers of both reports answer retCode -1 for every page.
    bool fail = false;
    std::optional<bool> m_costRight;
    decltype(Firm::config) m_config;
};

// Each report opens under its module on the last 30 days whatever period was remembered, asks page 1
// of 50 with the filter and "expand_sku" last, and shows the sums of the latest page answer in the
// footer by key (0, shown blank, for a sum that is missing or null); the search goes as "q". A failed
// page empties the grid and the footer.
TEST_F(GoodsTotalListFormTest, OpensOnTheLastThirtyDaysWithTheLatestAnswersSums)
{
    struct Case
    {
        QString type;
        qint64 module;
        const char *title;
    };
    for (const Case &c : {Case{kPurchase, 207, "货品进货统计"}, Case{kSale, 307, "货品销售统计"}}) {
        SCOPED_TRACE(c.title);
        const bool sales = c.type == kSale;
        // A stored filter with a period in 2020 and a comment shows which part survives: the
        // period must give way to the last 30 days, the comment must still be sent.
        ReportDrawerData remembered;
        remembered.begDate = QDateTime(QDate(2020, 1, 1), QTime(0, 0));
        remembered.endDate = QDateTime(QDate(2020, 2, 1), QTime(23, 59, 59));
        remembered.comment = QStringLiteral("急");
        // filterKey() takes true for purchases, hence the negated sales flag. The filter has to be
        // stored before open(), whose first request already uses it.
        Prefs::getInstance().putObject(GoodsTotalListForm::filterKey(!sales), remembered.toJson());
        firstPageRows = 50;
        // Starts the record anew, so the index 0 to 2 used below are this form's own requests.
        server.clearRequests();
        GoodsTotalListForm *form = open(c.type, 50);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->purchase(), !sales);
        EXPECT_EQ(form->toolbar()->titleBar()->titleLabel()->text(), QStringLiteral("模块%1").arg(c.module));
        EXPECT_EQ(form->printButton()->reportParams().title, QString::fromUtf8(c.title));
        ASSERT_EQ(pagesOf(c.type).size(), 1);
        const QStringList sent = items(pagesOf(c.type)[0]);
        EXPECT_EQ(sent.mid(0, 2), (QStringList{"page=1", "page_size=50"}));
        EXPECT_EQ(sent.last(), QStringLiteral("expand_sku=false"));
        EXPECT_EQ(decoded(pagesOf(c.type)[0], "start_time"), QStringLiteral("2026-11-20 00:00:00.000"));
        EXPECT_EQ(decoded(pagesOf(c.type)[0], "end_time"), QStringLiteral("2026-12-20 23:59:59.000"));
        EXPECT_EQ(decoded(pagesOf(c.type)[0], "comment"), QStringLiteral("急")) << "the rest of the remembered filter";
        EXPECT_FALSE(has(pagesOf(c.type)[0], "q"));
        EXPECT_FALSE(has(pagesOf(c.type)[0], "asc") || has(pagesOf(c.type)[0], "desc"));

        EXPECT_EVENTUALLY_EQ(footer(form, "qty"), QStringLiteral("60.5"));
        EXPECT_EQ(footer(form, "total"), QStringLiteral("600"));
        EXPECT_EQ(footer(form, "dual_qty"), QString()) << "a null sum is 0";
        EXPECT_EQ(footer(form, "cost_price"), QString()) << "no such sum";
        if (sales)
            EXPECT_EQ(footer(form, "profit"), QStringLiteral("180"));
        // Each answer has a "count" of its own, here 60, under the same key as the column. The
        // footer is filled by key, so a total on this column would show that number as if it were
        // a sum of the cells.
        EXPECT_FALSE(column(form, QStringLiteral("count"))->showTotal);

        wheelToLastPage(form);
        EXPECT_EVENTUALLY(pagesOf(c.type).size() == 2 && !form->gridCtrl().isLoading());
        EXPECT_EQ(value(pagesOf(c.type)[1], "page"), QStringLiteral("2"));
        // The second answer's 61.5 replaces the 60.5; adding both pages up would give 122.
        EXPECT_EVENTUALLY_EQ(footer(form, "qty"), QStringLiteral("61.5"));
        EXPECT_EQ(footer(form, "total"), QStringLiteral("610"));

        // Lowered before typing, because the search request already takes its rows from this
        // value. Exactly 2 rows afterwards also shows that the earlier pages were replaced and not
        // appended to.
        firstPageRows = 2;
        typeInto(form->searchEditor(), QStringLiteral("C1"));
        EXPECT_EVENTUALLY(pagesOf(c.type).size() == 3 && !form->gridCtrl().isLoading() &&
                          form->gridCtrl().rows().size() == 2);
        EXPECT_EQ(value(pagesOf(c.type)[2], "q"), QStringLiteral("C1"));
        EXPECT_EQ(value(pagesOf(c.type)[2], "page"), QStringLiteral("1"));
        EXPECT_EVENTUALLY_EQ(footer(form, "qty"), QStringLiteral("60.5"));

        // Set before the reload, so the fourth request is the one that fails. Both the rows and
        // the remembered answer have to go, or the footer would keep sums of a list no longer
        // shown.
        fail = true;
        form->reload();
        EXPECT_EVENTUALLY(pagesOf(c.type).size() == 4 && !form->gridCtrl().isLoading() &&
                          form->gridCtrl().rows().empty());
        EXPECT_FALSE(form->lastAnswer().has_value());
        EXPECT_EVENTUALLY_EQ(footer(form, "qty"), QString());
        EXPECT_EQ(footer(form, "total"), QString());
        // The same fixture object serves the second report in this loop, whose opening request
        // would otherwise fail as well.
        fail = false;
        close(form);
    }
}

// A title click sorts on the server: descending, ascending, then none, each from page 1.
TEST_F(GoodsTotalListFormTest, TitleClicksSortOnTheServer)
{
    // One form takes all six clicks, so the third click on "name" must really clear the sort
    // before "total" starts with descending again.
    GoodsTotalListForm *form = open(kSale);
    for (const char *field : {"name", "total"}) {
        struct Sort
        {
            const char *sent;  // the key naming the field, none for no sort
            const char *other; // the key that must be absent
        };
        // In the last step nothing names the field: "desc" is tested for absence below and "asc"
        // through the other key, so neither may be sent.
        for (const Sort s : {Sort{"desc", "asc"}, Sort{"asc", "desc"}, Sort{nullptr, "asc"}}) {
            SCOPED_TRACE(std::string(field) + " " + (s.sent ? s.sent : "none"));
            const qsizetype before = pagesOf(kSale).size();
            formgrid::clickTitle(form->grid(), m_window.get(), DataGridStackName::BodyColumns, QString::fromLatin1(field));
            waitPage(form, before);
            const StandinServer::Request r = pagesOf(kSale).last();
            EXPECT_EQ(value(r, "page"), QStringLiteral("1"));
            if (s.sent)
                EXPECT_EQ(value(r, s.sent), QString::fromLatin1(field));
            else
                EXPECT_FALSE(has(r, "desc"));
            EXPECT_FALSE(has(r, s.other));
            EXPECT_EQ(items(r).last(), QStringLiteral("expand_sku=false"));
        }
    }
}

// Without the cost right: "***" in the cost price, cost amount and profit, on purchases also in the
// price and amount, none of them with a total or a column-settings entry, and "***" in the export;
// the sales amount shows its values but has no total and exports "***". Quantities stay.
TEST_F(GoodsTotalListFormTest, CostsAreMaskedWithoutTheRight)
{
    // Switched off before either form opens; the SetUp default is on.
    Firm::data.viewCostPrice = false;
    struct Case
    {
        QString type;
        QStringList masked;
    };
    // The sales price and amount are what the goods were sold for, so they are missing from the
    // second list; the amount is checked separately below.
    const Case cases[] = {{kPurchase, {"price", "total", "cost_price", "cost_total", "profit"}},
                          {kSale, {"cost_price", "cost_total", "profit"}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type.toStdString());
        const bool sales = c.type == kSale;
        GoodsTotalListForm *form = open(c.type);
        for (const QString &field : c.masked) {
            SCOPED_TRACE(field.toStdString());
            // A hidden column has no cell to read, but it still exists, so its flags can be tested
            // below in any case.
            if (shownFields(form).contains(field)) // a purchase starts without its profit
                EXPECT_EQ(cell(form, 0, field.toLatin1().constData()), QStringLiteral("***"));
            const DataColumnPtr col = column(form, field);
            EXPECT_TRUE(col->hideCost);
            EXPECT_FALSE(col->showTotal);
        }
        EXPECT_EQ(cell(form, 0, "qty"), QStringLiteral("20"));
        EXPECT_EQ(cell(form, 0, "count"), QStringLiteral("2"));
        EXPECT_EVENTUALLY_EQ(footer(form, "qty"), QStringLiteral("60.5"));
        if (sales) {
            EXPECT_EQ(cell(form, 0, "price"), QStringLiteral("10"));
            EXPECT_EQ(cell(form, 0, "total"), QStringLiteral("200"));
            // On sales this flag doesn't mask the cell, which still shows 200; its effect is seen
            // in the exported amount.
            EXPECT_TRUE(column(form, QStringLiteral("total"))->hideCost);
        }
        EXPECT_FALSE(column(form, QStringLiteral("total"))->showTotal);
        for (const char *field : {"total", "profit"}) {
            const QString shown = footer(form, field);
            EXPECT_TRUE(shown.isEmpty() || shown == QStringLiteral("<none>")) << field << ": " << shown.toStdString();
        }

        // Turning "明细" off shows the masked profit also on purchases, still masked.
        pressSku(form);
        // The second press turns the switch off again, which brings the cost columns back for the
        // export and leaves the stored switch off for the next report.
        pressSku(form);
        EXPECT_EQ(cell(form, 0, "profit"), QStringLiteral("***"));

        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        // The target path has to be in place before the export starts. The temporary directory
        // lives until the end of the loop round, so the file is still there when it is read.
        seam->answerRoute(dir.filePath(QStringLiteral("goods.xlsx")));
        // Blocks until the export task has finished, so the file can be read once without polling.
        QCoro::waitFor(form->gridCtrl().exportExcelTask(QStringLiteral("货品统计"), false));
        const auto sheet = readXlsxWithOpenpyxl(dir.filePath(QStringLiteral("goods.xlsx")));
        ASSERT_TRUE(sheet.has_value());
        // One title row and the two goods.
        ASSERT_GE(sheet->size(), size_t(3));
        const std::vector<std::optional<QString>> &titles = (*sheet)[0];
        for (const char *title : {"金额", "成本均价", "成本总额", "利润"}) {
            SCOPED_TRACE(title);
            const int at = sheetColumn(titles, title);
            // A negative index means the title wasn't found; it must stop the test here, before
            // the cast to size_t turns it into a huge index.
            ASSERT_GE(at, 0);
            EXPECT_EQ((*sheet)[1][size_t(at)], QStringLiteral("***"));
        }
        const int price = sheetColumn(titles, "单价"), qty = sheetColumn(titles, "数量");
        ASSERT_TRUE(price >= 0 && qty >= 0);
        EXPECT_EQ((*sheet)[1][size_t(price)], sales ? QStringLiteral("10") : QStringLiteral("***"));
        EXPECT_EQ((*sheet)[1][size_t(qty)], QStringLiteral("20"));
        close(form);
    }
}

// "副单位" with the dual unit off is neither shown nor printed; with it on, the cell is the quantity
// then the unit, the unit alone at quantity 0.
TEST_F(GoodsTotalListFormTest, DualUnitColumnFollowsTheFirmsSwitch)
{
    for (const bool dual : {false, true}) {
        SCOPED_TRACE(dual);
        // Set before open(), since the column is expected to be there or not from the start.
        Firm::config->dualUnit = dual;
        GoodsTotalListForm *form = open(kPurchase);
        EXPECT_EQ(shownFields(form).contains(QStringLiteral("dual_qty")), dual);
        EXPECT_EQ(printed(form).titles.contains(QStringLiteral("副单位")), dual);
        // The first row's quantity 20 makes a dual quantity of 2, shown as "2箱"; the second row
        // has 0 and shows the bare unit.
        if (dual)
            expectCells(form, {{0, "dual_qty", "2箱"}, {1, "dual_qty", "箱"}});
        close(form);
    }
}

// "明细" sends "expand_sku" true from page 1 and swaps the SKU columns (colour and size only where
// the firm keeps them) against the cost columns; a column the saved layout hid stays hidden, the
// custom columns keep what they had at opening. The switch is stored at closing and comes back
// with its columns.
TEST_F(GoodsTotalListFormTest, SkuSwitchSwapsColumnsAndComesBack)
{
    // The firm's own name for colours must appear as the column's title, checked below with "色系".
    Firm::config->colorTypeOpen = true;
    Firm::config->colorTypeName = QStringLiteral("色系");
    // Stored under the purchase key before opening, as a user's saved layout would be. It must
    // keep "batch_code" hidden even when the switch shows the other SKU columns.
    Prefs::getInstance().putObject(GoodsTotalListForm::gridKey(true), Json{{"batch_code", Json{{"hide", true}}}});
    GoodsTotalListForm *form = open(kPurchase);
    EXPECT_FALSE(form->skuBox()->value());
    EXPECT_EQ(form->skuBox()->toolTip(), QStringLiteral("勾选后，按照货品的sku明细展开，分多行显示"));
    QStringList shown = shownFields(form);
    // The profit is missing here although the cost right is on: a purchase opens without it, and
    // only a later round trip of the switch brings it up.
    EXPECT_EQ(shown, (QStringList{"photo", "code", "name", "count", "unit_name", "qty", "dual_qty", "price", "total",
                                  "cost_price", "cost_total"}));
    // With the switch off the colour column exists but is hidden, whereas a kind the firm doesn't
    // keep gets no column at all.
    EXPECT_EQ(column(form, QStringLiteral("color_name"))->title, QStringLiteral("色系"));
    EXPECT_EQ(column(form, QStringLiteral("size_name")), nullptr) << "the firm keeps no sizes";
    artefactShot(m_window.get(), QStringLiteral("goods_total_list_purchase"));

    pressSku(form);
    EXPECT_EQ(value(pagesOf(kPurchase).last(), "expand_sku"), QStringLiteral("true"));
    EXPECT_EQ(value(pagesOf(kPurchase).last(), "page"), QStringLiteral("1"));
    shown = shownFields(form);
    for (const char *field : {"spec_name", "color_name", "sn_code", "prod_date"})
        EXPECT_TRUE(shown.contains(QLatin1String(field))) << field;
    EXPECT_FALSE(shown.contains(QStringLiteral("batch_code"))) << "hidden by the saved layout";
    for (const char *field : {"cost_price", "cost_total", "profit", "custom1"})
        EXPECT_FALSE(shown.contains(QLatin1String(field))) << field;
    EXPECT_TRUE(printed(form).titles.contains(QStringLiteral("序列号")));
    EXPECT_FALSE(printed(form).titles.contains(QStringLiteral("成本均价")));

    pressSku(form);
    EXPECT_EQ(value(pagesOf(kPurchase).last(), "expand_sku"), QStringLiteral("false"));
    shown = shownFields(form);
    for (const char *field : {"cost_price", "cost_total", "profit"})
        EXPECT_TRUE(shown.contains(QLatin1String(field))) << field << ": the switch shows it on purchases too";
    for (const QString &field : kSkuFields)
        EXPECT_FALSE(shown.contains(field)) << field.toStdString();
    // Leaves the switch on for closing, so the stored value differs from the default of an
    // untouched report.
    pressSku(form);
    close(form);
    // The fallback is the opposite of the expected value, so a preference that was never written
    // fails the check. The same holds for the last check of this test.
    EXPECT_TRUE(Prefs::getInstance().getBool(GoodsTotalListForm::kSkuKey, false));

    // Sales open with the stored switch: SKU lines asked, their columns and the custom ones shown.
    server.clearRequests();
    form = open(kSale);
    EXPECT_TRUE(form->skuBox()->value());
    // Index 0 is the opening request: the stored switch must already be in it, not follow in a
    // second one.
    EXPECT_EQ(value(pagesOf(kSale)[0], "expand_sku"), QStringLiteral("true"));
    shown = shownFields(form);
    // "custom3" is shown although the rows only carry "custom1", so the columns don't depend on
    // the data.
    for (const char *field : {"spec_name", "batch_code", "custom1", "custom3"})
        EXPECT_TRUE(shown.contains(QLatin1String(field))) << field;
    for (const char *field : {"cost_price", "profit"})
        EXPECT_FALSE(shown.contains(QLatin1String(field))) << field;
    expectCells(form, {{0, "spec_name", "大号"}, {0, "custom1", "甲"}, {0, "prod_date", "2026-11-01"}});
    pressSku(form);
    EXPECT_TRUE(shownFields(form).contains(QStringLiteral("custom1"))) << "the custom columns keep their opening state";
    EXPECT_TRUE(shownFields(form).contains(QStringLiteral("profit")));
    close(form);
    EXPECT_FALSE(Prefs::getInstance().getBool(GoodsTotalListForm::kSkuKey, true));
}

// The goods columns are the firm's "主图", "货号", "品名" in its order, each only while switched on.
TEST_F(GoodsTotalListFormTest, GoodsFieldsPickTheLeadingColumns)
{
    struct Case
    {
        QStringList order; // the firm's order of the fields
        QStringList shown; // those switched on
        QStringList leading;
    };
    // "条码" in the second case is switched on but not part of the order, so the loop below never
    // adds it and no column may come of it. "count" closes each expected list to show that nothing
    // stands between the goods columns and it.
    const Case cases[] = {
        {{"主图", "货号", "品名"}, {"主图", "货号"}, {"photo", "code", "count"}},
        {{"品名", "主图", "货号"}, {"品名", "货号", "条码"}, {"name", "code", "count"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.shown.join(u',').toStdString());
        QList<BaseFieldConfigData> fields;
        // The outer loop runs over the wanted order, so the list comes out in that order and not
        // in the default one. Each entry is a copy, which leaves the defaults untouched when its
        // state is set.
        for (const QString &key : c.order)
            for (BaseFieldConfigData f : BaseField::defaultFieldList())
                if (f.fieldKey == key) {
                    f.state = c.shown.contains(key) ? 1 : 0;
                    fields << f;
                }
        BaseField::setGoodsFieldList(fields);
        GoodsTotalListForm *form = open(kSale);
        EXPECT_EQ(shownFields(form).mid(0, c.leading.size()), c.leading);
        // A field switched off has no column at all, not merely a hidden one.
        EXPECT_EQ(column(form, QStringLiteral("name")) != nullptr, c.shown.contains(QStringLiteral("品名")));
        close(form);
    }
}

// A double click on a row opens the goods' detail under its name, the report and "详情", sharing the
// report's model; the row-number cell opens nothing.
TEST_F(GoodsTotalListFormTest, ADoubleClickOpensTheGoodsDetail)
{
    for (const QString &type : {kPurchase, kSale}) {
        SCOPED_TRACE(type.toStdString());
        GoodsTotalListForm *form = open(type);
        // Counted with the report already open, so one more tab can only be the detail.
        const int before = tabs().count();
        if (type == kSale)
            artefactShot(m_window.get(), QStringLiteral("goods_total_list_sale"));
        // Tried first: if this cell opened a detail as well, the count would rise here and not be
        // mistaken for the effect of the next double click.
        formgrid::doubleClickCell(form->grid(), m_window.get(), 0, FormGridController::rowNumberField);
        QApplication::processEvents();
        EXPECT_EQ(tabs().count(), before);

        formgrid::doubleClickCell(form->grid(), m_window.get(), 0, QStringLiteral("name"));
        QApplication::processEvents();
        ASSERT_EQ(tabs().count(), before + 1);
        auto *detail = qobject_cast<GoodsTotalInfoForm *>(tabs().selectedContent());
        ASSERT_NE(detail, nullptr);
        EXPECT_EQ(tabs().tabs()[*tabs().selectedIndex()].title, QStringLiteral("牛奶") + type + QStringLiteral(" 详情"));
        EXPECT_EQ(detail->args().totalType, type);
        // Row 0 is id 11, from which the code and photo expected below are derived.
        EXPECT_EQ(detail->args().goodsId, 11);
        EXPECT_EQ(detail->args().name, QStringLiteral("牛奶"));
        EXPECT_EQ(detail->args().code, QStringLiteral("C11"));
        EXPECT_EQ(detail->args().photo, QStringLiteral("goods/11.png"));
        EXPECT_EQ(detail->args().model, form->model()) << "the detail shares the report's model";
        // The detail goes before the report, so the next round starts without tabs from this one.
        tabs().removeAt(tabs().indexOfContent(detail));
        close(form);
    }
}
