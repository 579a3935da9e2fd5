/*
 * Writes a bill held in memory as JSON in two shapes: billHeadToJson gives the head fields with
 * display texts, billDocument the bill with its goods, money items and write-offs. Goods nest
 * through cartGoodsToJson, goodsSkuToJson and goodsBatchToJson, with the children built first.
 * Money items come from moneyList, whose result feeds both the subject list and buildBillSummary.
 * The BM methods here are const and read stored totals such as sumTotal as they stand, so those
 * must be up to date before the call.
 */
#include "model/bill/bm.h"

#include "model/bill/bill_subject.h"
#include "model/bill/cart_goods.h"
#include "model/bill/goods_batch.h"
#include "model/bill/goods_sku.h"

#include "model/bill/bm_support.h"
#include "util/time_utils.h"
#include "util/translate.h"

using namespace bm_support;

namespace {

// Keys are the levels of a SKU: 0 for spec, 1 for size, 2 for color, as goodsSkuToJson reads them.
// A missing level gives nullopt, so the caller can tell it from a stored id of 0.
std::optional<qint64> levelId(const LevelMap<qint64> &map, int key)
{
    for (const auto &[k, v] : map)
        if (k == key)
            return v;
    return std::nullopt;
}

QString levelName(const LevelMap<QString> &map, int key)
{
    for (const auto &[k, v] : map)
        if (k == key)
            return v;
    return {};
}

// A stored date-time text (ISO first, else the firm's date and time format) written again in
// `pattern`; empty when the text is empty or unreadable.
QString rewriteTime(const QString &text, const QString &pattern)
{
    if (text.isEmpty())
        return {};
    const auto parsed = strToTime(text);
    if (!parsed.ok() || !*parsed)
        return {};
    // The bill head passes an empty pattern and gets the default date-time form; billDocument
    // passes one that ends at the minutes.
    return pattern.isEmpty() ? timeToDateTime(**parsed) : formatDate(**parsed, pattern);
}

QString batchDateText(const GoodsBatch &batch)
{
    return batch.prodDate ? formatDate(*batch.prodDate, batch.fmt) : QString();
}

// Appends the unit rate to the spec name when the bill type's config has showRateSpec on. With
// name Box, rate 12 and unit pcs the result is Box(12pcs), given that roundToQty writes 12. Rates
// of 0 and 1 add nothing, and neither does a bill type without a config. sku.goods must be set,
// and its bm too once the rate is neither 0 nor 1.
QString specNameWithRate(const GoodsSku &sku)
{
    const QString name = levelName(sku.skuNames, 0);
    const CartGoods &goods = *sku.goods;
    if (sku.unitRate == 1 || sku.unitRate == 0)
        return name;
    const auto cfg = Firm::billConfigList.constFind(goods.bm->typeId);
    if (cfg == Firm::billConfigList.cend() || !cfg->showRateSpec)
        return name;
    const QString rate = u'(' + roundToQty(sku.unitRate) + goods.unitName + u')';
    // A name that already holds the same rate text is kept as it is, so the rate is not shown
    // twice.
    return name.contains(rate) ? name : name + rate;
}

} // namespace

QString goodsBatchExpDate(const GoodsBatch &batch)
{
    if (!batch.prodDate)
        return {};
    return formatDate(batch.prodDate->addDays(batch.sku->goods->expDays), batch.fmt);
}

Json goodsBatchToJson(const GoodsBatch &batch)
{
    Json j = Json::object();
    j["id"] = batch.id;
    j["code"] = jsonOf(batch.code);
    j["qty"] = batch.qty;
    j["prod_date"] = jsonOf(batch.prodDate ? formatDate(*batch.prodDate, QStringLiteral("yyyy-MM-dd")) : QString());
    j["batch_date"] = jsonOf(batchDateText(batch));
    j["diff_qty"] = batch.diffQty;
    return j;
}

