/*
 * Reads the deployment's settings from a JSON file, checks them and holds one set for the whole
 * process. Loading only builds and returns a value; nothing takes effect until install stores it,
 * after which current hands it out and encryptStr takes its key and IV from it. Loading stops at
 * the first setting that breaks its rule, so a partly filled configuration never gets out. Roots
 * and web pages share one rule: https for any host, http only for a loopback one.
 */
#include "network/deploy_config.h"

#include "util/crypto.h"
#include "util/json.h"
#include "util/soft_assert.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QUrl>

#include <optional>
#include <utility>

namespace {

// A local static is built on first use, so code that runs during static initialisation can call
// this too.
std::optional<DeployConfig> &installed()
{
    static std::optional<DeployConfig> c;
    return c;
}

bool isLoopbackHost(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    QHostAddress a;
    return a.setAddress(host) && a.isLoopback();
}

// An origin with an optional path: https anywhere, http only on a loopback host.
bool isAllowedRoot(const QString &text)
{
    // Request paths and queries are added behind a root, so one that already has a query or
    // fragment is refused.
    const QUrl u(text, QUrl::StrictMode);
    if (!u.isValid() || u.host().isEmpty() || !u.userInfo().isEmpty() || u.hasQuery() || u.hasFragment())
        return false;
    if (u.scheme() == QLatin1String("https"))
        return true;
    return u.scheme() == QLatin1String("http") && isLoopbackHost(u.host());
}

// A web page to open: https anywhere, http only on a loopback host; no user information.
bool isWebPage(const QString &text)
{
    // Unlike a root, a page is opened as it stands, so a query or fragment is allowed.
    const QUrl u(text, QUrl::StrictMode);
    if (!u.isValid() || u.host().isEmpty() || !u.userInfo().isEmpty())
        return false;
    return u.scheme() == QLatin1String("https") || (u.scheme() == QLatin1String("http") && isLoopbackHost(u.host()));
}

// A bare host name, as a picture host or the maker's website is given.
bool isHostName(const QString &text)
{
    if (text.isEmpty() || text.contains('/') || text.contains(':') || text.contains('@'))
        return false;
    // The text must come back unchanged as the host of a URL. With "host?x" the parser gives
    // "host", which differs, so it is refused.
    return QUrl(QStringLiteral("https://") + text, QUrl::StrictMode).host().compare(text, Qt::CaseInsensitive) == 0;
}

// A file name without a folder, so that the address built from it stays in its folder.
bool isPlainFileName(const QString &text)
{
    // "." and ".." hold no separator but still name folders.
    return !text.isEmpty() && !text.contains('/') && !text.contains('\\') && text != u"." && text != u"..";
}

bool isAscii16(const QString &s)
{
    // size() counts UTF-16 units; as the loop admits only 0x20 to 0x7e, 16 of them are also
    // exactly 16 bytes in UTF-8. A space passes, a tab (0x09) does not.
    if (s.size() != 16)
        return false;
    for (QChar c : s)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    return true;
}

} // namespace

const DeployConfig &DeployConfig::current()
{
    // Static, because the caller gets a reference that must outlive this call.
    static const DeployConfig empty;
    ERP_ASSERT(installed().has_value(), return empty);
    return *installed();
}

bool DeployConfig::isInstalled()
{
    return installed().has_value();
}

void DeployConfig::install(DeployConfig config)
{
    // A second install assigns over the first, so references obtained from current() then show the
    // new values.
    installed() = std::move(config);
}

