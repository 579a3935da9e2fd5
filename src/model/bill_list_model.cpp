/*
 * Drives the bill list: it turns the drawer filter and the sort choice into a query, loads bills
 * page by page, keeps the ticks and runs batch actions on them. The member params is shared by all
 * of this: buildBillListParams() rebuilds it for each page or sum request, and the batch calls
 * send it along with the ticked ids, so a list must have been loaded before a batch makes sense.
 * Sort and group choices are kept in the preferences and read back by the constructor. Coroutines
 * that touch members after a wait first check that the model still lives.
 */
#include "model/bill_list_model.h"

#include "model/bill/bills_changed.h"
#include "model/firm.h"
#include "model/model_support.h"
#include "network/api_request.h"
#include "network/server_area.h"
#include "platform/wechat.h"
#include "services/image_utils.h"
#include "util/prefs.h"
#include "util/translate.h"
#include "util/ui_seam.h"

#include <algorithm>

namespace {

const QString kQueryKey = QStringLiteral("billListQuery");

// A first item of none stands for every type, whatever follows it. Callers also rely on this check
// before they dereference first().
bool typesChosen(const QList<std::optional<qint64>> &types)
{
    return !types.isEmpty() && types.first().has_value();
}

QString joinTypeIds(const QList<std::optional<qint64>> &types)
{
    QList<qint64> ids;
    for (const auto &id : types) {
        // Absent ids are dropped: [4, none, 5] joins 4 and 5.
        if (id)
            ids << *id;
    }
    return joinIds(ids);
}

// The type's own name when single, else the name of its class. A type id without a configuration,
// or a configuration without that name, gives an empty text.
QString configText(qint64 typeId, bool single)
{
    const auto config = Firm::billConfigList.constFind(typeId);
    if (config == Firm::billConfigList.constEnd())
        return {};
    return (single ? config->typeName : config->className).value_or(QString());
}

Json jsonIds(const QList<qint64> &ids)
{
    Json list = Json::array();
    for (qint64 id : ids)
        list.push_back(id);
    return list;
}

// A batch request: under the batch progress box, without the standard time-outs; the caller
// shows a refusal its own way.
QCoro::Task<ApiAnswer<Json>> postBatch(QString path, Json params, Json body)
{
    // Lives in the coroutine's frame, so the box stays until the answer is in. Path, params and
    // body are taken by value for the same reason: the request does not depend on the model that
    // started it.
    UiProgress progress(UiProgressOptions{tt(QStringLiteral("正在批量处理数据..."))});
    RequestOptions options;
    options.limitTimeOut = false;
    options.failure = FailureShown::ByCaller;
    co_return co_await apiRequest<Json>(Method::POST, path, params, std::move(body), options);
}

QString textOf(const Json &object, const char *key)
{
    return object.is_object() ? jsonMemberText(object, key) : QString();
}

// Reads a count or id leniently: a missing key, a null or a number sent as text gives 0, so
// callers can compare without checking first.
qint64 intOf(const Json &object, const char *key)
{
    if (!object.is_object())
        return 0;
    const auto it = object.find(key);
    return it != object.end() && it->is_number() ? it->get<qint64>() : 0;
}

Json selectedIds(const QList<BillListData> &bills)
{
    Json ids = Json::array();
    for (const BillListData &b : bills) {
        // Goes by the marks on the loaded rows; bills on pages not loaded yet are covered by the
        // select_all flag sent beside the ids.
        if (b.isSelected.value_or(false))
            ids.push_back(b.id.get());
    }
    return ids;
}

// The sort and group choices, their words in the language in force.
QList<BillSortOption> sortOptions()
{
    const auto option = [](const char *title, const char *tips, const char *key, bool group) {
        return BillSortOption{tt(QString::fromUtf8(title)), *tips ? tt(QString::fromUtf8(tips)) : QString(),
                              QString::fromUtf8(key), group};
    };
    // The position in this list is what sortIndex holds and the preferences store, so a new entry
    // in the middle would shift remembered choices. Entries 0 and 6 are headings with an empty
    // key. "account_time" occurs twice, at 2 as a sort and at 11 as a grouping, so the key alone
    // does not tell which one is chosen.
    return {
        option("排序", "", "", false),
        option("创建时间", "按创建时间先后排序", "id", false),
        option("下单时间", "按下单时间先后排序", "account_time", false),
        option("销售数量", "按单据货品总数量排序", "qty", false),
        option("销售金额", "按单据应收总额排序", "total", false),
        option("单据欠款", "按单据应收总额-已收金额排序", "debt", false),
        option("分组", "", "", false),
        option("单据日期", "按单据业务日期先后分组排序", "bill_date", true),
        option("客户/供应商", "按名称分组排序", "tp", true),
        option("业务员", "按单据业务员名称分组排序", "owner", true),
        option("仓库", "按销售仓库分组排序", "whse", true),
        option("下单时间", "按单据发货时间分组排序", "account_time", true),
    };
}

} // namespace

