#include "services/upgrade_util.h"

#include "network/api_request.h"
#include "platform/file_opener.h"
#include "platform/signature_verifier.h"
#include "util/env.h"
#include "util/prefs.h"
#include "util/private_temp.h"
#include "util/single_file_name.h"
#include "util/translate.h"
#include "util/ui_seam.h"

#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

#include <qcoro/qcoronetworkreply.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

namespace {

bool s_installStarted = false;
QPointer<QNetworkAccessManager> s_manager;

void toast(const QString &message)
{
    if (uiSeam().toast)
        uiSeam().toast(message, 4000);
}

void publishProgress(double fraction)
{
    if (UpgradeUtil::hooks().downloadProgress)
        UpgradeUtil::hooks().downloadProgress(fraction);
}

enum class Download
{
    Ok,
    OtherStatus,
    Failed
};

struct ReplyDeleter
{
    void operator()(QNetworkReply *r) const { r->deleteLater(); }
};

// Only an https address can be trusted to deliver the installer the service meant.
bool isHttpsAddress(const QString &url)
{
    const QUrl u(url);
    return u.isValid() && u.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 && !u.host().isEmpty();
}

// One dotted part: its digits without leading zeros, or none when it is no number.
std::optional<QString> versionPart(const QString &part)
{
    if (part.isEmpty())
        return std::nullopt;
    for (QChar c : part)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    qsizetype zeros = 0;
    while (zeros < part.size() - 1 && part[zeros] == QLatin1Char('0'))
        ++zeros;
    return part.mid(zeros);
}

// The parts of a dotted version ("5.10.0"); none when any part is no number.
std::optional<QStringList> versionParts(const QString &version)
{
    QStringList parts;
    for (const QString &text : version.split(QLatin1Char('.'))) {
        const std::optional<QString> part = versionPart(text);
        if (!part)
            return std::nullopt;
        parts << *part;
    }
    return parts;
}

// Whether the dotted version offered is higher than the running one, part by part as numbers
// ("5.10" is higher than "5.9"; a missing part counts as 0, so "5.4" equals "5.4.0"). A text that
// is no dotted version is never higher, and nothing is higher than a running version of that kind.
bool isNewerVersion(const QString &offered, const QString &running)
{
    const std::optional<QStringList> a = versionParts(offered);
    const std::optional<QStringList> b = versionParts(running);
    if (!a || !b)
        return false;
    for (qsizetype i = 0; i < std::max(a->size(), b->size()); ++i) {
        const QString x = i < a->size() ? a->at(i) : QStringLiteral("0");
        const QString y = i < b->size() ? b->at(i) : QStringLiteral("0");
        // Digits without leading zeros: the longer is the larger number, else the text decides.
        if (x.size() != y.size())
            return x.size() > y.size();
        if (x != y)
            return x > y;
    }
    return false;
}

// Downloads into a new file beside path and moves it into place only after a complete 200
// answer, so a file found at the installer's path is never a broken download.
QCoro::Task<Download> download(const QString &url, const QString &path)
{
    QNetworkAccessManager *manager = s_manager.data();
    if (!manager)
        co_return Download::Failed;
    Result<PrivateTemp::NewFile> created = PrivateTemp::createNewFile(
        QFileInfo(path).absolutePath(), QFileInfo(path).fileName() + QStringLiteral(".part"));
    if (!created) {
        qWarning().noquote() << "installer download not started:" << created.error().message;
        co_return Download::Failed;
    }
    const PrivateTemp::NewFile partFile = std::move(created).value();
    QFile &part = *partFile.file;

    std::unique_ptr<QNetworkReply, ReplyDeleter> reply(manager->get(QNetworkRequest(QUrl(url))));
    QNetworkReply *r = reply.get();
    bool writeFailed = false;
    QObject::connect(r, &QNetworkReply::readyRead, r, [&part, &writeFailed, r] {
        if (part.write(r->readAll()) < 0) {
            writeFailed = true;
            r->abort();
        }
    });
    QObject::connect(r, &QNetworkReply::downloadProgress, r, [](qint64 received, qint64 total) {
        const double fraction = static_cast<double>(received) / static_cast<double>(total);
        if (!std::isnan(fraction) && fraction <= 1.0001)
            publishProgress(fraction);
    });
    co_await qCoro(r).waitForFinished();
    if (!writeFailed && part.write(r->readAll()) < 0)
        writeFailed = true;
    part.close();

    const int status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool success = !writeFailed && r->error() == QNetworkReply::NoError && status >= 200 && status < 300;
    if (success && status == 200) {
        QFile::remove(path);
        if (QFile::rename(partFile.path, path))
            co_return Download::Ok;
    }
    if (!success)
        qDebug() << "installer download failed:" << status << r->errorString();
    QFile::remove(partFile.path);
    co_return success ? Download::OtherStatus : Download::Failed;
}

} // namespace

UpgradeUtil::Hooks &UpgradeUtil::hooks()
{
    static Hooks h;
    return h;
}

void UpgradeUtil::setNetworkManager(QNetworkAccessManager *manager)
{
    s_manager = manager;
}

QList<QPair<QString, QString>> UpgradeUtil::versionQuery(const QString &packageVersion)
{
    return {{QStringLiteral("name"), QStringLiteral("栎川进销存")},
            {QStringLiteral("os"), QStringLiteral("windows")},
            {QStringLiteral("ver"), packageVersion}};
}

