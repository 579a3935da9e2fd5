#include "model/base_field.h"
#include "model/firm.h"
#include "model/report_query_support.h"
#include "model/statement_model.h"
#include "model/xlsx_read_back.h"
#include "platform/wechat.h"
#include "support/eventually.h"
#include "support/scripted_ui_seam.h"
#include "util/firm_config_scope.h"
#include "util/pub_function.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// The formats show up in the expected texts: dates as 2024-03-05, times as 10:20, and totals
// rounded to two decimals.
FirmConfigValues statementConfig()
{
    FirmConfigValues v = numberConfig(0, false, 2);
    v.dateFormat = QStringLiteral("yyyy-MM-dd");
    v.timeFormat = QStringLiteral("HH:mm");
    v.currency = QStringLiteral("¥");
    return v;
}

// The amounts agree with each other: a total of 10 less 4 paid leaves 6 owed. Tests that add up
// bills rely on these fixed values, as with the 1.5 written off per bill.
Json bill(qint64 id, const char *date, qint64 typeId = 7, const char *groupKey = "", Json detail = Json::array())
{
    return Json{{"id", id},          {"type_id", typeId},     {"code", "XS" + std::to_string(id)},
                {"date", date},      {"group_key", groupKey}, {"final_total", 10.0},
                {"cash_money", 4.0}, {"debt_money", 6.0},     {"write_money", 1.5},
                {"detail", detail}};
}

// Wraps the bills in a successful reply with the statement's totals. 5 owed before, plus 30, less
// 15 paid, gives 20. The default of 20.004 carries a third decimal so that rounding can be seen.
Json page(Json bills, double currDebt = 20.004)
{
    return Json{{"retCode", 0},
                {"msg", "ok"},
                {"data",
                 {{"bill_list", std::move(bills)},
                  {"prev_debt", 5.0},
                  {"curr_total", 30.0},
                  {"curr_money", 15.0},
                  {"curr_debt", currDebt}}}};
}

// Ids start at 1 on every call, so two pages built this way repeat the same ids.
Json bills(int count)
{
    Json list = Json::array();
    for (int i = 0; i < count; ++i)
        list.push_back(bill(i + 1, "2024-03-05"));
    return list;
}

// Each line has a total of 3 and 1 paid, which the desktop list turns into a debt of 2.
Json lines(int count)
{
    Json list = Json::array();
    for (int i = 0; i < count; ++i)
        list.push_back(Json{{"code", "G" + std::to_string(i)}, {"name", "n"}, {"total", 3.0}, {"cash", 1.0}});
    return list;
}

class StatementModelTest : public HttpFixture
{
protected:
    void SetUp() override
    {
        HttpFixture::SetUp();
        ui = std::make_unique<ScriptedUiSeam>();
    }
    // The bill types and goods fields are static and would leak into the next test, so they are
    // cleared here whether or not this test set them.
    void TearDown() override
    {
        ui.reset();
        Firm::billConfigList.clear();
        BaseField::resetForTest();
        HttpFixture::TearDown();
    }

    // Use this only where a request is expected: onlyQueryTo fails on none. Tests that expect
    // silence call loadList themselves.
    QString loadQuery(bool refresh = true)
    {
        server.clearRequests();
        QCoro::waitFor(model.loadList(refresh));
        return onlyQueryTo(server, "report/statement/detail");
    }

    // Declared before the model, so the firm's formats are in force when the model is built and
    // until it is destroyed.
    FirmConfigScope firm{statementConfig()};
    std::unique_ptr<ScriptedUiSeam> ui;
    StatementModel model{5, QStringLiteral("张三")};
};

