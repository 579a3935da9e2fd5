// The shop home page's rows: the list the designer shows, status changes (hide, show, delete,
// to the top, to the end), adding a search bar and a shop introduction; and the demo's object
// store: signatures for uploads, the uploads themselves and the pictures served from them, and
// removals. Stored objects are rows of the "mall_object" table. The picture host's system
// pictures that screens show (the cloud print box's shop code) are drawn here.
#include "demo/demo_json.h"
#include "demo/demo_mall.h"
#include "network/deploy_config.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QImage>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <ZXing/BarcodeFormat.h>
#include <ZXing/BitMatrix.h>
#include <ZXing/CharacterSet.h>
#include <ZXing/MultiFormatWriter.h>

#include <algorithm>
#include <exception>

namespace DemoMall {

namespace {

using namespace DemoJson;

std::string utf8(const QString &text)
{
    return text.toStdString();
}

// The key the demo store signs uploads with: new for every run of the service, never stored.
const QByteArray &signingKey()
{
    static const QByteArray key = [] {
        QByteArray bytes(32, Qt::Uninitialized);
        QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / 4);
        return bytes;
    }();
    return key;
}

QString signatureOf(const QString &name)
{
    return QString::fromLatin1(
        QMessageAuthenticationCode::hash(name.toUtf8(), signingKey(), QCryptographicHash::Sha256).toHex());
}

// A name the store takes: "mall/", "template/", "license/" or "sys/feedback/", the firm's id, "/", a plain file name
// with its extension; nothing that could climb out of the firm's folder.
bool isObjectName(const QString &name, qint64 firmId)
{
    static const QRegularExpression pattern(
        QStringLiteral("^(mall|template|license|sys/feedback)/(\\d+)/[0-9A-Za-z_-]+\\.[0-9A-Za-z]{1,8}$"));
    const QRegularExpressionMatch m = pattern.match(name);
    return m.hasMatch() && m.captured(2).toLongLong() == firmId;
}

// Any stored name, whoever's: what the picture host and the uploads are asked for.
bool isStoredName(const QString &name)
{
    static const QRegularExpression pattern(
        QStringLiteral("^(mall|template|license|sys/feedback)/\\d+/[0-9A-Za-z_-]+\\.[0-9A-Za-z]{1,8}$"));
    return pattern.match(name).hasMatch();
}

QByteArray contentTypeOf(const QString &name)
{
    const QString ext = name.section(u'.', -1).toLower();
    if (ext == u"png")
        return "image/png";
    if (ext == u"jpg" || ext == u"jpeg")
        return "image/jpeg";
    if (ext == u"webp")
        return "image/webp";
    if (ext == u"gif")
        return "image/gif";
    return "application/octet-stream";
}

// The picture of the cloud print box's shop: a QR code of the shop page the deployment names, as
// the real picture host's leads the user's phone there. Empty when no code can be made.
QByteArray cloudPrintBuyPicture()
{
    QString page = DeployConfig::current().cloudPrintShopUrl;
    if (page.isEmpty())
        page = QStringLiteral("https://www.example.com/cloud-print-box.html");
    try {
        ZXing::MultiFormatWriter writer(ZXing::BarcodeFormat::QRCode);
        writer.setEncoding(ZXing::CharacterSet::UTF8);
        writer.setMargin(0);
        const ZXing::BitMatrix matrix = writer.encode(page.toStdWString(), 0, 0);
        constexpr int kModule = 8;
        constexpr int kQuiet = 4;
        const int n = matrix.width();
        if (n <= 0 || matrix.height() != n)
            return {};
        QImage image((n + 2 * kQuiet) * kModule, (n + 2 * kQuiet) * kModule, QImage::Format_RGB32);
        image.fill(Qt::white);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x)
                if (matrix.get(x, y))
                    for (int dy = 0; dy < kModule; ++dy)
                        for (int dx = 0; dx < kModule; ++dx)
                            image.setPixel((x + kQuiet) * kModule + dx, (y + kQuiet) * kModule + dy, 0xFF000000);
        QByteArray png;
        QBuffer out(&png);
        out.open(QIODevice::WriteOnly);
        image.save(&out, "PNG");
        return png;
    } catch (const std::exception &) {
        return {};
    }
}

StandinServer::Reply objectStore(const StandinServer::Request &request, DemoDb &db)
{
    const QString name = request.path.mid(4); // below "cos/"
    if (request.method == u"GET" && name == u"sys/download/cloud_print_buy.png") {
        static const QByteArray picture = cloudPrintBuyPicture();
        if (!picture.isEmpty())
            return StandinServer::Reply::raw(picture, 200, "image/png");
    }
    if (!isStoredName(name))
        return StandinServer::Reply::raw("no such object", 404, "text/plain");
    if (request.method == u"PUT") {
        if (QString::fromUtf8(request.header("Authorization")) != signatureOf(name))
            return StandinServer::Reply::raw("signature does not match", 403, "text/plain");
        db.exec(QStringLiteral("INSERT OR REPLACE INTO mall_object (name, bytes) VALUES (?, ?)"), {name, request.body});
        return StandinServer::Reply::raw(QByteArray(), 200, "text/plain");
    }
    if (request.method == u"GET") {
        const QVariant bytes = db.scalar(QStringLiteral("SELECT bytes FROM mall_object WHERE name = ?"), {name});
        if (!bytes.isValid() || bytes.isNull())
            return StandinServer::Reply::raw("no such object", 404, "text/plain");
        return StandinServer::Reply::raw(bytes.toByteArray(), 200, contentTypeOf(name));
    }
    return StandinServer::Reply::raw("method not allowed", 405, "text/plain");
}

