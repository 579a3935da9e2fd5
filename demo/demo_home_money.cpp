// The money-account and guide blocks of the dashboard: today's receipts and payments per account.
#include "demo/demo_bills.h"

namespace DemoBills {

void installHomeMoneyPaths(DemoService &)
{
}

} // namespace DemoBills
