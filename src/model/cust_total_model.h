#pragma once

#include "entity/base/customer_level_count_entity.h"
#include "entity/report/cust_sale_history_entity.h"
#include "entity/report/cust_sale_info_entity.h"
#include "entity/report/cust_sale_list_entity.h"
#include "entity/report/customer_trend_entity.h"
#include "model/report_model.h"

#include <qcoro/qcorotask.h>

#include <QList>
#include <QString>

#include <optional>

// The customer sales reports (per customer, one customer's summary and bills) under the report
// filter, and the filter-free counts per price level and customer trend.
class CustTotalModel : public ReportModel
{
public:
    CustTotalModel();
    explicit CustTotalModel(std::shared_ptr<ReportDrawerData> drawer);

    QList<Json> sortList; // {"title", "tips", "key"}

    QCoro::Task<std::optional<CustSaleListData>> getCustSaleList(int page, int pageSize, QString searchStr);
    QCoro::Task<std::optional<CustSaleInfoData>> getCustSaleInfo(qint64 tpId);
    QCoro::Task<QList<CustSaleHistoryData>> getCustSaleHistory(int page, int pageSize, qint64 tpId);

    static QCoro::Task<QList<CustomerLevelCountData>> levelCount();
    // dateType: "month" or "quarter".
    // None on failure.
    static QCoro::Task<std::optional<QList<CustomerTrendData>>> trendList(QString dateType);

private:
    void initSortList();
};
