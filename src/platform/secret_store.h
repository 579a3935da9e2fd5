#pragma once

#include "util/result.h"

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <optional>

// Holds the one key that seals remembered credentials (tokens, remembered passwords) for the
// current operating-system user, and seals and opens values with it (AES-256-GCM).
//
// The key lives in the user's keyring when a keyring service answers; otherwise in a random key
// file of mode 0600 (owner only) at the given path. It is loaded once, so sealing and opening
// later are immediate.
class SecretStore
{
public:
    enum class Backend { None, Keyring, KeyFile };

    // No key: seal fails and unseal gives nothing.
    SecretStore() = default;
    ~SecretStore();
    SecretStore(const SecretStore &) = default;
    SecretStore &operator=(const SecretStore &) = default;
    SecretStore(SecretStore &&) = default;
    SecretStore &operator=(SecretStore &&) = default;

    // Loads (or makes) the key. The keyring is asked first and given probeTimeout to answer; a
    // keyring that does not answer, or has no key while the key file holds one, leaves the key
    // file in charge.
    static QCoro::Task<SecretStore> open(QString keyFilePath, std::chrono::milliseconds probeTimeout);

    bool hasKey() const { return !m_key.isEmpty(); }
    Backend backend() const { return m_backend; }

    // Seals plain with a fresh nonce. context binds the sealed value to its use (the
    // preference key), so a sealed value moved to another key does not open.
    Result<QByteArray> seal(const QByteArray &plain, const QByteArray &context) const;
    // The plain value, or nothing when the key differs, the value was altered or is malformed.
    std::optional<QByteArray> unseal(const QByteArray &sealed, const QByteArray &context) const;

private:
    SecretStore(QByteArray key, Backend backend) : m_key(std::move(key)), m_backend(backend) {}

    QByteArray m_key;
    Backend m_backend = Backend::None;
};
