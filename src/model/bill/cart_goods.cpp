/*
 * Keeps one goods line of a bill in step with its SKU lines: it finds, adds, removes and sorts
 * them, adds up their figures and fills in stock and cost from server answers. Amounts flow
 * upwards, as refreshTotal derives the line's sums from the SKU lines and the bill then sums its
 * lines; updateTotal goes the other way and spreads a target downwards. SKU keys number their
 * dimensions 0 for spec, 1 for size and 2 for color. The line or its bill may go while a coroutine
 * waits, so each coroutine takes its Alive watchers first and checks them before it uses members
 * again.
 */
#include "model/bill/cart_goods.h"

#include "model/bill/bill_edit.h"
#include "model/bill/bill_math.h"
#include "model/bill/bm.h"
#include "model/bill/goods_batch.h"
#include "model/bill/goods_sku.h"
#include "model/firm.h"
#include "network/api_request.h"
#include "util/time_utils.h"
#include "util/translate.h"
#include "util/ui_seam.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Empty when the key has no entry for the dimension, which is not the same as an entry holding 0.
std::optional<qint64> keyValue(const SkuKey &key, int dimension)
{
    for (const auto &[k, v] : key) {
        if (k == dimension)
            return v;
    }
    return std::nullopt;
}

// For color and size an absent id and the id 0 both mean that the dimension does not narrow a
// search, so callers test for both at once.
bool presentAndNotZero(const std::optional<qint64> &v)
{
    return v && *v != 0;
}

// An infinite or undefined result of a division shows as 0.0 and does not reach the price
// formatter.
QString priceText(double v)
{
    if (!std::isfinite(v))
        return QStringLiteral("0.0");
    return roundToPrice(v, PriceOpts{QStringLiteral("0.0")});
}

// The smallest and the largest value as "min~max", or one value when they agree.
QString rangeText(const QList<double> &values)
{
    // The starting values suit a list with at least one price between them; both callers deal with
    // an empty list before coming here. Prices 12, 8 and 10 end as 8 and 12 and show as a range,
    // while 8 and 8 show once.
    double largest = 0;
    double smallest = 99999999999999.0;
    for (double v : values) {
        largest = std::max(largest, v);
        smallest = std::min(smallest, v);
    }
    if (smallest == largest)
        return priceText(largest);
    return priceText(smallest) + QStringLiteral("~") + priceText(largest);
}

// A number typed into a custom column; the masked text and unreadable texts count as 0.
double customNumber(const QString &text)
{
    if (text.isEmpty() || text == QStringLiteral("***"))
        return 0;
    return strToDouble(NumArg(text));
}

} // namespace

// A line without a given id counts the bill's maxAutoId down and takes the result, so from 0 the
// first new line gets -1 and the next -2. A given id is kept and does not move the counter.
CartGoods::CartGoods(BM *bill, std::optional<qint64> billAutoId) : bm(bill)
{
    if (billAutoId)
        autoId = *billAutoId;
    else if (bm)
        autoId = --bm->maxAutoId;
}

CartGoods::~CartGoods() = default;

// A viewing right that is not set counts as not granted. A line without a bill hides nothing here,
// as the kind of bill decides.
bool CartGoods::costsHidden() const
{
    return bm && BT::hidesCostPrices(bm->typeId) && !Firm::data.viewCostPrice.optional().value_or(false);
}

// Shows the range of the specs' list prices. Without specs it falls back to the average, so a
// total of 50 over a qty of 4 gives 12.5, and a qty of 0 gives an empty text, which also avoids
// the division.
QString CartGoods::price() const
{
    if (costsHidden())
        return QStringLiteral("***");
    if (specList.isEmpty())
        return qty != 0 ? priceText(total / qty) : QString();
    QList<double> prices;
    for (const BillGoodsDataSpec &s : specList)
        prices.append(s.price);
    return rangeText(prices);
}

