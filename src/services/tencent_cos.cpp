#include "services/tencent_cos.h"

#include "network/api_request.h"
#include "network/http_utils.h"
#include "network/server_area.h"
#include "util/translate.h"
#include "util/ui_seam.h"

#include <QDebug>
#include <QFile>
#include <QNetworkRequest>
#include <QUrl>

#include <vector>

void UploadMap::insert(const QString &name, CosContent content)
{
    for (auto &e : m_entries) {
        if (e.first == name) {
            e.second = std::move(content);
            return;
        }
    }
    m_entries.append({name, std::move(content)});
}

bool UploadMap::contains(const QString &name) const
{
    return find(name) != nullptr;
}

const CosContent *UploadMap::find(const QString &name) const
{
    for (const auto &e : m_entries)
        if (e.first == name)
            return &e.second;
    return nullptr;
}

QStringList UploadMap::names() const
{
    QStringList out;
    out.reserve(m_entries.size());
    for (const auto &e : m_entries)
        out << e.first;
    return out;
}

namespace {

const char kUploadFailed[] = "☆☆☆☆上传失败☆☆☆☆:";

void toast(const QString &text)
{
    if (uiSeam().toast)
        uiSeam().toast(tt(text), 4000);
}

void dismissToasts()
{
    if (uiSeam().dismissToasts)
        uiSeam().dismissToasts();
}

// The bytes of a pending upload, or the file system's error.
std::optional<QByteArray> contentOf(const CosContent &c, QString &error)
{
    if (const auto *bytes = std::get_if<QByteArray>(&c))
        return *bytes;
    QFile f(std::get<QString>(c));
    if (!f.open(QIODevice::ReadOnly)) {
        error = f.fileName() + QStringLiteral(": ") + f.errorString();
        return std::nullopt;
    }
    return f.readAll();
}

// The value at "data" -> "sign" of an accepted answer; none when absent.
std::optional<Json> signOf(const ApiAnswer<Json> &answer)
{
    const std::optional<Json> data = dataObject(answer);
    if (!data)
        return std::nullopt;
    auto sign = data->find("sign");
    return sign == data->end() ? std::nullopt : std::optional<Json>(*sign);
}

struct PutResult
{
    bool stored = false;
    QString error; // transfer error or the status that was not 200
};

// One PUT straight to the store: no API signing, no token, the signature as given.
QCoro::Task<PutResult> put(QString name, QByteArray content, QString sign)
{
    QNetworkRequest req(QUrl(ServerArea::cosRoot() + QLatin1Char('/') + name));
    req.setRawHeader("Authorization", sign.toUtf8());
    const HttpOutcome out =
        co_await HttpUtils::instance().plainRequest(std::move(req), "PUT", std::move(content), TransferLimits{});
    if (const auto *f = std::get_if<HttpFailure>(&out))
        co_return PutResult{false, f->text};
    const int status = std::get<HttpAnswer>(out).status;
    if (status == 200)
        co_return PutResult{true, {}};
    co_return PutResult{false, QStringLiteral("HTTP %1").arg(status)};
}

} // namespace

TencentCos &TencentCos::instance()
{
    static TencentCos cos;
    return cos;
}

QCoro::Task<QString> TencentCos::getCosSign(QString name)
{
    Json query{{"cos_name", name.toStdString()}, {"method", "PUT"}};
    const std::optional<Json> sign =
        signOf(co_await apiRequest<Json>(Method::GET, QStringLiteral("other/cos/sign"), std::move(query)));
    if (!sign || !sign->is_string())
        co_return QString();
    co_return QString::fromStdString(sign->get<std::string>());
}

QCoro::Task<std::optional<QHash<QString, QString>>> TencentCos::getCosSignList(QStringList names)
{
    if (names.isEmpty())
        co_return QHash<QString, QString>{};
    Json query{{"cos_name_list", names.join(QLatin1Char(',')).toStdString()}, {"method", "PUT"}};
    const auto answer = co_await apiRequest<Json>(Method::GET, QStringLiteral("other/cos/sign_list"), std::move(query));
    QHash<QString, QString> signs;
    if (!answer.ok)
        co_return signs;
    const std::optional<Json> map = signOf(answer);
    if (!map || !map->is_object())
        co_return std::nullopt;
    for (auto it = map->begin(); it != map->end(); ++it)
        if (it.value().is_string())
            signs.insert(QString::fromStdString(it.key()), QString::fromStdString(it.value().get<std::string>()));
    co_return signs;
}

QCoro::Task<bool> TencentCos::upload(QString name, std::optional<QByteArray> bytes, QString filePath)
{
    QByteArray content;
    if (!filePath.isEmpty()) {
        QString error;
        auto read = contentOf(CosContent{filePath}, error);
        if (!read) {
            qDebug().noquote() << kUploadFailed << error;
            co_return false;
        }
        content = std::move(*read);
    } else if (bytes) {
        content = std::move(*bytes);
    } else {
        toast(QStringLiteral("没有传入图片数据！"));
        co_return false;
    }
    const QString sign = co_await getCosSign(name);
    if (sign.isEmpty()) {
        toast(QStringLiteral("请求签名失败！"));
        co_return false;
    }
    const PutResult r = co_await put(name, std::move(content), sign);
    if (r.stored)
        qDebug().noquote() << name + QStringLiteral(" ☆☆☆☆上传成功！☆☆☆☆");
    else
        qDebug().noquote() << kUploadFailed << r.error;
    co_return r.stored;
}

QCoro::Task<bool> TencentCos::uploadList(UploadMap map)
{
    toast(QStringLiteral("正在上传图片..."));
    const QStringList names = map.names();
    const auto signs = co_await getCosSignList(names);
    if (!signs || signs->size() != map.size())
        co_return false;

    // Everything is read and signed before the first byte goes out, so a missing signature or an
    // unreadable file sends nothing.
    std::vector<std::tuple<QString, QByteArray, QString>> jobs;
    for (const auto &[name, value] : map.entries()) {
        auto sign = signs->constFind(name);
        if (sign == signs->cend())
            co_return false;
        QString error;
        auto content = contentOf(value, error);
        if (!content) {
            qDebug().noquote() << kUploadFailed << error;
            co_return false;
        }
        jobs.emplace_back(name, std::move(*content), *sign);
    }

    // Every transfer starts before any is awaited, so they run side by side; each is then awaited
    // so that a failed one is reported instead of being lost.
    std::vector<QCoro::Task<PutResult>> running;
    running.reserve(jobs.size());
    for (auto &[name, content, sign] : jobs)
        running.push_back(put(name, std::move(content), sign));
    bool all = true;
    for (auto &task : running) {
        const PutResult r = co_await task;
        if (r.stored) {
            qDebug().noquote() << QStringLiteral("☆上传成功☆");
        } else {
            qDebug().noquote() << kUploadFailed << r.error;
            all = false;
        }
    }
    dismissToasts();
    co_return all;
}

QCoro::Task<bool> TencentCos::remove(QStringList names)
{
    if (names.isEmpty())
        co_return false;
    Json body{{"cos_name_list", jsonOf(names)}};
    const auto answer =
        co_await apiRequest<Json>(Method::DELETE, QStringLiteral("other/cos/delete"), Json::object(), std::move(body));
    const bool done = answer.ok;
    if (done)
        qDebug().noquote() << QStringLiteral("☆☆☆☆资源删除成功☆☆☆☆");
    co_return done;
}
