/*
 * Runs PermissionUtil against a fake permission service, a fake scanner and scripted dialogs, so
 * the outcome of each prompt is chosen by the test. A table first fixes which permissions stand
 * for a type at a given API level. The fixture then installs the fake service globally before a
 * test and removes it afterwards. Tests fill `current` (what is granted already) and `answers`
 * (what a prompt would give) before they run the coroutine to its end, then read back the dialogs,
 * toasts and calls that were recorded.
 */
#include "platform/permission_service.h"
#include "platform/scanner.h"
#include "services/permission_util.h"
#include "util/device_utils.h"
#include "util/env.h"

#include "support/scripted_ui_seam.h"

#include <gtest/gtest.h>

#include <qcoro/qcorotask.h>

namespace {

using P = PermissionService::Permission;
using S = PermissionService::Status;

struct GroupCase
{
    // Also becomes the suffix of the generated test's name, so it must be unique in the table and
    // hold only letters, digits or underscores.
    const char *name;
    PermissionType type;
    int sdk;
    QList<P> expected;
};
// GoogleTest finds this by argument-dependent lookup and prints the case name in a failure instead
// of the raw bytes of the struct.
void PrintTo(const GroupCase &c, std::ostream *os) { *os << c.name; }

class PermissionGroupTest : public ::testing::TestWithParam<GroupCase>
{
};

TEST_P(PermissionGroupTest, GroupFollowsApiLevel)
{
    EXPECT_EQ(PermissionUtil::permissionsOf(GetParam().type, GetParam().sdk), GetParam().expected);
}

// The rows sit on both sides of each switch: photo changes from storage to photos and videos
// between 32 and 33, bluetooth from location to scan and connect between 30 and 31. Level 0 falls
// on the old side.
INSTANTIATE_TEST_SUITE_P(
    Table, PermissionGroupTest,
    ::testing::Values(GroupCase{"Camera", PermissionType::camera, 34, {P::camera}},
                      GroupCase{"Photo32", PermissionType::photo, 32, {P::storage}},
                      GroupCase{"Photo33", PermissionType::photo, 33, {P::photos, P::videos}},
                      GroupCase{"Bluetooth30", PermissionType::bluetooth, 30, {P::location}},
                      GroupCase{"Bluetooth31", PermissionType::bluetooth, 31, {P::bluetoothScan, P::bluetoothConnect}},
                      GroupCase{"NoSdkMeansOld", PermissionType::photo, 0, {P::storage}}),
    [](const auto &info) { return std::string(info.param.name); });

class FakePermissions : public PermissionService
{
public:
    QCoro::Task<Status> status(Permission p) override
    {
        asked << p;
        // A permission the test did not list counts as denied, so an empty map means that nothing
        // is granted yet.
        co_return current.value(p, Status::denied);
    }
    // Answers come from `answers` and are not copied into `current`. A permission granted here is
    // therefore still denied at the next status() call, which lets one test go through the prompt
    // several times.
    QCoro::Task<QMap<Permission, Status>> request(QList<Permission> ps) override
    {
        requested = ps;
        QMap<Permission, Status> out;
        for (P p : ps)
            out.insert(p, answers.value(p, Status::denied));
        co_return out;
    }
    QCoro::Task<bool> openAppSettings() override
    {
        ++settingsOpened;
        co_return true;
    }
    QMap<P, S> current, answers;
    QList<P> asked, requested;
    int settingsOpened = 0;
};

class FakeScanner : public BarcodeScanner
{
public:
    QCoro::Task<Outcome> scan(Options o) override
    {
        options = o;
        ++scans;
        co_return outcome;
    }
    Outcome outcome;
    Options options;
    int scans = 0;
};

class PermissionUtilTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DeviceUtils::resetForTest();
        PermissionService::setForTest(&service);
    }
    // These settings are global and outlive the fixture, so each is put back here; desktopMode is
    // included because the phone test switches it off.
    void TearDown() override
    {
        PermissionService::setForTest(nullptr);
        BarcodeScanner::setForTest(nullptr);
        ENV::desktopMode = true;
    }
    bool request(PermissionType t) { return QCoro::waitFor(PermissionUtil::requestPermission(t, "为了扫描商品条码")); }
    FakePermissions service;
    ScriptedUiSeam ui;
};

