#include "util/secret_store.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

namespace {
constexpr int kKeySize = Keyring::kKeySize;
constexpr int kNonceSize = 12;
constexpr int kTagSize = 16;
constexpr int kKeyIdSize = 4;
// 1: format, nonce, cipher text, tag. 2: format, key id, nonce, cipher text, tag; the format and
// key id are bound to the value with the context.
constexpr char kFormatUntagged = 0x01;
constexpr char kFormatTagged = 0x02;

Keyring *&keyringForTest()
{
    static Keyring *k = nullptr;
    return k;
}

QByteArray randomBytes(int n)
{
    QByteArray out(n, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char *>(out.data()), n) != 1)
        return {};
    return out;
}

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

struct KeyFileRead
{
    std::optional<QByteArray> key;
    // The file is there but could not be read: it may hold the key, so it is not replaced.
    bool unreadable = false;
};

KeyFileRead readKeyFile(const QString &path)
{
    QFile f(path);
    if (!f.exists())
        return {};
    if (!f.open(QIODevice::ReadOnly))
        return {std::nullopt, true};
    const QByteArray key = f.read(kKeySize + 1);
    if (f.error() != QFileDevice::NoError)
        return {std::nullopt, true};
    if (key.size() != kKeySize)
        return {};
    // Someone widened the access: narrow it again before the key is used.
    if ((f.permissions() & ~(kOwnerOnly | QFileDevice::ReadUser | QFileDevice::WriteUser)) != 0)
        f.setPermissions(kOwnerOnly);
    return {key, false};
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
    QFile f(path);
    // Created with owner-only access from the first byte.
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly, kOwnerOnly))
        return {};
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

// Cipher text followed by the tag.
std::optional<QByteArray> gcmSeal(const QByteArray &key, const QByteArray &nonce, const QByteArray &aad,
                                  const QByteArray &plain)
{
    CipherCtx ctx(EVP_CIPHER_CTX_new());
    QByteArray cipher(plain.size() + kTagSize, Qt::Uninitialized);
    int len = 0;
    int total = 0;
    bool ok = ctx && EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1
              && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) == 1
              && EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, bytes(key), bytes(nonce)) == 1
              && EVP_EncryptUpdate(ctx.get(), nullptr, &len, bytes(aad), int(aad.size())) == 1
              && EVP_EncryptUpdate(ctx.get(), bytes(cipher), &len, bytes(plain), int(plain.size())) == 1;
    total = len;
    ok = ok && EVP_EncryptFinal_ex(ctx.get(), bytes(cipher) + total, &len) == 1;
    total += len;
    ok = ok && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagSize, bytes(cipher) + total) == 1;
    if (!ok)
        return std::nullopt;
    cipher.truncate(total + kTagSize);
    return cipher;
}

// sealedBody is the cipher text followed by the tag.
std::optional<QByteArray> gcmOpen(const QByteArray &key, const QByteArray &nonce, const QByteArray &aad,
                                  const QByteArray &sealedBody)
{
    const QByteArray body = sealedBody.left(sealedBody.size() - kTagSize);
    QByteArray tag = sealedBody.right(kTagSize);
    CipherCtx ctx(EVP_CIPHER_CTX_new());
    QByteArray plain(body.size(), Qt::Uninitialized);
    int len = 0;
    int total = 0;
    bool ok = ctx && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1
              && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) == 1
              && EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, bytes(key), bytes(nonce)) == 1
              && EVP_DecryptUpdate(ctx.get(), nullptr, &len, bytes(aad), int(aad.size())) == 1
              && EVP_DecryptUpdate(ctx.get(), bytes(plain), &len, bytes(body), int(body.size())) == 1;
    total = len;
    ok = ok && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagSize, bytes(tag)) == 1
         && EVP_DecryptFinal_ex(ctx.get(), bytes(plain) + total, &len) == 1;
    if (!ok) {
        OPENSSL_cleanse(plain.data(), size_t(plain.size()));
        return std::nullopt;
    }
    plain.truncate(total + len);
    return plain;
}
} // namespace

Keyring &Keyring::instance()
{
    return keyringForTest() ? *keyringForTest() : Keyring::system();
}

void Keyring::setForTest(Keyring *keyring) { keyringForTest() = keyring; }

