#pragma once

#include <QWidget>

class BM;
class CartGoods;

// The goods entry sheet's middle for the colour-by-size entry page of colour-size goods.
// It shows nothing until its own work lands: the sheet already chooses it for those goods, so
// that the rest of the sheet stays usable.
class CartDress : public QWidget
{
    Q_OBJECT
public:
    CartDress(CartGoods &goods, BM &bm, QWidget *parent = nullptr);

    CartGoods &goods() const { return m_goods; }
    BM &bm() const { return m_bm; }

private:
    CartGoods &m_goods;
    BM &m_bm;
};
