#pragma once

#include "entity/mall/mall_category_entity.h"

#include <QWidget>

// The category bar as the shop shows it.
class MallCategoryWidget : public QWidget
{
    Q_OBJECT
public:
    MallCategoryWidget(MallCategoryEntity category, int goodsCols, QWidget *parent = nullptr);
};
