#include "pages/home/page_view/area_page_views.h"

GoodsPageView::GoodsPageView(QWidget *parent) : AreaPageFrame(parent)
{
    setObjectName(QStringLiteral("goodsPageView"));
}

PurchasePageView::PurchasePageView(QWidget *parent) : AreaPageFrame(parent)
{
    setObjectName(QStringLiteral("purchasePageView"));
}

StockPageView::StockPageView(QWidget *parent) : AreaPageFrame(parent)
{
    setObjectName(QStringLiteral("stockPageView"));
}

SalePageView::SalePageView(QWidget *parent) : AreaPageFrame(parent)
{
    setObjectName(QStringLiteral("salePageView"));
}
