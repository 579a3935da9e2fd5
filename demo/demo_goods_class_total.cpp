#include "demo/demo_bills.h"

namespace DemoBills {

void installGoodsClassTotalPaths(DemoService &service)
{
    Q_UNUSED(service);
}

} // namespace DemoBills
