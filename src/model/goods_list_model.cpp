/*
 * Loads goods pages and keeps the rows, the sort choice and the checked goods of one screen.
 * loadPageData builds the query and stores it; getGoodsCount and loadQueryFrom reuse that stored
 * query, so they describe the last page request and not filter changes made since. Loaded rows are
 * found by id through a lookup that is rebuilt when goodsList no longer matches the size and
 * buffer it was made for. The selection methods work on copies of loaded rows, while editAll
 * extends the selection to goods that aren't loaded. The static lookups use none of this state.
 */
#include "model/goods_list_model.h"

#include "entity/base/id_entity.h"
#include "entity/base/id_list_entity.h"
#include "model/firm.h"
#include "network/api_request.h"
#include "util/json.h"
#include "util/prefs.h"
#include "util/translate.h"
#include "util/ui_seam.h"

#include <QSet>

namespace {

// The position in this table is what sortIndex means and what the preferences store. Reordering it
// or inserting in the middle would silently change a remembered choice; the first entry is the
// fallback.
const QList<std::pair<QString, QString>> &sortTable()
{
    static const QList<std::pair<QString, QString>> table{
        {QStringLiteral("创建时间"), QStringLiteral("create_time")},
        {QStringLiteral("库存"), QStringLiteral("stock_qty")},
        {QStringLiteral("价格"), QStringLiteral("def_price")},
        {QStringLiteral("品名"), QStringLiteral("name")},
        {QStringLiteral("货号"), QStringLiteral("code")},
    };
    return table;
}

} // namespace

GoodsListModel::GoodsListModel()
{
    // Both lists are filled in one pass, so the same index gives the label and its server field.
    for (const auto &[name, field] : sortTable()) {
        sortNames << tt(name);
        sortFields << field;
    }
    const std::optional<Json> stored = Prefs::getInstance().getObject(kSortKey);
    if (stored) {
        if (auto it = stored->find("sort_index"); it != stored->end() && it->is_number_integer()) {
            // Compared as a 64-bit number before narrowing, so a huge stored value can't wrap
            // round into a valid index.
            const qint64 index = it->get<qint64>();
            // A stored index the table does not have falls back to the first choice.
            sortIndex = index >= 0 && index < sortFields.size() ? int(index) : 0;
        }
        // Read apart from the index: if this key is missing or of another type, the direction
        // stays descending.
        if (auto it = stored->find("sort_asc"); it != stored->end() && it->is_boolean())
            sortAsc = it->get<bool>();
    }
}

// Optional settings are sent only when switched on or given, so the server sees no false or null
// for the others. No member is used after the wait, so no life check is needed.
QCoro::Task<QList<GoodsListData>> GoodsListModel::loadPageData(int page, int pageSize, PageOptions options)
{
    Json map{{"page", page},
             {"page_size", pageSize},
             {"default_lvl_id", jsonOf(Firm::cfg().defaultPriceLevelId.optional())}};
    if (options.whseId)
        map["whse_id"] = *options.whseId;
    if (options.showStock)
        map["show_stock"] = true;
    if (options.getPrice)
        map["get_price"] = true;
    if (options.showClass)
        map["show_class"] = true;
    if (options.showAttr)
        map["show_attr"] = true;
    if (options.expandSku)
        map["expand_sku"] = true;
    if (options.type)
        map["type"] = *options.type;
    // The grid's sort applies only when both field and direction are given; otherwise the model's
    // own sort is used, and an index outside the list falls back to the first field.
    if (options.gridSortField && options.gridSortAsc)
        addSort(map, options.gridSortAsc, options.gridSortField);
    else
        addSort(map, sortAsc, sortFields.value(sortIndex, sortFields.first()));
    buildQueryParams(map);
    // Copied after all keys are in and before map is moved away. It is kept even if the request
    // then fails, so a later count uses this attempted query.
    query = map;
    auto a = co_await apiRequest<GoodsListEntity>(Method::GET, QStringLiteral("base/goods/list"), std::move(map));
    co_return dataList(a);
}

