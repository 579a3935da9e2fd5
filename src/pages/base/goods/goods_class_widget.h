#pragma once

#include "model/goods_info_model.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

class ClickItem;

// The goods' class, chosen in the class sheet.
// It keeps no data of its own: it draws from the model it is given and redraws after its actions.
class GoodsClassWidget : public QWidget
{
    Q_OBJECT
public:
    explicit GoodsClassWidget(GoodsInfoModel &model, QWidget *parent = nullptr);
    ~GoodsClassWidget() override;

    // Draws again from the model (the page calls it after it changed the model itself).
    void refresh();

    // The row as shown now.
    ClickItem *row() const { return m_row; }

private:
    QCoro::Task<void> chooseClass();

    GoodsInfoModel &m_model;
    ClickItem *m_row = nullptr;
};
