#include "debug_capture.h"
#include "record_row_lookup.h"

#include "entity/other/firm_entity.h"
#include "network/answer_text.h"

#include <gtest/gtest.h>

#include <any>

namespace {

// One record read from a text by both readers as part of an answer: the error that ended it (""
// when it reads).
struct FieldCase
{
    const char *name;
    const char *record;
    const char *text;
    const char *error;
};

void PrintTo(const FieldCase &c, std::ostream *os)
{
    *os << c.name;
}

class FieldTypeTest : public ::testing::TestWithParam<FieldCase>
{};

TEST_P(FieldTypeTest, BothReadersGiveTheSameVerdict)
{
    const FieldCase &c = GetParam();
    DebugCapture quiet;
    const RecordRow *row = recordRowNamed(c.record);
    ASSERT_NE(row, nullptr);
    const QByteArray text(c.text);
    const Result<Json> tree = decodeAnswerText(text);
    ASSERT_TRUE(tree.ok());
    // Read as part of an answer, as the client reads what the server sends.
    AbsorbedFailures absorbed;
    const AnswerReading reading(absorbed);
    const Result<std::any> byTree = row->fromJson(*tree);
    const Result<std::any> byBytes = row->fromBytes(std::string_view(text.constData(), std::size_t(text.size())));
    const std::string expected(c.error);
    for (const Result<std::any> *read : {&byTree, &byBytes}) {
        SCOPED_TRACE(read == &byTree ? "tree" : "bytes");
        if (expected.empty()) {
            EXPECT_TRUE(read->ok()) << (read->ok() ? "" : read->error().message.toStdString());
        } else {
            ASSERT_FALSE(read->ok());
            EXPECT_EQ(read->error().message.toStdString(), expected);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Records, FieldTypeTest,
    ::testing::Values(
        // A list or an object is no text, number or boolean: the record fails, naming the field.
        FieldCase{"ObjectForText", "FirmData", R"({"code":"a","firm_name":{"s":"演示商户"}})",
                  R"("firm_name" of FirmData: expected a text, got object)"},
        FieldCase{"ListForRequiredText", "FirmData", R"({"code":["a"]})",
                  R"("code" of FirmData: expected a text, got array)"},
        FieldCase{"ObjectForNumber", "FirmData", R"({"shop_id":{}})",
                  R"("shop_id" of FirmData: expected a number, got object)"},
        FieldCase{"ListForBoolean", "FirmData", R"({"admin":[true]})",
                  R"("admin" of FirmData: expected a boolean, got array)"},
        FieldCase{"ObjectForReal", "UnitDataSpecList", R"({"id":1,"unit_rate":{"v":2}})",
                  R"("unit_rate" of UnitDataSpecList: expected a number, got object)"},
        FieldCase{"TheFirstInDeclaredOrderIsTold", "FirmData", R"({"firm_name":[],"code":{}})",
                  R"("code" of FirmData: expected a text, got object)"},
        // A list element of a scalar list that is a list converts to nothing: the list fails.
        FieldCase{"ListInAListOfNumbers", "FirmData", R"({"attrIdList":[1,[2]]})",
                  R"("attrIdList" of FirmData: a list element converted to nothing)"},
        // A required field given null fails; absent, it stays unset.
        FieldCase{"NullRequired", "FirmData", R"({"code":null})", R"("code" of FirmData: a required value is null)"},
        FieldCase{"NullRequiredAfterAValue", "FirmData", R"({"shop_id":1,"shop_id":null})",
                  R"("shop_id" of FirmData: a required value is null)"},
        FieldCase{"NullRequiredList", "BillRebuyEntity", R"({"data":null,"msg":"","retCode":0})",
                  R"("data" of BillRebuyEntity: a required value is null)"},
        FieldCase{"AbsentRequired", "FirmData", "{}", ""},
        FieldCase{"ValueAfterANullRequired", "FirmData", R"({"code":null,"code":"a"})", ""},
        FieldCase{"NullOptionalAndDefaulted", "FirmData", R"({"avatar":null,"logo":null,"firm_id":null})", ""},
        // The coercions between texts, numbers and booleans stay.
        FieldCase{"CoercedScalars", "FirmData", R"({"code":12,"shop_id":"7","trade_id":7.9,"admin":"1","login":0})",
                  ""},
        // A value that is no object where a record is wanted leaves the record out, as before.
        FieldCase{"TextForARecord", "FirmData", R"({"token":""})", ""}),
    [](const auto &info) { return std::string(info.param.name); });

// A record the program wrote itself holds null for a required value it never got (a goods picked
// from a list without its status, kept in a remembered filter); outside an answer it reads back.
TEST(FieldTypeTest, OutsideAnAnswerANullRequiredStaysUnset)
{
    DebugCapture quiet;
    FirmData blank;
    const Json written = blank.toJson();
    ASSERT_TRUE(written["code"].is_null());
    const Result<FirmData> byTree = FirmData::fromJson(written);
    ASSERT_TRUE(byTree.ok());
    EXPECT_FALSE(byTree->code.isSet());
    const std::string text = written.dump();
    const Result<FirmData> byBytes = FirmData::fromBytes(text);
    ASSERT_TRUE(byBytes.ok());
    EXPECT_TRUE(*byTree == *byBytes);
}

TEST(FieldTypeTest, CoercedScalarsKeepTheirValues)
{
    const Result<FirmData> d = FirmData::fromJson(
        Json::parse(R"({"code":12,"shop_id":"7","trade_id":7.9,"admin":"1","login":0,"firm_name":true})"));
    ASSERT_TRUE(d.ok());
    EXPECT_EQ(d->code.get(), QStringLiteral("12"));
    EXPECT_EQ(d->shopId.get(), 7);
    EXPECT_EQ(d->tradeId.get(), 7);
    EXPECT_TRUE(d->admin);
    EXPECT_FALSE(d->login);
    EXPECT_EQ(d->firmName, QStringLiteral("true"));
}

} // namespace
