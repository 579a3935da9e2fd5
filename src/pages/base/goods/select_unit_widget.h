#pragma once

#include "model/goods_info_model.h"
#include "widgets/grid/grid_editor_controller.h"

#include <QWidget>

#include <functional>
#include <optional>

// The goods' unit and the price matrix of its used packages by price level.
// It keeps no data of its own: it draws from the model it is given and redraws after its actions.
class SelectUnitWidget : public QWidget
{
    Q_OBJECT
public:
    // currentGoodsId: the stored goods the page edits, none for a new goods or a copy (a renamed
    // package of a stored goods is renamed on the server at once).
    explicit SelectUnitWidget(GoodsInfoModel &model, GridEditorController &prices,
                              std::function<std::optional<qint64>()> currentGoodsId, QWidget *parent = nullptr);
    ~SelectUnitWidget() override;

    // Draws again from the model (the page calls it after it changed the model itself).
    void refresh();
};