// Changes the caller's map and returns that same object, not a copy. Keys that don't narrow the
// list are left out, such as a classId of 0.
Json &GoodsListModel::buildQueryParams(Json &map) const
{
    if (!searchText.isEmpty())
        map["q"] = jsonOf(searchText);
    if (classId > 0)
        map["class_id"] = classId;
    addGoodsFilter(map, drawerData, GoodsFilterFor::GoodsList);
    return map;
}

void GoodsListModel::setSortType(int index)
{
    // Must run before sortIndex is overwritten, since it compares with the old choice. From index
    // 0, choosing 1 gives descending, 1 again ascending, and 1 once more descending.
    sortAsc = index == sortIndex ? !sortAsc : false;
    sortIndex = index;
    Prefs::getInstance().putObject(kSortKey, Json{{"sort_index", index}, {"sort_asc", sortAsc}});
}

QCoro::Task<void> GoodsListModel::selectAllGoods(bool all)
{
    if (!all) {
        editAll = false;
        selectedGoods.clear();
        selectedCount = 0;
        co_return;
    }
    // Done before the request, so the loaded rows are already checked while the count is on its
    // way.
    selectLoaded();
    const Alive alive = m_life.watch();
    const qint64 count = co_await getGoodsCount();
    // The model may be gone after the wait; writing selectedCount would then touch freed memory.
    if (!alive)
        co_return;
    // This is the server's count for the whole query, so it can exceed selectedGoods.size(); a
    // failed count gives 0.
    selectedCount = count;
}

// Leaves selectedCount alone; selectAllGoods sets it once the server has answered.
void GoodsListModel::selectLoaded()
{
    editAll = true;
    QSet<qint64> held;
    held.reserve(selectedGoods.size() + goodsList.size());
    for (const GoodsListData &s : std::as_const(selectedGoods))
        held.insert(s.id.get());
    if (selectedGoods.isEmpty()) {
        // Loaded pages seldom repeat a goods: then the checked list shares the loaded one.
        bool repeats = false;
        for (const GoodsListData &row : std::as_const(goodsList)) {
            if (held.contains(row.id.get())) {
                repeats = true;
                break;
            }
            held.insert(row.id.get());
        }
        if (!repeats) {
            // QList shares its data until one side is changed, so no rows are copied here.
            selectedGoods = goodsList;
            return;
        }
        // The scan put ids in held whose rows were not added; left there, they would make the loop
        // below skip those rows.
        held.clear();
    }
    // Each id is noted as soon as its row is added, so a goods repeated on two loaded pages is
    // checked once.
    for (const GoodsListData &row : std::as_const(goodsList)) {
        if (held.contains(row.id.get()))
            continue;
        held.insert(row.id.get());
        selectedGoods.append(row);
    }
}

