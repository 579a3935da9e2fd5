/*
 * Drives the overdue list and the detail it opens as real tabs, and checks the requests they send
 * as well as the cells, footers and tabs they show. The fixture registers the canned answers
 * first; then open() shows the list, tickAndAnswer() sets or refuses the settlement override, and
 * openDetailOf() follows a row into its detail. The answers read the fixture's rows and bills at
 * the moment of each request. Tests clear the request log before an action, so that index 0
 * afterwards is the request which that action caused.
 */
#include "forms/report/statement/expire_statement_forms.h"

#include "forms/bill/goods_bill_form.h"
#include "forms/list_form_toolbar.h"
#include "forms/report/report_form_fixture.h"
#include "print/print_report_button.h"
#include "widgets/check/ex_check_box.h"
#include "widgets/editor/text_editor.h"

#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

Json customer(qint64 id, const char *name, std::optional<qint64> settleDays)
{
    Json j{{"id", id},         {"name", name},      {"tel", "13800001111"},
           {"bill_count", 2},  {"bill_total", 300}, {"bill_expense", 0},
           {"bill_cash", 100}, {"debt", 200},       {"account_time", "2026-11-01 10:00:00"},
           {"cash_time", ""},  {"comment", ""}};
    // Without days the key is left out altogether rather than sent as null; such a row shows a
    // blank settlement cell until an override applies.
    if (settleDays)
        j["settle_days"] = *settleDays;
    return j;
}

// One overdue bill row. The debt is derived, so bill(21, 4, 120.5, 20) owes 100.5. Every row
// shares the id 7 and the code XS-1, which leaves "bill_id" to tell the rows apart.
Json bill(std::optional<qint64> billId, std::optional<qint64> type, double total, double cash)
{
    Json j{{"id", 7},
           {"name", "张三"},
           {"bill_code", "XS-1"},
           {"date", "2026-11-01"},
           {"bill_total", total},
           {"bill_cash", cash},
           {"debt", total - cash},
           {"bill_comment", "月结"},
           {"account_time", "2026-11-01 10:00:00"}};
    // A row without "bill_id" stands for an entry that has no bill to open.
    if (billId)
        j["bill_id"] = *billId;
    if (type)
        j["bill_type_id"] = *type;
    return j;
}

} // namespace

// The overdue list and its detail as tabs of the work area against the stand-in.
class ExpireStatementFormsTest : public ReportFormFixture
{
protected:
    void SetUp() override
    {
        ReportFormFixture::SetUp();
        // Must come before serveRows(), which registers its answer under the path set here.
        setReportPath(QStringLiteral("report/statement/expire_list"));
        placeList(1500, ExpireStatementListForm::kGridKey);
        // Removed before and after each test, so that a stored value neither reaches this test nor
        // outlives it.
        Prefs::getInstance().remove(QStringLiteral("finance_detail_form"));
        addModule(321, QStringLiteral("ExpireStatementListForm,ExpireStatementDetailForm"), std::nullopt);
        addModule(303, QStringLiteral("GoodsBillForm"), Json{{"typeId", 4}});
        rows = Json::array({customer(7, "张三", 30), customer(8, "李四", std::nullopt)});
        serveRows(rows);
        // Matches the two customers added up: 2 × 300 = 600 and 2 × 200 = 400. "bill_cash" is
        // missing on purpose of the footer check, which expects an empty cell for it.
        server.on("GET", "report/statement/expire_list/sum", [](const StandinServer::Request &) {
            return StandinServer::Reply::json(ok(Json{{"bill_count", 4}, {"bill_total", 600}, {"debt", 400}}));
        });
        // Gives the same bills whichever customer is asked for; the tests check the customer
        // through the query instead.
        server.on("GET", "report/statement/expire_bill",
                  [this](const StandinServer::Request &) { return StandinServer::Reply::json(ok(bills)); });
    }

    void TearDown() override
    {
        ReportFormFixture::TearDown();
        Prefs::getInstance().remove(QStringLiteral("finance_detail_form"));
    }

