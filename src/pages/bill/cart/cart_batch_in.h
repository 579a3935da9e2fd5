#pragma once

#include "model/bill/cart_goods.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

class BM;
class CartSelectSkuHead;
class GoodsBatch;
class GoodsSku;
class QVBoxLayout;

// The goods entry sheet's middle for batch or shelf-life goods on lines that bring stock in or
// count it: the batches of the chosen SKU, typed in the batch form, changed one by one or all
// together, with one unit price for the SKU line (gain or loss instead on a stock take). All
// quantities live on the line's batches; the page keeps only the chosen SKU.
class CartBatchIn : public QWidget
{
    Q_OBJECT
public:
    CartBatchIn(CartGoods &goods, BM &bm, QWidget *parent = nullptr);

    CartGoods &goods() const { return m_goods; }
    BM &bm() const { return m_bm; }
    const SkuKey &selectIdMap() const { return m_idMap; }
    const SkuNames &selectNameMap() const { return m_nameMap; }
    CartSelectSkuHead *head() const { return m_head; }
    // The SKU line of the chosen variant, size and colour in the line's cart state, or null.
    GoodsSku *currentSku() const;
    // Height of the batch rows: the most rows shown so far times the row height.
    int listHeight() const { return m_listHeight; }
    int rowHeight() const;

    // Draws the page again from the goods line.
    void refresh();

    // Opens the batch form for a new batch (null) or for that batch, and takes what it did.
    QCoro::Task<void> openGoodsBatchInput(GoodsBatch *batch);

private:
    void loadData();
    // The current SKU line's quantity from its batches, the line's totals, and the redraw.
    void refreshSkuQty();
    void editBatchQty(qint64 batchId, double x);
    void addBatchQty(qint64 batchId, double x);
    QCoro::Task<void> delBatchInfo(qint64 batchId);
    void updateMultiItemQty(double x);
    void addMultiItemQty(double x);
    void delMultiItemQty();
    QCoro::Task<void> editPrice();
    void setCartGoodsPrice(const QString &text);

    bool stockTake() const;
    bool pricesHidden() const;
    GoodsBatch *batchOf(qint64 batchId) const;

    void rebuild();
    QWidget *buildHeader(GoodsSku *sku);
    QWidget *buildRow(GoodsBatch &batch, int index);
    QWidget *batchCell(GoodsBatch &batch);
    QWidget *priceCell();
    QWidget *takeStockWidget(const GoodsBatch &batch);

    CartGoods &m_goods;
    BM &m_bm;
    SkuKey m_idMap;
    SkuNames m_nameMap;
    int m_listHeight = 0;
    CartSelectSkuHead *m_head = nullptr;
    QVBoxLayout *m_body = nullptr;
    QWidget *m_rows = nullptr;
};
