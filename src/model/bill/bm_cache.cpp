// Reading a bill back from its own JSON form, and the lost-bill cache that keeps an unsaved new
// goods bill across a crash or an accidental close.
#include "model/bill/bm.h"

#include "model/bill/bill_edit.h"
#include "model/bill/bill_math.h"
#include "model/bill/bill_subject.h"
#include "model/bill/cart_goods.h"
#include "model/bill/goods_batch.h"
#include "model/bill/goods_sku.h"

#include "model/bill/bm_support.h"
#include "model/bill/lost_bills.h"
#include "util/json.h"
#include "util/time_utils.h"
#include "util/translate.h"
#include "util/ui_seam.h"

#include <QSet>
#include <QUuid>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

using namespace bm_support;

namespace {

// The readers take a value only when it is of the kind the writers write, so a damaged cache
// gives back what can be read and leaves the rest of the model as it was.
const Json *member(const Json &json, const char *key)
{
    // The pointer leads into the given JSON and is valid only as long as that lives unchanged. A
    // key holding null still gives a pointer, which is how the optional readers tell null from an
    // absent key.
    if (!json.is_object())
        return nullptr;
    const auto it = json.find(key);
    return it == json.end() ? nullptr : &*it;
}

// Only whole numbers are taken: 3 is read, while 3.0 or "3" gives false and leaves out untouched.
// Callers that need to know whether a value was there use the result; the others rely on the
// default staying in place.
bool readInt(const Json &json, const char *key, qint64 &out)
{
    const Json *v = member(json, key);
    if (!v || !v->is_number_integer())
        return false;
    out = v->get<qint64>();
    return true;
}

std::optional<qint64> intOrNone(const Json &json, const char *key)
{
    qint64 v = 0;
    return readInt(json, key, v) ? std::optional<qint64>(v) : std::nullopt;
}

// An integer, or null for none.
void readOptInt(const Json &json, const char *key, std::optional<qint64> &out)
{
    // There are three outcomes: null clears the value, an integer replaces it, and an absent key
    // or another kind keeps what out already held.
    const Json *v = member(json, key);
    if (!v)
        return;
    if (v->is_null())
        out.reset();
    else if (v->is_number_integer())
        out = v->get<qint64>();
}

// Unlike readInt this accepts both number kinds, so an amount stored as 5 is read as 5.0.
void readReal(const Json &json, const char *key, double &out)
{
    const Json *v = member(json, key);
    if (v && v->is_number())
        out = v->get<double>();
}

std::optional<double> realOrNone(const Json &json, const char *key)
{
    const Json *v = member(json, key);
    return v && v->is_number() ? std::optional<double>(v->get<double>()) : std::nullopt;
}

bool readText(const Json &json, const char *key, QString &out)
{
    const Json *v = member(json, key);
    if (!v || !v->is_string())
        return false;
    out = QString::fromStdString(v->get_ref<const std::string &>());
    return true;
}

// A text, or null for none.
void readOptText(const Json &json, const char *key, std::optional<QString> &out)
{
    const Json *v = member(json, key);
    if (!v)
        return;
    if (v->is_null())
        out.reset();
    else if (v->is_string())
        out = QString::fromStdString(v->get_ref<const std::string &>());
}

void readBool(const Json &json, const char *key, bool &out)
{
    const Json *v = member(json, key);
    if (v && v->is_boolean())
        out = v->get<bool>();
}

// Replaces the value of a dimension that is already present and appends otherwise, so repeated
// calls do not pile up entries for one dimension.
template <class V> void setLevel(LevelMap<V> &map, int dimension, const V &value)
{
    for (auto &[k, v] : map) {
        if (k == dimension) {
            v = value;
            return;
        }
    }
    map.append({dimension, value});
}

// A cached value that restoring takes: present, of the expected kind and not empty.
const Json *held(const Json &cache, const char *key, Json::value_t kind)
{
    // The kind must match exactly, and {} or [] counts as nothing held. That is why the empty
    // object lostBillEntry writes for an unset second warehouse never reaches setWarehouseEx.
    const Json *v = member(cache, key);
    if (!v || v->type() != kind || v->empty())
        return nullptr;
    return v;
}

template <class T> std::optional<T> record(const Json *json)
{
    if (!json)
        return std::nullopt;
    // A failed parse becomes no value, so the restoring code keeps the customer, address or
    // warehouse the bill has instead of stopping halfway.
    auto read = T::fromJson(*json);
    return read.ok() ? std::optional<T>(read.value()) : std::nullopt;
}

} // namespace

