#pragma once

#include "entity/base/block_entity.h"
#include "entity/base/goods_list_entity.h"
#include "entity/other/help_entity.h"
#include "entity/other/logistics_entity.h"
#include "entity/other/sys_ad_entity.h"
#include "platform/print_service.h"
#include "util/json.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <optional>

// Requests that belong to no single business family: the cloud goods lookup, the home
// dashboard's help, blocks and advertisements, parcel tracking, mini-program codes and the
// firm's cloud backups, and the choice of a label printer. Failures never reach the caller: lists
// come back empty, records none.
class CommonModel
{
public:
    CommonModel() = delete;

    // Looks a Chinese retail barcode (13 characters starting "69") up in the cloud goods
    // library; none for any other code or a failure. Plays "ok.wav"/"error.wav" unless quiet.
    static QCoro::Task<std::optional<GoodsListData>> getCloudGoods(QString barcode, bool quiet = false);
    static QCoro::Task<QList<HelpData>> getHelpList();
    // As getHelpList, but none after a failure (the login state then keeps its list).
    static QCoro::Task<std::optional<QList<HelpData>>> tryHelpList();
    // The user's dashboard blocks, titles translated and numbered.
    static QCoro::Task<QList<BlockData>> loadBlockList();
    static QCoro::Task<QList<SysAdData>> loadAdList();
    static QCoro::Task<std::optional<LogisticsData>> loadLogistics(QString code);
    // The storage path of the mini-program code image of a page.
    static QCoro::Task<std::optional<QString>> buildPageAcCode(QString pagePath,
                                                                std::optional<qint64> ownerId = std::nullopt);
    // The code image and share information of goods, as the answer's "data" map.
    static QCoro::Task<std::optional<Json>> buildGoodsAcCode(QList<qint64> goodsIds, std::optional<qint64> sceneId);
    // Shows the mini-program code of a page in the screen registered as "MiniProgramCodeDialog"
    // (arguments "imageUrl" and "caption").
    static QCoro::Task<void> shareDesktopMiniProgram(QString pagePath, QString caption);
    // Hands WeChat a card of the firm's mini-program page (its account id and fallback page are the
    // deployment's), the picture as its thumbnail and large picture; tells the user when WeChat
    // did not take it.
    static QCoro::Task<void> shareMiniProgramCard(QString title, QString description, QString pagePath,
                                                  QString picture);
    static QCoro::Task<QStringList> getBackupList();
    static QCoro::Task<bool> backupDb();
    static QCoro::Task<bool> RestoreDb(QString fileName);
    // Sends the user's comments (POST "other/config/feedback"): the text, the stored name of its
    // picture ("" for none) and the contact, each as given. True once the service has them; a
    // failure has been shown by the client.
    static QCoro::Task<bool> sendFeedback(QString content, QString image, QString linkInfo);
    // The label printer the user picks in "请选择打印机" from the printers of the printing
    // service, the one named selectedPrinterName marked; none when the dialog is dismissed or the
    // calling screen (context) has gone or is hidden.
    static QCoro::Task<std::optional<UsbPrinter>>
    selectWindowsUsbPrinter(QPointer<QObject> context, std::optional<QString> selectedPrinterName = std::nullopt);

    // Keeps only CJK ideographs (U+4E00 to U+9FA5) and Latin letters of a cloud unit name.
    static QString cleanUnitName(const QString &name);
};
