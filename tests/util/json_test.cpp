#include "util/json.h"

#include "util/qstring_print.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace {

struct TextCase
{
    const char *name;
    Json value;
    const char *text;
};

void PrintTo(const TextCase &c, std::ostream *os)
{
    *os << c.name;
}

class JsonTextForms : public ::testing::TestWithParam<TextCase>
{
};

// The forms the server reads: plain decimals without an exponent, reals kept apart from integers.
TEST_P(JsonTextForms, WritesTheWireForm)
{
    EXPECT_EQ(writeJsonText(GetParam().value), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Values, JsonTextForms,
    ::testing::Values(TextCase{"SmallRealInPlainDigits", 0.00001, "0.00001"},
                      TextCase{"LargeRealInPlainDigits", 123456789012345.5, "123456789012345.5"},
                      TextCase{"LargeWholeRealInPlainDigits", 1e20, "100000000000000000000.0"},
                      TextCase{"WholeRealKeepsItsPoint", 3.0, "3.0"},
                      TextCase{"NegativeWholeReal", -120.0, "-120.0"},
                      TextCase{"IntegerHasNoPoint", Json(std::int64_t(3)), "3"},
                      TextCase{"LargestInteger", Json(std::int64_t(9223372036854775807)), "9223372036854775807"},
                      TextCase{"NotANumberIsNull", Json(std::nan("")), "null"},
                      TextCase{"NonAsciiTextAsUtf8", Json("货品“甲” é"), "\"货品“甲” é\""},
                      TextCase{"ControlCharactersEscaped", Json("a\tb\x01"), "\"a\\tb\\u0001\""},
                      TextCase{"NestedInOrder", Json{{"z", Json::array({0.5, nullptr})}, {"a", false}},
                               R"({"z":[0.5,null],"a":false})"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(JsonTextTest, WritesProgramForms)
{
    Json v = Json::object();
    v["a"] = 3.0;
    v["b"] = nullptr;
    v["c"] = "q\"\\\n/é";
    v["d"] = Json::array({1, 0.00001, true});
    EXPECT_EQ(writeJsonText(v), "{\"a\":3.0,\"b\":null,\"c\":\"q\\\"\\\\\\n/é\",\"d\":[1,0.00001,true]}");
}

struct Line
{
    qint64 id = 0;
    Json toJson() const { return Json{{"id", id}}; }
};

TEST(JsonOfTest, ConvertsTextsOptionalsAndListsInOneExpression)
{
    EXPECT_EQ(writeJsonText(jsonOf(QList<qint64>{4, 5, 6})), "[4,5,6]");
    EXPECT_EQ(writeJsonText(jsonOf(QList<qint64>{})), "[]");
    EXPECT_EQ(writeJsonText(jsonOf(QStringList{QStringLiteral("甲"), QString()})), R"(["甲",""])");
    EXPECT_EQ(writeJsonText(jsonOf(std::optional<qint64>())), "null");
    EXPECT_EQ(writeJsonText(jsonOf(std::optional<QString>(QStringLiteral("é")))), "\"é\"");
    EXPECT_EQ(writeJsonText(jsonOf(QList<std::optional<double>>{1.5, std::nullopt, 2.0})), "[1.5,null,2.0]");
    EXPECT_EQ(writeJsonText(jsonOf(QList<Line>{{7}, {8}})), R"([{"id":7},{"id":8}])");
    EXPECT_EQ(writeJsonText(jsonOf(std::optional<Line>(Line{9}))), R"({"id":9})");
    // A whole real stays a real and a truth value stays one: the server tells them apart.
    EXPECT_EQ(writeJsonText(jsonOf(2.0)), "2.0");
    EXPECT_EQ(writeJsonText(jsonOf(true)), "true");
    EXPECT_EQ(writeJsonText(jsonOf(QDateTime(QDate(2024, 3, 1), QTime(8, 30, 0, 5), Qt::UTC))),
              "\"2024-03-01T08:30:00.005Z\"");
}

TEST(JsonValueTextTest, TextsAsTheyAreOtherValuesAsJsonText)
{
    const Json row{{"text", "杯"},
                   {"none", nullptr},
                   {"real", 0.00001},
                   {"whole", 2.0},
                   {"int", 12},
                   {"flag", true},
                   {"ids", Json::array({1, "x"})},
                   {"map", Json{{"a", 1.5}}}};
    const std::pair<const char *, const char *> expected[] = {
        {"text", "杯"},   {"none", ""},          {"real", "0.00001"},     {"whole", "2.0"}, {"int", "12"},
        {"flag", "true"}, {"ids", R"([1,"x"])"}, {"map", R"({"a":1.5})"}, {"missing", ""},
    };
    for (const auto &[key, text] : expected) {
        SCOPED_TRACE(key);
        EXPECT_EQ(jsonMemberText(row, key), QString::fromUtf8(text));
        if (row.contains(key))
            EXPECT_EQ(jsonValueText(row[key]), QString::fromUtf8(text));
    }
    EXPECT_EQ(jsonMemberText(Json::array({1}), "0"), QString());
    EXPECT_EQ(jsonMemberText(Json("text"), "text"), QString());
}

TEST(QueryTimeTest, LocalTimeWithMillisecondsAndNoZone)
{
    const QDateTime local(QDate(2024, 3, 1), QTime(8, 30, 0, 5));
    EXPECT_EQ(queryTime(local), "2024-03-01 08:30:00.005");
    EXPECT_EQ(queryTime(QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59))), "2024-12-31 23:59:59.000");
    // One instant gives one text whatever zone the value was made in.
    const QDateTime utc = local.toUTC();
    EXPECT_EQ(queryTime(utc), queryTime(local));

    EXPECT_EQ(queryTime(std::optional<QDateTime>(local)), "2024-03-01 08:30:00.005");
    EXPECT_TRUE(queryTime(std::optional<QDateTime>()).is_null());
    EXPECT_TRUE(queryTime(std::optional<QDateTime>(QDateTime())).is_null());
}

TEST(AddSortTest, AddsTheKeyUnderItsDirectionOnlyWhenBothAreKnown)
{
    struct SortCase
    {
        std::optional<bool> ascending;
        std::optional<QString> key;
        const char *query;
    };
    const SortCase cases[] = {
        {true, QStringLiteral("name"), R"({"page":1,"asc":"name"})"},
        {false, QStringLiteral("create_time"), R"({"page":1,"desc":"create_time"})"},
        {false, QString(), R"({"page":1,"desc":""})"},
        {std::nullopt, QStringLiteral("name"), R"({"page":1})"},
        {true, std::nullopt, R"({"page":1})"},
    };
    for (const SortCase &c : cases) {
        SCOPED_TRACE(c.query);
        Json query{{"page", 1}};
        addSort(query, c.ascending, c.key);
        EXPECT_EQ(writeJsonText(query), c.query);
    }
}

} // namespace
