/*
 * Gives the SKU's own image data when set, else a net image made from its stored name.
 */
#include "entity/base/goods_sku_image_entity.h"

ImgData GoodsSkuImageData::shownImage() const
{
    return imgData ? *imgData : ImgData::net(image);
}