Json goodsSkuToJson(const GoodsSku &sku)
{
    // The four lists grow together and an empty text still takes its place, so after the joins
    // below line n of batch_code, batch_qty, batch_date and exp_date belongs to the same batch.
    // Skipping an empty entry in one list would shift the rest of it.
    QStringList codes, qtys, dates, exps;
    Json batchs = Json::array();
    for (const auto &batch : sku.batchs) {
        batchs.push_back(goodsBatchToJson(*batch));
        codes << batch->code;
        qtys << roundToQty(batch->qty);
        dates << batchDateText(*batch);
        exps << goodsBatchExpDate(*batch);
    }

    Json j = Json::object();
    j["auto_id"] = sku.autoId;
    j["max_batch_id"] = sku.maxBatchId;
    j["spec_id"] = jsonOf(levelId(sku.skuIds, 0));
    j["size_id"] = jsonOf(levelId(sku.skuIds, 1));
    j["color_id"] = jsonOf(levelId(sku.skuIds, 2));
    j["spec_name"] = jsonOf(specNameWithRate(sku));
    j["size_name"] = jsonOf(levelName(sku.skuNames, 1));
    j["color_name"] = jsonOf(levelName(sku.skuNames, 2));
    j["qty"] = sku.qty;
    j["price"] = sku.price;
    j["cart_price"] = sku.cartPrice;
    j["round"] = sku.round;
    j["total"] = sku.total;
    j["discount"] = sku.discount;
    j["cart_total"] = sku.cartTotal;
    j["unit_rate"] = sku.unitRate;
    j["batchs"] = std::move(batchs);
    j["batch_code"] = jsonOf(codes.join(u'\n'));
    j["batch_qty"] = jsonOf(qtys.join(u'\n'));
    j["batch_date"] = jsonOf(dates.join(u'\n'));
    j["exp_date"] = jsonOf(exps.join(u'\n'));
    j["sn_list"] = jsonOf(sku.snList);
    j["dual_qty"] = sku.dualQty;
    j["diff_qty"] = sku.diffQty;
    j["stock_qty"] = sku.stockQty;
    j["diff_dual_qty"] = sku.diffDualQty;
    j["cart_state"] = sku.cartState;
    j["custom1"] = jsonOf(sku.custom1);
    j["custom2"] = jsonOf(sku.custom2);
    j["custom3"] = jsonOf(sku.custom3);
    j["bill_cost_price"] = roundPrice(sku.billCostPrice);
    // A cartPrice of 24 at rate 12 gives 2. A rate of 0 gives 0 instead of a division by zero.
    j["rate_price"] = jsonOf(roundToPrice(sku.unitRate == 0 ? 0.0 : sku.cartPrice / sku.unitRate));
    // The form's calculated columns follow; one that shares a key replaces that value in place.
    if (sku.calcValues.is_object())
        for (const auto &[key, value] : sku.calcValues.items())
            j[key] = value;
    return j;
}