Result<DeployConfig> loadDeployConfig(const QString &path)
{
    const QString name = QFileInfo(path).absoluteFilePath();
    auto fail = [&](const QString &why) {
        return makeError(QStringLiteral("部署配置文件 %1 无法使用：%2").arg(name, why));
    };
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("无法读取 (%1)").arg(f.errorString()));
    const QByteArray bytes = f.readAll();
    // With exceptions off, malformed or empty input gives a discarded value, which the next test
    // catches.
    const Json j = Json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (j.is_discarded() || !j.is_object())
        return fail(QStringLiteral("不是有效的 JSON 对象"));

    // A missing key and a value that is no text both give nullopt, so callers report them with one
    // message.
    auto text = [&](const Json &o, const char *key) -> std::optional<QString> {
        auto it = o.find(key);
        if (it == o.end() || !it->is_string())
            return std::nullopt;
        return QString::fromStdString(it->get<std::string>());
    };

    DeployConfig c;
    const struct
    {
        const char *key;
        QString *out;
    } secrets[] = {{"signKey", &c.signKey}, {"aesKey", &c.aesKey}, {"aesIv", &c.aesIv}};
    // All three are required. The message names the key but never the rejected value, which is a
    // secret.
    for (const auto &s : secrets) {
        auto v = text(j, s.key);
        if (!v || !isAscii16(*v))
            return fail(QStringLiteral("\"%1\" 必须是 16 个 ASCII 字符").arg(QLatin1String(s.key)));
        *s.out = *v;
    }

    // Leaving the key out is fine, but a null counts as present and fails the load.
    if (auto demo = j.find("demoAccountCode"); demo != j.end()) {
        if (!demo->is_string())
            return fail(QStringLiteral("\"demoAccountCode\" 必须是文本"));
        c.demoAccountCode = QString::fromStdString(demo->get<std::string>());
    }
    // The public pages of the service; a deployment without them shows empty pages.
    for (const auto &[key, out] :
         {std::pair{"agreementUrl", &c.agreementUrl}, std::pair{"privacyUrl", &c.privacyUrl}}) {
        if (auto page = j.find(key); page != j.end()) {
            if (!page->is_string())
                return fail(QStringLiteral("\"%1\" 必须是文本").arg(QLatin1String(key)));
            *out = QString::fromStdString(page->get<std::string>());
        }
    }

    // The cloud print service and the pages of its print box.
    const struct
    {
        const char *key;
        QString *out;
        // A plain function pointer: the lambdas in the table convert to it only as long as they
        // capture nothing.
        bool (*valid)(const QString &);
        const char *why;
    } cloudPrint[] = {
        {"cloudPrintApiUrl", &c.cloudPrintApiUrl,
         [](const QString &v) { return v.endsWith('/') && isAllowedRoot(v); }, "必须是以 / 结尾的 https 地址"},
        {"cloudPrintApiKey", &c.cloudPrintApiKey, [](const QString &) { return true; }, "必须是文本"},
        {"cloudPrintShopUrl", &c.cloudPrintShopUrl, isWebPage, "必须是 https 地址"},
        {"cloudPrintTutorialUrl", &c.cloudPrintTutorialUrl, isWebPage, "必须是 https 地址"},
        {"miniProgramUserName", &c.miniProgramUserName, [](const QString &) { return true; }, "必须是文本"},
        {"miniProgramWebpageUrl", &c.miniProgramWebpageUrl, isWebPage, "必须是 https 地址"},
        {"makerWebsiteHost", &c.makerWebsiteHost, isHostName, "必须是主机名"},
        {"makerHotline", &c.makerHotline, [](const QString &) { return true; }, "必须是文本"},
        {"makerEmail", &c.makerEmail, [](const QString &) { return true; }, "必须是文本"},
        {"makerIcpNumber", &c.makerIcpNumber, [](const QString &) { return true; }, "必须是文本"},
        {"icpRegistryUrl", &c.icpRegistryUrl, isWebPage, "必须是 https 地址"},
        {"versionHistoryUrl", &c.versionHistoryUrl, isWebPage, "必须是 https 地址"},
        {"desktopPrivacyUrl", &c.desktopPrivacyUrl, isWebPage, "必须是 https 地址"},
        {"featureVideoFile", &c.featureVideoFile, isPlainFileName, "必须是文件名"},
        {"merchantPlatformUrl", &c.merchantPlatformUrl, isWebPage, "必须是 https 地址"},
    };
    // An absent key leaves its field empty. An empty text is not the same: it passes the free-text
    // entries but fails the address, host and file name checks, so a setting without a value is
    // best left out of the file.
    for (const auto &entry : cloudPrint) {
        auto it = j.find(entry.key);
        if (it == j.end())
            continue;
        // The type test must come first, as get<std::string> throws on any other type.
        if (!it->is_string() || !entry.valid(QString::fromStdString(it->get<std::string>())))
            return fail(QStringLiteral("\"%1\" %2").arg(QLatin1String(entry.key), QString::fromUtf8(entry.why)));
        *entry.out = QString::fromStdString(it->get<std::string>());
    }

    // One line that is no text fails the whole load; an empty list is accepted.
    if (auto notice = j.find("makerLegalNotice"); notice != j.end()) {
        if (!notice->is_array())
            return fail(QStringLiteral("\"makerLegalNotice\" 必须是文本的列表"));
        for (const auto &line : *notice) {
            if (!line.is_string())
                return fail(QStringLiteral("\"makerLegalNotice\" 必须是文本的列表"));
            c.makerLegalNotice.append(QString::fromStdString(line.get<std::string>()));
        }
    }

    auto areas = j.find("areas");
    if (areas == j.end() || !areas->is_object())
        return fail(QStringLiteral("缺少 \"areas\" 对象"));
    // Walking this list instead of the file's object gives c.areas its fixed order. All three
    // areas are required, and other codes in the file are ignored.
    for (const char *code : {"china", "sgp", "us"}) {
        auto a = areas->find(code);
        if (a == areas->end() || !a->is_object())
            return fail(QStringLiteral("缺少区域 \"%1\"").arg(QLatin1String(code)));
        DeployArea area;
        area.server = QLatin1String(code);
        auto api = text(*a, "apiUrl");
        auto pic = text(*a, "picHost");
        auto cos = text(*a, "cosUrl");
        // The final slash matters because buildUrl joins base and path as they are: a root ending
        // in "/v1/" and "sys/token/refresh" give "/v1/sys/token/refresh".
        if (!api || !api->endsWith('/') || !isAllowedRoot(*api))
            return fail(
                QStringLiteral("区域 \"%1\" 的 \"apiUrl\" 必须是以 / 结尾的 https 地址").arg(QLatin1String(code)));
        if (!pic || !isHostName(*pic))
            return fail(QStringLiteral("区域 \"%1\" 的 \"picHost\" 必须是主机名").arg(QLatin1String(code)));
        if (!cos || cos->endsWith('/') || !isAllowedRoot(*cos))
            return fail(
                QStringLiteral("区域 \"%1\" 的 \"cosUrl\" 必须是不以 / 结尾的 https 地址").arg(QLatin1String(code)));
        area.apiUrl = *api;
        area.picHost = *pic;
        area.cosUrl = *cos;
        c.areas.append(area);
    }
    return c;
}

