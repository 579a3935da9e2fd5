#include "model/login_model.h"

#include "network/http_utils.h"
#include "util/env.h"
#include "util/upgrade_util.h"

QCoro::Task<std::optional<VersionData>> LoginModel::versionInfo()
{
    Json query = Json::object();
    for (const auto &[key, value] : UpgradeUtil::versionQuery(ENV::packageInfo.version))
        query[key.toStdString()] = value.toStdString();
    const std::optional<VersionEntity> answer = co_await HttpUtils::instance().requestData<VersionEntity>(
        Method::GET, QString::fromLatin1(UpgradeUtil::versionPath), {}, std::move(query));
    if (!answer || !answer->data)
        co_return std::nullopt;
    co_return *answer->data;
}
