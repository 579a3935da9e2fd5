#pragma once

#include "entity/mall/raw_goods_entity.h"

#include <QList>

#include <qcoro/qcorotask.h>

#include <optional>

// The goods ids a shop page holds (a brochure's goods, a shelving): in display order, without
// repeats, shown page by page from the goods the server knows.

// ids in front of list, each id kept at its first place.
QList<qint64> prependGoodsIds(const QList<qint64> &ids, const QList<qint64> &list);

// The goods of page (from 1) of ids, in the ids' order; an id the server does not answer gives no
// row (so a short page ends the paging). A page past the end is empty and asks nothing.
QCoro::Task<QList<RawGoodsData>> rawGoodsPage(QList<qint64> ids, int page, int pageSize);

// Opens the multi-select goods page; the ids it answered, none when it was left.
QCoro::Task<std::optional<QList<qint64>>> pickShopGoods();
