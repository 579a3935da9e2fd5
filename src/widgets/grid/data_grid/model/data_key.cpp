/*
 * Hands out record keys from a counter and interns field names in one process-wide table. An id is
 * its name's index in the list, and names are only appended, so an id stays good while the program
 * runs.
 */
#include "widgets/grid/data_grid/model/data_key.h"

#include <QHash>
#include <QStringList>

DataKey newDataKey()
{
    // Counting up before returning makes the first key 1.
    static DataKey next = 0;
    return ++next;
}

namespace {
struct FieldTable
{
    QHash<QString, int> ids;
    QStringList names;
};
FieldTable &fieldTable()
{
    static FieldTable table;
    return table;
}
} // namespace

int dataFieldId(const QString &field)
{
    FieldTable &t = fieldTable();
    auto it = t.ids.constFind(field);
    if (it != t.ids.constEnd())
        return it.value();
    const int id = int(t.names.size());
    t.names.append(field);
    t.ids.insert(field, id);
    return id;
}

QString dataFieldName(int fieldId)
{
    const FieldTable &t = fieldTable();
    return fieldId >= 0 && fieldId < t.names.size() ? t.names.at(fieldId) : QString();
}
