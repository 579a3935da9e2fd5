#include "demo/demo_bills.h"

namespace DemoBills {

void installTrendPaths(DemoService &) {}

} // namespace DemoBills
