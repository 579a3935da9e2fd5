#include "demo/demo_mall.h"

namespace DemoMall {

void installGoodsDesignPaths(DemoService &)
{
}

} // namespace DemoMall
