#pragma once

#include "entity/report/goods_stock_distribute_entity.h"
#include "util/life_guard.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class BM;
class CartGoods;
class GoodsSku;
class QHBoxLayout;

// The band at the top of the goods pickers: the goods' code and name, its shelf life, and its
// stock in every warehouse. The picker's warehouse is highlighted; clicking another one makes it
// the picker's warehouse. The bar reads the goods and SKU line once, when it is made, and loads
// the stock once: what the picker changes later does not reach it.
class BillGoodsStockBar : public QWidget
{
    Q_OBJECT
public:
    using WhseChanged = std::function<void(qint64 whseId, const QString &whseName)>;

    struct Params
    {
        const BM *bm = nullptr;           // the bill, for its type
        const CartGoods *goods = nullptr; // the goods line being picked for
        const GoodsSku *sku = nullptr;    // the SKU line; the batch picker's only
        qint64 whseId = 0;                // the picker's current warehouse
        WhseChanged onChanged;            // the user chose another warehouse
    };

    explicit BillGoodsStockBar(Params params, QWidget *parent = nullptr);

    // The highlighted warehouse.
    qint64 currWhseId() const { return m_currWhseId; }
    // The stock list has been answered (a failed request answers an empty one).
    bool isLoaded() const { return m_loaded; }
    // One entry per warehouse of the stock list, in the server's order.
    QList<QWidget *> entries() const { return m_entries; }

private:
    QCoro::Task<void> loadGoodsStockList();
    void rebuildEntries();
    void onEntryClicked(const GoodsStockDistributeData &row);
    double entryQty(const GoodsStockDistributeData &row) const;

    qint64 m_typeId = 0;
    qint64 m_goodsId = 0;
    qint64 m_unitType = 0;
    qint64 m_defaultSpecId = 0;
    bool m_hasSku = false;
    std::optional<qint64> m_skuSpecId; // none when the SKU line has no spec
    double m_skuUnitRate = 1;
    QString m_unit;
    WhseChanged m_onChanged;

    qint64 m_currWhseId = 0;
    QList<GoodsStockDistributeData> m_stockList;
    bool m_loaded = false;
    QList<QWidget *> m_entries;
    QHBoxLayout *m_entryRow = nullptr;
    LifeGuard m_life;
};
