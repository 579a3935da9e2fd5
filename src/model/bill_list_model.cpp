#include "model/bill_list_model.h"

#include "model/firm.h"
#include "network/api_request.h"
#include "util/translate.h"
#include "util/ui_seam.h"

QCoro::Task<bool> BillListModel::deleteBill(qint64 id)
{
    if (!Firm::data.deleteBill.optional().value_or(false)) {
        uiToast(tt(QStringLiteral("你没有权限删除单据")));
        co_return false;
    }
    Json body{{"id", id}};
    const auto answer =
        co_await apiRequest<Json>(Method::DELETE, QStringLiteral("bill/info"), Json::object(), std::move(body));
    if (!answer.ok)
        co_return false;
    uiToast(tt(QStringLiteral("单据删除成功！")));
    co_return true;
}
