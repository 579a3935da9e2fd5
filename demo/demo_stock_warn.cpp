#include "demo/demo_bills.h"

namespace DemoBills {

void installStockWarnPaths(DemoService &service)
{
    Q_UNUSED(service);
}

} // namespace DemoBills