TEST_F(PermissionUtilTest, FirstOfGroupGrantedAnswersAtOnce)
{
    EXPECT_EQ(PermissionUtil::sdkInt(), 0);
    // At level 0 the photo group is just storage and the bluetooth group just location, so one
    // granted entry settles each call without an explanation or a request.
    service.current = {{P::storage, S::granted}};
    EXPECT_TRUE(request(PermissionType::photo));
    service.current = {{P::location, S::granted}};
    EXPECT_TRUE(request(PermissionType::bluetooth));
    EXPECT_TRUE(ui.tips.isEmpty());
    EXPECT_TRUE(service.requested.isEmpty());
}

TEST_F(PermissionUtilTest, ExplainsThenAsksAllAndOffersSettingsOnlyWhenRefusedForGood)
{
    service.answers = {{P::camera, S::granted}};
    EXPECT_TRUE(request(PermissionType::camera));
    EXPECT_EQ(ui.tips, QStringList{"软件需要开启拍照权限，为了扫描商品条码，确认继续吗"});

    // A plain refusal ends with false and no offer of the settings, because the system may still
    // ask again next time.
    service.answers = {{P::camera, S::denied}};
    EXPECT_FALSE(request(PermissionType::camera));
    EXPECT_TRUE(ui.confirms.isEmpty());

    service.answers = {{P::camera, S::permanentlyDenied}};
    // The reply has to be queued before the call that shows the dialog. Even when the user agrees
    // to open the settings, this request itself still gives false.
    ui.answerConfirm(true);
    EXPECT_FALSE(request(PermissionType::camera));
    EXPECT_EQ(ui.confirms, QStringList{"软件拍照权限已被拒绝。需要您去设置中心打开权限，否则无法处理"});
    ASSERT_EQ(ui.confirmOptions.size(), 1);
    EXPECT_EQ(ui.confirmOptions[0].confirmTitle, "去设置中心");
    EXPECT_FALSE(ui.confirmOptions[0].barrierDismissible);
    EXPECT_EQ(service.settingsOpened, 1);
}

TEST_F(PermissionUtilTest, DesktopGrantsWithoutDialogsAndScanAnswersEmpty)
{
    PermissionService::setForTest(nullptr);
    EXPECT_TRUE(request(PermissionType::bluetooth));
    EXPECT_TRUE(ui.tips.isEmpty());
    FakeScanner scanner;
    BarcodeScanner::setForTest(&scanner);
    // The scanner has a code ready, so the empty result and the zero scans show that desktop mode
    // never reaches it.
    scanner.outcome.rawContent = "690123";
    EXPECT_EQ(QCoro::waitFor(PermissionUtil::scan()), "");
    EXPECT_EQ(scanner.scans, 0);
}

TEST_F(PermissionUtilTest, PhoneScanOutcomes)
{
    ENV::desktopMode = false;
    FakeScanner scanner;
    BarcodeScanner::setForTest(&scanner);
    service.current = {{P::camera, S::granted}};

    scanner.outcome.rawContent = "690123";
    EXPECT_EQ(QCoro::waitFor(PermissionUtil::scan()), "690123");
    EXPECT_EQ(scanner.options.labels.value("cancel"), "放弃");
    EXPECT_EQ(scanner.options.labels.value("flash_on"), "开灯");
    EXPECT_DOUBLE_EQ(scanner.options.aspectTolerance, 0.5);
    EXPECT_FALSE(scanner.options.useAutoFlash);

    // An empty code from a working scanner is a quiet empty result, unlike the two failures below,
    // which each raise a toast.
    scanner.outcome.rawContent.clear();
    EXPECT_EQ(QCoro::waitFor(PermissionUtil::scan()), "");
    EXPECT_TRUE(ui.toasts.isEmpty());

    // No camera scanner on this system: the platform failure's toast.
    BarcodeScanner::setForTest(nullptr);
    EXPECT_EQ(QCoro::waitFor(PermissionUtil::scan()), "");
    ASSERT_EQ(ui.toasts.size(), 1);
    EXPECT_TRUE(ui.toasts[0].message.startsWith("扫码错误！")) << ui.toasts[0].message.toStdString();

    // No scanner is installed at this point either, yet the toast speaks of the missing
    // permission: the permission is settled before the scanner is looked for.
    service.current.clear();
    service.answers = {{P::camera, S::denied}};
    EXPECT_EQ(QCoro::waitFor(PermissionUtil::scan()), "");
    EXPECT_EQ(ui.toasts.last().message, "没有授权，无法扫码");
}

} // namespace
