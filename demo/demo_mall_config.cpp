#include "demo/demo_mall.h"

namespace DemoMall {

void installConfigPaths(DemoService &)
{
}

} // namespace DemoMall
