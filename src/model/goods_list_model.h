#pragma once

#include "entity/base/code_name_entity.h"
#include "entity/base/goods_combo_entity.h"
#include "entity/base/goods_info_entity.h"
#include "entity/base/goods_list_entity.h"
#include "entity/bill/bill_goods_attr_list_entity.h"
#include "entity/bill/bill_goods_price_entity.h"
#include "model/goods_list_drawer_data.h"
#include "util/json.h"
#include "util/life_guard.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <optional>

// The named options of GoodsListModel::loadPageData.
struct GoodsPageOptions
{
    bool expandSku = false;
    bool getPrice = false;
    std::optional<bool> gridSortAsc;
    std::optional<QString> gridSortField;
    bool showAttr = false;
    bool showClass = false;
    bool showStock = false;
    std::optional<qint64> type;
    std::optional<qint64> whseId;
};

// The state behind one screen that lists goods (query, filter, sort, loaded rows, selection),
// the goods lookups the bill screens and editors use, and the actions that change goods.
// The owning screen reads and sets the public fields directly.
class GoodsListModel
{
public:
    // Preferences key of the sort choice shared by every goods screen.
    static inline const QString kSortKey = QStringLiteral("goodsListQuery");

    GoodsListModel();

    Json query = Json::object(); // the complete query of the last page request
    qint64 classId = 0;          // 0: all classes
    QString searchText;
    GoodsListDrawerData drawerData;
    QStringList sortNames;       // translated
    QStringList sortFields;
    int sortIndex = 0;
    bool sortAsc = false;
    QList<GoodsListData> goodsList;     // rows loaded so far (the screen appends them)
    QList<GoodsListData> selectedGoods; // told apart by id
    bool editAll = false;               // every goods matching the query is selected
    qint64 selectedCount = 0;

    using PageOptions = GoodsPageOptions;
    // Builds and keeps the list query, then loads that page; empty after a failure.
    QCoro::Task<QList<GoodsListData>> loadPageData(int page, int pageSize, PageOptions options = {});
    // Adds the search, class and filter keys to map.
    Json &buildQueryParams(Json &map) const;
    // The same index again flips the direction; another starts descending. Remembered.
    void setSortType(int index);
    QCoro::Task<void> selectAllGoods(bool all);
    void selectSingleGoods(int index);
    // The part of selectAllGoods(true) that needs no answer: every loaded record not yet checked
    // (by id) joins the checked goods, and the select-all flag is set.
    void selectLoaded();
    // The checked goods become the loaded records of ids, in that order, each once; ids that are
    // not loaded are passed over. The select-all flag is cleared.
    void selectIds(const QList<qint64> &ids);

    // The loaded record of a goods id, or none. The lookup is made again when goodsList was replaced
    // or changed size; a record changed in place is found again by its new id only after
    // appendLoaded, clearLoaded or removeLoaded.
    const GoodsListData *loadedGoods(qint64 id) const;
    void appendLoaded(const QList<GoodsListData> &goods);
    void clearLoaded();
    // Also drops the goods from the checked ones.
    void removeLoaded(qint64 id);
    // The ids of the loaded records, in load order.
    QList<qint64> loadedIds() const;
    // The number of goods matching the last query; 0 after a failure.
    QCoro::Task<qint64> getGoodsCount() const;
    // The goods of the last query from page fromPage on, pageSize a page, until a short page or
    // limit goods; none when a request failed (the client has shown why).
    QCoro::Task<std::optional<QList<GoodsListData>>> loadQueryFrom(int fromPage, int pageSize, int limit) const;

    static QCoro::Task<QList<GoodsComboData>> loadComboGoodsList(int page, int pageSize, QString searchStr = {},
                                                                 std::optional<qint64> status = std::nullopt);
    // The ids among ids that the user may use; none when the request failed, so that a failure is
    // never taken for "none of them". Nothing to ask answers an empty list without a request.
    static QCoro::Task<std::optional<QList<qint64>>> getPowerGoodsIdList(QList<qint64> ids);
    static QCoro::Task<std::optional<GoodsInfoData>> getGoodsInfo(qint64 id);
    static QCoro::Task<QList<BillGoodsPriceData>> getGoodsPrice(QString goodsIdList);
    static QCoro::Task<QList<BillGoodsAttrListData>> getGoodsAttrList(QString goodsIdList);
    // A record with its defaults when the server found nothing; none when the request failed.
    static QCoro::Task<std::optional<CodeNameData>> getCodeNameGoods(std::optional<QString> code,
                                                                     std::optional<QString> name);
    static QCoro::Task<std::optional<qint64>> getGoodsIdFromBarcode(QString barcode);

    // --- Changing goods ---------------------------------------------------------------------

    enum DeleteOutcome
    {
        NotDeleted = 0,
        Deleted = 1,
        Stopped = 2,
    };
    // Refusals open "GoodsDeleteFailDialog" (code -1; choices "stop", "view") or
    // "GoodsDeleteWarnDialog" (code -2; choices "view", "force", "abandon"), both with
    // {"msg", "code"}; only "force" sends the deletion again, forced.
    static QCoro::Task<int> deleteGoods(QList<qint64> ids);
    static QCoro::Task<bool> stopGoods(QString ids);
    static QCoro::Task<bool> deleteComboGoods(qint64 id);
    // Shelves or unshelves the selection (every goods matching the query with editAll).
    QCoro::Task<bool> batchEditShelves(bool dstShelves, std::optional<QString> levelIdList = std::nullopt,
                                       std::optional<double> moq = std::nullopt);
    static QCoro::Task<bool> batchShelves(QList<qint64> goodsIds, double moq, QString levelIds);
    static QCoro::Task<bool> setTopGoods(qint64 id);
    static QCoro::Task<std::optional<qint64>> removeTopGoods(qint64 id);

private:
    void indexLoaded() const;

    // id -> position in goodsList, of the first record of each id.
    mutable QHash<qint64, qsizetype> m_loadedIndex;
    mutable qsizetype m_indexedSize = -1;
    mutable const GoodsListData *m_indexedData = nullptr; // the list the lookup was made for
    LifeGuard m_life;
};
