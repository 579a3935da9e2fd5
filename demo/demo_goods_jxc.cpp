#include "demo/demo_bills.h"

namespace DemoBills {

void installGoodsJxcPaths(DemoService &service)
{
    Q_UNUSED(service);
}

} // namespace DemoBills
