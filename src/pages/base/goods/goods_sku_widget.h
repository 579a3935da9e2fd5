#pragma once

#include "model/goods_info_model.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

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

    // The row's type as the model holds it now (its name follows a rename).
    SkuType skuType() const;

    // Opens the picker; a confirmed list replaces the goods' values of the type.
    QCoro::Task<void> selectSkuList();
    // Asks for names one after the other; each is found or made on the server and chosen.
    QCoro::Task<void> directInput();
    // Renames the type for the whole firm.
    QCoro::Task<void> renameType();
    // Whether to stop before values are added: a goods with stock that has none of this type
    // would strand that stock, so the user is asked first. True to stop.
    QCoro::Task<bool> testHasSkuStockQuit();

private:
    QCoro::Task<void> addDirect(QString name);

    qint64 m_type;
    GoodsInfoModel &m_model;
};
