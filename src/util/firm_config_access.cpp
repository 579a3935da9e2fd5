#include "util/firm_config_access.h"

namespace {

FirmConfigSource &source()
{
    static FirmConfigSource s;
    return s;
}

} // namespace

void setFirmConfigSource(FirmConfigSource s)
{
    source() = std::move(s);
}

std::optional<FirmConfigValues> firmConfigValues()
{
    const FirmConfigSource &s = source();
    if (!s)
        return std::nullopt;
    return s();
}
