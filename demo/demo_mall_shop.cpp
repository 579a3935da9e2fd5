#include "demo/demo_mall.h"

namespace DemoMall {

void installShopPaths(DemoService &)
{
}

} // namespace DemoMall
