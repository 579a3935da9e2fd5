/*
 * Fetches the home dashboard blocks and runs the home search, each with one GET request whose
 * answer becomes an optional result. The methods are static and keep no state between calls; the
 * search also reads the firm's configuration.
 */
#include "model/home_model.h"

#include "model/firm.h"
#include "network/api_request.h"

// The ok flag is not looked at here: the caller gets what dataRecord makes of the answer, without
// its code or message.
QCoro::Task<std::optional<DesktopTotalData>> HomeModel::desktopTotal()
{
    co_return dataRecord(
        co_await apiRequest<DesktopTotalEntity>(Method::GET, QStringLiteral("home/block/desktop_total")));
}

QCoro::Task<std::optional<DesktopWarnData>> HomeModel::desktopWarn()
{
    co_return dataRecord(
        co_await apiRequest<DesktopWarnEntity>(Method::GET, QStringLiteral("home/block/desktop_warn")));
}

QCoro::Task<std::optional<BlockSaleData>> HomeModel::homeBlockSale()
{
    co_return dataRecord(co_await apiRequest<BlockSaleEntity>(Method::GET, QStringLiteral("home/block/sale")));
}

QCoro::Task<std::optional<MyPerformanceEntity>> HomeModel::myPerformance(QDateTime begin, QDateTime end,
                                                                         QString dateType, bool withList)
{
    const Json query{{"begin_date", queryTime(begin)},
                     {"end_date", queryTime(end)},
                     {"date_type", jsonOf(dateType)},
                     {"get_list", withList ? 1 : 0}};
    const auto answer =
        co_await apiRequest<MyPerformanceEntity>(Method::GET, QStringLiteral("home/block/my_performance"), query);
    // Checked before the data, so that an empty result means failure and a successful answer
    // without data still yields an entity.
    if (!answer.ok)
        co_return std::nullopt;
    co_return answer.data.value_or(MyPerformanceEntity{});
}

QCoro::Task<std::optional<Json>> HomeModel::homeSearch(QString text)
{
    // Trimming serves only this test.
    if (text.trimmed().isEmpty())
        co_return std::nullopt;
    const FirmDataConfig &config = Firm::cfg();
    // The text travels as typed, blanks included.
    const Json query{{"str", jsonOf(text)},
                     {"open_sn", jsonOf(config.openSn.optional())},
                     {"open_batch", jsonOf(config.openBatch.optional())}};
    const auto answer = co_await apiRequest<Json>(Method::GET, QStringLiteral("home/search/list"), query);
    if (!answer.ok)
        co_return std::nullopt;
    // A successful search without an object gives an empty object, which keeps "no hits" apart
    // from failure.
    co_return dataObject(answer).value_or(Json::object());
}