QString CartGoods::cartPrice() const
{
    if (costsHidden())
        return QStringLiteral("***");
    if (itemList.isEmpty())
        return qty != 0 ? priceText(cartTotal / qty) : QString();
    QList<double> prices;
    // Deal prices are brought down to one base unit so that SKU lines in different units compare:
    // a unit of rate 12 at 120 counts as 10, the same as a single piece at 10, and the two show as
    // one price. A rate of 0 leaves the price undivided.
    for (const auto &sku : itemList)
        prices.append(sku->unitRate != 0 ? sku->cartPrice / sku->unitRate : sku->cartPrice);
    return rangeText(prices);
}

// Starts from the line's own fields and lays the SKU line's over them. With a batch, the quantity,
// round, totals and difference come from the batch, while prices, discount, names and stock remain
// those of the SKU line, so rows of several batches share them.
Json CartGoods::buildRowData(const GoodsSku &sku, const GoodsBatch *batch) const
{
    Json row = cartGoodsToJson(*this);
    row["spec_id"] = sku.skuId(0).value_or(0);
    row["size_id"] = sku.skuId(1).value_or(0);
    row["color_id"] = sku.skuId(2).value_or(0);
    row["spec_name"] = jsonOf(sku.skuName(0));
    row["size_name"] = jsonOf(sku.skuName(1));
    row["color_name"] = jsonOf(sku.skuName(2));
    row["stock_qty"] = sku.stockQty;
    row["stock_dual_qty"] = sku.stockDualQty;
    row["sku_qty"] = batch ? batch->qty : sku.qty;
    row["sku_price"] = sku.price;
    row["sku_cart_price"] = sku.cartPrice;
    row["sku_discount"] = sku.discount;
    row["sku_round"] = batch ? batch->round() : sku.round;
    row["sku_total"] = batch ? batch->total() : sku.total;
    row["sku_cart_total"] = batch ? batch->cartTotal() : sku.cartTotal;
    row["sku_unit_rate"] = sku.unitRate;
    row["sku_diff_qty"] = batch ? batch->diffQty : sku.diffQty;
    row["custom1"] = jsonOf(sku.custom1);
    row["custom2"] = jsonOf(sku.custom2);
    row["custom3"] = jsonOf(sku.custom3);
    if (batch) {
        row["batch_code"] = jsonOf(batch->code);
        row["prod_date"] = jsonOf(batch->prodDateText());
        row["exp_date"] = jsonOf(goodsBatchExpDate(*batch));
        row["batch_id"] = batch->id;
    }
    // Cost is held per base unit and multiplied up to the SKU's unit: 2 at a rate of 12 gives 24.
    // A line of type 1 starts from 0, yet a batch with a cost of its own still replaces that.
    double costPrice = type == 1 ? 0.0 : sku.billCostPrice * sku.unitRate;
    if (batch && batch->billCostPrice != 0)
        costPrice = batch->billCostPrice * sku.unitRate;
    row["sku_cost_price"] = costPrice;
    const double dealAmount = batch ? batch->cartTotal() : sku.cartTotal;
    const double amountQty = batch ? batch->qty : sku.qty;
    // With a cost price of 24, 5 units dealt for 150 leave a profit of 30. On a return bill the
    // goods travel the other way, so the same figures give -30.
    double profit = roundTo(dealAmount - costPrice * amountQty, BillMath::totalDecimals());
    if (bm && BT::isReturnBill(bm->typeId))
        profit = -profit;
    row["sku_profit"] = profit;
    row["sku_sn_list"] = jsonOf(sku.snList.join(u','));
    row["sku_cart_state"] = sku.cartState;
    row["sku_auto_id"] = sku.autoId;
    row["new_goods"] = newGoods;
    row["sku_dual_qty"] = sku.dualQty;
    row["sku_arrive_qty"] = sku.diffQty;
    row["sku_end_qty"] = sku.endQty;
    // Counted in base units, hence the multiplication of qty alone: 2 units of rate 12 with a
    // diffQty of 10 and an endQty of 4 leave 10 lacking.
    row["sku_lack_qty"] = sku.qty * sku.unitRate - sku.diffQty - sku.endQty;
    // Each attribute type that the line has names for becomes a column of its own. Names A and B
    // under type 3 give the key attr_3 with both joined by a comma; types without an id or without
    // names add no key.
    if (!attrList.isEmpty()) {
        for (const AttrTypeData &attrType : Firm::attrTypeList) {
            QStringList names;
            for (const BillGoodsDataAttr &a : attrList) {
                if (a.typeId == attrType.id)
                    names << a.name;
            }
            if (!names.isEmpty() && attrType.id)
                row[QStringLiteral("attr_%1").arg(*attrType.id).toStdString()] = jsonOf(names.join(u','));
        }
    }
    row["goods_comment"] = jsonOf(goodsComment);
    row["goods_description"] = jsonOf(goodsDescription);
    return row;
}

