/*
 * Fills the editor's fields from a supplier record, then loads its account totals and labels one
 * after the other, and on saving turns the fields back into a JSON body. Checks of permission and
 * amount come before the request. A successful save returns the first record of the answer with
 * the label names added from the local list.
 */
#include "model/supplier_info_model.h"

#include "model/cust_label_model.h"
#include "model/firm.h"
#include "model/tp_model.h"
#include "network/api_request.h"
#include "util/pub_function.h"
#include "util/translate.h"

#include <QStringList>

#include <cmath>

namespace {

constexpr double kMaxIniPayable = 999999999.0;

} // namespace

SupplierInfoModel::SupplierInfoModel(QObject *parent) : QObject(parent)
{
}

QCoro::Task<void> SupplierInfoModel::loadSupplierInfo(std::optional<SupplierData> supplier)
{
    if (!supplier)
        co_return;
    const SupplierData &s = *supplier;
    nameText = s.name;
    telText = s.tel;
    iniDebtText = roundToTotal(s.iniDebt.value_or(0.0));
    commentText = s.comment;
    emailText = s.email;
    status = s.status == 1;
    if (!s.id)
        co_return;
    const qint64 id = *s.id;
    // The model can be destroyed while a request is awaited, so alive is taken before the first
    // co_await and tested after each one, before a member is touched.
    const Alive alive = m_life.watch();
    auto total = co_await TpModel::loadAccountTotal(id);
    if (!alive)
        co_return;
    accountTotal = std::move(total);
    auto labels = co_await CustLabelModel::loadCustLabel(id);
    if (!alive)
        co_return;
    labelList = std::move(labels).value_or(QList<CustomerLabelData>{});
}

QCoro::Task<std::optional<SupplierData>> SupplierInfoModel::saveSupplierInfo(std::optional<qint64> id)
{
    // Only a user who may change trading partners saves one; nothing is sent otherwise.
    if (!Firm::data.modifyTp) {
        uiToast(tt(QStringLiteral("你没有权限修改往来单位")));
        co_return std::nullopt;
    }
    // The bound applies to the size of the amount, so -1000000000 is refused just like 1000000000.
    if (std::fabs(strToDouble(iniDebtText)) > kMaxIniPayable) {
        uiToast(tt(QStringLiteral("期初应付 金额过大，无法保存！")));
        co_return std::nullopt;
    }
    QStringList labelIds;
    QStringList labelNames;
    for (const CustomerLabelData &label : labelList) {
        // A label without an id is left out of label_id_str but still adds its name to the result.
        if (label.id)
            labelIds << QString::number(*label.id);
        labelNames << label.name.value_or(QString());
    }
    Json body = Json::object();
    body["id"] = jsonOf(id);
    body["name"] = nameText.toStdString();
    body["tel"] = telText.toStdString();
    body["email"] = emailText.toStdString();
    body["debt"] = iniDebtText.isEmpty() ? Json(0) : Json(iniDebtText.toStdString());
    body["discount"] = discountText.isEmpty() ? Json(1.0) : Json(discountText.toStdString());
    body["comment"] = commentText.toStdString();
    body["status"] = status ? 1 : 0;
    body["label_id_str"] = labelIds.join(QLatin1Char(',')).toStdString();

    const QList<SupplierData> saved = dataList(co_await apiRequest<SupplierEntity>(
        Method::POST, QStringLiteral("base/supplier/list"), Json::object(), std::move(body)));
    // Only locals are read after the await, so these last steps do not need the model to be alive.
    if (saved.isEmpty())
        co_return std::nullopt;
    SupplierData result = saved.first();
    result.labels = labelNames.join(QLatin1Char(','));
    co_return result;
}
