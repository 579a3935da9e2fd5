#include "demo/demo_parties_kit.h"

namespace DemoParties {

void installApplyPaths(DemoService &)
{
}

} // namespace DemoParties
