/*
 * Checks where the store gets its key, from the keyring or from a key file, and that a sealed
 * value opens only with the right key, context and bytes. Each test works in its own temporary
 * folder and opens stores there through one blocking helper. A fake keyring plays the states
 * locked, open and without service; its state and key are set before a store is opened, since
 * opening is when the key is chosen.
 */
#include "util/fake_keyring.h"
#include "util/secret_store.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

using namespace std::chrono_literals;

namespace {
// Waits for the coroutine to finish, so the tests can stay plain functions.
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
    // The mask keeps the permission bits: 0600 is read and write for the owner and nothing for
    // group and others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    const auto sealed = first.seal("secret text", "ctx");
    ASSERT_TRUE(sealed);
    EXPECT_FALSE(sealed->contains("secret"));
    // A fresh nonce each time.
    EXPECT_NE(*sealed, first.seal("secret text", "ctx").value());
    // A second store at the same path has to load the key the first one wrote; a newly made key
    // could not open the value.
    EXPECT_EQ(openAt(path).unseal(*sealed, "ctx"), QByteArray("secret text"));
}

TEST(SecretStoreTest, SealedValueOpensOnlyWithItsKeyContextAndBytes)
{
    QTemporaryDir dir;
    const SecretStore store = openAt(dir.filePath("a.key"));
    const QByteArray sealed = store.seal("token", "accessToken").value();
    EXPECT_EQ(store.unseal(sealed, "refreshToken"), std::nullopt);
    QByteArray altered = sealed;
    // Flips one bit in the middle of the value; the length stays the same, so only a check of the
    // content can notice it.
    altered[altered.size() / 2] = char(altered[altered.size() / 2] ^ 1);
    EXPECT_EQ(store.unseal(altered, "accessToken"), std::nullopt);
    EXPECT_EQ(store.unseal(sealed.left(10), "accessToken"), std::nullopt);
    // Another path gets its own new key, so the same context is not enough.
    EXPECT_EQ(openAt(dir.filePath("b.key")).unseal(sealed, "accessToken"), std::nullopt);
    // An empty text is a valid value: it comes back as an empty QByteArray, which is not the
    // nullopt of a failure.
    EXPECT_EQ(store.unseal(store.seal("", "x").value(), "x"), QByteArray(""));
}

TEST(SecretStoreTest, DamagedKeyFileIsReplacedAndNoKeyRefusesToSeal)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("k.key");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("short");
    f.close();
    EXPECT_TRUE(openAt(path).hasKey());
    // The five bytes written above are no usable key, so open() has put a 32-byte one in their
    // place.
    EXPECT_EQ(QFile(path).size(), 32);

    // A default-constructed store holds no key, so both directions have to fail instead of passing
    // the text through.
    const SecretStore none;
    EXPECT_FALSE(none.seal("x", "c"));
    EXPECT_EQ(none.unseal("x", "c"), std::nullopt);
}

// One start: what the keyring says and what lies at the key file's path, and what the store then
// holds. No key is made unless the keyring said it has none or that there is no keyring.
struct StartCase
{
    const char *name;
    FakeKeyring::State ring;
    bool ringHasKey;
    // Unreadable is made as a directory at the key file's path. File permissions would not do,
    // since they do not stop a test run as root.
    enum class File { None, Key, Unreadable } file;
    bool hasKey;
    SecretStore::Backend backend;
    bool keyFileAfter;
    bool ringKeyAfter;
    friend void PrintTo(const StartCase &c, std::ostream *os) { *os << c.name; }
};

class SecretStoreStartTest : public ::testing::TestWithParam<StartCase>
{
};

