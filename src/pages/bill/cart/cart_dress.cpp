/*
 * Shows colour-size goods as a grid for one chosen variant at a time, with a block per colour and
 * its sizes inside. The constructor copies the options of the goods line into its own records, and
 * refreshListData fills these with stock and quantities. A change reported by the notifier runs
 * refresh, which reads the figures first and then redraws chips and blocks. The blocks work
 * directly on the colour records held here, so those have to stay in place while the blocks exist.
 */
#include "pages/bill/cart/cart_dress.h"

#include "model/bill/bill_edit.h"
#include "model/bill/bm.h"
#include "model/bill/goods_sku.h"
#include "pages/bill/cart/cart_select_sku_head.h"
#include "util/pub_function.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/card/badge_box.h"
#include "widgets/card/divider_line.h"
#include "widgets/layout/retire_layout.h"
#include "widgets/layout/wrap_layout.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QHash>
#include <QLabel>
#include <QVBoxLayout>

#include <utility>

namespace {

// The sizes and colours of the variant chips, from the theme in force.
struct DressLook
{
    QColor chipFill;
    QColor chipText;
    QColor primary;
    QColor chosenText = Qt::white;
    QColor chosenBadge = QColor::fromRgba(0xFFFF9800);
    QColor badge = QColor::fromRgba(0xFF9E9E9E);
    qreal chipTextSize = 13;
    qreal badgeSize = 10;
    int chipHeight = 30;
    int badgeRoom = 7;
    int gap = 8;
    int padding = 12;

    static DressLook current()
    {
        const auto &theme = currentTheme();
        DressLook look;
        look.chipFill = theme.general.scaffoldBackground;
        look.chipText = theme.components.textColor;
        look.primary = theme.general.primary;
        return look;
    }
};

using CellKey = std::pair<qint64, qint64>; // colour, size

} // namespace

CartDress::CartDress(CartGoods &goods, BM &bm, QWidget *parent)
    : QWidget(parent), m_goods(goods), m_bm(bm), m_idMap(sku_level::emptyIds()), m_nameMap(sku_level::emptyNames())
{
    setObjectName(QStringLiteral("CartDress"));
    // An option without an id counts as 0 here, the same fallback refreshListData uses for stock
    // records and SKU lines, so the two still match.
    for (const BillGoodsDataSpec &s : m_goods.specList)
        m_specs.append({s.id.optional().value_or(0), s.name, s.unitRate, 0});
    if (!m_specs.isEmpty())
        m_selectSpec = m_specs.first();
    // Level 0 is the variant, 1 the size and 2 the colour. Without variants the id stays 0, which
    // matches stock records and SKU lines that carry no variant id.
    m_idMap = {{0, m_selectSpec.id}, {1, 0}, {2, 0}};
    m_nameMap = {{0, m_selectSpec.name}, {1, QString()}, {2, QString()}};
    m_goods.itemType = GoodsItemType::COLOR;
    const qsizetype sizes = m_goods.sizeList.size();
    m_sizeListHeight = int(sizes) * SizeListWidget::kRowHeight + 10;
    // Many colours of many sizes start folded, so that the first colours fit the sheet.
    const bool expanded = m_goods.colorList.size() < 5 || sizes < 3;
    for (const BillGoodsDataColor &c : m_goods.colorList) {
        VColorItem item;
        item.id = c.id.optional().value_or(0);
        item.name = c.name;
        item.expanded = expanded;
        for (const BillGoodsDataSize &s : m_goods.sizeList)
            item.sizes.append({s.id.optional().value_or(0), s.name, std::nullopt, 0, std::nullopt});
        m_colors.append(item);
    }

    const DressLook look = DressLook::current();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // With a single variant no chip area is made, m_chipLayout stays null and redrawChips does
    // nothing.
    if (m_specs.size() >= 2) {
        m_chips = new QWidget;
        m_chips->setObjectName(QStringLiteral("dressSpecChips"));
        m_chipLayout = new WrapLayout(look.gap, look.gap / 2, m_chips);
        m_chipLayout->setContentsMargins(look.padding, 4, look.padding, 8);
        column->addWidget(m_chips);
    }
    refreshListData();
    // The list holds its records from here on: every block keeps a reference to its own.
    for (VColorItem &item : m_colors) {
        column->addWidget(dividerLine());
        auto *block = new SizeListWidget(item, m_idMap, m_nameMap, m_goods, m_colors, m_bm, m_sizeListHeight);
        // A fold draws the page too, its figures read again first.
        block->setOnFold([this] { refresh(); });
        m_blocks.append(block);
        column->addWidget(block);
    }
    // The line notifies after every change made to it, here or elsewhere on the sheet.
    connect(m_bm.notifier(), &BillNotifier::changed, this, &CartDress::refresh);
    redrawChips();
}

// Qt would delete the blocks as child widgets only in the QWidget base destructor, which runs
// after m_colors has been destroyed.
CartDress::~CartDress()
{
    // The blocks show the colour records this page holds: they go first.
    qDeleteAll(m_blocks);
    m_blocks.clear();
}