// Expands the caller's key in place, so the caller goes on with the complete form. The cart state
// has to match too: the same SKU may stand in the line once per state, and only the one in the
// line's current state is found.
GoodsSku *CartGoods::findSku(SkuKey &key) const
{
    expandMap(key);
    for (const auto &sku : itemList) {
        if (compareMap(sku->skuIds, key) && sku->cartState == cartState)
            return sku.get();
    }
    return nullptr;
}

GoodsSku *CartGoods::findAddSku(SkuKey &key, const SkuNames &names)
{
    if (GoodsSku *found = findSku(key))
        return found;
    // The key was expanded by findSku just before, so the new SKU line stores the form that later
    // searches compare with.
    return addSku(key, names);
}

// Appends without looking for an existing match; findAddSku does that. The SKU line joins itemList
// before its spec is looked up, so with an unknown spec the caller still gets a pointer, but
// price, discount, unit rate and cart state are not filled in. The list owns the object, and the
// pointer is good only while an owner remains.
GoodsSku *CartGoods::addSku(const SkuKey &key, const SkuNames &names)
{
    const BillEdit edit(bm);
    auto sku = std::make_shared<GoodsSku>(this);
    sku->skuIds = key;
    sku->skuNames = names;
    itemList.append(sku);
    const std::optional<qint64> specId = keyValue(key, 0);
    const auto spec = std::find_if(specList.cbegin(), specList.cend(),
                                   [&](const BillGoodsDataSpec &s) { return s.id.optional() == specId; });
    if (spec == specList.cend()) {
        uiToast(tt(QStringLiteral("规格查找失败！")));
        return sku.get();
    }
    // The deal price starts out equal to the rounded list price, so a new SKU line shows no price
    // change until one is entered.
    sku->price = roundTo(spec->price, BillMath::priceDecimals());
    sku->cartPrice = sku->price;
    sku->discount = spec->discount;
    sku->unitRate = spec->unitRate;
    sku->setCartState(cartState);
    sku->updateCostAndStockQty();
    return sku.get();
}

// A SKU that is not in this line is ignored. Removing the last one also takes the line out of its
// bill.
void CartGoods::deleteSku(GoodsSku *sku)
{
    const qsizetype at = indexOfSku(sku);
    if (at < 0)
        return;
    const BillEdit edit(bm);
    // Holds the SKU line until the end of the method; taking it out of the list could otherwise
    // destroy it while the caller's pointer is still in use here.
    const std::shared_ptr<GoodsSku> keep = itemList.at(at);
    keep->batchs.clear();
    keep->snList.clear();
    itemList.removeAt(at);
    if (itemList.isEmpty() && bm) {
        // May end this line's life: nothing of it is touched afterwards.
        const std::shared_ptr<CartGoods> self = weak_from_this().lock();
        bm->deleteCartGoods(this);
    }
}

// Changes the line's current state only. SKU lines already present keep theirs, and findSku,
// addSku and getSpecPrice work with the new state from now on.
void CartGoods::setCartState(qint64 state)
{
    cartState = state;
}

