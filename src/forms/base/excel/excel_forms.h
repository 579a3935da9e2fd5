#pragma once

#include "util/result.h"
#include "widgets/route/routes.h"
#include "widgets/screen/pending_screen.h"

#include <QString>
#include <QStringView>
#include <QVariant>

// The spreadsheet imports. Each shows its title until its own work lands.

class ExcelGoodsForm : public PendingScreen
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"ExcelGoodsForm";
    using Args = NoRouteArgs;
    ExcelGoodsForm();
};

class ExcelTpForm : public PendingScreen
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"ExcelTpForm";
    struct Args
    {
        QString title;
        // Reads "title", a required text.
        static Result<Args> fromVariant(const QVariant &arguments);
    };
    explicit ExcelTpForm(const Args &args);

    const QString &pageTitle() const { return m_args.title; }

private:
    Args m_args;
};
