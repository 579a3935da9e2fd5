/*
 * Declares report screens that so far rest on PendingScreen, each with a static routeName and an
 * Args type that says what its route must supply. Screens with NoRouteArgs are built without
 * arguments; the others take their Args in the constructor and keep a copy in m_args, which their
 * getters read. TypeIdRouteArgs serves the two screens that are told apart by a type id, and
 * FinanceForm brings its own Args with a parser that can fail.
 */
#pragma once

#include "util/result.h"
#include "widgets/route/route_args.h"
#include "widgets/route/routes.h"
#include "widgets/screen/pending_screen.h"

#include <QString>
#include <QStringView>
#include <QVariant>

// The bill, finance, customer, staff and price reports. Each shows its title until its own work lands.

class FinanceCashForm : public PendingScreen
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"FinanceCashForm";
    using Args = NoRouteArgs;
    FinanceCashForm();
};

class CustTotalListForm : public PendingScreen
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"CustTotalListForm";
    using Args = NoRouteArgs;
    CustTotalListForm();
};

class SaleTrendForm : public PendingScreen
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"SaleTrendForm";
    using Args = NoRouteArgs;
    SaleTrendForm();
};

class CustomerTrendForm : public PendingScreen
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"CustomerTrendForm";
    using Args = NoRouteArgs;
    CustomerTrendForm();
};

class PerformanceForm : public PendingScreen
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"PerformanceForm";
    using Args = NoRouteArgs;
    PerformanceForm();
};

class OverallTotalForm : public PendingScreen
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"OverallTotalForm";
    using Args = NoRouteArgs;
    OverallTotalForm();
};

class AccountBalanceForm : public PendingScreen
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"AccountBalanceForm";
    using Args = NoRouteArgs;
    AccountBalanceForm();
};

class JxcDetailTotalForm : public PendingScreen
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"JxcDetailTotalForm";
    using Args = NoRouteArgs;
    JxcDetailTotalForm();
};

class AccountDetailTotalForm : public PendingScreen
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"AccountDetailTotalForm";
    using Args = NoRouteArgs;
    AccountDetailTotalForm();
};

// One class serves several type ids: the id arrives with the route and stays fixed, as nothing
// here changes m_args after construction.
class BillTotalForm : public PendingScreen
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"BillTotalForm";
    using Args = TypeIdRouteArgs;
    explicit BillTotalForm(const Args &args);

    qint64 typeId() const { return m_args.typeId; }

private:
    Args m_args;
};

class FinanceForm : public PendingScreen
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"FinanceForm";
    // Built from a route's arguments through fromVariant(), which hands back an error instead of
    // an Args when the title can't be read, so check the Result before using it.
    struct Args
    {
        QString title;
        // Reads "title", a required text.
        static Result<Args> fromVariant(const QVariant &arguments);
    };
    explicit FinanceForm(const Args &args);

    // The title as the route gave it, before translation. The reference points into m_args and is
    // valid only as long as the form lives.
    const QString &pageTitle() const { return m_args.title; }

private:
    Args m_args;
};

class OrderTotalForm : public PendingScreen
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"OrderTotalForm";
    using Args = TypeIdRouteArgs;
    explicit OrderTotalForm(const Args &args);

    qint64 typeId() const { return m_args.typeId; }

private:
    Args m_args;
};
