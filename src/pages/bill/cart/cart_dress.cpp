#include "pages/bill/cart/cart_dress.h"

CartDress::CartDress(CartGoods &goods, BM &bm, QWidget *parent) : QWidget(parent), m_goods(goods), m_bm(bm)
{
    setObjectName(QStringLiteral("CartDress"));
}