TEST_F(StatementModelTest, SortAndGroupingChoicesShapeThePagedQuery)
{
    server.onJson("GET", "report/statement/detail", page(bills(0)));
    EXPECT_EQ(loadQuery(), "page=1&page_size=20&start_date&end_date&tp_id=5&desc=date&group_key=none");
    // Choice 5 groups by month and keeps sorting by date. Choice 1 below sorts by total and takes
    // the grouping away again.
    model.setSortType(5);
    EXPECT_EQ(loadQuery(), "page=1&page_size=20&start_date&end_date&tp_id=5&desc=date&group_key=month");
    model.setSortType(1);
    EXPECT_EQ(loadQuery(), "page=1&page_size=20&start_date&end_date&tp_id=5&desc=total&group_key=none");
    // The second pick of the same choice flips it, which shows as asc=total in the last query.
    model.setSortType(1);
    model.hasSpec = true;
    model.startDate = QDateTime(QDate(2024, 3, 1), QTime(0, 0));
    server.clearRequests();
    // These options hold for this call: a page of 50, goods details and a search text.
    // has_spec=true comes from the model's own field set above.
    QCoro::waitFor(model.loadList(true, {.containDetail = true, .pageSize = 50, .q = QStringLiteral("XS")}));
    EXPECT_EQ(onlyQueryTo(server, "report/statement/detail"),
              "page=1&page_size=50&has_goods=true&has_spec=true&start_date=2024-03-01 00:00:00.000&end_date"
              "&tp_id=5&q=XS&asc=total&group_key=none");
    // Four loads have run by now, and the loading sign was shown for one of them.
    EXPECT_EQ(ui->loadingShown, 1);
}

TEST_F(StatementModelTest, AShortPageEndsTheLoadAndLaterCallsSendNothing)
{
    server.onJson("GET", "report/statement/detail", page(bills(20)));
    QCoro::waitFor(model.loadList(true));
    // Twenty bills fill a page of 20, so more may follow and the page number moves on to 2.
    EXPECT_FALSE(model.noMore);
    EXPECT_EQ(model.page, 2);
    EXPECT_EQ(model.billList.size(), 20);
    // 20 bills with 1.5 written off each.
    EXPECT_DOUBLE_EQ(model.writeMoneySum, 30.0);
    EXPECT_DOUBLE_EQ(model.currDebt, 20.0); // rounded to the firm's two total decimals

    // One bill under the page size marks the end of the list.
    server.onJson("GET", "report/statement/detail", page(bills(19)));
    EXPECT_EQ(loadQuery(false), "page=2&page_size=20&start_date&end_date&tp_id=5&desc=date&group_key=none");
    EXPECT_TRUE(model.noMore);
    // 20 and 19 bills. The second page's ids repeat those of the first, and the model appends them
    // all the same.
    EXPECT_EQ(model.billList.size(), 39);

    server.clearRequests();
    QCoro::waitFor(model.loadList(false));
    EXPECT_TRUE(server.requestsTo("report/statement/detail").isEmpty());
    // A refresh starts over.
    server.onJson("GET", "report/statement/detail", page(bills(3)));
    QCoro::waitFor(model.loadList(true));
    EXPECT_EQ(model.billList.size(), 3);
    // A refresh counts from page 1 again and moves on to 2 after a successful reply, even when
    // that reply is short.
    EXPECT_EQ(model.page, 2);
    // Three of the loads sent a request, and at least one dismissal is expected for each.
    EXPECT_GE(ui->toastsDismissed, 3);
}

TEST_F(StatementModelTest, AShortPageByTheFieldsMeasureEndsEvenWithALargerCallSize)
{
    server.onJson("GET", "report/statement/detail", page(bills(19)));
    QCoro::waitFor(model.loadList(true, {.pageSize = 100}));
    EXPECT_TRUE(model.noMore);
}

TEST_F(StatementModelTest, FailedPageKeepsWhatWasLoaded)
{
    server.onJson("GET", "report/statement/detail", page(bills(20)));
    QCoro::waitFor(model.loadList(true));
    server.onJson("GET", "report/statement/detail", Json{{"retCode", -1}, {"msg", "busy"}});
    QCoro::waitFor(model.loadList(false));
    EXPECT_EQ(model.billList.size(), 20);
    // The page number stays at 2, so the next load asks for the refused page again instead of
    // skipping it.
    EXPECT_EQ(model.page, 2);
    EXPECT_FALSE(model.noMore);
    EXPECT_FALSE(model.loading);
}