void GoodsListModel::selectIds(const QList<qint64> &ids)
{
    editAll = false;
    QList<qint64> unique;
    unique.reserve(ids.size());
    QSet<qint64> seen;
    seen.reserve(ids.size());
    for (const qint64 id : ids) {
        // A set grows only for a new id, so comparing sizes finds duplicates with a single hash
        // lookup per id.
        const qsizetype before = seen.size();
        seen.insert(id);
        if (seen.size() != before)
            unique.append(id);
    }
    // One tick changes one row: the checked goods before and after share a head and a tail, which
    // stay where they are; only the part between them is looked up and replaced.
    const qsizetype oldSize = selectedGoods.size();
    const qsizetype newSize = unique.size();
    // With 1, 2, 3, 4 checked and 1, 2, 4 wanted, head is 2 and tail is 1. Then removed is 4 - 1 -
    // 2 = 1 and the middle is empty, so just the row of goods 3 is taken out.
    qsizetype head = 0;
    while (head < oldSize && head < newSize && selectedGoods.at(head).id.get() == unique.at(head))
        ++head;
    qsizetype tail = 0;
    // Subtracting head keeps the two parts from overlapping. With identical lists head covers
    // everything and tail stays 0; otherwise rows would be counted twice and removed would turn
    // negative.
    while (tail < oldSize - head && tail < newSize - head &&
           selectedGoods.at(oldSize - 1 - tail).id.get() == unique.at(newSize - 1 - tail))
        ++tail;
    QList<GoodsListData> middle;
    // Only new ids in the middle are looked up; head and tail rows keep the records they already
    // hold. Each record is copied at once, as loadedGoods returns a pointer into goodsList.
    for (qsizetype i = head; i < newSize - tail; ++i)
        if (const GoodsListData *record = loadedGoods(unique.at(i)))
            middle.append(*record);
    const qsizetype removed = oldSize - tail - head;
    if (removed > 0)
        selectedGoods.remove(head, removed);
    if (!middle.isEmpty()) {
        if (head == selectedGoods.size()) {
            selectedGoods.append(std::move(middle));
        } else {
            // Opens the whole gap with blank rows and then fills it, so the tail is shifted once
            // and not once per row.
            selectedGoods.insert(head, middle.size(), GoodsListData{});
            for (qsizetype i = 0; i < middle.size(); ++i)
                selectedGoods[head + i] = std::move(middle[i]);
        }
    }
    selectedCount = selectedGoods.size();
}

// Keeps the first position for a repeated id, then records the size and buffer address of
// goodsList. loadedGoods and appendLoaded compare these two to see whether the lookup still fits.
void GoodsListModel::indexLoaded() const
{
    m_loadedIndex.clear();
    m_loadedIndex.reserve(goodsList.size());
    for (qsizetype i = 0; i < goodsList.size(); ++i)
        if (!m_loadedIndex.contains(goodsList.at(i).id.get()))
            m_loadedIndex.insert(goodsList.at(i).id.get(), i);
    m_indexedSize = goodsList.size();
    m_indexedData = goodsList.constData();
}

// The returned pointer refers into goodsList, so it must not be kept across a change to that list.
const GoodsListData *GoodsListModel::loadedGoods(qint64 id) const
{
    if (m_indexedSize != goodsList.size() || m_indexedData != goodsList.constData())
        indexLoaded();
    auto it = m_loadedIndex.constFind(id);
    if (it == m_loadedIndex.cend())
        return nullptr;
    // Catches a list edited in place, where size and buffer are unchanged but another goods now
    // stands at this position.
    if (*it >= goodsList.size() || goodsList.at(*it).id.get() != id) {
        // The list was changed past the lookup: read it again.
        indexLoaded();
        it = m_loadedIndex.constFind(id);
        if (it == m_loadedIndex.cend())
            return nullptr;
    }
    return &goodsList.at(*it);
}

void GoodsListModel::appendLoaded(const QList<GoodsListData> &goods)
{
    // Has to be tested before the append, which changes the size and may move the buffer.
    const bool inStep = m_indexedSize == goodsList.size() && m_indexedData == goodsList.constData();
    const qsizetype from = goodsList.size();
    goodsList.append(goods);
    // A lookup that was already out of date isn't patched; the next loadedGoods rebuilds it.
    if (!inStep)
        return;
    // Only the new rows are indexed: 20 rows added to 40 enter at positions 40 to 59, and ids
    // already known keep their earlier position.
    for (qsizetype i = from; i < goodsList.size(); ++i)
        if (!m_loadedIndex.contains(goodsList.at(i).id.get()))
            m_loadedIndex.insert(goodsList.at(i).id.get(), i);
    m_indexedSize = goodsList.size();
    m_indexedData = goodsList.constData();
}

void GoodsListModel::clearLoaded()
{
    goodsList.clear();
    m_loadedIndex.clear();
    m_indexedSize = 0;
    // Marks the empty lookup as matching the empty list, so the next appendLoaded can extend it
    // without a full rebuild.
    m_indexedData = goodsList.constData();
}

