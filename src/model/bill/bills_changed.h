#pragma once

#include "util/state_notify.h"

#include <QString>

// Published after the server took a saved bill or deleted one: whatever shows figures made of
// the bills (the home blocks, the statistics tab) loads them again.
inline QString billsChangedEvent()
{
    return QStringLiteral("billsChanged");
}

inline void publishBillsChanged()
{
    StateNotify::inst().publish(billsChangedEvent());
}
