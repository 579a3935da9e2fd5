#pragma once

#include "entity/other/version_entity.h"

#include <QList>
#include <QPair>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QNetworkAccessManager;

// What the update dialog is given.
struct UpdateOffer
{
    bool optional = false;
    bool mandatory = false; // no close button
    QString title;
    QString buttonText;
    QString content;
    std::function<void()> onStart; // the dialog's button
};

// Keeps the desktop client up to date: asks the service for the newest version, offers it, and
// downloads, verifies and opens the installer. Only a version higher than the running one with
// an https installer address is offered; the installer goes into the user's private temporary
// folder.
class UpgradeUtil
{
public:
    struct Hooks
    {
        // The update dialog over the root screen, in the theme's primary colour.
        std::function<void(const UpdateOffer &offer)> showUpdate;
        // Download progress, published as the event "refreshAppUpgradeDownload".
        std::function<void(double fraction)> downloadProgress;
        // The service's website, named in the toast when there is no download folder.
        QString website;
    };
    static Hooks &hooks();
    // The plain HTTP client for the installer download (no signing, no token, no base address).
    static void setNetworkManager(QNetworkAccessManager *manager);

    static constexpr const char *versionPath = "sys/login/version";
    // The version question's query: {"name", "os", "ver"} in that order.
    static QList<QPair<QString, QString>> versionQuery(const QString &packageVersion);

    // The newest client version: GET versionPath with versionQuery() of the running version.
    // None when the request failed; nothing is shown then (the check runs unasked).
    static QCoro::Task<std::optional<VersionData>> versionInfo();
    // Asks for the version and offers the update when the answer calls for it.
    static QCoro::Task<void> checkAppUpgrade();
    // Whether an answer is offered, given the "upgradeTips" preference and the running version.
    static bool shouldOffer(const std::optional<VersionData> &version, bool tipsShown, const QString &running);
    // Shows the update dialog and remembers that one was shown.
    static void appUpgrade(const VersionData &version);

    // The dialog's button: find or download the installer, then install it. An address other
    // than https is refused before anything is fetched.
    static QCoro::Task<void> downloadAndInstall(QString url, QString ver);
    // download folder / ver / file name; none when there is no usable folder or name.
    static std::optional<QString> getAppFile(const QString &url, const QString &ver);
    // The private temporary folder (PrivateTemp::folder()); empty when it cannot be used.
    static QString getDownloadDirPath();
    static QString getTempFileName(const QString &url);
    static qint64 currentTimeMillis();
    // Verifies the installer's signature and hands it to the operating system.
    static void installAPP(const QString &path);

    // Set just before an installer is handed over; from then on closing the main window ends the
    // program at once.
    static bool installStarted();
    static void resetForTest();
};
