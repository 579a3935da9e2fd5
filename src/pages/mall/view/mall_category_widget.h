#pragma once

#include "entity/mall/mall_category_entity.h"

#include <QWidget>

class WidthBox;

// The category bar as the shop shows it, laid out for the width it is given.
class MallCategoryWidget : public QWidget
{
    Q_OBJECT
public:
    MallCategoryWidget(MallCategoryEntity category, int goodsCols, QWidget *parent = nullptr);

    // What is shown for the width of the last layout.
    QWidget *content() const;

private:
    WidthBox *m_box = nullptr;
};
