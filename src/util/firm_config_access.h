#pragma once

#include <QString>

#include <functional>
#include <optional>

// The few values of the firm's system configuration that the number, money and date helpers
// read each time they run. The login-state holder installs the source once it keeps the loaded
// configuration; until then (and whenever the source answers nothing) the configuration counts
// as not loaded.
struct FirmConfigValues
{
    // Unset until an answer has held them.
    std::optional<int> decimalQty;
    std::optional<int> decimalPrice;
    std::optional<int> decimalTotal;
    std::optional<int> decimalDiscount;
    bool zeroPadding = false;
    QString currency;         // the currency symbol, may be empty
    int currencyStyle = 0;    // number style 0 to 6
    int currencyPosition = 0; // 0 symbol before the number, any other value after it
    QString dateFormat;       // date pattern
    QString timeFormat;       // time pattern
};

using FirmConfigSource = std::function<std::optional<FirmConfigValues>()>;

// Replaces the source (an empty function means "not loaded").
void setFirmConfigSource(FirmConfigSource source);

// The current values, or nothing while the configuration has not been loaded.
std::optional<FirmConfigValues> firmConfigValues();

// Told after every load of the firm's configuration (login, a reload after the configuration
// page saved), once the number and date styles have been rebuilt from it: layers above the
// login-state holder copy what they keep of those styles.
using FirmConfigListener = std::function<void()>;
// Adds a listener; the id removes it again.
int addFirmConfigListener(FirmConfigListener listener);
// An unknown id is ignored.
void removeFirmConfigListener(int id);
// Calls the listeners in the order they were added; one added or removed meanwhile takes
// effect from the next call.
void notifyFirmConfigLoaded();
