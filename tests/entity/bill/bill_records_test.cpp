/*
 * Checks that bill records accept loosely typed server answers and write them back with fixed
 * keys, order and defaults. Answers come from a fixture file or from literals, pass through an
 * envelope or wrapper into the typed records, and are inspected field by field before being
 * written again. Key lists split from plain strings are compared with the keys of the written
 * objects, so both a missing key and a changed order fail. A table of record types written from an
 * empty object covers the defaults. The bill configuration test also changes the process-wide
 * locale state, which its fixture resets afterwards.
 */
#include "entity/bill/account_detail_total_entity.h"
#include "entity/bill/bill_config_entity.h"
#include "entity/bill/bill_detail_total_entity.h"
#include "entity/bill/bill_goods_attr_list_entity.h"
#include "entity/bill/bill_goods_entity.h"
#include "entity/bill/bill_goods_order_entity.h"
#include "entity/bill/bill_goods_price_entity.h"
#include "entity/bill/bill_goods_stock_price_entity.h"
#include "entity/bill/bill_import_entity.h"
#include "entity/bill/bill_import_goods_entity.h"
#include "entity/bill/bill_info_entity.h"
#include "entity/bill/bill_list_entity.h"
#include "entity/bill/exec_bill_entity.h"
#include "entity/bill/tp_recent_goods_entity.h"
#include "network/base_entity.h"
#include "util/qstring_print.h"
#include "util/translate.h"

#include <QFile>

#include <gtest/gtest.h>

#include <ostream>
#include "support/test_paths.h"

