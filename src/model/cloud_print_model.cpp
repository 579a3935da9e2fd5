/*
 * Talks to the cloud print service: lists the printers of the bound box, uploads a picture as a
 * print job and turns the service's codes into display texts. The client settings and the box's id
 * and key are static, so all callers share them; init fills them, and the first request runs init
 * itself if nobody has. Both network calls go through one request helper, which checks the HTTP
 * status, then the decoding, then the service's own code. A job is put together by the caller from
 * newJobFileName and jobFields, with a row from printerList supplying the box's id and key, and is
 * then given to printJob.
 */
#include "model/cloud_print_model.h"

#include "network/answer_text.h"
#include "network/base_entity.h"
#include "network/deploy_config.h"
#include "network/http_utils.h"
#include "network/net_error.h"
#include "util/prefs.h"
#include "util/translate.h"
#include "util/ui_seam.h"

#include <QDebug>
#include <QNetworkRequest>
#include <QStringList>
#include <QUrl>
#include <QUuid>

#include <cmath>
#include <functional>

namespace {

constexpr double kDotsPerInch = 203;

// Guarantees a client before it is dereferenced. Running init here also reloads deviceId and
// deviceKey from the preference, replacing what useIdKey had set. The reference is valid only
// until client is replaced or reset, which is why request takes a copy.
const CloudPrintModel::Client &clientNow()
{
    if (!CloudPrintModel::client)
        CloudPrintModel::init();
    return *CloudPrintModel::client;
}

void connectionFailed()
{
    uiToast(tt(QStringLiteral("云打印服务器连接失败，请稍后重试！")));
}

// A form part's name or file name inside its quoted header value.
QByteArray headerText(const QString &text)
{
    // A quote would end the quoted value early and a line break would start a new header line, so
    // these characters are dropped, not escaped: a"b.png becomes ab.png.
    QByteArray out = text.toUtf8();
    out.replace('"', "").replace('\r', "").replace('\n', "");
    return out;
}

// The two belong together: contentType names the boundary that separates the parts in bytes.
struct MultipartBody
{
    QByteArray contentType;
    QByteArray bytes;
};

MultipartBody multipart(const Json &fields, const QString &fileField, const QString &fileName, const QByteArray &file)
{
    // A random UUID as 32 hex digits makes it practically impossible for the boundary to occur
    // inside the picture's bytes, where it would cut the file short.
    const QByteArray boundary = "----cloudprint" + QUuid::createUuid().toByteArray(QUuid::Id128);
    MultipartBody body;
    body.contentType = "multipart/form-data; boundary=" + boundary;
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        body.bytes += "--" + boundary + "\r\n";
        body.bytes +=
            "Content-Disposition: form-data; name=\"" + headerText(QString::fromStdString(it.key())) + "\"\r\n\r\n";
        // The blank line after the headers and the line break after the value are part of the
        // format. The break belongs to the next boundary, not to the value.
        body.bytes += jsonValueText(it.value()).toUtf8() + "\r\n";
    }
    body.bytes += "--" + boundary + "\r\n";
    body.bytes += "Content-Disposition: form-data; name=\"" + headerText(fileField) + "\"; filename=\"" +
                  headerText(fileName) + "\"\r\n";
    body.bytes += "Content-Type: image/png\r\n\r\n";
    body.bytes += file + "\r\n";
    // The two dashes after the boundary mark the end of the whole body; without them a reader
    // would expect another part.
    body.bytes += "--" + boundary + "--\r\n";
    return body;
}

using OnError = std::function<void(std::optional<qint64> code, const QString &message)>;