SecretStore::~SecretStore()
{
    for (HeldKey &k : m_keys)
        OPENSSL_cleanse(k.key.data(), size_t(k.key.size()));
}

SecretStore::HeldKey SecretStore::hold(const QByteArray &key)
{
    // A short name of the key, not the key: a hash prefix says nothing a guess could use.
    const QByteArray digest =
        QCryptographicHash::hash(QByteArrayLiteral("erp credential key id:") + key, QCryptographicHash::Sha256);
    const QByteArray id = digest.left(kKeyIdSize);
    return HeldKey{key, id};
}

QCoro::Task<SecretStore> SecretStore::open(QString keyFilePath, std::chrono::milliseconds probeTimeout)
{
    const Keyring::Read ring = co_await Keyring::instance().read(probeTimeout);
    // A key file left by a run without keyring keeps its values readable, beside the keyring's.
    const KeyFileRead file = readKeyFile(keyFilePath);
    SecretStore store;
    if (ring.answer == Keyring::Answer::Key) {
        store.m_keys.append(hold(ring.key));
        store.m_backend = Backend::Keyring;
        if (file.key && *file.key != ring.key)
            store.m_keys.append(hold(*file.key));
        co_return store;
    }
    if (file.key) {
        store.m_keys.append(hold(*file.key));
        store.m_backend = Backend::KeyFile;
        co_return store;
    }
    // A keyring that did not answer may hold the key of the values already sealed: a new key now
    // would seal new values under a key that later runs might not load.
    if (ring.answer == Keyring::Answer::NoAnswer)
        co_return store;
    if (ring.answer == Keyring::Answer::NoEntry) {
        const QByteArray key = randomBytes(kKeySize);
        if (!key.isEmpty() && co_await Keyring::instance().write(key, probeTimeout)) {
            store.m_keys.append(hold(key));
            store.m_backend = Backend::Keyring;
            co_return store;
        }
    }
    if (file.unreadable)
        co_return store;
    const QByteArray key = makeKeyFile(keyFilePath);
    if (key.isEmpty())
        co_return store;
    store.m_keys.append(hold(key));
    store.m_backend = Backend::KeyFile;
    co_return store;
}

Result<QByteArray> SecretStore::seal(const QByteArray &plain, const QByteArray &context) const
{
    if (!hasKey())
        return makeError(QStringLiteral("no key to seal with"));
    const QByteArray nonce = randomBytes(kNonceSize);
    if (nonce.isEmpty())
        return makeError(QStringLiteral("no random nonce"));
    const HeldKey &k = m_keys.first();
    const QByteArray header = QByteArray(1, kFormatTagged) + k.id;
    const auto cipher = gcmSeal(k.key, nonce, header + context, plain);
    if (!cipher)
        return makeError(QStringLiteral("sealing failed"));
    return header + nonce + *cipher;
}

std::optional<QByteArray> SecretStore::unseal(const QByteArray &sealed, const QByteArray &context) const
{
    if (!hasKey() || sealed.isEmpty())
        return std::nullopt;
    if (sealed.at(0) == kFormatUntagged) {
        if (sealed.size() < 1 + kNonceSize + kTagSize)
            return std::nullopt;
        const QByteArray nonce = sealed.mid(1, kNonceSize);
        const QByteArray body = sealed.mid(1 + kNonceSize);
        for (const HeldKey &k : m_keys)
            if (auto plain = gcmOpen(k.key, nonce, context, body))
                return plain;
        return std::nullopt;
    }
    constexpr int kHeaderSize = 1 + kKeyIdSize;
    if (sealed.at(0) != kFormatTagged || sealed.size() < kHeaderSize + kNonceSize + kTagSize)
        return std::nullopt;
    const QByteArray header = sealed.left(kHeaderSize);
    const QByteArray id = header.mid(1);
    const QByteArray nonce = sealed.mid(kHeaderSize, kNonceSize);
    const QByteArray body = sealed.mid(kHeaderSize + kNonceSize);
    // Two keys may share a short id; the tag tells which one sealed the value.
    for (const HeldKey &k : m_keys) {
        if (k.id != id)
            continue;
        if (auto plain = gcmOpen(k.key, nonce, header + context, body))
            return plain;
    }
    return std::nullopt;
}
