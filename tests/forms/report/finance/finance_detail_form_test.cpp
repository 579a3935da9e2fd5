#include "forms/report/finance/finance_detail_form.h"

#include "forms/bill/goods_bill_form.h"
#include "forms/report/report_form_fixture.h"
#include "print/print_report_button.h"
#include "util/json.h"
#include "widgets/text/total_text.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace {

// The total is a Json so that a caller can pass a number or null. Like an absent bill or type,
// null leaves its key out instead of sending a null value.
Json ledgerLine(std::optional<qint64> bill, std::optional<qint64> type, Json total)
{
    Json j{{"comment", "找零"},     {"create_time", "2026-03-01 10:00:00"}, {"firm_id", 1},
           {"id", 1},               {"shop_id", 2},                        {"subject_code", "1001"},
           {"subject_name", "现金"}, {"shop_name", "总店"},                 {"tp_id", 3},
           {"bill_date", "2026-03-01"}, {"bill_code", "XS-1"}};
    if (bill)
        j["bill_id"] = *bill;
    if (type)
        j["bill_type_id"] = *type;
    if (!total.is_null())
        j["total"] = std::move(total);
    return j;
}

// Builds the line an opener hands over. The institution id is left at its default, since the tests
// set the filter through `Args::shopId` instead.
FinanceTotalData subject(std::optional<QString> code, std::optional<QString> name, std::optional<double> total)
{
    FinanceTotalData line;
    line.subjectCode = std::move(code);
    line.subjectName = std::move(name);
    line.total = total;
    return line;
}

} // namespace

// The ledger as a tab of the work area against the stand-in, opened the way the finance forms
// open it: under the route name "FinanceDetailForm" and a title of the subject's name.
class FinanceDetailFormTest : public ReportFormFixture
{
protected:
    void SetUp() override
    {
        ReportFormFixture::SetUp();
        setReportPath(QStringLiteral("report/finance/detail"));
        placeList(1300, FinanceDetailForm::kGridKey);
        // The route name has to match the one `open()` passes to `newTab`.
        addModule(314, QStringLiteral("FinanceDetailForm"), std::nullopt);
        // One line of each kind: a positive amount, a negative one, a zero without a bill, and a
        // bill with neither type nor amount. The amounts cancel out, 12.5 - 12.5 + 0.
        lines = Json::array({ledgerLine(21, 4, 12.5), ledgerLine(22, 9, -12.5), ledgerLine(std::nullopt, 4, 0),
                             ledgerLine(23, std::nullopt, nullptr)});
        // Tests assign `lines` again later and expect the new rows, so the member has to be what
        // is served at the time of the request.
        serveRows(lines);
    }

    FinanceDetailForm *open(FinanceDetailForm::Args args, size_t rows = 4)
    {
        // Read before `args` is moved into the form; afterwards the name could be gone. Without a
        // name the tab title is just the suffix.
        const QString name = args.line.subjectName.value_or(QString());
        auto *form = new FinanceDetailForm(std::move(args));
        FormRoutes::inst().newTab(form, QStringLiteral("FinanceDetailForm"), {}, name + tt(QStringLiteral("明细账")));
        EXPECT_EQ(tabs().selectedContent(), form);
        waitRows(form, rows);
        return form;
    }

    void doubleClick(FinanceDetailForm *form, int row, const QString &field)
    {
        formgrid::doubleClickCell(form->grid(), m_window.get(), row, field);
        QApplication::processEvents();
    }

    Json lines;
};