// One request to the service. The entity when the service answered HTTP 200 with the code 200;
// another code goes to onErr (or, without it, to the debug console); a body that cannot be read
// goes to onErr as the error table's parse failure. Anything else (no answer, another HTTP
// status) is shown as the connection toast and reaches neither.
QCoro::Task<std::optional<BaseEntity<CloudDeviceEntity>>> request(QByteArray verb, QString path,
                                                                  std::optional<MultipartBody> form, OnError onErr)
{
    if (verb != "GET" && verb != "POST")
        co_return std::nullopt;
    // Everything needed is held by value, in this copy and in the parameters, because the
    // coroutine outlives the call that started it and path is read again after the wait.
    const CloudPrintModel::Client c = clientNow();
    // The path must arrive already encoded: strict mode repairs nothing and gives an invalid URL
    // for malformed text.
    QNetworkRequest req(QUrl::fromEncoded((c.baseUrl + path).toUtf8(), QUrl::StrictMode));
    req.setHeader(QNetworkRequest::ContentTypeHeader, form ? form->contentType : QByteArrayLiteral("application/json"));
    req.setRawHeader("ApiKey", c.apiKey);
    std::optional<QByteArray> body;
    // Only the bytes are moved out, after the content type has been read for the header. A GET
    // leaves body unset.
    if (form)
        body = std::move(form->bytes);
    const HttpOutcome out = co_await HttpUtils::instance().plainRequest(std::move(req), verb, std::move(body),
                                                                        TransferLimits{c.timeoutMs, c.timeoutMs});
    const auto *answer = std::get_if<HttpAnswer>(&out);
    if (!answer || answer->status != 200) {
        // The log keeps the path up to the "?", because the query of the printer list carries the
        // box's key.
        if (const auto *f = std::get_if<HttpFailure>(&out))
            qWarning().noquote() << "cloud print" << path.section(QLatin1Char('?'), 0, 0) << "failed:" << f->text;
        else
            qWarning().noquote() << "cloud print" << path.section(QLatin1Char('?'), 0, 0) << "HTTP" << answer->status;
        connectionFailed();
        co_return std::nullopt;
    }
    const Result<Json> decoded = decodeAnswerText(answer->body);
    // A decoding error is carried over into the entity's result, so the single check below covers
    // both broken JSON and JSON of the wrong shape.
    Result<BaseEntity<CloudDeviceEntity>> e = decoded.ok() ? BaseEntity<CloudDeviceEntity>::fromJson(*decoded)
                                                           : Result<BaseEntity<CloudDeviceEntity>>(decoded.error());
    if (!e.ok()) {
        qWarning().noquote() << "cloud print answer not readable:" << e.error().message;
        const NetError err = ExceptionHandle::errorFor(-1001);
        if (onErr)
            onErr(err.code, err.msg);
        co_return std::nullopt;
    }
    // The code is optional, and an empty one compares unequal to 200, so an answer without a code
    // counts as refused.
    if (e->code != 200) {
        if (onErr)
            onErr(e->code, e->msg.value_or(QString()));
        else
            // The code and message only: the answer may carry the box's key.
            qDebug().noquote() << "cloud print refused:" << e->code.value_or(0) << e->msg.value_or(QString());
        co_return std::nullopt;
    }
    co_return std::move(e).value();
}

// Leaves letters, digits and "-._~" as they are and encodes the rest as UTF-8 bytes, so "a&b"
// becomes "a%26b" and cannot start a new parameter. The result is pure ASCII, which makes the
// Latin-1 conversion exact.
QString percent(const QString &text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

} // namespace

void CloudPrintModel::init()
{
    Client c;
    if (DeployConfig::isInstalled()) {
        c.baseUrl = DeployConfig::current().cloudPrintApiUrl;
        c.apiKey = DeployConfig::current().cloudPrintApiKey.toUtf8();
    }
    // The client is set even when no deployment is installed, with an empty address and key, so
    // clientNow can rely on it after init.
    client = std::move(c);
    useIdKey(Prefs::getInstance().getString(QStringLiteral("cloudDeviceIdKey")).value_or(QString()));
}

void CloudPrintModel::useIdKey(const QString &idKey)
{
    // With more than one colon the middle is dropped: "7:x:k" gives the id "7" and the key "k".
    deviceId = idKey.section(QLatin1Char(':'), 0, 0);
    deviceKey = idKey.section(QLatin1Char(':'), -1, -1);
}

QCoro::Task<QList<CloudDeviceDataRow>> CloudPrintModel::printerList()
{
    if (deviceId.isEmpty()) {
        qDebug().noquote() << QStringLiteral("deviceId为空");
        co_return {};
    }
    // Both come from a scanned code: encoded, so that no character of theirs changes the request.
    const QString id = deviceId, key = deviceKey;
    const QString path = QStringLiteral("external_api/printer_list?deviceId=") + percent(id) +
                         QStringLiteral("&deviceKey=") + percent(key);
    // Without an error handler a refusal is only logged and the list comes back empty; a failed
    // connection still shows its toast.
    const auto answer = co_await request("GET", path, std::nullopt, {});
    if (!answer || !answer->data || !answer->data->data)
        co_return {};
    QList<CloudDeviceDataRow> rows = answer->data->data->row;
    for (CloudDeviceDataRow &row : rows) {
        row.deviceId = id;
        row.deviceKey = key;
    }
    co_return rows;
}

