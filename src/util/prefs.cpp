#include "util/prefs.h"

#include "util/json.h"
#include "util/json_depth.h"
#include "util/soft_assert.h"
#include "util/translate.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>

namespace {
std::unique_ptr<Prefs> &instanceSlot()
{
    static std::unique_ptr<Prefs> p;
    return p;
}
std::chrono::milliseconds g_keyringTimeout{1500};

std::function<void(const QString &)> &noticeHandler()
{
    static std::function<void(const QString &)> handler;
    return handler;
}

// A notice is worded when it is shown, in the language in force then: the store opens before the
// language is read from it.
using Worded = std::function<QString()>;
// Notices that came before a handler was set, in order.
QList<Worded> &pendingNotices()
{
    static QList<Worded> notices;
    return notices;
}

// Hands a notice to the handler from the event loop, never inside the write that failed: the
// handler may open a dialog.
void deliver(Worded notice)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || !noticeHandler()) {
        pendingNotices() << std::move(notice);
        return;
    }
    QMetaObject::invokeMethod(
        app,
        [notice = std::move(notice)] {
            if (noticeHandler())
                noticeHandler()(notice());
            else
                pendingNotices() << notice;
        },
        Qt::QueuedConnection);
}

const char *kFileName = "shared_preferences.json";
const char *kKeyFileName = "shared_preferences.key";
const char *kDamagedInfix = ".damaged-";
constexpr int kDamagedKept = 3;
// The file holds the lost-bill cache and the device id besides the sealed credentials.
constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// The token pair, the remembered login ("password", "accountList" with codes and passwords), the
// bound cloud print box's id and key, and the remembered receipt printer, which may be a cloud
// printer carrying its box key.
const QSet<QString> &protectedKeys()
{
    static const QSet<QString> keys{
        QStringLiteral("accessToken"),      QStringLiteral("refreshToken"),
        QStringLiteral("password"),         QStringLiteral("accountList"),
        QStringLiteral("cloudDeviceIdKey"), QStringLiteral("receiptPrinter"),
    };
    return keys;
}

void saveRecent(Prefs &prefs, const Json &item, QList<Json> &list, const QString &key, int limit)
{
    const Json id = item.is_object() ? item.value("id", Json()) : Json();
    for (int i = 0; i < list.size(); ++i) {
        if (list[i].is_object() && list[i].value("id", Json()) == id) {
            list.removeAt(i);
            break;
        }
    }
    list.prepend(item);
    // A list handed in longer than the limit is cut to it as well.
    while (list.size() > limit)
        list.removeLast();
    prefs.putObjectList(key, list);
}

// Discarded when the text is no JSON or nests too deeply to be held safely.
Json parseJson(QByteArrayView text)
{
    if (!jsonNestsWithin(text))
        return Json(Json::value_t::discarded);
    return Json::parse(text.begin(), text.end(), nullptr, false);
}
} // namespace

QCoro::Task<Prefs *> Prefs::open()
{
    auto &slot = instanceSlot();
    if (slot)
        co_return slot.get();
    slot.reset(new Prefs());
    Prefs *p = slot.get();
    p->openFile();
    if (!p->m_open)
        co_return p;
    SecretStore secrets = co_await SecretStore::open(p->keyFilePath(), g_keyringTimeout);
    // The instance may have been dropped while the key was awaited (tests).
    if (instanceSlot().get() != p)
        co_return instanceSlot().get();
    p->m_secrets = std::move(secrets);
    p->unsealLoaded();
    co_return p;
}

Prefs &Prefs::getInstance()
{
    if (!instanceSlot())
        QCoro::waitFor(open());
    return *instanceSlot();
}

void Prefs::resetForTest()
{
    instanceSlot().reset();
    pendingNotices().clear();
}

void Prefs::setKeyringTimeout(std::chrono::milliseconds timeout) { g_keyringTimeout = timeout; }

