#pragma once

#include "entity/base/customer_label_entity.h"
#include "entity/base/pub_select_item.h"

#include <QList>
#include "util/result.h"
#include "widgets/route/routes.h"
#include "widgets/screen/pending_screen.h"

#include <QString>
#include <QStringView>
#include <QVariant>

// Picks the labels of a customer or supplier and keeps the firm's label catalogue; "保存" closes
// with the picked items (a QList<PubSelectItem>), leaving it with nothing.
class InfoLabelPage : public PendingScreen
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"InfoLabelPage";
    struct Args
    {
        QString title;                   // "客户属性" or "供应商属性"
        QList<CustomerLabelData> labels; // chosen when the page opens
        static Result<Args> fromVariant(const QVariant &arguments);
    };
    explicit InfoLabelPage(const Args &args);

private:
    Args m_args;
};
