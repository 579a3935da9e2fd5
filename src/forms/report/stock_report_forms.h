#pragma once

#include "util/result.h"
#include "widgets/route/routes.h"
#include "widgets/screen/pending_screen.h"

#include <QString>
#include <QStringView>
#include <QVariant>

// The goods and stock reports. Each shows its title until its own work lands.

class StockQueryForm : public PendingScreen
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"StockQueryForm";
    using Args = NoRouteArgs;
    StockQueryForm();
};

class StockWarnListForm : public PendingScreen
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"StockWarnListForm";
    using Args = NoRouteArgs;
    StockWarnListForm();
};

class GoodsJxcListForm : public PendingScreen
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"GoodsJxcListForm";
    using Args = NoRouteArgs;
    GoodsJxcListForm();
};

class SnTrackForm : public PendingScreen
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"SnTrackForm";
    using Args = NoRouteArgs;
    SnTrackForm();
};

class StockTotalClassForm : public PendingScreen
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"StockTotalClassForm";
    using Args = NoRouteArgs;
    StockTotalClassForm();
};

class StockTrendForm : public PendingScreen
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"StockTrendForm";
    using Args = NoRouteArgs;
    StockTrendForm();
};

class StockAnalysisForm : public PendingScreen
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"StockAnalysisForm";
    using Args = NoRouteArgs;
    StockAnalysisForm();
};

class BatchExpQueryForm : public PendingScreen
{
    Q_OBJECT
    // The expiry state shown: 0 "全部", 1 "过期+临期", 2 "过期", 3 "临期". Opened by name it is 0; the
    // warnings of the home tab set 1 before the tab is added.
    Q_PROPERTY(int expState READ expState WRITE setExpState)
public:
    static constexpr QStringView routeName = u"BatchExpQueryForm";
    using Args = NoRouteArgs;
    explicit BatchExpQueryForm(int expState = 0);

    int expState() const { return m_expState; }
    void setExpState(int state) { m_expState = state; }

private:
    int m_expState = 0;
};

class GoodsTotalListForm : public PendingScreen
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"GoodsTotalListForm";
    struct Args
    {
        QString totalType;
        // Reads "totalType", a required text.
        static Result<Args> fromVariant(const QVariant &arguments);
    };
    explicit GoodsTotalListForm(const Args &args);

    const QString &totalType() const { return m_args.totalType; }

private:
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
    Args m_args;
};
