#include "services/permission_util.h"

#include "platform/scanner.h"
#include "util/device_utils.h"
#include "util/env.h"
#include "util/translate.h"
#include "util/ui_seam.h"

using Permission = PermissionService::Permission;
using Status = PermissionService::Status;

QList<Permission> PermissionUtil::permissionsOf(PermissionType type, int sdk)
{
    switch (type) {
    case PermissionType::camera:
        return {Permission::camera};
    case PermissionType::photo:
        return sdk >= 33 ? QList<Permission>{Permission::photos, Permission::videos} : QList<Permission>{Permission::storage};
    case PermissionType::bluetooth:
        return sdk >= 31 ? QList<Permission>{Permission::bluetoothScan, Permission::bluetoothConnect}
                         : QList<Permission>{Permission::location};
    }
    return {};
}

int PermissionUtil::sdkInt()
{
    const Json &map = DeviceUtils::deviceMap();
    if (!map.is_object())
        return 0;
    const auto it = map.find("sdkInt");
    if (it == map.end() || !it->is_number_integer())
        return 0;
    return int(it->get<qint64>());
}

QCoro::Task<bool> PermissionUtil::requestPermission(PermissionType type, QString reason)
{
    PermissionService &service = PermissionService::instance();
    const QList<Permission> group = permissionsOf(type, sdkInt());
    const QString label = tt(permissionName(type));
    // Only the first of the group decides whether to ask at all.
    if (co_await service.status(group.first()) == Status::granted)
        co_return true;

    const QStringList tipsArgs{label, reason};
    co_await uiTips(ttArgs(QString::fromUtf8("软件需要开启%s权限，%s，确认继续吗"), tipsArgs));

    const QMap<Permission, Status> answered = co_await service.request(group);
    bool allGranted = !answered.isEmpty();
    bool permanentlyDenied = false;
    for (Permission p : group) {
        const Status s = answered.value(p, Status::denied);
        allGranted = allGranted && s == Status::granted;
        permanentlyDenied = permanentlyDenied || s == Status::permanentlyDenied;
    }
    if (allGranted)
        co_return true;
    if (permanentlyDenied) {
        UiConfirmOptions options;
        options.confirmTitle = tt(QString::fromUtf8("去设置中心"));
        options.barrierDismissible = false;
        const QString question =
            ttArgs(QString::fromUtf8("软件%s权限已被拒绝。需要您去设置中心打开权限，否则无法处理"), QStringList{label});
        if (co_await uiConfirm(question, options))
            co_await service.openAppSettings();
    }
    co_return false;
}

QCoro::Task<QString> PermissionUtil::scan()
{
    if (ENV::desktopMode)
        co_return QString();
    if (!co_await requestPermission(PermissionType::camera, tt(QString::fromUtf8("为了扫描商品条码")))) {
        uiToast(tt(QString::fromUtf8("没有授权，无法扫码")));
        co_return QString();
    }
    BarcodeScanner::Options options;
    options.labels = {{QString::fromUtf8("cancel"), tt(QString::fromUtf8("放弃"))},
                      {QString::fromUtf8("flash_on"), tt(QString::fromUtf8("开灯"))},
                      {QString::fromUtf8("flash_off"), tt(QString::fromUtf8("关灯"))}};
    const BarcodeScanner::Outcome outcome = co_await BarcodeScanner::instance().scan(options);
    if (outcome.platformError) {
        uiToast(ttArgs(QString::fromUtf8("扫码错误！%s"), {*outcome.platformError}));
        co_return QString();
    }
    co_return outcome.rawContent;
}