Json cartGoodsToJson(const CartGoods &goods)
{
    Json items = Json::array();
    for (const auto &sku : goods.itemList)
        items.push_back(goodsSkuToJson(*sku));

    Json j = Json::object();
    j["auto_id"] = goods.autoId;
    j["max_color_id"] = goods.maxColorId;
    j["max_size_id"] = goods.maxSizeId;
    j["max_spec_id"] = goods.maxSpecId;
    j["max_sku_id"] = goods.maxSkuId;
    j["id"] = jsonOf(goods.id);
    j["name"] = jsonOf(goods.name);
    j["code"] = jsonOf(goods.code);
    j["photo"] = jsonOf(goods.photo);
    j["barcode"] = jsonOf(goods.barcode);
    j["unit_type"] = goods.unitType;
    j["unit_id"] = jsonOf(goods.unitId);
    j["unit_name"] = jsonOf(goods.unitName);
    j["dual_name"] = jsonOf(goods.dualName);
    // Takes the larger of the list held and the count stored, since the two can differ:
    // fillCardGoods puts one placeholder in an empty specList while specCount keeps the record's
    // value, so a stored 0 is then written as 1.
    j["spec_count"] = std::max<qint64>(goods.specList.size(), goods.specCount);
    j["size_count"] = std::max<qint64>(goods.sizeList.size(), goods.sizeCount);
    j["color_count"] = std::max<qint64>(goods.colorList.size(), goods.colorCount);
    j["default_spec_id"] = goods.defaultSpecId;
    j["default_spec_name"] = jsonOf(goods.defaultSpecName);
    j["level_id"] = jsonOf(goods.levelId);
    j["qty"] = goods.qty;
    j["dual_qty"] = goods.dualQty;
    j["diff_qty"] = goods.diffQty;
    j["price"] = jsonOf(goods.price());
    j["cart_price"] = jsonOf(goods.cartPrice());
    j["round"] = goods.round;
    j["total"] = goods.total;
    j["discount"] = goods.discount;
    j["cart_total"] = goods.cartTotal;
    j["comment"] = jsonOf(goods.comment);
    j["whse_id"] = jsonOf(goods.whseId);
    j["whse_name"] = jsonOf(goods.whseName);
    j["whse_ex_id"] = jsonOf(goods.whseExId);
    j["whse_ex_name"] = jsonOf(goods.whseExName);
    j["item_list"] = std::move(items);
    j["batch_state"] = goods.batchState;
    j["exp_state"] = goods.expState;
    j["exp_days"] = goods.expDays;
    j["sn_state"] = goods.snState;
    j["expand"] = goods.expand;
    j["promote_limit_id"] = jsonOf(goods.promoteLimitId);
    j["promote_special_id"] = jsonOf(goods.promoteSpecialId);
    j["promote_reach_id"] = jsonOf(goods.promoteReachId);
    j["cart_state"] = goods.cartState;
    j["type"] = goods.type;
    j["new_goods"] = goods.newGoods;
    return j;
}

// buildBillSummary reads name, code and comment back from these objects by key. A key renamed here
// without the same change there gives empty words in the summary and no error.
Json subjectItemToJson(const SubjectItem &item)
{
    Json j = Json::object();
    j["name"] = jsonOf(item.name);
    j["code"] = jsonOf(item.code);
    j["money"] = item.money;
    j["type"] = item.type;
    j["link_id"] = jsonOf(item.linkId);
    j["is_select"] = item.isSelect;
    j["comment"] = jsonOf(item.comment);
    j["shop_name"] = jsonOf(item.shopName);
    j["balance"] = item.balance;
    j["new_balance"] = item.newBalance;
    j["sort_id"] = jsonOf(item.sortId);
    return j;
}

Json billSubjectToJson(const BillSubject &subject)
{
    Json items = Json::array();
    // Items with money 0 are left out, but sum_money is the subject's stored sum and is not added
    // up again here.
    for (const auto &item : subject.itemList)
        if (item->money != 0)
            items.push_back(subjectItemToJson(*item));
    Json j = Json::object();
    j["sum_money"] = subject.sumMoney;
    j["tips"] = jsonOf(subject.tips);
    j["item_list"] = std::move(items);
    return j;
}

// Collects the items with money other than 0, negative ones included, in the fixed order cash,
// expenses, expCash, account. The order matters: on money bills buildBillSummary describes the
// first item, so a different order changes the summary text.
QList<Json> BM::moneyList() const
{
    QList<Json> list;
    for (const BillSubject *subject : {&cash(), &expenses(), &expCash(), &account()})
        for (const auto &item : subject->itemList)
            if (item->money != 0)
                list.append(subjectItemToJson(*item));
    return list;
}

double BM::getPreferential() const
{
    if (!BT::isMoneyBill(typeId))
        return 0;
    for (const auto &item : expenses().itemList)
        if (item->code == QStringLiteral("640300"))
            return item->money;
    return 0;
}

