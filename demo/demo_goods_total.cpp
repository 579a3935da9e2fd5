#include "demo/demo_bills.h"

namespace DemoBills {

void installGoodsTotalPaths(DemoService &service)
{
    Q_UNUSED(service);
}

} // namespace DemoBills