// --- readers ----------------------------------------------------------------------------------

std::shared_ptr<SubjectItem> SubjectItem::fromJson(const Json &json)
{
    if (!json.is_object())
        return nullptr;
    // Each reader writes only when its key fits, so a partly damaged item still comes back, with
    // the defaults of a new item in the gaps.
    auto item = std::make_shared<SubjectItem>();
    readText(json, "name", item->name);
    readText(json, "code", item->code);
    readReal(json, "money", item->money);
    readInt(json, "type", item->type);
    readOptInt(json, "link_id", item->linkId);
    readBool(json, "is_select", item->isSelect);
    readText(json, "comment", item->comment);
    readText(json, "shop_name", item->shopName);
    readReal(json, "balance", item->balance);
    readReal(json, "new_balance", item->newBalance);
    readOptInt(json, "sort_id", item->sortId);
    return item;
}

BillSubject BillSubject::fromJson(const Json &json, BM *bill)
{
    BillSubject subject(bill);
    readReal(json, "sum_money", subject.sumMoney);
    readText(json, "tips", subject.tips);
    // Entries that are not objects give a null item and are dropped, so the list never holds a
    // null pointer and the loop below can dereference each item.
    if (const Json *items = member(json, "item_list"); items && items->is_array()) {
        for (const Json &entry : *items)
            if (auto item = SubjectItem::fromJson(entry))
                subject.itemList.append(item);
    }
    // The effect on the bill total is not kept; it follows from the items as refreshMoney
    // would find it, while the stored sum and tips stay as they were.
    const qint64 billType = bill ? bill->typeId : 0;
    for (const auto &item : subject.itemList) {
        // Only items whose code starts with 60 or 64 move the bill total, and the direction
        // depends on the item type and the bill type. Without a bill the type counts as 0.
        if (item->money == 0)
            continue;
        if (item->code.startsWith(QStringLiteral("60")) || item->code.startsWith(QStringLiteral("64")))
            subject.billAdjust += BillMath::expenseEffect(item->type, billType, item->money).effect;
    }
    return subject;
}

std::shared_ptr<GoodsBatch> GoodsBatch::fromJson(GoodsSku *owner, const Json &json)
{
    if (!json.is_object())
        return nullptr;
    auto batch = std::make_shared<GoodsBatch>(owner, intOrNone(json, "id"));
    readText(json, "code", batch->code);
    if (const auto q = realOrNone(json, "qty"))
        batch->setQty(*q);
    // The date goes through its setter only when a text was stored; an absent or null date leaves
    // the new batch as constructed.
    QString date;
    if (readText(json, "prod_date", date))
        batch->setProdDate(date);
    // Read after setQty, so the stored difference replaces whatever the quantity setter left in
    // the field.
    readReal(json, "diff_qty", batch->diffQty);
    return batch;
}

