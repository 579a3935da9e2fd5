#pragma once

#include "util/json.h"

#include <QVariant>

// A value as the route arguments carry it: an object as a QVariantMap, an array as a
// QVariantList, texts, booleans and numbers as themselves (integers as qint64), null as an
// invalid QVariant.
QVariant jsonVariant(const Json &value);

// The reverse, for values that came from JSON or from the grid's cells: maps, lists, texts,
// booleans and numbers keep their JSON kinds; an invalid QVariant is null, any other value its text.
Json jsonOfVariant(const QVariant &value);