    ExpireStatementListForm *open(size_t rowCount = 2)
    {
        auto *form = new ExpireStatementListForm;
        FormRoutes::inst().newTab(form, QStringLiteral("ExpireStatementListForm"));
        EXPECT_EQ(tabs().selectedContent(), form);
        waitRows(form, rowCount);
        // The totals follow the first page: a test that clears the requests next must not see them
        // arrive late.
        EXPECT_EVENTUALLY(!sums().isEmpty());
        return form;
    }

    // Finds the first visible widget of that name under any top-level window, so the caller need
    // not know which window holds a dialog. Hidden ones are skipped, which lets the same call wait
    // for a dialog to appear and to go away.
    template <class T = QWidget> static T *visible(const QString &name)
    {
        for (QWidget *top : QApplication::topLevelWidgets())
            for (T *w : top->findChildren<T *>(name))
                if (w->isVisible())
                    return w;
        return nullptr;
    }

    // Ticks the override box and answers its dialog with text, or cancels it (none).
    void tickAndAnswer(ExpireStatementListForm *form, std::optional<QString> text)
    {
        click(form->overrideBox()->box());
        QWidget *dialog = nullptr;
        EXPECT_EVENTUALLY((dialog = visible(QStringLiteral("inputDialog"))) != nullptr);
        // The wait above only records a failure and goes on, so this stops the helper before it
        // types into a missing dialog. A failed ASSERT leaves this helper only; the calling test
        // continues.
        ASSERT_NE(dialog, nullptr);
        // No value and an empty text are different answers: the first presses cancel, the second
        // confirms an empty field.
        if (text) {
            auto *field = qobject_cast<QLineEdit *>(visible<TextEditor>(QStringLiteral("inputField"))->field());
            ASSERT_NE(field, nullptr);
            typeAsInputMethod(field, *text);
            click(visible(QStringLiteral("inputOk")));
        } else {
            click(visible(QStringLiteral("inputCancel")));
        }
        // Waits for the dialog to go, so that the next click lands on the form.
        EXPECT_EVENTUALLY(visible(QStringLiteral("inputDialog")) == nullptr);
    }

    // Opens a row's detail through its "xq" cell and takes whatever tab is selected afterwards.
    // Returns null, with a failure recorded, when that tab is not a detail, so callers assert on
    // the result.
    ExpireStatementDetailForm *openDetailOf(ExpireStatementListForm *form, int row, size_t billCount)
    {
        clickCell(form, row, QStringLiteral("xq"));
        QApplication::processEvents();
        auto *detail = qobject_cast<ExpireStatementDetailForm *>(tabs().selectedContent());
        EXPECT_NE(detail, nullptr);
        if (detail)
            waitRows(detail, billCount);
        return detail;
    }

    Json rows;
    // Two bills that can be opened, of types 4 and 14, with one that has no bill between them. The
    // gap in the middle makes a row's index differ from its place in the list of bills to step
    // through.
    Json bills = Json::array({bill(21, 4, 120.5, 20), bill(std::nullopt, 4, 10, 0), bill(22, 14, 80, 30)});
};

