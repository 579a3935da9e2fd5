#pragma once

#include "model/bill/cart_goods.h"
#include "pages/bill/cart/size_list_widget.h"

#include <QList>
#include <QString>
#include <QWidget>

class BM;
class QVBoxLayout;
class WrapLayout;

// One variant of colour-size goods with the quantity its SKU lines hold in the line's cart state.
struct GoodsSpec
{
    qint64 id = 0;
    QString name;
    double unitRate = 1;
    double qty = 0;
};

// The goods entry sheet's middle for colour-size goods: chips for the variants (when there are
// two or more), then one block per colour listing its sizes with an editor each. Quantities are
// entered per colour and size of the chosen variant, straight into the goods line's SKU lines.
class CartDress : public QWidget
{
    Q_OBJECT
public:
    CartDress(CartGoods &goods, BM &bm, QWidget *parent = nullptr);
    ~CartDress() override;

    CartGoods &goods() const { return m_goods; }
    BM &bm() const { return m_bm; }

    const QList<GoodsSpec> &specs() const { return m_specs; }
    const GoodsSpec &selectSpec() const { return m_selectSpec; }
    const SkuKey &selectIdMap() const { return m_idMap; }
    const SkuNames &selectNameMap() const { return m_nameMap; }
    const QList<VColorItem> &colors() const { return m_colors; }
    // The colour records the blocks show, for drawing them from figures read elsewhere.
    QList<VColorItem> &colorItems() { return m_colors; }
    int sizeListHeight() const { return m_sizeListHeight; }
    const QList<SizeListWidget *> &colorBlocks() const { return m_blocks; }
    // The variant chips; none with a single variant.
    QWidget *specChips() const { return m_chips; }

    // Makes the variant at index the chosen one and draws its figures.
    void selectSpecAt(int index);

    // Reads the stock and the quantities again from the goods line, then draws them.
    void refresh();
    // Reads the stock and quantities of the chosen variant for every colour and size, and the
    // quantity of every variant.
    void refreshListData();
    // Draws the figures as they are now.
    void redraw();

private:
    void redrawChips();
    QWidget *buildChip(int index, bool chosen);

    CartGoods &m_goods;
    BM &m_bm;
    GoodsSpec m_selectSpec;
    QList<GoodsSpec> m_specs;
    SkuKey m_idMap;
    SkuNames m_nameMap;
    QList<VColorItem> m_colors;
    int m_sizeListHeight = 0;
    QWidget *m_chips = nullptr;
    WrapLayout *m_chipLayout = nullptr;
    QList<SizeListWidget *> m_blocks;
};
