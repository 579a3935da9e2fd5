/*
 * Checks how BaseEntity<Json> reads an answer's envelope: which key supplies code and message, and
 * which input fails to parse.
 */
#include "network/base_entity.h"

#include <gtest/gtest.h>

TEST(BaseEntityTest, ReadsCodeAndMessageWithFallbackKeys)
{
    auto a = BaseEntity<Json>::fromJson(Json::parse(R"({"retCode":0,"msg":"ok","data":[1]})"));
    ASSERT_TRUE(a.ok());
    EXPECT_EQ(a->code, 0);
    EXPECT_EQ(a->msg, "ok");
    // data holds the whole envelope, so its "data" member is looked up once more.
    EXPECT_EQ((*a->data)["data"][0], 1);

    auto b = BaseEntity<Json>::fromJson(Json::parse(R"({"code":-3,"message":"bad"})"));
    ASSERT_TRUE(b.ok());
    EXPECT_EQ(b->code, -3);
    EXPECT_EQ(b->msg, "bad");

    // A present key wins even when null.
    auto c = BaseEntity<Json>::fromJson(Json::parse(R"({"retCode":null,"code":5})"));
    ASSERT_TRUE(c.ok());
    EXPECT_FALSE(c->code.has_value());

    // A code given as text is an error; it is not converted to 0.
    EXPECT_FALSE(BaseEntity<Json>::fromJson(Json::parse(R"({"retCode":"0"})")).ok());
    auto e = BaseEntity<Json>::error("x");
    EXPECT_EQ(e.code, -1001);
    EXPECT_FALSE(e.data.has_value());
}
