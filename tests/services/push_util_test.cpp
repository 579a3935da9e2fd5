/*
 * Checks how JPushUtils switches push on for a user: one set-up, handlers registered at once and
 * the alias sent after a delay. The fake client stores the callbacks it is given, and the fixture
 * stores delayed calls, so nothing happens until a test fires them. A test therefore calls
 * registerUser, looks at the immediate effects, runs the pending calls and then plays the
 * service's answers by hand. Results are read from the fake's records and from the captured
 * console lines.
 */
#include "platform/push_service.h"
#include "services/push_util.h"

#include "generated/debug_capture.h"
#include "support/scripted_ui_seam.h"

#include <gtest/gtest.h>

namespace {

class FakePushClient : public PushClient
{
public:
    void setup(const Setup &s) override { setups.append(s); }
    // Keeps the callback instead of calling it, so the test decides when the id arrives and with
    // what value.
    void getRegistrationId(std::function<void(const QString &)> answer) override { idAnswer = std::move(answer); }
    bool addEventHandler(MessageHandler onReceive, MessageHandler onOpen) override
    {
        ++handlerRegistrations;
        received = std::move(onReceive);
        opened = std::move(onOpen);
        return true;
    }
    void setAlias(const QString &alias, std::function<void(const Json &)> answer) override
    {
        aliases << alias;
        aliasAnswer = std::move(answer);
    }

    QList<Setup> setups;
    std::function<void(const QString &)> idAnswer;
    int handlerRegistrations = 0;
    MessageHandler received, opened;
    QStringList aliases;
    std::function<void(const Json &)> aliasAnswer;
};

// Collects the delayed calls so a test runs them when it chooses.
class PushUtilTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        JPushUtils::resetForTest();
        // The scheduler captures the fixture, so TearDown has to replace it before the fixture is
        // destroyed. No real time passes: the delay is only recorded.
        JPushUtils::setSchedulerForTest([this](int ms, std::function<void()> f) { pending.append({ms, std::move(f)}); });
    }
    void TearDown() override
    {
        PushClient::setForTest(nullptr);
        JPushUtils::setSchedulerForTest({});
        JPushUtils::resetForTest();
    }
    void runPending()
    {
        // The list is emptied before the calls run, so a call that schedules another adds it to
        // the next round and does not change the list being looped over.
        auto calls = std::move(pending);
        pending.clear();
        for (auto &c : calls)
            c.second();
    }
    QList<std::pair<int, std::function<void()>>> pending;
};

TEST_F(PushUtilTest, WithoutServiceTheConsoleSaysSoAndTheUserSeesNothing)
{
    ScriptedUiSeam ui;
    DebugCapture log;
    JPushUtils::registerUser(12, 345);
    // The delayed call is scheduled even without a client; the console line is expected once it
    // has run, and the user is shown nothing.
    ASSERT_EQ(pending.size(), 1);
    EXPECT_EQ(pending[0].first, 3000);
    runPending();
    EXPECT_EQ(log.lines(), QStringList{"极光sdk配置异常"});
    EXPECT_TRUE(ui.toasts.isEmpty());
    EXPECT_TRUE(ui.tips.isEmpty());
}

TEST_F(PushUtilTest, SetsUpOnceRegistersHandlersNowAndTheAliasThreeSecondsLater)
{
    FakePushClient client;
    PushClient::setForTest(&client);
    DebugCapture log;

    JPushUtils::registerUser(12, 345);
    ASSERT_EQ(client.setups.size(), 1);
    EXPECT_EQ(client.setups[0].channel, "developer-default");
    EXPECT_TRUE(client.setups[0].production);
    EXPECT_FALSE(client.setups[0].debug);
    EXPECT_EQ(client.handlerRegistrations, 1);
    EXPECT_TRUE(client.aliases.isEmpty()) << "the alias waits for the delay";
    ASSERT_EQ(pending.size(), 1);
    EXPECT_EQ(pending[0].first, 3000);

    runPending();
    EXPECT_EQ(client.aliases, QStringList{"firm12user345"});

    // Calling an empty std::function throws, so the test stops here if a callback was never handed
    // over.
    ASSERT_TRUE(client.idAnswer && client.aliasAnswer && client.received);
    client.idAnswer("1a0018970a");
    client.aliasAnswer(Json{{"alias", "firm12user345"}});
    client.received(Json{{"title", "新订单"}});
    // Opening a message adds no console line, which is why only three lines are expected below.
    client.opened(Json::object());
    EXPECT_EQ(log.lines(), (QStringList{"获取注册的id:1a0018970a",
                                        "设置极光推送别名成功firm12user345{\"alias\":\"firm12user345\"}",
                                        "------listenJpushReceive------{\"title\":\"新订单\"}"}));

    // A second switch-on registers the handlers again on the same instance, without a new set-up.
    JPushUtils::registerUser(12, 7);
    runPending();
    EXPECT_EQ(client.setups.size(), 1);
    EXPECT_EQ(client.handlerRegistrations, 2);
    EXPECT_EQ(client.aliases.last(), "firm12user7");
}

TEST(PushAliasTest, IdsInDecimalWithoutSeparators)
{
    EXPECT_EQ(JPushUtils::aliasOf(12, 345), "firm12user345");
    EXPECT_EQ(JPushUtils::aliasOf(0, 7), "firm0user7");
    // 9007199254740993 is 2^53 + 1, which a double cannot hold; an id that passed through one
    // would end in 992.
    EXPECT_EQ(JPushUtils::aliasOf(9007199254740993LL, 10), "firm9007199254740993user10");
}

} // namespace