BillListModel::BillListModel() : drawerData(std::make_shared<BillListDrawerData>()), sortList(sortOptions())
{
    // Each member is read on its own; one of the wrong kind keeps its start value.
    const std::optional<Json> stored = Prefs::getInstance().getObject(kQueryKey);
    if (!stored || !stored->is_object())
        return;
    if (const auto it = stored->find("sort_index"); it != stored->end() && it->is_number_integer()) {
        const qint64 i = it->get<qint64>();
        // The range is checked before narrowing to int; otherwise a stored 4294967297 could turn
        // into 1 and pass.
        if (i >= 0 && i < sortList.size())
            sortIndex = int(i);
    }
    if (const auto it = stored->find("sort_asc"); it != stored->end() && it->is_boolean())
        sortAsc = it->get<bool>();
    if (const auto it = stored->find("sort_key"); it != stored->end() && it->is_string())
        sortKey = QString::fromStdString(it->get<std::string>());
    if (const auto it = stored->find("group_key"); it != stored->end() && it->is_string())
        groupKey = QString::fromStdString(it->get<std::string>());
}

// Rebuilds params from the caller's arguments and the drawer's filter, then the title. The order
// matters: the arguments go in first and a drawer choice written later under the same key wins.
void BillListModel::buildBillListParams(std::optional<qint64> billId, std::optional<qint64> settle,
                                        std::optional<qint64> source, std::optional<qint64> status,
                                        const std::optional<QList<std::optional<qint64>>> &typeIdList,
                                        std::optional<int> pageNo, std::optional<int> size)
{
    // The type choice is written into the drawer's own data, so it stays in force for later calls
    // that pass none.
    if (typeIdList)
        drawerData->typeIdList = *typeIdList;
    const BillListDrawerData &d = *drawerData;
    // Starting empty drops keys of filters that were cleared since, and the print page keys left
    // by getBatchPrintBill().
    params = Json::object();
    const auto putText = [this](const char *key, const QString &text) {
        if (!text.isEmpty())
            params[key] = text.toStdString();
    };
    const auto putId = [this](const char *key, const std::optional<qint64> &id) {
        // Only an absent id is skipped; 0 is sent, which invoice needs, where 0 means not
        // invoiced.
        if (id)
            params[key] = *id;
    };
    const auto putTime = [this](const char *key, const std::optional<QDateTime> &time) {
        if (time)
            params[key] = queryTime(*time);
    };
    if (pageNo)
        params["page"] = *pageNo;
    if (size)
        params["page_size"] = *size;
    putText("q", searchText);
    putId("status", status);
    putId("source", source);
    putId("settle", settle);
    putText("group_key", groupKey);
    // The highest value means all and sends nothing, so the caller's argument stands. With status
    // argument 0, a drawer status of 1 sends 1 and a drawer status of 3 leaves 0.
    if (d.status < 3)
        params["status"] = d.status;
    if (d.settle < 3)
        params["settle"] = d.settle;
    if (d.source < 2)
        params["source"] = d.source + 1;
    if (typesChosen(d.typeIdList))
        params["type_id_list"] = joinTypeIds(d.typeIdList).toStdString();
    putText("min_qty", d.minQty);
    putText("max_qty", d.maxQty);
    putText("min_total", d.minTotal);
    putText("max_total", d.maxTotal);
    putTime("min_date", d.begDate);
    putTime("max_date", d.endDate);
    putTime("min_create_time", d.begCreateTime);
    putTime("max_create_time", d.endCreateTime);
    putTime("min_account_time", d.begSendTime);
    putTime("max_account_time", d.endSendTime);
    if (!d.goodsList.isEmpty())
        params["goods_id_list"] = joinIds(idsOf(d.goodsList)).toStdString();
    if (!d.tpList.isEmpty())
        params["tp_id_list"] = joinIds(idsOf(d.tpList)).toStdString();
    putId("whse_id", idOf(d.warehouse));
    putId("whse_ex_id", idOf(d.warehouseEx));
    putId("shop_id", idOf(d.shopData));
    putId("owner_id", idOf(d.owner));
    putId("goods_class_id", idOf(d.goodsClass));
    putText("comment", d.comment);
    putText("delivery_name", d.deliveryName);
    putText("goods_comment", d.goodsComment);
    putText("sn_code", d.snCode);
    putText("batch_code", d.batchCode);
    putText("custom_str", d.customStr);
    // A right that is absent counts as not granted; an administrator is not restricted.
    if (!Firm::data.admin && !Firm::data.viewOtherBill.optional().value_or(false))
        params["view_other_bill"] = 0;
    putId("id", billId);
    if (d.attrDict.is_object() && !d.attrDict.empty())
        params["attr_dict"] = writeJsonText(d.attrDict);
    if (!d.labelIdList.isEmpty())
        params["label_id_list"] = joinIds(d.labelIdList).toStdString();
    putId("invoice", d.invoice);
    putId("spec_id", d.specId);
    putId("placer_id", idOf(d.placer));
    putId("sender_id", idOf(d.sender));

    // The type choice may have changed above, and the title depends on it.
    retitle();
}

