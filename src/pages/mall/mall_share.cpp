/*
 * Puts together the path, picture and title of the shop's card from the firm's data and hands them
 * to CommonModel.
 */
#include "pages/mall/mall_share.h"

#include "model/common_model.h"
#include "model/firm.h"
#include "network/server_area.h"
#include "services/image_utils.h"
#include "util/translate.h"

QString mallHomePagePath()
{
    // Without a firm id the parameter stays, but empty. Firm 12 on server "a" gives
    // "pages/home/index?firmId=12&server=a".
    const QString firmId = Firm::data.firmId ? QString::number(*Firm::data.firmId) : QString();
    return QStringLiteral("pages/home/index?firmId=") + firmId + QStringLiteral("&server=") +
           ServerArea::currArea().server;
}

QString mallSharePicture(const ImgData &shopImg)
{
    const QString crop = QStringLiteral("?imageMogr2/crop/640x640/gravity/center");
    const QString path = shopImg.path.value_or(QString());
    if (path.isEmpty()) {
        // Named without the leading "/": the picture address joins host and name with one.
        return ImageUtils::imageUrl(QStringLiteral("sys/share/mall_share.jpg"), crop);
    }
    // The crop is a suffix to a web address, so a picked file's path is returned without it.
    return shopImg.source == ImgSource::file ? path : ImageUtils::imageUrl(path, crop);
}

QCoro::Task<void> shareMallCard(QString shopName, QString picture)
{
    // Without an owner id the path ends in an empty "&ownerId=".
    const QString owner = Firm::data.ownerId ? QString::number(*Firm::data.ownerId) : QString();
    co_await CommonModel::shareMiniProgramCard(
        !shopName.isEmpty() ? shopName : Firm::data.firmName + tt(QStringLiteral("在线商城")),
        tt(QStringLiteral("点击查看详情")), mallHomePagePath() + QStringLiteral("&ownerId=") + owner, picture);
}
