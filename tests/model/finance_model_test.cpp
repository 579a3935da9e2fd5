#include "model/finance_model.h"
#include "model/firm.h"
#include "model/sent_request.h"
#include "network/http_fixture.h"
#include "util/firm_config_scope.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace {

// Builds one totals line. Without a total the key is left out altogether, which is not the same as
// sending 0 or null.
Json row(const char *code, std::optional<double> total)
{
    Json r{{"subject_code", code}, {"subject_name", code}};
    if (total)
        r["total"] = *total;
    return r;
}

class FinanceModelTest : public HttpFixture
{
protected:
    void SetUp() override
    {
        HttpFixture::SetUp();
        FirmConfigValues v;
        v.decimalTotal = 2;
        setSessionConfig(v);
    }
    void TearDown() override
    {
        setSessionConfig(std::nullopt);
        HttpFixture::TearDown();
    }

    // These times of day let the expected queries show whether a call keeps them or widens the
    // period to whole days.
    const QDateTime start{QDate(2026, 3, 1), QTime(8, 30, 0)};
    const QDateTime end{QDate(2026, 3, 31), QTime(17, 0, 5)};
};

// Codes starting with 60 count as income and with 64 as expense; 5001, 6101 and 6501 land in none
// of the four lists. Profit is taken from the unrounded sums: 100.006 - 0.002 = 100.004, where the
// rounded totals 100.01 and 0 would give 100.01.
TEST_F(FinanceModelTest, TotalsAreSortedByCodeRoundedAndDifferencedExactly)
{
    server.onJson("GET", "report/finance/total",
                  ok(Json::array({row("6001", 100.006), row("6401", 0.002), row("1001", 50.0), row("2202", std::nullopt),
                                  row("5001", 9.0), row("6101", 1.0), row("6501", 1.0), row("1002", 0.5)})));
    FinanceModel model;
    QSignalSpy spy(&model, &FinanceModel::changed);
    QCoro::waitFor(model.getFinanceTotal());

    EXPECT_EQ(spy.count(), 1);
    EXPECT_DOUBLE_EQ(model.incomeTotal(), 100.01);
    EXPECT_DOUBLE_EQ(model.expenseTotal(), 0);
    EXPECT_DOUBLE_EQ(model.profit(), 100.004);
    EXPECT_DOUBLE_EQ(model.assetTotal(), 50.5);
    EXPECT_DOUBLE_EQ(model.equity(), 50.5);
    ASSERT_EQ(model.incomeList().size(), 1);
    ASSERT_EQ(model.expenseList().size(), 1);
    ASSERT_EQ(model.assetList().size(), 2);
    EXPECT_EQ(model.assetList()[1].subjectCode, "1002");
    // A row without a total counts as 0 and is kept, with 0 written into it.
    ASSERT_EQ(model.liabilityList().size(), 1);
    EXPECT_EQ(model.liabilityList()[0].total, 0.0);
    EXPECT_EQ(sentLines(server), QStringList{"GET report/finance/total?type=profit&page=1&page_size=40"});
}

// The totals round as every bill figure does: to the firm's total decimals, two before the
// configuration has loaded.
TEST_F(FinanceModelTest, TotalsRoundToTheFirmsTotalDecimalsOrTwo)
{
    server.onJson("GET", "report/finance/total", ok(Json::array({row("6001", 100.0064), row("1001", 0.125)})));
    struct Case
    {
        const char *name;
        std::optional<qint64> decimalTotal;
        double income;
        double asset;
    };
    // With 3 decimals 100.0064 gives 100.006 and 0.125 stays; with 2 they become 100.01 and 0.13,
    // the half going up. In the second case a config exists, but its decimalTotal is not set.
    for (const Case &c : {Case{"three", 3, 100.006, 0.125}, Case{"not loaded", std::nullopt, 100.01, 0.13}}) {
        SCOPED_TRACE(c.name);
        Firm::config = FirmDataConfig{};
        if (c.decimalTotal)
            Firm::config->decimalTotal = *c.decimalTotal;
        FinanceModel model;
        QCoro::waitFor(model.getFinanceTotal());
        EXPECT_DOUBLE_EQ(model.incomeTotal(), c.income);
        EXPECT_DOUBLE_EQ(model.assetTotal(), c.asset);
    }
    Firm::config.reset();
}

