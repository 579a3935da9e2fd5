/*
 * Hands the address and shape to a LoadImage child.
 */
#include "widgets/goods/goods_image_widget.h"

#include "widgets/media/load_image.h"

#include <QtMath>

GoodsImageWidget::GoodsImageWidget(Params params, QWidget *parent) : QWidget(parent)
{
    LoadImageArgs a;
    a.path = params.url;
    a.source = ImgSource::net;
    a.width = params.size;
    a.height = params.size;
    a.fit = ImageFit::cover;
    a.cosStyle = params.suffix;
    a.borderRadius = params.borderRadius.value_or(CornerRadii::all(5));
    a.saveFileName = params.caption.value_or(QString());
    m_picture = new LoadImage(std::move(a), this);
    // There is no layout to report the child's size, so the widget fixes its own; rounding up
    // gives a size of 70.5 a side of 71.
    const int side = qCeil(params.size);
    setFixedSize(side, side);
}
