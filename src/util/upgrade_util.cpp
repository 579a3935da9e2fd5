#include "util/upgrade_util.h"

#include "platform/file_opener.h"
#include "platform/signature_verifier.h"
#include "util/prefs.h"
#include "util/single_file_name.h"
#include "util/ui_seam.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

#include <qcoro/qcoronetworkreply.h>

#include <cmath>
#include <memory>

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

// Downloads into path + ".part" and moves it into place only after a complete 200 answer, so a
// file found at the installer's path is never a broken download.
QCoro::Task<Download> download(const QString &url, const QString &path)
{
    QNetworkAccessManager *manager = s_manager.data();
    if (!manager || !QDir().mkpath(QFileInfo(path).absolutePath()))
        co_return Download::Failed;
    QFile part(path + QStringLiteral(".part"));
    if (!part.open(QIODevice::WriteOnly | QIODevice::Truncate))
        co_return Download::Failed;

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
        if (part.rename(path))
            co_return Download::Ok;
    }
    if (!success)
        qDebug() << "installer download failed:" << status << r->errorString();
    part.remove();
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

bool UpgradeUtil::shouldOffer(const std::optional<VersionData> &version, bool tipsShown)
{
    if (!version || version->downloadUrl.isEmpty())
        return false;
    return (version->upgradeType == 1 && !tipsShown) || version->upgradeType >= 2;
}

QCoro::Task<void> UpgradeUtil::checkAppUpgrade()
{
    if (!hooks().versionInfo)
        co_return;
    const std::optional<VersionData> version = co_await hooks().versionInfo();
    if (shouldOffer(version, Prefs::getInstance().getBool(QStringLiteral("upgradeTips"))))
        appUpgrade(*version);
}

void UpgradeUtil::appUpgrade(const VersionData &version)
{
    UpdateOffer offer;
    offer.mandatory = version.upgradeType == 3;
    offer.optional = version.upgradeType == 1 || version.upgradeType == 2;
    offer.title = offer.mandatory ? QStringLiteral("请升级到新版本") + version.ver
                                  : QStringLiteral("发现新版本") + version.ver + QStringLiteral("，") +
                                        QStringLiteral("是否立即升级") + QStringLiteral("？");
    offer.buttonText = QStringLiteral("下载/安装");
    offer.content = version.upgradeTips.value_or(QString());
    offer.onStart = [url = version.downloadUrl, ver = version.ver] { downloadAndInstall(url, ver); };
    if (hooks().showUpdate)
        hooks().showUpdate(offer);
    Prefs::getInstance().putBool(QStringLiteral("upgradeTips"), true);
}

QCoro::Task<void> UpgradeUtil::downloadAndInstall(QString url, QString ver)
{
    const std::optional<QString> file = getAppFile(url, ver);
    if (!file) {
        toast(QStringLiteral("文件存取失败，无法进行产品升级，请到官网") + hooks().website +
              QStringLiteral("去下载升级"));
        co_return;
    }
    if (!QFileInfo::exists(*file)) {
        const Download result = co_await download(url, *file);
        if (result == Download::Failed) {
            toast(QStringLiteral("文件下载失败"));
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
    return QDir::tempPath();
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
        toast(QStringLiteral("文件下载失败"));
        return;
    }
    s_installStarted = true;
    if (!FileOpener::instance().open(address) && uiSeam().showTips)
        uiSeam().showTips(
            QStringLiteral("不能打开安装文件，无自动安装%s文件").replace(QStringLiteral("%s"), address.path()));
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
