#pragma once

#include "entity/base/price_level_entity.h"

#include <QList>

#include <QtGlobal>

// What the signed-in user's rights let the program show and send. The login record carries the
// rights; screens and models ask here, so that each right is read in one place and means the
// same on every screen.
namespace UserRights {

// Cost prices, the purchase ("P") price levels, profits and cost amounts may be shown.
bool viewCostPrice();
// A bill of this type shows its cost prices masked: it carries purchase prices and the user may
// not see them.
bool masksCostOf(qint64 billType);
// A price level of type "P" holds purchase prices: cost data.
bool isCostLevel(const PriceLevelData &level);
// The same for a level's type as a record other than the level's carries it ("level_type").
bool isCostLevelType(const QString &type);
// The levels the user may see, in their order: the purchase levels only with the cost right.
QList<PriceLevelData> visibleLevels(const QList<PriceLevelData> &levels);

// Goods may be written: added, changed, shelved, classed, grouped into combos or deleted.
bool modifyGoods();
// The same, and when not, the user is told (the toast of noGoodsRightText) and the caller sends
// nothing.
bool mayModifyGoods();
// "你没有权限修改商品", translated.
QString noGoodsRightText();

} // namespace UserRights
