#pragma once

#include "entity/base/shop_list_entity.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

// The firm's institutions (shops and branches).
class ShopModel
{
public:
    ShopModel() = delete;

    static QCoro::Task<QList<ShopListData>> loadList(int page = 1, int pageSize = 40, QString q = QString());
    // Deletes an institution ("delete" is a C++ keyword).
    static QCoro::Task<bool> deleteShop(qint64 id);
    // The saved institution; none when the name is empty or the save failed (shown as a toast).
    static QCoro::Task<std::optional<ShopListData>> saveInfo(QString name, std::optional<qint64> id = std::nullopt);
};