// One row of the label table: the sort choice, the date and group key the server sends, and the
// label the bill should end up with.
struct LabelCase
{
    const char *name;
    int sortIndex;
    const char *date;
    const char *groupKey;
    const char *label;
};

// GoogleTest finds this by its name and argument type and prints the case's name on failure
// instead of the raw bytes of the struct.
void PrintTo(const LabelCase &c, std::ostream *os)
{
    *os << c.name;
}

class PeriodLabelTest : public StatementModelTest, public ::testing::WithParamInterface<LabelCase>
{
};

TEST_P(PeriodLabelTest, BillsGetThePeriodLabelOfTheChosenGrouping)
{
    const LabelCase &c = GetParam();
    server.onJson("GET", "report/statement/detail", page(Json::array({bill(1, c.date, 7, c.groupKey)})));
    model.setSortType(c.sortIndex);
    QCoro::waitFor(model.loadList(true));
    ASSERT_EQ(model.billList.size(), 1);
    EXPECT_EQ(model.billList[0].groupKey.value_or("<none>").toStdString(), std::string(c.label));
}

// The label joins the year of the bill's date to the server's key and a unit: 2024-03-20 with key
// 12 gives 2024第12周. Day puts year and month in front, so 2024-03 and 20日 run together. Year needs
// the key alone, and a date that can't be read leaves just 12周. The lambda makes each name part of
// the test's name, so names must be unique and hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(Groupings, PeriodLabelTest,
                         ::testing::Values(LabelCase{"Year", 7, "2023-05-01", "2023", "2023年"},
                                           LabelCase{"DateSortEmptiesTheKey", 0, "2023-05-01", "9", ""},
                                           LabelCase{"Week", 4, "2024-03-20", "12", "2024第12周"},
                                           LabelCase{"WeekWithoutReadableDate", 4, "soon", "12", "12周"},
                                           LabelCase{"Day", 3, "2024-03-20", "20", "2024-0320日"},
                                           LabelCase{"Month", 5, "2024-03-20", "3", "20243月"},
                                           LabelCase{"Quarter", 6, "2024-03-20", "1", "2024第1季"}),
                         [](const ::testing::TestParamInfo<LabelCase> &info) { return std::string(info.param.name); });

// A grouping picked while a page is on its way does not relabel that page: its bills keep the
// labels of the grouping it was asked with, and the next page takes the new one.
TEST_F(StatementModelTest, APageKeepsTheLabelsOfTheGroupingItWasAskedWith)
{
    model.setSortType(5); // by month
    server.on("GET", "report/statement/detail", [](const StandinServer::Request &) {
        StandinServer::Reply r = StandinServer::Reply::json(page(Json::array({bill(1, "2024-03-20", 7, "3")})));
        r.held = true;
        return r;
    });
    auto pending = model.loadList(true);
    // Waits until the month request has reached the server. Changing the grouping before that
    // would not test a page already on its way.
    EXPECT_EVENTUALLY_EQ(server.heldCount(), 1);
    model.setSortType(7); // by year, before the month page is in
    server.releaseHeld();
    QCoro::waitFor(std::move(pending));
    ASSERT_EQ(model.billList.size(), 1);
    EXPECT_EQ(model.billList[0].groupKey.value_or(QString()), "20243月");

    server.onJson("GET", "report/statement/detail", page(Json::array({bill(2, "2024-03-20", 7, "2024")})));
    QCoro::waitFor(model.loadList(true));
    ASSERT_EQ(model.billList.size(), 1);
    EXPECT_EQ(model.billList[0].groupKey.value_or(QString()), "2024年");
}

