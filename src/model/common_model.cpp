/*
 * Sends the requests that need no object of their own and turns each answer into a plain value, a
 * list or an optional. The functions keep no state between calls; they read the signed-in firm
 * from Firm::data and the server from ServerArea at the time of the call. Most are one request
 * followed by one unpacking step, while shareDesktopMiniProgram builds on buildPageAcCode and
 * getHelpList on tryHelpList. backupDb and RestoreDb put a progress box up before their request
 * and take it down after a success.
 */
#include "model/common_model.h"

#include "entity/other/backup_list_entity.h"
#include "model/firm.h"
#include "network/api_request.h"
#include "network/deploy_config.h"
#include "network/server_area.h"
#include "platform/wechat.h"
#include "services/sound_util.h"
#include "util/json.h"
#include "util/language.h"
#include "util/pub_function.h"
#include "util/translate.h"
#include "util/ui_seam.h"

#include <QVariantMap>

namespace {

// A missing key and a value of another type, such as null or a number, both give none, so a caller
// can keep its field's default instead of having get throw on the wrong type.
std::optional<QString> textAt(const Json &object, const char *key)
{
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string())
        return std::nullopt;
    return QString::fromStdString(it->get<std::string>());
}

// The progress box of a backup or restore: a toast that stays until the work is done.
constexpr int kProgressMs = 1000 * 1000;

void showProgress(const QString &title)
{
    // Earlier toasts go first, so that the progress box is not left among them.
    uiDismissToasts();
    // 1000 * 1000 ms is 1000 seconds, nearly 17 minutes; callers dismiss the box themselves when
    // the work succeeds sooner.
    uiToast(title, kProgressMs);
}

// The icon font's printer, after the name of the printer in use.
constexpr int kPrinterMark = 0xE8AD;

// A screen is still shown while it exists and, being a widget, is visible.
bool isShown(const QPointer<QObject> &context)
{
    // QPointer turns null when its object is destroyed, so this test has to come before the
    // property is read.
    if (!context)
        return false;
    // An object without a "visible" property yields an invalid QVariant and counts as shown; only
    // a widget that says false is taken as hidden.
    const QVariant visible = context->property("visible");
    return !visible.isValid() || visible.toBool();
}

} // namespace

