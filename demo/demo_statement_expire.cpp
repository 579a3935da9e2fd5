#include "demo/demo_bills.h"

namespace DemoBills {

void installStatementExpirePaths(DemoService &)
{
}

} // namespace DemoBills