void BillListModel::retitle()
{
    const BillListDrawerData &d = *drawerData;
    if (typesChosen(d.typeIdList))
        title = configText(*d.typeIdList.first(), d.typeIdList.size() == 1);
    else
        title = tt(QStringLiteral("单据中心"));
}

void BillListModel::retranslate()
{
    // Title and sort words were translated when they were built, so both are built again. The
    // entries keep their order, so sortIndex still points at the same choice.
    retitle();
    sortList = sortOptions();
}

// Fetches one page and returns its bills without adding them to billList; that is left to the
// caller.
QCoro::Task<QList<BillListData>> BillListModel::loadBillListPage(int pageNo, int size, BillListPageQuery query)
{
    // Must be taken before the first wait, while the model certainly exists.
    const Alive alive = m_life.watch();
    buildBillListParams(query.billId, query.settle, query.source, query.status, query.typeIdList, pageNo, size);
    // The sort stays in params: a batch sends the query of the list as it was asked for.
    if (query.gridSortField && query.gridSortAsc) {
        // A given grid sort replaces the remembered one even when its field is empty; then no
        // order is sent at all. Otherwise field "id" with ascending true sends asc=id, with false
        // desc=id.
        if (!query.gridSortField->isEmpty())
            params[*query.gridSortAsc ? "asc" : "desc"] = query.gridSortField->toStdString();
    }
    else if (!sortKey.isEmpty())
        params[sortAsc ? "asc" : "desc"] = sortKey.toStdString();
    isLoading = true;
    if (onLoadingChanged)
        onLoadingChanged();
    const auto answer = co_await apiRequest<BillListEntity>(Method::GET, QStringLiteral("bill/list"), params);
    // The model may be gone after the wait, so no member may be touched before this check.
    if (!alive)
        co_return {};
    // Reset whether or not the request succeeded, or loadBillList() would refuse every later call.
    isLoading = false;
    if (onLoadingChanged)
        onLoadingChanged();
    co_return dataList(answer);
}