// Asks nothing for goods that have neither batch nor expiry state. A key narrows the request to
// one SKU, and the answer replaces stockBatchList as a whole, so getBatchStock then knows only
// what the last accepted request covered.
QCoro::Task<void> CartGoods::fillStockBatchList(std::optional<SkuKey> idMap, std::optional<qint64> inputWhseId)
{
    // The watcher is a local of the coroutine, so it can still be asked after the line itself has
    // gone.
    const Alive alive = m_life.watch();
    if (!batchState && !expState)
        co_return;
    BillEdit edit(bm);
    const Alive billAlive = bm ? bm->alive() : Alive();
    // The line's own warehouse, else the bill's (none once the bill went).
    const auto lineWhse = [this, &billAlive]() -> std::optional<qint64> {
        if (whseId)
            return whseId;
        return bm && billAlive ? bm->warehouse().id : std::nullopt;
    };
    Json query = Json::object();
    query["goods_id"] = jsonOf(id);
    // Kept in a local for the comparison after the wait, since the line may have moved to another
    // warehouse by then.
    const std::optional<qint64> whse = inputWhseId ? inputWhseId : lineWhse();
    query["whse_id"] = jsonOf(whse);
    if (idMap) {
        const std::pair<int, const char *> dims[] = {{0, "spec_id"}, {2, "color_id"}, {1, "size_id"}};
        for (const auto &[dim, name] : dims) {
            const std::optional<qint64> v = keyValue(*idMap, dim);
            if (presentAndNotZero(v))
                query[name] = *v;
        }
    }
    // Overlapping requests are told apart by number: if the second one raises the counter to 2
    // while the first still waits with 1, the first finds a different number on its return and
    // drops its answer, whichever arrives first.
    const quint64 asked = ++m_batchAsked;
    const auto answer = co_await edit.wait(
        apiRequest<StockGoodsBatchEntity>(Method::GET, QStringLiteral("report/stock/goods_batch"), std::move(query)));
    // A refused or failed request leaves the batches as they were. Only the latest request's
    // answer is kept, and one for the line's warehouse only while the line is still there: a late
    // answer for a warehouse left meanwhile never overwrites the batches of the one it is in now.
    if (!alive || !answer.ok || asked != m_batchAsked)
        co_return;
    if (!inputWhseId && lineWhse() != whse)
        co_return;
    stockBatchList = dataList(answer);
}

// Returns the first record that fits. Color and size are compared only when the key holds a value
// other than 0, whereas spec and code are compared in every case. The pointer leads into
// stockBatchList and must not be kept beyond the next change of that list.
const StockGoodsBatchData *CartGoods::getBatchStock(const SkuKey &key, const QString &code,
                                                    const std::optional<QString> &prodDate) const
{
    const std::optional<qint64> spec = keyValue(key, 0);
    const std::optional<qint64> color = keyValue(key, 2);
    const std::optional<qint64> size = keyValue(key, 1);
    for (const StockGoodsBatchData &b : stockBatchList) {
        if (b.specId != spec)
            continue;
        if (presentAndNotZero(color) && b.colorId != color)
            continue;
        if (presentAndNotZero(size) && b.sizeId != size)
            continue;
        if (b.code != code)
            continue;
        if (prodDate) {
            // Dates are compared after conversion to the plain date form. A stored date that
            // cannot be converted counts as empty text, so it fits only when an empty date is
            // asked for.
            const QString written = timeStrToDate(b.prodDate).valueOr(QString());
            if (written != *prodDate)
                continue;
        }
        return &b;
    }
    return nullptr;
}

