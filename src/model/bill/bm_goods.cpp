// Goods for a bill: the goods offered for picking, the bill data of one goods, building goods
// lines from it, recent and pinned goods, stock per warehouse and the stock refresh of lines.
#include "model/bill/bm.h"

#include "entity/bill/bill_goods_stock_price_entity.h"
#include "entity/bill/tp_recent_goods_entity.h"
#include "entity/report/goods_stock_detail_entity.h"
#include "entity/report/goods_stock_distribute_entity.h"
#include "model/bill/bill_edit.h"
#include "model/bill/cart_goods.h"
#include "model/bill/goods_sku.h"
#include "model/firm.h"
#include "network/api_request.h"
#include "util/env.h"
#include "util/translate.h"
#include "util/ui_seam.h"

#include <QSet>

namespace {

// The last line of the grid, which new lines of that grid follow for their warehouse.
const CartGoods *lastOfGrid(const QList<std::shared_ptr<CartGoods>> &lines, bool expand)
{
    // Searches from the back and gives nullptr when the grid has no line yet. The pointer does not
    // own the line, so copy what is needed before a co_await, during which goodsList can change.
    for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
        if ((*it)->expand == expand)
            return it->get();
    }
    return nullptr;
}

} // namespace

// expand picks which warehouse the stock is asked for. A sale or purchase bill needs its customer
// and every bill needs the warehouse; if one is missing, a toast names the first that fails and
// the result is an empty list. Filters in args that are unset stay out of the query.
QCoro::Task<QList<BillGoodsData>> BM::loadSelectGoodsList(qint64 page, qint64 pageSize, SelectGoodsArgs args)
{
    const WhseData &whse = args.expand ? warehouseEx() : warehouse();
    QString refusal;
    if (BT::isSaleBill(typeId) && !customer.id)
        refusal = tt(QStringLiteral("为了带入货品报价，请先选择客户！"));
    else if (BT::isPurchaseBill(typeId) && !customer.id)
        refusal = tt(QStringLiteral("为了带入货品报价，请先选择供应商！"));
    else if (!whse.id)
        refusal = tt(QStringLiteral("为了查看库存数量，必须选择仓库!"));
    if (!refusal.isEmpty()) {
        uiToast(refusal);
        co_return {};
    }
    Json query = Json::object();
    query["page"] = page;
    query["page_size"] = pageSize;
    query["type"] = 0;
    query["bill_type_id"] = typeId;
    query["whse_id"] = *whse.id;
    if (args.classId)
        query["class_id"] = *args.classId;
    if (args.q)
        query["q"] = args.q->toStdString();
    if (customer.id) {
        query["level_id"] = jsonOf(customer.levelId);
        query["tp_id"] = *customer.id;
    }
    if (args.barcode && !args.barcode->isEmpty())
        query["barcode"] = args.barcode->toStdString();
    if (Firm::cfg().openBatch.optional().value_or(false))
        query["open_batch"] = true;
    if (Firm::cfg().openSn.optional().value_or(false))
        query["open_sn"] = true;
    if (args.goodsType)
        query["goods_type"] = *args.goodsType;
    if (args.sortType)
        query["sort_type"] = *args.sortType;
    if (args.sortAsc)
        query["sort_asc"] = *args.sortAsc;
    co_return dataList(
        co_await apiRequest<BillGoodsEntity>(Method::GET, QStringLiteral("bill/goods/list"), std::move(query)));
}

QCoro::Task<QList<BillGoodsData>> BM::loadSelectGoodsList(qint64 page, qint64 pageSize)
{
    co_return co_await loadSelectGoodsList(page, pageSize, SelectGoodsArgs{});
}