// The request carries the subject always, the period and the institution only when given, and
// institution 0 as 0.
TEST_F(FinanceDetailFormTest, SendsOnlyTheGivenFilterKeysInTheirOrder)
{
    const QDateTime from(QDate(2026, 1, 1), QTime(0, 0));
    const QDateTime to(QDate(2026, 1, 31), QTime(23, 59, 59));
    const QString fromItem = QStringLiteral("start_time=") + QString::fromStdString(queryTime(from));
    const QString toItem = QStringLiteral("end_time=") + QString::fromStdString(queryTime(to));
    struct Case
    {
        const char *name;
        FinanceDetailForm::Args args;
        QStringList items;
    };
    // An institution of 0 is a given value and is sent, while an unset one leaves the key out. The
    // subject differs: without a code its key still goes, with an empty value.
    const Case cases[] = {
        {"all time, every institution",
         {.line = subject(QStringLiteral("1001"), QStringLiteral("现金"), 5)},
         {"page=1", "page_size=50", "subject_code=1001"}},
        {"a period, the all-institutions entry",
         {.line = subject(QStringLiteral("1001"), QStringLiteral("现金"), 5), .start = from, .end = to, .shopId = 0},
         {"page=1", "page_size=50", "subject_code=1001", fromItem, toItem, "shop_id=0"}},
        {"no code, an end only, one institution",
         {.line = subject(std::nullopt, std::nullopt, std::nullopt), .end = to, .shopId = 7},
         {"page=1", "page_size=50", "subject_code=", toItem, "shop_id=7"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Requests add up over the cases, so each case checks for exactly one more than before.
        const qsizetype before = pages().size();
        FinanceDetailForm *form = open(c.args);
        ASSERT_EQ(pages().size(), before + 1);
        // Decoded item by item, so the comparison does not depend on which characters of the times
        // were escaped in the query.
        QStringList sentItems = items(pages().last());
        for (QString &item : sentItems)
            item = QUrl::fromPercentEncoding(item.toUtf8());
        EXPECT_EQ(sentItems, c.items);
        for (const char *key : {"sort", "asc", "desc"})
            EXPECT_FALSE(has(pages().last(), key)) << key;
        FormRoutes::inst().closeTabOf(form);
        // Deletions requested through `deleteLater` are carried out here, so a form waiting for
        // one does not live on into the next case.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The amounts are signed and coloured, the header shows the opener's amount, the footer the sum
// of the loaded lines; export and print go under the header's title.
TEST_F(FinanceDetailFormTest, ShowsSignedAmountsTheOpenersTotalAndTheLinesSum)
{
    // 999 is far from the sum of the lines, so a header and a footer that mixed up their sources
    // would show.
    FinanceDetailForm *form = open({.line = subject(QStringLiteral("1001"), QStringLiteral("现金"), 999)});
    // Only non-zero amounts carry a sign. The last row has neither amount nor type: the amount
    // reads as 0, the type stays empty.
    expectCells(form, {{0, "total", "+12.5"},
                       {1, "total", "-12.5"},
                       {2, "total", "0"},
                       {3, "total", "0"},
                       {0, "bill_type_id", "单据4"},
                       {3, "bill_type_id", ""},
                       {0, "shop_name", "总店"},
                       {0, "bill_code", "XS-1"},
                       {0, "create_time", "2026-03-01 10:00:00"}});
    const FinanceDetailForm::AmountColors colors;
    struct Colour
    {
        int row;
        std::optional<QColor> color;
    };
    // Zero and missing amounts have no colour of their own, yet they are bold like the others.
    for (const Colour &c : {Colour{0, colors.positive}, Colour{1, colors.negative}, Colour{2, std::nullopt},
                            Colour{3, std::nullopt}}) {
        SCOPED_TRACE(c.row);
        const DataCellView v = view(form, c.row, "total");
        EXPECT_EQ(v.color, c.color);
        EXPECT_TRUE(v.bold);
    }

    auto *total = form->findChild<TotalText *>(QStringLiteral("financeDetailTotal"));
    ASSERT_NE(total, nullptr);
    EXPECT_EQ(total->amountText(), QStringLiteral("999")) << "the opener's amount, not the lines' sum";
    EXPECT_EQ(total->titleLabel()->text(), QStringLiteral("现金："));
    const DataColumnPtr amount = column(form, QStringLiteral("total"));
    ASSERT_TRUE(amount);
    // 12.5 - 12.5 + 0, with the missing amount adding nothing.
    EXPECT_EVENTUALLY_EQ(amount->totalValue, 0.0);

    auto *heading = form->findChild<QLabel *>(QStringLiteral("financeDetailHeading"));
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->text(), QStringLiteral("现金 明细账"));
    auto *print = form->findChild<PrintReportButton *>(QStringLiteral("financeDetailPrint"));
    ASSERT_NE(print, nullptr);
    EXPECT_EQ(print->reportParams().title, QStringLiteral("现金 明细账"));
    artefactShot(m_window.get(), QStringLiteral("finance_detail_form"));

    // Another set of lines: the footer follows them, the header does not.
    lines = Json::array({ledgerLine(31, 4, 40), ledgerLine(32, 4, 2.25)});
    form->gridCtrl().buildGridData(true);
    // Two rows instead of four, so the wait cannot end on the old set. The footer then becomes 40
    // + 2.25 = 42.25.
    waitRows(form, 2);
    EXPECT_EVENTUALLY_EQ(amount->totalValue, 42.25);
    EXPECT_EQ(total->amountText(), QStringLiteral("999"));
}

// A line opens its bill with every line that has a bill to step through, in grid order and
// without merging repeats; a line without a bill, and the row number, open nothing.
TEST_F(FinanceDetailFormTest, ALineOpensItsBillWithEveryBillLineToStepThrough)
{
    // Bill 21 comes twice, the second line has a type but no bill, and the fourth has a bill but
    // no type.
    lines = Json::array({ledgerLine(21, 4, 12.5), ledgerLine(std::nullopt, 4, 1), ledgerLine(21, 4, -2),
                         ledgerLine(22, std::nullopt, 3), ledgerLine(23, 9, 4)});
    // The opened bill form loads its bill from here; the id is taken from the request, so
    // whichever bill is opened gets its own answer.
    server.on("GET", "bill/info", [](const StandinServer::Request &r) {
        const qint64 id = r.query.queryItemValue(QStringLiteral("id")).toLongLong();
        return StandinServer::Reply::json(savedBill(id, "XS-1", 4, 1));
    });
    FinanceDetailForm *form = open({.line = subject(QStringLiteral("1001"), QStringLiteral("现金"), 1)}, 5);
    // Counted after opening, so the ledger's own tab is included.
    const int before = tabs().count();
    doubleClick(form, 1, QStringLiteral("shop_name"));
    // Row 0 does have a bill, so here it is the column that keeps it from opening.
    doubleClick(form, 0, FormGridController::rowNumberField);
    EXPECT_EQ(tabs().count(), before);

    doubleClick(form, 4, QStringLiteral("shop_name"));
    ASSERT_EQ(tabs().count(), before + 1);
    auto *bill = qobject_cast<GoodsBillForm *>(tabs().selectedContent());
    ASSERT_NE(bill, nullptr);
    EXPECT_EQ(bill->args().typeId, 9);
    EXPECT_EQ(bill->args().billId, 23);
    ASSERT_TRUE(bill->args().nextBillList.has_value());
    const BillList &steps = *bill->args().nextBillList;
    // Stops the test on a wrong size, before the loop indexes the list.
    ASSERT_EQ(steps.size(), 4);
    // Five lines less the one without a bill leave four steps. A missing type does not drop its
    // line: bill 22 stays, with type 0.
    const qint64 ids[] = {21, 21, 22, 23};
    const qint64 types[] = {4, 4, 0, 9};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(steps[i].id, ids[i]);
        EXPECT_EQ(steps[i].typeId, types[i]);
    }
}

// A refused page is the client's toast and an empty, finished ledger.
TEST_F(FinanceDetailFormTest, ARefusedPageGivesAnEmptyLedger)
{
    // Set before `open()`, because the form asks for its first page on opening.
    server.onJson("GET", "report/finance/detail", Json{{"retCode", -1}, {"msg", "服务器忙"}});
    FinanceDetailForm *form = open({.line = subject(QStringLiteral("1001"), QStringLiteral("现金"), 1)}, 0);
    // The refusal also ends the paging: the grid counts as being on its last page, with no rows.
    EXPECT_TRUE(form->gridCtrl().isLastPage());
    EXPECT_EVENTUALLY(!seam->toasts.isEmpty());
}
