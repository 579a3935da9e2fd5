#include "demo/demo_bills.h"

namespace DemoBills {

void installStockQueryPaths(DemoService &service)
{
    Q_UNUSED(service);
}

} // namespace DemoBills
