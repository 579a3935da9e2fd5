/*
 * Checks how the customer and supplier list models turn sort, filter and arguments into query
 * strings, how the filter is stored and read back, and how partners are deleted. A model reads its
 * remembered sort from Prefs when it is constructed, so a test writes the preference first and
 * builds the model afterwards. The customer query is covered by a table of cases that state the
 * expected text after the page keys. Preferences and Firm::data outlive a single model, which is
 * why the fixture removes the stored keys on both sides of a test.
 */
#include "model/cust_list_model.h"
#include "model/supplier_list_model.h"
#include "model/tp_model.h"
#include "partner_fixture.h"

#include "util/prefs.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

QDateTime day(int y, int m, int d)
{
    return QDateTime(QDate(y, m, d), QTime(0, 0));
}

class CustListModelTest : public PartnerFixture
{
protected:
    void SetUp() override
    {
        PartnerFixture::SetUp();
        // A sort left over in Prefs would replace the default desc=create_time that most expected
        // queries start with.
        Prefs::getInstance().remove(QStringLiteral("custListQuery"));
        Prefs::getInstance().remove(QStringLiteral("splListQuery"));
        server.onJson("GET", "base/customer/list",
                      list(Json::array({Json{{"id", 7}, {"name", "甲"}}, Json{{"id", 8}, {"name", "乙"}}})));
        server.onJson("GET", "base/supplier/list", list(Json::array({Json{{"id", 3}, {"name", "丙"}}})));
        server.onJson("DELETE", "base/tp/list", ok());
    }
    void TearDown() override
    {
        Prefs::getInstance().remove(QStringLiteral("custListQuery"));
        Prefs::getInstance().remove(QStringLiteral("splListQuery"));
        PartnerFixture::TearDown();
    }
};

// One row of the query table: filter edits the drawer data before the load, args and search go to
// the call, and query is the exact text expected after the page keys.
struct QueryCase
{
    const char *name;
    std::function<void(CustomerListDrawerData &)> filter;
    CustListArgs args;
    QString search;
    const char *query; // after "page=1&page_size=20&"
};

// googletest finds this overload by its name and prints the case name in failure messages instead
// of the bytes of the struct.
void PrintTo(const QueryCase &c, std::ostream *os)
{
    *os << c.name;
}

class CustomerQuery : public CustListModelTest, public ::testing::WithParamInterface<QueryCase>
{
};

TEST_P(CustomerQuery, HoldsExactlyTheKeysInOrder)
{
    const QueryCase &c = GetParam();
    CustListModel model;
    // Cases without a filter leave the std::function empty, and calling an empty one throws.
    if (c.filter)
        c.filter(model.drawerData);
    const QList<CustomerData> rows =
        QCoro::waitFor(model.loadCustomerList(1, 20, c.search, c.args)).value_or(QList<CustomerData>{});
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[1].name, QStringLiteral("乙"));
    ASSERT_EQ(sent().size(), 1);
    EXPECT_EQ(sent()[0], QStringLiteral("GET base/customer/list page=1&page_size=20&") + QString::fromUtf8(c.query));
    // Pairs are one more than the separators: page, page_size and desc give two '&' and a size of
    // 3. This works because no value in the table contains '&'.
    EXPECT_EQ(model.query.size(), qsizetype(sent()[0].count('&') + 1));
}

// The arguments are, in order, grid direction, grid field, label id and status. A grid sort
// replaces the default only when direction and field are both given: {nullopt, "name"} keeps
// desc=create_time, {true, "debt"} gives asc=debt. A label id of 0 adds no key.
const QueryCase kQueryCases[] = {
    {"Defaults", {}, {}, {}, "desc=create_time"},
    {"GridSortNeedsBothValues", {}, CustListArgs{std::nullopt, QStringLiteral("name"), {}, {}}, {}, "desc=create_time"},
    {"GridSortAscending", {}, CustListArgs{true, QStringLiteral("debt"), {}, {}}, {}, "asc=debt"},
    {"LabelZeroAndEmptySearchAddNothing", {}, CustListArgs{{}, {}, 0, {}}, {}, "desc=create_time"},
    {"LabelAndSearch", {}, CustListArgs{{}, {}, 9, {}}, QStringLiteral("张"), "desc=create_time&label_id=9&q=张"},
    {"BoundsGoAsTypedInQueryOrder",
     [](CustomerListDrawerData &d) {
         // Set in a different order from the query on purpose of the check: min_debt comes out
         // first and max_recent_days last. The bounds travel as text, so "1.50" keeps its zero.
         d.maxRecentDays = "30";
         d.minDebt = "1.50";
         d.minBillCount = "2";
         d.maxDiscount = "0.9";
     },
     {}, {}, "desc=create_time&min_debt=1.50&max_discount=0.9&min_bill_count=2&max_recent_days=30"},
    {"FilterStatusAllSendsNone", [](CustomerListDrawerData &d) { d.status = 2; }, {}, {}, "desc=create_time"},
    {"FilterStatusStopped", [](CustomerListDrawerData &d) { d.status = 0; }, {}, {}, "desc=create_time&status=0"},
    {"ArgumentStatusReplacesFilterStatus",
     [](CustomerListDrawerData &d) {
         // The filter says 0 and the argument 1; one status key with the value 1 is sent, and the
         // other filter keys stay in place.
         d.status = 0;
         d.levelList = {2};
     },
     CustListArgs{{}, {}, {}, 1}, {}, "desc=create_time&status=1&level_list=2"},
    {"ArgumentStatusWithoutFilterStatus", {}, CustListArgs{{}, {}, {}, 1}, {}, "desc=create_time&status=1"},
    {"LevelsThenLabelsJoined",
     [](CustomerListDrawerData &d) {
         // Levels come before labels in the query, whichever was set first, and ids are joined
         // with commas under one key.
         d.labelList = {3, 5};
         d.levelList = {1, 2};
     },
     {}, {}, "desc=create_time&level_list=1,2&label_list=3,5"},
    {"CreationDatesWithYearBirthdaysWithout",
     [](CustomerListDrawerData &d) {
         // The same kind of value is written in two ways: a creation date as 2024-01-02, a
         // birthday as 03-04 with its year 1990 dropped.
         d.begDate = day(2024, 1, 2);
         d.endBirthday = day(1990, 12, 31);
         d.begBirthday = day(1990, 3, 4);
     },
     {}, {}, "desc=create_time&min_date=2024-01-02&min_birthday=03-04&max_birthday=12-31"},
};

