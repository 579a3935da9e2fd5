#pragma once

#include "util/result.h"
#include "widgets/route/routes.h"
#include "widgets/screen/pending_screen.h"

#include <QString>
#include <QStringView>
#include <QVariant>

// The list of account subjects. It shows its title until its own work lands.

class SubjectListForm : public PendingScreen
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"SubjectListForm";
    struct Args
    {
        QString parCode;
        QString title;
        // Reads "parCode" and "title", required texts.
        static Result<Args> fromVariant(const QVariant &arguments);
    };
    explicit SubjectListForm(const Args &args);

    const QString &parCode() const { return m_args.parCode; }
    const QString &pageTitle() const { return m_args.title; }

private:
    Args m_args;
};

