#pragma once

#include "model/goods_info_model.h"

#include <QWidget>

// The goods' online-shop data, read only.
// It keeps no data of its own: it draws from the model it is given and redraws after its actions.
class MallPanelWidget : public QWidget
{
    Q_OBJECT
public:
    explicit MallPanelWidget(const GoodsInfoModel &model, QWidget *parent = nullptr);
    ~MallPanelWidget() override;

    // Draws again from the model (the page calls it after it changed the model itself).
    void refresh();
};
