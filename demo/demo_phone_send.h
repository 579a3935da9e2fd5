#pragma once

#include "demo/demo_db.h"
#include "demo/demo_service.h"

// Parcel tracking of the demo firm: one seeded sales bill carries a courier number, and
// "base/cloud/logistics" answers a tracking record for any number a saved bill carries.
namespace DemoPhoneSend {
// The courier number and company given to the seeded sales bill.
inline constexpr char kSeededCourierNo[] = "SF1234567890";
void seed(DemoDb &db);
void install(DemoService &service);
} // namespace DemoPhoneSend
