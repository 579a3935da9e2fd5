#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <optional>
#include <variant>

// What one pending upload sends: a local file's path (read whole when sent) or bytes.
using CosContent = std::variant<QString, QByteArray>;

// Pending uploads of one save, from object name to content, in insertion order. Putting a name
// again replaces its content and keeps its place.
class UploadMap
{
public:
    void insert(const QString &name, CosContent content);
    bool contains(const QString &name) const;
    const CosContent *find(const QString &name) const;
    qsizetype size() const { return m_entries.size(); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    QStringList names() const;
    const QList<QPair<QString, CosContent>> &entries() const { return m_entries; }

private:
    QList<QPair<QString, CosContent>> m_entries;
};

// The client of the object store. It holds no credential: every PUT carries a signature that the
// cloud API issues for that object's name, and removals are asked of the API. Each transfer goes
// to the object-storage root of the server area current when it starts.
class TencentCos
{
public:
    static TencentCos &instance();

    // Signature for a PUT of one name; empty when none was issued (the client toasted why).
    QCoro::Task<QString> getCosSign(QString name);
    // Signatures by name; empty after a failed request, none when the answer held no map.
    QCoro::Task<std::optional<QHash<QString, QString>>> getCosSignList(QStringList names);
    // Stores one object from the file at filePath, or else from bytes; true when the store
    // answered 200.
    QCoro::Task<bool> upload(QString name, std::optional<QByteArray> bytes, QString filePath = {});
    // Stores every entry, the transfers side by side, each with its own signature. True only when
    // every transfer answered 200; every transfer is awaited before the answer is given.
    QCoro::Task<bool> uploadList(UploadMap map);
    // Asks the API to delete the objects; true when it confirmed. An empty list sends nothing
    // and gives false.
    QCoro::Task<bool> remove(QStringList names);

private:
    TencentCos() = default;
};