namespace {

// Uses EXPECT because a fatal ASSERT can only be used in a function returning void. A file that
// cannot be opened is therefore reported by name, and execution still goes on to the parse.
Json fixture(const char *name)
{
    QFile f(testDataPath(QStringLiteral("/entity/bill/")) + QString::fromLatin1(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return Json::parse(f.readAll().toStdString());
}

// Keeps the order in which the object yields its members, which lets the callers compare order and
// completeness in one step.
std::vector<std::string> keysOf(const Json &object)
{
    std::vector<std::string> keys;
    for (const auto &member : object.items())
        keys.push_back(member.key());
    return keys;
}

// Splits at blanks and skips empty pieces, so repeated blanks do no harm: "id  money" gives id and
// money.
std::vector<std::string> words(const char *text)
{
    std::vector<std::string> out;
    std::string w;
    for (const char *p = text;; ++p) {
        // The terminating null takes the same branch as a blank, so that the last word is stored
        // before the function returns.
        if (*p == ' ' || *p == '\0') {
            if (!w.empty())
                out.push_back(w);
            w.clear();
            if (*p == '\0')
                return out;
        } else {
            w += *p;
        }
    }
}

// The wire keys of the saved bill and its lines, in the order the server's tables give them.
const char *const kBillKeys =
    "account_time attach_info cart_total cash_money code comment courier_code create_time date delivery_name "
    "discount expenses_money final_total firm_id id source tp_addr_id summary maker_id maker_name owner_id "
    "owner_name account_name qty round rows settle status subject promote_tips total tp_id tp_name tp_type "
    "tp_tel tp_level_id tp_comment fore_debt type_id whse_ex_id whse_ex_name whse_id whse_name whse_address "
    "shop_id shop_name write_off print_count other_write_money other_write_id round_type invoice order_money "
    "send_time send_name";
// The pieces of the literal are joined without a separator, so each line but the last must end in
// a blank. Without it, exp_state and expand would merge into one key.
const char *const kRowKeys =
    "barcode batch_state bill_id cart_total color_count comment details discount exp_days warn_days exp_state "
    "expand firm_id goods_code goods_id goods_name dual_name goods_photo goods_unit_id goods_unit_name "
    "goods_unit_type id qty round dual_qty size_count sn_state spec_count total whse_ex_id whse_id whse_name "
    "whse_ex_name level_id promote_limit_id promote_reach_id promote_special_id default_spec_id "
    "default_spec_name type goods_comment goods_description";
// Describes one entry of a row's details, the level between the goods row and its batches.
const char *const kDetailKeys =
    "batchs bill_id cart_total color_id color_name dual_qty dual_name diff_qty end_qty discount firm_id goods_id "
    "id price cart_price bill_cost_price qty round row_id size_id size_name sn_list spec_id spec_name total "
    "unit_rate cart_state custom1 custom2 custom3";
// Adding, removing or moving a field in the written batch means changing this list in step.
const char *const kBatchKeys = "code id qty diff_qty prod_date stock_batch_id bill_cost_price";
// Order matters here as well: type and comment close the list, after link_id.
const char *const kSubjectKeys = "id money code name link_id type comment";

TEST(BillInfoRecordTest, SavedBillReadsLenientlyAndWritesBackInTableOrder)
{
    // The fixture nests twice: the outer envelope's data is the wrapper, and the wrapper's data is
    // the bill itself.
    auto envelope = BaseEntity<BillInfoEntity>::fromJson(fixture("bill_info_answer.json"));
    ASSERT_TRUE(envelope.ok());
    // The outer optional is tested first, since the second test already dereferences it.
    ASSERT_TRUE(envelope->data && envelope->data->data);
    // A reference into the envelope, which must therefore stay alive until the end of the test.
    const BillInfoData &bill = *envelope->data->data;

    EXPECT_DOUBLE_EQ(bill.discount, 0.9);
    EXPECT_EQ(bill.settle, 2);
    EXPECT_TRUE(bill.writeOff.isEmpty());
    EXPECT_EQ(bill.finalTotal, 243.0);
    EXPECT_EQ(bill.attachInfo, QStringList{"attach/12/a.png"});
    // Exactly one row is required before first() is called on the list; the details and batches
    // below are guarded in the same way.
    ASSERT_TRUE(bill.rows && bill.rows->size() == 1);
    const BillInfoDataRows &row = bill.rows->first();
    EXPECT_EQ(row.batchState, true);
    EXPECT_EQ(row.type, 0);
    ASSERT_TRUE(row.details && row.details->size() == 1);
    const BillInfoDataRowsDetails &detail = row.details->first();
    EXPECT_EQ(detail.qty, 3.0);
    EXPECT_EQ(detail.custom1, "");
    ASSERT_TRUE(detail.batchs && detail.batchs->size() == 1);
    EXPECT_EQ(detail.batchs->first().billCostPrice, 0.0);
    ASSERT_TRUE(bill.subject && bill.subject->size() == 2);
    EXPECT_EQ(bill.subject->at(0).type, 0);
    // The second money line has the defaults' amount but type 1, so the two fields are checked
    // independently of each other.
    EXPECT_EQ(bill.subject->at(1).money, 0.0);
    EXPECT_EQ(bill.subject->at(1).type, 1);

    const Json w = bill.toJson();
    // Compares the vectors element by element, so two swapped keys fail even if the set of keys is
    // unchanged.
    EXPECT_EQ(keysOf(w), words(kBillKeys));
    EXPECT_EQ(w["write_off"], Json::array());
    EXPECT_EQ(w["discount"], 0.9);
    EXPECT_EQ(w["settle"], 2);
    EXPECT_EQ(keysOf(w["rows"][0]), words(kRowKeys));
    EXPECT_EQ(keysOf(w["rows"][0]["details"][0]), words(kDetailKeys));
    EXPECT_EQ(keysOf(w["rows"][0]["details"][0]["batchs"][0]), words(kBatchKeys));
    EXPECT_EQ(keysOf(w["subject"][1]), words(kSubjectKeys));
    // Reads the written form again and compares whole records, which catches a field lost or
    // altered on the way, not only the ones inspected above.
    EXPECT_TRUE(*BillInfoData::fromJson(w) == bill);

    // Without goods or money lines those stay none (written as null), unlike the write-offs.
    const Json bare = BillInfoData::fromJson(Json::parse(R"({"id":1,"write_off":[]})"))->toJson();
    // Null and an empty array are different answers on the wire: a bill read without rows must not
    // claim an empty goods list.
    EXPECT_TRUE(bare["rows"].is_null());
    EXPECT_TRUE(bare["subject"].is_null());
    EXPECT_EQ(bare["write_off"], Json::array());
}

// A goods list that cannot be read must not take the whole answer down: the payload is dropped,
// but the message and code stay available to the caller.
TEST(BillInfoRecordTest, ABrokenGoodsListLeavesTheWrapperWithoutPayload)
{
    // Three ways to break the list: a null row, an object where an array belongs, and a null entry
    // one level deeper inside a row's details.
    for (const char *rows : {"[null]", "{}", R"([{"details":[null]}])"}) {
        // The broken piece is spliced into the text and the two braces close data and the answer.
        // For "{}" this gives {"msg":"done","retCode":"3","data":{"id":1,"rows":{}}}.
        const Json answer =
            Json::parse(std::string(R"({"msg":"done","retCode":"3","data":{"id":1,"rows":)") + rows + "}}");
        auto wrapper = JsonConvert::fromJsonAsT<BillInfoEntity>(answer);
        ASSERT_TRUE(wrapper) << rows;
        EXPECT_FALSE(wrapper->data.has_value()) << rows;
        EXPECT_EQ(wrapper->msg, "done");
        // The code arrives as the text "3" and is still read as a number although the payload
        // failed.
        EXPECT_EQ(wrapper->retCode, 3);
    }
}

class BillConfigRecordTest : public ::testing::Test
{
protected:
    // The translation source and locale are set through static calls and would carry over into
    // later tests. TearDown also runs when an ASSERT has left the test early.
    void TearDown() override { LocaleShell::resetForTest(); }
};

TEST_F(BillConfigRecordTest, ReadTranslatedAndWrittenKeepsTheServersNames)
{
    // Holds the single status names but not the comma-joined text, which is why the statuses have
    // to be translated one by one further down.
    auto table = std::make_shared<TransTable>();
    table->insert("销售单", "Sales bill");
    table->insert("销售", "Sale");
    table->insert("草稿", "Draft");
    table->insert("已审核", "Approved");
    TranslationTable source;
    source.setTable("en", table);
    LocaleShell::setTranslationSource(source);
    // The language matches the "en" under which the table was registered, so the lookups below
    // find it.
    LocaleShell::setLocale(AppLocale{"en", ""});

    // Mixes representations on purpose: flags come as 0, "1" and "true", and a number as "12".
    // Flags such as show_rate_spec are left out to exercise their defaults.
    const Json answer = Json::parse(R"({"retCode":0,"data":[{"type_id":4,"type_name":"销售单","short_name":"销售",
        "class_name":"销售","status_name":"草稿,已审核","icons":[1,"2"],"show_debt":0,"show_pay":"1",
        "multi_stock":"true","prefix":"XS","max_number":"12"}]})");
    auto wrapper = JsonConvert::fromJsonAsT<BillConfigEntity>(answer);
    ASSERT_TRUE(wrapper && wrapper->data && wrapper->data->size() == 1);
    // A copy, because the display names are overwritten below.
    BillConfigData config = wrapper->data->first();
    // Directly after reading, the display name and the kept server name are the same; they part
    // only once the translation is assigned.
    EXPECT_EQ(config.typeName, config.typeNameKey);
    EXPECT_EQ(config.icons, (QList<qint64>{1, 2}));
    EXPECT_FALSE(config.showDebt);
    EXPECT_TRUE(config.showPay);
    EXPECT_TRUE(config.multiStock);
    // Not in the answer, so this is the default, true.
    EXPECT_TRUE(config.showRateSpec);
    EXPECT_EQ(config.maxNumber, 12);

