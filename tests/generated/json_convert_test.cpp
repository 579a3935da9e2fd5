/*
 * Checks the conversion of single JSON values and of records against written expectations, and the
 * debug lines that go with them. A table of coercions runs each input through the tree dispatcher
 * and then through the byte reader, which must give the same value and the same lines. The
 * dispatcher tests after it cover records, lists and the registry of rows. Throughout, the tests
 * tell apart a result that is absent in silence, one that is absent with a line, and an error
 * handed to the caller. Captured lines pile up, so a capture is cleared or made anew before the
 * next count.
 */
#include "generated/json/base/json_byte_reader.h"
#include "generated/json/base/json_convert.h"

#include "debug_capture.h"
#include "entity/base/id_list_entity.h"
#include "entity/base/user_entity.h"

#include <gtest/gtest.h>

namespace {

// One request of the coercion table: the target's request name, the decoded input, the expected
// result written as JSON ("absent" for none) and whether a debug line is expected.
struct Coercion
{
    // Becomes the last part of the test's name, so it must be unique in the table and hold nothing
    // but letters and digits.
    const char *name;
    // Picks the C++ type in both convert functions and is also the name expected in the debug
    // line, asT<int> for a qint64.
    const char *target;
    const char *input;
    // JSON text, so an expected text carries its own quotes: R"("12")" is the text 12, while "12"
    // is the number. The bare word absent is no JSON and is told apart before parsing.
    const char *expected;
    // True asks for exactly one asT< line from each reader, false for none.
    bool debugLine;
};

// Found by GoogleTest through its name and used to show the parameter when a test fails.
void PrintTo(const Coercion &c, std::ostream *os) { *os << c.target << " from " << c.input; }

// Turns the typed result back into Json so that one table can hold expectations for all targets.
// An absent result becomes the text "absent", so no row may expect that very text as a converted
// value.
Json convertTo(const std::string &target, const Json &input)
{
    const JsonConvert &jc = jsonConvert();
    auto wrap = [](const auto &v) { return v ? jsonOf(*v) : Json("absent"); };
    if (target == "int")
        return wrap(jc.convert<qint64>(input));
    if (target == "double")
        return wrap(jc.convert<double>(input));
    if (target == "String")
        return wrap(jc.convert<QString>(input));
    if (target == "bool")
        return wrap(jc.convert<bool>(input));
    if (target == "Map")
        return wrap(jc.convert<Json>(input));
    if (target == "DateTime") {
        // Dates are written out as ISO text by hand, down to the second, to compare with the
        // table: 2024-01-02 comes back as 2024-01-02T00:00:00.
        auto d = jc.convert<QDateTime>(input);
        return d ? Json(d->toString(Qt::ISODate).toStdString()) : Json("absent");
    }
    // A misspelt target in the table ends up here and fails the test, instead of comparing two
    // nulls as equal.
    ADD_FAILURE() << "unknown target " << target;
    return Json();
}

// The same request through the byte reader, from the input's text.
Json convertBytesTo(const std::string &target, const std::string &text)
{
    // The reader works on the range of the caller's text, which outlives it.
    JsonByteReader in(text.data(), text.data() + text.size());
    in.begin();
    auto wrap = [](const auto &v) { return v ? jsonOf(*v) : Json("absent"); };
    Json out;
    if (target == "int")
        out = wrap(in.convert<qint64>());
    else if (target == "double")
        out = wrap(in.convert<double>());
    else if (target == "String")
        out = wrap(in.convert<QString>());
    else if (target == "bool")
        out = wrap(in.convert<bool>());
    else if (target == "Map")
        out = wrap(in.convert<Json>());
    else if (target == "DateTime") {
        auto d = in.convert<QDateTime>();
        out = d ? Json(d->toString(Qt::ISODate).toStdString()) : Json("absent");
    } else
        ADD_FAILURE() << "unknown target " << target;
    // The branches above store their result instead of returning it, so that end() is reached for
    // each target.
    in.end();
    return out;
}

class CoercionTest : public ::testing::TestWithParam<Coercion>
{};

TEST_P(CoercionTest, ConvertsAsTheTableSays)
{
    const Coercion &c = GetParam();
    DebugCapture capture;
    const Json input = Json::parse(c.input);
    // Compared as plain text first, because Json::parse would throw on the bare word.
    const Json expected = std::string(c.expected) == "absent" ? Json("absent") : Json::parse(c.expected);
    const Json got = convertTo(c.target, input);
    // Reals are compared with a small tolerance, but just when both sides are reals: an absent
    // result is a text, and get<double>() would throw on it. Such a mismatch goes to the plain
    // comparison and is reported there.
    if (expected.is_number_float() && got.is_number_float())
        EXPECT_DOUBLE_EQ(got.get<double>(), expected.get<double>());
    else
        EXPECT_EQ(got, expected) << "got " << got.dump();
    const QStringList lines = capture.linesStartingWith("asT<");
    EXPECT_EQ(lines.size(), c.debugLine ? 1 : 0) << lines.join('\n').toStdString();
    // The count above is an EXPECT, which lets the test go on, so the list may still be empty when
    // a line was due.
    if (c.debugLine && !lines.isEmpty()) {
        EXPECT_TRUE(lines[0].startsWith(QString("asT<%1> ").arg(c.target)));
    }

    // The byte reader converts the text alike, with the same line.
    capture.clear();
    // Gets the table's text as it stands, not a dump of the parsed input, so blanks and spellings
    // such as 12.50 reach the byte reader. The tree's result is the measure here, and the lines
    // must match in wording too. Without the clear() before it the tree's line would still be in
    // the capture.
    const Json fromBytes = convertBytesTo(c.target, c.input);
    EXPECT_EQ(fromBytes, got) << "bytes gave " << fromBytes.dump();
    EXPECT_EQ(capture.linesStartingWith("asT<"), lines);
}

// The value 9223372036854775808 is 2^63, one more than a signed 64-bit integer holds. As an int it
// is therefore absent, as a double it is exact, and as a text it shows the shortest digits that
// give the same double, filled up with zeros: 9223372036854776000.0. A word is absent for int in
// silence but for double with a line, while a list or an object brings a line for the scalar
// targets tested. A bool is nearly never absent: "yes", 2 and 1.0 all give false.
const Coercion kCoercions[] = {
    // integers: whole texts, reals and real texts truncated toward zero; no number is silent
    {"IntFromText", "int", R"("12")", "12", false},
    {"IntFromRealText", "int", R"("12.7")", "12", false},
    {"IntFromReal", "int", "12.7", "12", false},
    {"IntFromNegativeRealText", "int", R"("-3.9")", "-3", false},
    {"IntFromNegativeHalf", "int", R"("-1.5")", "-1", false},
    {"IntFromSmallNegativeReal", "int", "-0.5", "0", false},
    {"IntFromExponentText", "int", R"("1e3")", "1000", false},
    {"IntFromPaddedText", "int", R"(" 7 ")", "7", false},
    {"IntFromSignedText", "int", R"("+8")", "8", false},
    {"IntFromWord", "int", R"("abc")", "absent", false},
    {"IntFromGroupedText", "int", R"("1,000")", "absent", false},
    {"IntFromEmptyText", "int", R"("")", "absent", false},
    {"IntFromBoolean", "int", "true", "absent", false},
    {"IntFromNull", "int", "null", "absent", false},
    {"IntFromUnsignedLiteral", "int", "42", "42", false},
    {"IntFromLargestSigned", "int", "9223372036854775807", "9223372036854775807", false},
    {"IntFromLiteralBeyondSigned", "int", "9223372036854775808", "absent", false},
    {"IntFromTextBeyondRange", "int", R"("99999999999999999999")", "absent", false},
    // reals: integers and texts read as reals; a text that is no number fails with a line
    {"RealFromInteger", "double", "3", "3.0", false},
    {"RealFromText", "double", R"("3")", "3.0", false},
    {"RealFromFractionText", "double", R"("1.5")", "1.5", false},
    {"RealFromLiteralBeyondSigned", "double", "9223372036854775808", "9223372036854775808.0", false},
    {"RealFromWord", "double", R"("abc")", "absent", true},
    {"RealFromBoolean", "double", "false", "absent", true},
    // texts: the program's own shortest real form, never the JSON library's
    {"TextFromInteger", "String", "12", R"("12")", false},
    {"TextFromNegativeInteger", "String", "-12", R"("-12")", false},
    {"TextFromReal", "String", "12.5", R"("12.5")", false},
    {"TextFromWholeReal", "String", "12.0", R"("12.0")", false},
    {"TextFromRealWithTrailingZero", "String", "12.50", R"("12.5")", false},
    {"TextFromSmallReal", "String", "0.00001", R"("0.00001")", false},
    {"TextFromHugeReal", "String", "1e21", R"("1e+21")", false},
    {"TextFromTinyReal", "String", "1e-7", R"("1e-7")", false},
    {"TextFromLiteralBeyondSigned", "String", "9223372036854775808", R"("9223372036854776000.0")", false},
    {"TextFromBoolean", "String", "true", R"("true")", false},
    {"TextFromText", "String", R"("x y")", R"("x y")", false},
    // lists and objects convert to no text, number, boolean or date, with a line
    {"TextFromList", "String", R"([1, "a", [true, 2.0]])", "absent", true},
    {"TextFromObject", "String", R"({"a": 1, "b": "x"})", "absent", true},
    {"TextFromEmptyList", "String", "[]", "absent", true},
    {"IntFromList", "int", "[7]", "absent", true},
    {"IntFromObject", "int", R"({"v": 7})", "absent", true},
    {"RealFromList", "double", "[1.5]", "absent", true},
    {"RealFromObject", "double", "{}", "absent", true},
    {"BoolFromList", "bool", "[true]", "absent", true},
    {"BoolFromObject", "bool", R"({"v": true})", "absent", true},
    {"DateFromObject", "DateTime", R"({"d": "2024-01-02"})", "absent", true},
    // booleans: "1", the integer 1 and exactly "true"
    {"BoolFromOneText", "bool", R"("1")", "true", false},
    {"BoolFromOne", "bool", "1", "true", false},
    {"BoolFromTrueText", "bool", R"("true")", "true", false},
    {"BoolFromTrue", "bool", "true", "true", false},
    {"BoolFromZeroText", "bool", R"("0")", "false", false},
    {"BoolFromZero", "bool", "0", "false", false},
    {"BoolFromTwo", "bool", "2", "false", false},
    {"BoolFromWholeReal", "bool", "1.0", "false", false},
    {"BoolFromCapitalText", "bool", R"("TRUE")", "false", false},
    {"BoolFromTitleText", "bool", R"("True")", "false", false},
    {"BoolFromYes", "bool", R"("yes")", "false", false},
    {"BoolFromEmptyText", "bool", R"("")", "false", false},
    // maps: only a JSON object
    {"MapFromObject", "Map", R"({"k": [1]})", R"({"k": [1]})", false},
    {"MapFromText", "Map", R"("x")", "absent", true},
    {"MapFromList", "Map", "[1]", "absent", true},
    // dates: ISO 8601
    {"DateFromIso", "DateTime", R"("2024-01-02T03:04:05")", R"("2024-01-02T03:04:05")", false},
    {"DateFromIsoWithBlank", "DateTime", R"("2024-01-02 03:04")", R"("2024-01-02T03:04:00")", false},
    {"DateFromDay", "DateTime", R"("2024-01-02")", R"("2024-01-02T00:00:00")", false},
    {"DateFromWord", "DateTime", R"("soon")", "absent", true},
};

INSTANTIATE_TEST_SUITE_P(Dispatcher, CoercionTest, ::testing::ValuesIn(kCoercions),
                         [](const auto &info) { return std::string(info.param.name); });

// A record type that the registry has no row for.
struct NoRowRecord
{
    // The name the dispatcher looks up and prints, both alone and as List<NoRowRecord>.
    static constexpr std::string_view kTypeName = "NoRowRecord";
    // Would give a value if it were called, so the absent results below show that the dispatcher
    // stops at the missing row.
    static NoRowRecord read(const Json &) { return {}; }
};

TEST(DispatcherTest, TypeWithoutRowFailsWithTheUnimplementedLine)
{
    DebugCapture capture;
    EXPECT_FALSE(jsonConvert().convert<NoRowRecord>(Json::object()).has_value());
    ASSERT_EQ(capture.lines().size(), 1);
    const QString line = capture.lines()[0];
    EXPECT_TRUE(line.startsWith("asT<NoRowRecord> NoRowRecord unimplemented,you can try running the app again")) << line.toStdString();

    // A null input is absent without a line, even for a type that has no row. The first line must
    // be cleared away for this to show.
    capture.clear();
    EXPECT_FALSE(jsonConvert().convert<NoRowRecord>(Json()).has_value());
    EXPECT_TRUE(capture.lines().isEmpty());
}

TEST(DispatcherTest, RecordTargetGivenNoObjectIsAbsentWithALine)
{
    for (const char *text : {R"("x")", "12", "[{}]"}) {
        // Made anew on each turn, so the count of one starts from zero for each text.
        DebugCapture capture;
        EXPECT_FALSE(jsonConvert().convert<UserData>(Json::parse(text)).has_value()) << text;
        EXPECT_EQ(capture.linesStartingWith("asT<UserData> ").size(), 1) << text;
    }
}

TEST(DispatcherTest, FromJsonAsTReturnsTheAnswerItselfForJson)
{
    const Json answer = Json::parse(R"({"retCode":0,"data":[1,2]})");
    EXPECT_EQ(*JsonConvert::fromJsonAsT<Json>(answer), answer);
    // A list comes back too, unlike with convert<Json>, which the Map rows of the table show to
    // accept an object and nothing else.
    const Json list = Json::parse(R"([1,"x"])");
    EXPECT_EQ(*JsonConvert::fromJsonAsT<Json>(list), list);
}

TEST(DispatcherTest, ListDispatchBuildsEveryElementInOrder)
{
    // The three elements show a plain number, the text "1" coerced to 1, and an empty object,
    // which still makes a record with its id unset and pushMsg false.
    auto users = JsonConvert::fromJsonAsTChecked<QList<UserData>>(Json::parse(R"([{"id":3},{"id":"1"},{}])"));
    ASSERT_TRUE(users.ok());
    ASSERT_TRUE(users->has_value());
    const QList<UserData> &u = **users;
    ASSERT_EQ(u.size(), 3);
    EXPECT_EQ(u[0].id.get(), 3);
    EXPECT_EQ(u[1].id.get(), 1);
    EXPECT_FALSE(u[2].id.isSet());
    EXPECT_FALSE(u[2].pushMsg);

    // An empty list is a value that is present and empty; for a type without a row the same input
    // gives no value at all.
    auto empty = JsonConvert::fromJsonAsTChecked<QList<UserData>>(Json::array());
    ASSERT_TRUE(empty.ok());
    EXPECT_TRUE(empty->has_value() && (*empty)->isEmpty());

    // elements that may be absent are served by the same row
    auto optionalElements = JsonConvert::fromJsonAsTChecked<QList<std::optional<UserData>>>(Json::parse(R"([{"id":1}])"));
    ASSERT_TRUE(optionalElements.ok());
    EXPECT_EQ((*optionalElements)->size(), 1);
}

TEST(DispatcherTest, ListDispatchFailsOnANonObjectAndMissesUnknownTypes)
{
    DebugCapture capture;
    // One element that is no object fails the whole list, although the first one is good.
    auto bad = JsonConvert::fromJsonAsTChecked<QList<UserData>>(Json::parse(R"([{"id":1},"x"])"));
    EXPECT_FALSE(bad.ok());
    EXPECT_TRUE(capture.linesStartingWith("asT<").isEmpty()); // the caller gets it, no line

    // The array is empty, so no element can fail and the missing row alone decides. It is not an
    // error: the result is ok, holds no list, and a line tells of it.
    auto unknown = JsonConvert::fromJsonAsTChecked<QList<NoRowRecord>>(Json::array());
    ASSERT_TRUE(unknown.ok());
    EXPECT_FALSE(unknown->has_value());
    EXPECT_TRUE(capture.lines().contains("List<NoRowRecord> not found")) << capture.lines().join('\n').toStdString();
}

TEST(DispatcherTest, ListOfIntegersCoercesEachElementAndFailsOnAbsentOnes)
{
    // Elements follow the integer rules of the table, so "1" gives 1 and "3.5" is cut to 3.
    auto ok = jsonConvert().convert<IdListEntity>(Json::parse(R"({"data":["1",2,"3.5"]})"));
    ASSERT_TRUE(ok && ok->data);
    EXPECT_EQ(*ok->data, (QList<qint64>{1, 2, 3}));

    // A null element, a text in place of the list, and a word among the numbers. In each case the
    // record as a whole is absent, with a single line that names the record and not the element.
    for (const char *text : {R"({"data":[1,null]})", R"({"data":"1,2"})", R"({"data":[1,"x"]})"}) {
        DebugCapture capture;
        EXPECT_FALSE(jsonConvert().convert<IdListEntity>(Json::parse(text)).has_value()) << text;
        EXPECT_EQ(capture.linesStartingWith("asT<IdListEntity> ").size(), 1) << text;
    }
}

TEST(DispatcherTest, AFailedListElementFailsTheWrapperAndTheLastLineNamesIt)
{
    DebugCapture capture;
    // The element "x" fails first and writes the UserData line, then the record around it fails
    // and writes its own. The inner line must come first, so that the last one names what the
    // caller asked for.
    const Json answer = Json::parse(R"({"data":[{"id":1},"x",{"id":2}],"retCode":0})");
    EXPECT_FALSE(JsonConvert::fromJsonAsT<UserEntity>(answer).has_value());
    const QStringList lines = capture.linesStartingWith("asT<");
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith("asT<UserData> "));
    EXPECT_TRUE(lines[1].startsWith("asT<UserEntity> "));
}

TEST(DispatcherTest, RegistryAnswersOnlyExactNames)
{
    const JsonConvertClassCollection &reg = jsonConvert().registry();
    EXPECT_TRUE(reg.containsKey("UserData"));
    EXPECT_NE(reg["UserData"], nullptr);
    // The lookup takes no "?" suffix, no type arguments and no other case of letters. The scalar
    // names are refused as well: they convert in the table above without having a row here.
    for (const char *name : {"userdata", "UserData?", "List<UserData>", "UserData<int>", "String", "int", "double", "bool",
                             "DateTime", "Map", "Map<String, dynamic>", "", "IdListData", "ImgData"}) {
        EXPECT_FALSE(reg.containsKey(name)) << name;
        // An unknown name gives a null pointer, so a caller can look up and test in one step.
        EXPECT_EQ(reg[name], nullptr) << name;
    }
    EXPECT_TRUE(reg.containsKey("IdListEntity"));
}

} // namespace