Json rowOrRefuse(DemoDb &db, qint64 id)
{
    const std::optional<Json> row = db.record(kWidgetKind, id);
    if (!row)
        refuse(-1, QStringLiteral("组件不存在：%1").arg(id));
    return *row;
}

// The adding paths take nothing: a request that sends parameters is not one of the client's.
void refuseParameters(DemoCall &call)
{
    if (!call.body().empty())
        refuse(-1, QStringLiteral("参数错误"));
    for (const auto &[key, value] : call.request.queryItems)
        if (key != u"sign" && key != u"timestamp")
            refuse(-1, QStringLiteral("参数错误：%1").arg(key));
}

} // namespace

void schemaHome(DemoDb &db)
{
    db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS mall_object (name TEXT PRIMARY KEY, bytes BLOB NOT NULL)"));
}

void installHomePaths(DemoService &service)
{
    const auto in = DemoAccess::SignedIn;

    service.route("GET", "mall/widget/list", in, [](DemoCall &call) {
        const std::optional<Json> shop = call.db.record(kShopKind, 1);
        QList<Json> rows = widgetRows(call.db);
        for (Json &row : rows)
            if (row.value("type_id", qint64(0)) == 5)
                row["widget"] = shop ? *shop : Json::object();
        return pageOf(rows, call);
    });

    service.route("PUT", "mall/widget/status", in, [](DemoCall &call) {
        const std::optional<qint64> id = integerOf(call.body(), "id");
        const std::optional<qint64> status = integerOf(call.body(), "status");
        if (!id)
            refuse(-1, QStringLiteral("缺少组件"));
        if (!status || *status < 0 || *status > 4)
            refuse(-1, QStringLiteral("状态错误"));
        Json row = rowOrRefuse(call.db, *id);
        if (*status == 2) {
            call.db.removeRecord(kWidgetKind, *id);
            return ok();
        }
        if (*status <= 1) {
            row["status"] = *status;
        } else {
            const QList<Json> rows = widgetRows(call.db);
            qint64 first = 0, last = 0;
            for (const Json &r : rows) {
                const qint64 sort = r.value("sort", qint64(0));
                first = std::min(first, sort);
                last = std::max(last, sort);
            }
            row["sort"] = *status == 3 ? first - 1 : last + 1;
        }
        call.db.putRecord(kWidgetKind, std::move(row), "type_name");
        return ok();
    });

    service.route("POST", "mall/search/info", in, [](DemoCall &call) {
        refuseParameters(call);
        return ok(putWidget(call.db, 1, std::nullopt, Json::object()));
    });

    service.route("POST", "mall/shop/add_widget", in, [](DemoCall &call) {
        refuseParameters(call);
        return ok(putWidget(call.db, 5, std::nullopt, Json::object()));
    });

    service.route("GET", "other/cos/sign_list", in, [](DemoCall &call) {
        if (call.text("method") != u"PUT")
            refuse(-1, QStringLiteral("只能签名上传"));
        const QStringList names = call.text("cos_name_list").split(u',', Qt::SkipEmptyParts);
        if (names.isEmpty())
            refuse(-1, QStringLiteral("缺少文件名"));
        Json signs = Json::object();
        for (const QString &name : names) {
            if (!isObjectName(name, call.who().firmId))
                refuse(-1, QStringLiteral("文件名不允许：%1").arg(name));
            signs[utf8(name)] = utf8(signatureOf(name));
        }
        return ok(Json{{"sign", signs}});
    });

    // One name at a time, for a picture uploaded by itself.
    service.route("GET", "other/cos/sign", in, [](DemoCall &call) {
        if (call.text("method") != u"PUT")
            refuse(-1, QStringLiteral("只能签名上传"));
        const QString name = call.text("cos_name");
        if (!isObjectName(name, call.who().firmId))
            refuse(-1, QStringLiteral("文件名不允许：%1").arg(name));
        return ok(Json{{"sign", utf8(signatureOf(name))}});
    });

    service.route("DELETE", "other/cos/delete", in, [](DemoCall &call) {
        const Json *list = memberOf(call.body(), "cos_name_list");
        if (!list || !list->is_array() || list->empty())
            refuse(-1, QStringLiteral("缺少文件名"));
        QStringList names;
        for (const Json &entry : *list) {
            const QString name = entry.is_string() ? QString::fromStdString(entry.get<std::string>()) : QString();
            if (!isObjectName(name, call.who().firmId))
                refuse(-1, QStringLiteral("文件名不允许：%1").arg(name));
            names << name;
        }
        for (const QString &name : names)
            call.db.exec(QStringLiteral("DELETE FROM mall_object WHERE name = ?"), {name});
        return ok();
    });

    service.objectStore = objectStore;
}

} // namespace DemoMall
