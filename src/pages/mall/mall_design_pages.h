/*
 * Declares four screens that take no route arguments and differ from each other only in route name
 * and title, while everything they show comes from the PendingScreen base.
 */
#pragma once

#include "util/result.h"
#include "widgets/route/routes.h"
#include "widgets/screen/pending_screen.h"

#include <QString>
#include <QStringView>
#include <QVariant>

// The online-shop designer and shop settings. Each shows its title until its own work lands.

class MallSelectionDesignPage : public PendingScreen
{
    Q_OBJECT
public:
    // The view points at a string literal, which lives as long as the program, so the constant
    // owns no memory.
    static constexpr QStringView routeName = u"MallSelectionDesignPage";
    using Args = NoRouteArgs;
    MallSelectionDesignPage();
};

class MallGoodsDesignPage : public PendingScreen
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"MallGoodsDesignPage";
    using Args = NoRouteArgs;
    MallGoodsDesignPage();
};

class MallConfigPage : public PendingScreen
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"MallConfigPage";
    using Args = NoRouteArgs;
    MallConfigPage();
};

class MallQrCodePage : public PendingScreen
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"MallQrCodePage";
    using Args = NoRouteArgs;
    MallQrCodePage();
};
