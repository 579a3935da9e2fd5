#pragma once

#include "entity/base/owner_entity.h"
#include "entity/base/shop_list_entity.h"
#include "entity/base/whse_entity.h"
#include "entity/report/statement_expire_entity.h"
#include "entity/report/statement_list_entity.h"
#include "util/json.h"
#include "util/result.h"

#include <qcoro/qcorotask.h>

#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

// The statement filter. A fresh one lists every partner.
struct TpDrawerData
{
    QString minDebt;
    QString maxDebt;
    qint64 status = 2; // 0 disabled partners, 1 enabled, 2 all
    QList<qint64> levelList;
    std::optional<QDateTime> begDate; // partners created from (00:00:00)
    std::optional<QDateTime> endDate; // ... to (23:59:59)
    std::optional<QDateTime> billBegDate;
    std::optional<QDateTime> billEndDate;
    std::optional<WhseData> warehouse;
    std::optional<OwnerData> owner;
    std::optional<ShopListData> shopData;

    // The remembered form: dates as the firm's date text ("" when none), records nested or null.
    Json toJson() const;
    // All or nothing: a key of the wrong kind fails the whole read. A "to" date comes back at
    // 23:59:59 of its day, as the panel chose it, so the lists keep that day's partners and bills.
    static Result<TpDrawerData> fromJson(const Json &json);
};

// Named arguments of the statement lists.
struct StatementListQuery
{
    std::optional<QString> search; // none: the last search text is sent again
    std::optional<QString> gridSortField;
    std::optional<bool> gridSortAsc;
};

// The customer and supplier statement lists and their overdue views. The sort choice is kept
// in the preference "statementQuery" for every statement list of the machine; the last search
// text is sent again by requests that give none.
class StatementListModel
{
public:
    StatementListModel();

    QString search;
    Json params = Json::object(); // query of the last list or sum request
    std::shared_ptr<TpDrawerData> drawerData;
    bool sortAsc = false;
    QList<Json> sortList; // {"title", "tips", "key"}

    int sortTypeIndex() const { return m_sortTypeIndex; }
    // The same index again flips the direction, a new one starts descending; remembered at once.
    void setSortTypeIndex(int index);

    // tpType: 1 customers; the supplier screens pass their own kind.
    QCoro::Task<QList<StatementListData>> loadList(int page, int pageSize, int tpType, StatementListQuery query = {});
    QCoro::Task<Json> loadListSum(int tpType, std::optional<QString> search = {});

    static QCoro::Task<QList<StatementExpireData>> loadExpireList(std::optional<int> expireDays, int page, int pageSize,
                                                                  StatementListQuery query = {});
    static QCoro::Task<Json> loadExpireSum(std::optional<int> expireDays = {}, std::optional<QString> search = {});
    static QCoro::Task<QList<StatementExpireData>> loadExpireBill(std::optional<int> expireDays, int page, int pageSize,
                                                                  qint64 tpId);

private:
    void buildParams(int tpType, const std::optional<QString> &searchText);

    int m_sortTypeIndex = 0;
};
