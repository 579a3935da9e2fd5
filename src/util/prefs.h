#pragma once

#include "util/json.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

// The one key-value preferences store of the program: one JSON file in the application-support
// folder. Reads are immediate and never fail (a missing or mistyped value gives the stated
// default); writes update memory at once and reach the file by an atomic replace.
class Prefs
{
public:
    // The single instance; the first call opens the store (repairing a damaged file).
    static Prefs &getInstance();
    // Drops the instance so the next getInstance opens the store again (tests only).
    static void resetForTest();

    bool isOpen() const { return m_open; }
    QString filePath() const { return m_path; }

    bool putString(const QString &key, const QString &value);
    bool putInt(const QString &key, qint64 value);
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
    std::optional<bool> haveKey(const QString &key) const;

    void saveRecentObject(const Json &item, QList<Json> &list, const QString &key);
    void saveRecentMap(const Json &item, QList<Json> &list);
    void clearRecentObject(const QString &key);

private:
    Prefs() = default;
    void init();
    bool load();
    bool put(const QString &key, Json value);
    bool save();
    const Json *find(const QString &key) const;

    bool m_open = false;
    QString m_path;
    Json m_values = Json::object();
};