// Looks in goodsDataList first and asks the server only for a pair of goods and warehouse not held
// there. Goods 7 loaded for warehouse 1 and then asked for warehouse 2 cause a second request and
// a second record, as stock differs by warehouse. When no record comes back the result is an empty
// one with its id unset, which newCartGoods tests.
QCoro::Task<BillGoodsData> BM::loadGoodsInfo(qint64 goodsId, std::optional<qint64> whseId)
{
    const Alive alive = m_life.watch();
    for (const BillGoodsData &d : goodsDataList) {
        if (d.id.optional() == goodsId && d.stockWhseId == whseId)
            co_return d;
    }
    Json query = Json::object();
    query["id"] = goodsId;
    query["bill_type_id"] = typeId;
    query["level_id"] = tpLevelId();
    if (customer.id)
        query["tp_id"] = *customer.id;
    query["whse_id"] = jsonOf(whseId);
    std::optional<BillGoodsData> found;
    const QList<BillGoodsData> rows = dataList(
        co_await apiRequest<BillGoodsEntity>(Method::GET, QStringLiteral("bill/goods/info"), std::move(query)));
    // One record is expected; of several, the first is taken.
    if (!rows.isEmpty())
        found = rows.first();
    // The bill may have been destroyed during the request; goodsDataList must not be touched then.
    if (!alive)
        co_return BillGoodsData{};
    if (!found)
        co_return BillGoodsData{};
    // Stamped with the warehouse asked for, because the search at the top compares this field;
    // without the stamp later calls could miss the record.
    found->stockWhseId = whseId;
    if (ENV::desktopMode && found->unitType == 1)
        found->spec.removeIf([](const BillGoodsDataSpec &s) { return s.unitRate == 0; });
    goodsDataList.append(*found);
    co_return *found;
}

// Builds a line without adding it to goodsList; that is up to the caller, as in findAddGoods and
// importGoods. The result is null when the bill is gone after the wait or the goods have no
// record, so callers must test it.
QCoro::Task<std::shared_ptr<CartGoods>> BM::newCartGoods(bool expand, qint64 goodsId)
{
    const Alive alive = m_life.watch();
    BillEdit edit(this);
    std::optional<qint64> whse;
    // A new line follows the warehouse of the last line in its grid, else the bill's own.
    // fillCardGoods chooses by the same rule; if the two parted, the stock loaded could be that of
    // another warehouse than the line shows.
    if (const CartGoods *last = lastOfGrid(goodsList, expand))
        whse = expand ? last->whseExId : last->whseId;
    else
        whse = expand ? warehouseEx().id : warehouse().id;
    const BillGoodsData data = co_await edit.wait(loadGoodsInfo(goodsId, whse));
    if (!alive)
        co_return std::shared_ptr<CartGoods>();
    // No line is built from the empty record of goods that could not be loaded.
    if (!data.id.isSet())
        co_return std::shared_ptr<CartGoods>();
    auto line = std::make_shared<CartGoods>(this);
    fillCardGoods(data, *line, expand);
    co_return line;
}

void BM::fillCardGoods(const BillGoodsData &data, CartGoods &line, bool expand)
{
    const BillEdit edit(this);
    line.id = data.id.optional();
    line.name = data.name;
    line.code = data.code;
    line.goodsComment = data.comment;
    line.goodsDescription = data.description;
    line.discount = data.discount;
    line.photo = data.photo;
    line.stockQty = data.stockQty;
    line.unitId = data.unitId;
    line.unitName = data.unitName.value_or(QString());
    line.dualName = data.dualName.value_or(QString());
    line.unitType = data.unitType;
    line.specCount = data.specCount;
    line.sizeCount = data.sizeCount;
    line.colorCount = data.colorCount;
    line.batchState = data.batchState;
    line.expState = data.expState;
    line.snState = data.snState;
    line.expDays = data.expDays;
    line.warnDays = data.warnDays;
    line.barcode = data.barcode;
    line.defPrice = data.defPrice;
    line.expand = expand;
    line.type = data.type;
    // Set only while the line has no whseId, so filling a line again keeps its warehouse. All four
    // fields come from one source, which keeps ids and names in step.
    if (!line.whseId) {
        if (const CartGoods *last = lastOfGrid(goodsList, expand)) {
            line.whseId = last->whseId;
            line.whseName = last->whseName;
            line.whseExId = last->whseExId;
            line.whseExName = last->whseExName;
        } else {
            line.whseId = warehouse().id;
            line.whseName = warehouse().name;
            line.whseExId = warehouseEx().id;
            line.whseExName = warehouseEx().name;
        }
    }
    line.specList = data.spec;
    // Goods without specs get one entry made from the default spec and the goods' own price, so
    // specList holds at least one entry from here on. Its id is 0 when the record has no default
    // spec.
    if (line.specList.isEmpty()) {
        BillGoodsDataSpec spec;
        spec.id = data.defaultSpecId.optional().value_or(0);
        spec.name = data.defaultSpecName;
        spec.price = data.price;
        spec.discount = data.discount;
        spec.unitRate = 1;
        line.specList.append(spec);
    }
    line.stockList = data.stock;
    // Likewise the goods' whole stockQty goes to the default spec with color 0 and size 0: a
    // record with stockQty 40 and no stock rows still yields one row of 40.
    if (line.stockList.isEmpty()) {
        BillGoodsDataStock stock;
        stock.specId = data.defaultSpecId.optional();
        stock.colorId = 0;
        stock.sizeId = 0;
        stock.qty = data.stockQty;
        stock.dualQty = 0;
        stock.orderQty = 0;
        stock.price = 0;
        line.stockList.append(stock);
    }
    line.attrList = data.attr;
    line.colorList = data.color;
    line.sizeList = data.size;
    line.levelId = data.levelId;
    line.defaultSpecName = data.defaultSpecName;
    line.defaultSpecId = data.defaultSpecId.optional().value_or(0);
    for (const auto &sku : line.itemList)
        sku->updateCostAndStockQty();
}

