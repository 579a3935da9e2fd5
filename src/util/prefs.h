#pragma once

#include "util/json.h"
#include "util/secret_store.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

// The one key-value preferences store of the program: one JSON file of mode 0600 (owner only) in
// the application-support folder. Reads are immediate and never fail (a missing or mistyped value
// gives the stated default); writes update memory at once and replace the file atomically, so a
// crash or a full disk leaves the previous file whole. Remembered credentials are sealed for the
// current operating-system user before they reach the file; callers see plain values.
//
// A damaged file (not JSON, not an object, nesting deeper than kMaxJsonDepth) is renamed aside to
// "<name>.damaged-<yyyyMMdd-HHmmss-zzz>", the newest three such files kept, and the store starts
// empty. A file that is there but cannot be read (no permission, an I/O error) is left as it is:
// the store then runs on defaults and keeps this run's writes in memory only.
//
// Either is told to the user once per opening of the store, through the notice handler (a file set
// aside at opening waits for the handler): settings and unsaved bills that do not reach the disk
// must not go unnoticed.
class Prefs
{
public:
    // Opens the store once (setting a damaged file aside) and loads the credential keys without
    // blocking the event loop. Start-up awaits this before anything reads a preference.
    static QCoro::Task<Prefs *> open();
    // The single instance. Before open() has run, opens the store here, waiting for the key.
    static Prefs &getInstance();
    // Drops the instance so the next open reads the file again (tests only).
    static void resetForTest();
    // How long the keyring may take to answer when the store opens.
    static void setKeyringTimeout(std::chrono::milliseconds timeout);
    // Who tells the user that writes do not reach the file, or that a damaged file was set aside
    // (the message, translated). Called from the event loop, never inside a write; a notice that
    // came before a handler was set is handed to it when it is set. An empty handler keeps them.
    static void setNoticeHandler(std::function<void(const QString &message)> handler);

    // Keys whose values are remembered credentials and are kept only sealed.
    static bool isProtectedKey(const QString &key);

    // The store answers reads and takes writes, at least for this run. False only when there is
    // no folder for the file: then writes take nothing.
    bool isOpen() const { return m_open; }
    // Writes reach the file. False while a file that could not be read (or a damaged one that
    // could not be moved aside) stands in its place, which the store never overwrites.
    bool isWritable() const { return m_writable; }
    QString filePath() const { return m_path; }
    // Where the credential key lives when no keyring answers.
    QString keyFilePath() const;

    // A write answers whether the value reached the file. An open store keeps it for this run
    // even when the file could not be written, except a credential that could not be sealed
    // (no key): that is never kept. A closed store takes nothing.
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
    enum class Loaded { Values, Damaged, Unreadable };
    void openFile();
    Loaded load();
    // Where the damaged file went; none when it could not be moved.
    std::optional<QString> setAside();
    void unsealLoaded();
    bool put(const QString &key, Json value);
    bool save();
    // save(), telling the user once when the file could not be written.
    bool saveOrTell();
    enum class Notice { WritesFail, SetAside };
    void tell(Notice notice, const QString &path);
    const Json *find(const QString &key) const;

    bool m_open = false;
    bool m_writable = false;
    bool m_writeFailureTold = false;
    QString m_path;
    // Plain values of every key, credentials included, as readers see them.
    Json m_values = Json::object();
    // The sealed file form of each credential, made when it is written or read from the file.
    // One that cannot be opened this run (its key is not at hand, or it was altered) is kept as it
    // is and reads as absent until it is written again or removed.
    QHash<QString, std::string> m_sealed;
    SecretStore m_secrets;
};
