#include "demo/demo_parties_kit.h"

namespace DemoParties {

void installLabelPaths(DemoService &)
{
}

} // namespace DemoParties
