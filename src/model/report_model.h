#pragma once

#include "entity/base/goods_class_entity.h"
#include "entity/base/goods_list_entity.h"
#include "entity/base/owner_entity.h"
#include "entity/base/shop_list_entity.h"
#include "entity/base/tp_entity.h"
#include "entity/base/user_entity.h"
#include "entity/base/whse_entity.h"
#include "model/bill_list_drawer_data.h"
#include "util/json.h"
#include "util/result.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

// The report filter the user edits in the report drawer. A fresh one asks for everything.
struct ReportDrawerData
{
    qint64 status = 3; // 0 draft, 1 placed, 2 shipped, 3 all
    qint64 settle = 3; // 0 unsettled, 1 partly, 2 settled, 3 all
    qint64 source = 2; // 0 offline, 1 online shop, 2 all
    QList<GoodsListData> goodsList;
    QList<TpData> tpList;
    std::optional<WhseData> warehouse;
    std::optional<ShopListData> shopData;
    std::optional<OwnerData> owner;
    std::optional<GoodsClassData> goodsClass;
    QList<qint64> typeIdList;
    Json attrDict = Json::object(); // attribute-type key -> list of value ids
    QList<qint64> labelIdList;
    QString minQty;
    QString maxQty;
    QString minTotal;
    QString maxTotal;
    QString comment;
    QString deliveryName;
    std::optional<QDateTime> begDate;
    std::optional<QDateTime> endDate;
    std::optional<qint64> specId;   // one SKU; set only when a report row opens the bill list
    std::optional<UserData> placer; // used only by the bill list; never stored
    std::optional<UserData> sender; // used only by the bill list; never stored

    // The remembered form: the stored keys in their fixed order, the period as the date alone in
    // the firm's date format (an empty text for none). specId, placer and sender are left out.
    Json toJson() const;
    // The whole record or an error: a missing required key, a value of the wrong kind or a date
    // text that is neither ISO nor in the firm's current format drops the record.
    static Result<ReportDrawerData> fromJson(const Json &json);
    // The bill list's filter for a report row: every shared condition and the SKU; the user
    // fields and the bill list's own conditions keep their defaults.
    BillListDrawerData clone() const;
};

// Query helpers shared by the report and statement models.
namespace ReportQuery {

// The firm's total decimals (2 before a configuration has loaded).
int totalDecimals();

} // namespace ReportQuery

// Base of the report service models: holds the report filter and turns it into the query keys
// every filtered report request carries. Two models may share one filter object; the model
// never copies it, so the drawer's changes are seen by the next request.
class ReportModel
{
public:
    ReportModel();
    explicit ReportModel(std::shared_ptr<ReportDrawerData> drawer);
    virtual ~ReportModel() = default;

    std::shared_ptr<ReportDrawerData> drawerData;

    // Adds the filter's keys to params (changed in place) and returns it.
    Json &buildCommonParams(Json &params, const QString &searchStr = {}) const;
    // The filter's range becomes the last 30 days: that day's 00:00:00.000 to today's 23:59:59.000.
    void init30DayRange();
    // How a report form opens: the filter remembered under `prefsKey` when one can be read
    // (else a fresh one, without a message), then the last 30 days. The filter object itself
    // is kept, so models sharing it see the change.
    void openFilter(const QString &prefsKey);
};