QStringList deployConfigPlaces()
{
    // applicationDirPath needs the application object, so call this only once that exists.
    return {QCoreApplication::applicationDirPath() + QStringLiteral("/assets/deployment.json"),
            QStringLiteral(ERP_ASSETS_DIR "/deployment.json")};
}

Result<DeployConfig> loadDeployConfigFrom(const QStringList &places)
{
    for (const QString &place : places) {
        // The first file that exists decides. If it is broken, its error is returned and later
        // places are not tried, so a bad file is not hidden by another one.
        if (QFileInfo::exists(place))
            return loadDeployConfig(place);
    }
    QStringList looked;
    // Absolute paths show which working directory a relative place was resolved against.
    for (const QString &place : places)
        looked << QFileInfo(place).absoluteFilePath();
    return makeError(QStringLiteral("找不到部署配置文件，已查找：\n%1").arg(looked.join('\n')));
}

QString devApiRootOverride()
{
    const QString v = qEnvironmentVariable("ERP_DEV_API_ROOT");
    if (v.isEmpty())
        return {};
    const QUrl u(v, QUrl::StrictMode);
    const bool schemeOk = u.scheme() == QLatin1String("http") || u.scheme() == QLatin1String("https");
    // A path and a port are allowed. A refused value does not stop the program; it is treated as
    // if none were set.
    if (!u.isValid() || !schemeOk || !isLoopbackHost(u.host()) || u.hasQuery() || u.hasFragment()) {
        qWarning() << "ERP_DEV_API_ROOT ignored: it must name a loopback address";
        return {};
    }
    // Gives the root the final slash that apiUrl must have too: "/api" becomes "/api/".
    return v.endsWith('/') ? v : v + '/';
}

Result<QString> encryptStr(const QString &text)
{
    // Needs an installed configuration; before that, key and IV are empty texts.
    const DeployConfig &d = DeployConfig::current();
    return encryptStr(text, d.aesKey.toUtf8(), d.aesIv.toUtf8());
}
