#include "demo/demo_bills.h"

namespace DemoBills {

void installCustSalePaths(DemoService &) {}

} // namespace DemoBills
