#pragma once

#include "util/json.h"

#include <qcoro/qcorotask.h>

// Facts about this device that the login and registration requests send.
class DeviceUtils
{
public:
    // True on Windows, Linux and macOS.
    static bool isDesktop();
    // The device map's "pad"; false while the map is empty.
    static bool isPad();
    // Fills the device map once per run: "deviceId" (the preference "deviceId", or a new random
    // UUID, stored), "osVer" (cores "+" memory in MB), "manufacturer" (the system's product
    // name), "pad" (false). Later calls change nothing.
    static QCoro::Task<void> init();
    static const Json &deviceMap();
    // Empties the device map (tests only).
    static void resetForTest();
    // Makes isDesktop answer desktop, or the platform again for none (tests only: the phone
    // measuring rules are otherwise unreachable on a desktop build).
    static void setDesktopForTest(std::optional<bool> desktop);
};