QCoro::Task<Json> BillListModel::loadBillListPageSum(std::optional<qint64> settle, std::optional<qint64> source,
                                                     std::optional<qint64> status)
{
    // Replaces params as well, this time without page, page size or order. The type choice already
    // in the drawer is used.
    buildBillListParams(std::nullopt, settle, source, status, std::nullopt);
    const auto answer = co_await apiRequest<Json>(Method::GET, QStringLiteral("bill/list/sum"), params);
    // No member is used after the wait, so no life check is needed. Without a data object the
    // caller gets an empty one.
    co_return dataObject(answer).value_or(Json::object());
}

QCoro::Task<void> BillListModel::loadBillList(bool refresh, std::optional<QList<std::optional<qint64>>> typeIdList)
{
    // A running load turns away even a refresh, so two answers cannot mix in billList.
    if (isLoading || (isLastPage && !refresh))
        co_return;
    const Alive alive = m_life.watch();
    if (refresh) {
        billList.clear();
        page = 1;
        isLastPage = false;
    }
    // The range is checked here because setSortType() stores its index unchecked.
    const BillSortOption option = sortIndex >= 0 && sortIndex < sortList.size() ? sortList[sortIndex] : BillSortOption{};
    BillListPageQuery query;
    query.typeIdList = std::move(typeIdList);
    query.gridSortField = option.key;
    query.gridSortAsc = sortAsc;
    const QList<BillListData> bills = co_await loadBillListPage(page, 40, std::move(query));
    // An empty answer leaves page as it was, so the next call asks for the same page again.
    if (!alive || bills.isEmpty())
        co_return;
    billList.append(bills);
    // Advances only once the bills are in the list.
    ++page;
    // A short page is the last one: 40 and then 25 bills end the list after page 2. After a full
    // page the end is not known yet.
    if (bills.size() < 40)
        isLastPage = true;
    if (batchMode && selectAll) {
        // Marks the new rows too, so that select all also holds for pages that arrive later.
        for (BillListData &b : billList)
            b.isSelected = selectAll;
    } else {
        selectCount = int(std::count_if(billList.cbegin(), billList.cend(),
                                        [](const BillListData &b) { return b.isSelected.value_or(false); }));
    }
}

// Without an index it sets all loaded bills, or flips selectAll when select is absent too. With an
// index it sets or flips that one bill.
void BillListModel::setSelect(std::optional<int> index, std::optional<bool> select)
{
    if (!index) {
        const bool all = select.value_or(!selectAll);
        selectAll = all;
        for (BillListData &b : billList)
            b.isSelected = all;
        selectCount = all ? int(billList.size()) : 0;
        return;
    }
    // Touching a single bill ends select all but keeps the other marks: with three bills all
    // ticked, setSelect(1) unticks the second and leaves a count of 2. An index out of range
    // changes no mark, yet still ends select all.
    selectAll = false;
    if (*index >= 0 && *index < billList.size()) {
        BillListData &b = billList[*index];
        b.isSelected = select.value_or(!b.isSelected.value_or(false));
    }
    selectCount = int(std::count_if(billList.cbegin(), billList.cend(),
                                    [](const BillListData &b) { return b.isSelected.value_or(false); }));
}

void BillListModel::setSortType(int index)
{
    // Choosing the current entry again reverses the direction; another entry starts descending.
    // Compare before sortIndex is overwritten on the next line.
    sortAsc = index == sortIndex ? !sortAsc : false;
    sortIndex = index;
    if (index >= 0 && index < sortList.size()) {
        const BillSortOption &option = sortList[index];
        sortKey = option.key;
        // A grouping entry serves as sort key and group key at once; a plain sort ends any
        // grouping.
        groupKey = option.group ? option.key : QString();
    }
    // The constructor reads these four keys back, so the names must match there.
    Prefs::getInstance().putObject(kQueryKey, Json{{"sort_index", sortIndex},
                                                   {"sort_asc", sortAsc},
                                                   {"sort_key", sortKey.toStdString()},
                                                   {"group_key", groupKey.toStdString()}});
}

