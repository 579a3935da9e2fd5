#include "demo/demo_bills.h"

namespace DemoBills {

void installStockTrendPaths(DemoService &service)
{
    Q_UNUSED(service);
}

} // namespace DemoBills
