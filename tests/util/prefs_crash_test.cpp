#include "model/bill/bm.h"
#include "model/bill/lost_bills.h"
#include "support/bill_cache_writer/bill_cache_children.h"
#include "support/bill_cache_writer/bill_cache_payload.h"
#include "util/fake_keyring.h"
#include "util/prefs.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <chrono>
#include <optional>
#include <thread>

namespace {

QString storeDir() { return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation); }

QString text(const Json &object, const char *key)
{
    const auto it = object.is_object() ? object.find(key) : object.end();
    return it != object.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

// Which cache of the run the store holds, when it is one of the given ones and whole.
std::optional<qint64> wholeCache(const Json &cache, const QString &run, std::initializer_list<qint64> candidates)
{
    const QString comment = text(cache.value("bill", Json()), "comment");
    const Json goods = cache.value("goods", Json());
    for (qint64 k : candidates) {
        if (comment != billCacheComment(run, k))
            continue;
        if (goods.is_array() && goods.size() == 1 && text(goods[0], "comment") == billCachePayload(run, k))
            return k;
    }
    return std::nullopt;
}

} // namespace

// The program is killed at a random moment while it autosaves the lost-bill cache, a few hundred
// times: the cache on disk is always whole, the last one written or the one being written. Each
// kill waits for at least one synced write, which a busy disk can slow down many times over, so
// past the least number of kills the test stops at a time budget rather than at the suite's
// time-out.
TEST(PrefsCrashTest, KilledWhileSavingTheLostBillLeavesTheLastOrTheNewCacheWhole)
{
#ifndef ERP_BILL_CACHE_WRITER
    FAIL() << "the build does not say where bill-cache-writer is";
#else
    constexpr int kMinRuns = 100;
    constexpr int kMaxRuns = 250;
    constexpr auto kBudget = std::chrono::seconds(45);
    // Long enough for a few writes of the cache, so that kills fall in every part of one.
    constexpr int kMaxDelayUs = 15000;
    FakeKeyring keyring;
    keyring.state = FakeKeyring::State::NoService;
    Prefs::resetForTest();
    QDir(storeDir()).removeRecursively();
    const quint32 seed = QRandomGenerator::global()->generate();
    SCOPED_TRACE("seed " + std::to_string(seed));
    QRandomGenerator rng(seed);
    const QByteArray storeFile = QDir(storeDir()).filePath(QStringLiteral("shared_preferences.json")).toUtf8();

    BillCacheChildren helper;
    ASSERT_TRUE(helper.start(QStringLiteral(ERP_BILL_CACHE_WRITER)));

    int newCacheInPlace = 0;
    int runs = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int run = 0; run < kMaxRuns && (run < kMinRuns || std::chrono::steady_clock::now() - start < kBudget);
         ++run) {
        runs = run + 1;
        SCOPED_TRACE("run " + std::to_string(run));
        const QString runName = QString::number(run);
        const qint64 writer = helper.command("run " + runName.toUtf8());
        ASSERT_NE(writer, 0);
        // Started, and its first cache written.
        const auto first = helper.until("done ", [&storeFile](const QByteArray &line) {
            return line == "store " + storeFile;
        });
        ASSERT_TRUE(first);
        qint64 lastDone = first->mid(5).toLongLong();
        std::this_thread::sleep_for(std::chrono::microseconds(rng.bounded(kMaxDelayUs)));
        bool onlyDone = true;
        ASSERT_TRUE(helper.kill(writer, [&](const QByteArray &line) {
            onlyDone = onlyDone && line.startsWith("done ");
            if (line.startsWith("done "))
                lastDone = line.mid(5).toLongLong();
        }));
        ASSERT_TRUE(onlyDone);

        Prefs::resetForTest();
        BM bm;
        bm.typeId = 4;
        bm.readLostCache();
        // The writer's bill is the newest kept one.
        const Json cache = bm.lostCache.isEmpty() ? Json::object() : bm.lostCache.first();
        const auto k = wholeCache(cache, runName, {lastDone, lastDone + 1});
        ASSERT_TRUE(k) << "after cache " << lastDone << " the store holds \""
                       << text(cache.value("bill", Json()), "comment").toStdString() << "\"";
        if (*k != lastDone)
            ++newCacheInPlace;
        // Each run starts from an empty cache, so that every write is as long as the first.
        bm.discardLostCache(LostBills::keyOf(cache));
        // The store never found the file damaged.
        ASSERT_EQ(QDir(storeDir()).entryList({QStringLiteral("shared_preferences.json.damaged-*")}, QDir::Files),
                  QStringList());
    }
    // Only said, not checked: how often the kill fell after a write was in place but before the
    // writer said so.
    std::printf("[ info     ] %d of %d kills found the new cache already in place\n", newCacheInPlace, runs);
    Prefs::resetForTest();
    QDir(storeDir()).removeRecursively();
#endif
}
