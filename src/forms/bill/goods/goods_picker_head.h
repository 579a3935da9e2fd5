#pragma once

#include "forms/bill/goods/bill_goods_stock_bar.h"

#include <QWidget>

#include <functional>

class BM;
class CartGoods;
class ExIconButton;
class GoodsImageWidget;
class GoodsSku;

// The head of the goods pickers: the goods' picture and its stock bar, standing out 30 px above
// the card it heads, with a close button at the top right. Dragging it moves the picker's
// floating window. The picker owns its warehouse; the bar only reports the user's choice.
class GoodsPickerHead : public QWidget
{
    Q_OBJECT
public:
    struct Params
    {
        const BM *bm = nullptr;
        const CartGoods *goods = nullptr;
        const GoodsSku *sku = nullptr; // the batch picker's SKU line
        qint64 whseId = 0;             // the picker's warehouse when it opens
        BillGoodsStockBar::WhseChanged onWhseChanged;
        std::function<void()> onClose; // the close button
    };

    // How far the head stands out above the card: the card leaves this much room at its top.
    static constexpr int kOverhang = 30;

    explicit GoodsPickerHead(Params params, QWidget *parent = nullptr);

    // A picker's window is see-through (ToOptions::seeThrough) so that the head can stand out
    // above its card; the picker paints the card itself, from its paintEvent, with this.
    static void paintCard(QWidget *picker);

    BillGoodsStockBar *stockBar() const { return m_stockBar; }
    GoodsImageWidget *picture() const { return m_picture; }
    ExIconButton *closeButton() const { return m_close; }

private:
    BillGoodsStockBar *m_stockBar = nullptr;
    GoodsImageWidget *m_picture = nullptr;
    ExIconButton *m_close = nullptr;
};
