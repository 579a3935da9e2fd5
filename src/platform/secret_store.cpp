/*
 * Seals and unseals byte strings with AES-256-GCM under one 32-byte key. The key comes from
 * open(), which tries the system keyring, then an existing key file, then a new key stored in the
 * keyring if that answered without a usable entry, and last a new key file. When all of these
 * fail, open() gives a store without a key. A sealed value is a format byte, the nonce, the
 * ciphertext and the tag, in that order, and unseal() opens it only under the same key and
 * context.
 */
#include "platform/secret_store.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QDir>

#include <qcoro/qcorosignal.h>
#include <qt6keychain/keychain.h>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

namespace {
constexpr int kKeySize = 32;
constexpr int kNonceSize = 12;
constexpr int kTagSize = 16;
// Leads each sealed value; unseal() turns away a value that starts with another byte.
constexpr char kFormat = 0x01;
const char *kKeyringEntry = "preferences-key";

// The application name is part of where the entry is kept, so under a changed name an existing key
// is no longer found.
QString keyringService()
{
    const QString app = QCoreApplication::applicationName();
    return (app.isEmpty() ? QStringLiteral("erp-desktop") : app) + QStringLiteral(" secrets");
}

// NoEntry and Unavailable are kept apart because open() writes a new key only after NoEntry. A
// keyring that reports an error or answers too late may still hold a key, which must not be
// replaced.
enum class KeyringAnswer { Key, NoEntry, Unavailable };

struct KeyringRead
{
    KeyringAnswer answer = KeyringAnswer::Unavailable;
    QByteArray key;
};

QCoro::Task<KeyringRead> readKeyring(std::chrono::milliseconds timeout)
{
    auto *job = new QKeychain::ReadPasswordJob(keyringService());
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(QString::fromLatin1(kKeyringEntry));
    // The job deletes itself once it is done, so the guard shows whether it still exists before
    // its result is read.
    QPointer<QKeychain::ReadPasswordJob> guard(job);
    job->start();
    const auto done = co_await qCoro(job, &QKeychain::Job::finished, timeout);
    // No answer in time and a job already gone both count as Unavailable, the default answer.
    if (!done || !guard)
        co_return KeyringRead{};
    switch (job->error()) {
    case QKeychain::NoError: {
        const QByteArray key = job->binaryData();
        if (key.size() == kKeySize)
            co_return KeyringRead{KeyringAnswer::Key, key};
        // A malformed entry is treated as absent; a new key replaces it.
        co_return KeyringRead{KeyringAnswer::NoEntry, {}};
    }
    case QKeychain::EntryNotFound:
        co_return KeyringRead{KeyringAnswer::NoEntry, {}};
    default:
        co_return KeyringRead{};
    }
}

QCoro::Task<bool> writeKeyring(const QByteArray &key, std::chrono::milliseconds timeout)
{
    auto *job = new QKeychain::WritePasswordJob(keyringService());
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(QString::fromLatin1(kKeyringEntry));
    job->setBinaryData(key);
    QPointer<QKeychain::WritePasswordJob> guard(job);
    job->start();
    const auto done = co_await qCoro(job, &QKeychain::Job::finished, timeout);
    co_return done && guard && job->error() == QKeychain::NoError;
}

// Empty when the generator fails, so callers test isEmpty() before using the result; the
// uninitialized buffer is not handed out.
QByteArray randomBytes(int n)
{
    QByteArray out(n, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char *>(out.data()), n) != 1)
        return {};
    return out;
}

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

std::optional<QByteArray> readKeyFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    // One byte more than a key is asked for, so a longer file yields 33 bytes and is rejected
    // instead of being cut to something that looks like a key.
    const QByteArray key = f.read(kKeySize + 1);
    if (key.size() != kKeySize)
        return std::nullopt;
    // Someone widened the access: narrow it again before the key is used.
    if ((f.permissions() & ~(kOwnerOnly | QFileDevice::ReadUser | QFileDevice::WriteUser)) != 0)
        f.setPermissions(kOwnerOnly);
    return key;
}

QByteArray makeKeyFile(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    // A damaged key file is replaced; whatever it sealed cannot be opened anyway.
    if (QFile::exists(path) && !QFile::remove(path))
        return {};
    const QByteArray key = randomBytes(kKeySize);
    if (key.isEmpty())
        return {};
    // NewOnly makes the open fail if a file has appeared at the path since the removal above, so
    // that file is not overwritten.
    QFile f(path);
    // Created with owner-only access from the first byte.
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly, kOwnerOnly))
        return {};
    // A part-written file is removed, so that no shortened key stays behind.
    if (f.write(key) != kKeySize || !f.flush()) {
        f.close();
        QFile::remove(path);
        return {};
    }
    return key;
}

struct CtxDeleter
{
    void operator()(EVP_CIPHER_CTX *c) const { EVP_CIPHER_CTX_free(c); }
};
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, CtxDeleter>;

unsigned char *bytes(QByteArray &b) { return reinterpret_cast<unsigned char *>(b.data()); }
const unsigned char *bytes(const QByteArray &b) { return reinterpret_cast<const unsigned char *>(b.constData()); }
} // namespace

