/*
 * Reads customer, supplier, warehouse, subject and goods class records from literal JSON and
 * checks the resulting fields, the conversion to a trading partner and the written text. The
 * partner conversions run as one parameterised suite whose cases carry a conversion and the map it
 * should produce. The remaining tests mostly start from an empty or nearly empty object, because
 * the difference between an unset field, an empty text and a zero is what they pin down.
 * Expectations on written text depend on key order as well as on values.
 */
#include "entity/base/customer_entity.h"
#include "entity/base/goods_class_entity.h"
#include "entity/base/label_group_entity.h"
#include "entity/base/points_list_entity.h"
#include "entity/base/shop_init_acnt_entity.h"
#include "entity/base/shop_list_entity.h"
#include "entity/base/subject_account_entity.h"
#include "entity/base/subject_entity.h"
#include "entity/base/supplier_entity.h"
#include "entity/base/tp_entity.h"
#include "entity/base/whse_entity.h"
#include "util/json.h"

#include "generated/debug_capture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// ---- Customers and suppliers into trading partners, by key ------------------------------

struct TpCase
{
    const char *name;
    // Deferred, so reading and converting happen inside the test body and not while the suite is
    // being registered.
    std::function<TpData()> convert;
    // Parsed and written again before the comparison, so line breaks and indentation in the
    // literal do not matter, but the order of the keys does.
    const char *expected; // the partner's written map
};

// GoogleTest finds this overload through the argument's namespace and prints the case name instead
// of the raw bytes of the struct.
void PrintTo(const TpCase &c, std::ostream *os)
{
    *os << c.name;
}

class PartnerToTpTest : public ::testing::TestWithParam<TpCase>
{
};

TEST_P(PartnerToTpTest, SharedKeysCarryOverAndTheRestStaysAbsent)
{
    const TpData tp = GetParam().convert();
    EXPECT_EQ(writeJsonText(tp.toJson()), writeJsonText(Json::parse(GetParam().expected)));
}

// Holds keys the partner has no place for, such as level_name, owner_name, ini_debt, addr and
// settle_days. The expected map of the full case lacks them, which shows that the conversion drops
// them.
const char *kCustomer = R"({"birthday":"1990-05-01","comment":"c","create_time":"2025-12-01 12:00:00","debt":12.5,
    "discount":0.85,"id":501,"img":"c.jpg","level_id":2,"level_name":"批发价","name":"王五","owner_id":9,"owner_name":"张三",
    "sort_data":"w","ini_debt":1.5,"status":1,"sys":true,"tel":"139","email":"w@x.cn","type":1,
    "addr":[{"id":1}],"label":[{"id":2}],"settle_days":30,"labels":"VIP","source":2})";
// Has no birthday, discount, img or owner_id, so these four must come out of the conversion as
// null.
const char *kSupplier = R"({"comment":"s","debt":8.25,"id":601,"name":"华纺","select":true,"sort_data":"h","status":0,
    "sys":false,"tel":"0571","email":"h@x.cn","type":0,"create_time":"2025-11-11 11:11:11","ini_debt":5.5,"level_id":3,
    "labels":"面料"})";

// The read result is dereferenced without a check, so the JSON passed in must be readable as a
// customer.
TpData customerTp(const char *json)
{
    return CustomerData::fromJson(Json::parse(json))->toTp();
}
TpData supplierTp(const char *json)
{
    return SupplierData::fromJson(Json::parse(json))->toTp();
}