// Each call flips sortAsc at its end, so asking twice for the same column reverses it. Sorting is
// stable: SKU lines with equal values keep their previous order.
void CartGoods::sortSkuList(const std::optional<QString> &sortType)
{
    const BillEdit edit(bm);
    using Sku = std::shared_ptr<GoodsSku>;
    // The default order goes by color id and then size id, with a missing id counting as 0. It
    // runs upwards whatever sortAsc holds.
    if (!sortType) {
        std::stable_sort(itemList.begin(), itemList.end(), [](const Sku &a, const Sku &b) {
            const qint64 ca = a->skuId(2).value_or(0), cb = b->skuId(2).value_or(0);
            if (ca != cb)
                return ca < cb;
            return a->skuId(1).value_or(0) < b->skuId(1).value_or(0);
        });
    } else {
        const QString &t = *sortType;
        const bool asc = sortAsc;
        auto byText = [asc](int dim) {
            return [asc, dim](const Sku &a, const Sku &b) {
                // Character codes, not the locale's collation.
                const int c = QString::compare(a->skuName(dim), b->skuName(dim), Qt::CaseSensitive);
                // Descending swaps the comparison and does not negate it: equal names have to give
                // false both ways, or the sort's ordering rule would be broken.
                return asc ? c < 0 : c > 0;
            };
        };
        auto byNumber = [asc](double GoodsSku::*field) {
            return [asc, field](const Sku &a, const Sku &b) {
                return asc ? (*a).*field < (*b).*field : (*a).*field > (*b).*field;
            };
        };
        // Price and total sort by the deal figures, cartPrice and cartTotal. A name outside this
        // chain leaves the order as it is.
        if (t == QStringLiteral("spec"))
            std::stable_sort(itemList.begin(), itemList.end(), byText(0));
        else if (t == QStringLiteral("color"))
            std::stable_sort(itemList.begin(), itemList.end(), byText(2));
        else if (t == QStringLiteral("size"))
            std::stable_sort(itemList.begin(), itemList.end(), byText(1));
        else if (t == QStringLiteral("qty"))
            std::stable_sort(itemList.begin(), itemList.end(), byNumber(&GoodsSku::qty));
        else if (t == QStringLiteral("diffQty"))
            std::stable_sort(itemList.begin(), itemList.end(), byNumber(&GoodsSku::diffQty));
        else if (t == QStringLiteral("price"))
            std::stable_sort(itemList.begin(), itemList.end(), byNumber(&GoodsSku::cartPrice));
        else if (t == QStringLiteral("total"))
            std::stable_sort(itemList.begin(), itemList.end(), byNumber(&GoodsSku::cartTotal));
    }
    sortAsc = !sortAsc;
}

// Each dimension takes the larger of the loaded list and the stored count, so a line whose lists
// are not loaded is still judged: an empty colorList with a colorCount of 3 passes. Exactly one
// spec is required, and batch, expiry or serial number state rules the line out.
bool CartGoods::isDressGoods() const
{
    if (Firm::data.tradeId.optional().value_or(0) != 1)
        return false;
    if (std::max<qint64>(specList.size(), specCount) != 1)
        return false;
    if (std::max<qint64>(colorList.size(), colorCount) <= 0)
        return false;
    if (std::max<qint64>(sizeList.size(), sizeCount) <= 0)
        return false;
    return !batchState && !expState && !snState;
}

// A price already dealt in this line goes before the list price: with a SKU line at 9.5 and its
// spec at 10 the answer is 9.5. Next comes the spec's own price, and defPrice when the spec is not
// known here. In cart state 1 the price is 0 without any search.
double CartGoods::getSpecPrice(qint64 specId, std::optional<qint64> colorId, std::optional<qint64> sizeId) const
{
    if (cartState == 1)
        return 0;
    for (const auto &sku : itemList) {
        if (sku->skuId(0) != specId || sku->cartState != cartState)
            continue;
        if (presentAndNotZero(colorId) && sku->skuId(2) != colorId)
            continue;
        if (presentAndNotZero(sizeId) && sku->skuId(1) != sizeId)
            continue;
        return roundTo(sku->cartPrice, BillMath::priceDecimals());
    }
    for (const BillGoodsDataSpec &s : specList) {
        if (s.id.optional() == specId)
            return roundTo(s.price, BillMath::priceDecimals());
    }
    return defPrice;
}

