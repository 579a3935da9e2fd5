/*
 * Checks the settings, print template, label, device, system list and lookup records. As with the
 * mall records, each test reads short JSON texts through readOk() and compares members and written
 * text, here with the weight on defaults. A missing key can leave a member at a fixed value,
 * absent, unset or as an empty list, and which of these applies differs between records that
 * otherwise look alike. Callers depend on that choice, so changing a member's type or initial
 * value should show up here.
 */
#include "entity/other/analysis_address_entity.h"
#include "entity/other/base_field_config_entity.h"
#include "entity/other/batch_print_bill_entity.h"
#include "entity/other/cloud_device_entity.h"
#include "entity/other/firm_info_entity.h"
#include "entity/other/firm_license_entity.h"
#include "entity/other/help_entity.h"
#include "entity/other/label_field_entity.h"
#include "entity/other/label_template_entity.h"
#include "entity/other/logistics_entity.h"
#include "entity/other/prt_field_entity.h"
#include "entity/other/prt_template_entity.h"
#include "entity/other/receipt_config_entity.h"
#include "entity/other/report_stock_detail_entity.h"
#include "entity/other/search_code_entity.h"
#include "entity/other/sys_global_control_entity.h"
#include "entity/other/sys_goods_class_entity.h"
#include "entity/other/sys_trade_entity.h"
#include "entity/other/template_list_entity.h"
#include "entity/other/version_entity.h"

#include "generated/debug_capture.h"

#include <gtest/gtest.h>