// Each branch needs content as well as the bill type, so a goods bill without lines falls through
// to the later tests, and a bill that fits none gives an empty text. moneyItems is expected from
// moneyList, where amounts of 0 are already gone.
QString BM::buildBillSummary(const QList<Json> &moneyItems) const
{
    const QString tpName = customer.name.value_or(QString());
    // Checks the key before reading it, since operator[] on a const Json needs an existing key,
    // and the type before get, which throws on a non-string. A missing or null value reads as an
    // empty text.
    const auto text = [](const Json &item, const char *key) {
        return item.contains(key) && item[key].is_string() ? QString::fromStdString(item[key].get<std::string>())
                                                           : QString();
    };
    const QString more = tt(QStringLiteral("等"));
    if (BT::isGoodsBill(typeId) && !goodsList.isEmpty()) {
        QString name;
        for (const auto &goods : goodsList) {
            // Lines of type 1 never name the bill; if all lines are of that type, the name stays
            // empty and `more` is dropped with it.
            if (goods->type != 1) {
                name = goods->name;
                break;
            }
        }
        return tpName + u' ' + name + (name.isEmpty() ? QString() : more);
    }
    const QString tail = moneyItems.size() >= 2 ? more : QString();
    if (BT::isMoneyBill(typeId) && !moneyItems.isEmpty()) {
        const Json &first = moneyItems.first();
        return tpName + u' ' + text(first, "name") + QStringLiteral("  ") + text(first, "comment") + u' ' + tail;
    }
    if (BT::isExpenseBill(typeId) && !moneyItems.isEmpty()) {
        QString name, note;
        for (const Json &item : moneyItems) {
            // The first item whose code starts with 6 supplies name and note, while the tail above
            // counts all money items.
            if (text(item, "code").startsWith(u'6')) {
                name = text(item, "name");
                note = text(item, "comment");
                break;
            }
        }
        return tpName + u' ' + name + u' ' + note + u' ' + tail;
    }
    return {};
}

// With status 0 the debt is worked out from the bill; with another status it is read from
// tpAccount, or is 0 without one. A foreDebt of 500 and cash of 200 give 300 on a money or order
// bill. On other bills, foreDebt 500, billDebt 100 and orderMoney 50 give 650.
double BM::totalDebt() const
{
    if (status != 0)
        return tpAccount ? tpAccount->debt : 0.0;
    if (BT::isMoneyBill(typeId) || BT::isOrderBill(typeId))
        return roundTotal(foreDebt - cash().sumMoney);
    return roundTotal(foreDebt + billDebt() + orderMoney);
}

Json BM::billHeadToJson() const
{
    if (typeId == 0)
        return Json::object();
    const auto cfg = Firm::billConfigList.constFind(typeId);
    const std::optional<QString> typeName =
        cfg != Firm::billConfigList.cend() ? cfg->typeName : std::optional<QString>{};

    Json j = Json::object();
    j["date"] = jsonOf(billDate.isValid() ? timeToDate(billDate) : QString());
    j["code"] = jsonOf(code);
    j["id"] = id;
    j["type_id"] = typeId;
    j["status"] = status;
    j["settle"] = settle;
    j["source"] = source;
    j["type_name"] = jsonOf(typeName);
    j["discount"] = discount;
    j["round"] = round;
    j["sum_total"] = sumTotal;
    j["sum_qty"] = sumQty;
    j["sum_spec_qty"] = sumSpecQty;
    j["discount_tips"] = jsonOf(discountTips);
    j["discount_total"] = discountTotal;
    j["sum_final_total"] = finalTotal;
    // On an order bill the order money is the cash on the bill itself; on others it is orderMoney,
    // which importGoods raises by the deposits of imported orders.
    j["order_money"] = BT::isOrderBill(typeId) ? cash().sumMoney : orderMoney;
    j["comment"] = jsonOf(comment);
    j["bill_debt"] = billDebt();
    j["fore_debt"] = foreDebt;
    j["sum_custom1"] = sumCustom1;
    j["sum_custom2"] = sumCustom2;
    j["sum_custom3"] = sumCustom3;
    j["total_debt"] = totalDebt();
    j["delivery_name"] = jsonOf(deliveryName);
    j["courier_no"] = jsonOf(courierNo);
    j["promote_tips"] = jsonOf(promoteTips);
    j["owner_id"] = jsonOf(owner.id);
    j["owner_name"] = jsonOf(owner.name.value_or(QString()));
    j["maker_name"] = jsonOf(makerName);
    j["create_time"] = jsonOf(rewriteTime(createTime, {}));
    j["account_time"] = jsonOf(rewriteTime(accountTime, {}));
    j["send_time"] = jsonOf(rewriteTime(sendTime, {}));
    j["account_name"] = jsonOf(accountName);
    j["send_name"] = jsonOf(sendName);
    j["shop_id"] = shopId;
    j["shop_name"] = jsonOf(shopName);
    j["count"] = getCartGoodsCount(false);
    j["max_autoId"] = maxAutoId;
    j["invoice"] = jsonOf(invoice);
    j["preferential"] = getPreferential();
    j["auto_bill_round"] = autoBillRound;
    return j;
}

