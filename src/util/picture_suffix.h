#pragma once

#include <QString>

// The picture host's processing suffixes, appended to a stored picture's address.
// A thumbnail: a 200 × 200 centre crop.
inline const QString kThumbSuffix = QStringLiteral("?imageMogr2/crop/200x200/gravity/center");
// A picture shown larger than a thumbnail: a 1000 × 1000 centre crop as WebP.
inline const QString kLargeSuffix = QStringLiteral("?imageMogr2/crop/1000x1000/gravity/center/format/webp");
