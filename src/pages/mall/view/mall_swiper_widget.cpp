#include "pages/mall/view/mall_swiper_widget.h"

MallSwiperWidget::MallSwiperWidget(MallSwiperEntity, QList<ImgData>, QWidget *parent) : QWidget(parent)
{
}
