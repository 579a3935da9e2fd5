// The customer blocks of the dashboard: debts, lost customers and birthdays.
#include "demo/demo_bills.h"

namespace DemoBills {

void installHomeCustomerPaths(DemoService &)
{
}

} // namespace DemoBills
