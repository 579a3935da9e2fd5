#pragma once

#include "entity/base/img_data.h"
#include "entity/mall/mall_swiper_entity.h"

#include <QList>
#include <QWidget>

// The carousel as the shop shows it: pages through the pictures by itself.
class MallSwiperWidget : public QWidget
{
    Q_OBJECT
public:
    MallSwiperWidget(MallSwiperEntity swiper, QList<ImgData> images, QWidget *parent = nullptr);
};