void CartDress::selectSpecAt(int index)
{
    if (index < 0 || index >= m_specs.size())
        return;
    m_selectSpec = m_specs.at(index);
    m_idMap = {{0, m_selectSpec.id}, {1, 0}, {2, 0}};
    m_nameMap = {{0, m_selectSpec.name}, {1, QString()}, {2, QString()}};
    refresh();
}

void CartDress::refresh()
{
    refreshListData();
    redraw();
}

void CartDress::refreshListData()
{
    // One pass over the stock records and one over the SKU lines, whatever the grid's size.
    const qint64 spec = m_selectSpec.id;
    QHash<CellKey, double> stock;
    stock.reserve(m_goods.stockList.size());
    // Several stock records for one cell add up: 3 and 4 give 7. Records of other variants are
    // left out.
    for (const BillGoodsDataStock &r : m_goods.stockList) {
        if (r.specId.value_or(0) == spec)
            stock[{r.colorId.value_or(0), r.sizeId.value_or(0)}] += r.qty;
    }
    QHash<CellKey, const GoodsSku *> lines;
    lines.reserve(m_goods.itemList.size());
    QHash<qint64, double> specQty;
    for (const auto &sku : m_goods.itemList) {
        // SKU lines in another cart state count neither in the cells nor on the chips.
        if (sku->cartState != m_goods.cartState)
            continue;
        const qint64 skuSpec = sku->skuId(0).value_or(0);
        // Counted before the variant test, because the chips also show totals for the variants
        // that are not chosen.
        specQty[skuSpec] += sku->qty;
        // The first line of a cell counts, as a lookup by its ids finds it.
        if (skuSpec == spec)
            lines.insert({sku->skuId(2).value_or(0), sku->skuId(1).value_or(0)}, sku.get());
    }
    // The figures change in place and the list keeps its length. A copy of m_colors still alive
    // here would make this loop detach the list and move the records away from the blocks.
    for (VColorItem &color : m_colors) {
        color.qty = 0;
        color.stock = 0;
        for (GoodsSizeItem &size : color.sizes) {
            const CellKey key{color.id, size.id};
            size.stock = stock.value(key, 0);
            // A size with a line of quantity 0 differs from a size without a line, which holds no
            // quantity at all. With 3 entered and 5 in stock the difference is -2.
            if (const GoodsSku *sku = lines.value(key, nullptr)) {
                size.qty = sku->qty;
                size.diffQty = sku->qty - size.stock;
            } else {
                size.qty.reset();
                size.diffQty.reset();
            }
            color.stock += size.stock;
            color.qty += size.qty.value_or(0);
        }
        // The average quantity per size, rounded to a whole number: 12 over 4 sizes gives 3. A
        // colour without sizes would divide by zero, so it gets 0.
        color.hands = color.sizes.isEmpty() ? 0 : roundTo(color.qty / color.sizes.size(), 0);
    }
    for (GoodsSpec &s : m_specs)
        s.qty = specQty.value(s.id, 0);
}

void CartDress::redraw()
{
    redrawChips();
    for (SizeListWidget *block : m_blocks)
        block->redraw();
}

void CartDress::redrawChips()
{
    if (!m_chipLayout)
        return;
    // This can run inside a chip's own press handler, since selectSpecAt ends up here. A plain
    // delete of the old chips would destroy the one still handling its click.
    retireLayoutItems(m_chipLayout);
    for (int i = 0; i < m_specs.size(); ++i) {
        QWidget *chip = buildChip(i, m_specs.at(i).id == m_selectSpec.id);
        m_chipLayout->addWidget(chip);
        // Shown at once, so that what the change drew is there on the next paint.
        chip->show();
    }
}

QWidget *CartDress::buildChip(int index, bool chosen)
{
    const DressLook look = DressLook::current();
    const GoodsSpec &spec = m_specs.at(index);
    ExIconButton::Params p;
    p.text = plainLabel(spec.name, look.chipTextSize, chosen ? look.chosenText : look.chipText);
    p.backgroundColor = chosen ? look.primary : look.chipFill;
    p.height = look.chipHeight;
    p.padding = QMargins(12, 0, 12, 0);
    p.borderRadius = CornerRadii::all(look.chipHeight / 2.0);
    // The index stays valid because m_specs is filled in the constructor and keeps its length
    // afterwards.
    p.onPressed = [this, index] { selectSpecAt(index); };
    auto *face = new ExIconButton(p);
    face->setObjectName(QStringLiteral("dressSpecChip%1").arg(spec.id));
    QLabel *badge = nullptr;
    // No badge at 0; 99 is written out and 100 becomes "99+".
    if (spec.qty != 0) {
        badge = BadgeBox::badgeLabel(spec.qty > 99 ? QStringLiteral("99+") : roundToQty(spec.qty), look.badgeSize,
                                     chosen ? look.chosenBadge : look.badge);
        badge->setObjectName(QStringLiteral("dressSpecBadge%1").arg(spec.id));
    }
    return new BadgeBox(face, badge, look.badgeRoom);
}
