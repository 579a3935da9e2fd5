#include "demo/demo_bills.h"

namespace DemoBills {

void installFinanceTotalPaths(DemoService &service)
{
    Q_UNUSED(service);
}

} // namespace DemoBills