QCoro::Task<std::optional<QList<CloudDeviceDataRow>>> CloudPrintModel::printJob(QByteArray image, QString fileName, Json fields)
{
    if (!fields.is_object())
        fields = Json::object();
    // Filled by the handler while request runs. Capturing it by reference works because this
    // coroutine's frame stays alive until the awaited request has finished.
    std::optional<std::pair<qint64, QString>> refused;
    const auto answer = co_await request("POST", QStringLiteral("print/job"),
                                         multipart(fields, QStringLiteral("jobFile"), fileName, image),
                                         [&refused](std::optional<qint64> code, const QString &message) {
                                             refused = std::pair{code.value_or(0), message};
                                         });
    // Must come before the test for an empty answer, since a refusal leaves the answer empty too.
    // What remains for that test has had its message in request, so nothing more is shown.
    if (refused) {
        co_await uiTips(refused->second + QStringLiteral("，code：") + QString::number(refused->first));
        co_return std::nullopt;
    }
    if (!answer)
        co_return std::nullopt;
    // The envelope passed, but the job's own answer is unreadable (its "data" no record) or
    // refuses it with its own "code".
    const Json &whole = answer->json ? *answer->json : Json::object();
    const bool ownCode = whole.contains("code");
    const bool dataGiven = whole.contains("data") && !whole["data"].is_null();
    // A job answer without a "code" passes, as the code is compared only when the key is there. A
    // missing or null "data" passes too and gives an empty list, which still means accepted; the
    // caller must not take it for a failure.
    if (!answer->data || (ownCode && answer->data->code != 200) || (dataGiven && !answer->data->data)) {
        connectionFailed();
        co_return std::nullopt;
    }
    co_return answer->data->data ? answer->data->data->row : QList<CloudDeviceDataRow>{};
}

Json CloudPrintModel::jobFields(const CloudDeviceDataRow &row, int widthDots, int heightDots)
{
    // Tenths of a millimetre at the receipt printers' 203 dots per inch.
    auto tenthsMm = [](int dots) { return qint64(std::trunc(double(dots) / kDotsPerInch * 25.4 * 10)); };
    Json f = Json::object();
    f["deviceId"] = row.deviceId.toStdString();
    f["deviceKey"] = row.deviceKey.toStdString();
    f["devicePort"] = QString::number(row.port).toStdString();
    f["printerModel"] = row.driverName.toStdString();
    f["dmPaperSize"] = "0";
    f["jpAutoScale"] = "4";
    f["jpScale"] = "fit";
    f["jpAutoAlign"] = "z1";
    // Length is the picture's height and width its width. These numbers, like the port, are sent
    // as strings.
    f["dmPaperLength"] = QString::number(tenthsMm(heightDots)).toStdString();
    f["dmPaperWidth"] = QString::number(tenthsMm(widthDots)).toStdString();
    return f;
}

QString CloudPrintModel::newJobFileName()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".png");
}

QString CloudPrintModel::getStateStr(const QString &state)
{
    // The comparison is exact, including case; a state not listed here gets the text for unknown.
    if (state == QLatin1String("idle"))
        return tt(QStringLiteral("空闲"));
    if (state == QLatin1String("printing"))
        return tt(QStringLiteral("打印中"));
    if (state == QLatin1String("stopped"))
        return tt(QStringLiteral("异常"));
    return QStringLiteral("未知");
}

QString CloudPrintModel::getDriverType(qint64 type)
{
    if (type == 0)
        return tt(QStringLiteral("待适配"));
    if (type == 1)
        return tt(QStringLiteral("已适配"));
    return tt(QStringLiteral("不支持"));
}

QString CloudPrintModel::getSpecs(qint64 index)
{
    // Translated once, at the first use.
    static const QStringList specs = [] {
        QStringList s;
        for (const char *name : {"未知", "针式", "小票", "标签", "激光", "喷墨", "热升华", "证卡"})
            s << tt(QString::fromUtf8(name));
        return s;
    }();
    // The check runs on the 64-bit value before it is narrowed to int, so a huge index cannot wrap
    // round into the list. Valid indexes are 0 to 7; 2, for example, is 小票.
    if (index < 0 || index >= specs.size())
        return {};
    return specs[int(index)];
}

void CloudPrintModel::resetForTest()
{
    // With the client gone, the next request runs init again and reads the preference anew.
    client.reset();
    deviceId.clear();
    deviceKey.clear();
}
