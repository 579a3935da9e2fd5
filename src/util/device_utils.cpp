/*
 * Answers what kind of device the program runs on and builds the JSON map of device facts. The map
 * and the desktop override are function-local statics, created on first use and shared by the
 * methods here. The phone check reads the map, so its answer is false until the init task has
 * filled it, while the desktop check needs only the override and the platform macros.
 */
#include "util/device_utils.h"

#include "util/prefs.h"

#include <QSysInfo>
#include <QThread>
#include <QUuid>

#if defined(Q_OS_WIN)
#include <windows.h>
#elif defined(Q_OS_MACOS)
#include <sys/sysctl.h>
#include <sys/types.h>
#else
#include <unistd.h>
#endif

namespace {
Json &map()
{
    static Json m = Json::object();
    return m;
}

qint64 memoryMegabytes()
{
#if defined(Q_OS_WIN)
    // The size field must be set before the call, which fails without it.
    MEMORYSTATUSEX s;
    s.dwLength = sizeof(s);
    return GlobalMemoryStatusEx(&s) ? qint64(s.ullTotalPhys / (1024 * 1024)) : 0;
#elif defined(Q_OS_MACOS)
    int64_t bytes = 0;
    size_t len = sizeof(bytes);
    return sysctlbyname("hw.memsize", &bytes, &len, nullptr, 0) == 0 ? qint64(bytes / (1024 * 1024)) : 0;
#else
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    // Widened before multiplying, so a 32-bit long cannot overflow: 2097152 pages of 4096 bytes
    // give 8192.
    return pages > 0 && pageSize > 0 ? qint64(pages) * pageSize / (1024 * 1024) : 0;
#endif
}

std::optional<bool> &desktopOverride()
{
    static std::optional<bool> desktop;
    return desktop;
}
} // namespace

bool DeviceUtils::isDesktop()
{
    if (desktopOverride())
        return *desktopOverride();
#if defined(Q_OS_WIN) || defined(Q_OS_LINUX) || defined(Q_OS_MACOS)
    return true;
#else
    return false;
#endif
}

bool DeviceUtils::isPad()
{
    const Json &m = map();
    auto it = m.find("pad");
    // The type is tested first because get<bool> throws on a value of another type.
    return it != m.end() && it->is_boolean() && it->get<bool>();
}

QCoro::Task<void> DeviceUtils::init()
{
    // A filled map marks a finished run; it is assigned in one move at the end.
    if (!map().empty())
        co_return;
    Prefs &prefs = Prefs::getInstance();
    QString id = prefs.getString(QStringLiteral("deviceId")).value_or(QString());
    if (id.isEmpty())
        id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    prefs.putString(QStringLiteral("deviceId"), id);
    Json m = Json::object();
    m["deviceId"] = id.toStdString();
    // 8 threads and 16384 MB give "8+16384"; an unreadable memory size gives "8+0".
    m["osVer"] = (QString::number(QThread::idealThreadCount()) + QLatin1Char('+') + QString::number(memoryMegabytes())).toStdString();
    m["manufacturer"] = QSysInfo::prettyProductName().toStdString();
    m["pad"] = false;
    map() = std::move(m);
}

const Json &DeviceUtils::deviceMap() { return map(); }

void DeviceUtils::resetForTest() { map() = Json::object(); }

void DeviceUtils::setDesktopForTest(std::optional<bool> desktop)
{
    desktopOverride() = desktop;
}
