/*
 * Checks that bundle loading finds "assets/..." paths under a replaceable root folder, and that a
 * missing file, bytes that are not UTF-8 and a folder all come back as errors.
 */
#include "util/utils.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <optional>

namespace {
// Result has no empty state, so the task is awaited inside a coroutine of its own.
template <class T> Result<T> wait(QCoro::Task<Result<T>> task)
{
    std::optional<Result<T>> out;
    // waitFor() blocks within the same full expression, so the temporary lambda and the locals it
    // refers to are still alive whenever the coroutine resumes.
    QCoro::waitFor([&]() -> QCoro::Task<void> { out.emplace(co_await std::move(task)); }());
    return std::move(*out);
}
} // namespace

TEST(BundleAssetTest, ReadsAssetPathsUnderTheAssetFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QDir(dir.path()).mkpath("fonts");
    QFile f(dir.filePath("fonts/a.ttf"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The length is needed because the data starts with a zero byte, where a plain C string would
    // end. The byte 0xff never occurs in UTF-8, which makes the JSON read below fail.
    f.write(QByteArray("\x00\x01\xff", 3));
    f.close();
    Utils::setAssetRootForTest(dir.path());

    const auto bytes = wait(Utils::loadBundleFile("assets/fonts/a.ttf"));
    ASSERT_TRUE(bytes.ok());
    EXPECT_EQ(bytes.value(), QByteArray("\x00\x01\xff", 3));
    const auto missing = wait(Utils::loadBundleFile("assets/fonts/b.ttf"));
    EXPECT_FALSE(missing.ok());
    EXPECT_TRUE(missing.error().message.contains("assets/fonts/b.ttf"));
    EXPECT_FALSE(wait(Utils::loadBundleJsonString("assets/fonts/a.ttf")).ok()) << "not UTF-8";
    EXPECT_FALSE(wait(Utils::loadBundleJsonString("assets/fonts")).ok()) << "a folder is no asset";

    Utils::setAssetRootForTest(QString());
    const auto list = wait(Utils::loadBundleJsonString("assets/json/language.json"));
    ASSERT_TRUE(list.ok());
    EXPECT_TRUE(list.value().contains("ไทย"));
}
