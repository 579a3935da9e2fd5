#pragma once

#include "platform/secret_store.h"
#include "util/json.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

// The one key-value preferences store of the program: one JSON file in the application-support
// folder. Reads are immediate and never fail (a missing or mistyped value gives the stated
// default); writes update memory at once and replace the file atomically, so a crash or a full
// disk leaves the previous file whole. Remembered credentials are sealed for the current
// operating-system user before they reach the file; callers see plain values.
class Prefs
{
public:
    // Opens the store once (repairing a damaged file) and loads the credential key without
    // blocking the event loop. Start-up awaits this before anything reads a preference.
    static QCoro::Task<Prefs *> open();
    // The single instance. Before open() has run, opens the store here, waiting for the key.
    static Prefs &getInstance();
    // Drops the instance so the next open reads the file again (tests only).
    static void resetForTest();
    // How long the keyring may take to answer when the store opens.
    static void setKeyringTimeout(std::chrono::milliseconds timeout);

    // Keys whose values are remembered credentials and are kept only sealed.
    static bool isProtectedKey(const QString &key);

    bool isOpen() const { return m_open; }
    QString filePath() const { return m_path; }
    // Where the credential key lives when no keyring answers.
    QString keyFilePath() const;

    // A write answers whether the store took the value; a closed store takes nothing.
    bool putString(const QString &key, const QString &value);
    bool putInt(const QString &key, qint64 value);
    // Not a number and the infinities have no JSON form and are refused.
    bool putDouble(const QString &key, double value);
    bool putBool(const QString &key, bool value);
    bool putStringList(const QString &key, const QStringList &value);
    bool putObject(const QString &key, const Json &value);
    bool putObjectList(const QString &key, const QList<Json> &value);
    bool remove(const QString &key);

    std::optional<QString> getString(const QString &key) const;
    std::optional<qint64> getInt(const QString &key) const;
    double getDouble(const QString &key, double def) const;
    bool getBool(const QString &key, bool defValue = false) const;
    QStringList getStringList(const QString &key) const;
    std::optional<Json> getObject(const QString &key) const;
    template <class T>
    std::optional<T> getObj(const QString &key, const std::function<std::optional<T>(const Json &)> &conv) const
    {
        auto o = getObject(key);
        if (!o)
            return std::nullopt;
        return conv(*o);
    }
    std::optional<QList<Json>> getObjectList(const QString &key) const;
    template <class T>
    std::optional<QList<T>> getObjList(const QString &key, const std::function<std::optional<T>(const Json &)> &conv) const
    {
        auto l = getObjectList(key);
        if (!l)
            return std::nullopt;
        QList<T> out;
        for (const auto &o : *l) {
            auto v = conv(o);
            if (!v)
                return std::nullopt;
            out.append(std::move(*v));
        }
        return out;
    }
    // No value when the store is closed.
    std::optional<bool> haveKey(const QString &key) const;

    // Moves item (an object with an "id") to the front of list, at most 9 items, and stores it.
    void saveRecentObject(const Json &item, QList<Json> &list, const QString &key);
    // The same for the home search's recent hits, at most 20, under "searchHomeItem".
    void saveRecentMap(const Json &item, QList<Json> &list);
    void clearRecentObject(const QString &key);

private:
    Prefs() = default;
    void openFile();
    bool load();
    void unsealLoaded();
    bool put(const QString &key, Json value);
    bool save();
    const Json *find(const QString &key) const;

    bool m_open = false;
    QString m_path;
    // Plain values of every key, credentials included, as readers see them.
    Json m_values = Json::object();
    // The sealed file form of each credential, made when it is written (or read from the file).
    QHash<QString, std::string> m_sealed;
    SecretStore m_secrets;
};
