#include "pages/bill/cart/cart_page_ops.h"

#include "model/bill/cart_goods.h"
#include "model/bill/cart_model.h"

#include <algorithm>

qint64 goodsIdOf(const BillGoodsData &goods)
{
    return goods.id.optional().value_or(0);
}

QCoro::Task<bool> openCartSheet(std::shared_ptr<CartModel> cart, qint64 goodsId, bool expand, QPointer<QWidget> page,
                                bool onlyWhenShown)
{
    const std::shared_ptr<CartGoods> line = co_await cart->findAddCartGoods(goodsId);
    if (!page || !line)
        co_return false;
    if (!onlyWhenShown || page->isVisible())
        co_await line->selectSku(expand);
    if (!page)
        co_return false;
    cart->refreshTotal();
    co_return true;
}

QCoro::Task<std::optional<BillGoodsData>> addCartRowQty(std::shared_ptr<CartModel> cart,
                                                        const QList<BillGoodsData> &rows, qint64 goodsId, double amount)
{
    const auto it =
        std::find_if(rows.cbegin(), rows.cend(), [goodsId](const BillGoodsData &g) { return goodsIdOf(g) == goodsId; });
    if (it == rows.cend())
        co_return std::nullopt;
    // A copy: the rows may be replaced while the cart works.
    BillGoodsData goods = *it;
    co_await cart->addSingleSkuQty(amount, goods);
    co_return goods;
}