TEST_F(FinanceModelTest, TotalsQueryKeepsGivenValuesAndTheFlagDropsTheDates)
{
    server.onJson("GET", "report/finance/total", ok(Json::array({row("6001", 5.0)})));
    FinanceModel model;
    // The arguments run flag, end, shop, start: the end comes before the start, and swapping the
    // two still compiles.
    QCoro::waitFor(model.getFinanceTotal(false, end, 4, start));
    // Stored values are used again; the flag leaves the stored dates out.
    QCoro::waitFor(model.getFinanceTotal(true));
    model.setType("balance");
    // An end of nullopt means not given, so the stored period returns after the flagged call. Shop
    // 0 is a given value: it replaces the stored 4 and is then left out of the query.
    QCoro::waitFor(model.getFinanceTotal(false, std::nullopt, 0));
    EXPECT_EQ(sentLines(server),
              (QStringList{"GET report/finance/total?type=profit&page=1&page_size=40&shop_id=4"
                           "&start_time=2026-03-01 08:30:00.000&end_time=2026-03-31 17:00:05.000",
                           "GET report/finance/total?type=profit&page=1&page_size=40&shop_id=4",
                           "GET report/finance/total?type=balance&page=1&page_size=40"
                           "&start_time=2026-03-01 08:30:00.000&end_time=2026-03-31 17:00:05.000"}));
    EXPECT_EQ(model.shopId(), 0);

    // A period with an open end drops the stored end.
    model.setPeriod(start, std::nullopt);
    QCoro::waitFor(model.getFinanceTotal());
    EXPECT_EQ(sentLines(server).last(),
              "GET report/finance/total?type=balance&page=1&page_size=40&start_time=2026-03-01 08:30:00.000");
}

TEST_F(FinanceModelTest, AFailedTotalsRequestKeepsTheFiguresAndNotifiesNobody)
{
    server.onJson("GET", "report/finance/total", ok(Json::array({row("6001", 5.0)})));
    FinanceModel model;
    QCoro::waitFor(model.getFinanceTotal());
    // The spy starts after the first load, so its count of 0 speaks of the failed request alone.
    QSignalSpy spy(&model, &FinanceModel::changed);
    server.onJson("GET", "report/finance/total", Json{{"retCode", -1}, {"msg", "失败"}});
    QCoro::waitFor(model.getFinanceTotal());
    EXPECT_EQ(spy.count(), 0);
    EXPECT_DOUBLE_EQ(model.incomeTotal(), 5.0);
    EXPECT_EQ(model.incomeList().size(), 1);
    EXPECT_EQ(events, QStringList{"toast:失败:8000"});
}

