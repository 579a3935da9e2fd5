/*
 * Builds the shop's home path from the current firm and server area; a missing firm id stays
 * empty.
 */
#include "pages/mall/mall_share_path.h"

#include "model/firm.h"
#include "network/server_area.h"

QString mallHomePagePath()
{
    const QString firmId = Firm::data.firmId ? QString::number(*Firm::data.firmId) : QString();
    return QStringLiteral("pages/home/index?firmId=") + firmId + QStringLiteral("&server=") +
           ServerArea::currArea().server;
}
