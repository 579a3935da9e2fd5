#pragma once

#include <QList>

// The dynamic columns of a goods grid, from the login state's lists, in their order: one price
// column per price level ("lvl_" + id), one attribute column per attribute type ("attr_" + id)
// and one stock column per warehouse ("stk_" + id). An empty list adds no key of its kind (the
// multi-goods picker shows no stock; a returned goods row repeats only the price keys).
struct GoodsGridColumns
{
    QList<qint64> priceLevelIds;
    QList<qint64> attrTypeIds;
    QList<qint64> whseIds;
};
