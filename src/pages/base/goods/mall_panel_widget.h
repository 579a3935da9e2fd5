#pragma once

#include "model/goods_info_model.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class QVBoxLayout;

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

private:
    void build();

    const GoodsInfoModel &m_model;
    // What the read-only photo rows show (they take a list they could edit; these are copies).
    QList<ImgData> m_extraShown;
    QList<ImgData> m_skuShown;
    QVBoxLayout *m_column = nullptr;
    QPointer<QWidget> m_content;
};
