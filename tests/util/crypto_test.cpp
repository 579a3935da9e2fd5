/*
 * Checks the digest and AES helpers against independent results: a known MD5 value, Qt's own hash
 * and the openssl command-line tool. Encrypted text is also decrypted again, and unusable keys or
 * cipher texts must give an error.
 */
#include "util/crypto.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>

TEST(CryptoTest, Md5IsLowerHexOfUtf8)
{
    EXPECT_EQ(generateMd5("abc"), "900150983cd24fb0d6963f7d28e17f72");
    // Non-ASCII text is digested as UTF-8.
    EXPECT_EQ(generateMd5(QString::fromUtf8("栎川")),
              QString::fromLatin1(
                  QCryptographicHash::hash(QByteArray("\xe6\xa0\x8e\xe5\xb7\x9d"), QCryptographicHash::Md5).toHex()));
}

// The cipher text must be what any AES-128-CBC/PKCS7 implementation gives: compare with the
// openssl command-line tool.
TEST(CryptoTest, EncryptStrAgreesWithOpenssl)
{
    const QString openssl = QStandardPaths::findExecutable("openssl");
    if (openssl.isEmpty())
        GTEST_SKIP() << "openssl not installed";
    const QByteArray key = "test-aes-key-016";
    const QByteArray iv = "test-aes-iv-0016";
    // The last text fills one block of 16 bytes exactly. PKCS7 then adds a whole block of padding,
    // so the cipher text has 32 bytes.
    for (const QString &plain : {QString::fromUtf8("13800138000"), QString::fromUtf8("密码 pass\"word\\"),
                                 QString::fromUtf8("exactly16bytes!!")}) {
        QProcess p;
        // openssl takes key and IV as hex digits. -A keeps the base64 on one line, as encryptStr()
        // is expected to give it.
        p.start(openssl, {"enc", "-aes-128-cbc", "-base64", "-A", "-K", QString::fromLatin1(key.toHex()), "-iv",
                          QString::fromLatin1(iv.toHex())});
        p.write(plain.toUtf8());
        // openssl reads its input to the end, so without closing the channel it would wait until
        // the timeout.
        p.closeWriteChannel();
        ASSERT_TRUE(p.waitForFinished(10000));
        const QString expected = QString::fromLatin1(p.readAllStandardOutput()).trimmed();
        auto got = encryptStr(plain, key, iv);
        ASSERT_TRUE(got.ok());
        EXPECT_EQ(*got, expected) << plain.toStdString();
        auto back = aesCbcDecrypt(QByteArray::fromBase64(got->toLatin1()), key, iv);
        ASSERT_TRUE(back.ok());
        EXPECT_EQ(QString::fromUtf8(*back), plain);
    }
}

TEST(CryptoTest, BadKeyOrCipherIsAnError)
{
    EXPECT_FALSE(aesCbcEncrypt("x", "short", "test-aes-iv-0016").ok());
    // The cipher text has 20 bytes, which is no whole number of 16-byte blocks.
    EXPECT_FALSE(aesCbcDecrypt("not a multiple of 16", "test-aes-key-016", "test-aes-iv-0016").ok());
}