TEST_F(StatementModelTest, DesktopPageFlattensLinesAndNotesABillOfNinetyNineLines)
{
    // The bills probe three cases at once: 99 lines, 100 lines, and a bill of type 6.
    Json list = Json::array({bill(1, "2024-03-05", 7, "", lines(99)), bill(2, "2024-03-06", 7, "", lines(100)),
                             bill(3, "2024-03-07", 6, "", lines(1))});
    list[0]["account_time"] = "2024-03-05 10:20:30";
    server.onJson("GET", "report/statement/detail", page(list));
    model.containDetail = true;
    // Without a direction the given "total" is not used, and the query falls back to desc=date.
    const auto rows = QCoro::waitFor(model.loadDesktopList(std::nullopt, QStringLiteral("total"), 3, 50, {}));
    EXPECT_EQ(onlyQueryTo(server, "report/statement/detail"),
              "page=3&page_size=50&group_key=none&has_goods=true&desc=date&start_date&end_date&tp_id=5");
    // Each bill gives one row plus one per line, and the first bill has a note row as well. So
    // rows 0 to 100 belong to bill 1, 101 to 201 to bill 2, and 202 and 203 to bill 3.
    ASSERT_EQ(rows.size(), (1 + 99 + 1) + (1 + 100) + (1 + 1));
    EXPECT_EQ(rows[0].accountTime, "2024-03-05 10:20");
    EXPECT_EQ(rows[100].date, "已省略超过100行的数据....");
    EXPECT_EQ(rows[100].typeId.get(), 7);
    EXPECT_EQ(rows[101].id, 2);
    // Code before name: the line's code goes under "code" and its name under "date".
    EXPECT_EQ(rows[1].code, "G0");
    EXPECT_EQ(rows[1].date, "n");
    EXPECT_EQ(rows[1].debtMoney, 2.0);
    // A sales order's lines carry no debt.
    EXPECT_EQ(rows[203].debtMoney, 0.0);
    EXPECT_EQ(rows[203].typeId.get(), 6);
    // The paged state is left alone.
    EXPECT_TRUE(model.billList.isEmpty());
    EXPECT_EQ(model.page, 1);
    // The statement's totals are the exception: they are taken from the desktop reply.
    EXPECT_DOUBLE_EQ(model.prevDebt, 5.0);
}

TEST_F(StatementModelTest, DesktopLinesInSimpleModeCarryNoDebtAndNameFirstSwapsTheCells)
{
    server.onJson("GET", "report/statement/detail", page(Json::array({bill(1, "2024-03-05", 7, "", lines(1))})));
    model.containDetail = true;
    model.simpleMode = true;
    // The firm's goods fields put the name before the code.
    BaseFieldConfigData name;
    // Only the order of these two fields matters: with the name first, the line's name goes under
    // "code" and its code under "date", the reverse of the test above.
    name.fieldKey = BaseField::kNameKey;
    BaseFieldConfigData code;
    code.fieldKey = BaseField::kCodeKey;
    BaseField::setGoodsFieldList({name, code});
    // With a direction given, the sort field is used: true and "debt" become asc=debt, and the
    // model keeps "debt" as its sort key.
    const auto rows = QCoro::waitFor(model.loadDesktopList(true, QStringLiteral("debt"), 1, 50, QStringLiteral("q1")));
    EXPECT_EQ(onlyQueryTo(server, "report/statement/detail"),
              "page=1&page_size=50&group_key=none&has_goods=true&simple_mode=true&asc=debt&start_date&end_date"
              "&tp_id=5&q=q1");
    ASSERT_EQ(rows.size(), 2);
    // The line has 3 in total and 1 paid, but simple mode shows no debt of 2 for it.
    EXPECT_EQ(rows[1].debtMoney, 0.0);
    EXPECT_EQ(rows[1].code, "n");
    EXPECT_EQ(rows[1].date, "G0");
    EXPECT_EQ(model.sortKey, "debt");
}

// Adds what the sheet needs beyond the list: names for bill types 7 and 13, and the two titles
// that appear in its headings.
class StatementExportTest : public StatementModelTest
{
protected:
    void SetUp() override
    {
        StatementModelTest::SetUp();
        BillConfigData sale;
        sale.typeName = QStringLiteral("销售单");
        Firm::billConfigList[7] = sale;
        BillConfigData receipt;
        receipt.typeName = QStringLiteral("收款单");
        Firm::billConfigList[13] = receipt;
        model.moneyTitle = QStringLiteral("收款");
        model.totalTitle = QStringLiteral("销售");
    }

