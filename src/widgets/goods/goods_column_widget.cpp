/*
 * Stacks the picture, a name box of fixed height and an optional price in a FlexList that carries
 * the card's colour, corners and width. Picture size and name style determine the measurements, so
 * cards given the same values line up whatever the length of their names. The parts are built
 * once, in the constructor.
 */
#include "widgets/goods/goods_column_widget.h"

#include "widgets/goods/goods_image_widget.h"
#include "widgets/goods/goods_price_widget.h"
#include "widgets/goods/goods_style.h"
#include "widgets/layout/flex_list.h"
#include "widgets/media/load_image.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QtMath>

namespace {

// Pictures shown larger than this take the large crop.
constexpr double kLargePicture = 200;

// The card stretches its children across its width; the box takes that stretch, and the left
// alignment inside it lets the child keep its own width.
QWidget *boxOf(QWidget *child, const QMargins &padding)
{
    auto *box = new QWidget;
    auto *l = new QHBoxLayout(box);
    l->setContentsMargins(padding);
    l->setSpacing(0);
    l->addWidget(child, 0, Qt::AlignLeft);
    return box;
}

} // namespace

GoodsColumnWidget::GoodsColumnWidget(Params params, QWidget *parent) : QWidget(parent)
{
    const GoodsStyle style = GoodsStyle::current();
    const double side = params.imageSize;
    // The comparison is strict: a side of 200 still takes the thumbnail suffix, 201 the large one.
    m_picture = new GoodsImageWidget({.url = params.photo,
                                      .size = side,
                                      .borderRadius = CornerRadii::top(params.radius),
                                      .suffix = side > kLargePicture ? kLargeSuffix : kThumbSuffix});
    QWidget *pictureBox = boxOf(m_picture, QMargins());
    // Rounded up just as GoodsImageWidget rounds its own side, so a side of 100.5 makes both 101
    // and the picture is not cut.
    pictureBox->setFixedHeight(qCeil(side));

    m_name = goodsText(params.name, params.nameStyle, 2, TextOverflow::Clip);
    m_name->setObjectName(QStringLiteral("goodsName"));
    m_nameBox = new QWidget;
    auto *nameLayout = new QVBoxLayout(m_nameBox);
    nameLayout->setContentsMargins(5, 5, 5, 5);
    nameLayout->setSpacing(0);
    nameLayout->addWidget(m_name, 0, Qt::AlignTop);
    nameLayout->addStretch();
    // At size 13 this is 58.5, rounded up to 59, of which 10 are margins. A one-line name takes
    // the same height as a two-line one.
    m_nameBox->setFixedHeight(qCeil(4.5 * params.nameStyle.size));

    QList<QWidget *> children{pictureBox, m_nameBox};
    // This tests for presence, not for a value: a price of 0 still gets its line.
    if (params.defPrice) {
        m_price =
            new GoodsPriceWidget({.price = params.defPrice, .style = TextStyle{15.6, QFont::Bold, style.cardPrice}});
        children << boxOf(m_price, QMargins(5, 0, 5, 10));
    }
    auto *card = new FlexList({.children = children,
                               .axis = FlexAxis::column,
                               .mainAxisSize = MainAxisSize::min,
                               .crossAxisAlignment = CrossAxisAlignment::stretch,
                               .margin = params.margin.value_or(QMargins()),
                               .color = style.card,
                               .width = qCeil(side),
                               .borderRadius = CornerRadii::all(params.radius)});
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    l->addWidget(card);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Maximum);
}
