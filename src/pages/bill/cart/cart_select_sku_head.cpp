/*
 * Draws rows of chips above an entry page and keeps one chosen id and name per dimension. The chip
 * lists are filled once, at construction, with the first entry of each list preselected; every
 * redraw rebuilds the widgets and recounts the badges from the SKU lines. A tap updates both maps,
 * passes them to the page's callback and then redraws. The goods line is held by reference, so it
 * must outlive the head, and code that changes quantities has to call refresh for the badges to
 * follow.
 */
#include "pages/bill/cart/cart_select_sku_head.h"

#include "model/bill/bm.h"
#include "model/bill/goods_sku.h"
#include "util/pub_function.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/card/badge_box.h"
#include "widgets/layout/retire_layout.h"
#include "widgets/layout/wrap_layout.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QLabel>
#include <QVBoxLayout>

namespace sku_level {

qint64 id(const SkuKey &map, int key)
{
    for (const auto &[k, v] : map) {
        if (k == key)
            return v;
    }
    return 0;
}

QString name(const SkuNames &map, int key)
{
    for (const auto &[k, v] : map) {
        if (k == key)
            return v;
    }
    return {};
}

// Overwrites the entry in place, so a key keeps its position and is not added twice.
void setId(SkuKey &map, int key, qint64 value)
{
    for (auto &[k, v] : map) {
        if (k == key) {
            v = value;
            return;
        }
    }
    map.append({key, value});
}

void setName(SkuNames &map, int key, const QString &value)
{
    for (auto &[k, v] : map) {
        if (k == key) {
            v = value;
            return;
        }
    }
    map.append({key, value});
}

SkuKey emptyIds()
{
    return {{0, 0}, {1, 0}, {2, 0}};
}

SkuNames emptyNames()
{
    return {{0, QString()}, {1, QString()}, {2, QString()}};
}

} // namespace sku_level

namespace {

// The sizes and colours of the head, from the theme in force.
struct HeadLook
{
    QColor title;
    QColor chipFill;
    QColor chipText;
    QColor chosenText = Qt::white;
    QColor chosenBadge = QColor::fromRgba(0xFFF44336);
    QColor badge = QColor::fromRgba(0xFF9E9E9E);
    QColor primary;
    qreal titleSize = 13;
    qreal chipTextSize = 13;
    qreal badgeSize = 10;
    int chipHeight = 30;
    int badgeRoom = 7;
    int gap = 8;

    // Read anew on each redraw, so colours follow a theme change at the next refresh; the spacing
    // between rows is taken once, in the constructor.
    static HeadLook current()
    {
        const auto &theme = currentTheme();
        HeadLook look;
        look.title = theme.components.textColor;
        look.chipFill = theme.general.scaffoldBackground;
        look.chipText = theme.components.textColor;
        look.primary = theme.general.primary;
        return look;
    }
};

} // namespace

// The layout and the chip lists must exist before refresh draws them. The callback is not run for
// the preselected chips, so the page reads the first choice from selectIdMap and selectNameMap.
CartSelectSkuHead::CartSelectSkuHead(CartGoods &goods, GoodsItemType itemType, BM &bm, OnChange onChange,
                                     QWidget *parent)
    : QWidget(parent), m_goods(goods), m_itemType(itemType), m_bm(bm), m_onChange(std::move(onChange))
{
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(HeadLook::current().gap);
    initHList();
    refresh();
}

void CartSelectSkuHead::initHList()
{
    m_chips.clear();
    // The count may be above zero while the list is empty. The dimension then gets an empty chip
    // list, which refresh skips, and the chosen variant stays 0.
    const qint64 specCount = std::max<qint64>(m_goods.specList.size(), m_goods.specCount);
    if (specCount > 0) {
        QList<HSelectItem> specs;
        // A stock take of goods kept in several units counts the default variant only.
        if (m_bm.typeId == 10 && m_goods.unitType == 3) {
            specs.append({m_goods.defaultSpecId, m_goods.defaultSpecName, 0});
        } else {
            for (const BillGoodsDataSpec &s : m_goods.specList)
                specs.append({s.id.optional().value_or(0), s.name, 0});
        }
        if (!specs.isEmpty()) {
            sku_level::setId(m_idMap, 0, specs.first().id);
            sku_level::setName(m_nameMap, 0, specs.first().name);
        }
        m_chips.append({0, specs});
    }
    // Colours are appended before sizes because refresh draws in list order and a size is counted
    // under the chosen colour.
    if (!m_goods.colorList.isEmpty()) {
        QList<HSelectItem> colors;
        for (const BillGoodsDataColor &c : m_goods.colorList)
            colors.append({c.id.optional().value_or(0), c.name, 0});
        sku_level::setId(m_idMap, 2, colors.first().id);
        sku_level::setName(m_nameMap, 2, colors.first().name);
        m_chips.append({2, colors});
    }
    if (!m_goods.sizeList.isEmpty()) {
        QList<HSelectItem> sizes;
        for (const BillGoodsDataSize &s : m_goods.sizeList)
            sizes.append({s.id.optional().value_or(0), s.name, 0});
        sku_level::setId(m_idMap, 1, sizes.first().id);
        sku_level::setName(m_nameMap, 1, sizes.first().name);
        m_chips.append({1, sizes});
    }
}

