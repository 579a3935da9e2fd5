#pragma once

#include "model/bill/cart_goods.h"

#include <QList>
#include <QWidget>

#include <qcoro/qcorotask.h>

class BM;
class CartSelectSkuHead;
class QVBoxLayout;

// The goods entry sheet's middle for batch or shelf-life goods on lines that take stock out: the
// batches the line's warehouse holds of the chosen SKU, as the server lists them, with the
// quantity taken from each typed or stepped by hand. Taken quantities live on the SKU line's
// batches and are read back at every redraw, so the rows always agree with the line.
class CartBatchOut : public QWidget
{
    Q_OBJECT
public:
    CartBatchOut(CartGoods &goods, BM &bm, QWidget *parent = nullptr);

    CartGoods &goods() const { return m_goods; }
    BM &bm() const { return m_bm; }
    const SkuKey &selectIdMap() const { return m_idMap; }
    const SkuNames &selectNameMap() const { return m_nameMap; }
    CartSelectSkuHead *head() const { return m_head; }
    // The stock batches of the chosen colour and size with the quantities taken, as last drawn.
    const QList<StockGoodsBatchData> &stockRows() const { return m_rows; }
    int listHeight() const { return m_listHeight; }
    int rowHeight() const { return m_goods.expState ? 55 : 45; }

    // Reads the rows again from the goods line and draws them.
    void refresh();

private:
    QCoro::Task<void> loadData();
    QCoro::Task<void> skuChosen(SkuKey ids, SkuNames names);
    void setStockSpecBatchInfo();
    void addBatchQty(int index, double x);
    QCoro::Task<void> inputBatchQty(int index);
    QCoro::Task<void> editPrice();
    QCoro::Task<void> choosePriceLevel(qint64 levelId);

    bool pricesHidden() const;
    QColor stateColor() const;
    // The row's production date in the firm's format, as the SKU line's batches keep it.
    static QString rowDate(const StockGoodsBatchData &row);

    void rebuild();
    QWidget *buildHeader();
    QWidget *priceTitle();
    QWidget *buildRow(int index);
    QWidget *batchCell(const StockGoodsBatchData &row);
    QWidget *priceCell();
    QWidget *qtyCell(int index);

    CartGoods &m_goods;
    BM &m_bm;
    SkuKey m_idMap;
    SkuNames m_nameMap;
    QList<StockGoodsBatchData> m_rows;
    int m_listHeight = 0;
    CartSelectSkuHead *m_head = nullptr;
    QVBoxLayout *m_body = nullptr;
};