// The totals are summed over every page the server has: pages of 40 are asked until a shorter
// one; a failed later page keeps the earlier figures whole; a server that answers the same page
// again whatever is asked is read once.
TEST_F(FinanceModelTest, TotalsSumEveryPageAndAFailedPageKeepsTheOldFigures)
{
    // Each its own subject: even lines income, odd lines expense.
    const auto line = [](int i, double total) {
        const QByteArray code = QByteArray(i % 2 == 0 ? "60" : "64") + QByteArray::number(1000 + i);
        return row(code.constData(), total);
    };
    QList<Json> all;
    for (int i = 0; i < 85; ++i)
        all << line(i, 1.0);
    bool failSecond = false;
    // all and failSecond are captured by reference, so the changes further down alter the replies
    // without registering again. Page 3 of 85 lines covers indexes 80 to 84: 5 lines, short of 40
    // and so the last.
    server.on("GET", "report/finance/total", [&](const StandinServer::Request &r) {
        const int page = r.query.queryItemValue("page").toInt();
        if (failSecond && page == 2)
            return StandinServer::Reply::json(Json{{"retCode", -1}, {"msg", "忙"}});
        Json out = Json::array();
        for (int i = (page - 1) * 40; i < all.size() && i < page * 40; ++i)
            out.push_back(all[i]);
        return StandinServer::Reply::json(ok(out));
    });
    FinanceModel model;
    QSignalSpy spy(&model, &FinanceModel::changed);
    QCoro::waitFor(model.getFinanceTotal());
    EXPECT_EQ(sentLines(server), (QStringList{"GET report/finance/total?type=profit&page=1&page_size=40",
                                              "GET report/finance/total?type=profit&page=2&page_size=40",
                                              "GET report/finance/total?type=profit&page=3&page_size=40"}));
    EXPECT_EQ(spy.count(), 1) << "told once, when every page is in";
    EXPECT_EQ(model.incomeList().size(), 43);
    EXPECT_EQ(model.expenseList().size(), 42);
    EXPECT_DOUBLE_EQ(model.incomeTotal(), 43);
    EXPECT_DOUBLE_EQ(model.profit(), 1);

    // Exactly two full pages: the third, empty, ends it.
    all = all.mid(0, 80);
    server.clearRequests();
    QCoro::waitFor(model.getFinanceTotal());
    EXPECT_EQ(sentLines(server).size(), 3);
    EXPECT_DOUBLE_EQ(model.incomeTotal(), 40);
    EXPECT_DOUBLE_EQ(model.profit(), 0);

    failSecond = true;
    all << line(200, 500.0);
    QCoro::waitFor(model.getFinanceTotal());
    EXPECT_DOUBLE_EQ(model.incomeTotal(), 40) << "a part of the lines is never summed";
    EXPECT_EQ(model.incomeList().size(), 40);
    EXPECT_EQ(spy.count(), 2);

    // The same full page again and again: read once, not for ever.
    Json page = Json::array();
    // 30 lines of 2.0 make 60 and 10 make 20; counting the repeat as well would give 120 and 40.
    // The second request is still needed, because the first page was full.
    for (int i = 0; i < 40; ++i)
        page.push_back(row(i < 30 ? "6001" : "6401", 2.0));
    server.onJson("GET", "report/finance/total", ok(page));
    server.clearRequests();
    QCoro::waitFor(model.getFinanceTotal());
    EXPECT_EQ(sentLines(server).size(), 2);
    EXPECT_DOUBLE_EQ(model.incomeTotal(), 60);
    EXPECT_DOUBLE_EQ(model.expenseTotal(), 20);
}

