// The sales blocks of the dashboard: the user's own performance by month or quarter.
#include "demo/demo_bills.h"

namespace DemoBills {

void installHomeSalesPaths(DemoService &)
{
}

} // namespace DemoBills
