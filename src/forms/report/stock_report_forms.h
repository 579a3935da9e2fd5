/*
 * Declares five report screens that so far consist of a title, a route name and an argument type.
 * Three take no arguments; the two total screens carry a required total type, which is read from
 * the route value before the form is built and is then available through totalType().
 */
#pragma once

#include "util/result.h"
#include "widgets/route/routes.h"
#include "widgets/screen/pending_screen.h"

#include <QString>
#include <QStringView>
#include <QVariant>

// The goods and stock reports. Each shows its title until its own work lands.

class GoodsJxcListForm : public PendingScreen
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"GoodsJxcListForm";
    using Args = NoRouteArgs;
    GoodsJxcListForm();
};

class StockTotalClassForm : public PendingScreen
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"StockTotalClassForm";
    using Args = NoRouteArgs;
    StockTotalClassForm();
};

class StockAnalysisForm : public PendingScreen
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"StockAnalysisForm";
    using Args = NoRouteArgs;
    StockAnalysisForm();
};

class GoodsTotalListForm : public PendingScreen
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"GoodsTotalListForm";
    // A separate type from the Args of GoodsTotalClassForm, though the fields are equal, so one
    // screen's arguments can't be passed to the other by mistake.
    struct Args
    {
        QString totalType;
        // Reads "totalType", a required text.
        static Result<Args> fromVariant(const QVariant &arguments);
    };
    explicit GoodsTotalListForm(const Args &args);

    const QString &totalType() const { return m_args.totalType; }

private:
    // The form's own copy; totalType() returns a reference into it, valid as long as the form
    // lives.
    Args m_args;
};

class GoodsTotalClassForm : public PendingScreen
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"GoodsTotalClassForm";
    struct Args
    {
        QString totalType;
        // Reads "totalType", a required text.
        static Result<Args> fromVariant(const QVariant &arguments);
    };
    explicit GoodsTotalClassForm(const Args &args);

    const QString &totalType() const { return m_args.totalType; }

private:
    // Set once by the constructor; the class has no member that changes it later.
    Args m_args;
};