void BillListModel::clearSelection()
{
    selectCount = 0;
    batchMode = false;
    selectAll = false;
}

// Returns the ids it handled. An empty list means that nothing qualified or that the server
// refused; the user has been told which.
QCoro::Task<QList<qint64>> BillListModel::batchProcessBill(int dstStatus)
{
    const Alive alive = m_life.watch();
    QList<qint64> ids;
    for (const BillListData &b : billList) {
        if (!b.isSelected.value_or(false))
            continue;
        // For target status 1 only bills of status 0 qualify. For any other target it takes status
        // 0 or 1 of types 4 and 5: a type 4 bill of status 1 goes along, one of status 2 or of
        // another type stays out.
        const bool wanted = dstStatus == 1 ? b.status.get() == 0
                                           : b.status.get() < 2 && (b.typeId.get() == 4 || b.typeId.get() == 5);
        if (wanted)
            ids << b.id.get();
    }
    UiTipsOptions centred;
    centred.centred = true;
    // Nothing is sent when no loaded bill qualifies, even with selectAll on.
    if (ids.isEmpty()) {
        co_await uiTips(dstStatus == 1 ? tt(QStringLiteral("┋提示┋\n\n你选择的单据都已下单！不能重复处理。\n"))
                                       : tt(QStringLiteral("┋提示┋\n\n你选择的单据都无需发货处理。\n")),
                        centred);
        co_return ids;
    }
    // The ids go in the body and the list's query in params, so the server receives both the
    // ticked bills and the filter they were shown under.
    Json body{{"dst_status", dstStatus}, {"id_list", jsonIds(ids)}, {"select_all", selectAll}};
    const ApiAnswer<Json> answer = co_await postBatch(QStringLiteral("bill/batch_process"), params, std::move(body));
    if (!answer.ok) {
        UiTipsOptions marked;
        marked.marked = true;
        co_await uiTips(ttArgs(QStringLiteral("批量处理失败!，\n\n┋%s┋\n\n请打开单据进行下单处理..."),
                               {answer.msg.value_or(QString())}),
                        marked);
        co_return {};
    }
    const Json data = dataObject(answer).value_or(Json::object());
    QString text = ttArgs(QStringLiteral("批量处理完成！其中\n下单完成 %s 张"), {textOf(data, "process_count")});
    // The second line appears only when something was shipped. The number is read with intOf() for
    // the comparison and with textOf() for display.
    if (intOf(data, "send_count") > 0)
        text += QLatin1Char('\n') + ttArgs(QStringLiteral("发货完成 %s 张"), {textOf(data, "send_count")});
    // The life check covers just this call; what follows uses locals, so the result is shown even
    // if the list was closed meanwhile.
    if (alive)
        clearSelection();
    UiTipsOptions titled;
    titled.title = tt(QStringLiteral("提示"));
    co_await uiTips(text, titled);
    co_return ids;
}

// Merges the given bills into one of type dstTypeId. The ids come from the caller and are sent as
// they are, without the status test of batchProcessBill().
QCoro::Task<void> BillListModel::batchMergeBill(QList<qint64> idList, qint64 dstTypeId)
{
    const Alive alive = m_life.watch();
    Json body{{"dst_type_id", dstTypeId}, {"id_list", jsonIds(idList)}, {"select_all", selectAll}};
    const ApiAnswer<Json> answer = co_await postBatch(QStringLiteral("bill/batch_merge"), params, std::move(body));
    // A refusal keeps the selection, so the user can change it and try again.
    if (!answer.ok) {
        co_await uiTips(answer.msg.value_or(QString()));
        co_return;
    }
    const Json data = dataObject(answer).value_or(Json::object());
    // The name shown is that of the type the server reports, not of dstTypeId; a type without a
    // configuration gives an empty name.
    const qint64 typeId = intOf(data, "type_id");
    if (alive)
        clearSelection();
    UiTipsOptions titled;
    titled.title = tt(QStringLiteral("合并转换成功！"));
    co_await uiTips(ttArgs(QStringLiteral("生成%s，编号：%s"), {configText(typeId, true), textOf(data, "code")}),
                    titled);
}

