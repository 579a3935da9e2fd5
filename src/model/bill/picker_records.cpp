/*
 * Carries a SKU's package, size and colour from a picker row into slot-numbered maps (0 package, 1
 * size, 2 colour) and into fresh copies.
 */
#include "model/bill/picker_records.h"

SkuKey FormGoodsItem::idMap() const
{
    return {{0, specId.value_or(0)}, {1, sizeId.value_or(0)}, {2, colorId.value_or(0)}};
}

SkuNames FormGoodsItem::nameMap() const
{
    return {{0, specName}, {1, sizeName}, {2, colorName}};
}

FormGoodsItem FormGoodsItem::clone(const CloneWith &with) const
{
    // Starts from the defaults, so quantities and prices are 0 and unitRate is 1 in the copy.
    FormGoodsItem item;
    item.specId = with.spec ? with.spec->id.optional() : specId;
    item.specName = with.spec ? with.spec->name : specName;
    item.colorId = with.color ? with.color->id.optional() : colorId;
    item.colorName = with.color ? with.color->name : colorName;
    item.sizeId = with.size ? with.size->id.optional() : sizeId;
    item.sizeName = with.size ? with.size->name : sizeName;
    return item;
}

void FormGoodsItem::nullId()
{
    for (std::optional<qint64> *id : {&specId, &colorId, &sizeId}) {
        // An absent id does not compare equal to 0, so it is left alone.
        if (*id == 0)
            id->reset();
    }
}
