#pragma once

#include "model/bill/bm.h"
#include "model/bill/cart_goods.h"
#include "model/bill/goods_sku.h"

#include <QString>

#include <memory>

// A goods line of the goods with one SKU line of quantity 1, added to the bill: the least a bill
// needs to be kept in the lost-bill cache.
inline CartGoods &addOneSkuLine(BM &bm, qint64 goodsId, const QString &name = QString())
{
    auto line = std::make_shared<CartGoods>(&bm);
    line->id = goodsId;
    line->name = name;
    auto sku = std::make_shared<GoodsSku>(line.get());
    sku->setQty(1);
    line->itemList.append(sku);
    bm.goodsList.append(line);
    return *line;
}