// targetStatus is written in place of the bill's own status, which stays unchanged, so the
// document can state a status the bill does not have yet.
Json BM::billDocument(qint64 targetStatus, const QStringList &attachInfo) const
{
    const QList<Json> money = moneyList();
    Json goods = Json::array();
    for (const auto &line : goodsList)
        goods.push_back(cartGoodsToJson(*line));
    Json subjects = Json::array();
    for (const Json &item : money)
        subjects.push_back(item);
    Json writeOffs = Json::array();
    // A selected bill stays in the list even with writeMoney 0, and an amount counts even without
    // a selection; just rows with neither are dropped.
    for (const TpAcntBillData &b : writeOffBills)
        if (b.writeMoney != 0 || b.select)
            writeOffs.push_back(Json{{"id", b.id.optional().value_or(0)}, {"money", b.writeMoney}});

    Json j = Json::object();
    j["id"] = id;
    j["status"] = targetStatus;
    j["date"] = jsonOf(billDate.isValid() ? formatDate(billDate, QStringLiteral("yyyy-MM-dd")) : QString());
    j["type_id"] = typeId;
    j["tp_id"] = jsonOf(customer.id);
    j["create_time"] = jsonOf(rewriteTime(createTime, QStringLiteral("yyyy-MM-dd HH:mm")));
    j["whse_id"] = jsonOf(m_warehouse.id);
    j["whse_ex_id"] = jsonOf(m_warehouseEx.id);
    j["owner_id"] = jsonOf(owner.id);
    j["tp_addr_id"] = jsonOf(selectAddr.id);
    j["delivery_name"] = jsonOf(deliveryName);
    j["discount"] = discount;
    j["round"] = round;
    j["qty"] = sumQty;
    j["total"] = sumTotal;
    j["cart_total"] = cartTotal;
    j["cash_money"] = cash().sumMoney;
    j["order_money"] = orderMoney;
    j["expenses_money"] = expenses().sumMoney;
    j["final_total"] = finalTotal;
    j["courier_no"] = jsonOf(courierNo);
    j["comment"] = jsonOf(comment);
    j["summary"] = jsonOf(buildBillSummary(money));
    j["goods"] = std::move(goods);
    j["subject"] = std::move(subjects);
    j["attach_info"] = jsonOf(attachInfo);
    j["promote_tips"] = jsonOf(promoteTips);
    j["write_off_list"] = std::move(writeOffs);
    j["shop_id"] = shopId;
    j["force_process"] = forceProcess;
    j["order_id_list"] = jsonOf(orderIdList);
    j["invoice"] = jsonOf(invoice);
    j["bill_code"] = jsonOf(code);
    return j;
}