// Each dimension is narrowed by the choices before it: a variant stands alone, a colour counts
// under the chosen variant, a size under both. With variant 5 and colour 7 chosen, size chip 3
// sums the lines keyed 0:5, 2:7, 1:3; two such lines of 2 and 4 give 6.
double CartSelectSkuHead::chipQty(int key, qint64 chipId) const
{
    SkuKey keys;
    if (key == 0) {
        keys = {{0, chipId}};
    } else if (key == 2) {
        keys = {{0, sku_level::id(m_idMap, 0)}, {2, chipId}};
    } else {
        keys = {{0, sku_level::id(m_idMap, 0)}, {2, sku_level::id(m_idMap, 2)}, {1, chipId}};
    }
    const int own = int(m_itemType);
    // The page's own dimension is spread over its rows, so it must not narrow the sum. On a page
    // that lists colours, a size chip counts that size in all colours of the chosen variant.
    keys.removeIf([own](const std::pair<int, qint64> &entry) { return entry.first == own; });
    double sum = 0;
    for (const auto &sku : m_goods.itemList) {
        if (sku->cartState != m_goods.cartState)
            continue;
        bool match = true;
        for (const auto &[k, v] : keys) {
            // A line without this dimension reads as 0, which equals the map's initial value.
            // Goods without colours therefore still match on key 2.
            if (sku->skuId(k).value_or(0) != v) {
                match = false;
                break;
            }
        }
        if (match)
            sum += sku->qty;
    }
    return sum;
}

void CartSelectSkuHead::refresh()
{
    retireLayoutItems(m_layout);
    const HeadLook look = HeadLook::current();
    const int own = int(m_itemType);
    bool any = false;
    for (auto &[key, chips] : m_chips) {
        // A single entry offers no choice and gets no row, but initHList has already chosen its
        // id, so counting and the page still use it.
        if (key == own || chips.size() < 2)
            continue;
        any = true;
        QLabel *title = plainLabel(CartGoods::getSkuTypeName(key), look.titleSize, look.title, QFont::Bold);
        title->setObjectName(QStringLiteral("skuHeadTitle%1").arg(key));
        m_layout->addWidget(title);
        auto *wrapHost = new QWidget;
        wrapHost->setObjectName(QStringLiteral("skuHeadChips%1").arg(key));
        auto *wrap = new WrapLayout(look.gap, look.gap / 2, wrapHost);
        wrap->setContentsMargins(0, 0, 0, 0);
        const qint64 chosen = sku_level::id(m_idMap, key);
        // By reference, so the fresh quantity is also stored in m_chips and seen through
        // chipLists.
        for (HSelectItem &chip : chips) {
            chip.qty = chipQty(key, chip.id);
            wrap->addWidget(buildChip(key, chip, chip.id == chosen));
        }
        m_layout->addWidget(wrapHost);
    }
    // With no row to show, the whole head is hidden and takes no room in the page's layout.
    setVisible(any);
    updateGeometry();
}

QWidget *CartSelectSkuHead::buildChip(int key, const HSelectItem &chip, bool chosen)
{
    const HeadLook look = HeadLook::current();
    const std::optional<quint32> state = m_goods.stateColor();
    // The colour of the line's state, when it has one, takes precedence over the theme's primary
    // colour on the chosen chip.
    const QColor fill = chosen ? (state ? QColor::fromRgba(*state) : look.primary) : look.chipFill;
    ExIconButton::Params p;
    p.text = plainLabel(chip.name, look.chipTextSize, chosen ? look.chosenText : look.chipText);
    p.backgroundColor = fill;
    p.height = look.chipHeight;
    p.padding = QMargins(12, 0, 12, 0);
    p.borderRadius = CornerRadii::all(look.chipHeight / 2.0);
    // The handler runs long after this call returns, so it captures its own copy instead of a
    // reference.
    const HSelectItem copy = chip;
    p.onPressed = [this, key, copy] { tapChip(key, copy); };
    auto *face = new ExIconButton(p);
    face->setObjectName(QStringLiteral("skuChip%1_%2").arg(key).arg(chip.id));
    QLabel *badge = nullptr;
    // Zero shows no badge; a negative sum does.
    if (chip.qty != 0) {
        badge = BadgeBox::badgeLabel(roundToQty(chip.qty), look.badgeSize, chosen ? look.chosenBadge : look.badge);
        badge->setObjectName(QStringLiteral("skuBadge%1_%2").arg(key).arg(chip.id));
    }
    return new BadgeBox(face, badge, look.badgeRoom);
}

void CartSelectSkuHead::tapChip(int key, const HSelectItem &chip)
{
    // Tapping the chosen chip again neither runs the callback nor redraws.
    if (sku_level::id(m_idMap, key) == chip.id)
        return;
    sku_level::setId(m_idMap, key, chip.id);
    sku_level::setName(m_nameMap, key, chip.name);
    // The callback runs before the redraw, so any change it makes to the SKU lines is already in
    // the new badges.
    if (m_onChange)
        m_onChange(m_idMap, m_nameMap);
    // All rows are redrawn, since a new variant also changes the sums on the colour and size
    // chips.
    refresh();
}
