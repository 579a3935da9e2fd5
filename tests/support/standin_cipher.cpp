/*
 * Undoes the client's enciphering of one JSON value, giving none at the first step that fails.
 */
#include "support/standin_cipher.h"

#include "util/crypto.h"

std::optional<QString> decipherSent(const Json &value, const QByteArray &key, const QByteArray &iv)
{
    if (!value.is_string())
        return std::nullopt;
    // Strict decoding makes a stray character fail here, not vanish before decryption.
    const auto bytes = QByteArray::fromBase64Encoding(QByteArray::fromStdString(value.get<std::string>()),
                                                      QByteArray::AbortOnBase64DecodingErrors);
    if (!bytes)
        return std::nullopt;
    const Result<QByteArray> plain = aesCbcDecrypt(*bytes, key, iv);
    if (!plain.ok())
        return std::nullopt;
    return QString::fromUtf8(*plain);
}
