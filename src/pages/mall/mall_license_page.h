#pragma once

#include "util/result.h"
#include "widgets/route/routes.h"
#include "widgets/screen/pending_screen.h"

#include <QStringView>
#include <QVariant>

// The merchant data the online shop needs before it can take payments: the kind of business,
// the licence and ID photos, the account that receives the payments and a contact person.
// Closes with true once the data was sent.
class MallLicensePage : public PendingScreen
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"MallLicensePage";
    struct Args
    {
        // true: an empty form for a first submission; false: the data already submitted.
        bool newSubmission = true;
        // Read from a bool, or from a map with "newSubmission".
        static Result<Args> fromVariant(const QVariant &arguments);
    };
    explicit MallLicensePage(const Args &args);

private:
    Args m_args;
};
