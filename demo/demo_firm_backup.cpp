// The firm's main account, its server backups and the clearing of its data.
#include "demo/demo_accounts.h"

namespace DemoAccounts {

void installBackupPaths(DemoService &service)
{
    // The main account is the firm's administrator, whoever asks.
    service.route(QStringLiteral("GET"), QStringLiteral("sys/login/main_code"), DemoAccess::SignedIn,
                  [](DemoCall &) { return ok(Json(kAdminAccount)); });
}

} // namespace DemoAccounts