std::shared_ptr<GoodsSku> GoodsSku::fromJson(CartGoods *owner, const Json &json)
{
    if (!json.is_object())
        return nullptr;
    auto sku = std::make_shared<GoodsSku>(owner, intOrNone(json, "auto_id"));
    readInt(json, "max_batch_id", sku->maxBatchId);
    // Dimension 0 is the spec, 1 the size and 2 the color. The name table below must use the same
    // numbers, or names and ids of one SKU line would no longer belong together.
    const std::pair<int, const char *> idKeys[] = {{0, "spec_id"}, {1, "size_id"}, {2, "color_id"}};
    for (const auto &[dimension, key] : idKeys) {
        // Null is written for a dimension the SKU line does not have: id 0.
        if (const Json *v = member(json, key); v && (v->is_null() || v->is_number_integer()))
            setLevel<qint64>(sku->skuIds, dimension, v->is_null() ? 0 : v->get<qint64>());
    }
    const std::pair<int, const char *> nameKeys[] = {{0, "spec_name"}, {1, "size_name"}, {2, "color_name"}};
    for (const auto &[dimension, key] : nameKeys) {
        QString name;
        if (readText(json, key, name))
            setLevel<QString>(sku->skuNames, dimension, name);
    }
    readReal(json, "unit_rate", sku->unitRate);
    // This quantity counts only for an SKU line without batches; where batches follow, their sum
    // replaces it further down.
    if (const auto q = realOrNone(json, "qty"))
        sku->setQty(*q);
    readReal(json, "price", sku->price);
    readReal(json, "cart_price", sku->cartPrice);
    readReal(json, "round", sku->round);
    readReal(json, "total", sku->total);
    if (const auto d = realOrNone(json, "discount"))
        sku->setDiscount(*d);
    // Read after setDiscount, so the stored cart total replaces whatever the discount setter left
    // there.
    readReal(json, "cart_total", sku->cartTotal);
    // A batch joins the list only after its own quantity was set. With batches of 3 and 5, the
    // setter of the second one finds only the 3 in the list, so the sum of 8 has to be set once
    // the loop is done.
    if (const Json *batchs = member(json, "batchs"); batchs && batchs->is_array()) {
        for (const Json &entry : *batchs)
            if (auto batch = GoodsBatch::fromJson(sku.get(), entry))
                sku->batchs.append(batch);
        // Each batch's quantity setter sums the batches held so far; once all are in, the
        // SKU line holds the quantity of all of them.
        if (!sku->batchs.isEmpty())
            sku->setQty(sku->sumBatchQty());
    }
    if (const Json *sns = member(json, "sn_list"); sns && sns->is_array()) {
        // Serial numbers are kept as text. One stored as the number 12345 becomes "12345", while
        // nulls, arrays and objects are skipped.
        for (const Json &sn : *sns) {
            if (sn.is_string())
                sku->snList << QString::fromStdString(sn.get_ref<const std::string &>());
            else if (sn.is_number() || sn.is_boolean())
                sku->snList << QString::fromStdString(writeJsonText(sn));
        }
    }
    if (const auto d = realOrNone(json, "dual_qty"))
        sku->setDualQty(*d);
    // Stored differences win over those the quantity setters computed.
    readReal(json, "diff_qty", sku->diffQty);
    readReal(json, "stock_qty", sku->stockQty);
    readReal(json, "diff_dual_qty", sku->diffDualQty);
    if (const auto state = intOrNone(json, "cart_state"))
        sku->setCartState(*state);
    readText(json, "custom1", sku->custom1);
    readText(json, "custom2", sku->custom2);
    readText(json, "custom3", sku->custom3);
    readReal(json, "bill_cost_price", sku->billCostPrice);
    return sku;
}

