#pragma once

#include "entity/base/goods_class_entity.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

// The goods class tree on the server.
class GoodsClassModel
{
public:
    static QCoro::Task<QList<GoodsClassData>> loadList(std::optional<qint64> parId = std::nullopt);
    // Callers give page and pageSize together or neither.
    static QCoro::Task<QList<GoodsClassData>> loadItemList(qint64 parId, std::optional<int> page = std::nullopt,
                                                           std::optional<int> pageSize = std::nullopt);
    static QCoro::Task<std::optional<GoodsClassData>> getClass(qint64 id);
    // currId: the class beside which a sibling is added; none adds a child of parId.
    static QCoro::Task<std::optional<GoodsClassData>> addClass(qint64 parId, QString name,
                                                               std::optional<qint64> currId = std::nullopt);
    // True when the server took the new name; a refusal has been shown by the request.
    static QCoro::Task<bool> editClass(qint64 id, QString name);
    // An empty text when deleted, else the refusal's message.
    static QCoro::Task<QString> delClass(qint64 id);
    static QCoro::Task<void> topClass(qint64 id, qint64 parId);
};