void Prefs::setNoticeHandler(std::function<void(const QString &message)> handler)
{
    noticeHandler() = std::move(handler);
    if (!noticeHandler())
        return;
    const QList<Worded> waiting = std::exchange(pendingNotices(), {});
    for (const Worded &notice : waiting)
        deliver(notice);
}

void Prefs::tell(Notice notice, const QString &path)
{
    const QString shown = QDir::toNativeSeparators(path);
    switch (notice) {
    case Notice::WritesFail:
        if (std::exchange(m_writeFailureTold, true))
            return;
        deliver([shown] {
            return ttArgs(QStringLiteral("设置和未保存的单据无法写入 %s，请检查该文件的权限和磁盘空间"), {shown});
        });
        return;
    case Notice::SetAside:
        deliver([shown] { return ttArgs(QStringLiteral("设置文件已损坏，已另存为 %s，程序以默认设置运行"), {shown}); });
        return;
    }
}

bool Prefs::isProtectedKey(const QString &key) { return protectedKeys().contains(key); }

QString Prefs::keyFilePath() const
{
    return m_path.isEmpty() ? QString() : QFileInfo(m_path).absolutePath() + QLatin1Char('/') + QLatin1String(kKeyFileName);
}

void Prefs::openFile()
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (dir.isEmpty() || !QDir().mkpath(dir))
        return;
    m_path = QDir(dir).filePath(QLatin1String(kFileName));
    m_open = true;
    switch (load()) {
    case Loaded::Values:
        m_writable = true;
        return;
    case Loaded::Unreadable:
        qWarning() << "Preferences: cannot read" << m_path << "- running on defaults, the file is left as it is";
        return;
    case Loaded::Damaged: {
        const std::optional<QString> aside = setAside();
        m_writable = aside.has_value();
        if (aside)
            tell(Notice::SetAside, *aside);
        else
            qWarning() << "Preferences: cannot move the damaged" << m_path << "aside - running on defaults";
        return;
    }
    }
}

Prefs::Loaded Prefs::load()
{
    m_values = Json::object();
    m_sealed.clear();
    QFile f(m_path);
    if (!f.exists())
        return Loaded::Values;
    if (!f.open(QIODevice::ReadOnly))
        return Loaded::Unreadable;
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return Loaded::Unreadable;
    Json v = parseJson(bytes);
    if (v.is_discarded() || !v.is_object())
        return Loaded::Damaged;
    for (auto it = v.begin(); it != v.end(); ++it) {
        const QString key = QString::fromStdString(it.key());
        if (!isProtectedKey(key)) {
            m_values[it.key()] = std::move(it.value());
        } else if (it.value().is_string()) {
            // Opened once the key is there; until then the credential reads as absent.
            m_sealed.insert(key, it.value().get<std::string>());
        }
    }
    return Loaded::Values;
}

