#include "pages/home/home_navigator.h"

#include "model/firm.h"
#include "model/login_rules.h"
#include "util/qstring_print.h"
#include "widgets/picture_test_support.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

TEST(HomeNavigator, GreetsANewFirmOtherwiseWelcomesBackWithTheFirmName)
{
    const struct
    {
        bool newlyRegistered;
        const char *greeting;
    } rows[] = {{true, "您好"}, {false, "欢迎回来"}};
    Firm::data = FirmData{};
    Firm::data.firmName = QStringLiteral("测试商行");
    for (const auto &row : rows) {
        SCOPED_TRACE(row.greeting);
        LoginRules::newlyRegistered = row.newlyRegistered;
        HomeNavigator home;
        home.resize(400, 780);
        home.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&home));
        ASSERT_NE(home.greeting(), nullptr);
        EXPECT_EQ(home.greeting()->text(), QString::fromUtf8(row.greeting));
        EXPECT_EQ(home.firmName()->text(), QStringLiteral("测试商行"));
        if (row.newlyRegistered)
            saveShot(home, QStringLiteral("home_navigator"));
    }
    LoginRules::newlyRegistered = false;
    Firm::data = FirmData{};
}
