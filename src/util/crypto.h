#pragma once

#include "util/result.h"

#include <QByteArray>
#include <QString>

// Digest and cipher helpers of the program: MD5 for the request signature, AES-128-CBC with
// PKCS7 padding for the account codes and passwords the login requests carry.

// MD5 of the text's UTF-8 bytes as 32 lower-case hexadecimal digits.
QString generateMd5(const QString &text);

// AES-128-CBC/PKCS7. key and iv must be 16 bytes each.
[[nodiscard]] Result<QByteArray> aesCbcEncrypt(const QByteArray &plain, const QByteArray &key, const QByteArray &iv);
[[nodiscard]] Result<QByteArray> aesCbcDecrypt(const QByteArray &cipher, const QByteArray &key, const QByteArray &iv);

// The text's UTF-8 bytes encrypted with the given key and IV, as standard Base64 with padding.
[[nodiscard]] Result<QString> encryptStr(const QString &text, const QByteArray &key, const QByteArray &iv);