// The sparse cases show where a default comes from: a customer with only an id hands over discount
// 1.0 and sys false, while an empty supplier leaves both null. Texts such as name and tel become
// "" in both.
INSTANTIATE_TEST_SUITE_P(
    Partners, PartnerToTpTest,
    ::testing::Values(
        TpCase{
            "FullCustomer", [] { return customerTp(kCustomer); },
            R"({"birthday":"1990-05-01","comment":"c","create_time":"2025-12-01 12:00:00","debt":12.5,"discount":0.85,
                   "id":501,"img":"c.jpg","level_id":2,"name":"王五","owner_id":9,"status":1,"sys":true,"tel":"139","type":1,
                   "email":"w@x.cn"})"},
        TpCase{"CustomerWithDefaultsOnly", [] { return customerTp(R"({"id":7})"); },
               R"({"birthday":null,"comment":"","create_time":null,"debt":null,"discount":1.0,"id":7,"img":null,
                   "level_id":null,"name":"","owner_id":null,"status":null,"sys":false,"tel":"","type":null,"email":""})"},
        TpCase{
            "FullSupplier", [] { return supplierTp(kSupplier); },
            R"({"birthday":null,"comment":"s","create_time":"2025-11-11 11:11:11","debt":8.25,"discount":null,"id":601,
                   "img":null,"level_id":3,"name":"华纺","owner_id":null,"status":0,"sys":false,"tel":"0571","type":0,
                   "email":"h@x.cn"})"},
        TpCase{"SupplierWithoutId", [] { return supplierTp("{}"); },
               R"({"birthday":null,"comment":"","create_time":null,"debt":null,"discount":null,"id":null,"img":null,
                   "level_id":null,"name":"","owner_id":null,"status":null,"sys":null,"tel":"","type":null,"email":""})"}),
    [](const ::testing::TestParamInfo<TpCase> &info) { return std::string(info.param.name); });

TEST(PartnerRecordTest, DefaultsOfTheCustomerSupplierAndPartner)
{
    auto c = CustomerData::fromJson(Json::object());
    ASSERT_TRUE(c.ok());
    EXPECT_EQ(c->discount, 1.0);
    EXPECT_EQ(c->source, 0);
    EXPECT_FALSE(c->sys);
    // An absent id stays unset instead of becoming 0, so a record without an id can be told from
    // one with id 0.
    EXPECT_FALSE(c->id.isSet());
    EXPECT_TRUE(c->name.isEmpty() && c->comment.isEmpty() && c->tel.isEmpty() && c->email.isEmpty());
    EXPECT_FALSE(c->addr.has_value());

    auto s = SupplierData::fromJson(Json::object());
    EXPECT_FALSE(s->select);
    EXPECT_FALSE(s->id.has_value());

    auto tp = TpData::fromJson(Json::object());
    ASSERT_TRUE(tp.ok());
    const Json w = tp->toJson();
    // The count has to be checked too, since the loop below would pass on an object with no
    // members at all.
    EXPECT_EQ(w.size(), 15u);
    for (const auto &member : w.items())
        EXPECT_TRUE(member.value().is_null()) << member.key();
}

TEST(PartnerRecordTest, LabelGroupsPointsAndAddresses)
{
    DebugCapture capture;
    auto group = LabelGroupData::fromJson(Json::parse(R"({"label_list":[{"name":"VIP"}]})"));
    ASSERT_TRUE(group.ok());
    // The group's JSON has no type name, which reads as an empty text, whereas the missing id of
    // its label stays unset.
    EXPECT_EQ(group->typeName, "");
    EXPECT_FALSE(group->labelList[0].id.isSet());
    // A group without labels writes an empty array, not null.
    EXPECT_EQ(LabelGroupData().toJson()["label_list"], Json::array());

    // An empty answer still converts, and its three envelope members are filled with an empty
    // list, an empty text and 0.
    auto points = jsonConvert().convert<PointsListEntity>(Json::object());
    ASSERT_TRUE(points);
    EXPECT_EQ(writeJsonText(points->toJson()), R"({"data":[],"msg":"","retCode":0})");
    auto row = PointsListData::fromJson(Json::parse(R"({"bill_id":3})"));
    ASSERT_TRUE(row.ok());
    EXPECT_EQ(row->billId.get(), 3);
    // Missing points are distinguishable from a balance of 0.
    EXPECT_FALSE(row->points.isSet());
}

