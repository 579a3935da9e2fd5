/*
 * Hashes text with MD5 and runs AES-128-CBC through OpenSSL's EVP interface. Encryption and
 * decryption share one routine that differs only in a flag, and encryptStr adds the UTF-8 and
 * Base64 conversions around it. Failures come back as Result errors, and each call has its own
 * cipher context.
 */
#include "util/crypto.h"

#include <QCryptographicHash>

#include <openssl/evp.h>

#include <memory>

QString generateMd5(const QString &text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

namespace {

// Deleter for the context's unique_ptr, so every early return releases it.
struct CtxFree
{
    void operator()(EVP_CIPHER_CTX *c) const { EVP_CIPHER_CTX_free(c); }
};

Result<QByteArray> aesCbc(const QByteArray &in, const QByteArray &key, const QByteArray &iv, bool encrypt)
{
    // OpenSSL gets bare pointers and reads 16 bytes from each, so a shorter array would be read
    // past its end.
    if (key.size() != 16 || iv.size() != 16)
        return makeError(QStringLiteral("AES key and IV must be 16 bytes each"));
    std::unique_ptr<EVP_CIPHER_CTX, CtxFree> ctx(EVP_CIPHER_CTX_new());
    if (!ctx)
        return makeError(QStringLiteral("cipher context unavailable"));
    const auto *k = reinterpret_cast<const unsigned char *>(key.constData());
    const auto *v = reinterpret_cast<const unsigned char *>(iv.constData());
    if (EVP_CipherInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, k, v, encrypt ? 1 : 0) != 1)
        return makeError(QStringLiteral("cipher set-up failed"));
    // Padding adds 1 to 16 bytes: 20 bytes encrypt to 32, and 16 also to 32. One extra block is
    // therefore enough.
    QByteArray out(in.size() + 16, Qt::Uninitialized);
    int n = 0;
    int total = 0;
    auto *o = reinterpret_cast<unsigned char *>(out.data());
    if (EVP_CipherUpdate(ctx.get(), o, &n, reinterpret_cast<const unsigned char *>(in.constData()), int(in.size())) !=
        1)
        return makeError(QStringLiteral("cipher update failed"));
    total = n;
    // The final step writes behind the update's output. When decrypting, it also checks and
    // removes the padding.
    if (EVP_CipherFinal_ex(ctx.get(), o + total, &n) != 1)
        return makeError(encrypt ? QStringLiteral("cipher final step failed") : QStringLiteral("bad padding or key"));
    total += n;
    // Cuts the buffer to the bytes written, dropping its uninitialised tail.
    out.resize(total);
    return out;
}

} // namespace

Result<QByteArray> aesCbcEncrypt(const QByteArray &plain, const QByteArray &key, const QByteArray &iv)
{
    return aesCbc(plain, key, iv, true);
}

Result<QByteArray> aesCbcDecrypt(const QByteArray &cipher, const QByteArray &key, const QByteArray &iv)
{
    return aesCbc(cipher, key, iv, false);
}

Result<QString> encryptStr(const QString &text, const QByteArray &key, const QByteArray &iv)
{
    auto c = aesCbcEncrypt(text.toUtf8(), key, iv);
    if (!c)
        return c.error();
    return QString::fromLatin1(c->toBase64());
}
