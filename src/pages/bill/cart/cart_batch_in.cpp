#include "pages/bill/cart/cart_batch_in.h"

CartBatchIn::CartBatchIn(CartGoods &goods, BM &bm, QWidget *parent) : QWidget(parent), m_goods(goods), m_bm(bm)
{
    setObjectName(QStringLiteral("CartBatchIn"));
}