// Without an override each row shows its own settlement days and nothing sends "expire_days";
// answering 30 sends it to the list, its totals and a detail opened then, every row showing "30天".
// A detail keeps the days it was opened with; unticking clears them.
TEST_F(ExpireStatementFormsTest, TheOverrideGoesToListTotalsAndDetails)
{
    ExpireStatementListForm *form = open();
    expectCells(form, {{0, "settle_days", "30天"}, {1, "settle_days", ""}, {0, "xq", "查看"}, {0, "debt", "200"}});
    EXPECT_FALSE(has(pages()[0], "expire_days"));
    EXPECT_EVENTUALLY(!sums().isEmpty());
    ASSERT_FALSE(sums().isEmpty());
    EXPECT_FALSE(has(sums()[0], "expire_days"));
    EXPECT_EVENTUALLY_EQ(footer(form, "bill_total"), QStringLiteral("600"));
    EXPECT_EQ(footer(form, "bill_cash"), QString());
    EXPECT_EQ(form->printButton()->reportParams().title, QStringLiteral("超期应收款统计"));
    artefactShot(form, QStringLiteral("expire_statement_list_form"));

    server.clearRequests();
    tickAndAnswer(form, QStringLiteral("30"));
    EXPECT_EVENTUALLY(pages().size() == 1 && sums().size() == 1 && !form->gridCtrl().isLoading());
    QApplication::processEvents();
    EXPECT_EQ(form->expireDays(), 30);
    EXPECT_TRUE(form->overrideBox()->value());
    EXPECT_EQ(value(pages()[0], "expire_days"), QStringLiteral("30"));
    EXPECT_EQ(value(pages()[0], "page"), QStringLiteral("1"));
    EXPECT_EQ(value(sums()[0], "expire_days"), QStringLiteral("30"));
    // Row 1 is the telling one: it has no days of its own, while row 0 would read "30天" with or
    // without the override.
    expectCells(form, {{0, "settle_days", "30天"}, {1, "settle_days", "30天"}});
    EXPECT_EQ(form->findChild<QLabel *>(QStringLiteral("expireStatementOverrideLabel"))->text(),
              QStringLiteral("指定超期结算期限 30 天"));
    artefactShot(form, QStringLiteral("expire_statement_list_form_override"));

    ExpireStatementDetailForm *detail = openDetailOf(form, 1, 3);
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(tabs().tabs()[*tabs().selectedIndex()].title, QStringLiteral("李四超期明细"));
    EXPECT_EQ(detail->args().data.id.get(), 8);
    EXPECT_EQ(detail->args().expireDays, 30);
    const QList<StandinServer::Request> asked = sent("GET", QStringLiteral("report/statement/expire_bill"));
    ASSERT_EQ(asked.size(), 1);
    // Compares the whole query, so an extra, missing or reordered key fails too.
    EXPECT_EQ(items(asked[0]), (QStringList{"page=1", "page_size=50", "tp_id=8", "expire_days=30"}));

    // The list's days change; the open detail reloads with its own.
    tabs().select(tabs().indexOfContent(form));
    QApplication::processEvents();
    server.clearRequests();
    // A second click unticks the box; no dialog is answered this time, and the list reloads
    // without the key.
    click(form->overrideBox()->box());
    EXPECT_EVENTUALLY(pages().size() == 1 && !form->gridCtrl().isLoading());
    EXPECT_FALSE(form->expireDays().has_value());
    EXPECT_FALSE(has(pages()[0], "expire_days"));
    // Forces a reload of the detail while the list no longer has any days, which shows that the
    // detail does not read them from the list.
    detail->gridCtrl().buildGridData(true);
    EXPECT_EVENTUALLY(sent("GET", QStringLiteral("report/statement/expire_bill")).size() == 1);
    EXPECT_EQ(value(sent("GET", QStringLiteral("report/statement/expire_bill"))[0], "expire_days"),
              QStringLiteral("30"));
}