TEST_F(FinanceModelTest, ReportQueriesCarryTheirKeysInOrder)
{
    // One empty object per reply is enough: a list call must give one entry even when its fields
    // are missing.
    for (const char *path : {"report/finance/detail", "report/cash/account", "report/cash/list",
                             "report/finance/account", "home/block/sale_trend"})
        server.onJson("GET", path, ok(Json::array({Json::object()})));
    server.onJson("GET", "report/cash/total", ok(Json{{"in_money", 3.0}}));
    server.onJson("GET", "report/cash/list/sum", ok(Json{{"sum_money", 7.5}}));

    // This call sends shop 0, the empty subject code and the time as given. The cash reports and
    // report/finance/account widen the period to 00:00:00 and 23:59:59 instead, and getCashAccount
    // leaves out shop 0. The cash calls take the end before the start, unlike this one, and a swap
    // compiles.
    EXPECT_EQ(QCoro::waitFor(FinanceModel::getFinanceDetail(1, 30, "", start, std::nullopt, 0)).size(), 1);
    EXPECT_TRUE(QCoro::waitFor(FinanceModel::getCashTotal(end, start, 2)));
    EXPECT_EQ(QCoro::waitFor(FinanceModel::getCashAccount(end, 0, start)).size(), 1);
    // One query object serves two calls, so the shop and subject are reset before the second;
    // their keys then vanish, as do the grouping flags at false.
    FinanceModel::CashListQuery cash;
    cash.start = start;
    cash.end = end;
    cash.grpDate = true;
    cash.grpSub = true;
    cash.shopId = 3;
    cash.sortKey = "money";
    cash.subjectCode = "1001";
    EXPECT_EQ(QCoro::waitFor(FinanceModel::getCashList(cash)).size(), 1);
    cash.sortAsc = true;
    cash.grpDate = false;
    cash.grpSub = false;
    cash.shopId.reset();
    cash.subjectCode.reset();
    QCoro::waitFor(FinanceModel::getCashList(cash));
    EXPECT_EQ(QCoro::waitFor(FinanceModel::getCashListSum(end, std::nullopt)), (Json{{"sum_money", 7.5}}));
    QCoro::waitFor(FinanceModel::getFinanceBalance(end, false, QString("qty"), std::nullopt, start));
    // Without dates, begin_date and end_date still go out as bare keys; with them the time of day
    // is kept.
    EXPECT_EQ(QCoro::waitFor(FinanceModel::getSaleTrend("day", 1, 20)).value_or(QList<SaleTrendData>{}).size(), 1);
    QCoro::waitFor(FinanceModel::getSaleTrend("month", 2, 12, start, end));

    EXPECT_EQ(sentLines(server),
              (QStringList{
                  "GET report/finance/detail?page=1&page_size=30&subject_code=&start_time=2026-03-01 08:30:00.000"
                  "&shop_id=0",
                  "GET report/cash/total?start_time=2026-03-01 00:00:00.000&end_time=2026-03-31 23:59:59.000&shop_id=2",
                  "GET report/cash/account?start_time=2026-03-01 00:00:00.000&end_time=2026-03-31 23:59:59.000",
                  // A sort key without a direction sends no sort.
                  "GET report/cash/list?page=1&page_size=50&start_time=2026-03-01 00:00:00.000"
                  "&end_time=2026-03-31 23:59:59.000&grp_sub=true&grp_date=true&shop_id=3&subject_code=1001",
                  "GET report/cash/list?page=1&page_size=50&start_time=2026-03-01 00:00:00.000"
                  "&end_time=2026-03-31 23:59:59.000&asc=money",
                  "GET report/cash/list/sum?end_time=2026-03-31 23:59:59.000",
                  "GET report/finance/account?start_time=2026-03-01 00:00:00.000&end_time=2026-03-31 23:59:59.000"
                  "&desc=qty",
                  "GET home/block/sale_trend?date_type=day&page=1&page_size=20&begin_date&end_date",
                  "GET home/block/sale_trend?date_type=month&page=2&page_size=12&begin_date=2026-03-01 08:30:00.000"
                  "&end_date=2026-03-31 17:00:05.000"}));
}

TEST_F(FinanceModelTest, FailuresGiveTheEmptyResultsAndTheTrendNone)
{
    // This test registers no path of its own, so the fallback answers all four calls.
    server.setFallback([](const StandinServer::Request &) {
        return StandinServer::Reply::json(Json{{"retCode", -1}, {"msg", "no"}});
    });
    EXPECT_TRUE(QCoro::waitFor(FinanceModel::getFinanceDetail(1, 30, "1001", {}, {}, {})).isEmpty());
    EXPECT_FALSE(QCoro::waitFor(FinanceModel::getCashTotal({}, {})));
    EXPECT_TRUE(QCoro::waitFor(FinanceModel::getCashListSum({}, {})).empty());
    // The dashboard tells a failed trend from an empty one.
    EXPECT_FALSE(QCoro::waitFor(FinanceModel::getSaleTrend("day", 1, 20)));
    // One event for each call above: a failure is reported even where the result is only an empty
    // list.
    EXPECT_EQ(events.size(), 4);
}

} // namespace
