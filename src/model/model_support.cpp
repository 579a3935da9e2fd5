#include "model/model_support.h"

#include "util/env.h"
#include "util/ui_seam.h"

#include <QVariantMap>

void openBlockingBill(qint64 typeId, qint64 billId)
{
    const QVariantMap arguments{{QStringLiteral("typeId"), typeId}, {QStringLiteral("billId"), billId}};
    // Not awaited: the bill stays open beside the screen that asked.
    uiOpenRoute(ENV::desktopMode ? QStringLiteral("BillForm") : QStringLiteral("BillInfoPage"), arguments);
}

QString dialogChoice(const QVariant &closedWith)
{
    return closedWith.canConvert<QString>() ? closedWith.toString() : QString();
}
