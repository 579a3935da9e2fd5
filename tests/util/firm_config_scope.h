#pragma once

#include "util/currency.h"
#include "util/session.h"
#include "util/time_utils.h"

#include <functional>
#include <optional>

// Writes the configuration values of the session, leaving the rest of it; none means "not loaded".
inline void setSessionConfig(std::optional<FirmConfigValues> values)
{
    Session s = session();
    s.config = std::move(values);
    setSession(std::move(s));
}

// Installs a firm configuration for one test and rebuilds the number style from it; on exit the
// configuration counts as not loaded again and the start style is back.
class FirmConfigScope
{
public:
    explicit FirmConfigScope(FirmConfigValues values)
    {
        setSessionConfig(std::move(values));
        (void)Currency::init();
    }
    ~FirmConfigScope()
    {
        setSessionConfig(std::nullopt);
        Currency::reset();
    }
    FirmConfigScope(const FirmConfigScope &) = delete;
    FirmConfigScope &operator=(const FirmConfigScope &) = delete;

    // Changes the values in place, as a reload of the configuration would (the styles are not
    // rebuilt: the helpers that read the values each time see the change at once).
    void change(const std::function<void(FirmConfigValues &)> &edit)
    {
        FirmConfigValues values = session().config.value_or(FirmConfigValues{});
        edit(values);
        setSessionConfig(std::move(values));
    }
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

// Two decimals everywhere, ISO dates and hours with minutes: the firm most model tests log in as.
inline FirmConfigValues twoDecimalsIsoDates()
{
    FirmConfigValues v = numberConfig(0);
    v.dateFormat = QStringLiteral("yyyy-MM-dd");
    v.timeFormat = QStringLiteral("HH:mm");
    return v;
}
