#pragma once

#include "pages/home/page_view/area_page_frame.h"

// The goods, purchase, stock and sales views of the home page: the area frame, its card still
// empty.

class GoodsPageView : public AreaPageFrame
{
    Q_OBJECT
public:
    explicit GoodsPageView(QWidget *parent = nullptr);
};

class PurchasePageView : public AreaPageFrame
{
    Q_OBJECT
public:
    explicit PurchasePageView(QWidget *parent = nullptr);
};

class StockPageView : public AreaPageFrame
{
    Q_OBJECT
public:
    explicit StockPageView(QWidget *parent = nullptr);
};

class SalePageView : public AreaPageFrame
{
    Q_OBJECT
public:
    explicit SalePageView(QWidget *parent = nullptr);
};
