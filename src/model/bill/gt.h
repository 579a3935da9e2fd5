#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <array>
#include <optional>

// The short tag and colour that mark a goods line by its goods type, so that a type looks the
// same on every screen: 0 plain goods (no tag), 1 service goods, 2 kit goods, 3 a plain line
// taken over from an order bill.
namespace GT {
// The tag texts by type, translated at every call so that a change of language shows at once.
QStringList tips();
// The ARGB tag colours by type, none for plain goods; made at the first use, never changed.
const std::array<std::optional<quint32>, 4> &colors();

// The tag of a type: empty for plain goods and for any type outside 0 to 3.
QString tipOf(qint64 type);
// The colour of a type: none where tipOf is empty.
std::optional<quint32> colorOf(qint64 type);
} // namespace GT