std::shared_ptr<CartGoods> CartGoods::fromJson(BM *bill, const Json &json)
{
    if (!json.is_object())
        return nullptr;
    // The new line receives the bill as a plain pointer and is not added to it here; the caller
    // decides whether it enters goodsList.
    auto goods = std::make_shared<CartGoods>(bill, intOrNone(json, "auto_id"));
    readInt(json, "max_color_id", goods->maxColorId);
    readInt(json, "max_size_id", goods->maxSizeId);
    readInt(json, "max_spec_id", goods->maxSpecId);
    readInt(json, "max_sku_id", goods->maxSkuId);
    readOptInt(json, "id", goods->id);
    readText(json, "name", goods->name);
    readText(json, "code", goods->code);
    readText(json, "photo", goods->photo);
    readText(json, "barcode", goods->barcode);
    readInt(json, "unit_type", goods->unitType);
    readOptInt(json, "unit_id", goods->unitId);
    readText(json, "unit_name", goods->unitName);
    readText(json, "dual_name", goods->dualName);
    readInt(json, "spec_count", goods->specCount);
    readInt(json, "size_count", goods->sizeCount);
    readInt(json, "color_count", goods->colorCount);
    readInt(json, "default_spec_id", goods->defaultSpecId);
    readText(json, "default_spec_name", goods->defaultSpecName);
    readOptInt(json, "level_id", goods->levelId);
    // Quantities and totals of the line are taken as stored and are not summed up from the SKU
    // lines read below.
    readReal(json, "qty", goods->qty);
    readReal(json, "dual_qty", goods->dualQty);
    readReal(json, "diff_qty", goods->diffQty);
    readReal(json, "round", goods->round);
    readReal(json, "total", goods->total);
    readReal(json, "discount", goods->discount);
    readReal(json, "cart_total", goods->cartTotal);
    readText(json, "comment", goods->comment);
    readOptInt(json, "whse_id", goods->whseId);
    readOptInt(json, "whse_ex_id", goods->whseExId);
    readText(json, "whse_name", goods->whseName);
    readText(json, "whse_ex_name", goods->whseExName);
    // Each SKU line gets a plain pointer back to this goods line, while the goods line holds it
    // through a shared pointer. Entries that cannot be read are left out, so itemList holds no
    // null.
    if (const Json *items = member(json, "item_list"); items && items->is_array()) {
        for (const Json &entry : *items)
            if (auto sku = GoodsSku::fromJson(goods.get(), entry))
                goods->itemList.append(sku);
    }
    readBool(json, "batch_state", goods->batchState);
    readBool(json, "exp_state", goods->expState);
    readBool(json, "sn_state", goods->snState);
    readInt(json, "exp_days", goods->expDays);
    readBool(json, "expand", goods->expand);
    readOptInt(json, "promote_limit_id", goods->promoteLimitId);
    readOptInt(json, "promote_special_id", goods->promoteSpecialId);
    readOptInt(json, "promote_reach_id", goods->promoteReachId);
    readInt(json, "cart_state", goods->cartState);
    readInt(json, "type", goods->type);
    readBool(json, "new_goods", goods->newGoods);
    return goods;
}

void BM::billHeadFromJson(const Json &head)
{
    if (!head.is_object())
        return;
    const BillEdit edit(this);
    QString date;
    // Without a stored date text the bill keeps the date it has. A text that does not parse, or
    // parses to no date, gives the current time instead.
    if (readText(head, "date", date)) {
        const auto parsed = strToDate(date);
        billDate = parsed.ok() && *parsed ? **parsed : TimeUtils::now();
    }
    readText(head, "code", code);
    // The id and status read here decide later whether saveBillLostCache still writes the bill,
    // since it stops as soon as either is not 0.
    readInt(head, "id", id);
    readInt(head, "status", status);
    readInt(head, "settle", settle);
    readInt(head, "source", source);
    readReal(head, "discount", discount);
    readReal(head, "sum_total", sumTotal);
    readReal(head, "sum_qty", sumQty);
    readReal(head, "sum_spec_qty", sumSpecQty);
    readText(head, "discount_tips", discountTips);
    readReal(head, "discount_total", discountTotal);
    readReal(head, "sum_final_total", finalTotal);
    // An order bill writes its cash sum here, not a deposit of its own.
    if (BT::isOrderBill(typeId))
        orderMoney = 0;
    else
        readReal(head, "order_money", orderMoney);
    readText(head, "comment", comment);
    // Written as held, already negated on returns.
    readReal(head, "bill_debt", m_billDebt);
    readReal(head, "fore_debt", foreDebt);
    readText(head, "delivery_name", deliveryName);
    readText(head, "courier_no", courierNo);
    readText(head, "promote_tips", promoteTips);
    readOptInt(head, "owner_id", owner.id);
    readOptText(head, "owner_name", owner.name);
    readText(head, "maker_name", makerName);
    readText(head, "create_time", createTime);
    readText(head, "account_time", accountTime);
    readText(head, "send_time", sendTime);
    readInt(head, "shop_id", shopId);
    readText(head, "shop_name", shopName);
    readInt(head, "max_autoId", maxAutoId);
    readOptInt(head, "invoice", invoice);
}

