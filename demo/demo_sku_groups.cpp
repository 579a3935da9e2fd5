#include "demo/demo_goods.h"
#include "demo/demo_service.h"

namespace DemoGoods {

void installSkuPaths(DemoService &service)
{
    (void)service;
}

} // namespace DemoGoods