QString CommonModel::cleanUnitName(const QString &name)
{
    QString kept;
    // Digits, spaces and punctuation drop out while the order stays: "500ml/瓶" becomes "ml瓶". The
    // test runs on single UTF-16 units, so a character stored as a surrogate pair is dropped too,
    // both halves lying outside the ranges.
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        if ((u >= 0x4E00 && u <= 0x9FA5) || (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z'))
            kept.append(c);
    }
    return kept;
}

QCoro::Task<std::optional<GoodsListData>> CommonModel::getCloudGoods(QString barcode, bool quiet)
{
    std::optional<GoodsListData> found;
    // Any other code skips the request and goes straight to the sound with nothing found.
    // "6901234567892" is looked up; "690123456789", one character short, is not.
    if (barcode.size() == 13 && barcode.startsWith(QStringLiteral("69"))) {
        // The lookup stays silent on failure: the sound tells the user.
        Json query{{"barcode", jsonOf(barcode)}};
        const auto answer = co_await apiRequest<Json>(Method::GET, QStringLiteral("base/cloud/goods"), std::move(query),
                                                      std::nullopt, {.failure = FailureShown::ByCaller});
        if (answer.ok) {
            const Json data = dataObject(answer).value_or(Json::object());
            GoodsListData goods;
            if (auto v = textAt(data, "code"))
                goods.barcode = *v;
            if (auto v = textAt(data, "goodsName"))
                goods.name = *v;
            if (auto v = textAt(data, "img"))
                goods.photo = *v;
            // The price is not read through textAt, which would discard it whenever the service
            // sends a number instead of a string.
            if (const auto p = data.find("price"); p != data.end())
                goods.defPrice = strToDouble(NumArg(*p));
            if (auto v = textAt(data, "remark"))
                goods.description = *v;
            if (auto v = textAt(data, "unitName"))
                goods.unitName = v->isEmpty() ? *v : cleanUnitName(*v);
            found = std::move(goods);
        }
    }
    // Reached on every path, so a code of the wrong form sounds the same as a failed lookup.
    if (!quiet)
        AudioUtil::playAssetSound(found ? QStringLiteral("ok.wav") : QStringLiteral("error.wav"));
    co_return found;
}

QCoro::Task<std::optional<QList<HelpData>>> CommonModel::tryHelpList()
{
    const auto answer = co_await apiRequest<HelpEntity>(Method::GET, QStringLiteral("other/help/list"));
    // None stands for a failed request only; a firm without help entries gets an empty list.
    // getHelpList folds the two together for callers that need no distinction.
    if (!answer.ok)
        co_return std::nullopt;
    co_return dataList(answer);
}

QCoro::Task<QList<HelpData>> CommonModel::getHelpList()
{
    co_return (co_await tryHelpList()).value_or(QList<HelpData>());
}

QCoro::Task<QList<BlockData>> CommonModel::loadBlockList()
{
    const Json query{{"user_id", jsonOf(Firm::data.userId)}, {"trade_id", jsonOf(Firm::data.tradeId.optional())}};
    const auto answer = co_await apiRequest<BlockEntity>(Method::GET, QStringLiteral("home/block/list"), query);
    QList<BlockData> blocks = dataList(answer);
    for (qsizetype i = 0; i < blocks.size(); ++i) {
        BlockData &block = blocks[i];
        block.title = Language::trans(block.sourceTitle);
        // A block without a sort id takes its position in the answer. Sort ids none, 5, none give
        // the indexes 0, 5, 2; the list itself is not reordered here.
        block.index = block.sortId ? *block.sortId : i;
    }
    co_return blocks;
}

QCoro::Task<QList<SysAdData>> CommonModel::loadAdList()
{
    const auto answer = co_await apiRequest<SysAdEntity>(Method::GET, QStringLiteral("home/block/ad"));
    co_return dataList(answer);
}

QCoro::Task<std::optional<LogisticsData>> CommonModel::loadLogistics(QString code)
{
    Json query{{"code", jsonOf(code)}};
    const auto answer =
        co_await apiRequest<LogisticsEntity>(Method::GET, QStringLiteral("base/cloud/logistics"), std::move(query));
    co_return dataRecord(answer);
}

QCoro::Task<std::optional<QString>> CommonModel::buildPageAcCode(QString pagePath, std::optional<qint64> ownerId)
{
    Json body{{"page_path", jsonOf(pagePath)}};
    // The key is left out altogether when no owner is given, rather than sent as null.
    if (ownerId)
        body["owner_id"] = *ownerId;
    const auto answer =
        co_await apiRequest<Json>(Method::POST, QStringLiteral("mina/share/page"), Json::object(), std::move(body));
    if (!answer.ok)
        co_return std::nullopt;
    co_return jsonValueText(dataValue(answer).value_or(Json()));
}

QCoro::Task<std::optional<Json>> CommonModel::buildGoodsAcCode(QList<qint64> goodsIds, std::optional<qint64> sceneId)
{
    Json query = Json::object();
    query["owner_id"] = jsonOf(Firm::data.ownerId);
    query["scene_id"] = jsonOf(sceneId);
    query["server"] = jsonOf(ServerArea::currArea().server);
    // One id goes out as a number with share_type 1. Several go out as one text with share_type 2,
    // so 3, 8 and 15 become "3,8,15". An empty list must take the second branch as well, since
    // front() needs an element.
    if (goodsIds.size() == 1) {
        query["share_type"] = 1;
        query["goods_id"] = goodsIds.front();
    } else {
        QStringList ids;
        for (qint64 id : goodsIds)
            ids.append(QString::number(id));
        query["share_type"] = 2;
        query["goods_id_list"] = jsonOf(ids.join(u','));
    }
    const auto answer = co_await apiRequest<Json>(Method::POST, QStringLiteral("mina/share/goods"), std::move(query));
    if (!answer.ok)
        co_return std::nullopt;
    // A successful answer without a data object gives an empty object, which leaves none to mean
    // that the request failed.
    co_return dataObject(answer).value_or(Json::object());
}

QCoro::Task<void> CommonModel::shareDesktopMiniProgram(QString pagePath, QString caption)
{
    const std::optional<QString> path = co_await buildPageAcCode(pagePath);
    if (!path)
        co_return;
    // The answer holds a path relative to the picture root of the current server area, so the full
    // address is put together only here.
    const QString url = ServerArea::currArea().picRoot() + u'/' + *path;
    QVariantMap arguments;
    arguments.insert(QStringLiteral("imageUrl"), url);
    arguments.insert(QStringLiteral("caption"), caption);
    co_await uiOpenRoute(QStringLiteral("MiniProgramCodeDialog"), arguments);
}

QCoro::Task<QStringList> CommonModel::getBackupList()
{
    const auto answer = co_await apiRequest<BackupListEntity>(Method::GET, QStringLiteral("sys/firm/get_backup"));
    QStringList names;
    for (const QString &name : dataList(answer))
        names.append(name);
    co_return names;
}

QCoro::Task<bool> CommonModel::backupDb()
{
    showProgress(tt(QStringLiteral("正在备份数据，请稍后...")));
    const QString code = Firm::data.code.optional().value_or(QString());
    // right(4) takes the last four characters of the firm's code, "12345678" giving "5678"; a
    // shorter code is sent whole.
    Json body{{"suffix", jsonOf(code.right(4))}};
    const auto answer =
        co_await apiRequest<Json>(Method::POST, QStringLiteral("sys/firm/backup"), Json::object(), std::move(body));
    // A failure leaves the box to the client's toast of the failure.
    if (answer.ok)
        uiDismissToasts();
    co_return answer.ok;
}

QCoro::Task<bool> CommonModel::RestoreDb(QString fileName)
{
    showProgress(tt(QStringLiteral("正在还原数据，请稍后...")));
    Json body{{"file_name", jsonOf(fileName)}};
    const auto answer =
        co_await apiRequest<Json>(Method::POST, QStringLiteral("sys/firm/restore"), Json::object(), std::move(body));
    // As in backupDb, the box is taken down only after a success.
    if (answer.ok)
        uiDismissToasts();
    co_return answer.ok;
}

QCoro::Task<bool> CommonModel::sendFeedback(QString content, QString image, QString linkInfo)
{
    Json body{{"content", jsonOf(content)}, {"image", jsonOf(image)}, {"link_info", jsonOf(linkInfo)}};
    const auto answer = co_await apiRequest<Json>(Method::POST, QStringLiteral("other/config/feedback"), Json::object(),
                                                  std::move(body));
    co_return answer.ok;
}

QCoro::Task<std::optional<UsbPrinter>> CommonModel::selectWindowsUsbPrinter(QPointer<QObject> context,
                                                                            std::optional<QString> selectedPrinterName)
{
    // This local copy stays unchanged while the dialog is open, so the index picked later still
    // refers to the same printer.
    const QList<UsbPrinter> printers = PrintService::instance().usbPrinters();
    if (!isShown(context))
        co_return std::nullopt;
    QList<UiChoice> choices;
    for (const UsbPrinter &printer : printers) {
        UiChoice choice;
        choice.text = printer.productName;
        // Printers are matched by product name alone, so two of the same name are both marked.
        if (selectedPrinterName && printer.productName == *selectedPrinterName)
            choice.markIcon = kPrinterMark;
        choices.append(choice);
    }
    const std::optional<int> picked = co_await uiChoose(tt(QStringLiteral("请选择打印机")), choices);
    // The choices were added in the order of printers, which lets the picked index be used
    // directly. at() requires a valid index, hence the range test beside the one for a dismissed
    // dialog.
    if (!picked || *picked < 0 || *picked >= printers.size())
        co_return std::nullopt;
    co_return printers.at(*picked);
}

QCoro::Task<void> CommonModel::shareMiniProgramCard(QString title, QString description, QString pagePath,
                                                    QString picture)
{
    WeChatMiniProgramCard card;
    card.title = std::move(title);
    card.description = std::move(description);
    card.path = std::move(pagePath);
    // Copied here and moved on the next line; in the opposite order the thumbnail would be taken
    // from a moved-from string.
    card.thumbUrl = picture;
    card.hdImageUrl = std::move(picture);
    card.userName = DeployConfig::current().miniProgramUserName;
    card.webpageUrl = DeployConfig::current().miniProgramWebpageUrl;
    if (const Result<void> shared = WeChat::instance().shareMiniProgram(card); !shared.ok())
        co_await uiTips(tt(QStringLiteral("分享微信失败，请确认微信已安装或已打开")));
}
