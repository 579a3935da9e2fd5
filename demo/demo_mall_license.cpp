#include "demo/demo_mall.h"

namespace DemoMall {

void installLicensePaths(DemoService &)
{
}

} // namespace DemoMall
