#pragma once

#include "util/json.h"

#include <QDateTime>
#include <QList>
#include <QString>

// The lost-bill cache as it is stored: the preference "billLostCache", one JSON object that holds
// an entry for every open bill not yet saved, so that two bills open at once (a sale in one tab, a
// purchase in another) both survive a crash:
//
//     {"bills": [{"client_key": K, "type_id": 4, "time": "<UTC, ISO with ms>", "sent": false,
//                 "bill": {...}, "customer": {...}, "goods": [...], ...}, ...]}
//
// Each entry holds the keys of one cached bill as the bill model writes them, under its client
// key, with its bill type, the time of the write and whether a save of it went out without an
// answer ("sent", and "sent_at" the moment it first went out). No entries is stored as "{}". A
// cache written by an earlier version (one bill, its keys at the top) is read as one entry, and
// stored in this form at once so that it keeps the key it was given.
namespace LostBills {

// At most this many entries are kept; the oldest go first.
constexpr int kMaxEntries = 20;

// Every entry, newest first; none when nothing readable is stored.
QList<Json> read();
// Stores the entry in place of the one with its client key, or beside the others.
void put(const Json &entry);
// Removes the entry with that client key, when there is one.
void remove(const QString &clientKey);

QString keyOf(const Json &entry);
qint64 typeOf(const Json &entry);
bool sentOf(const Json &entry);
// When the save of an entry that went out was first sent ("sent_at"); the time of the entry for
// one written before that was kept.
QDateTime sentAtOf(const Json &entry);
// The time an entry is written, as it is stored (UTC).
QString nowText();
// Entries newest first, by the time they were written.
void sortNewestFirst(QList<Json> &entries);

} // namespace LostBills
