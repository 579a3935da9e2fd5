#pragma once

#include "pages/base/goods/goods_info_page.h"

// One service goods, read only: the goods page under the service goods' own title and route.
class ServiceGoodsInfoPage : public GoodsInfoPage
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"ServiceGoodsInfoPage";
    using Args = GoodsInfoPage::Args;

    explicit ServiceGoodsInfoPage(const Args &args);

protected:
    QWidget *title() override;
};
