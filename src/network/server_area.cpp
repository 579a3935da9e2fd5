/*
 * Holds the server areas and the current choice in one shared State, and points the HTTP client at
 * the chosen area. The list is built on first access from the deployment's addresses or a
 * development override. init restores the stored choice without touching the client's base
 * address, while changeArea stores a new choice and moves the client. Response tests borrow the
 * client's base address for each area in turn and put it back.
 */
#include "network/server_area.h"
#include "util/translate.h"

#include "network/deploy_config.h"
#include "network/http_utils.h"
#include "util/prefs.h"

#include <QUrl>

#include <qcoro/qcorotask.h>

namespace {

// current indexes list. currServer keeps the stored code as read, so with an unknown code it
// differs from the current area's.
struct State
{
    QList<Area> list;
    int current = 0;
    std::optional<QString> currServer;
    QString cosRoot;
    bool built = false;
};

State &state()
{
    static State s;
    return s;
}

void build()
{
    State &s = state();
    s.list.clear();
    const struct
    {
        const char *code;
        const char *title;
        const char *flag;
    } rows[] = {
        {"china", "中国大陆", "other/china"}, {"sgp", "亚洲地区", "other/asia"}, {"us", "欧美地区", "other/europe"}};
    const DeployConfig &d = DeployConfig::current();
    const QString dev = devApiRootOverride();
    for (const auto &row : rows) {
        Area a;
        a.server = QLatin1String(row.code);
        a.title = QString::fromUtf8(row.title);
        a.flagImage = QLatin1String(row.flag);
        // An area without a matching deployment entry keeps empty addresses.
        for (const DeployArea &da : d.areas) {
            if (da.server == a.server) {
                a.apiUrl = da.apiUrl;
                a.picHost = da.picHost;
                a.cosUrl = da.cosUrl;
            }
        }
        // The override replaces the addresses of all areas and must end in "/", because "cos" is
        // appended directly. picHost takes port and path along, as picRoot only puts the scheme in
        // front.
        if (!dev.isEmpty()) {
            // A local stand-in serves the object store and the pictures too, under "cos".
            const QUrl root(dev);
            a.apiUrl = dev;
            a.cosUrl = dev + QStringLiteral("cos");
            a.picScheme = root.scheme();
            a.picHost = root.authority() + root.path() + QStringLiteral("cos");
        }
        s.list.append(a);
    }
    s.built = true;
}

} // namespace

QString Area::responseStr() const
{
    const int t = responseTime;
    // The markers -1 and 0 are tested first, or they would count as fast. After them, 700 is fast,
    // 701 to 5000 slow, and 9999 from a failed test reads as timed out.
    if (t == -1)
        return tt(QString::fromUtf8("测试中..."));
    if (t == 0)
        return tt(QString::fromUtf8("未知..."));
    const QStringList ms{QString::number(t)};
    if (t > 5000)
        return ttArgs(QString::fromUtf8("超时(%s毫秒)"), ms);
    return t <= 700 ? ttArgs(QString::fromUtf8("较快(%s毫秒)"), ms) : ttArgs(QString::fromUtf8("较慢(%s毫秒)"), ms);
}

QList<Area> &ServerArea::list()
{
    if (!state().built)
        build();
    return state().list;
}

Area &ServerArea::currArea()
{
    return list()[state().current];
}

std::optional<QString> ServerArea::currServer()
{
    return state().currServer;
}

QString ServerArea::cosRoot()
{
    return state().cosRoot;
}

QString ServerArea::apiBaseOf(const Area &area)
{
    return area.apiUrl + area.zonePath + area.apiVersion;
}

void ServerArea::init()
{
    const std::optional<QString> code = Prefs::getInstance().getString(QStringLiteral("serverAreaKey"));
    state().currServer = code;
    state().current = 0;
    const auto &areas = list();
    for (int i = 0; code && i < areas.size(); ++i) {
        if (areas[i].server == *code) {
            state().current = i;
            break;
        }
    }
    state().cosRoot = currArea().cosUrl;
}

void ServerArea::changeArea(const Area &area)
{
    auto &areas = list();
    for (int i = 0; i < areas.size(); ++i)
        if (areas[i].server == area.server)
            state().current = i;
    state().currServer = area.server;
    Prefs::getInstance().putString(QStringLiteral("serverAreaKey"), area.server);
    // Addresses come from the list's own entry, matched by code, so current has to be set before
    // this.
    HttpUtils::instance().setBaseUrl(apiBaseOf(currArea()));
    state().cosRoot = currArea().cosUrl;
}

namespace {

QCoro::Task<void> measure(int index, QPointer<QObject> element, std::function<void()> redraw)
{
    // Starts at once: the request takes the base address set just before this call.
    const int ms = co_await HttpUtils::instance().testServerResponseTime();
    // The list is fetched again by index after the wait, as a reference held across it could
    // dangle if the list was reset. The result is stored even when element is gone; only the
    // redraw is skipped.
    auto &areas = ServerArea::list();
    if (index < areas.size())
        areas[index].responseTime = ms;
    if (element && redraw)
        redraw();
}

} // namespace

void ServerArea::refreshResponseTime(QPointer<QObject> element, std::function<void()> redraw)
{
    HttpUtils &http = HttpUtils::instance();
    const QString kept = http.baseUrl();
    auto &areas = list();
    for (int i = 0; i < areas.size(); ++i) {
        areas[i].responseTime = -1;
        http.setBaseUrl(apiBaseOf(areas[i]));
        measure(i, element, redraw); // not awaited: the tests overlap
    }
    // Without this, later requests would go to the last area tested.
    http.setBaseUrl(kept);
    if (element && redraw)
        redraw();
}

void ServerArea::resetForTest()
{
    // Also drops the choice and cosRoot, so init must run again to restore them.
    state() = State{};
}