QCoro::Task<void> CartGoods::selectSku(bool isSecond)
{
    const Alive alive = m_life.watch();
    if (!bm)
        co_return;
    BM *bill = bm;
    const Alive billAlive = bill->alive();
    if (BT::isSaleBill(bill->typeId) && !bill->customer.id) {
        uiToast(tt(QStringLiteral("请先选择客户！")), 2000);
        co_return;
    }
    // Purchase bills keep their supplier in the same customer member, so the same test serves with
    // another message.
    if (BT::isPurchaseBill(bill->typeId) && !bill->customer.id) {
        uiToast(tt(QStringLiteral("请先选择供应商！")), 2000);
        co_return;
    }
    BillEdit edit(bill);
    const BillGoodsData data = co_await edit.wait(
        bill->loadGoodsInfo(id.value_or(0), isSecond ? bill->warehouseEx().id : bill->warehouse().id));
    // A line removed meanwhile opens no sheet.
    if (!alive || !billAlive)
        co_return;
    // The loaded lists replace the line's before the sheet opens, because addSku takes prices and
    // unit rates from specList when the sheet adds SKU lines.
    specList = data.spec;
    stockList = data.stock;
    colorList = data.color;
    sizeList = data.size;
    attrList = data.attr;
    expand = isSecond;
    // Removing the last SKU line on the sheet takes the line out of the bill; the line stays valid
    // for the sheet until it is closed.
    const std::shared_ptr<CartGoods> self = weak_from_this().lock();
    // Id and place are read before the sheet opens: afterwards the line may be gone, or still
    // alive but no longer in the bill's list.
    const qint64 lineAutoId = autoId;
    const qsizetype placeInBill = self ? bill->goodsList.indexOf(self) : -1;
    (void)co_await edit.wait(
        uiOpenRoute(QStringLiteral("CartSheetPage"), QVariant::fromValue(CartSheetArgs{isSecond, this, bill})));
    if (!billAlive)
        co_return;
    // The line is removed by its remembered id, since this object may no longer exist at this
    // point.
    if (!alive || itemList.isEmpty()) {
        bill->deleteCartGoodsFromAutoId(lineAutoId);
    } else {
        // Emptied on the sheet and filled again: the line goes back to its place, or what was
        // entered afterwards would be lost with it.
        if (self && placeInBill >= 0 && !bill->goodsList.contains(self))
            bill->goodsList.insert(std::min(placeInBill, bill->goodsList.size()), self);
        // SKU lines added on the sheet stand at the end of the list; sorting without a type puts
        // them in color and size order.
        sortSkuList();
    }
    // Runs for both outcomes, as the removal of a line changes the bill's sums just as an edited
    // one does.
    bill->refreshTotal();
}

// Reloads for the line's own warehouse, unlike selectSku, which asks for the bill's. The bill is
// watched as well as the line because the answer is applied through it.
QCoro::Task<void> CartGoods::loadAndFillInfo()
{
    const Alive alive = m_life.watch();
    if (!bm)
        co_return;
    const Alive billAlive = bm->alive();
    BillEdit edit(bm);
    const BillGoodsData data = co_await edit.wait(bm->loadGoodsInfo(id.value_or(0), whseId));
    if (!alive || !billAlive)
        co_return;
    // The empty record of a failed load carries no goods: the line keeps what it had.
    if (!data.id.isSet())
        co_return;
    bm->fillCardGoods(data, *this, expand);
}

