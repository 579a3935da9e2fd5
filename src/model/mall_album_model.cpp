#include "model/mall_album_model.h"

#include "entity/base/id_list_entity.h"
#include "network/api_request.h"

QCoro::Task<std::optional<QList<qint64>>> MallAlbumModel::loadIdList(qint64 albumId)
{
    const auto answer = co_await apiRequest<IdListEntity>(Method::GET, QStringLiteral("mall/album/id_list"),
                                                          Json{{"id", albumId}});
    if (!answer.ok)
        co_return std::nullopt;
    co_return answer.data ? answer.data->data.value_or(QList<qint64>{}) : QList<qint64>{};
}

QCoro::Task<bool> MallAlbumModel::hasUnshelvedGoods(QList<qint64> goodsIds)
{
    const auto answer = co_await apiRequest<Json>(Method::POST, QStringLiteral("mall/album/un_shelves_goods"),
                                                  Json::object(), Json{{"goods_id_list", jsonOf(goodsIds)}});
    const std::optional<Json> data = dataValue(answer);
    co_return data && data->is_boolean() && data->get<bool>();
}

QCoro::Task<bool> MallAlbumModel::saveAlbum(bool isNew, Json body)
{
    const auto answer = co_await apiRequest<Json>(isNew ? Method::POST : Method::PUT,
                                                  QStringLiteral("mall/album/info"), Json::object(), std::move(body));
    co_return answer.ok && answer.code.value_or(-1) == 0;
}
