#include "demo/demo_bills.h"

namespace DemoBills {

void installGoodsTotalInfoPaths(DemoService &service)
{
    Q_UNUSED(service);
}

} // namespace DemoBills
