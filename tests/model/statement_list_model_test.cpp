#include "model/report_query_support.h"
#include "model/statement_list_model.h"
#include "util/prefs.h"

#include <gtest/gtest.h>

namespace {

class StatementListModelTest : public HttpFixture
{
protected:
    void SetUp() override
    {
        HttpFixture::SetUp();
        Prefs::getInstance().remove(QStringLiteral("statementQuery"));
        server.onJson("GET", "report/statement/list", ok(Json::array({{{"id", 3}, {"name", "A"}, {"debt", 2.5}}})));
        server.onJson("GET", "report/statement/list/sum", ok({{"debt", 2.5}}));
    }
    void TearDown() override
    {
        Prefs::getInstance().remove(QStringLiteral("statementQuery"));
        HttpFixture::TearDown();
    }

    QString listQuery(StatementListModel &model, StatementListQuery query = {})
    {
        server.clearRequests();
        const auto rows = QCoro::waitFor(model.loadList(1, 20, 1, std::move(query)));
        EXPECT_EQ(rows.size(), 1);
        return onlyQueryTo(server, "report/statement/list");
    }
};

TEST_F(StatementListModelTest, FirstListWithoutARememberedChoiceSortsByRecentTrade)
{
    StatementListModel model;
    EXPECT_EQ(listQuery(model), "page=1&page_size=20&tp_type=1&desc=recent_time");
}

TEST_F(StatementListModelTest, SortChoiceFlipsAndIsRememberedForTheNextModel)
{
    StatementListModel model;
    model.setSortTypeIndex(1);
    EXPECT_EQ(listQuery(model), "page=1&page_size=20&tp_type=1&desc=debt");
    model.setSortTypeIndex(1);
    EXPECT_EQ(listQuery(model), "page=1&page_size=20&tp_type=1&asc=debt");
    EXPECT_EQ(Prefs::getInstance().getObject(QStringLiteral("statementQuery")),
              (Json{{"sort_index", 1}, {"sort_asc", true}}));

    StatementListModel next;
    EXPECT_EQ(next.sortTypeIndex(), 1);
    EXPECT_TRUE(next.sortAsc);
    // A grid sort replaces the table's key for one request only.
    EXPECT_EQ(listQuery(next, {.gridSortField = "name", .gridSortAsc = false}),
              "page=1&page_size=20&tp_type=1&desc=name");
    EXPECT_EQ(next.sortTypeIndex(), 1);
    EXPECT_TRUE(next.sortAsc);
}

TEST_F(StatementListModelTest, RememberedChoiceOutsideTheTableFallsBackToTheDefault)
{
    Prefs::getInstance().putObject(QStringLiteral("statementQuery"), Json{{"sort_index", 9}, {"sort_asc", true}});
    StatementListModel model;
    EXPECT_EQ(model.sortTypeIndex(), 0);
    EXPECT_FALSE(model.sortAsc);
    Prefs::getInstance().putObject(QStringLiteral("statementQuery"), Json{{"sort_index", 2}, {"sort_asc", "yes"}});
    StatementListModel other;
    EXPECT_EQ(other.sortTypeIndex(), 2);
    EXPECT_FALSE(other.sortAsc);
}

TEST_F(StatementListModelTest, LastSearchIsSentAgainUntilClearedAndTheFilterKeysFollowIt)
{
    StatementListModel model;
    EXPECT_EQ(listQuery(model, {.search = "abc"}), "page=1&page_size=20&tp_type=1&q=abc&desc=recent_time");
    EXPECT_EQ(listQuery(model), "page=1&page_size=20&tp_type=1&q=abc&desc=recent_time");
    EXPECT_EQ(listQuery(model, {.search = ""}), "page=1&page_size=20&tp_type=1&desc=recent_time");

    TpDrawerData &d = *model.drawerData;
    d.minDebt = "10";
    d.status = 0;
    d.levelList = {4, 2};
    d.begDate = QDateTime(QDate(2024, 1, 1), QTime(0, 0));
    d.billEndDate = QDateTime(QDate(2024, 2, 1), QTime(23, 59, 59));
    OwnerData owner;
    owner.id = 7;
    d.owner = owner;
    QCoro::waitFor(model.loadListSum(2));
    EXPECT_EQ(onlyQueryTo(server, "report/statement/list/sum"),
              "tp_type=2&min_debt=10&min_date=2024-01-01 00:00:00.000&status=0&level_list=4,2"
              "&bill_end_date=2024-02-01 23:59:59.000&owner_id=7");
}

TEST_F(StatementListModelTest, OverdueRequestsUseNeitherFilterNorSort)
{
    server.onJson("GET", "report/statement/expire_list", ok(Json::array()));
    server.onJson("GET", "report/statement/expire_list/sum", ok());
    server.onJson("GET", "report/statement/expire_bill", ok(Json::array({{{"id", 1}}})));
    QCoro::waitFor(StatementListModel::loadExpireSum());
    QCoro::waitFor(StatementListModel::loadExpireList(30, 1, 20, {.search = "", .gridSortField = "debt"}));
    const auto bills = QCoro::waitFor(StatementListModel::loadExpireBill(std::nullopt, 1, 20, 5));
    EXPECT_EQ(bills.size(), 1);
    EXPECT_EQ(onlyQueryTo(server, "report/statement/expire_list/sum"), "");
    EXPECT_EQ(onlyQueryTo(server, "report/statement/expire_list"), "page=1&page_size=20&expire_days=30");
    EXPECT_EQ(onlyQueryTo(server, "report/statement/expire_bill"), "page=1&page_size=20&tp_id=5");
}

} // namespace
