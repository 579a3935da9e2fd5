#pragma once

#include <QWidget>

class BM;
class CartGoods;

// The goods entry sheet's middle for the entry page of new batches of stock-in lines.
// It shows nothing until its own work lands: the sheet already chooses it for those goods, so
// that the rest of the sheet stays usable.
class CartBatchIn : public QWidget
{
    Q_OBJECT
public:
    CartBatchIn(CartGoods &goods, BM &bm, QWidget *parent = nullptr);

    CartGoods &goods() const { return m_goods; }
    BM &bm() const { return m_bm; }

private:
    CartGoods &m_goods;
    BM &m_bm;
};