    // Exports to a temporary file and reads it back. The answer to the save dialog must be set
    // before the export starts, because the export waits for it. If the file can't be read, the
    // check fails and an empty book is returned, so the caller's own checks still run.
    XlsxBook exported()
    {
        const QString path = dir.filePath("statement.xlsx");
        ui->answerRoute(path);
        QCoro::waitFor(model.exportExcel());
        auto book = XlsxReadBack::read(path);
        EXPECT_TRUE(book.has_value());
        return book.value_or(XlsxBook{});
    }

    QTemporaryDir dir;
};

TEST_F(StatementExportTest, WritesTheStatementRowsWithOneGroupRowPerLabel)
{
    Json b1 = bill(1, "2024-03-05 09:00:00", 7, "3",
                   Json::array({{{"code", "G1"},
                                 {"name", "茶"},
                                 {"spec_name", "红"},
                                 {"unit_name", "个"},
                                 {"qty", 2.0},
                                 {"price", 5.0},
                                 {"total", 10.0}}}));
    b1["account_time"] = "2024-03-05 10:20:00";
    b1["qty"] = 2.0;
    b1["price"] = 5.0;
    b1["summary"] = "s";
    b1["comment"] = "c";
    // These sums feed the group row of the label, not the bill's own row, which keeps 10, 4 and 6.
    // The debt there is the difference: 30 less 10 gives 20.
    b1["sum_final_total"] = 30.0;
    b1["sum_cash_money"] = 10.0;
    // A receipt's line names an account rather than goods, so its 8 lands in the money column,
    // while the goods line above has its 10 in the total column.
    Json b2 = bill(2, "2024-04-02", 13, "4", Json::array({{{"code", "1001"}, {"name", "现金"}, {"total", 8.0}}}));
    b2["sum_final_total"] = 8.0;
    b2["sum_cash_money"] = 8.0;
    // Shares March with the first bill but comes after April. Its label already has a group row,
    // so none is written again and the bill simply follows.
    Json b3 = bill(3, "2024-03-28", 7, "3");
    server.onJson("GET", "report/statement/detail", page(Json::array({b1, b2, b3})));
    model.setSortType(5);
    model.containDetail = true;

    const XlsxBook book = exported();
    EXPECT_EQ(lastQueryTo(server, "report/statement/detail"),
              "page=1&page_size=9999&has_goods=true&start_date&end_date&tp_id=5&desc=date&group_key=month");
    // The sheet's range is its bills' earliest and latest date; the statement's own paging and
    // period stay as they were.
    EXPECT_EQ(model.pageSize, 20);
    EXPECT_EQ(model.timeScopeStr(), "全部时间");
    EXPECT_TRUE(model.billList.isEmpty());

    // The period in the first row is 2024-03-05 to 2024-04-02 although the last bill is of
    // 2024-03-28: it takes the earliest and latest dates, not the first and last bills. A line's
    // quantity is joined to its unit, as in 2个, and the account time is cut to 10:20.
    const QList<QStringList> expected{
        {"张三", "2024-03-05 ~ 2024-04-02 对账单"},
        {""},
        {"上期欠款", "本期 销售", "本期 收款", "累计欠款"},
        {roundToCurrency(5.0), roundToCurrency(30.0), roundToCurrency(15.0), roundToCurrency(20.0)},
        {""},
        {"日期", "项目", "编号", "下单时间", "数量", "均价", "金额", "收款", "欠款", "摘要", "备注"},
        {""},
        {"20243月", "", "", "", "", "", "30", "10", "20", "", ""},
        {""},
        {"2024-03-05 09:00:00", "销售单", "XS1", "10:20", "2", "5", "10", "4", "6", "s", "c"},
        {"", "G1", "茶", "红", "2个", "5", "10"},
        {""},
        {"20244月", "", "", "", "", "", "8", "8", "0", "", ""},
        {""},
        {"2024-04-02", "收款单", "XS2", "", "", "", "10", "4", "6", "", ""},
        {"", "1001", "现金", "", "", "", "", "8"},
        {"2024-03-28", "销售单", "XS3", "", "", "", "10", "4", "6", "", ""},
    };
    // Stops here on a wrong count, since the loop pairs rows by position. Sheet rows count from 1
    // and the expected list from 0.
    ASSERT_EQ(book.rowNumbers.size(), expected.size());
    for (int r = 0; r < expected.size(); ++r)
        EXPECT_EQ(book.rowTexts(r + 1), expected[r]) << "sheet row " << r + 1;

    ASSERT_EQ(ui->routes.size(), 1);
    // The name ends in a random version 4 UUID, so only its shape can be checked: a 4 opens the
    // third group and 8, 9, a or b the fourth.
    const QString fileName = ui->routes[0].arguments.toMap().value("fileName").toString();
    EXPECT_TRUE(
        QRegularExpression("^张三 对账单 [0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}\\.xlsx$")
            .match(fileName)
            .hasMatch())
        << fileName.toStdString();
    EXPECT_EQ(ui->tips.size(), 1);
}

