#pragma once

#include "model/goods_info_model.h"

#include <QWidget>

// The row of one SKU type (2 colour, 1 size): the goods' chosen values of that type.
// It keeps no data of its own: it draws from the model it is given and redraws after its actions.
class GoodsSkuWidget : public QWidget
{
    Q_OBJECT
public:
    explicit GoodsSkuWidget(qint64 skuType, GoodsInfoModel &model, QWidget *parent = nullptr);
    ~GoodsSkuWidget() override;

    // Draws again from the model (the page calls it after it changed the model itself).
    void refresh();
};
