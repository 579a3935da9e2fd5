#include "forms/report/customer/cust_total_info_form.h"
#include "forms/report/customer/cust_total_list_form.h"

#include "forms/list_form_fixture.h"
#include "print/print_report_form.h"
#include "support/test_paths.h"
#include "widgets/grid/data_grid/manager/data_grid_state_manager.h"
#include "widgets/grid/data_grid/ui/data_grid.h"
#include "widgets/grid/form_grid.h"

#include <QLabel>
#include <QWheelEvent>

namespace {

// The price is derived: a total of 100 over a quantity of 10 gives 10. A zero quantity gives price
// 0 instead of a division by zero.
Json customer(qint64 id, const char *name, const char *tel, double qty, double total, double profit)
{
    return Json{{"id", id},     {"name", name},     {"tel", tel},       {"img", "customer/" + std::to_string(id)},
                {"count", 2},   {"qty", qty},       {"dual_qty", 1.5},  {"price", qty != 0 ? total / qty : 0},
                {"total", total}, {"profit", profit}};
}

// The totals are passed in, not summed from the rows. The default two rows add up to 120 while
// their answer says 1000. There is no dual_qty total here, and the dual-unit test relies on that.
Json listAnswer(Json rows, qint64 count, double qty, double total, double profit)
{
    return Json{{"count", count}, {"ls", std::move(rows)}, {"qty", qty}, {"total", total}, {"profit", profit}};
}

// Ids run upwards from the first one: from 100 with n = 3 gives 100, 101 and 102, clear of the 1
// to 50 used for a full first page.
Json manyCustomers(int from, int n)
{
    Json rows = Json::array();
    for (int i = 0; i < n; ++i)
        rows.push_back(customer(from + i, "客户", "", 1, 10, 2));
    return rows;
}

Json historyRow(qint64 id, qint64 type, double qty, double total)
{
    return Json{{"id", id},       {"type_id", type}, {"date", "2026-12-01"}, {"tp_id", 7},     {"tp_name", "张三"},
                {"summary", ""}, {"qty", qty},      {"total", total},       {"profit", 1.5}, {"dual_qty", 0}};
}

// Every third row, starting with the second, has type 5 and the others type 4. Five rows give ids
// 101 to 105 with types 4, 5, 4, 4, 5, and the bill test expects exactly this pattern.
Json historyRows(int n, qint64 firstId = 101)
{
    Json rows = Json::array();
    for (int i = 0; i < n; ++i)
        rows.push_back(historyRow(firstId + i, i % 3 == 1 ? 5 : 4, 1, 10));
    return rows;
}

// Sales and returns are separate figures, so the footer has to net them: quantity 10 - 3 = 7, dual
// quantity 4 - 1 = 3, total 125 - 30 = 95. Profit 40 is used as it stands.
Json summary()
{
    return Json{{"sale_qty", 10}, {"sale_dual_qty", 4},  {"price", 12.5}, {"sale_total", 125},
                {"back_qty", 3},  {"back_dual_qty", 1}, {"back_total", 30}, {"profit", 40}};
}

bool hasItem(const StandinServer::Request &r, const QString &item)
{
    return sentItems(r).contains(item);
}

// Looks at the key alone, so it is true for a parameter with an empty value too. A false result
// means the parameter was left out altogether.
bool hasKey(const StandinServer::Request &r, const char *key)
{
    return r.query.hasQueryItem(QString::fromLatin1(key));
}

} // namespace

