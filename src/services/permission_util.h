#pragma once

#include "platform/permission_service.h"
#include "util/enums.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

// Asking the system for permissions and reading one code with the phone camera. Both matter in
// the phone layout only: the desktop systems grant every permission and scan() answers "" there.
class PermissionUtil
{
public:
    // The permissions asked for a type at an Android API level ("sdkInt" of the device map).
    static QList<PermissionService::Permission> permissionsOf(PermissionType type, int sdkInt);
    // The device map's "sdkInt"; 0 when absent.
    static int sdkInt();

    // True when every permission of the type's group is granted. Explains why first (reason
    // completes the sentence, such as "为了扫描商品条码") and offers the system settings when a
    // permission was refused for good.
    static QCoro::Task<bool> requestPermission(PermissionType type, QString reason);
    // The scanned code's raw content; "" when nothing was read, on the desktop, without the
    // camera permission or after a failure of the scanner (which is shown as a toast).
    static QCoro::Task<QString> scan();
};
