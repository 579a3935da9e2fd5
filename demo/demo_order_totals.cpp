#include "demo/demo_bills.h"

namespace DemoBills {

void installOrderTotalPaths(DemoService &) {}

} // namespace DemoBills
