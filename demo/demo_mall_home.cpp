#include "demo/demo_mall.h"

namespace DemoMall {

void installHomePaths(DemoService &)
{
}

} // namespace DemoMall
