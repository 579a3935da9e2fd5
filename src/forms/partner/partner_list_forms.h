#pragma once

#include "util/result.h"
#include "widgets/route/routes.h"
#include "widgets/screen/pending_screen.h"

#include <QString>
#include <QStringView>
#include <QVariant>

// The partner lists, price levels and the shop visitors asking to become customers. Each shows its title until its own
// work lands.

class SupplierListForm : public PendingScreen
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"SupplierListForm";
    using Args = NoRouteArgs;
    SupplierListForm();
};

class CustomerListForm : public PendingScreen
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"CustomerListForm";
    using Args = NoRouteArgs;
    CustomerListForm();
};

class PriceLevelForm : public PendingScreen
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"PriceLevelForm";
    using Args = NoRouteArgs;
    PriceLevelForm();
};

class WxCustomerApplyPage : public PendingScreen
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"WxCustomerApplyPage";
    using Args = NoRouteArgs;
    WxCustomerApplyPage();
};
