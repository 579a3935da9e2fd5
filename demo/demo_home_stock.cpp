// The goods and stock blocks of the dashboard: the sales ranking, the stock distribution and the stock and shelf-life warnings.
#include "demo/demo_bills.h"

namespace DemoBills {

void installHomeStockPaths(DemoService &)
{
}

} // namespace DemoBills