void GoodsListModel::removeLoaded(qint64 id)
{
    const auto same = [id](const GoodsListData &g) { return g.id.get() == id; };
    goodsList.removeIf(same);
    // No list has size -1, so the next loadedGoods rebuilds the lookup; the rows behind the
    // removed one have moved. Under editAll selectedCount is left as it is, since it counts more
    // than the loaded rows.
    m_indexedSize = -1;
    // A goods that is gone is no longer among the checked ones.
    if (selectedGoods.removeIf(same) > 0 && !editAll)
        selectedCount = selectedGoods.size();
}

QList<qint64> GoodsListModel::loadedIds() const
{
    QList<qint64> ids;
    ids.reserve(goodsList.size());
    for (const GoodsListData &g : goodsList)
        ids.append(g.id.get());
    return ids;
}

void GoodsListModel::selectSingleGoods(int index)
{
    if (index < 0 || index >= goodsList.size())
        return;
    const GoodsListData &row = goodsList.at(index);
    // Works as a toggle by id: a checked goods is taken out, any other is added at the end.
    const auto held = std::find_if(selectedGoods.begin(), selectedGoods.end(),
                                   [&row](const GoodsListData &s) { return s.id == row.id; });
    if (held == selectedGoods.end())
        selectedGoods.append(row);
    else
        selectedGoods.erase(held);
    selectedCount = selectedGoods.size();
    // A single tick ends select-all, so selectedCount now counts just the rows held in
    // selectedGoods.
    editAll = false;
}

// A missing or non-integer "count" gives 0, just as a failed request does, so 0 doesn't prove that
// nothing matches.
QCoro::Task<qint64> GoodsListModel::getGoodsCount() const
{
    auto a = co_await apiRequest<Json>(Method::GET, QStringLiteral("base/goods/count"), query);
    const std::optional<Json> data = dataObject(a);
    if (!data)
        co_return 0;
    auto it = data->find("count");
    co_return it != data->end() && it->is_number_integer() ? it->get<qint64>() : 0;
}

QCoro::Task<std::optional<QList<GoodsListData>>> GoodsListModel::loadQueryFrom(int fromPage, int pageSize,
                                                                             int limit) const
{
    QList<GoodsListData> out;
    // Works on a copy, so the paging here doesn't disturb the kept query, and no member is needed
    // after the first wait.
    Json map = query;
    map["page_size"] = pageSize;
    // The limit is tested only between pages and the result isn't cut: with 50 a page and a limit
    // of 120, three full pages return 150 goods.
    for (int page = std::max(1, fromPage); out.size() < limit; ++page) {
        map["page"] = page;
        auto a = co_await apiRequest<GoodsListEntity>(Method::GET, QStringLiteral("base/goods/list"), map);
        // Pages already read are discarded, so a caller never takes a partial list for a complete
        // one.
        if (!a.ok)
            co_return std::nullopt;
        const QList<GoodsListData> rows = dataList(a);
        out.append(rows);
        // A short page is the last one. If the final page is exactly full, one more request
        // follows and brings back no rows.
        if (rows.size() < pageSize)
            break;
    }
    co_return out;
}

QCoro::Task<QList<GoodsComboData>> GoodsListModel::loadComboGoodsList(int page, int pageSize, QString searchStr,
                                                                      std::optional<qint64> status)
{
    Json q{{"page", page}, {"page_size", pageSize}};
    if (!searchStr.isEmpty())
        q["q"] = jsonOf(searchStr);
    // Tests whether a status was given, not its value, so a status of 0 is sent as well.
    if (status)
        q["status"] = *status;
    auto a = co_await apiRequest<GoodsComboEntity>(Method::GET, QStringLiteral("base/goods/combo/list"), std::move(q));
    co_return dataList(a);
}

