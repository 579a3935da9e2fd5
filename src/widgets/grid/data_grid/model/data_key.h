#pragma once

#include <QString>
#include <QtGlobal>

// Identity of grid records: columns, cells and rows are told apart by key, never by position.
using DataKey = quint64;
DataKey newDataKey();

// Column fields are interned so that a row finds its cell for a field by comparing integers.
int dataFieldId(const QString &field);
QString dataFieldName(int fieldId);
