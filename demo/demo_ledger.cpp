#include "demo/demo_bills.h"

namespace DemoBills {

void installLedgerPaths(DemoService &) {}

} // namespace DemoBills
