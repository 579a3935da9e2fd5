#pragma once

#include <QList>
#include <QMap>

#include <qcoro/qcorotask.h>

// The phone systems' runtime permissions. The desktop systems gate none of these, so their
// backend reports every permission as granted; a test installs its own service.
class PermissionService
{
public:
    enum class Permission { camera, storage, photos, videos, location, bluetoothScan, bluetoothConnect };
    enum class Status { denied, granted, restricted, limited, permanentlyDenied, provisional };

    virtual ~PermissionService() = default;
    virtual QCoro::Task<Status> status(Permission permission) = 0;
    // Asks for all of them at once; one status per permission asked.
    virtual QCoro::Task<QMap<Permission, Status>> request(QList<Permission> permissions) = 0;
    // Opens this program's page of the system settings; false when it could not.
    virtual QCoro::Task<bool> openAppSettings() = 0;

    static PermissionService &instance();
    // Tests only: use this service (not owned) until called again with nullptr.
    static void setForTest(PermissionService *service);
};