SecretStore::~SecretStore()
{
    if (!m_key.isEmpty())
        OPENSSL_cleanse(m_key.data(), size_t(m_key.size()));
}

QCoro::Task<SecretStore> SecretStore::open(QString keyFilePath, std::chrono::milliseconds probeTimeout)
{
    const KeyringRead ring = co_await readKeyring(probeTimeout);
    if (ring.answer == KeyringAnswer::Key)
        co_return SecretStore(ring.key, Backend::Keyring);

    // A key file left by a run without keyring keeps its values readable.
    if (auto fileKey = readKeyFile(keyFilePath))
        co_return SecretStore(*fileKey, Backend::KeyFile);

    // The new key is used only once the keyring has confirmed storing it; otherwise nothing sealed
    // with it could be opened in a later run.
    if (ring.answer == KeyringAnswer::NoEntry) {
        const QByteArray key = randomBytes(kKeySize);
        if (!key.isEmpty() && co_await writeKeyring(key, probeTimeout))
            co_return SecretStore(key, Backend::Keyring);
    }
    // Reached when the keyring is unavailable or did not confirm the write. The file gets a fresh
    // key, not the one offered to the keyring.
    const QByteArray key = makeKeyFile(keyFilePath);
    if (key.isEmpty())
        co_return SecretStore();
    co_return SecretStore(key, Backend::KeyFile);
}

Result<QByteArray> SecretStore::seal(const QByteArray &plain, const QByteArray &context) const
{
    if (!hasKey())
        return makeError(QStringLiteral("no key to seal with"));
    // Fresh for each call: GCM loses its protection when a nonce repeats under the same key. The
    // nonce is not secret and travels with the result.
    const QByteArray nonce = randomBytes(kNonceSize);
    if (nonce.isEmpty())
        return makeError(QStringLiteral("no random nonce"));
    CipherCtx ctx(EVP_CIPHER_CTX_new());
    // GCM ciphertext is as long as its plain text; the 16 extra bytes take the tag.
    QByteArray cipher(plain.size() + kTagSize, Qt::Uninitialized);
    int len = 0;
    int total = 0;
    // The order is fixed: cipher, nonce length, key and nonce, context, text. The update without
    // an output buffer feeds in the context, which the tag then covers but the result does not
    // contain, so the caller must supply it again to unseal().
    bool ok = ctx && EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1
              && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) == 1
              && EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, bytes(m_key), bytes(nonce)) == 1
              && EVP_EncryptUpdate(ctx.get(), nullptr, &len, bytes(context), int(context.size())) == 1
              && EVP_EncryptUpdate(ctx.get(), bytes(cipher), &len, bytes(plain), int(plain.size())) == 1;
    total = len;
    ok = ok && EVP_EncryptFinal_ex(ctx.get(), bytes(cipher) + total, &len) == 1;
    total += len;
    ok = ok && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagSize, bytes(cipher) + total) == 1;
    if (!ok)
        return makeError(QStringLiteral("sealing failed"));
    cipher.truncate(total + kTagSize);
    // A text of 5 bytes gives 1 + 12 + 5 + 16 = 34 bytes.
    return QByteArray(1, kFormat) + nonce + cipher;
}

std::optional<QByteArray> SecretStore::unseal(const QByteArray &sealed, const QByteArray &context) const
{
    // The shortest acceptable value has 29 bytes, a sealed empty text. The check also keeps the
    // body length below from going negative: 34 sealed bytes leave 34 - 1 - 12 - 16 = 5.
    if (!hasKey() || sealed.size() < 1 + kNonceSize + kTagSize || sealed.at(0) != kFormat)
        return std::nullopt;
    const QByteArray nonce = sealed.mid(1, kNonceSize);
    const QByteArray body = sealed.mid(1 + kNonceSize, sealed.size() - 1 - kNonceSize - kTagSize);
    QByteArray tag = sealed.right(kTagSize);
    CipherCtx ctx(EVP_CIPHER_CTX_new());
    QByteArray plain(body.size(), Qt::Uninitialized);
    int len = 0;
    int total = 0;
    bool ok = ctx && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1
              && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) == 1
              && EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, bytes(m_key), bytes(nonce)) == 1
              && EVP_DecryptUpdate(ctx.get(), nullptr, &len, bytes(context), int(context.size())) == 1
              && EVP_DecryptUpdate(ctx.get(), bytes(plain), &len, bytes(body), int(body.size())) == 1;
    total = len;
    // The tag has to be set before the final call, which compares it. Until that call succeeds,
    // the decrypted bytes are unverified and must not be returned.
    ok = ok && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagSize, bytes(tag)) == 1
         && EVP_DecryptFinal_ex(ctx.get(), bytes(plain) + total, &len) == 1;
    if (!ok) {
        // Unverified text is wiped before its memory is released. A wrong key, a different context
        // and altered bytes all end here, and the caller cannot tell them apart.
        OPENSSL_cleanse(plain.data(), size_t(plain.size()));
        return std::nullopt;
    }
    plain.truncate(total + len);
    return plain;
}