    // What the login-state holder does on load: show the translations, keep the server's texts.
    config.typeName = tt(*config.typeNameKey);
    // The key fields are optional and are dereferenced here without a test, which works because
    // the answer above supplies all of these names.
    config.shortName = tt(*config.shortNameKey);
    config.className = tt(*config.classNameKey);
    QStringList steps;
    // The status text is a comma-separated list. Split, translated and joined again, "草稿,已审核"
    // becomes "Draft,Approved".
    for (const QString &s : config.statusNameKey.split(','))
        steps << tt(s);
    config.statusName = steps.join(',');
    EXPECT_EQ(config.typeName, "Sales bill");
    EXPECT_EQ(config.statusName, "Draft,Approved");

    // Writing takes the names from the key fields, so the translated texts never reach the output.
    // If it used the display fields, saving under an English locale would replace the server's
    // names.
    const Json w = config.toJson();
    EXPECT_EQ(keysOf(w), words("class_name firm_id icons max_number prefix short_name status_name type_id type_name "
                               "tips mod_id show_debt show_discount show_expenses show_pay show_send show_attach "
                               "show_other multi_stock show_rate_spec"));
    EXPECT_EQ(w["type_name"], "销售单");
    EXPECT_EQ(w["short_name"], "销售");
    EXPECT_EQ(w["class_name"], "销售");
    EXPECT_EQ(w["status_name"], "草稿,已审核");
    // The icon that arrived as the text "2" is written as a number.
    EXPECT_EQ(w["icons"], Json::parse("[1,2]"));
}

