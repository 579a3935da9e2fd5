#include "demo/demo_bills.h"

namespace DemoBills {

void installStockInfoPaths(DemoService &service)
{
    Q_UNUSED(service);
}

} // namespace DemoBills
