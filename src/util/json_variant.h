#pragma once

#include "util/json.h"

#include <QVariant>

// A value as the route arguments carry it: an object as a QVariantMap, an array as a
// QVariantList, texts, booleans and numbers as themselves (integers as qint64), null as an
// invalid QVariant.
QVariant jsonVariant(const Json &value);
