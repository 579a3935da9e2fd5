/*
 * Builds large JSON texts in memory, with rows computed from the row index alone, so repeated runs
 * decode the same content. Each answer function fills a Json tree, dumps it once into a
 * function-local static and returns a reference to that string, so the first call pays for the
 * building and later calls cost next to nothing. Four of the answers wrap their data in an object
 * with data, msg and retCode; the firm list is a bare array. Remainders of the index decide where
 * a key changes between number, text and null within one list.
 */
#pragma once

// The answers the record benchmarks decode, and the decoder comparison reads both ways: the
// largest lists and bills the client loads, with texts, numbers sent as texts, nulls and nested
// lists as real servers send them.

#include "entity/other/firm_entity.h"
#include "util/json.h"

#include <string>

namespace RecordAnswers {

// Shared by the four lists; the sales page also derives its overall count from it.
inline constexpr int kRows = 5000;
inline constexpr int kBillLines = 2000;

// One staff row. Lists of ids are single comma-separated texts here, not arrays, and an empty one
// is an empty text, not null.
inline Json ownerRow(int i)
{
    Json r = Json::object();
    r["action_list"] = "1,2,3";
    r["admin"] = i % 7 == 0;
    r["auto_register"] = false;
    r["avatar"] = "avatar/1001/" + std::to_string(i) + ".png";
    // The remainder keeps the suffix at four digits, so the code has eleven: row 4999 gives
    // 13800135999.
    r["code"] = "1380013" + std::to_string(1000 + i % 9000);
    r["email"] = "staff" + std::to_string(i) + "@example.com";
    r["id"] = 100000 + i;
    r["login"] = i % 3 == 0;
    r["modify_bill"] = true;
    r["modify_sale_price"] = i % 2 == 0;
    r["module_list"] = "101,102,103,201,202,203,301,302";
    r["block_list"] = "101,201,202";
    r["name"] = "员工" + std::to_string(i);
    r["attr_list"] = "";
    r["tp_label_list"] = "4,5";
    r["spl_label_list"] = "";
    r["whse_list"] = "1,2";
    r["shop_list"] = "";
    r["nick_name"] = "nick" + std::to_string(i);
    r["open_id"] = nullptr;
    r["shop_id"] = 1 + i % 4;
    r["shop_name"] = "门店" + std::to_string(i % 4);
    r["status"] = i % 5 == 0 ? "0" : "1"; // some servers send numbers as texts
    r["sys"] = false;
    r["tel"] = "020-" + std::to_string(10000000 + i);
    r["user_id"] = 500 + i;
    r["view_cost_price"] = true;
    r["view_other_bill"] = false;
    // One row spells its flags in three ways: the number 1 here, true on the next line and the
    // text "1" for place_bill.
    r["delete_bill"] = 1;
    r["receipt_bill"] = true;
    r["place_bill"] = "1";
    r["modify_template"] = false;
    r["modify_goods"] = true;
    r["modify_tp"] = true;
    return r;
}

inline const std::string &ownerAnswer()
{
    // The lambda is called on the spot, and the language guarantees that a local static is
    // initialised once even with several threads. Call the function before timing starts, or the
    // first measured pass includes the building.
    static const std::string text = [] {
        Json rows = Json::array();
        for (int i = 0; i < kRows; ++i)
            rows.push_back(ownerRow(i));
        // Each inner pair begins with a string, so the braces make an object and not an array of
        // pairs.
        Json answer = {{"data", rows}, {"msg", "ok"}, {"retCode", 0}};
        return answer.dump();
    }();
    return text;
}

inline const std::string &firmListAnswer()
{
    // Unlike the other answers, this one goes through the entity's own toJson, so its keys and
    // value forms follow that method and change with it.
    static const std::string text = [] {
        Json rows = Json::array();
        for (int i = 0; i < kRows; ++i) {
            // A fresh object for each row, so no field carries over from the row before.
            FirmData d;
            d.code = QString("acct%1").arg(i);
            d.shopId = i % 9;
            d.tradeId = 2;
            d.firmName = QStringLiteral("栎川商贸");
            d.token = FirmDataToken{QStringLiteral("refresh-token-value"), QStringLiteral("access-token-value")};
            d.attrIdList = {1, 2, 3};
            // The braced list deduces a single pointer type, so the members named in it must share
            // one type. Row 0 gets true in all of them, row 1 false.
            for (auto *b :
                 {&d.modifyBill, &d.modifySalePrice, &d.viewCostPrice, &d.viewOtherBill, &d.setPassword, &d.deleteBill,
                  &d.receiptBill, &d.placeBill, &d.modifyTemplate, &d.modifyGoods, &d.modifyTp})
                *b = (i % 2) == 0;
            rows.push_back(d.toJson());
        }
        return rows.dump();
    }();
    return text;
}

// One page of the goods sales report expanded by SKU: every key of a row, texts, numbers sent
// as texts by some servers, and nulls.
inline const std::string &goodsSaleListAnswer()
{
    static const std::string text = [] {
        Json rows = Json::array();
        for (int i = 0; i < kRows; ++i) {
            Json r = Json::object();
            r["code"] = "A-" + std::to_string(10000 + i);
            r["count"] = 1 + i % 40;
            r["id"] = 100000 + i;
            r["name"] = "货品" + std::to_string(i);
            // Both branches have to be Json for the conditional to compile; Json() is null. Rows
            // 0, 3, 6 and so on have no photo.
            r["photo"] = i % 3 == 0 ? Json() : Json("goods/" + std::to_string(i) + ".jpg");
            r["price"] = 59.5 + i % 17;
            // Every eleventh row sends the profit as text: row 0 gives "12.5", row 1 the number
            // 209.25.
            r["profit"] = i % 11 == 0 ? Json("12.5") : Json(210.25 - i % 50);
            // The conversion makes the value floating point, so row 0 is dumped as 1.0, while
            // count above is dumped as 1.
            r["qty"] = double(1 + i % 90);
            r["total"] = 1428.75 + i;
            r["unit_name"] = "件";
            // The dual name and quantity are present or null together. Row 3 has 1.5, row 2 has
            // null for both, and row 9 has a real 0.0, which is not the same as null.
            r["dual_name"] = i % 2 ? Json("箱") : Json();
            r["dual_qty"] = i % 2 ? Json(0.5 * (i % 9)) : Json();
            r["spec_name"] = "规格" + std::to_string(i % 5);
            // A missing colour or size is an empty text here, while a missing batch code below is
            // null.
            r["color_name"] = i % 4 ? "红" : "";
            r["size_name"] = i % 6 ? "XL" : "";
            r["sn_code"] = "";
            r["batch_code"] = i % 7 ? Json("B" + std::to_string(2026000 + i)) : Json();
            r["prod_date"] = "2026-03-01";
            r["cost_price"] = 50.75;
            r["cost_total"] = 1218.0 + i;
            r["tp_name"] = "客户" + std::to_string(i % 300);
            r["custom1"] = "面料";
            r["custom2"] = "";
            r["custom3"] = "季款";
            rows.push_back(std::move(r));
        }
        // The totals are fixed figures and not sums over the rows, so they can't be used to check
        // them. The count is 15000, three times the rows in this page.
        Json page = {{"count", kRows * 3}, {"ls", rows},         {"profit", 1050000.5},
                     {"qty", 225000.0},    {"dual_qty", 9000.0}, {"total", 7200000.25}};
        return Json({{"data", page}, {"msg", "ok"}, {"retCode", 0}}).dump();
    }();
    return text;
}

// A goods list page of 5,000 rows with prices per level, attributes and stock per warehouse.
inline const std::string &goodsListAnswer()
{
    static const std::string text = [] {
        Json rows = Json::array();
        for (int i = 0; i < kRows; ++i) {
            Json r = Json::object();
            r["class_id"] = 1 + i % 30;
            r["unit_name"] = "件";
            r["class_name"] = "分类" + std::to_string(i % 30);
            r["code"] = "G" + std::to_string(200000 + i);
            r["comment"] = i % 5 ? Json() : Json("备注" + std::to_string(i));
            r["description"] = Json();
            r["def_price"] = 88.5 + i % 13;
            r["id"] = 300000 + i;
            r["name"] = "货品名称" + std::to_string(i);
            r["on_shelves"] = i % 2 == 0;
            r["shelves_tp"] = "1,2";
            r["shelves_time"] = "2026-01-05 10:20:30";
            // The LL suffix makes the sum 64-bit, since the number does not fit in a 32-bit int.
            // Row 0 gives the 13 digits 6910000000000.
            r["barcode"] = "69" + std::to_string(10000000000LL + i);
            r["photo"] = "goods/" + std::to_string(i) + ".jpg";
            r["spec_count"] = 1 + i % 3;
            r["color_count"] = i % 4;
            r["size_count"] = i % 5;
            r["status"] = 1;
            // Equals the sum of the two warehouse quantities in whse_list: for row 5, 125 = 100 +
            // 25. Change both formulas together to keep it so.
            r["stock_qty"] = 120.0 + i % 70;
            r["stock_dual_qty"] = i % 3 ? Json() : Json(10.0);
            r["stock_order_qty"] = 4.0;
            // The value is the same in both forms, so a decoder that accepts numeric texts gets
            // 50.25 for every row.
            r["stock_price"] = i % 9 == 0 ? Json("50.25") : Json(50.25);
            r["moq"] = 1.0;
            r["sort_data"] = "";
            r["share_price"] = Json();
            r["create_time"] = "2025-12-01 08:00:00";
            r["batch_state"] = i % 6 == 0;
            r["exp_state"] = false;
            r["stock_warn"] = i % 4 == 0;
            r["exp_days"] = 365;
            r["upper_limit"] = 1000;
            r["lower_limit"] = 10;
            r["spec_name"] = "标准";
            r["unit_rate"] = 1.0;
            r["color_name"] = "";
            r["size_name"] = "";
            r["spec_id"] = 5000 + i;
            r["color_id"] = 0;
            r["size_id"] = 0;
            r["type"] = 0;
            r["qty"] = 0.0;
            r["price"] = Json::array({{{"price", 88.5}, {"price_id", 1}, {"price_name", "零售价"}},
                                      {{"price", 76.0}, {"price_id", 2}, {"price_name", "批发价"}}});
            // Json::array fixes the outer level as a list, so a single attribute stays a list of
            // one object.
            r["attr_list"] = Json::array({{{"id", 3}, {"name", "棉"}, {"type_id", 1}}});
            r["whse_list"] = Json::array({{{"qty", 100.0}, {"whse_id", 1}, {"whse_name", "总仓"}},
                                          {{"qty", 20.0 + i % 70}, {"whse_id", 2}, {"whse_name", "门店仓"}}});
            rows.push_back(std::move(r));
        }
        return Json({{"data", rows}, {"msg", "ok"}, {"retCode", 0}}).dump();
    }();
    return text;
}

// A saved sales bill of 2,000 goods lines, each with one SKU detail and one batch.
inline const std::string &billInfoAnswer()
{
    // Line i uses the goods id, code, name, photo, barcode and spec id of row i in
    // goodsListAnswer, so the two answers describe the same goods.
    static const std::string text = [] {
        Json rows = Json::array();
        for (int i = 0; i < kBillLines; ++i) {
            // Three levels are nested per line: the batch goes into the detail and the detail into
            // the row, each as a list of one.
            Json batch = {{"batch_code", "B" + std::to_string(2026000 + i)},
                          {"prod_date", "2026-03-01"},
                          {"qty", 2.0},
                          {"bill_cost_price", 50.25},
                          {"id", 900000 + i}};
            Json detail = Json::object();
            detail["batchs"] = Json::array({batch});
            detail["bill_id"] = 77;
            // The amounts agree: 2 pieces at 59.5 make 119, which is also the cart_total and total
            // of the row.
            detail["cart_total"] = 119.0;
            detail["color_id"] = i % 4;
            detail["color_name"] = i % 4 ? "红" : "";
            detail["dual_qty"] = 0.0;
            detail["dual_name"] = "";
            detail["diff_qty"] = 0.0;
            detail["end_qty"] = 0.0;
            detail["discount"] = i % 10 == 0 ? Json("0.9") : Json(1.0);
            detail["firm_id"] = 1001;
            detail["goods_id"] = 300000 + i;
            detail["id"] = 800000 + i;
            detail["price"] = 59.5;
            detail["cart_price"] = 59.5;
            detail["bill_cost_price"] = 50.25;
            detail["qty"] = 2.0;
            detail["round"] = 0.0;
            // Refers to the id of the enclosing row, which is built from the same 700000 + i.
            detail["row_id"] = 700000 + i;
            detail["size_id"] = i % 5;
            detail["size_name"] = i % 5 ? "XL" : "";
            detail["spec_id"] = 5000 + i;
            detail["spec_name"] = "标准";
            detail["unit_rate"] = 1.0;
            detail["custom1"] = "";
            detail["custom2"] = "";
            detail["custom3"] = "";
            Json r = Json::object();
            r["barcode"] = "69" + std::to_string(10000000000LL + i);
            r["batch_state"] = true;
            r["bill_id"] = 77;
            r["cart_total"] = 119.0;
            r["color_count"] = 2;
            r["comment"] = "";
            r["details"] = Json::array({detail});
            r["discount"] = 1.0;
            r["exp_days"] = 365;
            r["warn_days"] = 30;
            r["exp_state"] = false;
            r["expand"] = false;
            r["firm_id"] = 1001;
            r["goods_code"] = "G" + std::to_string(200000 + i);
            r["goods_id"] = 300000 + i;
            r["goods_name"] = "货品名称" + std::to_string(i);
            r["dual_name"] = "";
            r["goods_photo"] = "goods/" + std::to_string(i) + ".jpg";
            r["goods_unit_id"] = 2;
            r["goods_unit_name"] = "件";
            r["goods_unit_type"] = 0;
            r["id"] = 700000 + i;
            r["qty"] = 2.0;
            r["round"] = 0.0;
            r["dual_qty"] = 0.0;
            r["size_count"] = 3;
            r["sn_state"] = false;
            r["spec_count"] = 1;
            r["total"] = 119.0;
            // The keys are kept with a null value, so decoding meets a null and not an absent key.
            r["whse_ex_id"] = Json();
            r["whse_id"] = 1;
            r["whse_name"] = "总仓";
            r["whse_ex_name"] = Json();
            r["level_id"] = 1;
            r["promote_limit_id"] = Json();
            r["promote_reach_id"] = Json();
            r["promote_special_id"] = Json();
            r["default_spec_id"] = 5000 + i;
            r["default_spec_name"] = "标准";
            r["type"] = 0;
            r["goods_comment"] = "";
            r["goods_description"] = "";
            rows.push_back(std::move(r));
        }
        // The bill's amounts are literals that fit the lines: 2000 lines of 119 make 238000, and
        // the discount of 0.9 makes 214200. A change to kBillLines or to the line price has to be
        // carried into them.
        Json bill = Json::object();
        bill["account_time"] = "2026-05-01 10:00";
        bill["attach_info"] = Json::array({"bill/77/1.jpg"});
        bill["cart_total"] = 238000.0;
        bill["cash_money"] = 100000.0;
        bill["code"] = "XS-20260501-0001";
        bill["comment"] = "";
        bill["create_time"] = "2026-05-01 09:58";
        bill["date"] = "2026-05-01";
        // Discount and settle are texts in the bill's head, while status next to them is a number.
        bill["discount"] = "0.9";
        bill["final_total"] = 214200.0;
        bill["id"] = 77;
        bill["rows"] = rows;
        bill["settle"] = "1";
        bill["status"] = 1;
        // The one payment entry carries the same 100000 as cash_money above.
        bill["subject"] = Json::array({{{"id", 1},
                                        {"money", 100000.0},
                                        {"code", "1001"},
                                        {"name", "现金"},
                                        {"link_id", 0},
                                        {"type", 0},
                                        {"comment", ""}}});
        bill["total"] = 238000.0;
        bill["tp_id"] = 31;
        bill["tp_name"] = "华南批发";
        bill["type_id"] = 4;
        bill["whse_id"] = 1;
        bill["whse_name"] = "总仓";
        bill["shop_id"] = 1;
        bill["shop_name"] = "总店";
        return Json({{"data", bill}, {"msg", "ok"}, {"retCode", 0}}).dump();
    }();
    return text;
}

} // namespace RecordAnswers
