#pragma once

#include "entity/bill/bill_goods_entity.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class CartModel;

// What the phone pages that list goods into a temporary cart do alike with a listed goods.

qint64 goodsIdOf(const BillGoodsData &goods);

// The goods sort that the picking page and the search page share: a choice of the picking page's
// sort sheet and the direction the server sorts in.
constexpr int kGoodsSortCount = 5;
struct GoodsSort
{
    int index = 0;
    bool asc = false;
};
// As last stored: none stored sorts by the first choice, descending; a stored index outside the
// choices counts as the nearest one.
GoodsSort storedGoodsSort();
void storeGoodsSort(const GoodsSort &sort);

// Finds or adds the goods' cart line and opens its entry sheet (with onlyWhenShown, only while the
// page is shown); the cart's totals follow. False when the page went meanwhile.
QCoro::Task<bool> openCartSheet(std::shared_ptr<CartModel> cart, qint64 goodsId, bool expand, QPointer<QWidget> page,
                                bool onlyWhenShown = false);

// Adds amount of the listed goods to the cart; the row as the cart priced it, none when the goods
// is not listed. The cart lives on with the request it started, even when the page goes.
QCoro::Task<std::optional<BillGoodsData>>
addCartRowQty(std::shared_ptr<CartModel> cart, const QList<BillGoodsData> &rows, qint64 goodsId, double amount);
