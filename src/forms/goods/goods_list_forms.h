#pragma once

#include "widgets/route/routes.h"
#include "widgets/screen/pending_screen.h"

#include <QString>
#include <QStringView>

// The goods lists still to come. Each shows its title until its own work lands; the goods list
// itself is forms/goods/goods_list_form.h.

class GoodsClassListForm : public PendingScreen
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"GoodsClassListForm";
    using Args = NoRouteArgs;
    GoodsClassListForm();
};

class ComboGoodsListForm : public PendingScreen
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"ComboGoodsListForm";
    using Args = NoRouteArgs;
    ComboGoodsListForm();
};

class ServiceGoodsListForm : public PendingScreen
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"ServiceGoodsListForm";
    using Args = NoRouteArgs;
    ServiceGoodsListForm();
};
