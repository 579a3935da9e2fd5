/*
 * Reads firm login answers and default goods data from JSON, checks the resulting fields and
 * compares what the records write back. Whole answers go through BaseEntity, whose data is a
 * FirmEntity wrapper built from the full object and holding an optional FirmData; smaller cases
 * call a record's fromJson or the converter directly. Together the cases fix how values are
 * coerced, which defaults apply, and at which level a malformed part turns into an absent one.
 */
#include "entity/other/default_goods_entity.h"
#include "entity/other/firm_entity.h"
#include "network/base_entity.h"

#include "generated/debug_capture.h"

#include <QFile>

#include <gtest/gtest.h>
#include "support/test_paths.h"

namespace {

// A failed open is recorded without leaving the function, since it has to return a value; parsing
// the empty text then throws, so a missing fixture cannot pass as an empty answer.
Json loginAnswer()
{
    QFile f(testDataPath(QStringLiteral("/entity/login_answer.json")));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return Json::parse(f.readAll().toStdString());
}

// Keys come out in the object's own iteration order, so comparing two results checks order as well
// as names, and a mismatch prints the names without the values.
std::vector<std::string> keysOf(const Json &object)
{
    std::vector<std::string> keys;
    for (const auto &member : object.items())
        keys.push_back(member.key());
    return keys;
}

TEST(FirmEntityTest, LoginAnswerReadsEveryKeyAndWritesTheSameBack)
{
    const Json answer = loginAnswer();
    auto envelope = BaseEntity<FirmEntity>::fromJson(answer);
    ASSERT_TRUE(envelope.ok());
    EXPECT_EQ(envelope->code, 0);
    // Two levels can be absent, the wrapper inside the envelope and the record inside the wrapper,
    // so both are tested before the dereference on the next line.
    ASSERT_TRUE(envelope->data && envelope->data->data);
    const FirmData &firm = *envelope->data->data;
    EXPECT_EQ(firm.code.get(), "13800138000");
    EXPECT_EQ(firm.firmName, "栎川商贸");
    EXPECT_EQ(firm.shopId.get(), 3);
    EXPECT_EQ(firm.tradeId.get(), 2);
    EXPECT_FALSE(firm.admin);
    EXPECT_TRUE(firm.viewCostPrice.get());
    EXPECT_EQ(firm.smtpPort, 587);
    EXPECT_EQ(firm.token->token, "t-456");
    EXPECT_EQ(firm.whseIdList, (QList<qint64>{1, 2, 3}));

    // The same members, in table order, with the same values.
    const Json written = firm.toJson();
    EXPECT_EQ(keysOf(written), keysOf(answer["data"]));
    EXPECT_EQ(written, answer["data"]) << written.dump();
    EXPECT_EQ(envelope->data->toJson(), answer) << envelope->data->toJson().dump();
}

TEST(FirmEntityTest, EmptyObjectGivesThePlainRecordAndWritesEveryKeyWithNulls)
{
    DebugCapture capture; // unset required fields are logged by the writer
    auto read = FirmData::fromJson(Json::object());
    ASSERT_TRUE(read.ok());
    EXPECT_TRUE(*read == FirmData());
    const FirmData &d = *read;
    EXPECT_TRUE(d.admin);
    EXPECT_TRUE(d.login);
    EXPECT_FALSE(d.pushMsg);
    EXPECT_EQ(d.agentId, 0);
    EXPECT_EQ(d.smtpPort, 465);
    EXPECT_TRUE(d.logo.isEmpty() && d.firmName.isEmpty() && d.language.isEmpty());
    EXPECT_TRUE(d.attrIdList.isEmpty() && d.shopIdList.isEmpty());
    // A missing required key is no read error. The field stays unset, which callers find out
    // through isSet(), while a field with a default, such as smtpPort, simply holds it.
    EXPECT_FALSE(d.code.isSet());
    EXPECT_FALSE(d.shopId.isSet());
    EXPECT_FALSE(d.setPassword.isSet());

    const Json w = d.toJson();
    EXPECT_EQ(keysOf(w), keysOf(loginAnswer()["data"]));
    EXPECT_TRUE(w["avatar"].is_null());
    EXPECT_TRUE(w["token"].is_null());
    EXPECT_TRUE(w["code"].is_null());
    EXPECT_EQ(w["smtp_port"], 465);
    EXPECT_EQ(w["logo"], "");
    EXPECT_EQ(w["attrIdList"], Json::array());
    EXPECT_FALSE(capture.linesStartingWith("SOFT ASSERT").isEmpty());
}

TEST(FirmEntityTest, FieldsCoerceAndKeepTheirDefaults)
{
    auto d = FirmData::fromJson(Json::parse(R"({"smtp_port":"587","agent_id":null,"firm_name":12,"admin":"0"})"));
    ASSERT_TRUE(d.ok());
    EXPECT_EQ(d->smtpPort, 587);
    EXPECT_EQ(d->agentId, 0);
    EXPECT_EQ(d->firmName, "12");
    // The default is true, so false here proves that the text "0" was read and not skipped.
    EXPECT_FALSE(d->admin);
    EXPECT_EQ(FirmData::fromJson(Json::parse(R"({"smtp_port":null})"))->smtpPort, 465);
    // Unreadable text falls back to the field's own default, 465, and not to zero.
    EXPECT_EQ(FirmData::fromJson(Json::parse(R"({"smtp_port":"abc"})"))->smtpPort, 465);
}

TEST(FirmEntityTest, TokenWithOnlyTheAccessTokenWritesRefreshAsNull)
{
    auto t = FirmDataToken::fromJson(Json::parse(R"({"token":"abc"})"));
    ASSERT_TRUE(t.ok());
    EXPECT_FALSE(t->refreshToken.has_value());
    EXPECT_EQ(t->toJson().dump(), R"({"refresh_token":null,"token":"abc"})");
}

TEST(FirmEntityTest, MalformedNestedRecordsAndLists)
{
    DebugCapture capture;
    // A single nested record that cannot be read leaves its holder readable.
    auto a = jsonConvert().convert<FirmEntity>(Json::parse(R"({"data":{"token":"abc","shop_id":4},"retCode":0})"));
    ASSERT_TRUE(a && a->data);
    EXPECT_FALSE(a->data->token.has_value());
    EXPECT_EQ(a->data->shopId.get(), 4);

    // A list holding a null element fails the record that holds it; its holder keeps going.
    auto b = jsonConvert().convert<FirmEntity>(Json::parse(R"({"data":{"attrIdList":[1,null]},"msg":"m"})"));
    // The failure climbs from the null element to attrIdList and on to FirmData, then stops at the
    // optional data member, so msg is still read.
    ASSERT_TRUE(b);
    EXPECT_FALSE(b->data.has_value());
    EXPECT_EQ(b->msg, "m");
    // Counted before the next answer is read, so the one line belongs to the two conversions
    // above.
    EXPECT_EQ(capture.linesStartingWith("asT<FirmData> ").size(), 1);

    // A login answer whose data is no object has no record.
    auto c = BaseEntity<FirmEntity>::fromJson(Json::parse(R"({"retCode":0,"data":"x"})"));
    ASSERT_TRUE(c.ok() && c->data);
    EXPECT_FALSE(c->data->data.has_value());
}

TEST(FirmEntityTest, WrapperReadsItsOwnRetCodeLeniently)
{
    auto w = jsonConvert().convert<FirmEntity>(Json::parse(R"({"retCode":"5","msg":12})"));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->retCode, 5);
    EXPECT_EQ(w->msg, "12");
}