TEST_P(SecretStoreStartTest, MakesAKeyOnlyWhenNoneCanExist)
{
    const StartCase &c = GetParam();
    using File = StartCase::File;
    QTemporaryDir dir;
    const QString path = dir.filePath("k.key");
    FakeKeyring keyring;
    keyring.state = c.ring;
    if (c.ringHasKey)
        keyring.key = QByteArray(32, '\x21');
    std::optional<QByteArray> sealedUnderFile;
    if (c.file == File::Key) {
        // The key file is made by the store itself: without a keyring service open() falls back to
        // the file. The row's own state is put back before the open under test.
        keyring.state = FakeKeyring::State::NoService;
        const SecretStore fileStore = openAt(path);
        sealedUnderFile = fileStore.seal("from file", "c").value();
        keyring.state = c.ring;
    } else if (c.file == File::Unreadable) {
        ASSERT_TRUE(QDir().mkpath(path));
    }

    const SecretStore store = openAt(path);
    EXPECT_EQ(store.hasKey(), c.hasKey);
    EXPECT_EQ(store.backend(), c.backend);
    // isFile() is false for a directory, so the unreadable row expects false here, and the next
    // check shows that the directory was left alone.
    EXPECT_EQ(QFileInfo(path).isFile(), c.keyFileAfter);
    if (c.file == File::Unreadable)
        EXPECT_TRUE(QFileInfo(path).isDir());
    EXPECT_EQ(!keyring.key.isEmpty(), c.ringKeyAfter);
    // The key file's values open whichever key seals.
    if (sealedUnderFile)
        EXPECT_EQ(store.unseal(*sealedUnderFile, "c"), QByteArray("from file"));
}

using S = FakeKeyring::State;
using B = SecretStore::Backend;
using F = StartCase::File;
// With an open but empty keyring the file decides: without one a key is made in the keyring, with
// one the file's key goes on sealing and the keyring stays empty. If both hold a key, the
// keyring's seals.
INSTANTIATE_TEST_SUITE_P(
    Table, SecretStoreStartTest,
    ::testing::Values(StartCase{"locked_no_file", S::Locked, false, F::None, false, B::None, false, false},
                      StartCase{"locked_with_file", S::Locked, false, F::Key, true, B::KeyFile, true, false},
                      StartCase{"no_service_no_file", S::NoService, false, F::None, true, B::KeyFile, true, false},
                      StartCase{"no_service_unreadable", S::NoService, false, F::Unreadable, false, B::None, false, false},
                      StartCase{"empty_ring_no_file", S::Open, false, F::None, true, B::Keyring, false, true},
                      StartCase{"empty_ring_with_file", S::Open, false, F::Key, true, B::KeyFile, true, false},
                      StartCase{"ring_key_with_file", S::Open, true, F::Key, true, B::Keyring, true, true},
                      StartCase{"ring_key_no_file", S::Open, true, F::None, true, B::Keyring, false, true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(SecretStoreTest, EachValueOpensOnlyWithTheKeyItNames)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("k.key");
    FakeKeyring keyring;
    keyring.state = FakeKeyring::State::NoService;
    const SecretStore fileOnly = openAt(path);
    keyring.state = FakeKeyring::State::Open;
    keyring.key = QByteArray(32, '\x33');
    const SecretStore both = openAt(path);
    // The store above was opened with the 0x33 key and keeps it, so underRing is sealed with that
    // one and ringOnly, opened with 0x44, cannot read it.
    keyring.key = QByteArray(32, '\x44');
    const SecretStore ringOnly = openAt(dir.filePath("none.key"));

    const QByteArray underRing = both.seal("ring", "c").value();
    const QByteArray underFile = fileOnly.seal("file", "c").value();
    EXPECT_EQ(both.unseal(underFile, "c"), QByteArray("file"));
    EXPECT_EQ(fileOnly.unseal(underRing, "c"), std::nullopt);
    EXPECT_EQ(ringOnly.unseal(underRing, "c"), std::nullopt);
    EXPECT_EQ(ringOnly.unseal(underFile, "c"), std::nullopt);
    // The key's name is bound to the value: another name does not open it.
    QByteArray renamed = underFile;
    renamed[1] = char(renamed[1] ^ 1);
    EXPECT_EQ(both.unseal(renamed, "c"), std::nullopt);
}