TEST_F(StatementExportTest, SimpleModeAddsTheWriteOffColumnUntranslated)
{
    server.onJson("GET", "report/statement/detail", page(Json::array({bill(1, "2024-03-05")})));
    model.simpleMode = true;
    const XlsxBook book = exported();
    EXPECT_EQ(book.rowTexts(6), (QStringList{"日期", "项目", "编号", "下单时间", "数量", "均价", "金额", "收款", "核销",
                                             "欠款", "摘要", "备注"}));
    EXPECT_EQ(book.rowTexts(7).size(), 12);
    // Rows count from 1 and columns from 0. With no grouping the bill comes right after the
    // heading in row 6, and column 8 is the extra one.
    EXPECT_EQ(book.text(7, 8), "1.5");
}

TEST_F(StatementExportTest, EmptyStatementSaysAllTimeAndKeepsTheChosenPeriod)
{
    server.onJson("GET", "report/statement/detail", page(Json::array()));
    const QDateTime start(QDate(2024, 1, 1), QTime(0, 0)), end(QDate(2024, 1, 31), QTime(23, 59, 59));
    model.startDate = start;
    model.endDate = end;
    const XlsxBook book = exported();
    // The heading takes its period from the bills, and with none it says all time, even though the
    // model has January chosen. The request still carries the chosen start.
    EXPECT_EQ(book.rowTexts(1), (QStringList{"张三", "全部时间 对账单"}));
    EXPECT_TRUE(lastQueryTo(server, "report/statement/detail").contains("start_date=2024-01-01"))
        << lastQueryTo(server, "report/statement/detail").toStdString();
    EXPECT_EQ(model.startDate, start);
    EXPECT_EQ(model.endDate, end);
}

// An export started while the statement loads a page reads its own full list: every bill is
// written, and the page the statement was loading still comes into its own list.
TEST_F(StatementExportTest, ExportDuringAPagedLoadReadsItsOwnFullList)
{
    // A page size of 2 makes two bills a full page, so the list stays open for another load.
    model.pageSize = 2;
    server.onJson("GET", "report/statement/detail", page(bills(2)));
    QCoro::waitFor(model.loadList(true));
    ASSERT_FALSE(model.noMore);

    // Tells the two readers apart by page size: the export's 9999 is answered at once with all
    // three bills, while the paged load waits 400 ms and so is still open when the export reads.
    server.on("GET", "report/statement/detail", [](const StandinServer::Request &r) {
        if (r.query.queryItemValue("page_size") == u"9999")
            return StandinServer::Reply::json(page(bills(3)));
        StandinServer::Reply reply = StandinServer::Reply::json(page(Json::array({bill(3, "2024-03-05")})));
        reply.delayMs = 400;
        return reply;
    });
    server.clearRequests();
    auto pending = model.loadList(false);
    // The load runs up to its first wait as soon as it is called, so it is already marked as
    // loading before anything awaits it.
    ASSERT_TRUE(model.loading);
    const XlsxBook book = exported();
    // The bill rows follow row 6: all three.
    EXPECT_EQ(book.rowNumbers.size(), 9);
    EXPECT_EQ(book.text(7, 2), "XS1");
    EXPECT_EQ(book.text(9, 2), "XS3");
    QCoro::waitFor(std::move(pending));
    EXPECT_EQ(server.requestsTo("report/statement/detail").size(), 2);
    // Two bills from the first page and one from the delayed page. The export's three are not
    // mixed in.
    EXPECT_EQ(model.billList.size(), 3);
    EXPECT_EQ(model.pageSize, 2);
    EXPECT_EQ(model.page, 3);
}

