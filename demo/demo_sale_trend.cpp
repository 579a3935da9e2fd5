#include "demo/demo_bills.h"

namespace DemoBills {

void installSaleTrendPaths(DemoService &service)
{
    Q_UNUSED(service);
}

} // namespace DemoBills
