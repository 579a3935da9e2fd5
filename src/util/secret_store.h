#pragma once

#include "util/result.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <optional>

// The user's keyring as the secret store sees it: one entry holding the credential key. The real
// one talks to the operating system and lives with the platform backends; tests put in their own.
class Keyring
{
public:
    // Bytes of the credential key; an entry of any other length is no key.
    static constexpr int kKeySize = 32;

    enum class Answer
    {
        Key,
        // The keyring answered and holds no usable key.
        NoEntry,
        // There is no keyring service to ask.
        NoService,
        // Not answered in time (a locked keyring waits for the user) or access refused: whether it
        // holds a key is unknown.
        NoAnswer,
    };
    struct Read
    {
        Answer answer = Answer::NoAnswer;
        QByteArray key;
    };

    virtual ~Keyring() = default;
    virtual QCoro::Task<Read> read(std::chrono::milliseconds timeout) = 0;
    // Whether the key was stored within the time.
    virtual QCoro::Task<bool> write(QByteArray key, std::chrono::milliseconds timeout) = 0;

    // The one the secret store asks: the test keyring while one is set, else the system's.
    static Keyring &instance();
    // The operating system's keyring; defined by the platform layer (platform/system_keyring.cpp).
    static Keyring &system();
    // Tests only: ask this keyring (not owned) until called again with nullptr.
    static void setForTest(Keyring *keyring);
};

// Holds the keys that seal remembered credentials (tokens, remembered passwords) for the current
// operating-system user, and seals and opens values with them (AES-256-GCM).
//
// A key lives in the user's keyring when a keyring service answers, otherwise in a random key
// file of mode 0600 (owner only) at the given path. Both may exist: values are sealed with one
// key (the keyring's when it answered) and each sealed value names the key that opens it, so a
// value sealed under a key that is not at hand this run stays sealed rather than lost. The keys
// are loaded once, so sealing and opening later are immediate.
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

    // Loads the keys. The keyring is asked first and given probeTimeout to answer; the key file
    // is read as well. A key is made only when none is found and the keyring has answered that it
    // holds none or that there is no keyring: a keyring that did not answer may hold the key of
    // the values already sealed, so then the store goes without a key for this run.
    static QCoro::Task<SecretStore> open(QString keyFilePath, std::chrono::milliseconds probeTimeout);

    bool hasKey() const { return !m_keys.isEmpty(); }
    // Where the sealing key came from.
    Backend backend() const { return m_backend; }

    // Seals plain with the sealing key and a fresh nonce, naming the key. context binds the
    // sealed value to its use (the preference key), so a sealed value moved to another key does
    // not open.
    Result<QByteArray> seal(const QByteArray &plain, const QByteArray &context) const;
    // The plain value, or nothing when the key it names is not held, the value was altered or is
    // malformed. A value sealed before keys were named is tried with every key held.
    std::optional<QByteArray> unseal(const QByteArray &sealed, const QByteArray &context) const;

private:
    struct HeldKey
    {
        QByteArray key;
        QByteArray id;
    };
    static HeldKey hold(const QByteArray &key);

    // The sealing key first.
    QList<HeldKey> m_keys;
    Backend m_backend = Backend::None;
};