// Returns the line with this autoId in this grid once its loadAndFillInfo is done, or else makes a
// line for goodsId and adds it. A line that is found is not compared with goodsId. Null means that
// the bill is gone or the goods could not be loaded.
QCoro::Task<std::shared_ptr<CartGoods>> BM::findAddGoods(bool expand, qint64 autoId, qint64 goodsId)
{
    const Alive alive = m_life.watch();
    BillEdit edit(this);
    for (const auto &line : goodsList) {
        if (line->autoId == autoId && line->expand == expand) {
            // The loop variable refers into goodsList, which can change during the wait; the
            // copied shared_ptr keeps the line alive, and the loop is not resumed.
            const std::shared_ptr<CartGoods> keep = line;
            co_await edit.wait(keep->loadAndFillInfo());
            co_return keep;
        }
    }
    std::shared_ptr<CartGoods> line = co_await edit.wait(newCartGoods(expand, goodsId));
    if (!alive)
        co_return std::shared_ptr<CartGoods>();
    if (line)
        addCartGoods(line);
    co_return line;
}

// A line whose autoId is already held takes the old one's place, so the position stays and no
// second line with that id appears. autoId alone decides, whatever the grid. A new line goes to
// the end in desktop mode and to the front otherwise; null is ignored.
void BM::addCartGoods(const std::shared_ptr<CartGoods> &line)
{
    if (!line)
        return;
    const BillEdit edit(this);
    for (auto &held : goodsList) {
        if (held->autoId == line->autoId) {
            held = line;
            return;
        }
    }
    if (ENV::desktopMode)
        goodsList.append(line);
    else
        goodsList.prepend(line);
}

// Counts distinct goods, not lines, in one grid; all lines without an id count together as one.
// Ids 5, 5, 8 and two lines without an id give 2 + 1 = 3.
int BM::getCartGoodsCount(bool expand) const
{
    QSet<qint64> ids;
    bool withoutId = false;
    for (const auto &line : goodsList) {
        if (line->expand != expand)
            continue;
        if (line->id)
            ids.insert(*line->id);
        else
            withoutId = true;
    }
    return int(ids.size()) + (withoutId ? 1 : 0);
}

QCoro::Task<QList<TpRecentGoodsData>> BM::loadTpRecentGoods(QString skipGoodsIds, bool asc,
                                                            std::optional<QString> sortField)
{
    Json query = Json::object();
    query["tp_id"] = jsonOf(customer.id);
    query["skip_goods_id"] = skipGoodsIds.toStdString();
    addSort(query, asc, sortField);
    co_return dataList(co_await apiRequest<TpRecentGoodsEntity>(Method::GET, QStringLiteral("bill/goods/tp_recent"),
                                                                std::move(query)));
}

