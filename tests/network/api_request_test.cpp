/*
 * Checks the helpers that take the payload out of an ApiAnswer, so that callers need not look at
 * the ok flag or at how a record declares its data. The typed tests wrap entities with answerOf()
 * and try them accepted, refused and without data. The untyped ones run a table of Json answers
 * through one parameterised test. In all of them data counts only in an accepted answer, and a
 * refusal gives up its object through refusalObject alone.
 */
#include "network/api_request.h"

#include "entity/base/id_entity.h"
#include "entity/base/id_list_entity.h"
#include "entity/bill/tp_recent_goods_entity.h"
#include "entity/mall/share_list_entity.h"
#include "entity/report/goods_tp_count_entity.h"

#include <gtest/gtest.h>

namespace {

// Passing nullopt as data stands for an answer whose body could not be read, which is not the same
// as an entity with an empty data member.
template <class E> ApiAnswer<E> answerOf(bool ok, std::optional<E> data)
{
    ApiAnswer<E> a;
    a.ok = ok;
    a.code = ok ? 0 : -1;
    a.data = std::move(data);
    return a;
}

// The list readers see one list whatever optionality the record declares for it, and only in
// an accepted answer.
template <class E, class Row> void expectListRead(const char *kind, const Row &row)
{
    SCOPED_TRACE(kind);
    E filled;
    // The assignment compiles for a plain list as well as an optional one, so one template serves
    // every declaration.
    filled.data = QList<Row>{row, row};
    EXPECT_EQ(dataList(answerOf<E>(true, filled)).size(), 2);
    EXPECT_TRUE(dataList(answerOf<E>(false, filled)).isEmpty()) << "a refusal's list is no result";
    EXPECT_TRUE(dataList(answerOf<E>(true, E{})).isEmpty());
    EXPECT_TRUE(dataList(answerOf<E>(true, std::nullopt)).isEmpty()) << "an unreadable answer carries nothing";
}

} // namespace

TEST(ApiAnswerReaders, ListsOfEveryDeclaredKind)
{
    expectListRead<IdListEntity>("optional list", qint64(7));
    expectListRead<ShareListEntity>("required list", ShareListData{});
    expectListRead<TpRecentGoodsEntity>("plain list", TpRecentGoodsData{});
}

TEST(ApiAnswerReaders, RecordsOfEveryDeclaredKind)
{
    IdEntity id;
    IdData idData;
    idData.id = 42;
    id.data = idData;
    // Asserted first because the next line dereferences the result.
    ASSERT_TRUE(dataRecord(answerOf<IdEntity>(true, id)));
    EXPECT_EQ(dataRecord(answerOf<IdEntity>(true, id))->id.optional(), 42);
    // The record is filled here, so only the refused flag can make it disappear.
    EXPECT_FALSE(dataRecord(answerOf<IdEntity>(false, id)));
    EXPECT_FALSE(dataRecord(answerOf<IdEntity>(true, IdEntity{})));

    GoodsTpCountEntity count;
    GoodsTpCountData countData;
    countData.count = 3;
    count.data = countData;
    ASSERT_TRUE(dataRecord(answerOf<GoodsTpCountEntity>(true, count)));
    EXPECT_EQ(dataRecord(answerOf<GoodsTpCountEntity>(true, count))->count, 3);
    EXPECT_FALSE(dataRecord(answerOf<GoodsTpCountEntity>(false, count)));
    EXPECT_FALSE(dataRecord(answerOf<GoodsTpCountEntity>(true, GoodsTpCountEntity{})));
}

// One row of the table: the answer to wrap, then what each reader must return for it.
struct PlainCase
{
    const char *name;
    bool ok;
    std::optional<Json> answer;
    // nullopt means there is no data member to read, while Json(nullptr) means the member is there
    // and null.
    std::optional<Json> value;  // dataValue
    std::optional<Json> object; // dataObject
    qsizetype rows;             // dataRows
    // Not optional: an empty object stands for a refusal that carries none.
    Json refusal;               // refusalObject
};

class PlainAnswerReaders : public ::testing::TestWithParam<PlainCase>
{
};

TEST_P(PlainAnswerReaders, ReadTheDataMember)
{
    const PlainCase &c = GetParam();
    ApiAnswer<Json> a;
    a.ok = c.ok;
    a.data = c.answer;
    EXPECT_EQ(dataValue(a), c.value);
    EXPECT_EQ(dataObject(a), c.object);
    EXPECT_EQ(dataRows(a).size(), c.rows);
    EXPECT_EQ(refusalObject(a), c.refusal);
}

const Json kObject{{"id", 5}};
// The last entry is a number on purpose: dataRows must count it too, hence 3 rows in the "list"
// case.
const Json kRows = Json::array({Json{{"id", 1}}, Json{{"id", 2}}, 3});

// "null" and "absent" differ in dataValue alone. Of the two refusals, the one with a list gives an
// empty refusal object, as only an object is passed on. The lambda turns each name into part of
// the test's name, so names must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlainAnswerReaders,
    ::testing::Values(
        PlainCase{"object", true, Json{{"retCode", 0}, {"data", kObject}}, kObject, kObject, 0, Json::object()},
        PlainCase{"list", true, Json{{"retCode", 0}, {"data", kRows}}, kRows, std::nullopt, 3, Json::object()},
        PlainCase{"number", true, Json{{"retCode", 0}, {"data", 9}}, Json(9), std::nullopt, 0, Json::object()},
        PlainCase{"null", true, Json{{"retCode", 0}, {"data", nullptr}}, Json(nullptr), std::nullopt, 0,
                  Json::object()},
        PlainCase{"absent", true, Json{{"retCode", 0}}, std::nullopt, std::nullopt, 0, Json::object()},
        PlainCase{"failed", false, std::nullopt, std::nullopt, std::nullopt, 0, Json::object()},
        PlainCase{"refusedWithObject", false, Json{{"retCode", -1}, {"data", kObject}}, std::nullopt, std::nullopt, 0,
                  kObject},
        PlainCase{"refusedWithList", false, Json{{"retCode", -1}, {"data", kRows}}, std::nullopt, std::nullopt, 0,
                  Json::object()}),
    [](const auto &info) { return std::string(info.param.name); });