// The names become part of the googletest test names, so they have to be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Cases, CustomerQuery, ::testing::ValuesIn(kQueryCases),
                         [](const ::testing::TestParamInfo<QueryCase> &i) { return std::string(i.param.name); });

TEST_F(CustListModelTest, RememberedSortIsReadOnceAndBadOnesGiveTheDefault)
{
    Prefs::getInstance().putObject(QStringLiteral("custListQuery"), Json{{"sort_index", 7}, {"sort_asc", true}});
    CustListModel model;
    EXPECT_EQ(model.sortIndex, 7);
    EXPECT_TRUE(model.sortAsc);
    ASSERT_EQ(model.sortList.size(), 8);
    EXPECT_EQ(model.sortList[2].tips, QStringLiteral("据最近一次成时间排序, 可发现客户流失趋势"));
    (void)QCoro::waitFor(model.loadCustomerList(2, 50, {}));
    // No grid sort is passed, so the remembered choice decides: option 7, ascending, gives
    // asc=name.
    EXPECT_EQ(sent().last(), QStringLiteral("GET base/customer/list page=2&page_size=50&asc=name"));

    // An index outside the options would name no sort key; a mistyped direction is dropped.
    Prefs::getInstance().putObject(QStringLiteral("custListQuery"), Json{{"sort_index", 8}, {"sort_asc", "yes"}});
    CustListModel other;
    // With eight options the valid indexes are 0 to 7, so 8 is the first one that falls back to 0.
    EXPECT_EQ(other.sortIndex, 0);
    EXPECT_FALSE(other.sortAsc);

    // A stored sort without a direction keeps its index and reads as descending.
    Prefs::getInstance().putObject(QStringLiteral("splListQuery"), Json{{"sort_index", 4}});
    SupplierListModel suppliers;
    EXPECT_EQ(suppliers.sortIndex, 4);
    EXPECT_FALSE(suppliers.sortAsc);
    EXPECT_EQ(suppliers.sortList[4].key, QStringLiteral("bill_count"));
}

