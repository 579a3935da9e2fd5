#include "model/bill/bm.h"
#include "model/bill/lost_bills.h"
#include "support/bill_cache_writer/bill_cache_children.h"
#include "support/bill_line_support.h"
#include "util/fake_keyring.h"
#include "util/prefs.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <chrono>
#include <thread>

namespace {

QString storeDir() { return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation); }

QString commentOf(const Json &entry)
{
    const Json head = entry.is_object() ? entry.value("bill", Json::object()) : Json::object();
    const auto it = head.find("comment");
    return it != head.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

// The kept bills a new screen of the type is offered, as their comments.
QStringList offered(qint64 type)
{
    Prefs::resetForTest();
    BM bm;
    bm.typeId = type;
    bm.readLostCache();
    QStringList comments;
    for (const Json &entry : bm.lostCache)
        comments << commentOf(entry);
    return comments;
}

// A kept sale of one line, left by a screen that is gone.
void keepSale(const QString &comment)
{
    BM bm;
    bm.typeId = 4;
    bm.comment = comment;
    addOneSkuLine(bm, 1);
    bm.saveBillLostCache();
}

class LostBillCrashTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
#ifndef ERP_BILL_CACHE_WRITER
        GTEST_FAIL() << "the build does not say where bill-cache-writer is";
#else
        keyring.state = FakeKeyring::State::NoService;
        Prefs::resetForTest();
        QDir(storeDir()).removeRecursively();
        ASSERT_TRUE(children.start(QStringLiteral(ERP_BILL_CACHE_WRITER)));
#endif
    }
    void TearDown() override
    {
        Prefs::resetForTest();
        QDir(storeDir()).removeRecursively();
    }

    // A run goes on until the least number of kills, then until the time budget is spent: a busy
    // disk slows every synced write down many times over.
    static bool goOn(int run, int minRuns, int maxRuns, std::chrono::steady_clock::time_point start,
                     std::chrono::seconds budget)
    {
        return run < maxRuns && (run < minRuns || std::chrono::steady_clock::now() - start < budget);
    }

    FakeKeyring keyring;
    BillCacheChildren children;
};

} // namespace

// A screen loads a kept bill and the program is killed at a random moment before its first
// autosave (the interval shortened to a few milliseconds), many times: the bill is offered back
// every time. Loading it used to empty the cache at once, so a kill in that window lost it.
TEST_F(LostBillCrashTest, ARestoredBillKilledBeforeItsFirstAutosaveIsOfferedBackEveryTime)
{
    constexpr int kMinRuns = 100;
    constexpr int kMaxRuns = 300;
    constexpr auto kBudget = std::chrono::seconds(30);
    constexpr int kAutosaveMs = 20;
    // Past the first autosave now and then, so that kills fall inside one too.
    constexpr int kMaxDelayUs = 25000;
    const quint32 seed = QRandomGenerator::global()->generate();
    SCOPED_TRACE("seed " + std::to_string(seed));
    QRandomGenerator rng(seed);

    int beforeAutosave = 0;
    int runs = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int run = 0; goOn(run, kMinRuns, kMaxRuns, start, kBudget); ++run) {
        runs = run + 1;
        SCOPED_TRACE("run " + std::to_string(run));
        const QString comment = QStringLiteral("restore %1").arg(run);
        keepSale(comment);
        const qint64 child = children.command("restore " + QByteArray::number(kAutosaveMs));
        ASSERT_NE(child, 0);
        const auto restored = children.until("restored ", [](const QByteArray &l) { return l.startsWith("store "); });
        ASSERT_TRUE(restored);
        ASSERT_EQ(restored->mid(9), comment.toUtf8());
        std::this_thread::sleep_for(std::chrono::microseconds(rng.bounded(kMaxDelayUs)));
        bool autosaved = false;
        ASSERT_TRUE(children.kill(child, [&autosaved](const QByteArray &l) { autosaved = autosaved || l.startsWith("saved "); }));
        if (!autosaved)
            ++beforeAutosave;

        ASSERT_EQ(offered(4), QStringList{comment});
        LostBills::remove(LostBills::keyOf(LostBills::read().value(0)));
    }
    std::printf("[ info     ] %d of %d kills fell before the first autosave\n", beforeAutosave, runs);
    EXPECT_GT(beforeAutosave, 0) << "no kill fell into the window the test is about";
}

// A sale and a purchase open at once are autosaved in turn, and the program is killed at a random
// moment, many times: both are offered back, each to a screen of its own type, whole.
TEST_F(LostBillCrashTest, TwoOpenBillsKilledAtOnceAreBothOfferedBack)
{
    constexpr int kMinRuns = 50;
    constexpr int kMaxRuns = 200;
    constexpr auto kBudget = std::chrono::seconds(20);
    constexpr int kMaxDelayUs = 5000;
    const quint32 seed = QRandomGenerator::global()->generate();
    SCOPED_TRACE("seed " + std::to_string(seed));
    QRandomGenerator rng(seed);

    int runs = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int run = 0; goOn(run, kMinRuns, kMaxRuns, start, kBudget); ++run) {
        runs = run + 1;
        SCOPED_TRACE("run " + std::to_string(run));
        const qint64 child = children.command("two " + QByteArray::number(run));
        ASSERT_NE(child, 0);
        const auto first = children.until("both ", [](const QByteArray &l) { return l.startsWith("store "); });
        ASSERT_TRUE(first);
        qint64 last = first->mid(5).toLongLong();
        std::this_thread::sleep_for(std::chrono::microseconds(rng.bounded(kMaxDelayUs)));
        ASSERT_TRUE(children.kill(child, [&last](const QByteArray &l) {
            if (l.startsWith("both "))
                last = l.mid(5).toLongLong();
        }));

        // Each is the last one written or the one being written when the kill came.
        for (const auto &[type, name] : {std::pair{4, "sale"}, std::pair{1, "purchase"}}) {
            SCOPED_TRACE(name);
            const QStringList kept = offered(type);
            ASSERT_EQ(kept.size(), 1) << kept.join(u',').toStdString();
            const QString expected = QStringLiteral("%1 %2/").arg(QLatin1String(name)).arg(run);
            ASSERT_TRUE(kept[0] == expected + QString::number(last) || kept[0] == expected + QString::number(last + 1))
                << kept[0].toStdString() << " after " << last;
        }
        Prefs::getInstance().remove(QStringLiteral("billLostCache"));
    }
    std::printf("[ info     ] %d kills, both bills offered back every time\n", runs);
}
