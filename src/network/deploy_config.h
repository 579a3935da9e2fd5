#pragma once

#include "util/result.h"

#include <QList>
#include <QString>
#include <QStringList>

// The settings the service gives each deployment: the signing constant, the text-encryption key
// and IV, and the addresses of the three server areas. They are read from one file shipped
// beside the program (never written in code, never logged).
struct DeployArea
{
    QString server;  // area code: "china", "sgp", "us"
    QString apiUrl;  // API root, an origin ending in "/"
    QString picHost; // host name of the picture server
    QString cosUrl;  // object-storage root, an origin without a trailing "/"
};

struct DeployConfig
{
    QString signKey;         // 16 ASCII characters
    QString aesKey;          // 16 ASCII characters
    QString aesIv;           // 16 ASCII characters
    QList<DeployArea> areas; // "china", "sgp", "us", in this order
    // Account code of the service's demonstration account ("demoAccountCode", optional); empty
    // when the deployment names none, and then no account counts as the demonstration one.
    QString demoAccountCode;
    // The service's user agreement and privacy policy pages ("agreementUrl", "privacyUrl",
    // optional); empty when the deployment names none.
    QString agreementUrl;
    QString privacyUrl;
    // The cloud print service ("cloudPrintApiUrl", "cloudPrintApiKey", optional): its API root, an
    // https address ending in "/", and the access key it issued for this program (the "ApiKey"
    // header). Empty when the deployment names none; the cloud print client then reaches nothing.
    QString cloudPrintApiUrl;
    QString cloudPrintApiKey;
    // The web pages of the cloud print box ("cloudPrintShopUrl", "cloudPrintTutorialUrl",
    // optional): where it is sold and how it is put on the network. Empty: none to open.
    QString cloudPrintShopUrl;
    QString cloudPrintTutorialUrl;
    // The firm's companion mini-program ("miniProgramUserName", "miniProgramWebpageUrl",
    // optional): its WeChat account id and the web page older WeChat clients open instead of a
    // shared card. Empty: cards go without them.
    QString miniProgramUserName;
    QString miniProgramWebpageUrl;
    // The maker's contact values the about and multi-device pages show (all optional; empty when
    // the deployment names none): "makerWebsiteHost" (a host name, opened over https),
    // "makerHotline" (the service number that the about, feedback and merchant qualification
    // pages dial), "makerEmail", the two lines of "makerLegalNotice" (a list of texts),
    // "makerIcpNumber" with the registry's page "icpRegistryUrl", the version history
    // "versionHistoryUrl" and the desktop version's privacy page "desktopPrivacyUrl" ("privacyUrl"
    // is the phone version's).
    QString makerWebsiteHost;
    QString makerHotline;
    QString makerEmail;
    QStringList makerLegalNotice;
    QString makerIcpNumber;
    QString icpRegistryUrl;
    QString versionHistoryUrl;
    QString desktopPrivacyUrl;
    // The web address of the payment provider's merchant platform ("merchantPlatformUrl",
    // optional), where an approved shop signs in to its merchant account.
    QString merchantPlatformUrl;
    // The file name of the product's feature video under the help folder ("featureVideoFile",
    // optional).
    QString featureVideoFile;

    // The installed settings; an empty value (and a soft assert) before install.
    static const DeployConfig &current();
    static bool isInstalled();
    static void install(DeployConfig config);
};

// Reads and checks the file. Every failure message names the file.
[[nodiscard]] Result<DeployConfig> loadDeployConfig(const QString &path);

// Where the shipped file is looked for, in this order: "assets/deployment.json" beside the
// program, then the source tree's assets folder (development builds).
QStringList deployConfigPlaces();

// Reads the file at the first of the places that holds one. When none does, the message names
// every place looked at; otherwise failures name the file read, as loadDeployConfig's do.
[[nodiscard]] Result<DeployConfig> loadDeployConfigFrom(const QStringList &places);

// The API root from the environment variable ERP_DEV_API_ROOT when it names a loopback address
// (so the program can be run against a local stand-in); empty otherwise.
QString devApiRootOverride();

// The text encrypted as encryptStr (util/crypto.h) does, with the installed deployment's key and IV.
[[nodiscard]] Result<QString> encryptStr(const QString &text);
