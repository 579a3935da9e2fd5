#pragma once

#include "entity/bill/bill_goods_entity.h"
#include "util/life_guard.h"

#include <qcoro/qcorotask.h>

#include <QList>
#include <QObject>

#include <memory>

class BM;
class CartGoods;

// The phone cart: goods lines of one bill and one grid gathered before they join the bill,
// newest first, at most one per goods. Its edits are edits of the bill, told of by the bill's
// notifier. A goods-data answer that arrives after the cart, its bill or the line it was for is
// gone changes nothing.
class CartModel : public QObject
{
    Q_OBJECT
public:
    CartModel(BM *bm, bool expand, QObject *parent = nullptr);
    ~CartModel() override;

    BM *bm = nullptr;
    bool expand = false;
    double qty = 0; // base units, rounded to the quantity decimals
    QList<std::shared_ptr<CartGoods>> goodsList;

    // The cart line of the goods, or a new one built by the bill and put first; none when the
    // goods data cannot be had.
    QCoro::Task<std::shared_ptr<CartGoods>> findAddCartGoods(qint64 goodsId);
    // The cart line of the goods, or a new one filled from the record at once and put first; the
    // full goods data refills it when it arrives.
    std::shared_ptr<CartGoods> findAddCartSingleGoods(const BillGoodsData &goods);
    // Adds (or with a negative amount takes off) quantity on the default-variant SKU line.
    QCoro::Task<void> addSingleCartGoods(double amount, std::shared_ptr<CartGoods> line);
    // The same for a goods record, whose price then shows the cart's list price.
    QCoro::Task<void> addSingleSkuQty(double amount, BillGoodsData &goods);
    // Sets the quantity of the default-variant SKU line.
    void updateSingleSkuQty(double quantity, const BillGoodsData &goods);
    // Base-unit quantity of the goods' cart line, 0 without one.
    double getCartQty(qint64 goodsId) const;
    void refreshTotal();
    // Hands the lines with quantities to the bill and recomputes it.
    void saveToBill();

private:
    CartGoods *findLine(const std::optional<qint64> &goodsId) const;

    LifeGuard m_life;
};