namespace {

// Any failure is recorded with the reader's message, and a default-built X is returned. Many tests
// below expect defaults, which such an X may also satisfy, so the recorded failure is what tells a
// refused input from one that was read.
template <class X> X readOk(const char *text)
{
    auto r = X::fromJson(Json::parse(text));
    EXPECT_TRUE(r.ok()) << (r.ok() ? "" : r.error().message.toStdString());
    return r.ok() ? *r : X();
}

TEST(FirmInfoRecordTest, DefaultsDifferFromTheLoginRecordWhereStated)
{
    const auto d = readOk<FirmInfoData>("{}");
    EXPECT_EQ(d.smtpPort, 465);
    EXPECT_EQ(d.language, "zh_CN");
    EXPECT_FALSE(d.pushMsg);
    EXPECT_TRUE(d.attrList.isEmpty() && d.tpLabelList.isEmpty() && d.splLabelList.isEmpty() && d.whseList.isEmpty() &&
                d.shopList.isEmpty());
    EXPECT_FALSE(d.shopName.isSet());    // required here
    EXPECT_FALSE(d.tradeId.has_value()); // optional here
    EXPECT_FALSE(d.admin.isSet());
    // A null counts as not sent: the language falls back to zh_CN instead of becoming empty.
    EXPECT_EQ(readOk<FirmInfoData>(R"({"smtp_port":null,"language":null})").language, "zh_CN");

    // No default is filled in for the licence state, so a caller can tell an unknown state from
    // one that was sent.
    EXPECT_FALSE(readOk<FirmLicenseData>(R"({"firm_id":12,"bank_code":"6222"})").state.has_value());
    const auto v = readOk<VersionData>("{}");
    EXPECT_EQ(v.upgradeType, 0);
    EXPECT_TRUE(v.downloadUrl.isEmpty() && v.ver.isEmpty());
    EXPECT_FALSE(v.upgradeTips.has_value());
}

TEST(PrintTemplateRecordTest, DefaultsAndAbsentVersusZeroMargins)
{
    const auto t = readOk<PrtTemplateData>(R"({"id":4,"margin_right":0})");
    EXPECT_EQ(t.pageDiv, 0);
    EXPECT_EQ(t.printType, 0);
    EXPECT_EQ(t.pageType, 0);
    EXPECT_EQ(t.pageNo, 0);
    EXPECT_FALSE(t.landscape);
    EXPECT_TRUE(t.row.isEmpty());
    EXPECT_FALSE(t.marginLeft.has_value()); // the paper's default margin
    ASSERT_TRUE(t.marginRight.has_value()); // printed without a margin
    EXPECT_DOUBLE_EQ(*t.marginRight, 0.0);

    // A field built in code equals one read from an empty object.
    const PrtTemplateDataRowField made;
    // Defaults come from two places, the member initialisers and the reader. Comparing whole
    // records makes sure they agree, so a field added in code prints like one that was loaded.
    EXPECT_TRUE(readOk<PrtTemplateDataRowField>("{}") == made);
    EXPECT_EQ(made.flexValue, 1);
    EXPECT_DOUBLE_EQ(made.widthScale, 1.0);
    EXPECT_DOUBLE_EQ(made.heightScale, 1.0);
    EXPECT_FALSE(made.align.has_value());
    const Json w = made.toJson();
    // The text is compared rather than the number, because 1 and 1.0 are equal as numbers but
    // written differently.
    EXPECT_EQ(w["width_scale"].dump(), "1.0");
    // The position has no default and is written as null, unlike the scales.
    EXPECT_TRUE(w["x"].is_null());

    // cols stays text because it may name several columns, as in "2,3", while colOrder is a single
    // number and "5" is converted to 5.
    const auto total = readOk<TmpDataRowTotal>(R"({"cols":"2,3","colOrder":"5"})");
    EXPECT_EQ(total.cols, "2,3");
    EXPECT_EQ(total.colOrder, 5);
    EXPECT_FALSE(total.tabField);

    // A band's selected field and its total cells travel with the band.
    const auto row =
        readOk<PrtTemplateDataRow>(R"({"first_row_height":0,"selectField":{"key":"qty"},"total":[{"key":"sum_qty"}]})");
    ASSERT_TRUE(row.selectField.has_value());
    EXPECT_EQ(row.selectField->key, "qty");
    ASSERT_TRUE(row.total.has_value());
    EXPECT_EQ(row.total->at(0).key, "sum_qty");
    EXPECT_EQ(row.rowTableBorder, 0);
    // An empty band leaves the height unset, which differs from the height of 0 sent above.
    EXPECT_FALSE(readOk<PrtTemplateDataRow>("{}").firstRowHeight.isSet());
}

TEST(LabelTemplateRecordTest, ElementDefaultsAndPictureBytesCopiedUnchanged)
{
    const auto e = readOk<LabelTemplateDataFields>(R"({"type":null,"title":"价格："})");
    EXPECT_EQ(e.x, 0);
    EXPECT_EQ(e.y, 0);
    EXPECT_EQ(e.align, 0);
    EXPECT_EQ(e.wrap, 0);
    EXPECT_EQ(e.bold, 0);
    // type was sent as null and the other two not at all; the three end up absent alike.
    EXPECT_FALSE(e.entity.has_value() || e.exValue.has_value() || e.type.has_value());

    // Printing copies an element by writing and reading it: the bytes come through as they were.
    const auto withBytes = readOk<LabelTemplateDataFields>(R"({"type":"image","imageBytes":[137,80,78,71]})");
    const auto copy = readOk<LabelTemplateDataFields>(withBytes.toJson().dump().c_str());
    ASSERT_TRUE(copy.imageBytes.has_value());
    // The bytes are kept as a JSON array, so its text can be compared directly, including values
    // above 127 such as 137.
    EXPECT_EQ(copy.imageBytes->dump(), "[137,80,78,71]");
    EXPECT_TRUE(copy == withBytes);

    const auto t = readOk<LabelTemplateData>("{}");
    EXPECT_TRUE(t.fields.isEmpty());
    EXPECT_EQ(t.gap + t.height + t.width, 0);

    auto f = readOk<LabelFieldData>(R"({"title":"品名"})");
    EXPECT_EQ(f.title, "品名");
    EXPECT_EQ(f.sourceTitle, "品名");
    f.title = "Name";
    // The label's title follows the source rule: f.title was changed to "Name", but sourceTitle is
    // what gets written.
    EXPECT_EQ(f.toJson()["title"], "品名");
}

TEST(ReceiptAndCloudPrinterRecordTest, PrinterRowDefaultsAndRequiredSettings)
{
    const auto row = readOk<CloudDeviceDataRow>("{}");
    // The type starts at 1, whereas the other numbers of the row start at 0.
    EXPECT_EQ(row.type, 1);
    EXPECT_FALSE(row.supportStatus);
    EXPECT_EQ(row.driverType + row.id + row.isPrinter + row.port + row.species, 0);
    EXPECT_TRUE(row.MDL.isEmpty() && row.drivceName.isEmpty() && row.printerName.isEmpty() && row.deviceId.isEmpty());

    const auto answer = readOk<CloudDeviceEntity>(R"({"code":"200","msg":"x"})");
    // The code arrives as the text "200" and is held as the number 200.
    EXPECT_EQ(answer.code, 200);
    EXPECT_FALSE(answer.data.has_value());
    EXPECT_EQ(answer.toJson().dump(), R"({"code":200,"data":null})"); // no msg or retCode of its own

    const auto settings = readOk<ReceiptConfigEntity>(R"({"firm_id":1,"ini_feed_lines":"2","open_till":1})");
    // Required settings are read through get(), and only for keys the input holds. "2" becomes 2,
    // and the number 1 becomes true for open_till.
    EXPECT_EQ(settings.iniFeedLines.get(), 2);
    EXPECT_TRUE(settings.openTill.get());
    EXPECT_FALSE(settings.endFeedLines.isSet() || settings.cutPaper.isSet());
}

TEST(FieldConfigRecordTest, EnvelopeDefaultsAndRequiredStockKeys)
{
    const auto e = readOk<BaseFieldConfigEntity>(R"({"data":[{"field_key":"主图"}]})");
    EXPECT_EQ(e.msg, "");
    EXPECT_EQ(e.retCode, 0);
    ASSERT_EQ(e.data.size(), 1);
    // A row that does not state its state gets 1, not 0, although its id falls back to 0. The
    // default-built row further down must agree.
    EXPECT_EQ(e.data[0].state, 1);
    EXPECT_EQ(e.data[0].id, 0);
    // Here even msg and retCode have fixed defaults, so the envelope is written without a single
    // null.
    EXPECT_EQ(readOk<BaseFieldConfigEntity>(R"({"data":null})").toJson().dump(), R"({"data":[],"msg":"","retCode":0})");
    EXPECT_EQ(BaseFieldConfigData().state, 1);

    const auto s = readOk<ReportStockDetailData>(R"({"qty":"3.5","spec_id":11})");
    EXPECT_DOUBLE_EQ(s.qty.get(), 3.5);
    EXPECT_FALSE(s.price.isSet());

    const auto code = readOk<SearchCodeData>(R"({"set_password":"1","sys":false})");
    EXPECT_FALSE(code.id.has_value()); // no account with this code
    // Comparing with an optional checks presence and value at once: an absent member would fail
    // just as false would. The text "1" counts as true.
    EXPECT_EQ(code.setPassword, std::optional<bool>(true));
}

TEST(SystemListRecordTest, TwoMemberKeysWriteTheSourceCopies)
{
    auto c = readOk<SysGoodsClassData>(R"({"id":1,"name":"服装","tips":"女装"})");
    EXPECT_EQ(c.name, "服装");
    EXPECT_EQ(c.sourceName, "服装");
    EXPECT_EQ(c.tips, "女装");
    EXPECT_EQ(c.sourceTips, "女装");
    c.name = "Clothing";
    c.tips = "Women";
    // Both edits are missing from the output, because name and tips each have a source copy and
    // toJson() writes those.
    EXPECT_EQ(c.toJson().dump(), R"({"id":1,"name":"服装","tips":"女装"})");

    auto item = readOk<HelpDataItems>(R"({"id":3,"ex_id":2,"title":"开单"})");
    item.title = "Billing";
    const Json w = item.toJson();
    // Two members share the key title, so the writer has to emit it once. The size check below
    // would show 9 if the second member added a key of its own.
    EXPECT_EQ(w.begin().key(), "title"); // once, at the first position
    EXPECT_EQ(w["title"], "开单");
    EXPECT_EQ(w.size(), 8u); // eight keys, "title" among them once

    auto group = readOk<HelpData>(R"({"items":[],"type_name":"电脑端"})");
    EXPECT_EQ(group.typeName.get(), "电脑端");
    EXPECT_EQ(group.sourceTypeName, "电脑端");
    // The two members of type_name react differently when the key is missing: typeName is unset,
    // while sourceTypeName is plain text and is merely empty.
    EXPECT_FALSE(readOk<HelpData>("{}").typeName.isSet());
    EXPECT_TRUE(readOk<HelpData>("{}").sourceTypeName.isEmpty());

    auto field = readOk<PrtFieldDataFieldList>(R"({"id":42,"title":"颜色"})");
    field.title = QStringLiteral("款色");
    // Changing the title in code leaves the written key at the received text here too.
    EXPECT_EQ(field.toJson()["title"], "颜色");
    auto fieldGroup = readOk<PrtFieldData>(R"({"type_name":"货品"})");
    EXPECT_EQ(fieldGroup.sourceTypeName, "货品");
}

TEST(SystemListRecordTest, ListsThatStartEmptyStayListsAndEnvelopeDefaults)
{
    EXPECT_TRUE(readOk<SysTradeEntity>(R"({"data":null})").data.isEmpty());
    const auto g = readOk<SysGlobalControlEntity>("{}");
    EXPECT_TRUE(g.data.isEmpty());
    EXPECT_EQ(g.toJson().dump(), R"({"data":[],"msg":"","retCode":0})");
    // An entry from an empty object writes 0 and "" rather than nulls, since its members have
    // plain defaults.
    EXPECT_EQ(readOk<SysGlobalControlData>("{}").toJson().dump(), R"({"id":0,"state":0,"type":""})");
    EXPECT_TRUE(readOk<TemplateListEntity>(R"({"retCode":0})").data.isEmpty());
    EXPECT_TRUE(readOk<BatchPrintBillEntity>(R"({"retCode":0})").data.isEmpty());
    // The help list is a required member and does not start empty, so a missing data key stays
    // visible.
    EXPECT_FALSE(readOk<HelpEntity>("{}").data.isSet());

    // The list entry spells the margins in camelCase; the underscore spelling is not read.
    const auto entry = readOk<TemplateListData>(R"({"id":1,"margin_left":10,"marginLeft":20})");
    // The two spellings carry different numbers, so the result shows which one was read: 20 from
    // marginLeft, not 10 from margin_left.
    EXPECT_DOUBLE_EQ(*entry.marginLeft, 20.0);
}

TEST(ParcelAndAddressRecordTest, StepsAndAbsentLists)
{
    const auto p = readOk<LogisticsData>(R"({"deliverystatus":3,"list":[{"status":"已签收"}]})");
    // The status is kept as text, so the number 3 is read as "3".
    EXPECT_EQ(p.deliverystatus, "3");
    ASSERT_EQ(p.list.size(), 1);
    EXPECT_EQ(p.list[0].status, "已签收");
    EXPECT_FALSE(p.list[0].time.has_value());

    const auto a = readOk<AnalysisAddressData>(R"({"address":"x"})");
    EXPECT_EQ(a.address, "x");
    // Names and phone numbers that were not sent are absent rather than empty lists, and are
    // written as null below. Check them before use.
    EXPECT_FALSE(a.names.has_value() || a.tels.has_value());
    EXPECT_EQ(a.toJson().dump(), R"({"address":"x","names":null,"tels":null})");
}

} // namespace
