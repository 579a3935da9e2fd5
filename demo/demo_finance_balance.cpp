#include "demo/demo_bills.h"

namespace DemoBills {

void installFinanceBalancePaths(DemoService &service)
{
    Q_UNUSED(service);
}

} // namespace DemoBills
