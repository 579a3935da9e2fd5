/*
 * Stores unsaved bills as one preference object that is read, changed and written back whole. Both
 * put and remove start from read, which drops malformed entries and converts the older single-bill
 * form, and end in store, which sorts, trims and writes. The single-entry readers fall back to an
 * empty text, 0 or false when a key is missing or of another type.
 */
#include "model/bill/lost_bills.h"

#include "util/prefs.h"

#include <QDateTime>
#include <QUuid>

#include <algorithm>

namespace LostBills {

namespace {

const QString kKey = QStringLiteral("billLostCache");

QString textOf(const Json &object, const char *key)
{
    if (!object.is_object())
        return {};
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

bool isEntry(const Json &entry)
{
    // An entry without a client key could be neither replaced nor removed, so it is not accepted.
    return entry.is_object() && !keyOf(entry).isEmpty() && entry.contains("bill") && entry["bill"].is_object();
}

void store(QList<Json> entries)
{
    // Sorting comes first so that trimming from the end drops the oldest: of 21 entries, the one
    // with the earliest time goes.
    sortNewestFirst(entries);
    while (entries.size() > kMaxEntries)
        entries.removeLast();
    if (entries.isEmpty()) {
        (void)Prefs::getInstance().putObject(kKey, Json::object());
        return;
    }
    Json list = Json::array();
    for (Json &entry : entries)
        list.push_back(std::move(entry));
    (void)Prefs::getInstance().putObject(kKey, Json{{"bills", std::move(list)}});
}

} // namespace

QString keyOf(const Json &entry)
{
    return textOf(entry, "client_key");
}

qint64 typeOf(const Json &entry)
{
    if (entry.is_object() && entry.contains("type_id") && entry["type_id"].is_number_integer())
        return entry["type_id"].get<qint64>();
    return 0;
}

bool sentOf(const Json &entry)
{
    return entry.is_object() && entry.contains("sent") && entry["sent"].is_boolean() && entry["sent"].get<bool>();
}

QDateTime sentAtOf(const Json &entry)
{
    const QDateTime sent = QDateTime::fromString(textOf(entry, "sent_at"), Qt::ISODateWithMs);
    return sent.isValid() ? sent : QDateTime::fromString(textOf(entry, "time"), Qt::ISODateWithMs);
}

QString nowText()
{
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
}

void sortNewestFirst(QList<Json> &entries)
{
    // The times compare as text because nowText writes them all in UTC with the same ISO layout.
    // The sort is stable, so entries with equal times keep their order.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Json &a, const Json &b) { return textOf(a, "time") > textOf(b, "time"); });
}

QList<Json> read()
{
    const std::optional<Json> stored = Prefs::getInstance().getObject(kKey);
    QList<Json> entries;
    if (!stored)
        return entries;
    if (const auto bills = stored->find("bills"); bills != stored->end() && bills->is_array()) {
        for (const Json &entry : *bills)
            if (isEntry(entry))
                entries.append(entry);
        sortNewestFirst(entries);
        return entries;
    }
    // One bill of an earlier version: an entry of its own, stored so at once so that it is known
    // by the same key from now on. It was never sent with a key.
    if (const auto head = stored->find("bill"); head != stored->end() && head->is_object() && !head->empty()) {
        // The whole stored object is copied, so the bill's other keys stay beside the ones added
        // here.
        Json entry = *stored;
        entry["client_key"] = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
        const auto type = head->find("type_id");
        entry["type_id"] = type != head->end() && type->is_number_integer() ? type->get<qint64>() : 0;
        // An empty time sorts after every dated entry, which makes this bill the first to go when
        // the list is full.
        entry["time"] = "";
        entry["sent"] = false;
        entries.append(entry);
        store(entries);
    }
    return entries;
}

void put(const Json &entry)
{
    if (!isEntry(entry))
        return;
    const QString key = keyOf(entry);
    QList<Json> entries = read();
    entries.removeIf([&key](const Json &e) { return keyOf(e) == key; });
    // Put in front so that it wins over an entry of the same time in the stable sort.
    entries.prepend(entry);
    store(std::move(entries));
}

void remove(const QString &clientKey)
{
    if (clientKey.isEmpty())
        return;
    QList<Json> entries = read();
    const qsizetype before = entries.size();
    entries.removeIf([&clientKey](const Json &e) { return keyOf(e) == clientKey; });
    // Nothing is written when no entry had the key.
    if (entries.size() != before)
        store(std::move(entries));
}

} // namespace LostBills
