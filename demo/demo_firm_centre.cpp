// What the firm centre changes of the firm, and the cancellation of the account.
#include "demo/demo_accounts.h"

namespace DemoAccounts {

void installFirmCentrePaths(DemoService &)
{
}

} // namespace DemoAccounts