bool UpgradeUtil::shouldOffer(const std::optional<VersionData> &version, bool tipsShown, const QString &running)
{
    if (!version || version->downloadUrl.isEmpty())
        return false;
    if (!((version->upgradeType == 1 && !tipsShown) || version->upgradeType >= 2))
        return false;
    if (!isHttpsAddress(version->downloadUrl)) {
        qWarning() << "update not offered: the installer address is not https";
        return false;
    }
    if (!isNewerVersion(version->ver, running)) {
        qWarning().noquote() << "update not offered: version" << version->ver << "is not newer than" << running;
        return false;
    }
    return true;
}

QCoro::Task<std::optional<VersionData>> UpgradeUtil::versionInfo()
{
    Json query = Json::object();
    for (const auto &[key, value] : versionQuery(ENV::packageInfo.version))
        query[key.toStdString()] = value.toStdString();
    // The check runs at start without being asked for: a failure stays silent.
    co_return dataRecord(co_await apiRequest<VersionEntity>(Method::GET, QString::fromLatin1(versionPath),
                                                            std::move(query), std::nullopt,
                                                            {.failure = FailureShown::ByCaller}));
}

QCoro::Task<void> UpgradeUtil::checkAppUpgrade()
{
    const std::optional<VersionData> version = co_await versionInfo();
    if (shouldOffer(version, Prefs::getInstance().getBool(QStringLiteral("upgradeTips")),
                    PackageInfo::current().version))
        appUpgrade(*version);
}

void UpgradeUtil::appUpgrade(const VersionData &version)
{
    UpdateOffer offer;
    offer.mandatory = version.upgradeType == 3;
    offer.optional = version.upgradeType == 1 || version.upgradeType == 2;
    offer.title = offer.mandatory ? tt(QStringLiteral("请升级到新版本")) + version.ver
                                  : tt(QStringLiteral("发现新版本")) + version.ver + QStringLiteral("，") +
                                        tt(QStringLiteral("是否立即升级")) + QStringLiteral("？");
    offer.buttonText = tt(QStringLiteral("下载/安装"));
    offer.content = version.upgradeTips.value_or(QString());
    offer.onStart = [url = version.downloadUrl, ver = version.ver] { downloadAndInstall(url, ver); };
    if (hooks().showUpdate)
        hooks().showUpdate(offer);
    Prefs::getInstance().putBool(QStringLiteral("upgradeTips"), true);
}

QCoro::Task<void> UpgradeUtil::downloadAndInstall(QString url, QString ver)
{
    if (!isHttpsAddress(url)) {
        qWarning() << "installer download refused: the address is not https";
        toast(tt(QStringLiteral("文件下载失败")));
        co_return;
    }
    std::optional<QString> file = getAppFile(url, ver);
    if (file) {
        // The version's folder is private as the download folder is.
        if (const Result<void> folder = PrivateTemp::ensureFolder(QFileInfo(*file).absolutePath()); !folder) {
            qWarning().noquote() << "installer folder refused:" << folder.error().message;
            file.reset();
        }
    }
    if (!file) {
        toast(tt(QStringLiteral("文件存取失败，无法进行产品升级，请到官网")) + hooks().website +
              QStringLiteral("去下载升级"));
        co_return;
    }
    // An installer found is opened only when it is a plain file: a link could point anywhere.
    if (QFileInfo(*file).isSymLink()) {
        qWarning() << "installer refused: a symbolic link stands at its name";
        toast(tt(QStringLiteral("文件下载失败")));
        co_return;
    }
    if (!QFileInfo::exists(*file)) {
        const Download result = co_await download(url, *file);
        if (result == Download::Failed) {
            toast(tt(QStringLiteral("文件下载失败")));
            co_return;
        }
        if (result == Download::OtherStatus)
            co_return;
    }
    installAPP(*file);
}

std::optional<QString> UpgradeUtil::getAppFile(const QString &url, const QString &ver)
{
    const QString dir = getDownloadDirPath();
    const QString name = getTempFileName(url);
    // Both come from the service's answer: each must stay one entry inside the download folder.
    if (dir.isEmpty() || !isSingleFileName(ver) || !isSingleFileName(name))
        return std::nullopt;
    return dir + '/' + ver + '/' + name;
}

QString UpgradeUtil::getDownloadDirPath()
{
    const Result<QString> folder = PrivateTemp::folder();
    if (!folder) {
        qWarning().noquote() << "no download folder:" << folder.error().message;
        return {};
    }
    return folder.value();
}

QString UpgradeUtil::getTempFileName(const QString &url)
{
    const QString last = url.mid(url.lastIndexOf('/') + 1);
    const QString extension = url.mid(url.lastIndexOf('.') + 1);
    if (last.endsWith('.' + extension))
        return last;
    return QStringLiteral("temp_%1.%2").arg(currentTimeMillis()).arg(extension);
}

qint64 UpgradeUtil::currentTimeMillis()
{
    return QDateTime::currentMSecsSinceEpoch();
}

void UpgradeUtil::installAPP(const QString &path)
{
    const QUrl address = QUrl::fromLocalFile(path);
    if (!QFileInfo::exists(address.toLocalFile()))
        return;
    const Result<void> signature = SignatureVerifier::instance().verifyInstaller(address.toLocalFile());
    if (!signature) {
        qDebug() << "installer refused:" << signature.error().message;
        QFile::remove(address.toLocalFile());
        toast(tt(QStringLiteral("文件下载失败")));
        return;
    }
    s_installStarted = true;
    if (!FileOpener::instance().open(address))
        uiTips(ttArgs(QStringLiteral("不能打开安装文件，无自动安装%s文件"), {address.path()})); // not awaited
}

bool UpgradeUtil::installStarted()
{
    return s_installStarted;
}

void UpgradeUtil::resetForTest()
{
    s_installStarted = false;
    hooks() = Hooks{};
    s_manager = nullptr;
}