// Shared setup for both tabs: stored preferences, modules, rights and the three report endpoints,
// plus helpers that open the tabs and read their grids.
class CustTotalFormsTest : public ListFormFixture
{
protected:
    void SetUp() override
    {
        ListFormFixture::SetUp();
        placeList(1300, CustTotalListForm::kGridKey);
        // Stored grid layout and filter are dropped before each test and again in TearDown, so
        // that one test's columns or period cannot change what the next one sees.
        Prefs::getInstance().remove(CustTotalInfoForm::kGridKey);
        Prefs::getInstance().remove(CustTotalListForm::kFilterKey);
        addModule(CustTotalListForm::kModule, QStringLiteral("CustTotalListForm,CustTotalInfoForm"), std::nullopt);
        // Type 5 is the one historyRows gives to every third row, so the bill test can open such a
        // row.
        addModule(205, QStringLiteral("GoodsBillForm"), Json{{"typeId", 5}});
        // The default is cost visible and no dual unit. Tests that don't change it therefore see
        // profits unmasked and six header figures, not seven.
        setRights(true, false);
        // The second customer has neither name nor phone, which gives the tab title test its case
        // without a name.
        listRows = Json::array({customer(7, "张三", "13800001111", 10, 100, 30), customer(8, "", "", 2, 20, 5)});
        // Page two has its own, slightly different totals (61 against 60, 1030 against 1000), so a
        // footer that kept the first answer's numbers is noticed.
        server.on("GET", "report/cust_sale/list", [this](const StandinServer::Request &r) {
            if (r.query.queryItemValue("page") == u"2")
                return StandinServer::Reply::json(ok(listAnswer(manyCustomers(100, 3), 61, 103, 1030, 306)));
            return StandinServer::Reply::json(ok(listAnswer(listRows, 60, 100, 1000, 300)));
        });
        server.on("GET", "report/cust_sale/info", [this](const StandinServer::Request &) {
            StandinServer::Reply reply = StandinServer::Reply::json(ok(summary()));
            // The flag is copied into the reply when the request arrives. Changing it later does
            // not affect a reply already held; releaseHeld lets that one go.
            reply.held = holdSummary;
            return reply;
        });
        // Second-page ids start at 900, so they cannot collide with the first page's, which start
        // at 101.
        server.on("GET", "report/cust_sale/history", [this](const StandinServer::Request &r) {
            if (r.query.queryItemValue("page") == u"2")
                return StandinServer::Reply::json(ok(historyRows(2, 900)));
            return StandinServer::Reply::json(ok(history));
        });
    }

    void TearDown() override
    {
        // The base fixture is torn down first, so a preference written during that step is removed
        // as well.
        ListFormFixture::TearDown();
        Prefs::getInstance().remove(CustTotalInfoForm::kGridKey);
        Prefs::getInstance().remove(CustTotalListForm::kFilterKey);
    }

    // Changes process-wide state, so call it before opening the form that should see it. The
    // configuration is copied, altered in one setting and put back whole, which keeps its other
    // settings; it must already hold a value.
    static void setRights(bool cost, bool dualUnit)
    {
        Firm::data.viewCostPrice = cost;
        FirmDataConfig cfg = *Firm::config;
        cfg.dualUnit = dualUnit;
        Firm::config = cfg;
    }

    // A test that replaces listRows passes the matching row count, such as 50 for a full page.
    CustTotalListForm *openList(size_t rows = 2) { return openTab<CustTotalListForm>(QStringLiteral("CustTotalListForm"), rows); }

    // Opens the detail without a report behind it, always for customer 7. The default model is
    // built anew on each call, so two details opened this way share no filter; pass a model to set
    // its period or watch its lifetime.
    CustTotalInfoForm *openDetail(const QString &tel = QStringLiteral("13800001111"),
                                  std::shared_ptr<CustTotalModel> model = std::make_shared<CustTotalModel>())
    {
        auto *form = new CustTotalInfoForm({.tpId = 7, .tel = tel, .name = QStringLiteral("张三"), .model = model});
        FormRoutes::inst().newTab(form, QStringLiteral("CustTotalInfoForm"), QVariant(),
                                  CustTotalListForm::detailTitle(QStringLiteral("张三")));
        EXPECT_EQ(tabs().selectedContent(), form);
        return form;
    }

    // Returns null for an unknown field. A hidden column is still in the list, which is why tests
    // can read its hide flag.
    template <class Form> static DataColumnPtr gridColumn(Form *form, const char *field)
    {
        for (const DataColumnPtr &c : *form->gridCtrl().columns)
            if (c->field == QLatin1String(field))
                return c;
        return nullptr;
    }

