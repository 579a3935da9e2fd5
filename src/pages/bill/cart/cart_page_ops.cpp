/*
 * Helpers for pages that list goods beside a CartModel. One pair loads and saves the sort choice
 * under a single Prefs key; the two coroutines open a goods' entry sheet or add a quantity to its
 * line. The coroutines hold the cart by shared_ptr across each suspension, while the page is only
 * a QPointer that has to be tested again after an await.
 */
#include "pages/bill/cart/cart_page_ops.h"

#include "model/bill/cart_goods.h"
#include "model/bill/cart_model.h"
#include "util/json.h"
#include "util/prefs.h"

#include <QString>

#include <algorithm>

namespace {

const QString kSortKey = QStringLiteral("billSelectGoodsSort");

} // namespace

qint64 goodsIdOf(const BillGoodsData &goods)
{
    // A goods without an id reads as 0, so a lookup for 0 matches such a row.
    return goods.id.optional().value_or(0);
}

GoodsSort storedGoodsSort()
{
    GoodsSort sort;
    const Json stored = Prefs::getInstance().getObject(kSortKey).value_or(Json::object());
    if (!stored.is_object())
        return sort;
    // Each field counts only if it has the expected JSON type; otherwise its default stays. With
    // five choices a stored 9 becomes 4 and -1 becomes 0.
    if (const auto it = stored.find("sort_index"); it != stored.end() && it->is_number_integer())
        sort.index = std::clamp(int(it->get<qint64>()), 0, kGoodsSortCount - 1);
    if (const auto it = stored.find("sort_asc"); it != stored.end() && it->is_boolean())
        sort.asc = it->get<bool>();
    return sort;
}

void storeGoodsSort(const GoodsSort &sort)
{
    Prefs::getInstance().putObject(kSortKey, Json{{"sort_index", sort.index}, {"sort_asc", sort.asc}});
}

QCoro::Task<bool> openCartSheet(std::shared_ptr<CartModel> cart, qint64 goodsId, bool expand, QPointer<QWidget> page,
                                bool onlyWhenShown)
{
    const std::shared_ptr<CartGoods> line = co_await cart->findAddCartGoods(goodsId);
    if (!page || !line)
        co_return false;
    if (!onlyWhenShown || page->isVisible())
        co_await line->selectSku(expand);
    // The page can be deleted while the sheet is awaited; the totals are then left as they are.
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
