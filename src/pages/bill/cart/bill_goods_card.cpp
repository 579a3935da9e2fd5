#include "pages/bill/cart/bill_goods_card.h"

#include "model/bill/cart_goods.h"
#include "widgets/screen/bill_notifiers.h"

#include <QLabel>
#include <QVBoxLayout>

BillGoodsCard::BillGoodsCard(std::shared_ptr<CartGoods> goods, BillBodyProvider &body, int index, bool expand, BM &bm,
                             QWidget *parent)
    : QWidget(parent), m_goods(std::move(goods)), m_body(body), m_index(index), m_expand(expand), m_bm(bm)
{
    auto *column = new QVBoxLayout(this);
    auto *name = new QLabel(m_goods->name);
    name->setObjectName(QStringLiteral("goodsCardName"));
    name->setTextFormat(Qt::PlainText);
    column->addWidget(name);
}