// Applies one stock answer to the line, its SKU lines and their batches, and then to the bill's
// stored record of the goods. An answer meant for the other side of the bill, as told by isSecond
// against expand, is dropped whole.
void CartGoods::updateStockInfo(const std::optional<QList<BillGoodsStockPriceData>> &answer, bool isSecond)
{
    if (expand != isSecond)
        return;
    const BillEdit edit(bm);
    // A failed request counts as an empty answer, and the stock as not known: no figure shows
    // rather than one that may be out of date.
    stockKnown = answer.has_value();
    const QList<BillGoodsStockPriceData> records = answer.value_or(QList<BillGoodsStockPriceData>{});
    const std::optional<qint64> whse = isSecond ? whseExId : whseId;
    const bool stockTake = bm && bm->typeId == 10;
    const bool orderBill = bm && BT::isOrderBill(bm->typeId);
    // One answer can hold records of both warehouses, as refreshStock asks for the two together,
    // so goods and warehouse are both checked before a record counts for this line.
    auto ofLine = [&](const BillGoodsStockPriceData &r) {
        return r.goodsId == id && std::optional<qint64>(r.whseId) == whse;
    };
    // Adds up the records as they come, without dividing by a unit rate, unlike the stock of each
    // SKU line below.
    stockQty = 0;
    for (const BillGoodsStockPriceData &r : records) {
        if (ofLine(r))
            stockQty += r.qty;
    }
    for (const auto &sku : itemList) {
        const auto rec = std::find_if(records.cbegin(), records.cend(), [&](const BillGoodsStockPriceData &r) {
            return ofLine(r) && std::optional<qint64>(r.specId) == sku->skuId(0) &&
                   r.colorId.optional() == sku->skuId(2) && std::optional<qint64>(r.sizeId) == sku->skuId(1);
        });
        // A SKU without a record is set to zero explicitly, or it would go on showing the figures
        // of the earlier warehouse.
        if (rec == records.cend()) {
            sku->stockQty = 0;
            sku->stockDualQty = 0;
            sku->billCostPrice = 0;
            // Batches missing from the answer have no stock either; the setter keeps the
            // stock-take difference.
            for (const auto &batch : sku->batchs)
                batch->setStockQty(0);
        } else {
            // Order bills count the ordered quantity as stock, and the result is turned into the
            // SKU's unit: a qty of 20 with 4 on order at a rate of 12 gives 2. A rate of 0 skips
            // the division.
            double stock = rec->qty + (orderBill ? rec->orderQty : 0);
            if (sku->unitRate != 0)
                stock /= sku->unitRate;
            sku->stockQty = stock;
            sku->stockDualQty = rec->dualQty;
            // Stored without applying the unit rate, because buildRowData multiplies by it when it
            // works out the cost price.
            sku->billCostPrice = rec->price;
            // Each batch's stock goes through its setter, so the SKU line ends with the sum of its
            // batches' stock and the stock-take differences follow.
            for (const auto &batch : sku->batchs) {
                // Code and production date together identify a batch; two batches sharing a code
                // but made on different days each find their own record.
                const QString date = batch->prodDateText();
                const auto rb = std::find_if(
                    rec->batchList.cbegin(), rec->batchList.cend(), [&](const BillGoodsStockPriceDataBatchList &b) {
                        return b.code.optional() == batch->code && b.prodDate.optional() == date;
                    });
                if (rb != rec->batchList.cend()) {
                    batch->setStockQty(rb->qty.optional().value_or(0));
                    batch->billCostPrice = rb->price.optional().value_or(0);
                } else {
                    batch->setStockQty(0);
                }
            }
        }
        // Comes after the batches, whose setters may have changed the SKU line's stock. A counted
        // qty of 8 against a stock of 10 gives -2.
        if (stockTake) {
            sku->diffQty = sku->qty - sku->stockQty;
            sku->diffDualQty = sku->dualQty - sku->stockDualQty;
        }
    }
    // The line's qty has the unit rates multiplied in by refreshTotal, so it is set against the
    // undivided stockQty.
    if (stockTake)
        diffQty = qty - stockQty;
    QList<BillGoodsDataStock> stocks;
    stocks.reserve(records.size());
    for (const BillGoodsStockPriceData &r : records) {
        BillGoodsDataStock s;
        s.specId = r.specId;
        s.colorId = r.colorId.optional();
        s.sizeId = r.sizeId;
        s.qty = r.qty;
        s.dualQty = r.dualQty;
        s.orderQty = r.orderQty;
        s.price = 0;
        stocks.append(s);
    }
    stockList = stocks;
    // The bill's stored record for the same goods and warehouse gets the same list, so a later
    // read from there does not bring back the earlier stock. The first match is enough.
    if (bm) {
        for (BillGoodsData &d : bm->goodsDataList) {
            if (d.id.optional() == id && d.stockWhseId == whseId) {
                d.stock = stocks;
                break;
            }
        }
    }
}

