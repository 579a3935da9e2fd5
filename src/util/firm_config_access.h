#pragma once

#include <functional>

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