QCoro::Task<std::optional<QList<qint64>>> GoodsListModel::getPowerGoodsIdList(QList<qint64> ids)
{
    if (ids.isEmpty())
        co_return QList<qint64>{};
    Json params = Json{{"id_list", jsonOf(joinIds(ids))}};
    auto a = co_await apiRequest<IdListEntity>(Method::GET, QStringLiteral("base/goods/power"), std::move(params));
    if (!a.ok)
        co_return std::nullopt;
    co_return dataList(a);
}

QCoro::Task<std::optional<GoodsInfoData>> GoodsListModel::getGoodsInfo(qint64 id)
{
    Json params = Json{{"id", id}};
    auto a = co_await apiRequest<GoodsInfoEntity>(Method::GET, QStringLiteral("base/goods/info"), std::move(params));
    // One record is expected; of several, the first is the goods asked for.
    const QList<GoodsInfoData> found = dataList(a);
    // A failed request and an unknown id both end here, so none doesn't tell them apart.
    if (found.isEmpty())
        co_return std::nullopt;
    co_return found.first();
}

QCoro::Task<QList<BillGoodsPriceData>> GoodsListModel::getGoodsPrice(QString goodsIdList)
{
    // With no ids there is nothing to ask, so the answer is empty without a request.
    if (goodsIdList.isEmpty())
        co_return QList<BillGoodsPriceData>{};
    Json params = Json{{"goods_id_list", jsonOf(goodsIdList)}};
    auto a =
        co_await apiRequest<BillGoodsPriceEntity>(Method::POST, QStringLiteral("bill/goods/price"), std::move(params));
    co_return dataList(a);
}

QCoro::Task<QList<BillGoodsAttrListData>> GoodsListModel::getGoodsAttrList(QString goodsIdList)
{
    if (goodsIdList.isEmpty())
        co_return QList<BillGoodsAttrListData>{};
    Json params = Json{{"goods_id_list", jsonOf(goodsIdList)}};
    auto a = co_await apiRequest<BillGoodsAttrListEntity>(Method::POST, QStringLiteral("bill/goods/attr_list"),
                                                          std::move(params));
    co_return dataList(a);
}

QCoro::Task<std::optional<CodeNameData>> GoodsListModel::getCodeNameGoods(std::optional<QString> code,
                                                                          std::optional<QString> name)
{
    // An absent code or name is replaced by an empty string, so both keys are present in the
    // query.
    Json q{
        {"code", jsonOf(code.value_or(QString()))}, {"name", jsonOf(name.value_or(QString()))}, {"whse_id", nullptr}};
    auto a = co_await apiRequest<CodeNameEntity>(Method::GET, QStringLiteral("base/goods/code_name"), std::move(q));
    // An accepted answer without a record still answers: with an empty one.
    if (!a.ok || !a.data)
        co_return std::nullopt;
    co_return dataRecord(a).value_or(CodeNameData{});
}

QCoro::Task<std::optional<qint64>> GoodsListModel::getGoodsIdFromBarcode(QString barcode)
{
    // Exactly 100 characters still pass. The check comes first, so an overlong code costs no
    // request.
    if (barcode.size() > 100) {
        uiToast(tt(QStringLiteral("条码太长，不能超过100个字符")));
        co_return std::nullopt;
    }
    const FirmDataConfig &cfg = Firm::cfg();
    // A setting the firm never made counts as off and is still sent, as false.
    Json q{{"barcode", jsonOf(barcode)},
           {"open_sn", cfg.openSn.optional().value_or(false)},
           {"open_batch", cfg.openBatch.optional().value_or(false)}};
    auto a = co_await apiRequest<IdEntity>(Method::GET, QStringLiteral("base/goods/barcode"), std::move(q));
    const std::optional<IdData> found = dataRecord(a);
    if (!found)
        co_return std::nullopt;
    // A record without an id also gives none, the same answer as a failure or no match.
    co_return found->id.optional();
}
