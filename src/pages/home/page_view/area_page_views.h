#pragma once

#include "pages/home/page_view/area_page_frame.h"

// The goods, purchase, stock and sales views of the home page: the area frame holding the area's
// module flow. They keep no state; the tiles show the module list as it is when a view is made.

class GoodsPageView : public AreaPageFrame
{
    Q_OBJECT
public:
    static const AreaFlow &flow();
    explicit GoodsPageView(QWidget *parent = nullptr);
};

class PurchasePageView : public AreaPageFrame
{
    Q_OBJECT
public:
    static const AreaFlow &flow();
    explicit PurchasePageView(QWidget *parent = nullptr);
};

class StockPageView : public AreaPageFrame
{
    Q_OBJECT
public:
    static const AreaFlow &flow();
    explicit StockPageView(QWidget *parent = nullptr);
};

class SalePageView : public AreaPageFrame
{
    Q_OBJECT
public:
    static constexpr int kCardBottom = 20;
    static const AreaFlow &flow();
    explicit SalePageView(QWidget *parent = nullptr);
};
