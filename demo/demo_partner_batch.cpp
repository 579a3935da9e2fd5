#include "demo/demo_parties_kit.h"

namespace DemoParties {

void installBatchPaths(DemoService &)
{
}

} // namespace DemoParties
