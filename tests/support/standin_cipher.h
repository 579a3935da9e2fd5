#pragma once

#include "util/json.h"

#include <QByteArray>
#include <QString>

#include <optional>

// A value the client enciphered with the deployment's key and IV (an account code, a password):
// Base64 of AES-CBC. None when the value is no text or does not decipher.
std::optional<QString> decipherSent(const Json &value, const QByteArray &key, const QByteArray &iv);
