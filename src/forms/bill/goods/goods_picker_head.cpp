/*
 * Builds the top strip of a picker window and paints the card behind the whole picker. The picture
 * starts at the very top, while the stock bar and close button are pushed down by kOverhang, the
 * same offset at which paintCard starts the card. These uses must stay equal, or the picture no
 * longer stands out above the card with the controls on it. The whole row is wrapped in a
 * MouseMovedTitle.
 */
#include "forms/bill/goods/goods_picker_head.h"

#include "model/bill/cart_goods.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/goods/goods_image_widget.h"
#include "widgets/media/load_image.h"
#include "widgets/mouse/mouse_moved_title.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

constexpr int kCloseGlyph = 0xE6F3;
constexpr double kPictureSize = 90;
// Serves both as the space between the three columns and as the left and right padding of the
// title.
constexpr int kGap = 10;

} // namespace

GoodsPickerHead::GoodsPickerHead(Params params, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("goodsPickerHead"));
    const CartGoods *goods = params.goods;

    auto *row = new QWidget;
    auto *rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(kGap);

    // Null goods give an empty picture url here, and the stock bar below receives the null pointer
    // as it is.
    m_picture = new GoodsImageWidget(GoodsImageWidget::Params{
        .url = goods ? goods->photo : QString(), .size = kPictureSize, .suffix = kThumbSuffix});
    rowLayout->addWidget(m_picture, 0, Qt::AlignTop);

    // The bar sits on the card, below the part of the picture that stands out above it.
    auto *barColumn = new QVBoxLayout;
    barColumn->setContentsMargins(0, kOverhang, 0, 0);
    barColumn->setSpacing(0);
    m_stockBar = new BillGoodsStockBar(BillGoodsStockBar::Params{.bm = params.bm,
                                                                 .goods = goods,
                                                                 .sku = params.sku,
                                                                 .whseId = params.whseId,
                                                                 .onChanged = std::move(params.onWhseChanged)});
    barColumn->addWidget(m_stockBar, 0, Qt::AlignBottom);
    // Stretch 1 gives the bar the width left over by the picture and the close button.
    rowLayout->addLayout(barColumn, 1);

    auto *closeColumn = new QVBoxLayout;
    closeColumn->setContentsMargins(0, kOverhang, 0, 0);
    closeColumn->setSpacing(0);
    // The icon colour is read from the theme once, at construction, whereas paintCard reads its
    // colour on each call.
    m_close = new ExIconButton(ExIconButton::Params{.icon = kCloseGlyph,
                                                    .onPressed = std::move(params.onClose),
                                                    .iconSize = 20,
                                                    .color = currentTheme().page.secondaryText,
                                                    .tooltip = QString()});
    m_close->setObjectName(QStringLiteral("goodsPickerClose"));
    closeColumn->addWidget(m_close, 0, Qt::AlignTop | Qt::AlignRight);
    // The stretch takes the spare height below the button, so it stays at the top of its column.
    closeColumn->addStretch();
    rowLayout->addLayout(closeColumn);

    auto *title = new MouseMovedTitle(row, MouseMovedTitleOptions{.padding = QMargins(kGap, 0, kGap, 0)});
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(title);
    // The fixed vertical policy holds the head at its hinted height, so extra picker height goes
    // elsewhere.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

// Must run inside the picker's own paint event, since it opens a QPainter on that widget.
void GoodsPickerHead::paintCard(QWidget *picker)
{
    constexpr qreal kCardRadius = 10;
    QPainter p(picker);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    // Only the top edge moves down; the strip above it is left unpainted.
    card.addRoundedRect(QRectF(picker->rect()).adjusted(0, kOverhang, 0, 0), kCardRadius, kCardRadius);
    p.fillPath(card, currentTheme().general.card);
}
