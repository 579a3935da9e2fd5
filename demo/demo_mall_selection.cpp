#include "demo/demo_mall.h"

namespace DemoMall {

void installSelectionPaths(DemoService &)
{
}

} // namespace DemoMall