TEST(FirmConfigTest, DefaultsAndLenientReals)
{
    auto c = FirmDataConfig::fromJson(Json::object());
    ASSERT_TRUE(c.ok());
    EXPECT_EQ(c->currencyStyle, 0);
    EXPECT_FALSE(c->zeroPadding);
    EXPECT_DOUBLE_EQ(c->utc, 8.0);
    EXPECT_TRUE(c->colorTypeOpen && c->sizeTypeOpen);
    EXPECT_DOUBLE_EQ(FirmDataConfig::fromJson(Json::parse(R"({"utc":8})"))->utc, 8.0);
    EXPECT_DOUBLE_EQ(FirmDataConfig::fromJson(Json::parse(R"({"utc":"5.5"})"))->utc, 5.5);
    DebugCapture capture;
    const Json w = c->toJson();
    // contains() has to come first: looking up a missing key with [] on a const Json is undefined
    // behaviour.
    EXPECT_TRUE(w.contains("default_cust_id") && w["default_cust_id"].is_null());
    EXPECT_TRUE(w.contains("lost_cust_days") && w["lost_cust_days"].is_null());
    // Compared as text because 8 and 8.0 are equal as Json values; the dump shows that the real
    // kind is kept.
    EXPECT_EQ(w["utc"].dump(), "8.0");

    auto m = FirmDataMallConfig::fromJson(Json::parse(R"({"open":1,"insufficient":"1","freight":"12.5"})"));
    ASSERT_TRUE(m.ok());
    EXPECT_TRUE(m->open.get());
    EXPECT_EQ(m->insufficient, 1);
    EXPECT_DOUBLE_EQ(*m->freight, 12.5);
}

TEST(DefaultGoodsTest, UnitWithSpecListRoundTrips)
{
    const Json answer = Json::parse(R"({"data":{"goods_class":{"id":1,"name":"默认","par_id":0,"top_id":0},
        "unit":{"default_spec_id":11,"firm_id":5,"id":2,"name":"件","spec_list":[
          {"firm_id":5,"id":11,"name":"件","sort_id":0,"unit_id":2,"unit_rate":1.0},
          {"firm_id":5,"id":12,"name":"箱","sort_id":1,"unit_id":2,"unit_rate":12.0}],
        "spec_names":"件,箱","sys":false,"unit_type":2}},"msg":"ok","retCode":0})");
    auto e = JsonConvert::fromJsonAsT<DefaultGoodsEntity>(answer);
    ASSERT_TRUE(e);
    const DefaultGoodsDataUnit &unit = e->data->unit;
    ASSERT_EQ(unit.specList->size(), 2);
    // Index 1 is 箱 with a rate of 12, where the first entry has 1, so a swapped order would show.
    EXPECT_DOUBLE_EQ(unit.specList.get()[1].unitRate, 12.0);
    EXPECT_EQ(e->toJson(), answer);
}

} // namespace
