#include "pages/bill/cart/cart_batch_out.h"

CartBatchOut::CartBatchOut(CartGoods &goods, BM &bm, QWidget *parent) : QWidget(parent), m_goods(goods), m_bm(bm)
{
    setObjectName(QStringLiteral("CartBatchOut"));
}
