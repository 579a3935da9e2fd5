#pragma once

#include "util/result.h"
#include "widgets/route/routes.h"
#include "widgets/screen/pending_screen.h"

#include <QString>
#include <QStringView>
#include <QVariant>

// The shop promotions. Each shows its title until its own work lands.

class CouponListForm : public PendingScreen
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"CouponListForm";
    using Args = NoRouteArgs;
    CouponListForm();
};

class LimitListForm : public PendingScreen
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"LimitListForm";
    using Args = NoRouteArgs;
    LimitListForm();
};

class ReachListForm : public PendingScreen
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"ReachListForm";
    using Args = NoRouteArgs;
    ReachListForm();
};

class SpecialListForm : public PendingScreen
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"SpecialListForm";
    using Args = NoRouteArgs;
    SpecialListForm();
};

class ShareListForm : public PendingScreen
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"ShareListForm";
    using Args = NoRouteArgs;
    ShareListForm();
};