std::optional<QString> Prefs::setAside()
{
    const QString base = m_path + QLatin1String(kDamagedInfix)
                         + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    // Several set aside within one millisecond get a counter after the stamp that is higher than
    // any there, so that a name freed by the pruning below is never taken again by a newer file
    // (which would then sort as the oldest and go first).
    const QFileInfo baseInfo(base);
    int last = -1;
    for (const QString &name : baseInfo.absoluteDir().entryList({baseInfo.fileName() + u'*'},
                                                                  QDir::Files | QDir::Hidden | QDir::System)) {
        const QString rest = name.mid(baseInfo.fileName().size());
        bool number = false;
        const int n = rest.isEmpty() ? 0 : rest.mid(1).toInt(&number);
        if (rest.isEmpty() || (rest.startsWith(u'-') && number))
            last = std::max(last, n);
    }
    QString aside = base;
    for (int n = last + 1; n > 0 && (aside == base || QFileInfo::exists(aside) || QFileInfo(aside).isSymLink()); ++n)
        aside = base + QLatin1Char('-') + QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
    if (!QFile::rename(m_path, aside))
        return std::nullopt;
    // It may have been written by a version that left the file open to others.
    QFile::setPermissions(aside, kOwnerOnly);
    // The stamp sorts by time: the oldest go first.
    const QFileInfo info(m_path);
    QDir dir = info.absoluteDir();
    const QStringList kept = dir.entryList({info.fileName() + QLatin1String(kDamagedInfix) + QLatin1Char('*')},
                                           QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (qsizetype i = 0; i + kDamagedKept < kept.size(); ++i)
        dir.remove(kept[i]);
    return aside;
}

void Prefs::unsealLoaded()
{
    for (auto it = m_sealed.cbegin(); it != m_sealed.cend(); ++it) {
        const QByteArray sealed = QByteArray::fromBase64(QByteArray::fromStdString(it.value()));
        const auto plain = m_secrets.unseal(sealed, it.key().toUtf8());
        Json v = plain ? parseJson(*plain) : Json(Json::value_t::discarded);
        // Sealed under a key not at hand this run, or altered: it stays in the file as it is.
        if (!v.is_discarded())
            m_values[it.key().toStdString()] = std::move(v);
    }
}

bool Prefs::save()
{
    if (!m_writable)
        return false;
    Json file = Json::object();
    for (auto it = m_values.begin(); it != m_values.end(); ++it) {
        if (!isProtectedKey(QString::fromStdString(it.key())))
            file[it.key()] = it.value();
    }
    for (auto it = m_sealed.cbegin(); it != m_sealed.cend(); ++it)
        file[it.key().toStdString()] = it.value();

    QDir().mkpath(QFileInfo(m_path).absolutePath());
    // The first file is made owner-only before anything is written, so that the file written
    // beside it starts owner-only as well; a write that then fails takes the empty file away.
    bool placeholder = false;
    if (!QFileInfo::exists(m_path)) {
        QFile first(m_path);
        placeholder = first.open(QIODevice::WriteOnly | QIODevice::NewOnly, kOwnerOnly);
    }
    const auto fail = [&] {
        if (placeholder && QFileInfo(m_path).size() == 0)
            QFile::remove(m_path);
        return false;
    };
    // Written beside the file and renamed over it only when complete.
    // Unbuffered, so that a write the disk takes only in part fails here: a buffered one is taken
    // whole and flushed at the commit, which renames a cut file over the good one when the flush
    // fails (a full disk).
    QSaveFile f(m_path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail();
    // The file written beside takes the old file's access; an older version's file may be open
    // to others.
    if (!f.setPermissions(kOwnerOnly)) {
        f.cancelWriting();
        return fail();
    }
    const std::string text = writeJsonText(file);
    if (f.write(text.data(), qint64(text.size())) != qint64(text.size())) {
        f.cancelWriting();
        return fail();
    }
    return f.commit() || fail();
}

bool Prefs::put(const QString &key, Json value)
{
    if (!m_open)
        return false;
    if (isProtectedKey(key)) {
        const std::string plain = writeJsonText(value);
        auto sealed = m_secrets.seal(QByteArray::fromStdString(plain), key.toUtf8());
        // Never kept in the clear: without a key the credential is not remembered.
        if (!sealed)
            return false;
        m_sealed.insert(key, sealed->toBase64().toStdString());
    }
    m_values[key.toStdString()] = std::move(value);
    return saveOrTell();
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

bool Prefs::putDouble(const QString &key, double value)
{
    ERP_ASSERT(std::isfinite(value), return false);
    return put(key, value);
}

bool Prefs::putBool(const QString &key, bool value) { return put(key, value); }

bool Prefs::putStringList(const QString &key, const QStringList &value)
{
    return put(key, jsonOf(value));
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
    m_sealed.remove(key);
    return saveOrTell();
}

bool Prefs::saveOrTell()
{
    if (save())
        return true;
    tell(Notice::WritesFail, m_path);
    return false;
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
    const Json *v = find(key);
    if (!v || !v->is_string() || v->get_ref<const std::string &>().empty())
        return std::nullopt;
    Json o = parseJson(v->get_ref<const std::string &>());
    if (o.is_discarded() || !o.is_object())
        return std::nullopt;
    return o;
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
        Json o = parseJson(e.get_ref<const std::string &>());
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
