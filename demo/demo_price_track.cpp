#include "demo/demo_bills.h"

namespace DemoBills {

void installPriceTrackPaths(DemoService &)
{
}

} // namespace DemoBills
