#include "entity/base/block_entity.h"
#include "entity/base/id_entity.h"
#include "entity/base/module_entity.h"
#include "entity/base/owner_entity.h"
#include "entity/base/price_level_entity.h"
#include "entity/base/price_list_entity.h"
#include "entity/base/role_entity.h"
#include "entity/base/user_entity.h"
#include "network/base_entity.h"

#include <gtest/gtest.h>

namespace {

TEST(TwoMembersOnOneKeyTest, ReaderFillsBothAndWriterWritesTheSourceCopy)
{
    auto m = ModuleData::fromJson(Json::parse(R"({"name":"商品资料","id":3,"power":true})"));
    ASSERT_TRUE(m.ok());
    ModuleData module = *m;
    EXPECT_EQ(module.name, "商品资料");
    EXPECT_EQ(module.sourceName, "商品资料");
    module.name = QStringLiteral("Goods");
    const Json w = module.toJson();
    EXPECT_EQ(w["name"], "商品资料");

    auto r = RoleData::fromJson(Json::parse(R"({"name":"A"})"));
    RoleData role = *r;
    role.name = QStringLiteral("B");
    EXPECT_EQ(role.toJson().dump(), R"({"id":null,"module_list":null,"name":"A"})");

    // The key keeps the place of its first member.
    auto b = BlockData::fromJson(Json::parse(R"({"title":"销售","index":2})"));
    BlockData block = *b;
    block.title = QStringLiteral("Sales");
    EXPECT_EQ(block.toJson().dump(), R"({"sort_id":null,"id":null,"state":null,"title":"销售","type":null,"index":2})");
}

TEST(BaseRecordsTest, DefaultsOfTheStaffAndPriceRecords)
{
    auto block = BlockData::fromJson(Json::object());
    EXPECT_EQ(block->index, 0);
    EXPECT_FALSE(block->title.has_value());
    EXPECT_EQ(block->sourceTitle, "");
    EXPECT_FALSE(UserData::fromJson(Json::parse(R"({"id":1})"))->pushMsg);
    EXPECT_FALSE(PriceLevelData::fromJson(Json::object())->track);

    auto prices = PriceListData::fromJson(Json::parse(R"({"id":1,"price":null})"));
    ASSERT_TRUE(prices.ok());
    EXPECT_TRUE(prices->price.isEmpty());
    EXPECT_EQ(prices->toJson()["price"], Json::array());
    EXPECT_TRUE(*PriceListData::fromJson(prices->toJson()) == *prices);

    // A module's route arguments must be an object: anything else fails the record.
    EXPECT_FALSE(ModuleData::fromJson(Json::parse(R"({"arguments":"x"})")).ok());
    auto args = ModuleData::fromJson(Json::parse(R"({"formArguments":{"type":4}})"));
    ASSERT_TRUE(args.ok());
    EXPECT_EQ((*args->formArguments)["type"], 4);
}

TEST(BaseRecordsTest, OwnerForABillHeadRoundTrips)
{
    OwnerData owner;
    owner.id = 7;
    owner.name = QStringLiteral("张三");
    const Json w = owner.toJson();
    EXPECT_EQ(w.size(), 34u);
    for (const auto &member : w.items()) {
        if (member.key() != "id" && member.key() != "name") {
            EXPECT_TRUE(member.value().is_null()) << member.key();
        }
    }
    auto back = OwnerData::fromJson(w);
    ASSERT_TRUE(back.ok());
    EXPECT_TRUE(*back == owner);
}

TEST(BaseRecordsTest, WrapperDataKinds)
{
    // One-record data given as a text: the wrapper comes without payload.
    auto one = JsonConvert::fromJsonAsT<IdEntity>(Json::parse(R"({"data":"7","retCode":0})"));
    ASSERT_TRUE(one);
    EXPECT_FALSE(one->data.has_value());
    auto none = JsonConvert::fromJsonAsT<IdEntity>(Json::parse(R"({"retCode":0})"));
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->data.has_value());
    auto id = JsonConvert::fromJsonAsT<IdEntity>(Json::parse(R"({"data":{"id":"42"}})"));
    EXPECT_EQ(id->data->id.get(), 42);

    // A list payload with one element that is no object: no wrapper at all.
    EXPECT_FALSE(JsonConvert::fromJsonAsT<PriceLevelEntity>(Json::parse(R"({"data":[{"id":1},"x",{"id":2}]})")));
}

TEST(EnvelopeTest, CodeAndMessageKeys)
{
    auto a = BaseEntity<UserEntity>::fromJson(Json::parse(R"({"code":3,"message":"m","data":[{"id":1}]})"));
    ASSERT_TRUE(a.ok());
    EXPECT_EQ(a->code, 3);
    EXPECT_EQ(a->msg, "m");
    ASSERT_TRUE(a->data);
    EXPECT_EQ(a->data->data->size(), 1); // the wrapper reads "data" itself
    EXPECT_FALSE(a->data->retCode.has_value()); // and only its own "retCode"

    auto b = BaseEntity<Json>::fromJson(Json::parse(R"({"retCode":1,"code":2,"msg":null,"message":"x"})"));
    ASSERT_TRUE(b.ok());
    EXPECT_EQ(b->code, 1);
    EXPECT_FALSE(b->msg.has_value()); // a present key wins even when null

    auto empty = BaseEntity<UserEntity>::fromJson(Json::object());
    ASSERT_TRUE(empty.ok());
    EXPECT_FALSE(empty->code.has_value());
    ASSERT_TRUE(empty->data);
    EXPECT_FALSE(empty->data->data.has_value());

    // An envelope code that is no JSON integer fails; the wrapper alone would read "5" as 5.
    EXPECT_FALSE(BaseEntity<UserEntity>::fromJson(Json::parse(R"({"retCode":"0"})")).ok());
    EXPECT_FALSE(BaseEntity<UserEntity>::fromJson(Json::parse(R"({"retCode":0,"msg":5})")).ok());
    EXPECT_EQ(jsonConvert().convert<UserEntity>(Json::parse(R"({"retCode":"5"})"))->retCode, 5);

    // An accepted answer whose list payload fails is no answer to show: it fails with the
    // reader's message. A refusal with one keeps its code and message, without data.
    auto failed = BaseEntity<UserEntity>::fromJson(Json::parse(R"({"retCode":0,"data":[1]})"));
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error().message, QStringLiteral("\"data\" of UserEntity: a list element converted to nothing"));
    auto refused = BaseEntity<UserEntity>::fromJson(Json::parse(R"({"retCode":-1,"msg":"no","data":[1]})"));
    ASSERT_TRUE(refused.ok());
    EXPECT_EQ(refused->code, -1);
    EXPECT_EQ(refused->msg, "no");
    EXPECT_FALSE(refused->data.has_value());
}

} // namespace
