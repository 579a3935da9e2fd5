#include "model/home_model.h"

#include "model/firm.h"
#include "model/model_request.h"

namespace {

template <class E, class D> QCoro::Task<std::optional<D>> loadRecord(QString path)
{
    const auto answer = co_await modelRequest<E>(Method::GET, std::move(path));
    if (const auto *data = dataOf(answer))
        co_return *data;
    co_return std::nullopt;
}

} // namespace

QCoro::Task<std::optional<DesktopTotalData>> HomeModel::desktopTotal()
{
    co_return co_await loadRecord<DesktopTotalEntity, DesktopTotalData>(QStringLiteral("home/block/desktop_total"));
}

QCoro::Task<std::optional<DesktopWarnData>> HomeModel::desktopWarn()
{
    co_return co_await loadRecord<DesktopWarnEntity, DesktopWarnData>(QStringLiteral("home/block/desktop_warn"));
}

QCoro::Task<std::optional<BlockSaleData>> HomeModel::homeBlockSale()
{
    co_return co_await loadRecord<BlockSaleEntity, BlockSaleData>(QStringLiteral("home/block/sale"));
}

QCoro::Task<std::optional<Json>> HomeModel::homeSearch(QString text)
{
    if (text.trimmed().isEmpty())
        co_return std::nullopt;
    const FirmDataConfig &config = Firm::cfg();
    // The text travels as typed, blanks included.
    const Json query{{"str", jsonOf(text)},
                     {"open_sn", jsonOf(config.openSn.optional())},
                     {"open_batch", jsonOf(config.openBatch.optional())}};
    const auto answer = co_await modelRequest<Json>(Method::GET, QStringLiteral("home/search/list"), query);
    if (!answer.ok || !answer.data)
        co_return std::nullopt;
    const auto it = answer.data->find("data");
    if (it == answer.data->end() || !it->is_object())
        co_return Json::object();
    co_return *it;
}
