/*
 * Builds the pieces that goods entry pages are put together from: the page frame, rows of three
 * cells, column titles and the price level menu. The rows and the menu come back without a parent,
 * so the caller has to place them. Colours are read from the current theme at the moment a piece
 * is built. The option functions fill a SKU's id map and name map side by side, so that both speak
 * of the same option.
 */
#include "pages/bill/cart/entry_cells.h"

#include "model/firm.h"
#include "model/user_rights.h"
#include "pages/bill/cart/cart_select_sku_head.h"
#include "widgets/button/menu_button.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

namespace {

constexpr qreal kTitleSize = 12.5;
constexpr int kLevelGlyph = 0xE70D;

// An empty list leaves both maps as they were, so an earlier entry for the key stays. An option
// without an id is entered as 0.
template <class Options> void pointAt(const QList<Options> &options, int key, SkuKey &ids, SkuNames &names)
{
    if (options.isEmpty())
        return;
    sku_level::setId(ids, key, options.first().id.optional().value_or(0));
    sku_level::setName(names, key, options.first().name);
}

} // namespace

EntryLook EntryLook::current()
{
    const ThemeData &theme = currentTheme();
    EntryLook look;
    look.text = theme.components.textColor;
    look.primary = theme.general.primary;
    return look;
}

QWidget *entryCells(QWidget *left, QWidget *middle, QWidget *right, const EntryCellsOptions &options)
{
    auto *host = new QWidget;
    auto *row = new QHBoxLayout(host);
    row->setContentsMargins(options.padding, 0, options.padding, 0);
    row->setSpacing(6);
    QWidget *cells[] = {left, middle, right};
    for (int i = 0; i < 3; ++i) {
        QWidget *cell = cells[i] ? cells[i] : new QWidget;
        // Ignoring the cells' own widths leaves the factors alone to share out the row; otherwise
        // a long text would widen its column and the rows would no longer line up. At 366 wide
        // with padding 12 and factors 4, 3, 4, the 330 left after padding and spacing split into
        // 120, 90 and 120.
        cell->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        row->addWidget(cell, options.factors[i]);
    }
    if (options.fixedHeight)
        host->setFixedHeight(options.height);
    else if (options.height > 0)
        host->setMinimumHeight(options.height);
    return host;
}

QLabel *entryHeaderLabel(const QString &text, Qt::Alignment align)
{
    QLabel *label = plainLabel(text, kTitleSize, EntryLook::current().grey);
    label->setAlignment(align | Qt::AlignVCenter);
    label->setWordWrap(true);
    return label;
}

QVBoxLayout *layOutEntryPage(QWidget *page, CartSelectSkuHead *head, int spacing)
{
    // The page must not have a layout yet, since a widget takes only one.
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    head->setContentsMargins(12, 0, 12, 0);
    column->addWidget(head);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    column->addLayout(body);
    return body;
}

void pointAtFirstOption(const CartGoods &goods, int key, SkuKey &ids, SkuNames &names)
{
    if (key == 0)
        pointAt(goods.specList, key, ids, names);
    else if (key == 1)
        pointAt(goods.sizeList, key, ids, names);
    else if (key == 2)
        pointAt(goods.colorList, key, ids, names);
}

void pointAtFirstOptions(const CartGoods &goods, SkuKey &ids, SkuNames &names)
{
    for (const int key : {0, 2, 1})
        pointAtFirstOption(goods, key, ids, names);
}

bool offersPriceLevels()
{
    return std::any_of(Firm::priceLevelList.cbegin(), Firm::priceLevelList.cend(),
                       [](const PriceLevelData &level) { return !UserRights::isCostLevel(level); });
}

QWidget *priceLevelMenu(const CartGoods &goods, std::function<void(qint64 levelId)> onChosen)
{
    QStringList items;
    QList<qint64> ids;
    int selected = -1;
    for (const PriceLevelData &level : Firm::priceLevelList) {
        if (UserRights::isCostLevel(level))
            continue;
        const qint64 id = level.id.optional().value_or(0);
        // Read before the append, the size is the index this level is about to get. It stays -1
        // when the goods has no level or holds one that the menu leaves out.
        if (goods.levelId && *goods.levelId == id)
            selected = int(items.size());
        items << level.name.optional().value_or(QString());
        ids << id;
    }
    const EntryLook look = EntryLook::current();
    MenuButton::Params p;
    p.items = items;
    p.selectedIndex = selected;
    p.icon = kLevelGlyph;
    p.iconSize = 14;
    p.iconColor = look.grey;
    p.menuTextStyle = TextStyle{13, QFont::Normal, look.text};
    p.selectedTextStyle = TextStyle{kTitleSize, QFont::Normal, look.grey};
    // The menu reports a position, which the copied id list turns back into a level. Both lists
    // skip the same levels: with a cost level 5 before levels 7 and 9, index 1 means 9.
    p.onSelected = [ids, onChosen = std::move(onChosen)](int index) {
        if (index >= 0 && index < ids.size())
            onChosen(ids.at(index));
    };
    return new MenuButton(p);
}
