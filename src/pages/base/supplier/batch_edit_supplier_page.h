#pragma once

#include "pages/base/customer/batch_edit_customer_page.h"
#include "util/json.h"
#include "util/result.h"
#include "widgets/route/routes.h"

#include <QList>
#include <QString>
#include <QStringView>
#include <QVariant>

#include <qcoro/qcorotask.h>

// Changes the ticked suppliers in one request; closes with true after a save.
class BatchEditSupplierPage : public BatchEditTpPage
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"BatchEditSupplierPage";
    using Args = BatchEditTpArgs;
    explicit BatchEditSupplierPage(const Args &args);

protected:
    QWidget *title() override;
    QWidget *buildBody() override;
    void onSaveInfo() override;

private:
    Json saveBody() const override;
};