// A refused page writes no sheet of a part: nothing is offered to save.
TEST_F(StatementExportTest, ARefusedPageWritesNothing)
{
    server.onJson("GET", "report/statement/detail", Json{{"retCode", -1}, {"msg", "服务繁忙"}});
    // Called directly, because exported() expects a file to read and a refused reply leaves none.
    QCoro::waitFor(model.exportExcel());
    EXPECT_TRUE(ui->routes.isEmpty());
    EXPECT_EQ(server.requestsTo("report/statement/detail").size(), 1);
}

TEST_F(StatementModelTest, ShareCardPointsTheMiniProgramAtThisStatement)
{
    Firm::data.firmId = 88;
    Firm::data.ownerId = 9;
    Firm::data.firmName = QStringLiteral("栎川");
    const StatementShareCard card = model.shareCard();
    // The card is already built, so the global firm data can go back to its defaults before the
    // checks.
    Firm::data = FirmData{};
    EXPECT_TRUE(card.pagePath.startsWith("pages/home/index?firmId=88&server="));
    EXPECT_TRUE(card.pagePath.endsWith("&ownerId=9&statementId=5"));
    EXPECT_EQ(card.title, "栎川向你分享对账单");
    EXPECT_TRUE(
        card.imageUrl.endsWith("/sys/share/statement_share.jpg?imageMogr2/crop/1000x1000/gravity/center/format/webp"));
}

// The WeChat of a test: takes the card, or refuses it as a system without WeChat does.
class RecordingWeChat final : public WeChat
{
public:
    QCoro::Task<bool> openCustomerServiceChat(QString, QString) override { co_return false; }
    // Notes the card before it decides to refuse, so a refused attempt is on record as well.
    Result<void> shareMiniProgram(const WeChatMiniProgramCard &card) override
    {
        cards << card;
        if (refuse)
            return makeError(QStringLiteral("not available"));
        return {};
    }
    Result<void> shareText(const WeChatTextShare &) override { return {}; }

    QList<WeChatMiniProgramCard> cards;
    bool refuse = false;
};

TEST_F(StatementModelTest, ShareWechatHandsTheCardOverAndTellsWhenWeChatCannotTakeIt)
{
    Firm::data.firmName = QStringLiteral("栎川");
    RecordingWeChat wechat;
    // Hands out a pointer to a local object, so it has to be taken back before this test ends, as
    // is done below.
    WeChat::setForTest(&wechat);
    QCoro::waitFor(model.shareWechat());
    ASSERT_EQ(wechat.cards.size(), 1);
    // Built while the firm's name is still set, since the title contains it. Both cards must come
    // from the same firm data to match.
    const StatementShareCard card = model.shareCard();
    EXPECT_EQ(wechat.cards[0].title, card.title);
    EXPECT_EQ(wechat.cards[0].description, "点击查看详情");
    EXPECT_EQ(wechat.cards[0].path, card.pagePath);
    EXPECT_EQ(wechat.cards[0].thumbUrl, card.imageUrl);
    EXPECT_EQ(wechat.cards[0].hdImageUrl, card.imageUrl);
    EXPECT_TRUE(ui->tips.isEmpty());

    wechat.refuse = true;
    QCoro::waitFor(model.shareWechat());
    WeChat::setForTest(nullptr);
    Firm::data = FirmData{};
    // The user sees one fixed text, not the "not available" that the refusal carried. The single
    // entry also shows that the first, accepted share gave no tip.
    EXPECT_EQ(ui->tips, QStringList{"分享微信失败，请确认微信已安装或已打开"});
}

} // namespace
