#pragma once

#include "entity/mall/mall_shop_entity.h"

#include <QWidget>

// The shop introduction as the shop shows it.
class MallShopWidget : public QWidget
{
    Q_OBJECT
public:
    explicit MallShopWidget(MallShopData shop, QWidget *parent = nullptr);
};
