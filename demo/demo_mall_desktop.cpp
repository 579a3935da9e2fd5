#include "demo/demo_mall.h"

namespace DemoMall {

void installDesktopPaths(DemoService &)
{
}

} // namespace DemoMall
