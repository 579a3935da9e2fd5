#pragma once

#include "util/result.h"
#include "widgets/route/routes.h"
#include "widgets/screen/pending_screen.h"

#include <QString>
#include <QStringView>
#include <QVariant>

// The firm's suppliers in a paged grid beside the label tree. Shows its title until its work lands.
class SupplierListForm : public PendingScreen
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"SupplierListForm";
    using Args = NoRouteArgs;
    SupplierListForm();
};
