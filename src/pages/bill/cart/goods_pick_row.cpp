/*
 * Puts together one row of a goods picking page from the goods' data and the parts its page
 * supplies. The card is built first, with picture, name, price and stock, badge and quantity
 * editor; then comes the button for the swipe action. Both go to a GoodsSwipeRow, which becomes
 * their parent and lays the card over the button. The object names and the goodsId property let a
 * row and its parts be found again in the widget tree.
 */
#include "pages/bill/cart/goods_pick_row.h"

#include "pages/bill/cart/cart_page_ops.h"
#include "pages/bill/cart/goods_swipe_row.h"
#include "widgets/button/ex_button.h"
#include "widgets/goods/goods_image_widget.h"
#include "widgets/goods/goods_type_label.h"
#include "widgets/screen/page_pieces.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

const QColor kBadgeColour = QColor::fromRgba(0xFFFF9800);
const QColor kOnColour = QColor::fromRgba(0xFFFFFFFF);
constexpr qreal kNameSize = 14.2;
constexpr qreal kBadgeSize = 12;

} // namespace

// The parts come by value because the markers, the editor's parameters and the action are moved
// out of them. The price and stock widgets are used without a check, so both must be given; the
// row takes them over through its layouts.
QWidget *buildGoodsPickRow(const BillGoodsData &goods, GoodsPickRowParts parts)
{
    const ThemeData &theme = currentTheme();
    auto *item = new QWidget;
    item->setObjectName(QStringLiteral("goodsRow"));
    item->setProperty("goodsId", goodsIdOf(goods));
    auto *row = new QHBoxLayout(item);
    row->setContentsMargins(10, 8, 8, 8);
    row->setSpacing(8);

    if (!goods.photo.isEmpty()) {
        GoodsImageWidget::Params p;
        p.url = goods.photo;
        p.size = parts.pictureSize;
        row->addWidget(new GoodsImageWidget(p), 0, Qt::AlignTop);
    }

    auto *middle = new QVBoxLayout;
    middle->setSpacing(3);
    auto *nameRow = new QHBoxLayout;
    nameRow->setSpacing(4);
    // Type 0 gets no tag, and the name then starts at the left edge.
    if (goods.type != 0)
        nameRow->addWidget(new GoodsTypeLabel({goods.type}), 0, Qt::AlignTop);
    SuperRichText::Options nameOptions;
    nameOptions.style = RichTextStyle{kNameSize, parts.nameWeight, theme.page.text};
    nameOptions.maxLines = 2;
    nameOptions.overflow = TextOverflow::Ellipsis;
    auto *nameText = new SuperRichText(std::move(parts.nameMarkers), parts.name, nameOptions);
    nameText->setObjectName(QStringLiteral("goodsName"));
    // The stretch gives the name the width the tag leaves, within which it wraps to its two lines.
    nameRow->addWidget(nameText, 1);
    middle->addLayout(nameRow);
    parts.price->setObjectName(QStringLiteral("goodsPrice"));
    middle->addWidget(parts.price, 0, Qt::AlignLeft);
    parts.stock->setObjectName(QStringLiteral("goodsStock"));
    middle->addWidget(parts.stock);
    row->addLayout(middle, 1);

    auto *right = new QVBoxLayout;
    right->setSpacing(4);
    // The stretch on top pushes the badge and the editor to the bottom of the row, however tall
    // the middle column grows.
    right->addStretch(1);
    if (!parts.inBill.isEmpty()) {
        auto *badge = plainLabel(parts.inBill, kBadgeSize, kOnColour);
        badge->setObjectName(QStringLiteral("inBillBadge"));
        fillBackground(badge, kBadgeColour);
        badge->setContentsMargins(5, 1, 5, 1);
        right->addWidget(badge, 0, Qt::AlignRight);
    }
    auto *editor = new QtyEditor(std::move(parts.qty));
    editor->setObjectName(QStringLiteral("qtyEditor"));
    right->addWidget(editor, 0, Qt::AlignRight);
    row->addLayout(right);

    // The row covers its swipe action until it slides aside.
    fillBackground(item, theme.page.card);
    ExButton::Params a;
    a.text = parts.action;
    a.style = TextStyle{14, QFont::Normal, kOnColour};
    a.color = parts.actionColor;
    a.radius = 0;
    a.onPressed = std::move(parts.onAction);
    auto *action = new ExButton(a);
    action->setObjectName(QStringLiteral("swipeAction"));
    return new GoodsSwipeRow(item, action, parts.actionShare);
}
