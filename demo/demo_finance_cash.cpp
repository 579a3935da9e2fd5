#include "demo/demo_bills.h"

namespace DemoBills {

void installFinanceCashPaths(DemoService &service)
{
    Q_UNUSED(service);
}

} // namespace DemoBills
