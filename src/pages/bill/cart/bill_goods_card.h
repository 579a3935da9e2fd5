#pragma once

#include <QWidget>

#include <memory>

class BM;
class BillBodyProvider;
class CartGoods;

// The card of one goods line on the phone bill page: the goods, its stock, quantities, price
// and amount; on a draft the place where the line is changed. Built anew whenever the bill's body
// redraws; it owns nothing. Shows the goods name until its own work lands.
class BillGoodsCard : public QWidget
{
    Q_OBJECT
public:
    // index: the card's position in its list; expand: a finished-goods line of an assembly bill.
    BillGoodsCard(std::shared_ptr<CartGoods> goods, BillBodyProvider &body, int index, bool expand, BM &bm,
                  QWidget *parent = nullptr);

    int index() const { return m_index; }

private:
    std::shared_ptr<CartGoods> m_goods;
    BillBodyProvider &m_body;
    int m_index = 0;
    bool m_expand = false;
    BM &m_bm;
};