// ---- Warehouses, institutions and subjects -------------------------------------------------

TEST(WarehouseRecordTest, EmptyWarehouseWritesTextsAndNulls)
{
    // Built directly and not read from JSON, so this pins the member defaults: texts are written
    // as "", the other fields as null.
    EXPECT_EQ(
        writeJsonText(WhseData().toJson()),
        R"({"address":"","create_time":null,"firm_id":null,"id":null,"name":"","status":null,"sys":null,"tel":""})");
    EXPECT_EQ(ShopListData::fromJson(Json::parse(R"({"id":2})"))->name, "");

    DebugCapture capture;
    auto init = ShopInitAcntData::fromJson(Json::object());
    EXPECT_EQ(init->total, 0.0);
    EXPECT_FALSE(init->id.isSet());
    ShopInitAcntData written;
    // Only the id is assigned; total and name are written from their defaults.
    written.id = 1;
    EXPECT_EQ(writeJsonText(written.toJson()), R"({"id":1,"total":0.0,"name":""})");
    // An answer without the data key converts successfully and leaves data unset, so callers must
    // test it before use.
    auto noData = jsonConvert().convert<ShopInitAcntEntity>(Json::parse(R"({"msg":"","retCode":0})"));
    ASSERT_TRUE(noData);
    EXPECT_FALSE(noData->data.isSet());
}

TEST(SubjectRecordTest, CamelCaseAmountAndRequiredSystemFlag)
{
    DebugCapture capture;
    // Both spellings are present with different values, so 12.5 proves that inputTotal is the key
    // being read; input_total would have given 5. The amount also arrives as text and is turned
    // into a number.
    auto account = SubjectAccountData::fromJson(Json::parse(R"({"code":"1001","input_total":5,"inputTotal":"12.5"})"));
    ASSERT_TRUE(account.ok());
    EXPECT_EQ(account->inputTotal, 12.5);
    EXPECT_FALSE(account->sys.isSet());
    EXPECT_FALSE(account->hasHis);
    EXPECT_EQ(account->shopName, "");
    const Json w = account->toJson();
    EXPECT_EQ(w["inputTotal"], 12.5);
    EXPECT_FALSE(w.contains("input_total"));
    EXPECT_EQ(SubjectAccountData::fromJson(Json::object())->inputTotal, 0.0);

    auto ls = SubjectDataLs::fromJson(Json::object());
    EXPECT_TRUE(ls->code.isEmpty() && ls->name.isEmpty());
    // The subject has data but no ls key, which must give no list at all rather than an empty one.
    auto noLs = jsonConvert().convert<SubjectEntity>(Json::parse(R"({"data":{"par_code":"10"}})"));
    ASSERT_TRUE(noLs && noLs->data);
    EXPECT_FALSE(noLs->data->ls.has_value());
}

TEST(GoodsClassRecordTest, ViewStateTravelsWithTheRow)
{
    GoodsClassData node;
    node.id = 12;
    node.name = QStringLiteral("上衣");
    node.parId = 4;
    // The six blanks must survive writing and reading unchanged, so nothing on the way may trim
    // the text.
    node.space = QStringLiteral("      ");
    node.expand = true;
    node.isSelected = true;
    const Json w = node.toJson();
    EXPECT_EQ(w["isSelected"], true);
    EXPECT_EQ(w["space"], "      ");
    auto back = GoodsClassData::fromJson(w);
    ASSERT_TRUE(back.ok());
    // Compares whole records, so a field that is written but not read back, or the reverse, shows
    // up here once it holds a non-default value.
    EXPECT_TRUE(*back == node);
    // The snake case spelling is ignored and the flag keeps its default.
    EXPECT_FALSE(GoodsClassData::fromJson(Json::parse(R"({"is_selected":true})"))->isSelected);
}

} // namespace
