#pragma once

#include "util/currency.h"
#include "util/firm_config_access.h"
#include "util/time_utils.h"

// Installs a firm configuration for one test and rebuilds the number style from it; on exit the
// configuration counts as not loaded again and the start style is back.
class FirmConfigScope
{
public:
    explicit FirmConfigScope(FirmConfigValues values) : m_values(std::move(values))
    {
        setFirmConfigSource([this] { return std::optional<FirmConfigValues>(m_values); });
        (void)Currency::init();
    }
    ~FirmConfigScope()
    {
        setFirmConfigSource({});
        Currency::reset();
    }
    FirmConfigScope(const FirmConfigScope &) = delete;
    FirmConfigScope &operator=(const FirmConfigScope &) = delete;

    FirmConfigValues &values() { return m_values; }

private:
    FirmConfigValues m_values;
};

inline FirmConfigValues numberConfig(int style, bool zeroPadding = false, int decimals = 2)
{
    FirmConfigValues v;
    v.currencyStyle = style;
    v.zeroPadding = zeroPadding;
    v.decimalQty = decimals;
    v.decimalPrice = decimals;
    v.decimalTotal = decimals;
    v.decimalDiscount = decimals;
    return v;
}
