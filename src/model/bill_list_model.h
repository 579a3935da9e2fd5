#pragma once

#include "entity/bill/bill_import_entity.h"
#include "entity/bill/bill_list_entity.h"
#include "entity/other/batch_print_bill_entity.h"
#include "model/bill_list_drawer_data.h"
#include "util/json.h"
#include "util/life_guard.h"

#include <qcoro/qcorotask.h>

#include <QList>
#include <QMetaType>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// One sort or group choice of the bill list; captions have an empty key.
struct BillSortOption
{
    QString title;
    QString tips;
    QString key;
    bool group = false;
};

// Named arguments of one list page request.
struct BillListPageQuery
{
    std::optional<qint64> billId; // one bill only (a row refreshed after its form saved it)
    std::optional<bool> gridSortAsc;
    std::optional<QString> gridSortField;
    std::optional<qint64> settle;
    std::optional<qint64> source;
    std::optional<qint64> status;
    std::optional<QList<std::optional<qint64>>> typeIdList;
};

// The state of one bill list screen (the desktop bill centre, the phone bill list) and its
// requests: paging, search, filter, sort or grouping, selection and the batch actions. Deleting,
// sharing and the import list need no list and are called on their own.
class BillListModel
{
public:
    BillListModel();

    int page = 1;
    int pageSize = 40;
    QString searchText;
    bool isLastPage = false;
    bool isLoading = false;
    bool selectAll = false; // the user chose all bills of the filter; sent with every batch
    bool batchMode = false;
    int selectCount = 0;
    bool sortAsc = false;
    // Told when a page request starts and when it ends.
    std::function<void()> onLoadingChanged;
    // The screen may put a remembered or given filter here before the first load.
    std::shared_ptr<BillListDrawerData> drawerData;
    int sortIndex = 1;
    QList<BillSortOption> sortList;
    QString sortKey = QStringLiteral("id");
    QString groupKey;
    QList<BillListData> billList;
    QString title;
    // Sets title from the filter's bill types, in the language in force (each list request sets
    // it too).
    void retitle();
    // The title and the sort choices' words, after a language switch.
    void retranslate();
    // The query of the latest list or sums request; the batches send it as it is, so that the
    // server knows the filtered set a select-all stands for.
    Json params = Json::object();

    // The next page into billList, or the first again on refresh; nothing while a page loads or
    // after the last page.
    QCoro::Task<void> loadBillList(bool refresh = false,
                                   std::optional<QList<std::optional<qint64>>> typeIdList = std::nullopt);
    // One page as the server gives it; billList is left alone.
    QCoro::Task<QList<BillListData>> loadBillListPage(int page, int pageSize, BillListPageQuery query = {});
    // The count and the sums of the filtered set; empty when the request failed.
    QCoro::Task<Json> loadBillListPageSum(std::optional<qint64> settle = std::nullopt,
                                          std::optional<qint64> source = std::nullopt,
                                          std::optional<qint64> status = std::nullopt);

    // One bill (index into billList) or every loaded bill; no select toggles.
    void setSelect(std::optional<int> index = std::nullopt, std::optional<bool> select = std::nullopt);
    // Chooses a sort or group option and remembers it; the screen reloads.
    void setSortType(int index);

    // Places (1) or ships (2) the selected bills that need it; the ids sent, none after a refusal.
    QCoro::Task<QList<qint64>> batchProcessBill(int dstStatus);
    // Merges, copies or converts the bills into one new draft of dstTypeId.
    QCoro::Task<void> batchMergeBill(QList<qint64> idList, qint64 dstTypeId);
    // One page of 5 selected bills for the batch print.
    QCoro::Task<QList<BatchPrintBillData>> getBatchPrintBill(int prtPage);

    // Deletes the saved bill; true when the server took it. Without the right to delete bills the
    // user is told so and nothing is sent; a refusal is shown by the client's toast.
    static QCoro::Task<bool> deleteBill(qint64 id);
    // Earlier bills or orders of a partner that lines can be copied from, 6 a page; none when the
    // request failed (the client's toast said why).
    static QCoro::Task<std::optional<QList<BillImportData>>>
    importBill(std::optional<qint64> billId, bool desc, int page, QString q, qint64 tpId, qint64 typeId);
    // Hands a saved bill to WeChat as a mini-program card; false when WeChat could not take it
    // (the caller tells the user) and for a bill never saved (the user has been told).
    static bool shareBill(qint64 billId);

private:
    void buildBillListParams(std::optional<qint64> billId, std::optional<qint64> settle, std::optional<qint64> source,
                             std::optional<qint64> status,
                             const std::optional<QList<std::optional<qint64>>> &typeIdList,
                             std::optional<int> page = std::nullopt, std::optional<int> pageSize = std::nullopt);
    void clearSelection();

    LifeGuard m_life;
};

Q_DECLARE_METATYPE(BillListModel *)