// What a record written from an empty object holds: its defaults, every key in table order.
struct EmptyCase
{
    const char *name;
    // A plain function pointer, filled with one instantiation of the template below, so records of
    // unrelated types fit into one table.
    Json (*writeFromEmpty)();
    const char *expected;
    // Found through the argument type, so a failing case is printed by its name.
    friend void PrintTo(const EmptyCase &c, std::ostream *os) { *os << c.name; }
};

// A failed read becomes the string "unreadable", which matches no expected text. The case then
// fails with a visible reason instead of dereferencing an empty result.
template <class X> Json writeFromEmpty()
{
    auto r = X::fromJson(Json::object());
    return r.ok() ? r->toJson() : Json("unreadable");
}

class EmptyRecordTest : public ::testing::TestWithParam<EmptyCase>
{
};

TEST_P(EmptyRecordTest, WritesItsDefaults)
{
    // Compares the raw dump without parsing the expectation, so the literals must contain no extra
    // whitespace, keep the key order and distinguish 0 from 0.0.
    EXPECT_EQ(GetParam().writeFromEmpty().dump(), GetParam().expected);
}

// For wrappers that fill in an empty list, an empty message and code 0 when the answer has none of
// them.
constexpr const char *kListDefaults = R"({"data":[],"msg":"","retCode":0})";
// For wrappers that keep absent members as none, so that a missing code is not mistaken for 0.
constexpr const char *kAllNone = R"({"data":null,"msg":null,"retCode":null})";