// A cancelled dialog and an empty answer leave the box unticked and send no days; letters give 0.
TEST_F(ExpireStatementFormsTest, CancelEmptyAndLettersAnswers)
{
    ExpireStatementListForm *form = open();
    struct Case
    {
        const char *name;
        std::optional<QString> answer;
        // No value means the box stays unticked; 0 is a real override, so the box is ticked and
        // "expire_days=0" is sent.
        std::optional<int> days;
    };
    const Case cases[] = {{"cancelled", std::nullopt, std::nullopt},
                          {"empty", QString(), std::nullopt},
                          {"letters", QStringLiteral("ab"), 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Tests whether days are set, not whether they differ from 0, so an override of 0 would be
        // cleared as well. It keeps the cases independent of their order.
        if (form->expireDays()) {
            click(form->overrideBox()->box());
            EXPECT_EVENTUALLY(!form->expireDays() && !form->gridCtrl().isLoading());
        }
        server.clearRequests();
        tickAndAnswer(form, c.answer);
        // Each answer is followed by one reload of the list, the cancelled dialog included.
        EXPECT_EVENTUALLY(pages().size() == 1 && !form->gridCtrl().isLoading());
        EXPECT_EQ(form->expireDays(), c.days);
        EXPECT_EQ(form->overrideBox()->value(), c.days.has_value());
        EXPECT_EQ(has(pages()[0], "expire_days"), c.days.has_value());
        if (c.days)
            EXPECT_EQ(value(pages()[0], "expire_days"), QString::number(*c.days));
    }
}

// The detail's header names the customer and its overdue debt; its footer adds up the loaded
// bills; a bill row opens its bill with every loaded bill to step through, a row without a bill
// opens nothing.
TEST_F(ExpireStatementFormsTest, DetailTotalsTheLoadedBillsAndOpensThem)
{
    ExpireStatementListForm *form = open();
    // Reaches the detail by a double click on the name, the other way in besides the "xq" cell.
    formgrid::doubleClickCell(form->grid(), m_window.get(), 0, QStringLiteral("name"));
    QApplication::processEvents();
    auto *detail = qobject_cast<ExpireStatementDetailForm *>(tabs().selectedContent());
    ASSERT_NE(detail, nullptr);
    waitRows(detail, 3);
    EXPECT_EQ(detail->args().data.name, QStringLiteral("张三"));
    EXPECT_DOUBLE_EQ(detail->args().data.debt, 200);
    EXPECT_FALSE(detail->args().expireDays.has_value());
    EXPECT_FALSE(has(sent("GET", QStringLiteral("report/statement/expire_bill"))[0], "expire_days"));
    EXPECT_EQ(detail->findChild<QLabel *>(QStringLiteral("expireStatementDetailHeading"))->text(),
              QStringLiteral("张三 超期单据"));
    EXPECT_EQ(
        detail->findChild<PrintReportButton *>(QStringLiteral("expireStatementDetailPrint"))->reportParams().title,
        QStringLiteral("张三超期明细"));
    struct Total
    {
        const char *field;
        const char *text;
    };
    // Sums of the three loaded bills: 120.5 + 10 + 80 = 210.5, cash 20 + 0 + 30 = 50, debt 100.5 +
    // 10 + 50 = 160.5. The row without a bill still counts.
    for (const Total &t : {Total{"bill_total", "210.5"}, Total{"bill_cash", "50"}, Total{"debt", "160.5"}}) {
        SCOPED_TRACE(t.field);
        EXPECT_EVENTUALLY_EQ(footer(detail, t.field), QString::fromUtf8(t.text));
    }
    artefactShot(detail, QStringLiteral("expire_statement_detail_form"));

    // Answers the bill form with the id it asks for, and has to be in place before the double
    // click that opens it.
    server.on("GET", "bill/info", [](const StandinServer::Request &r) {
        const qint64 id = r.query.queryItemValue(QStringLiteral("id")).toLongLong();
        return StandinServer::Reply::json(savedBill(id, "XS-1", 4, 1));
    });
    const int before = tabs().count();
    // Row 1 has no "bill_id", so the number of tabs must not change.
    formgrid::doubleClickCell(detail->grid(), m_window.get(), 1, QStringLiteral("bill_code"));
    QApplication::processEvents();
    EXPECT_EQ(tabs().count(), before);
    formgrid::doubleClickCell(detail->grid(), m_window.get(), 0, QStringLiteral("bill_code"));
    QApplication::processEvents();
    ASSERT_EQ(tabs().count(), before + 1);
    auto *opened = qobject_cast<GoodsBillForm *>(tabs().selectedContent());
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->args().typeId, 4);
    EXPECT_EQ(opened->args().billId, 21);
    ASSERT_TRUE(opened->args().nextBillList.has_value());
    const BillList &steps = *opened->args().nextBillList;
    // Three rows are loaded but only two can be stepped through: the one without a bill is
    // dropped, and bill 22 moves from grid row 2 to index 1. Each step keeps its own type, 14
    // here, rather than that of the opened bill.
    ASSERT_EQ(steps.size(), 2);
    EXPECT_EQ(steps[0].id, 21);
    EXPECT_EQ(steps[0].typeId, 4);
    EXPECT_EQ(steps[1].id, 22);
    EXPECT_EQ(steps[1].typeId, 14);
}
