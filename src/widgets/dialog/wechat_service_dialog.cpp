/*
 * Brings the user to customer service in one of two ways, chosen by ENV::desktopMode. On the
 * desktop it builds a small dialog and starts a picture download that fills the QR label whenever
 * it completes, so the dialog opens without waiting for the network. Otherwise it asks the WeChat
 * wrapper to open the chat and toasts on failure.
 */
#include "widgets/dialog/wechat_service_dialog.h"

#include "network/server_area.h"
#include "platform/wechat.h"
#include "services/picture_network.h"
#include "util/env.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/media/load_image.h"

#include <QImage>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPixmap>
#include <QPointer>
#include <QVBoxLayout>

// The operator's WeChat Work corporation id and customer-service chat address, given at build
// time.
#ifndef ERP_WECHAT_CORP_ID
#define ERP_WECHAT_CORP_ID ""
#endif
#ifndef ERP_WECHAT_SERVICE_URL
#define ERP_WECHAT_SERVICE_URL ""
#endif

namespace {

const char *const kQrName = "/sys/other/cust_service1.png";

// Shows the picture once its bytes have arrived; a failed fetch leaves the place empty.
void loadPicture(QLabel *label, const QString &url)
{
    QNetworkRequest request{QUrl(url)};
    // In milliseconds. A stalled transfer is aborted after this time and ends as an error, so the
    // label stays blank.
    request.setTransferTimeout(15000);
    QNetworkReply *reply = pictureNetwork().get(request);
    // Ties the download to the label: if the dialog is destroyed first, the reply goes with it and
    // the fetch ends.
    reply->setParent(label);
    QPointer<QLabel> target(label);
    QObject::connect(reply, &QNetworkReply::finished, label, [reply, target] {
        // Comes first so that each way out below releases the reply. Deletion is deferred because
        // the reply is still emitting its signal.
        reply->deleteLater();
        if (!target || reply->error() != QNetworkReply::NoError)
            return;
        QImage image;
        // The bytes themselves must decode as an image; a successful answer with other content
        // leaves the label blank.
        if (image.loadFromData(reply->readAll()))
            target->setPixmap(QPixmap::fromImage(image));
    });
}

} // namespace

QString WechatService::qrCodeUrl()
{
    // The address of a stored picture: the area's picture root, "/", the name, the suffix.
    const Area &area = ServerArea::currArea();
    // Put together from the current area on each call, so nothing here keeps an address from an
    // earlier area.
    return area.picScheme + QString::fromUtf8("://") + area.picHost + QLatin1Char('/') + QLatin1String(kQrName) +
           kThumbSuffix;
}

QCoro::Task<void> WechatService::openWechatServiceDialog()
{
    if (ENV::desktopMode) {
        auto *content = new QWidget;
        auto *column = new QVBoxLayout(content);
        column->setContentsMargins(16, 16, 16, 16);
        column->setSpacing(12);
        auto *text = new QLabel(tt(QString::fromUtf8("请打开手机微信扫码与客服沟通")), content);
        text->setObjectName(QString::fromUtf8("wechatServiceText"));
        text->setAlignment(Qt::AlignHCenter);
        text->setWordWrap(true);
        auto *picture = new QLabel(content);
        picture->setObjectName(QString::fromUtf8("wechatServiceQr"));
        picture->setAlignment(Qt::AlignCenter);
        // Reserves the place for the code, so the dialog already has room for it before the bytes
        // arrive or if they never do.
        picture->setMinimumSize(200, 200);
        column->addWidget(text);
        column->addWidget(picture, 0, Qt::AlignHCenter);
        loadPicture(picture, qrCodeUrl());

        ScaffoldDialogArgs args;
        args.title = tt(QString::fromUtf8("联系客服"));
        args.width = 300;
        // Suspends until the dialog closes; the return after it keeps the desktop path from going
        // on to the WeChat call below.
        co_await showScaffoldDialog(content, args);
        co_return;
    }
    const bool opened = co_await WeChat::instance().openCustomerServiceChat(QString::fromUtf8(ERP_WECHAT_CORP_ID),
                                                                           QString::fromUtf8(ERP_WECHAT_SERVICE_URL));
    if (!opened)
        uiToast(tt(QString::fromUtf8("微信打开失败，请确认是否安装和启动了微信")));
}