QCoro::Task<QList<BatchPrintBillData>> BillListModel::getBatchPrintBill(int prtPage)
{
    // Added to the query of the loaded list, not to a fresh one. Both keys stay in params until
    // the next rebuild; a further call overwrites them.
    params["prt_page"] = prtPage;
    // Bills come five at a time: prtPage 2 asks for the second five.
    params["prt_page_size"] = 5;
    Json body{{"id_list", selectedIds(billList)}, {"select_all", selectAll}};
    const auto answer =
        co_await apiRequest<BatchPrintBillEntity>(Method::POST, QStringLiteral("bill/batch_print"), params, std::move(body));
    co_return dataList(answer);
}

QCoro::Task<bool> BillListModel::deleteBill(qint64 id)
{
    // An absent right counts as none, and no request is made.
    if (!Firm::data.deleteBill.optional().value_or(false)) {
        uiToast(tt(QStringLiteral("你没有权限删除单据")));
        co_return false;
    }
    Json body{{"id", id}};
    const auto answer =
        co_await apiRequest<Json>(Method::DELETE, QStringLiteral("bill/info"), Json::object(), std::move(body));
    if (!answer.ok)
        co_return false;
    // Announced only after the server confirmed the deletion. This method does not take the bill
    // out of billList itself.
    publishBillsChanged();
    uiToast(tt(QStringLiteral("单据删除成功！")));
    co_return true;
}

QCoro::Task<std::optional<QList<BillImportData>>>
BillListModel::importBill(std::optional<qint64> billId, bool desc, int pageNo, QString q, qint64 tpId, qint64 typeId)
{
    // A query of its own, independent of params, so importing leaves the list's filter and batches
    // untouched.
    Json query{{"type_id", typeId}, {"tp_id", tpId}, {"page", pageNo}, {"page_size", 6}};
    if (billId)
        query["bill_id"] = *billId;
    if (!q.isEmpty())
        query["q"] = q.toStdString();
    if (desc)
        query["desc"] = true;
    const auto answer =
        co_await apiRequest<BillImportEntity>(Method::GET, QStringLiteral("bill/rebuy/import"), std::move(query));
    // None stands for a failed request, which lets the caller tell it from an empty list of
    // matches.
    if (!answer.ok)
        co_return std::nullopt;
    co_return dataList(answer);
}

// False means no card went out; of the two cases, only an unsaved bill is reported to the user
// here.
bool BillListModel::shareBill(qint64 billId)
{
    // An id of 0 marks a bill that is not saved yet, so a card would have nothing to open.
    if (billId == 0) {
        uiToast(tt(QStringLiteral("单据还未生成，无法分享！")));
        return false;
    }
    WeChatMiniProgramCard card;
    card.title = ttArgs(QStringLiteral("%s向你分享单据"), {Firm::data.firmName});
    card.description = tt(QStringLiteral("点击查看详情"));
    // The four texts are filled in by one arg() call, so a percent sign in an earlier text is not
    // taken for a later place. An absent firm or owner id leaves its parameter empty.
    card.path = QStringLiteral("pages/home/index?firmId=%1&server=%2&ownerId=%3&billId=%4")
                    .arg(Firm::data.firmId ? QString::number(*Firm::data.firmId) : QString(),
                         ServerArea::currArea().server,
                         Firm::data.ownerId ? QString::number(*Firm::data.ownerId) : QString(), QString::number(billId));
    const QString picture =
        ImageUtils::imageUrl(QStringLiteral("/sys/share/bill_share.jpg"), QStringLiteral("?imageMogr2/crop/640x640/gravity/center"));
    card.thumbUrl = picture;
    card.hdImageUrl = picture;
    // Nothing waits for WeChat; where it is missing the card goes nowhere and the caller says so.
    if (const Result<void> shared = WeChat::instance().shareMiniProgram(card); !shared.ok()) {
        qInfo("bill share: %s", qUtf8Printable(shared.error().message));
        return false;
    }
    return true;
}