void BM::setCash(const BillSubject &subject)
{
    const BillEdit edit(this);
    BillSubject &money = cash();
    // The whole group is replaced, items included. A pointer to an item of the old group no longer
    // belongs to it, which is why bookServiceFee checks its kept item against the list.
    money = subject;
    // The group has to point at the bill that holds it, because setItemMoney opens its edit
    // through bm.
    money.bm = this;
    // The debt builds on the present finalTotal, so when both groups are set, the expenses have to
    // come first.
    setBillDebt(roundTotal(finalTotal - money.sumMoney));
}

void BM::setExpenses(const BillSubject &subject)
{
    const BillEdit edit(this);
    BillSubject &exp = expenses();
    exp = subject;
    exp.bm = this;
    // This overwrites any final total read from the head, so cartTotal must already be right when
    // the expenses are set. The debt follows at once, using the cash sum held at this moment.
    finalTotal = roundTotal(cartTotal + exp.billAdjust);
    setBillDebt(roundTotal(finalTotal - cash().sumMoney));
}

// --- the lost-bill cache ----------------------------------------------------------------------

Json lostCacheImageJson(const ImgData &img)
{
    // The bytes are written as an array of plain numbers, because JSON text has no binary type. An
    // image without loaded bytes keeps just what its toJson gives.
    Json json = img.toJson();
    Json bytes = Json::array();
    if (img.bytes) {
        // Plain char may be signed: byte 0xFF would then be written as -1, which the reader
        // refuses. The cast makes it 255.
        for (char c : *img.bytes)
            bytes.push_back(int(static_cast<unsigned char>(c)));
        json["bytes"] = std::move(bytes);
    }
    return json;
}

std::optional<ImgData> lostCacheImageFromJson(const Json &json)
{
    if (!json.is_object())
        return std::nullopt;
    Json copy = json;
    if (const Json *bytes = member(json, "bytes"); bytes && bytes->is_array()) {
        std::vector<std::uint8_t> data;
        data.reserve(bytes->size());
        for (const Json &b : *bytes) {
            // One bad entry rejects the whole image, as a picture with a dropped byte would be
            // corrupt. The range is checked before narrowing, where 256 would silently turn into
            // 0.
            if (!b.is_number_integer() || b.get<qint64>() < 0 || b.get<qint64>() > 255)
                return std::nullopt;
            data.push_back(std::uint8_t(b.get<qint64>()));
        }
        // The number array is turned back into a binary value in a copy, and that copy is what
        // ImgData::fromJson parses; the cache entry itself stays as it was.
        copy["bytes"] = Json::binary(std::move(data));
    }
    auto read = ImgData::fromJson(copy);
    if (!read.ok())
        return std::nullopt;
    return read.value();
}

namespace {

// The client keys of the bills open in the program: an open bill is never offered to another
// screen as lost.
QSet<QString> &openKeys()
{
    // The set is created on first use and shared by all bills of the process. It is not stored, so
    // after a crash it starts empty and the bills that were open then can be offered again.
    static QSet<QString> keys;
    return keys;
}

} // namespace

void BM::renewClientKey()
{
    // The unsettled save and its time belong to the old key, so both are cleared together with it.
    adoptClientKey(QUuid::createUuid().toString(QUuid::WithoutBraces));
    m_unsettledSave = false;
    m_sentAt = QDateTime();
}

void BM::adoptClientKey(const QString &key)
{
    // The old key is released before the new one is registered, so a bill occupies one key at a
    // time. Adopting the same key again leaves it registered, and an empty key only releases the
    // old one.
    if (!m_clientKey.isEmpty())
        openKeys().remove(m_clientKey);
    m_clientKey = key;
    if (!m_clientKey.isEmpty())
        openKeys().insert(m_clientKey);
}

