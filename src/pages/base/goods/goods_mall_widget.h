#pragma once

#include "model/goods_info_model.h"

#include <QWidget>

// The goods' online-shop data: shelving, minimum order, photos, SKU pictures, video, detail pictures.
// It keeps no data of its own: it draws from the model it is given and redraws after its actions.
class GoodsMallWidget : public QWidget
{
    Q_OBJECT
public:
    explicit GoodsMallWidget(GoodsInfoModel &model, QWidget *parent = nullptr);
    ~GoodsMallWidget() override;

    // Draws again from the model (the page calls it after it changed the model itself).
    void refresh();
};