TEST_F(CustListModelTest, FilterRoundTripsAndBadStoredFiltersAreDropped)
{
    CustomerListDrawerData d;
    d.minDebt = "1";
    d.maxTotal = "99.5";
    d.status = 0;
    d.labelList = {3, 5};
    d.levelList = {2};
    // The time of day is there to be lost: toJson writes the day, so 13:14 comes back as midnight.
    d.begDate = QDateTime(QDate(2024, 5, 6), QTime(13, 14));
    d.endBirthday = day(1990, 7, 8);
    const Json j = d.toJson();
    // Bounds and dates that are not set are written as empty strings, not left out. Reading
    // depends on it, since a missing bound makes fromJson fail below.
    EXPECT_EQ(writeJsonText(j),
              R"({"min_debt":"1","max_debt":"","min_total":"","max_total":"99.5","min_bill_count":"","max_bill_count":"",)"
              R"("min_recent_days":"","max_recent_days":"","min_discount":"","max_discount":"","status":0,)"
              R"("label_list":[3,5],"level_list":[2],"beg_date":"2024-05-06","end_date":"","beg_birthday":"",)"
              R"("end_birthday":"1990-07-08"})");
    const auto back = CustomerListDrawerData::fromJson(j);
    ASSERT_TRUE(back.ok()) << back.error().message.toStdString();
    EXPECT_EQ(back->minDebt, "1");
    EXPECT_EQ(back->maxTotal, "99.5");
    EXPECT_EQ(back->status, 0);
    EXPECT_EQ(back->labelList, (QList<qint64>{3, 5}));
    EXPECT_EQ(back->begDate, day(2024, 5, 6)); // day precision
    EXPECT_EQ(back->endDate, std::nullopt);
    EXPECT_EQ(back->endBirthday, day(1990, 7, 8));

    Json noStatus = j;
    noStatus.erase("status");
    // Status may be missing, unlike the bounds. It then reads as 2, the value for which the query
    // sends no status.
    EXPECT_EQ(CustomerListDrawerData::fromJson(noStatus)->status, 2);
    Json iso = j;
    iso["end_date"] = "2024-06-01T08:00:00";
    // A stored text with a time of day is accepted as well, and here the time is kept.
    EXPECT_EQ(CustomerListDrawerData::fromJson(iso)->endDate, QDateTime(QDate(2024, 6, 1), QTime(8, 0)));

    for (const char *bad : {"missing bound", "bound number", "label text", "bad date"}) {
        // A fresh copy per pass, so that a rejection comes from the one fault put in and not from
        // an earlier one.
        Json b = j;
        const std::string which = bad;
        if (which == "missing bound")
            b.erase("min_debt");
        else if (which == "bound number")
            b["max_debt"] = 5;
        else if (which == "label text")
            b["label_list"] = Json::array({"3"});
        else
            b["beg_date"] = "06/05/2024";
        EXPECT_FALSE(CustomerListDrawerData::fromJson(b).ok()) << bad;
    }
}

TEST_F(CustListModelTest, DeletingNeedsTheRightAndIds)
{
    // Customers and suppliers are deleted alike; deleting nothing sends nothing.
    EXPECT_FALSE(QCoro::waitFor(TpModel::deleteTpList({})));
    // An empty id list is refused before the server is reached.
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_TRUE(QCoro::waitFor(TpModel::deleteTpList({4, 5})));
    EXPECT_EQ(sent(), QStringList{R"(DELETE base/tp/list {"id_list":[4,5]})"});

    // The right is looked up in the static Firm::data, so it stays withdrawn for all calls until
    // it is set back below.
    Firm::data.modifyTp = false;
    server.clearRequests();
    EXPECT_FALSE(QCoro::waitFor(TpModel::deleteTpList({4})));
    EXPECT_FALSE(QCoro::waitFor(TpModel::deleteTpList({})));
    EXPECT_TRUE(sent().isEmpty());
    // Both calls without the right give a toast, also the one with no ids, so the right is checked
    // before the list. The empty call at the start, made with the right, added none.
    ASSERT_EQ(ui->toasts.size(), 2);
    EXPECT_EQ(ui->toasts[1].message, QStringLiteral("你没有权限删除往来单位"));

    // A refused delete is false, with the client's toast.
    Firm::data.modifyTp = true;
    server.onJson("DELETE", "base/tp/list", Json{{"retCode", -1}, {"msg", "有单据"}});
    EXPECT_FALSE(QCoro::waitFor(TpModel::deleteTpList({4})));
    EXPECT_EQ(ui->toasts.last().message, QStringLiteral("有单据"));
    EXPECT_EQ(ui->toasts.last().durationMs, 8000);
}

TEST_F(CustListModelTest, SupplierQueryKeepsItsPageSizeAndSendsAnEmptySearch)
{
    SupplierListModel model;
    SupplierListArgs first;
    first.pageSize = 50;
    // A search text that is set but empty sends "q=", while the second request leaves searchStr
    // unset and has no q at all.
    first.searchStr = QString();
    first.labelId = 0;
    const QList<SupplierData> rows = QCoro::waitFor(model.loadList(1, first)).value_or(QList<SupplierData>{});
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].name, QStringLiteral("丙"));
    SupplierListArgs second;
    second.id = 3;
    second.labelId = 6;
    second.gridSortAsc = false;
    second.gridSortField = QStringLiteral("total");
    (void)QCoro::waitFor(model.loadList(2, second));
    // The second call names no page size and still sends 50, which the model kept from the first.
    // Label id 0 adds no key, 6 does, and a grid direction of false gives desc=total.
    EXPECT_EQ(sent(), (QStringList{"GET base/supplier/list page=1&page_size=50&q=&desc=create_time",
                                   "GET base/supplier/list page=2&page_size=50&desc=total&id=3&label_id=6"}));
    EXPECT_EQ(model.pageSize, 50);

    // A failed page is none after the client's toast.
    server.onJson("GET", "base/supplier/list", Json{{"retCode", -3}, {"msg", "忙"}});
    // A failed load gives no value, which a caller can tell from a page with no rows.
    EXPECT_FALSE(QCoro::waitFor(model.loadList(1)).has_value());
    EXPECT_EQ(ui->toasts.last().message, QStringLiteral("忙"));
}

} // namespace
