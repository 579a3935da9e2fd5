#pragma once

#include "util/json.h"

#include <QList>

#include <qcoro/qcorotask.h>

#include <optional>

// What the brochure editor asks of the server. A failed request has been shown by the HTTP
// client.
class MallAlbumModel
{
public:
    // The brochure's goods ids in display order; none when the request failed.
    static QCoro::Task<std::optional<QList<qint64>>> loadIdList(qint64 albumId);
    // Whether some of the goods are not on the shop's shelves; false when the check failed.
    static QCoro::Task<bool> hasUnshelvedGoods(QList<qint64> goodsIds);
    // Saves the brochure (POST for a new one, PUT otherwise); true when the server answered 0.
    static QCoro::Task<bool> saveAlbum(bool isNew, Json body);
};
