// The user's keyring through QtKeychain (the Secret Service on Linux, the credential store on
// Windows), holding the one entry of the credential key.
#include "util/secret_store.h"

#include <QCoreApplication>
#include <QPointer>

#include <qcoro/qcorosignal.h>
#include <qt6keychain/keychain.h>

namespace {
const char *kKeyringEntry = "preferences-key";

QString keyringService()
{
    const QString app = QCoreApplication::applicationName();
    return (app.isEmpty() ? QStringLiteral("erp-desktop") : app) + QStringLiteral(" secrets");
}

class QtKeychainKeyring : public Keyring
{
public:
    QCoro::Task<Read> read(std::chrono::milliseconds timeout) override
    {
        auto *job = new QKeychain::ReadPasswordJob(keyringService());
        job->setAutoDelete(true);
        job->setInsecureFallback(false);
        job->setKey(QString::fromLatin1(kKeyringEntry));
        QPointer<QKeychain::ReadPasswordJob> guard(job);
        job->start();
        const auto done = co_await qCoro(job, &QKeychain::Job::finished, timeout);
        if (!done || !guard)
            co_return Read{};
        switch (job->error()) {
        case QKeychain::NoError: {
            const QByteArray key = job->binaryData();
            if (key.size() == Keyring::kKeySize)
                co_return Read{Answer::Key, key};
            // A malformed entry is treated as absent; a new key replaces it.
            co_return Read{Answer::NoEntry, {}};
        }
        case QKeychain::EntryNotFound:
            co_return Read{Answer::NoEntry, {}};
        case QKeychain::AccessDenied:
        case QKeychain::AccessDeniedByUser:
            co_return Read{};
        default:
            // Without a session bus QtKeychain answers with its catch-all error at once.
            co_return Read{Answer::NoService, {}};
        }
    }

    QCoro::Task<bool> write(QByteArray key, std::chrono::milliseconds timeout) override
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
};
} // namespace

Keyring &Keyring::system()
{
    static QtKeychainKeyring real;
    return real;
}