// Rebuilds all sums from zero, so it can be called any number of times. Each SKU line's totals are
// worked out first, since the sums read them. BM::refreshTotal calls this for every line before it
// adds up the bill.
void CartGoods::refreshTotal()
{
    const BillEdit edit(bm);
    const int q = BillMath::qtyDecimals();
    const int t = BillMath::totalDecimals();
    qty = specQty = round = total = priceTotal = cartTotal = diffQty = dualQty = 0;
    sumCustom1 = sumCustom2 = sumCustom3 = 0.0;
    for (const auto &sku : itemList) {
        // Clearing the prices before the totals are computed makes a SKU line with a unit rate of
        // 0 add nothing to the list price total.
        if (sku->unitRate == 0) {
            sku->price = 0;
            sku->cartPrice = 0;
        }
        sku->total = BillMath::skuTotal(sku->price, sku->qty, t);
        sku->cartTotal = BillMath::skuCartTotal(sku->qty, sku->cartPrice, sku->discount, sku->round, t);
        // qty counts base units and specQty the units as entered: 2 units of rate 12 plus 3 single
        // pieces give a qty of 27 and a specQty of 5.
        qty += roundTo(sku->qty * sku->unitRate, q);
        specQty += sku->qty;
        round += sku->round;
        total += sku->total;
        cartTotal += sku->cartTotal;
        diffQty += sku->diffQty;
        dualQty += sku->dualQty;
        // This sum uses the deal price before discount and round, so it can differ from cartTotal.
        priceTotal += sku->cartPrice * sku->qty;
        sumCustom1 += customNumber(sku->custom1);
        sumCustom2 += customNumber(sku->custom2);
        sumCustom3 += customNumber(sku->custom3);
    }
    qty = roundTo(qty, q);
    total = roundTo(total, t);
    priceTotal = roundTo(priceTotal, t);
    cartTotal = roundTo(cartTotal, t);
    // Derived last, because it needs the rounded totals and the complete round.
    discount = BillMath::lineDiscount(cartTotal, round, total, BillMath::discountDecimals());
}

// Spreads a target total over the SKU lines. The weights are taken from qty and cartTotal, so
// refreshTotal must have run since the last change for them to be current.
void CartGoods::updateTotal(double target, bool calcPrice)
{
    QList<BillMath::SharePart> parts;
    parts.reserve(itemList.size());
    // Quantities go in as base units to match the line's qty, which is passed as their sum; a SKU
    // line in a larger unit would otherwise weigh too little.
    for (const auto &sku : itemList)
        parts.append({sku->qty * sku->unitRate, sku->cartTotal});
    const QList<double> shares = BillMath::targetShares(target, parts, qty, cartTotal);
    // Without shares nothing changes, and the promotion tips stay as well. Otherwise there has to
    // be one share per SKU line, in the order of itemList.
    if (shares.isEmpty())
        return;
    const BillEdit edit(bm);
    for (qsizetype i = 0; i < itemList.size(); ++i)
        itemList[i]->updateTotal(calcPrice, shares[i]);
    if (bm)
        bm->promoteTips.clear();
}

// Only addresses are compared and the given pointer is not followed, so a null pointer or a SKU of
// another line simply gives -1.
qsizetype CartGoods::indexOfSku(const GoodsSku *sku) const
{
    for (qsizetype i = 0; i < itemList.size(); ++i) {
        if (itemList[i].get() == sku)
            return i;
    }
    return -1;
}
