#pragma once

#include "util/result.h"
#include "widgets/route/routes.h"
#include "widgets/screen/pending_screen.h"

#include <QVariant>

// The desktop list of the groups of one SKU type (2 colours, 1 sizes). Shows its title until its own work lands.
class SkuListForm : public PendingScreen
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"SkuListForm";
    struct Args
    {
        qint64 typeId = 0;
        // Reads "typeId", a required integer.
        static Result<Args> fromVariant(const QVariant &arguments);
    };
    explicit SkuListForm(const Args &args);

    qint64 typeId() const { return m_args.typeId; }

private:
    Args m_args;
};
