// The compiler must destroy every temporary of a co_await expression exactly once. GCC 12 does not
// for a braced aggregate, a defaulted argument, a lambda's captures and an awaiter built in place;
// each case below is the reduced form of code the program writes every day. A tracked object
// counts its lives, so a second destruction fails here even without a sanitizer (and the
// sanitizer build reports the use after free on top).
#include <QSet>
#include <QString>
#include <QTimer>

#include <qcoro/qcorotask.h>
#include <qcoro/qcorotimer.h>

#include <gtest/gtest.h>

#include <coroutine>
#include <functional>

namespace {

// Every live Tracked object's address; destroying one that is not live is the fault.
struct Lives
{
    QSet<const void *> live;
    int doubleDestroyed = 0;
};
Lives &lives()
{
    static Lives l;
    return l;
}

struct Tracked
{
    QString text = QStringLiteral("a text long enough to live on the heap");
    Tracked() { lives().live.insert(this); }
    Tracked(const Tracked &o) : text(o.text) { lives().live.insert(this); }
    Tracked(Tracked &&o) noexcept : text(std::move(o.text)) { lives().live.insert(this); }
    Tracked &operator=(const Tracked &) = default;
    ~Tracked()
    {
        if (!lives().live.remove(this))
            ++lives().doubleDestroyed;
    }
};

struct Aggregate
{
    Tracked t;
    int n = 1;
};

template <class T> struct Options
{
    Tracked t;
    std::function<void(int)> callback;
};

QCoro::Task<void> tick()
{
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(1);
    co_await timer;
}

QCoro::Task<int> takeAggregate(Aggregate a)
{
    co_await tick();
    co_return int(a.t.text.size()) + a.n;
}

template <class T> QCoro::Task<int> takeDefaulted(int x, Options<T> o = {})
{
    co_await tick();
    co_return x + int(o.t.text.size());
}

QCoro::Task<int> takeFunction(std::function<int()> f)
{
    co_await tick();
    co_return f();
}

// An awaiter with a non-trivial member, built in the co_await expression itself.
struct TrackedAwaiter
{
    Tracked t;
    bool await_ready() const { return false; }
    void await_suspend(std::coroutine_handle<> h) { QTimer::singleShot(1, [h] { h.resume(); }); }
    int await_resume() const { return int(t.text.size()); }
};

QCoro::Task<int> returnAwaited() { co_return co_await TrackedAwaiter{}; }

QCoro::Task<Tracked> makeTracked()
{
    co_await tick();
    co_return Tracked{};
}
QCoro::Task<Tracked> forward() { co_return co_await makeTracked(); }

class CoroutineTemporariesTest : public ::testing::Test
{
protected:
    void SetUp() override { lives() = {}; }
    void TearDown() override
    {
        EXPECT_EQ(lives().doubleDestroyed, 0);
        EXPECT_TRUE(lives().live.isEmpty());
    }
    const int len = int(QStringLiteral("a text long enough to live on the heap").size());
};

TEST_F(CoroutineTemporariesTest, BracedAggregateArgument)
{
    Tracked outside;
    EXPECT_EQ(QCoro::waitFor([&]() -> QCoro::Task<int> { co_return co_await takeAggregate(Aggregate{outside, 2}); }()),
              len + 2);
}

TEST_F(CoroutineTemporariesTest, DefaultedAggregateArgument)
{
    EXPECT_EQ(QCoro::waitFor([]() -> QCoro::Task<int> { co_return co_await takeDefaulted<int>(3); }()), len + 3);
}

TEST_F(CoroutineTemporariesTest, LambdaCapturingByValue)
{
    Tracked outside;
    const int got = QCoro::waitFor([&]() -> QCoro::Task<int> {
        co_return co_await takeFunction([outside] { return int(outside.text.size()); });
    }());
    EXPECT_EQ(got, len);
}

TEST_F(CoroutineTemporariesTest, AwaiterBuiltInPlace) { EXPECT_EQ(QCoro::waitFor(returnAwaited()), len); }

TEST_F(CoroutineTemporariesTest, ReturnOfAnAwaitedTask) { EXPECT_EQ(QCoro::waitFor(forward()).text.size(), len); }

} // namespace
