/*
 * Builds a placeholder card: a square asset picture above a name and a price caption, with an icon
 * at the right. Everything is laid out in the constructor from the given width, except whether the
 * icon shows. That is settled in showEvent, because it depends on the width of the window the card
 * ends up in.
 */
#include "pages/mall/view/empty_column_goods_widget.h"

#include "util/translate.h"
#include "widgets/card/ex_icon.h"
#include "widgets/goods/goods_style.h"
#include "widgets/layout/flex_list.h"
#include "widgets/media/load_image.h"
#include "widgets/text/plain_label.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QtMath>

namespace {
constexpr int kCartGlyph = 59105;
}

EmptyColumnGoodsWidget::EmptyColumnGoodsWidget(double width, QWidget *parent) : QWidget(parent), m_width(width)
{
    setObjectName(QStringLiteral("emptyColumnGoods"));
    const GoodsStyle style = GoodsStyle::current();
    auto *picture = new LoadImage({.path = QStringLiteral("mall/empty_goods"),
                                   .source = ImgSource::asset,
                                   .width = width,
                                   .height = width,
                                   .fit = ImageFit::cover,
                                   .borderRadius = CornerRadii::top(5)});
    auto *name = plainLabel(tt(QStringLiteral("货品名称")), 11);
    auto *price = plainLabel(tt(QStringLiteral("售价")), 11, style.grey);
    auto *texts = new QWidget;
    auto *tl = new QVBoxLayout(texts);
    tl->setContentsMargins(0, 0, 0, 0);
    tl->setSpacing(5);
    tl->addWidget(name);
    tl->addWidget(price);
    m_icon = new ExIcon(kCartGlyph, 26, style.grey);
    // Hidden until showEvent decides; a hidden widget takes no room in the layout, so the texts
    // then get the whole line.
    m_icon->hide();
    auto *line = new QWidget;
    auto *ll = new QHBoxLayout(line);
    ll->setContentsMargins(5, 10, 5, 10);
    ll->setSpacing(0);
    ll->addWidget(texts, 1);
    ll->addWidget(m_icon, 0, Qt::AlignVCenter);

    auto *card = new FlexList({.children = {picture, line},
                               .axis = FlexAxis::column,
                               .mainAxisSize = MainAxisSize::min,
                               .crossAxisAlignment = CrossAxisAlignment::stretch,
                               .color = style.card,
                               .width = qCeil(width),
                               .borderRadius = CornerRadii::all(5)});
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(card);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Maximum);
}

void EmptyColumnGoodsWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // window() gives the real top-level window only once the card has been placed in one, so the
    // constructor could not decide this. In a window 390 wide, a card of 130 shows the icon (130 *
    // 3 = 390), while one of 129 does not (387).
    m_icon->setVisible(m_width * 3 >= window()->width());
}
