#include "util/state_notify.h"

#include <gtest/gtest.h>

#include <memory>

namespace {
class ScreenA : public QObject, public MountedState
{
public:
    bool mountedFlag = true;
    bool isMounted() const override { return mountedFlag; }
};
class ScreenB : public QObject
{
};

struct Log
{
    QStringList calls;
    StateNotify::Callback record(const QString &who)
    {
        return [this, who](const QVariant &arg) { calls << who + "=" + (arg.isValid() ? arg.toString() : "none"); };
    }
};
} // namespace

class StateNotifyTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        for (const char *name : {"ev", "other"}) {
            StateNotify::inst().cancel(name, &a1);
            StateNotify::inst().cancel(name, &b);
        }
    }
    ScreenA a1, a2;
    ScreenB b;
    Log log;
};

TEST_F(StateNotifyTest, DifferentTypesAllHearInOrderSameTypeReplaces)
{
    auto &bus = StateNotify::inst();
    bus.listen("ev", &b, log.record("b"));
    bus.listen("ev", &a1, log.record("a1"));
    bus.listen("other", &a1, log.record("a1-other"));
    bus.publish("ev", 5);
    EXPECT_EQ(log.calls, QStringList({"b=5", "a1=5"}));

    // A second screen of the same type takes over the event; the other event keeps a1.
    log.calls.clear();
    bus.listen("ev", &a2, log.record("a2"));
    bus.publish("ev");
    bus.publish("other", "x");
    EXPECT_EQ(log.calls, QStringList({"b=none", "a2=none", "a1-other=x"}));

    // Cancelled by a1 although a2 registered it.
    log.calls.clear();
    bus.cancel("ev", &a1);
    bus.publish("ev", 1);
    bus.publish("nobody-listens", 1);
    EXPECT_EQ(log.calls, QStringList({"b=1"}));
}

TEST_F(StateNotifyTest, ScreensNoLongerShownAreSkippedButKeepTheirEntry)
{
    auto &bus = StateNotify::inst();
    bus.listen("ev", &a1, log.record("a1"));
    a1.mountedFlag = false;
    bus.publish("ev", 1);
    EXPECT_TRUE(log.calls.isEmpty());
    a1.mountedFlag = true;
    bus.publish("ev", 2);
    EXPECT_EQ(log.calls, QStringList({"a1=2"}));

    // A destroyed screen is never called; a new screen of its type replaces the entry.
    log.calls.clear();
    class ScreenC : public QObject
    {
    };
    auto gone = std::make_unique<ScreenC>();
    bool calledGone = false;
    bus.listen("ev", gone.get(), [&](const QVariant &) { calledGone = true; });
    gone.reset();
    bus.publish("ev", 3);
    EXPECT_FALSE(calledGone);
    EXPECT_EQ(log.calls, QStringList({"a1=3"}));
    ScreenC fresh;
    bus.listen("ev", &fresh, log.record("c"));
    bus.publish("ev", 4);
    EXPECT_EQ(log.calls, QStringList({"a1=3", "a1=4", "c=4"}));
    bus.cancel("ev", &fresh);
}

TEST_F(StateNotifyTest, ChangesDuringPublishApplyAtOnce)
{
    auto &bus = StateNotify::inst();
    // a1's callback cancels b and registers a2 (replacing itself): b is not called this round,
    // a2 only from the next one.
    bus.listen("ev", &a1, [&](const QVariant &) {
        log.calls << "a1";
        bus.cancel("ev", &b);
        bus.listen("ev", &a2, log.record("a2"));
    });
    bus.listen("ev", &b, log.record("b"));
    bus.publish("ev");
    EXPECT_EQ(log.calls, QStringList({"a1"}));
    bus.publish("ev", 7);
    EXPECT_EQ(log.calls, QStringList({"a1", "a2=7"}));
}

// A rebuilt page makes its new section before it destroys the old one: the old one's end must not
// silence the new one, while a screen that still holds the event gives it up.
TEST_F(StateNotifyTest, CancelOwnRemovesOnlyTheScreensOwnRegistration)
{
    auto &bus = StateNotify::inst();
    bus.listen("ev", &b, log.record("b"));
    bus.listen("ev", &a1, log.record("a1"));
    bus.listen("ev", &a2, log.record("a2")); // takes over from a1
    bus.cancelOwn("ev", &a1);
    bus.publish("ev", 1);
    EXPECT_EQ(log.calls, QStringList({"b=1", "a2=1"}));

    log.calls.clear();
    bus.cancelOwn("ev", &a2);
    bus.publish("ev", 2);
    bus.cancelOwn("ev", &b);
    bus.publish("ev", 3);
    bus.cancelOwn("never-registered", &b);
    EXPECT_EQ(log.calls, QStringList({"b=2"}));
}
