#include "demo/demo_bills.h"

namespace DemoBills {

void installBatchExpPaths(DemoService &service)
{
    Q_UNUSED(service);
}

} // namespace DemoBills
