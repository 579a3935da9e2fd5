#pragma once

#include "model/goods_info_model.h"

#include <QWidget>

// The goods' attribute values, one row per attribute type of the firm.
// It keeps no data of its own: it draws from the model it is given and redraws after its actions.
class GoodsAttrWidget : public QWidget
{
    Q_OBJECT
public:
    explicit GoodsAttrWidget(GoodsInfoModel &model, QWidget *parent = nullptr);
    ~GoodsAttrWidget() override;

    // Draws again from the model (the page calls it after it changed the model itself).
    void refresh();
};
