#include "model/report_query_support.h"
#include "model/statement_list_model.h"
#include "util/firm_config_scope.h"
#include "util/prefs.h"
#include "util/time_utils.h"

#include <gtest/gtest.h>

namespace {

class StatementListModelTest : public HttpFixture
{
protected:
    void SetUp() override
    {
        HttpFixture::SetUp();
        // The models below pick up this preference as they are built, so a value left by another
        // test would change their first sort.
        Prefs::getInstance().remove(QStringLiteral("statementQuery"));
        // One row is enough: listQuery expects exactly one back, which shows that the reply was
        // parsed as well as requested.
        server.onJson("GET", "report/statement/list", ok(Json::array({{{"id", 3}, {"name", "A"}, {"debt", 2.5}}})));
        server.onJson("GET", "report/statement/list/sum", ok({{"debt", 2.5}}));
    }
    void TearDown() override
    {
        Prefs::getInstance().remove(QStringLiteral("statementQuery"));
        HttpFixture::TearDown();
    }

    // Loads page 1 with 20 rows for tp_type 1. Clearing first matters because onlyQueryTo fails
    // unless exactly one request to the path is on record, so a test can call this several times
    // in a row.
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
    // Picking another sort starts it descending, and picking the same one again flips the
    // direction: the first call gives desc=debt, the second asc=debt.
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
    // The grid sort by name was neither kept in the model nor turned into a new choice: index 1,
    // ascending, still stands.
    EXPECT_EQ(next.sortTypeIndex(), 1);
    EXPECT_TRUE(next.sortAsc);
}

TEST_F(StatementListModelTest, RememberedChoiceOutsideTheTableFallsBackToTheDefault)
{
    // Index 9 is not in the sort table, so the stored direction is dropped along with it: sort_asc
    // is true here, yet the model starts descending.
    Prefs::getInstance().putObject(QStringLiteral("statementQuery"), Json{{"sort_index", 9}, {"sort_asc", true}});
    StatementListModel model;
    EXPECT_EQ(model.sortTypeIndex(), 0);
    EXPECT_FALSE(model.sortAsc);
    // Index 2 is valid and is kept, while "yes" is not a boolean and reads as false. A bad
    // direction does not discard a good index.
    Prefs::getInstance().putObject(QStringLiteral("statementQuery"), Json{{"sort_index", 2}, {"sort_asc", "yes"}});
    StatementListModel other;
    EXPECT_EQ(other.sortTypeIndex(), 2);
    EXPECT_FALSE(other.sortAsc);
}

TEST_F(StatementListModelTest, LastSearchIsSentAgainUntilClearedAndTheFilterKeysFollowIt)
{
    StatementListModel model;
    EXPECT_EQ(listQuery(model, {.search = "abc"}), "page=1&page_size=20&tp_type=1&q=abc&desc=recent_time");
    // No search is given here, so the model sends the "abc" it kept from the call before.
    EXPECT_EQ(listQuery(model), "page=1&page_size=20&tp_type=1&q=abc&desc=recent_time");
    EXPECT_EQ(listQuery(model, {.search = ""}), "page=1&page_size=20&tp_type=1&desc=recent_time");

    TpDrawerData &d = *model.drawerData;
    // Fields left unset, such as the highest debt or the end date, add no key to the query below.
    // A status of 0 is a real choice and is sent, the levels keep the order they were given in,
    // and the owner goes out as its id alone.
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
    // The sort field is passed on purpose: the expected query holds the paging and expire_days=30
    // but no desc=debt.
    QCoro::waitFor(StatementListModel::loadExpireList(30, 1, 20, {.search = "", .gridSortField = "debt"}));
    // Without a number of days expire_days is left out, and the last argument becomes tp_id.
    const auto bills = QCoro::waitFor(StatementListModel::loadExpireBill(std::nullopt, 1, 20, 5));
    EXPECT_EQ(bills.size(), 1);
    EXPECT_EQ(onlyQueryTo(server, "report/statement/expire_list/sum"), "");
    EXPECT_EQ(onlyQueryTo(server, "report/statement/expire_list"), "page=1&page_size=20&expire_days=30");
    EXPECT_EQ(onlyQueryTo(server, "report/statement/expire_bill"), "page=1&page_size=20&tp_id=5");
}

// The remembered form keeps its key order and date-only texts; a "to" date reads back at the end
// of its day. A value missing "level_list", or with text in it, is refused whole.
TEST_F(StatementListModelTest, FilterRecordRoundTripsAndIsReadAllOrNothing)
{
    FirmConfigValues v;
    v.dateFormat = QStringLiteral("dd/MM/yyyy");
    v.timeFormat = QStringLiteral("HH:mm");
    // The record's dates are written and read in the firm's date format, so this scope has to
    // cover both toJson and fromJson.
    const FirmConfigScope config(v);
    TpDrawerData d;
    d.minDebt = "5";
    d.status = 1;
    d.levelList = {3, 9};
    d.begDate = QDateTime(QDate(2026, 5, 1), QTime(0, 0));
    d.endDate = QDateTime(QDate(2026, 5, 31), QTime(23, 59, 59));
    d.billEndDate = QDateTime(QDate(2026, 6, 2), QTime(23, 59, 59));
    OwnerData owner;
    owner.id = 7;
    owner.name = QStringLiteral("张三");
    d.owner = owner;
    const Json json = d.toJson();
    // Collects the keys in iteration order, so the check below covers their order too. Values
    // never set here, such as max_debt and shop_data, still have their keys.
    std::vector<std::string> keys;
    for (auto it = json.begin(); it != json.end(); ++it)
        keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"min_debt", "max_debt", "status", "level_list", "beg_date", "end_date",
                                              "bill_beg_date", "bill_end_date", "warehouse", "shop_data", "owner"}));
    EXPECT_EQ(json["end_date"], "31/05/2026");
    EXPECT_EQ(json["bill_beg_date"], "");
    EXPECT_TRUE(json["warehouse"].is_null());

    auto read = TpDrawerData::fromJson(json);
    ASSERT_TRUE(read.ok());
    const TpDrawerData &r = read.value();
    EXPECT_EQ(r.minDebt, QStringLiteral("5"));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.levelList, (QList<qint64>{3, 9}));
    EXPECT_EQ(r.begDate, d.begDate);
    EXPECT_EQ(r.endDate, d.endDate);
    EXPECT_EQ(r.billEndDate, d.billEndDate);
    EXPECT_FALSE(r.billBegDate);
    ASSERT_TRUE(r.owner);
    EXPECT_EQ(r.owner->id, 7);
    EXPECT_EQ(r.toJson(), json);

    // Each variant is a copy of the good record with a single change, so a refusal can only come
    // from that change.
    Json noLevels = json;
    noLevels.erase("level_list");
    Json textLevel = json;
    textLevel["level_list"] = Json::array({3, "9"});
    Json textStatus = json;
    textStatus["status"] = "1";
    Json nullStatus = json;
    nullStatus["status"] = nullptr;
    EXPECT_FALSE(TpDrawerData::fromJson(noLevels).ok());
    EXPECT_FALSE(TpDrawerData::fromJson(textLevel).ok());
    EXPECT_FALSE(TpDrawerData::fromJson(textStatus).ok());
    // Null is the one odd status that is accepted: it reads as 2, while the text "1" is refused.
    ASSERT_TRUE(TpDrawerData::fromJson(nullStatus).ok());
    EXPECT_EQ(TpDrawerData::fromJson(nullStatus).value().status, 2);
}

} // namespace
