#pragma once

#include "model/bill/cart_goods.h"
#include "util/enums.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <qcoro/qcorotask.h>

class BM;
class CartSelectSkuHead;
class QVBoxLayout;

// One row of the normal entry page: a variant, size or colour of the goods, or the secondary unit.
struct VSelectItem
{
    qint64 id = 0; // 0 on the secondary-unit row
    QString name;
    double price = 0;
    double qty = 0;      // the secondary quantity on the secondary-unit row
    double unitRate = 1; // 0 marks the secondary-unit row
    double stock = 0;
    double diffQty = 0;
    bool hasSku = false;
    QStringList snList;

    bool isDual() const { return unitRate == 0; }
};

// The entry page of plain goods on the goods entry sheet: one row per variant (or size, colour,
// or main and secondary unit) with its stock, price and quantity, and the serial numbers of
// serial goods. Every change goes straight into the goods line; the page saves nothing itself.
class CartNormal : public QWidget
{
    Q_OBJECT
public:
    // isSecond: a finished-goods line of an assembly bill.
    CartNormal(bool isSecond, CartGoods &goods, BM &bm, QWidget *parent = nullptr);

    const QList<VSelectItem> &rows() const { return m_rows; }
    GoodsItemType itemType() const { return m_itemType; }
    const SkuKey &selectIdMap() const { return m_idMap; }
    const SkuNames &selectNameMap() const { return m_nameMap; }
    CartSelectSkuHead *head() const { return m_head; }

    // Reads the rows again from the SKU lines and draws them.
    void refresh();

private:
    void initList();
    // The key of the rows' own dimension.
    int rowKey() const { return int(m_itemType); }
    // Points the id map at the row (the default variant for the secondary-unit row).
    void addressRow(const VSelectItem &row);
    void refreshVList();

    void addItemQty(double delta, VSelectItem &row);
    // The rest of addItemQty once the SKU line's quantity is set.
    void finishItemQty(GoodsSku *sku, VSelectItem &row);
    void delItemQty(VSelectItem &row);
    void inputItemQty(VSelectItem &row, const QString &text);
    void addMultiItemQty(double delta);
    void updateMultiItemQty(double qty);
    void delMultiItemQty();
    void inputMultiItemQty(const QString &text);
    QCoro::Task<void> editPrice(int index);
    QCoro::Task<void> choosePriceLevel(qint64 levelId);
    QCoro::Task<void> editSn(int index);

    bool exchangeIn() const;
    bool stockTake() const;
    bool pricesHidden() const;
    // Serial goods whose quantity follows the serial numbers on this bill.
    bool snEntry() const;

    void rebuild();
    QWidget *buildHeader();
    QWidget *priceSelectBtn();
    QWidget *qtyHeader();
    QWidget *buildRow(int index);
    QWidget *priceWidget(int index);

    bool m_isSecond = false;
    CartGoods &m_goods;
    BM &m_bm;
    QList<VSelectItem> m_rows;
    GoodsItemType m_itemType = GoodsItemType::SPEC;
    SkuKey m_idMap;
    SkuNames m_nameMap;
    CartSelectSkuHead *m_head = nullptr;
    QVBoxLayout *m_body = nullptr;
};
