#include "demo/demo_mall.h"

namespace DemoMall {

void installPromotePaths(DemoService &)
{
}

} // namespace DemoMall