Json BM::lostBillEntry() const
{
    Json goods = Json::array();
    for (const auto &line : goodsList)
        goods.push_back(cartGoodsToJson(*line));
    Json images = Json::array();
    for (const ImgData &img : imageFiles)
        images.push_back(lostCacheImageJson(img));
    Json entry = Json::object();
    // Restoring and discarding find the entry by this key.
    entry["client_key"] = m_clientKey.toStdString();
    entry["type_id"] = typeId;
    entry["time"] = LostBills::nowText().toStdString();
    entry["sent"] = m_unsettledSave;
    // The time of sending is written only for a save whose outcome is open. It is stored in UTC,
    // so a changed time zone does not shift it.
    if (m_unsettledSave && m_sentAt.isValid())
        entry["sent_at"] = m_sentAt.toUTC().toString(Qt::ISODateWithMs).toStdString();
    entry["bill"] = billHeadToJson();
    entry["customer"] = customer.toJson();
    entry["select_addr"] = selectAddr.toJson();
    entry["warehouse"] = warehouse().toJson();
    // Without a second warehouse an empty object is written, which restoring treats as nothing to
    // take over.
    entry["warehouse_ex"] = warehouseEx().id ? warehouseEx().toJson() : Json::object();
    entry["expenses"] = billSubjectToJson(expenses());
    entry["cash"] = billSubjectToJson(cash());
    entry["exp_cash"] = billSubjectToJson(expCash());
    entry["goods"] = std::move(goods);
    entry["image_files"] = std::move(images);
    return entry;
}

void BM::saveBillLostCache()
{
    // A bill the server holds (saved now or loaded) must not come back from the cache.
    if (status != 0 || isSaved || id != 0)
        return;
    // Goods lines without any SKU line do not count: a bill made up only of such lines is not
    // stored.
    const bool hasGoods = std::any_of(goodsList.cbegin(), goodsList.cend(),
                                      [](const std::shared_ptr<CartGoods> &g) { return !g->itemList.isEmpty(); });
    if (!hasGoods)
        return;
    // Only this bill's entry is written: the others are bills of other screens, or the ones this
    // screen offers back (lostCache).
    LostBills::put(lostBillEntry());
}

