#pragma once

#include <QWidget>

class BM;
class CartGoods;

// The goods entry sheet's middle for the picker of batches in stock for stock-out lines.
// It shows nothing until its own work lands: the sheet already chooses it for those goods, so
// that the rest of the sheet stays usable.
class CartBatchOut : public QWidget
{
    Q_OBJECT
public:
    CartBatchOut(CartGoods &goods, BM &bm, QWidget *parent = nullptr);

    CartGoods &goods() const { return m_goods; }
    BM &bm() const { return m_bm; }

private:
    CartGoods &m_goods;
    BM &m_bm;
};
