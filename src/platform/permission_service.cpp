/*
 * Answers permission queries through one process-wide service: the test's while one is set,
 * otherwise a desktop one that grants everything without asking.
 */
#include "platform/permission_service.h"

namespace {

// Returned by reference, so the same function serves to read the pointer and to replace it.
PermissionService *&testService()
{
    static PermissionService *s = nullptr;
    return s;
}

class DesktopPermissionService final : public PermissionService
{
public:
    QCoro::Task<Status> status(Permission) override { co_return Status::granted; }
    QCoro::Task<QMap<Permission, Status>> request(QList<Permission> permissions) override
    {
        QMap<Permission, Status> out;
        for (Permission p : permissions)
            out.insert(p, Status::granted);
        co_return out;
    }
    QCoro::Task<bool> openAppSettings() override { co_return false; }
};

} // namespace

PermissionService &PermissionService::instance()
{
    if (testService())
        return *testService();
    static DesktopPermissionService desktop;
    return desktop;
}

void PermissionService::setForTest(PermissionService *service)
{
    testService() = service;
}
