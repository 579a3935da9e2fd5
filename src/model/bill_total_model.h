#pragma once

#include "entity/bill/account_detail_total_entity.h"
#include "entity/bill/bill_detail_total_entity.h"
#include "entity/report/order_total_entity.h"
#include "entity/report/report_overall_total_entity.h"
#include "model/report_model.h"

#include <qcoro/qcorotask.h>

#include <QList>
#include <QString>

#include <optional>

// Groupings of the order totals; each set one is sent with the value true.
struct OrderTotalGroups
{
    bool shop = false;       // "grp_shop"
    bool date = false;       // "grp_date"
    bool tp = false;         // "grp_tp"
    bool whse = false;       // "grp_whse"
    bool goods = false;      // "grp_goods"
    bool owner = false;      // "grp_owner"
    bool goodsClass = false; // "grp_class"
    bool bill = false;       // "grp_bill"
    bool sku = false;        // "grp_sku"
};

// Groupings of the business overview.
struct OverallTotalGroups
{
    bool shop = false;
    bool date = false;
    bool tp = false;
    bool whse = false;
    bool goods = false;
    bool owner = false;
    bool goodsClass = false;
};

// Which bill kinds the business overview shows ("show_..." keys).
struct OverallShow
{
    bool adjust = false;
    bool cash = false;
    bool package = false;
    bool pur = false;
    bool sale = false;
    bool trans = false;
};

// The desktop reports that total bills: bill totals, order totals, the business overview, the
// subject detail and the goods-line detail, each with its page of rows and its totals row.
// Failures have been shown by the client and give an empty list or map.
class BillTotalModel : public ReportModel
{
public:
    using ReportModel::ReportModel;

    // Grouping codes 0..8 are the fixed groupings; 9 + i is attribute type i of the firm.
    QCoro::Task<QList<Json>> billTotal(std::optional<bool> asc, std::optional<QString> sortField, QList<int> grpList,
                                       int page, int pageSize, qint64 typeId);
    QCoro::Task<Json> billTotalSum(qint64 typeId);

    QCoro::Task<QList<OrderTotalData>> orderTotal(OrderTotalGroups groups, std::optional<bool> asc,
                                                  std::optional<QString> sortField, int page, int pageSize,
                                                  qint64 typeId);
    QCoro::Task<Json> orderTotalSum(qint64 typeId);

    QCoro::Task<QList<ReportOverallTotalData>> overallTotal(OverallTotalGroups groups, std::optional<qint64> attrTypeId,
                                                            OverallShow show, std::optional<bool> asc,
                                                            std::optional<QString> sortField, int page, int pageSize);
    QCoro::Task<Json> overallTotalSum(std::optional<qint64> attrTypeId, OverallShow show);

    QCoro::Task<QList<AccountDetailTotalData>> accountDetailTotal(std::optional<bool> asc,
                                                                  std::optional<QString> sortField, int page,
                                                                  int pageSize, QString billSearch,
                                                                  QString subjectSearch);
    QCoro::Task<Json> accountDetailTotalSum(QString billSearch, QString subjectSearch);

    // cartState: 0 plain, 1 gift, 2 return-exchange, none for all; goodsType: 0 goods, 1 service,
    // 2 kit, 3 transfer-in, none for all.
    QCoro::Task<QList<BillDetailTotalData>> jxcDetailTotal(QString batchSearch, std::optional<int> cartState,
                                                           std::optional<int> goodsType, std::optional<bool> asc,
                                                           std::optional<QString> sortField, int page, int pageSize,
                                                           QString billSearch, QString codeSearch, QString skuSearch,
                                                           QString snSearch);
    QCoro::Task<Json> jxcDetailTotalSum(QString batchSearch, std::optional<int> cartState, std::optional<int> goodsType,
                                        QString billSearch, QString codeSearch, QString skuSearch, QString snSearch);
};
