#include "util/prefs.h"

#include "util/json_text.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

#include <memory>

namespace {
std::unique_ptr<Prefs> &instanceSlot()
{
    static std::unique_ptr<Prefs> p;
    return p;
}
const char *kFileName = "shared_preferences.json";

void saveRecent(Prefs &prefs, const Json &item, QList<Json> &list, const QString &key, int limit)
{
    for (int i = 0; i < list.size(); ++i) {
        if (list[i].is_object() && item.is_object() && list[i].value("id", Json()) == item.value("id", Json())) {
            list.removeAt(i);
            break;
        }
    }
    list.prepend(item);
    if (list.size() > limit)
        list.removeLast();
    prefs.putObjectList(key, list);
}
} // namespace

Prefs &Prefs::getInstance()
{
    auto &slot = instanceSlot();
    if (!slot) {
        slot.reset(new Prefs());
        slot->init();
    }
    return *slot;
}

void Prefs::resetForTest() { instanceSlot().reset(); }

void Prefs::init()
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (dir.isEmpty() || !QDir().mkpath(dir))
        return;
    m_path = dir + QLatin1Char('/') + QLatin1String(kFileName);
    if (load()) {
        m_open = true;
        return;
    }
    // A damaged store is deleted and started afresh.
    if (QFile::exists(m_path) && QFile::remove(m_path) && load())
        m_open = true;
}

bool Prefs::load()
{
    m_values = Json::object();
    QFile f(m_path);
    if (!f.exists())
        return true;
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = f.readAll();
    Json v = Json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (v.is_discarded() || !v.is_object())
        return false;
    m_values = std::move(v);
    return true;
}

bool Prefs::save()
{
    QSaveFile f(m_path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    const std::string text = writeJsonText(m_values);
    if (f.write(text.data(), qint64(text.size())) != qint64(text.size())) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

bool Prefs::put(const QString &key, Json value)
{
    if (!m_open)
        return false;
    m_values[key.toStdString()] = std::move(value);
    return save();
}

const Json *Prefs::find(const QString &key) const
{
    if (!m_open)
        return nullptr;
    auto it = m_values.find(key.toStdString());
    return it == m_values.end() ? nullptr : &*it;
}

bool Prefs::putString(const QString &key, const QString &value) { return put(key, value.toStdString()); }
bool Prefs::putInt(const QString &key, qint64 value) { return put(key, value); }
bool Prefs::putDouble(const QString &key, double value) { return put(key, value); }
bool Prefs::putBool(const QString &key, bool value) { return put(key, value); }

bool Prefs::putStringList(const QString &key, const QStringList &value)
{
    Json a = Json::array();
    for (const auto &s : value)
        a.push_back(s.toStdString());
    return put(key, std::move(a));
}

bool Prefs::putObject(const QString &key, const Json &value) { return put(key, writeJsonText(value)); }

bool Prefs::putObjectList(const QString &key, const QList<Json> &value)
{
    Json a = Json::array();
    for (const auto &o : value)
        a.push_back(writeJsonText(o));
    return put(key, std::move(a));
}

bool Prefs::remove(const QString &key)
{
    if (!m_open)
        return false;
    m_values.erase(key.toStdString());
    return save();
}

std::optional<QString> Prefs::getString(const QString &key) const
{
    const Json *v = find(key);
    if (!v || !v->is_string())
        return std::nullopt;
    return QString::fromStdString(v->get<std::string>());
}

std::optional<qint64> Prefs::getInt(const QString &key) const
{
    const Json *v = find(key);
    if (!v || !v->is_number_integer())
        return std::nullopt;
    return v->get<qint64>();
}

double Prefs::getDouble(const QString &key, double def) const
{
    const Json *v = find(key);
    if (!v)
        return def;
    return v->is_number_float() ? v->get<double>() : 0.0;
}

bool Prefs::getBool(const QString &key, bool defValue) const
{
    const Json *v = find(key);
    if (!v)
        return defValue;
    return v->is_boolean() ? v->get<bool>() : false;
}

QStringList Prefs::getStringList(const QString &key) const
{
    const Json *v = find(key);
    QStringList out;
    if (!v || !v->is_array())
        return out;
    for (const auto &e : *v) {
        if (!e.is_string())
            return {};
        out.append(QString::fromStdString(e.get<std::string>()));
    }
    return out;
}

std::optional<Json> Prefs::getObject(const QString &key) const
{
    auto s = getString(key);
    if (!s || s->isEmpty())
        return std::nullopt;
    const QByteArray b = s->toUtf8();
    Json v = Json::parse(b.begin(), b.end(), nullptr, false);
    if (v.is_discarded() || !v.is_object())
        return std::nullopt;
    return v;
}

std::optional<QList<Json>> Prefs::getObjectList(const QString &key) const
{
    const Json *v = find(key);
    if (!v || !v->is_array())
        return std::nullopt;
    QList<Json> out;
    for (const auto &e : *v) {
        if (!e.is_string())
            return std::nullopt;
        const auto &s = e.get_ref<const std::string &>();
        Json o = Json::parse(s, nullptr, false);
        if (o.is_discarded() || !o.is_object())
            return std::nullopt;
        out.append(std::move(o));
    }
    return out;
}

std::optional<bool> Prefs::haveKey(const QString &key) const
{
    if (!m_open)
        return std::nullopt;
    return find(key) != nullptr;
}

void Prefs::saveRecentObject(const Json &item, QList<Json> &list, const QString &key) { saveRecent(*this, item, list, key, 9); }

void Prefs::saveRecentMap(const Json &item, QList<Json> &list)
{
    saveRecent(*this, item, list, QStringLiteral("searchHomeItem"), 20);
}

void Prefs::clearRecentObject(const QString &key) { putObjectList(key, {}); }
