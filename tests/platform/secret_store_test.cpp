/*
 * Opens secret stores on key files in temporary directories and checks the sealing round trip, the
 * refusals and the key file itself. Opening the same path again stands for a later run of the
 * program, and another path gives another key. A value that can't be opened comes back as nullopt.
 */
#include "platform/secret_store.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

using namespace std::chrono_literals;

namespace {
SecretStore openAt(const QString &path) { return QCoro::waitFor(SecretStore::open(path, 200ms)); }
} // namespace

TEST(SecretStoreTest, KeyFileIsOwnerOnlyAndKeepsTheKeyAcrossRuns)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("k.key");
    const SecretStore first = openAt(path);
    ASSERT_TRUE(first.hasKey());
    // No keyring answers here (no session bus).
    EXPECT_EQ(first.backend(), SecretStore::Backend::KeyFile);
    struct stat st{};
    ASSERT_EQ(stat(QFile::encodeName(path).constData(), &st), 0);
    // The mask drops the file type bits of st_mode and leaves the permissions: read and write for
    // the owner, nothing for others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    const auto sealed = first.seal("secret text", "ctx");
    ASSERT_TRUE(sealed);
    EXPECT_FALSE(sealed->contains("secret"));
    // A fresh nonce each time.
    EXPECT_NE(*sealed, first.seal("secret text", "ctx").value());
    EXPECT_EQ(openAt(path).unseal(*sealed, "ctx"), QByteArray("secret text"));
}

TEST(SecretStoreTest, SealedValueOpensOnlyWithItsKeyContextAndBytes)
{
    QTemporaryDir dir;
    const SecretStore store = openAt(dir.filePath("a.key"));
    const QByteArray sealed = store.seal("token", "accessToken").value();
    EXPECT_EQ(store.unseal(sealed, "refreshToken"), std::nullopt);
    QByteArray altered = sealed;
    // Flips the lowest bit of the middle byte; one changed bit is enough for a refusal.
    altered[altered.size() / 2] = char(altered[altered.size() / 2] ^ 1);
    EXPECT_EQ(store.unseal(altered, "accessToken"), std::nullopt);
    EXPECT_EQ(store.unseal(sealed.left(10), "accessToken"), std::nullopt);
    EXPECT_EQ(openAt(dir.filePath("b.key")).unseal(sealed, "accessToken"), std::nullopt);
    // An empty text comes back as an empty value, which differs from the nullopt of a refusal.
    EXPECT_EQ(store.unseal(store.seal("", "x").value(), "x"), QByteArray(""));
}

TEST(SecretStoreTest, DamagedKeyFileIsReplacedAndNoKeyRefusesToSeal)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("k.key");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("short");
    // Closing flushes the five bytes to disk, so that the store finds a key file of the wrong
    // length.
    f.close();
    EXPECT_TRUE(openAt(path).hasKey());
    EXPECT_EQ(QFile(path).size(), 32);

    // A store that was not opened holds no key.
    const SecretStore none;
    EXPECT_FALSE(none.seal("x", "c"));
    EXPECT_EQ(none.unseal("x", "c"), std::nullopt);
}
