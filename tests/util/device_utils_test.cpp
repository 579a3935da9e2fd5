#include "util/device_utils.h"
#include "util/env.h"
#include "util/prefs.h"
#include "util/state_notify.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUuid>

TEST(DeviceUtilsTest, InitFillsTheMapOnceAndTheIdPersists)
{
    Prefs::resetForTest();
    QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).removeRecursively();
    DeviceUtils::resetForTest();
    EXPECT_FALSE(DeviceUtils::isPad());
    EXPECT_TRUE(DeviceUtils::isDesktop());

    QCoro::waitFor(DeviceUtils::init());
    const Json first = DeviceUtils::deviceMap();
    const QString id = QString::fromStdString(first.value("deviceId", ""));
    EXPECT_EQ(QUuid::fromString(id).version(), QUuid::Random);
    EXPECT_EQ(Prefs::getInstance().getString("deviceId"), id);
    EXPECT_TRUE(QString::fromStdString(first.value("osVer", "")).contains(QRegularExpression("^[1-9][0-9]*\\+[1-9][0-9]*$")));
    EXPECT_FALSE(first.value("manufacturer", "").empty());
    EXPECT_EQ(first.value("pad", true), false);

    // A second init reads nothing again, even when the stored id changed meanwhile.
    Prefs::getInstance().putString("deviceId", "other");
    QCoro::waitFor(DeviceUtils::init());
    EXPECT_EQ(DeviceUtils::deviceMap(), first);

    // A later run takes the stored id.
    Prefs::getInstance().putString("deviceId", id);
    Prefs::resetForTest();
    DeviceUtils::resetForTest();
    QCoro::waitFor(DeviceUtils::init());
    EXPECT_EQ(DeviceUtils::deviceMap().value("deviceId", ""), id.toStdString());
    Prefs::resetForTest();
}

TEST(EnvTest, PhoneLayoutOnlyWithItsArgumentAndRegisterButtonEvent)
{
    ENV::initLayout({"erp-desktop"});
    EXPECT_TRUE(ENV::desktopMode);
    ENV::initLayout({"erp-desktop", "--phone"});
    EXPECT_FALSE(ENV::desktopMode);
    ENV::initLayout({"erp-desktop"});
    EXPECT_EQ(ENV::mediaDirOf("/tmp"), "/tmp/media/");
    EXPECT_EQ(PackageInfo::current().version, "5.4.0");
    EXPECT_TRUE(PackageInfo::current().buildSignature.isEmpty());

    QObject screen;
    QVariant got = "unset";
    StateNotify::inst().listen("refreshRegisterButton", &screen, [&](const QVariant &v) { got = v; });
    ENV::showRegisterButton();
    EXPECT_FALSE(got.isValid());
    StateNotify::inst().cancel("refreshRegisterButton", &screen);
}
