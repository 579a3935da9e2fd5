#include "demo/demo_mall.h"

namespace DemoMall {

void installGoodsPaths(DemoService &)
{
}

} // namespace DemoMall
