#pragma once

#include "model/goods_info_model.h"
#include "widgets/grid/grid_editor_controller.h"

#include <QWidget>

// The goods' opening stock: one field, or a matrix of warehouses by SKU.
// It keeps no data of its own: it draws from the model it is given and redraws after its actions.
class InitGoodsStockWidget : public QWidget
{
    Q_OBJECT
public:
    explicit InitGoodsStockWidget(GoodsInfoModel &model, GridEditorController &stock, QWidget *parent = nullptr);
    ~InitGoodsStockWidget() override;

    // Draws again from the model (the page calls it after it changed the model itself).
    void refresh();
};
