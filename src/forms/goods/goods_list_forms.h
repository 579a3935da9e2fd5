#pragma once

#include "util/result.h"
#include "widgets/route/routes.h"
#include "widgets/screen/pending_screen.h"

#include <QString>
#include <QStringView>
#include <QVariant>

// The goods lists. Each shows its title until its own work lands.

class GoodsListForm : public PendingScreen
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"GoodsListForm";
    struct Args
    {
        qint64 mall = 0;
        // Reads "mall", a required integer: 1 the online-shop goods list, 0 the plain one.
        static Result<Args> fromVariant(const QVariant &arguments);
    };
    explicit GoodsListForm(const Args &args);

    qint64 mall() const { return m_args.mall; }

private:
    Args m_args;
};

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
