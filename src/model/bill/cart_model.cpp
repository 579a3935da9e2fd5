/*
 * Collects goods lines in a cart of its own and hands them to the bill when saved. Goods are found
 * by id or added at the front of the list, quantities go to a SKU line of the default variant, and
 * refreshTotal then brings the sums up to date. A line added from a record at hand is usable at
 * once and refilled later by a task nobody awaits, so that task must check that the bill and the
 * line still exist.
 */
#include "model/bill/cart_model.h"

#include "model/bill/bill_edit.h"
#include "model/bill/bill_math.h"
#include "model/bill/bm.h"
#include "model/bill/cart_goods.h"
#include "model/bill/goods_sku.h"
#include "util/pub_function.h"
#include "util/translate.h"
#include "util/ui_seam.h"


#include <algorithm>

namespace {

// Refills a new cart line from the goods' full bill data once it arrives; the line may have
// left the cart by then (for the bill, or for good), and the cart and the bill may be gone.
QCoro::Task<void> refillLine(BM *bm, std::weak_ptr<CartGoods> weakLine, qint64 goodsId, std::optional<qint64> whseId,
                             bool expand)
{
    // The watch is taken before the wait, because afterwards bm itself may no longer be there to
    // ask.
    const Alive bill = bm->alive();
    const BillGoodsData data = co_await bm->loadGoodsInfo(goodsId, whseId);
    if (!bill)
        co_return;
    // Holding a shared pointer keeps the line alive through the fill. Data without an id leaves
    // the line as it was first filled.
    const std::shared_ptr<CartGoods> line = weakLine.lock();
    if (!line || !data.id.isSet())
        co_return;
    bm->fillCardGoods(data, *line, expand);
}

SkuKey defaultSpecKey(const CartGoods &line)
{
    return SkuKey{{0, line.defaultSpecId}};
}

} // namespace

CartModel::CartModel(BM *bill, bool second, QObject *parent) : QObject(parent), bm(bill), expand(second) {}

CartModel::~CartModel() = default;

CartGoods *CartModel::findLine(const std::optional<qint64> &goodsId) const
{
    for (const auto &line : goodsList) {
        if (line->id == goodsId)
            return line.get();
    }
    return nullptr;
}

QCoro::Task<std::shared_ptr<CartGoods>> CartModel::findAddCartGoods(qint64 goodsId)
{
    const Alive alive = m_life.watch();
    for (const auto &line : goodsList) {
        if (line->id == goodsId)
            co_return line;
    }
    BillEdit edit(bm);
    std::shared_ptr<CartGoods> line = co_await edit.wait(bm->newCartGoods(expand, goodsId));
    // The cart may have been destroyed during the wait; its list must not be touched then, and the
    // caller gets no line.
    if (!alive)
        co_return std::shared_ptr<CartGoods>();
    if (line)
        goodsList.prepend(line);
    co_return line;
}

std::shared_ptr<CartGoods> CartModel::findAddCartSingleGoods(const BillGoodsData &goods)
{
    for (const auto &line : goodsList) {
        if (line->id == goods.id.optional())
            return line;
    }
    const BillEdit edit(bm);
    auto line = std::make_shared<CartGoods>(bm);
    bm->fillCardGoods(goods, *line, expand);
    goodsList.prepend(line);
    // Not awaited: the line is usable at once and refilled in place later.
    refillLine(bm, line, goods.id.optional().value_or(0), line->whseId, expand);
    return line;
}

QCoro::Task<void> CartModel::addSingleCartGoods(double amount, std::shared_ptr<CartGoods> line)
{
    if (!line)
        co_return;
    const BillEdit edit(bm);
    SkuKey key = defaultSpecKey(*line);
    GoodsSku *sku = line->findAddSku(key, SkuNames{{0, line->defaultSpecName}});
    sku->setQty(sku->qty + amount);
    refreshTotal();
}

QCoro::Task<void> CartModel::addSingleSkuQty(double amount, BillGoodsData &goods)
{
    BillEdit edit(bm);
    // goods is a reference used again after the wait, so the caller's record must outlive the
    // task.
    const std::shared_ptr<CartGoods> line = findAddCartSingleGoods(goods);
    co_await edit.wait(addSingleCartGoods(amount, line));
    if (!line->itemList.isEmpty())
        goods.price = line->itemList.first()->price;
}

void CartModel::updateSingleSkuQty(double quantity, const BillGoodsData &goods)
{
    const BillEdit edit(bm);
    const std::shared_ptr<CartGoods> line = findAddCartSingleGoods(goods);
    SkuKey key = defaultSpecKey(*line);
    GoodsSku *sku = line->findAddSku(key, SkuNames{{0, line->defaultSpecName}});
    // Replaces the quantity where addSingleCartGoods adds to it: with 3 in the cart, 2 gives 2
    // here and 5 there.
    sku->setQty(quantity);
    refreshTotal();
}

double CartModel::getCartQty(qint64 goodsId) const
{
    const CartGoods *line = findLine(goodsId);
    return line ? line->qty : 0;
}

void CartModel::refreshTotal()
{
    const BillEdit edit(bm);
    qty = 0;
    for (const auto &line : goodsList) {
        line->refreshTotal();
        qty += line->qty;
    }
    // Rounded once, on the sum of the freshly recomputed lines, so this step adds no rounding
    // error per line.
    qty = roundTo(qty, BillMath::qtyDecimals());
}

void CartModel::saveToBill()
{
    const BillEdit edit(bm);
    uiToast(tt(QStringLiteral("正在保存货品信息...")));
    const bool stockTake = bm->typeId == 10;
    for (const auto &line : goodsList) {
        if (line->itemList.isEmpty())
            continue;
        const bool hasQty = std::any_of(line->itemList.cbegin(), line->itemList.cend(),
                                        [](const std::shared_ptr<GoodsSku> &s) { return s->qty != 0; });
        // A stock take keeps lines whose quantities are all 0. Elsewhere one non-zero SKU line is
        // enough, negative ones included.
        if (!stockTake && !hasQty)
            continue;
        bm->addCartGoods(line);
    }
    if (expand && bm->typeId == 11) {
        // The finished goods of an assembly cost what its raw materials do.
        CartGoods *finished = nullptr;
        int finishedCount = 0;
        double rawTotal = 0;
        for (const auto &line : bm->goodsList) {
            if (line->expand) {
                finished = line.get();
                ++finishedCount;
            } else {
                rawTotal += line->cartTotal;
            }
        }
        // The cost can be assigned only when a single SKU takes it all: raw materials of 120 and a
        // quantity of 4 give a price of 30. With a zero cost or quantity the price stays as it
        // was.
        if (finishedCount == 1 && finished->itemList.size() == 1) {
            GoodsSku &sku = *finished->itemList.first();
            if (rawTotal != 0 && sku.qty != 0) {
                sku.price = rawTotal / sku.qty;
                sku.cartPrice = sku.price;
                sku.total = rawTotal;
                sku.cartTotal = rawTotal;
            }
        }
    }
    // Comes last so that the bill's totals take in the lines just added and the price set above.
    bm->refreshTotal();
    uiDismissToasts();
}
