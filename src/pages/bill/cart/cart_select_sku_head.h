#pragma once

#include "model/bill/cart_goods.h"
#include "util/enums.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <utility>

class BM;
class QVBoxLayout;

// Reading and writing one dimension (0 variant, 1 size, 2 colour) of a SKU key or name map; a
// missing dimension reads as none and is appended when written.
namespace sku_level {
qint64 id(const SkuKey &map, int key);
QString name(const SkuNames &map, int key);
void setId(SkuKey &map, int key, qint64 value);
void setName(SkuNames &map, int key, const QString &value);
// {0: 0, 1: 0, 2: 0} and {0: "", 1: "", 2: ""}.
SkuKey emptyIds();
SkuNames emptyNames();
} // namespace sku_level

// One chip of the SKU head: a variant, colour or size with the quantity already entered for it.
struct HSelectItem
{
    qint64 id = 0;
    QString name;
    double qty = 0;
};

// The rows of chips over an entry page for the variants, colours and sizes that the page does not
// list itself; picking a chip tells the page which variant, colour or size its rows now stand for.
class CartSelectSkuHead : public QWidget
{
    Q_OBJECT
public:
    using OnChange = std::function<void(const SkuKey &ids, const SkuNames &names)>;

    // itemType: what the page lists itself (BATCH: nothing, every dimension may have chips).
    CartSelectSkuHead(CartGoods &goods, GoodsItemType itemType, BM &bm, OnChange onChange, QWidget *parent = nullptr);

    const SkuKey &selectIdMap() const { return m_idMap; }
    const SkuNames &selectNameMap() const { return m_nameMap; }
    // The chip lists by dimension, in the order variant, colour, size.
    const QList<std::pair<int, QList<HSelectItem>>> &chipLists() const { return m_chips; }

    // Draws the head again: the chips and their quantities from the line's SKU lines.
    void refresh();

    // The quantity of the line's SKU lines (in its cart state) that match the chip.
    double chipQty(int key, qint64 chipId) const;

private:
    void initHList();
    void tapChip(int key, const HSelectItem &chip);
    QWidget *buildChip(int key, const HSelectItem &chip, bool chosen);

    CartGoods &m_goods;
    GoodsItemType m_itemType;
    BM &m_bm;
    OnChange m_onChange;
    SkuKey m_idMap = sku_level::emptyIds();
    SkuNames m_nameMap = sku_level::emptyNames();
    QList<std::pair<int, QList<HSelectItem>>> m_chips;
    QVBoxLayout *m_layout = nullptr;
};
