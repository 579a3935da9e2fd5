#include "entity/base/goods_list_entity.h"

#include <QStringList>

Json GoodsListData::toGridRow(const GoodsGridColumns &columns) const
{
    Json row = toJson();
    if (price) {
        for (qint64 level : columns.priceLevelIds) {
            for (const GoodsListDataPrice &p : *price) {
                if (p.priceId == level) {
                    row["lvl_" + std::to_string(level)] = jsonOf(p.price);
                    break;
                }
            }
        }
    }
    if (attrList) {
        for (qint64 type : columns.attrTypeIds) {
            QStringList names;
            for (const GoodsListDataAttrList &a : *attrList)
                if (a.typeId == type)
                    names << a.name;
            if (!names.isEmpty())
                row["attr_" + std::to_string(type)] = names.join(QLatin1Char(',')).toStdString();
        }
    }
    if (whseList) {
        for (qint64 whse : columns.whseIds) {
            for (const GoodsListDataWhseList &w : *whseList) {
                if (w.whseId == whse) {
                    row["stk_" + std::to_string(whse)] = jsonOf(w.qty);
                    break;
                }
            }
        }
    }
    return row;
}
