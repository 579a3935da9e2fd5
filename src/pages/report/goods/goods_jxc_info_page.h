#pragma once

#include "pages/report/goods/goods_jxc_info_form.h"

// The phone layout's in/out of one goods over a statistics model's period, in a small form until
// the full page lands: what the desktop form shows, pushed as a page.
class GoodsJxcInfoPage : public GoodsJxcInfoForm
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"GoodsJxcInfoPage";
    using Args = GoodsJxcInfoForm::Args;

    explicit GoodsJxcInfoPage(const Args &args);
};