bool BM::restoreBillLostCache(const QString &key)
{
    // An empty key matches the first entry in the present order of lostCache; any other key must
    // match exactly.
    const auto found = std::find_if(lostCache.cbegin(), lostCache.cend(), [&key](const Json &entry) {
        return key.isEmpty() || LostBills::keyOf(entry) == key;
    });
    if (found == lostCache.cend())
        return false;
    const BillEdit edit(this);
    // The entry is copied before it is removed, since found points into lostCache and removal
    // invalidates it. Everything below reads the copy.
    const Json cache = *found;
    lostCache.removeAt(found - lostCache.cbegin());
    using Kind = Json::value_t;
    // The head comes first because it brings the stored totals; the expenses and cash setters then
    // recompute final total and debt on top of them.
    if (const Json *head = held(cache, "bill", Kind::object)) {
        billHeadFromJson(*head);
        // The expenses setter below builds the final total on the deal total, which the head
        // keeps only as list total plus discount total; without it the restored final total and
        // debt would be those of the lines the bill held before.
        cartTotal = roundTotal(sumTotal + discountTotal);
    }
    if (auto tp = record<TpData>(held(cache, "customer", Kind::object)))
        customer = *tp;
    if (auto addr = record<CustomerAddressData>(held(cache, "select_addr", Kind::object)))
        selectAddr = *addr;
    if (auto whse = record<WhseData>(held(cache, "warehouse", Kind::object)))
        setWarehouse(*whse);
    if (auto whse = record<WhseData>(held(cache, "warehouse_ex", Kind::object)))
        setWarehouseEx(*whse);
    // Expenses go before cash. With a list total of 220 and a discount total of -20 the deal total
    // is 200; an expense effect of 15 makes the final total 215, and cash of 50 then passes 165 to
    // setBillDebt. In reverse order the debt after the cash step would rest on an outdated final
    // total until the expenses were set.
    if (const Json *exp = held(cache, "expenses", Kind::object))
        setExpenses(BillSubject::fromJson(*exp, this));
    if (const Json *money = held(cache, "cash", Kind::object))
        setCash(BillSubject::fromJson(*money, this));
    // Assigned directly, since this group does not enter the final total or the debt here;
    // fromJson has already tied it to this bill.
    if (const Json *expMoney = held(cache, "exp_cash", Kind::object))
        expCash() = BillSubject::fromJson(*expMoney, this);
    // The lines are collected first and then replace the old list as a whole. An absent or empty
    // array leaves the present lines, and unreadable entries are dropped.
    if (const Json *goods = held(cache, "goods", Kind::array)) {
        QList<std::shared_ptr<CartGoods>> lines;
        for (const Json &entry : *goods)
            if (auto line = CartGoods::fromJson(this, entry))
                lines.append(line);
        goodsList = lines;
    }
    if (const Json *images = held(cache, "image_files", Kind::array)) {
        QList<ImgData> pictures;
        for (const Json &entry : *images)
            if (auto img = lostCacheImageFromJson(entry))
                pictures.append(*img);
        imageFiles = pictures;
    }
    // The user gave up what the bill held; the restored bill goes on under its own key, and its
    // entry stays stored until it is saved or discarded, so that a crash now loses nothing.
    LostBills::remove(m_clientKey);
    // Adopting the key also registers it as open, so readLostCache on another screen skips the
    // entry although it is still stored.
    adoptClientKey(LostBills::keyOf(cache));
    // A save whose outcome was open when the entry was written stays open after restoring,
    // together with its time of sending.
    m_unsettledSave = LostBills::sentOf(cache);
    m_sentAt = m_unsettledSave ? LostBills::sentAtOf(cache) : QDateTime();
    return true;
}

void BM::readLostCache()
{
    // Both lists are emptied before the type check, so a bill that is not a goods bill ends up
    // with nothing to offer.
    lostCache.clear();
    m_sentLostBills.clear();
    if (!BT::isGoodsBill(typeId))
        return;
    // Entries whose save had been sent are set apart, because the server may already hold those
    // bills; checkSentLostBills asks before they are offered. The rest can be offered at once.
    for (const Json &entry : LostBills::read()) {
        const QString key = LostBills::keyOf(entry);
        if (LostBills::typeOf(entry) != typeId || openKeys().contains(key))
            continue;
        (LostBills::sentOf(entry) ? m_sentLostBills : lostCache).append(entry);
    }
}

