#pragma once

#include "entity/other/version_entity.h"

#include <qcoro/qcorotask.h>

#include <optional>

// The login and version questions to the service.
class LoginModel
{
public:
    // The newest client version: GET "sys/login/version" with the name, system and running version.
    // None when the request failed (the failure has been shown).
    static QCoro::Task<std::optional<VersionData>> versionInfo();
};