    // The footer's total under a column, once the footer has read it.
    template <class Form> static double footer(Form *form, const char *field)
    {
        // A missing column gives -1, not 0, so a test that expects a zeroed footer cannot pass
        // merely because the column is absent.
        const DataColumnPtr c = gridColumn(form, field);
        return c ? c->totalValue : -1;
    }

    // The grid as printed: its titles, its rows and the totals line last.
    static ReportTable printed(FormGridController &ctrl) { return PrintReportForm::tableOf(ctrl, std::nullopt); }

    // Gives -1 when the title is not printed; tests use that to tell a left-out column from an
    // empty one.
    static int titleIndex(const ReportTable &t, const char *title) { return int(t.titles.indexOf(QString::fromUtf8(title))); }

    // Turns the wheel over the rows until the grid has asked for its next page.
    static void scrollToEnd(FormGrid *grid, FormGridController &ctrl)
    {
        QWidget *body = grid->grid()->part(DataGridStackName::BodyRows);
        // A fatal assertion returns from this helper alone and needs it to return void; the
        // calling test carries on.
        ASSERT_NE(body, nullptr);
        // The starting page is remembered so that the loop stops as soon as the page number moves.
        // Without it, further turns could ask for a third page and upset the request counts.
        const int page = ctrl.page();
        for (int i = 0; i < 100 && ctrl.page() == page && !ctrl.isLastPage(); ++i) {
            const QPoint at(body->width() / 2, body->height() / 2);
            // One event is three wheel notches of 120, and the negative sign scrolls down. The
            // loop allows at most 100 such events, so a grid that never asks cannot hang the test.
            QWheelEvent e(QPointF(at), QPointF(body->mapToGlobal(at)), QPoint(), QPoint(0, -360), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(body, &e);
            QApplication::processEvents();
        }
        EXPECT_EVENTUALLY(!ctrl.isLoading());
    }

    void doubleClick(FormGrid *grid, int row, const char *field)
    {
        formgrid::doubleClickCell(grid, m_window.get(), row, QString::fromLatin1(field));
        // Pending events run here so that callers can count the tabs straight after the click.
        QApplication::processEvents();
    }

    // Read by the list handler on each request for a page other than two.
    Json listRows;
    // By default one row of type 4 (id 101) and one of type 5 (id 102).
    Json history = historyRows(2);
    bool holdSummary = false;
};

TEST_F(CustTotalFormsTest, PagesComeInTheServersOrderAndTheFooterShowsTheLatestAnswersTotals)
{
    // Fifty rows fill a page of page_size=50, which leaves a next page to scroll to.
    listRows = manyCustomers(1, 50);
    CustTotalListForm *form = openList(50);
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(sent("GET", "report/cust_sale/list").size(), 1);
    const StandinServer::Request first = sent("GET", "report/cust_sale/list").front();
    for (const char *item : {"page=1", "page_size=50", "desc="})
        EXPECT_TRUE(hasItem(first, QString::fromLatin1(item))) << item << " in " << sentQuery(first).toStdString();
    EXPECT_FALSE(hasKey(first, "q")) << "an empty search sends no q";
    EXPECT_FALSE(hasKey(first, "asc"));
    EXPECT_TRUE(hasKey(first, "start_time") && hasKey(first, "end_time")) << "the filter's period";

    struct Total
    {
        const char *field;
        double first, second;
    };
    // Expected footers after page one and after page two. Summing the rows would give other
    // numbers: 50 rows of 10 make 500, not 1000, and 53 rows make 530, not 1030.
    const Total totals[] = {{"count", 60, 61}, {"qty", 100, 103}, {"total", 1000, 1030}, {"profit", 300, 306}};
    for (const Total &t : totals) {
        SCOPED_TRACE(t.field);
        EXPECT_EVENTUALLY_EQ(footer(form, t.field), t.first);
    }

    // A title click sorts the loaded rows: nothing is asked.
    formgrid::clickTitle(form->grid(), m_window.get(), DataGridStackName::BodyColumns, QStringLiteral("total"));
    QApplication::processEvents();
    EXPECT_EQ(sent("GET", "report/cust_sale/list").size(), 1);

    // Scrolling after the title click shows that the local sort does not leak into the next
    // request.
    scrollToEnd(form->grid(), form->gridCtrl());
    const auto pages = sent("GET", "report/cust_sale/list");
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(hasItem(pages[1], QStringLiteral("page=2")));
    EXPECT_TRUE(hasItem(pages[1], QStringLiteral("desc="))) << "also after the title click";
    EXPECT_FALSE(hasKey(pages[1], "asc"));
    // The 3 rows of page two are added to the 50 already loaded, not put in their place.
    EXPECT_EVENTUALLY_EQ(form->gridCtrl().rows().size(), size_t(53));
    for (const Total &t : totals) {
        SCOPED_TRACE(t.field);
        EXPECT_EVENTUALLY_EQ(footer(form, t.field), t.second);
    }
}

// Counts requests step by step: one for opening, a second for the search, a third for clearing it.
TEST_F(CustTotalFormsTest, ASearchRestartsAtPageOneAndAnEmptyOneSendsNoQuery)
{
    CustTotalListForm *form = openList();
    ASSERT_NE(form, nullptr);
    search(form, QStringLiteral("138"));
    EXPECT_EVENTUALLY_EQ(sent("GET", "report/cust_sale/list").size(), 2);
    const StandinServer::Request searched = sent("GET", "report/cust_sale/list").back();
    EXPECT_TRUE(hasItem(searched, QStringLiteral("q=138")));
    EXPECT_TRUE(hasItem(searched, QStringLiteral("page=1")));

    QWidget *field = form->searchEditor()->editor()->field();
    // The field is cleared with real key presses, select all and then delete, so the change goes
    // through the editor as a user's would.
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_EVENTUALLY_EQ(sent("GET", "report/cust_sale/list").size(), 3);
    EXPECT_FALSE(hasKey(sent("GET", "report/cust_sale/list").back(), "q"));
}

TEST_F(CustTotalFormsTest, AFailedPageEmptiesTheGridAndZeroesTheFooter)
{
    CustTotalListForm *form = openList();
    ASSERT_NE(form, nullptr);
    // Waiting for a non-zero total first means that the zeros checked later come from a reset and
    // not from a footer that was never filled.
    EXPECT_EVENTUALLY_EQ(footer(form, "total"), 1000.0);
    // From here on the list endpoint answers with an error code, so the reload fails although the
    // first load succeeded.
    server.onJson("GET", "report/cust_sale/list", Json{{"retCode", -1}, {"msg", "服务器忙"}});
    form->reload();
    EXPECT_EVENTUALLY(!form->gridCtrl().isLoading() && form->gridCtrl().rows().empty());
    EXPECT_FALSE(form->lastAnswer().has_value());
    for (const char *field : {"count", "qty", "total", "profit"}) {
        SCOPED_TRACE(field);
        EXPECT_EVENTUALLY_EQ(footer(form, field), 0.0);
    }
}

TEST_F(CustTotalFormsTest, ADoubleClickOpensTheCustomersDetailUnderItsName)
{
    CustTotalListForm *form = openList();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(m_window->grab().save(artefactPath(QStringLiteral("cust_total_list_form.png"))));
    const int before = tabs().count();

    // The row-number cell opens nothing.
    doubleClick(form->grid(), 0, FormGridController::rowNumberField.toLatin1().constData());
    EXPECT_EQ(tabs().count(), before);

    struct Case
    {
        int row;
        const char *title;
        qint64 tpId;
    };
    // Customer 8 has an empty name, so the title is the bare suffix with nothing before it.
    for (const Case &c : {Case{0, "张三销售详情", 7}, Case{1, "销售详情", 8}}) {
        SCOPED_TRACE(c.title);
        // The previous round left a detail tab in front, and the list has to be showing again
        // before its cells can be clicked.
        tabs().select(tabs().indexOfContent(form));
        QApplication::processEvents();
        // Counted afresh in each round, because the details opened earlier stay open.
        const int count = tabs().count();
        doubleClick(form->grid(), c.row, "name");
        ASSERT_EQ(tabs().count(), count + 1);
        auto *detail = qobject_cast<CustTotalInfoForm *>(tabs().selectedContent());
        ASSERT_NE(detail, nullptr);
        EXPECT_EQ(tabs().tabs()[*tabs().selectedIndex()].title, QString::fromUtf8(c.title));
        EXPECT_EQ(detail->tpId(), c.tpId);
        // Compares the pointers themselves: a copy of the model would not pass, and would not
        // follow later filter changes in the report.
        EXPECT_EQ(detail->model(), form->model()) << "the detail shares the report's model";
        EXPECT_EVENTUALLY(detail->summary().has_value());
        const StandinServer::Request info = sent("GET", "report/cust_sale/info").back();
        EXPECT_TRUE(hasItem(info, QStringLiteral("tp_id=%1").arg(c.tpId)));
        EXPECT_FALSE(hasKey(info, "q"));
    }
}

// Runs the four combinations of the two settings, opening both tabs anew for each, as the settings
// change before the tabs are built.
TEST_F(CustTotalFormsTest, CostRightAndDualUnitDecideWhatBothTabsShowAndPrint)
{
    struct Case
    {
        const char *name;
        bool cost, dual;
    };
    for (const Case &c : {Case{"all", true, true}, Case{"no cost", false, true}, Case{"no dual unit", true, false},
                          Case{"neither", false, false}}) {
        SCOPED_TRACE(c.name);
        setRights(c.cost, c.dual);
        CustTotalListForm *list = openList();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(cell(list, 0, "profit"), c.cost ? QStringLiteral("30") : QStringLiteral("***"));
        EXPECT_EQ(gridColumn(list, "dual_qty")->hide, !c.dual);
        // The rows carry 1.5 each, so a footer that summed them would show 3 instead of 0.
        if (c.dual)
            EXPECT_EVENTUALLY_EQ(footer(list, "dual_qty"), 0.0); // the answer has no such total
        // Rows can be present before the footer is filled, and printing then would miss the
        // totals. Waiting for 1000 in the last line makes the table read next complete.
        EXPECT_EVENTUALLY(!printed(list->gridCtrl()).textRows.isEmpty() &&
                          printed(list->gridCtrl()).textRows.last().value(titleIndex(printed(list->gridCtrl()), "金额")) ==
                              QStringLiteral("1000"));
        ReportTable t = printed(list->gridCtrl());
        EXPECT_EQ(titleIndex(t, "副单位") >= 0, c.dual);
        // The profit column is printed in all four cases; without the cost right its total is
        // blank, whereas the grid cell shows asterisks.
        ASSERT_GE(titleIndex(t, "利润"), 0);
        EXPECT_EQ(t.textRows.last()[titleIndex(t, "利润")], c.cost ? QStringLiteral("300") : QString())
            << "the profit total only with the cost right";

        doubleClick(list->grid(), 0, "name");
        auto *detail = qobject_cast<CustTotalInfoForm *>(tabs().selectedContent());
        ASSERT_NE(detail, nullptr);
        waitRows(detail, 2);
        EXPECT_EVENTUALLY(detail->summary().has_value());
        const QStringList figures = detail->figureTexts();
        // The dual unit adds one figure to the header. Profit stays last either way, which lets
        // the next check use last().
        ASSERT_EQ(figures.size(), c.dual ? 7 : 6);
        EXPECT_EQ(figures.last(), (c.cost ? QStringLiteral("40") : QStringLiteral("***")) + QStringLiteral("\n销售利润"));
        EXPECT_EQ(figures.contains(QStringLiteral("4\n副单位数")), c.dual);
        EXPECT_EQ(cell(detail, 0, "profit"), c.cost ? QStringLiteral("1.5") : QStringLiteral("***"));
        EXPECT_EQ(gridColumn(detail, "dual_qty")->hide, !c.dual);
        // The history rows have dual_qty 0, so 3 can come from the summary alone.
        if (c.dual)
            EXPECT_EVENTUALLY_EQ(footer(detail, "dual_qty"), 3.0); // 4 sold less 1 returned
        t = printed(detail->gridCtrl());
        EXPECT_EQ(titleIndex(t, "副单位数") >= 0, c.dual);

        FormRoutes::inst().closeTabOf(detail);
        FormRoutes::inst().closeTabOf(list);
        // Deferred deletions are not carried out by plain processEvents calls outside an event
        // loop, so they are sent explicitly. The next case then starts without the old forms.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(CustTotalFormsTest, TheDetailsHeaderAndFooterComeFromTheSummary)
{
    // Sales of 10 less returns of 3 show 7 under the quantities, whatever the rows add up to.
    history = historyRows(4);
    auto model = std::make_shared<CustTotalModel>();
    // No report has prepared this model, so the test sets the period that start_time and end_time
    // are checked for.
    model->init30DayRange();
    CustTotalInfoForm *form = openDetail(QStringLiteral("13800001111"), model);
    waitRows(form, 4);
    EXPECT_EVENTUALLY(form->summary().has_value());
    EXPECT_EQ(form->figureTexts(), QStringList({QStringLiteral("10\n销售数量"), QStringLiteral("12.5\n销售均价"),
                                                QStringLiteral("125\n销售总额"), QStringLiteral("3\n退货数量"),
                                                QStringLiteral("30\n退货金额"), QStringLiteral("40\n销售利润")}));
    // 10 - 3 = 7 and 125 - 30 = 95; the summary's profit is taken without any subtraction.
    const struct
    {
        const char *field;
        double total;
    } totals[] = {{"qty", 7}, {"total", 95}, {"profit", 40}};
    for (const auto &t : totals) {
        SCOPED_TRACE(t.field);
        EXPECT_EVENTUALLY_EQ(footer(form, t.field), t.total);
    }

    auto *tel = form->findChild<QLabel *>(QStringLiteral("custTotalInfoTel"));
    auto *name = form->findChild<QLabel *>(QStringLiteral("custTotalInfoName"));
    ASSERT_NE(tel, nullptr);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(tel->text(), QStringLiteral("13800001111"));
    // Both positions are mapped to the form, since coordinates relative to different parents could
    // not be compared.
    EXPECT_LT(tel->mapTo(form, QPoint()).y(), name->mapTo(form, QPoint()).y()) << "the phone above the name";
    EXPECT_TRUE(name->font().bold());

    const auto info = sent("GET", "report/cust_sale/info");
    ASSERT_EQ(info.size(), 1);
    EXPECT_TRUE(hasItem(info[0], QStringLiteral("tp_id=7")));
    EXPECT_TRUE(hasKey(info[0], "start_time") && hasKey(info[0], "end_time"));
    const auto pages = sent("GET", "report/cust_sale/history");
    ASSERT_EQ(pages.size(), 1);
    for (const char *item : {"page=1", "page_size=50", "tp_id=7"})
        EXPECT_TRUE(hasItem(pages[0], QString::fromLatin1(item))) << item;
    EXPECT_EQ(cell(form, 0, "type_id"), QStringLiteral("单据4"));
    EXPECT_TRUE(m_window->grab().save(artefactPath(QStringLiteral("cust_total_info_form.png"))));

    // An empty phone shows the name alone.
    FormRoutes::inst().closeTabOf(form);
    CustTotalInfoForm *nameless = openDetail(QString());
    // The phone label must not exist at all; an empty label left in place would fail here.
    EXPECT_EQ(nameless->findChild<QLabel *>(QStringLiteral("custTotalInfoTel")), nullptr);
    EXPECT_NE(nameless->findChild<QLabel *>(QStringLiteral("custTotalInfoName")), nullptr);
    // Waits for both answers of this second tab, so that no load is still running when the test
    // ends.
    waitRows(nameless, 4);
    EXPECT_EVENTUALLY(nameless->summary().has_value());
}

TEST_F(CustTotalFormsTest, TheDetailFollowsTheReportsFilterAfterTheReportClosed)
{
    // A full first page, so that the detail has a second one to ask for once the report is gone.
    history = historyRows(50);
    CustTotalListForm *list = openList();
    ASSERT_NE(list, nullptr);
    doubleClick(list->grid(), 0, "name");
    auto *detail = qobject_cast<CustTotalInfoForm *>(tabs().selectedContent());
    ASSERT_NE(detail, nullptr);
    waitRows(detail, 50);
    EXPECT_EVENTUALLY(detail->summary().has_value());

    // A new period in the report, then the report's tab goes: the detail's next page asks with
    // that period, and the summary is not asked again.
    const QDateTime from(QDate(2026, 1, 1), QTime(0, 0));
    // Written through the report's filter, yet the detail sees it because both tabs hold the same
    // model.
    list->filter().begDate = from;
    FormRoutes::inst().closeTabOf(list);
    // Forces the report's destruction now, so the rest shows that the detail does not depend on
    // it. After this, list may be compared as an address but not dereferenced.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(tabs().indexOfContent(list), -1);
    tabs().select(tabs().indexOfContent(detail));
    QApplication::processEvents();

    scrollToEnd(detail->grid(), detail->gridCtrl());
    const auto pages = sent("GET", "report/cust_sale/history");
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(hasItem(pages[1], QStringLiteral("page=2")));
    // Fully decoded, because the value may be percent-encoded in the URL while queryTime gives
    // plain text.
    EXPECT_EQ(pages[1].query.queryItemValue(QStringLiteral("start_time"), QUrl::FullyDecoded), QString::fromStdString(queryTime(from)));
    // Guards against a default period that happens to equal the new one, which would make the
    // check above prove nothing.
    EXPECT_NE(pages[0].query.queryItemValue(QStringLiteral("start_time")), pages[1].query.queryItemValue(QStringLiteral("start_time")));
    EXPECT_EVENTUALLY_EQ(detail->gridCtrl().rows().size(), size_t(52));
    EXPECT_EQ(sent("GET", "report/cust_sale/info").size(), 1);
}

TEST_F(CustTotalFormsTest, ABillOpensWithEveryRowToStepThrough)
{
    history = historyRows(5);
    // The saved bill's type has to agree with the row clicked: 102 is of type 5, and 103, the
    // other bill opened here, of type 4.
    server.on("GET", "bill/info", [](const StandinServer::Request &r) {
        const qint64 id = r.query.queryItemValue(QStringLiteral("id")).toLongLong();
        return StandinServer::Reply::json(savedBill(id, "XS-1", id == 102 ? 5 : 4, 1));
    });
    CustTotalInfoForm *form = openDetail();
    waitRows(form, 5);
    const int before = tabs().count();
    // Row index 2 is id 101 + 2 = 103, and 2 % 3 is not 1, so its type is 4.
    doubleClick(form->grid(), 2, "tp_name");
    ASSERT_EQ(tabs().count(), before + 1);
    auto *bill = qobject_cast<GoodsBillForm *>(tabs().selectedContent());
    ASSERT_NE(bill, nullptr);
    EXPECT_EQ(bill->args().typeId, 4);
    EXPECT_EQ(bill->args().billId, 103);
    ASSERT_TRUE(bill->args().nextBillList.has_value());
    // The bill gets all five rows in grid order, not just those after the clicked one, and each
    // step keeps its own type.
    const BillList &steps = *bill->args().nextBillList;
    ASSERT_EQ(steps.size(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(steps[i].id, 101 + i) << i;
        EXPECT_EQ(steps[i].typeId, i % 3 == 1 ? 5 : 4) << i;
    }
    EXPECT_EQ(tabs().tabs()[*tabs().selectedIndex()].title, QStringLiteral("单据4"));

    // A return, whose type the bill settings do not name, opens under an empty title.
    tabs().select(tabs().indexOfContent(form));
    QApplication::processEvents();
    // A precondition: if type 5 had settings, the empty title expected below would no longer be
    // the case under test.
    ASSERT_FALSE(Firm::billConfigList.contains(5));
    doubleClick(form->grid(), 1, "tp_name");
    ASSERT_EQ(tabs().count(), before + 2);
    auto *back = qobject_cast<GoodsBillForm *>(tabs().selectedContent());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->args().typeId, 5);
    EXPECT_EQ(back->args().billId, 102);
    EXPECT_EQ(tabs().tabs()[*tabs().selectedIndex()].title, QString());
}

TEST_F(CustTotalFormsTest, ASummaryThatComesAfterTheTabClosedIsNotApplied)
{
    // Must be set before the detail opens, since the handler reads it when the summary request
    // arrives.
    holdSummary = true;
    auto model = std::make_shared<CustTotalModel>();
    CustTotalInfoForm *form = openDetail(QStringLiteral("13800001111"), model);
    // The request has to reach the server before the tab closes; otherwise no answer would be
    // outstanding and the test would miss its case.
    EXPECT_EVENTUALLY_EQ(sent("GET", "report/cust_sale/info").size(), 1);
    EXPECT_EQ(form->figureTexts().first(), QStringLiteral("0\n销售数量")) << "0 while there is no summary";
    FormRoutes::inst().closeTabOf(form);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(tabs().indexOfContent(form), -1);
    server.releaseHeld();
    // The answer arrives for a tab that is gone: nothing reads it, and the model was let go.
    EXPECT_EVENTUALLY(model.use_count() == 1);
    // A few more rounds of events give any late callback the chance to run while the test is still
    // watching.
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

TEST_F(CustTotalFormsTest, TheFilterPanelReloadsOnlyWhenItApplies)
{
    // Empty lists are registered before the filter panel opens, so that these two requests, if
    // made, get a successful answer.
    server.onJson("GET", "base/attr/package", ok(Json::array()));
    server.onJson("GET", "base/customer/label_group", ok(Json::array()));
    CustTotalListForm *form = openList();
    ASSERT_NE(form, nullptr);
    struct Case
    {
        const char *button;
        // The total so far, not the number per round: opening made 1, closing the panel leaves it
        // at 1, and applying raises it to 2.
        qsizetype requests;
    };
    for (const Case &c : {Case{"reportFilterClose", 1}, Case{"reportFilterApply", 2}}) {
        SCOPED_TRACE(c.button);
        pressButton(form, QStringLiteral("custTotalListFilter"));
        QWidget *panel = nullptr;
        // The lookup sits inside the condition so that it is repeated on each poll until the panel
        // exists and is visible.
        EXPECT_EVENTUALLY((panel = m_window->findChild<QWidget *>(QStringLiteral("reportFilter"))) != nullptr &&
                          panel->isVisible());
        QWidget *button = nullptr;
        EXPECT_EVENTUALLY((button = m_window->findChild<QWidget *>(QString::fromLatin1(c.button))) != nullptr &&
                          button->isVisible());
        // The wait above records a failure without ending the test, so this check is what prevents
        // a click on a null button.
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        // Accepts a panel that was destroyed as well as one that is merely hidden.
        EXPECT_EVENTUALLY(m_window->findChild<QWidget *>(QStringLiteral("reportFilter")) == nullptr ||
                          !m_window->findChild<QWidget *>(QStringLiteral("reportFilter"))->isVisible());
        // Gives an unwanted reload time to show up. Counting at once could let the close case pass
        // before its request was sent.
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        EXPECT_EVENTUALLY(!form->gridCtrl().isLoading());
        EXPECT_EQ(sent("GET", "report/cust_sale/list").size(), c.requests);
    }
    EXPECT_TRUE(hasItem(sent("GET", "report/cust_sale/list").back(), QStringLiteral("page=1")));
}
