// The users' comments on the software.
#include "demo/demo_accounts.h"

namespace DemoAccounts {

void installFeedbackPaths(DemoService &)
{
}

} // namespace DemoAccounts