// Within one record the defaults can differ between similar fields. In BillConfigData, status_name
// is "" while the other names are null, and the show flags start as true while multi_stock starts
// as false. In BillDetailTotalData the ids are 0, but quantities, prices and totals are null.
INSTANTIATE_TEST_SUITE_P(
    Bill, EmptyRecordTest,
    ::testing::Values(
        EmptyCase{"TpRecentGoodsEntity", &writeFromEmpty<TpRecentGoodsEntity>, kListDefaults},
        EmptyCase{"BillGoodsPriceEntity", &writeFromEmpty<BillGoodsPriceEntity>, kListDefaults},
        EmptyCase{"ExecBillEntity", &writeFromEmpty<ExecBillEntity>, kListDefaults},
        EmptyCase{"BillImportEntity", &writeFromEmpty<BillImportEntity>, kListDefaults},
        EmptyCase{"BillImportGoodsEntity", &writeFromEmpty<BillImportGoodsEntity>, kListDefaults},
        EmptyCase{"BillDetailTotalEntity", &writeFromEmpty<BillDetailTotalEntity>, kListDefaults},
        EmptyCase{"AccountDetailTotalEntity", &writeFromEmpty<AccountDetailTotalEntity>, kListDefaults},
        EmptyCase{"BillGoodsAttrListEntity", &writeFromEmpty<BillGoodsAttrListEntity>, kAllNone},
        EmptyCase{"BillListEntity", &writeFromEmpty<BillListEntity>, kAllNone},
        EmptyCase{"BillInfoEntity", &writeFromEmpty<BillInfoEntity>, kAllNone},
        EmptyCase{"BillInfoDataSubject", &writeFromEmpty<BillInfoDataSubject>,
                  R"({"id":null,"money":0.0,"code":"","name":"","link_id":null,"type":0,"comment":""})"},
        EmptyCase{
            "BillGoodsDataStock", &writeFromEmpty<BillGoodsDataStock>,
            R"({"color_id":null,"qty":0.0,"size_id":null,"spec_id":null,"dual_qty":0.0,"order_qty":0.0,"price":0.0})"},
        EmptyCase{"BillConfigData", &writeFromEmpty<BillConfigData>,
                  R"({"class_name":null,"firm_id":null,"icons":[],"max_number":null,"prefix":null,"short_name":null,)"
                  R"("status_name":"","type_id":null,"type_name":null,"tips":null,"mod_id":null,"show_debt":true,)"
                  R"("show_discount":true,"show_expenses":true,"show_pay":true,"show_send":true,"show_attach":true,)"
                  R"("show_other":true,"multi_stock":false,"show_rate_spec":true})"},
        EmptyCase{
            "BillDetailTotalDataWithoutQtyOrPrice", &writeFromEmpty<BillDetailTotalData>,
            R"({"batch_code":"","bill_code":"","bill_cost_price":null,"bill_id":0,"cart_price":null,"cart_state":0,)"
            R"("cart_total":null,"color_id":0,"color_name":"","custom1":"","custom2":"","custom3":"","date":"",)"
            R"("discount":null,"dual_qty":null,"goods_code":"","goods_id":0,"goods_name":"","goods_type":0,)"
            R"("owner_id":0,"owner_name":"","photo":"","price":null,"prod_date":"","profit":null,"qty":null,)"
            R"("round":null,"shop_id":0,"shop_name":"","size_id":0,"size_name":"","sn_code":"","spec_id":0,)"
            R"("spec_name":"","total":null,"tp_id":0,"tp_name":"","type_id":0,"unit_name":"","unit_rate":null,)"
            R"("whse_ex_id":0,"whse_ex_name":"","whse_id":0,"whse_name":"","goods_comment":"",)"
            R"("goods_description":"","create_time":null,"account_time":null,"send_time":null,"status":0,"source":0})"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(BillGoodsRecordTest, DefaultsAndLenientReading)
{
    // Default-constructed and not read, so this covers rows that the program creates itself.
    const BillGoodsData goods;
    EXPECT_EQ(goods.specCount, 1);
    EXPECT_EQ(goods.status, 1);
    EXPECT_EQ(goods.discount, 1.0);
    EXPECT_FALSE(goods.isNewGoods);
    EXPECT_EQ(goods.autoId, 0);
    EXPECT_FALSE(goods.stockWhseId.has_value());
    EXPECT_FALSE(goods.description.has_value());
    EXPECT_FALSE(goods.id.isSet());
    EXPECT_FALSE(goods.defaultSpecId.isSet());

    // Counts and flags arrive as texts, "1" giving true and "0" false. The last three keys are
    // camel case, unlike the rest.
    auto read = BillGoodsData::fromJson(Json::parse(R"({"id":5,"default_spec_id":9,"spec_count":"2",
        "batch_state":"1","exp_state":"0","color":null,"isNewGoods":true,"autoId":"4","stockWhseId":3})"));
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read->specCount, 2);
    EXPECT_TRUE(read->batchState);
    EXPECT_FALSE(read->expState);
    // A null colour list is read as an empty one; compare the null entry inside a list at the end
    // of this test.
    EXPECT_TRUE(read->color.isEmpty());
    EXPECT_TRUE(read->isNewGoods);
    EXPECT_EQ(read->autoId, 4);
    EXPECT_EQ(read->stockWhseId, 3);
    const Json w = read->toJson();
    // Together with the check of the last key, this notices a field added to or dropped from the
    // written record.
    EXPECT_EQ(w.size(), 46u);
    EXPECT_EQ(keysOf(w).back(), "stockWhseId");
    EXPECT_TRUE(*BillGoodsData::fromJson(w) == *read);

    // A null element inside the list makes the whole record unreadable, whereas null in place of
    // the list is accepted.
    EXPECT_FALSE(BillGoodsData::fromJson(Json::parse(R"({"id":1,"color":[null]})")).ok());
}

TEST(BillRecordsTest, ParticularFieldKinds)
{
    // Integer codes and decimals arriving as texts; the invoice state is a decimal in list rows.
    auto row =
        BillListData::fromJson(Json::parse(R"({"id":1,"settle":"2","source":1,"status":0,"type_id":4,"invoice":"1"})"));
    ASSERT_TRUE(row.ok());
    EXPECT_EQ(row->settle.get(), 2);
    EXPECT_EQ(row->invoice, 1.0);
    // The index counts from 0, so isSelected has to be the ninth key written.
    EXPECT_EQ(keysOf(row->toJson())[8], "isSelected");

    // The goods id of an account line is carried exactly as the answer holds it.
    auto text = AccountDetailTotalData::fromJson(Json::parse(R"({"goods_id":"12","init":"1"})"));
    // The text "12" stays a text here, while init in the same record is converted from "1" to 1.
    EXPECT_EQ(text->goodsId, Json("12"));
    EXPECT_EQ(text->init, 1);
    auto list = AccountDetailTotalData::fromJson(Json::parse(R"({"goods_id":[1,2]})"));
    // Even an array passes through reading and writing unchanged, so code using this field must
    // check what kind of value it holds.
    EXPECT_EQ(list->toJson()["goods_id"], Json::parse("[1,2]"));
    // The field of the same name differs between the two records: an empty text here, no value in
    // the bill detail totals.
    EXPECT_EQ(AccountDetailTotalData().createTime, "");
    EXPECT_FALSE(BillDetailTotalData().createTime.has_value());

    // One order record under "data"; its fields stay unset when the object lacks them.
    auto order = JsonConvert::fromJsonAsT<BillGoodsOrderEntity>(Json::parse(R"({"data":{},"msg":"","retCode":0})"));
    // An empty object counts as present data, so having data says nothing about whether its fields
    // are set.
    ASSERT_TRUE(order && order->data.isSet());
    EXPECT_FALSE(order->data->id.isSet());
    EXPECT_FALSE(order->data->qty.isSet());

    const BillGoodsStockPriceData stock;
    // Size, spec and warehouse fall back to 0, but goods and colour stay without a value, so they
    // need a test before use.
    EXPECT_EQ(stock.sizeId, 0);
    EXPECT_EQ(stock.specId, 0);
    EXPECT_EQ(stock.whseId, 0);
    EXPECT_FALSE(stock.goodsId.has_value());
    EXPECT_FALSE(stock.colorId.isSet());

    // Import records: rates and discounts default to 1, quantities to 0, colour and size to none.
    auto detail = BillImportDataRowDetail::fromJson(Json::parse(R"({"cart_state":0,"spec_id":3,"qty":"2"})"));
    ASSERT_TRUE(detail.ok());
    // A missing factor of 1 leaves a product unchanged, where 0 would wipe it out.
    EXPECT_EQ(detail->unitRate, 1.0);
    EXPECT_EQ(detail->discount, 1.0);
    EXPECT_EQ(detail->orderQty, 0.0);
    EXPECT_EQ(detail->qty, 2.0);
    EXPECT_FALSE(detail->colorId.has_value());
    // This record mixes snake case keys with camel case ones such as arriveQty, and takes the
    // number 1 for a flag.
    auto doc =
        BillImportData::fromJson(Json::parse(R"({"id":1,"type_id":6,"arriveQty":"1.5","fillAll":1,"orderQty":2})"));
    EXPECT_EQ(doc->arriveQty, 1.5);
    EXPECT_TRUE(doc->fillAll);
    // The three camel case keys come last in the written order, after type_id.
    EXPECT_EQ(keysOf(doc->toJson()), words("account_time cart_total whse_name cash_money code date id qty row type_id "
                                           "arriveQty fillAll orderQty"));
}

} // namespace