QCoro::Task<bool> BM::checkSentLostBills()
{
    // The bill may be destroyed while the coroutine waits for an answer. The watch is taken before
    // the first wait, so that this can be noticed afterwards.
    const Alive alive = m_life.watch();
    // The list is moved out of the member, so a second call during the wait does not ask for the
    // same bills again, and readLostCache can refill the member without disturbing this loop.
    const QList<Json> asked = std::exchange(m_sentLostBills, {});
    bool changed = false;
    for (const Json &entry : asked) {
        const Json head = entry.value("bill", Json::object());
        const Json tp = entry.value("customer", Json::object());
        // The identity is built from the stored entry and not from this object's members, which
        // describe the bill now on the screen.
        SaveIdentity identity;
        identity.clientKey = LostBills::keyOf(entry);
        identity.typeId = LostBills::typeOf(entry);
        qint64 tpId = 0;
        if (readInt(tp, "id", tpId))
            identity.tpId = tpId;
        readReal(head, "sum_final_total", identity.finalTotal);
        readReal(head, "sum_qty", identity.qty);
        readText(head, "maker_name", identity.makerName);
        // Only lines with a goods id of at least 1 are counted: ids 12, null and 7 give a count of
        // 2.
        if (const Json *goods = member(entry, "goods"); goods && goods->is_array())
            identity.lineCount = qsizetype(std::count_if(goods->begin(), goods->end(), [](const Json &line) {
                qint64 goodsId = 0;
                return readInt(line, "id", goodsId) && goodsId >= 1;
            }));
        identity.sentAt = LostBills::sentAtOf(entry);
        const SavedBillCheck check = co_await findSavedBill(identity);
        // If the bill is gone, no member may be touched any more, so the coroutine ends here
        // before it reaches lostCache.
        if (!alive)
            co_return false;
        // A booked bill needs no rescue: its entry leaves the store and it is not offered.
        if (check.verdict == SavedBillCheck::Verdict::Booked) {
            LostBills::remove(identity.clientKey);
            continue;
        }
        // The server holds no bill of that key, or cannot say: the bill is offered, and a save of
        // it carries the same key, so that a server that has it answers with it.
        Json offered = entry;
        // Only a clear "not booked" removes the sent mark, and only in the offered copy. With an
        // undecided answer the mark stays, and restoring the bill carries the unsettled save on.
        if (check.verdict == SavedBillCheck::Verdict::NotBooked)
            offered["sent"] = false;
        lostCache.append(offered);
        changed = true;
    }
    // Checked bills were appended at the end. Sorting matters beyond display, because restoring
    // with an empty key takes the first entry.
    LostBills::sortNewestFirst(lostCache);
    co_return changed;
}

QCoro::Task<std::optional<QString>> BM::chooseLostBill()
{
    if (lostCache.isEmpty())
        co_return std::nullopt;
    // The keys are copied before the user is asked, because lostCache can change during the wait.
    // The picked index refers to the choices built in this same order, so it is resolved through
    // the copy.
    const QStringList keys = [this] {
        QStringList out;
        for (const Json &entry : std::as_const(lostCache))
            out << LostBills::keyOf(entry);
        return out;
    }();
    // A single lost bill is returned without asking which one.
    if (keys.size() == 1)
        co_return keys.first();
    QList<UiChoice> choices;
    for (const Json &entry : std::as_const(lostCache)) {
        UiChoice choice;
        choice.iconType = typeId;
        QString time;
        readText(entry, "time", time);
        // A time that cannot be parsed gives an empty caption, but the bill still appears in the
        // list, so the indexes of choices and keys stay aligned.
        const QDateTime written = QDateTime::fromString(time, Qt::ISODateWithMs);
        choice.caption = written.isValid() ? timeToDateTime(written.toLocalTime()) : QString();
        readText(member(entry, "customer") ? *member(entry, "customer") : Json(), "name", choice.text);
        double total = 0;
        readReal(member(entry, "bill") ? *member(entry, "bill") : Json(), "sum_final_total", total);
        choice.trailing = roundToTotal(total);
        choices << choice;
    }
    const std::optional<int> picked = co_await uiChoose(tt(QStringLiteral("加载此前丢失未保存的临时单据")), choices);
    // A dismissed dialog or an index outside the list means no choice; the entries stay in
    // lostCache and in the store.
    if (!picked || *picked < 0 || *picked >= keys.size())
        co_return std::nullopt;
    co_return keys.at(*picked);
}

bool BM::lostCacheOffered() const
{
    // Bills still waiting in m_sentLostBills do not count here; they do once checkSentLostBills
    // has moved them to lostCache.
    return status == 0 && BT::isGoodsBill(typeId) && !lostCache.isEmpty();
}

void BM::discardLostCache(const QString &key)
{
    // The entry has to leave both the list in memory and the store, or the next readLostCache
    // would bring it back.
    lostCache.removeIf([&key](const Json &entry) { return LostBills::keyOf(entry) == key; });
    LostBills::remove(key);
}

void BM::discardOwnLostBill()
{
    // The bill keeps its key and stays registered as open; a later saveBillLostCache would store
    // it again under that key. The time of sending may remain, as lostBillEntry writes it only
    // while a save is unsettled.
    LostBills::remove(m_clientKey);
    m_unsettledSave = false;
}