QCoro::Task<void> BM::loadTopGoodsList()
{
    const Alive alive = m_life.watch();
    // Pinned goods are the partner's on sales and purchase bills: none without one.
    if (((BT::isSaleBill(typeId) || BT::isPurchaseBill(typeId)) && !customer.id) || !warehouse().id)
        co_return;
    BillEdit edit(this);
    Json query = Json::object();
    query["whse_id"] = *warehouse().id;
    query["bill_type_id"] = typeId;
    if (customer.id) {
        query["level_id"] = jsonOf(customer.levelId);
        query["tp_id"] = *customer.id;
    }
    const auto answer = co_await edit.wait(
        apiRequest<BillGoodsEntity>(Method::GET, QStringLiteral("bill/goods/top"), std::move(query)));
    // A refused or failed request leaves the list as it was.
    if (alive && answer.ok)
        topGoodsList = dataList(answer);
}

QCoro::Task<QList<GoodsStockDistributeData>> BM::loadBillGoodsStockList(qint64 goodsId, std::optional<qint64> specId)
{
    Json query = Json::object();
    query["goods_id"] = goodsId;
    if (specId)
        query["spec_id"] = *specId;
    co_return dataList(co_await apiRequest<GoodsStockDistributeEntity>(
        Method::GET, QStringLiteral("report/stock/goods_distribute"), std::move(query)));
}

QCoro::Task<QList<GoodsStockDetailData>> BM::loadBillGoodsStockDetail(qint64 goodsId, std::optional<qint64> whseId)
{
    Json query = Json::object();
    query["goods_id"] = goodsId;
    query["whse_id"] = jsonOf(whseId);
    co_return dataList(co_await apiRequest<GoodsStockDetailEntity>(
        Method::GET, QStringLiteral("report/stock/goods_detail"), std::move(query)));
}

// nullopt means the request failed, an empty list that it succeeded without records; the two stay
// apart because updateStockInfo receives the result as it is.
QCoro::Task<std::optional<QList<BillGoodsStockPriceData>>> BM::getBillGoodsStockInfo(Json entries)
{
    Json body{{"goods_list", std::move(entries)}, {"bill_type_id", typeId}};
    const auto answer = co_await apiRequest<BillGoodsStockPriceEntity>(
        Method::POST, QStringLiteral("bill/goods/stock/info"), Json::object(), std::move(body));
    if (!answer.ok)
        co_return std::nullopt;
    co_return dataList(answer);
}

// Asks for the stock of all SKUs of one grid in a single request, then hands the whole answer to
// the lines.
QCoro::Task<void> BM::refreshBillGoodsStock(bool expand)
{
    const Alive alive = m_life.watch();
    if (goodsList.isEmpty())
        co_return;
    Json entries = Json::array();
    for (const auto &line : goodsList) {
        if (line->expand != expand)
            continue;
        for (const auto &sku : line->itemList) {
            const std::optional<qint64> spec = sku->skuId(0);
            Json e = Json::object();
            e["whse_id"] = jsonOf(expand ? line->whseExId : line->whseId);
            e["goods_id"] = jsonOf(line->id);
            // A SKU of spec 9 at unitRate 12 on goods with default spec 4 sends spec_id 9 and
            // stock_spec_id 4; at unitRate 1 both are 9.
            e["spec_id"] = jsonOf(spec);
            // Goods kept in several units hold their stock on the default variant.
            e["stock_spec_id"] = sku->unitRate == 1 ? jsonOf(spec) : Json(line->defaultSpecId);
            e["color_id"] = jsonOf(sku->skuId(2));
            e["size_id"] = jsonOf(sku->skuId(1));
            entries.push_back(std::move(e));
        }
    }
    if (entries.empty())
        co_return;
    BillEdit edit(this);
    // The copy fixes the lines at the time of asking and keeps them alive, so lines added or
    // removed during the wait do not disturb the loop below.
    const QList<std::shared_ptr<CartGoods>> lines = goodsList;
    const std::optional<QList<BillGoodsStockPriceData>> records =
        co_await edit.wait(getBillGoodsStockInfo(std::move(entries)));
    // The copied lines can outlive the bill, but they were built with a pointer to it, so they are
    // not updated once it is gone.
    if (!alive)
        co_return;
    for (const auto &line : lines)
        line->updateStockInfo(records, expand);
}
