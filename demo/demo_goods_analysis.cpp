#include "demo/demo_bills.h"

namespace DemoBills {

void installGoodsAnalysisPaths(DemoService &service)
{
    Q_UNUSED(service);
}

} // namespace DemoBills
