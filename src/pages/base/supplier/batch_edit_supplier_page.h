#pragma once

#include <QList>

#include "util/result.h"
#include "widgets/route/routes.h"
#include "widgets/screen/pending_screen.h"

#include <QString>
#include <QStringView>
#include <QVariant>

// Changes the ticked suppliers in one request; closes with true after a save.
class BatchEditSupplierPage : public PendingScreen
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"BatchEditSupplierPage";
    struct Args
    {
        QList<qint64> ids;    // the partners to change, sent as "id_list"
        bool editAll = false; // sent as "edit_all"; the lists pass false
        static Result<Args> fromVariant(const QVariant &arguments);
    };
    explicit BatchEditSupplierPage(const Args &args);

private:
    Args m_args;
};
