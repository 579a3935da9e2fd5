/*
 * Checks the bill list's model against a fake server: which query a load sends, how pages and the
 * selection grow, and what batch actions, printing, importing, sharing and deleting send and tell
 * the user. A test registers an answer, runs the model's coroutine to its end and compares the
 * recorded request, the model's state and the tips or toasts. Sort choices are kept in the
 * preferences, which a new model reads, so the fixture clears them around each test. Batch actions
 * reuse the query of the last load, so a load has to come first.
 */
#include "model_fixture.h"

#include "model/bill_list_model.h"
#include "model/report_query_support.h"
#include "platform/wechat.h"
#include "util/prefs.h"

namespace {

const QString kQueryKey = QStringLiteral("billListQuery");

// Settle and source are the same in all rows; the tests tell bills apart by id, type and status.
Json bill(qint64 id, qint64 typeId, qint64 status)
{
    return Json{{"id", id}, {"type_id", typeId}, {"status", status}, {"settle", 0}, {"source", 1}};
}

// Ids run on from the first one, so bills(3, 41) continues a first page of 40 with 41, 42 and 43.
Json bills(int count, qint64 firstId = 1)
{
    Json list = Json::array();
    for (int i = 0; i < count; ++i)
        list.push_back(bill(firstId + i, 4, 0));
    return list;
}

class BillListModelTest : public ModelFixture
{
protected:
    void SetUp() override
    {
        ModelFixture::SetUp();
        // A new model picks up the remembered sort, so a choice left over would change the queries
        // the tests expect.
        Prefs::getInstance().remove(kQueryKey);
    }
    void TearDown() override
    {
        Prefs::getInstance().remove(kQueryKey);
        ModelFixture::TearDown();
    }

    // Clears the recorded requests first, so that the one query found belongs to this load. A
    // refresh starts again at page 1; without it the model asks for its next page.
    QString listQueryOf(BillListModel &model, bool refresh = true)
    {
        server.clearRequests();
        QCoro::waitFor(model.loadBillList(refresh));
        return onlyQueryTo(server, "bill/list");
    }

    // A loaded list of the given bills, the first `selected` of them ticked.
    void loadBills(BillListModel &model, const Json &list)
    {
        // Afterwards the load's own request is forgotten, but the model still holds its query for
        // the batch actions.
        server.onJson("GET", "bill/list", ok(list));
        QCoro::waitFor(model.loadBillList(true));
        server.clearRequests();
    }

    // Takes positions in the list, not bill ids: index 0 is the first row.
    static void tick(BillListModel &model, std::initializer_list<int> indexes)
    {
        for (int i : indexes)
            model.setSelect(i, true);
    }
};

TEST_F(BillListModelTest, RememberedSortChoiceDecidesTheSortKey)
{
    server.onJson("GET", "bill/list", ok(Json::array()));
    BillListModel fresh;
    EXPECT_EQ(listQueryOf(fresh), "page=1&page_size=40&desc=id");
    // The desktop list names no sort field: the model's own applies.
    server.clearRequests();
    QCoro::waitFor(fresh.loadBillListPage(1, 100));
    EXPECT_EQ(onlyQueryTo(server, "bill/list"), "page=1&page_size=100&desc=id");
    // Loading alone stores nothing; the choice is remembered once a sort is set.
    EXPECT_FALSE(Prefs::getInstance().getObject(kQueryKey));

    // A newly chosen sort starts descending, and choosing the same one again turns it round: 3
    // gives desc=qty, then asc=qty.
    fresh.setSortType(3);
    EXPECT_EQ(listQueryOf(fresh), "page=1&page_size=40&desc=qty");
    fresh.setSortType(3);
    EXPECT_EQ(listQueryOf(fresh), "page=1&page_size=40&asc=qty");
    EXPECT_EQ(Prefs::getInstance().getObject(kQueryKey),
              (Json{{"sort_index", 3}, {"sort_asc", true}, {"sort_key", "qty"}, {"group_key", ""}}));

    // This sort also groups: the query gets a group key beside the sort field, and the direction
    // is back to descending because the choice changed.
    fresh.setSortType(9);
    EXPECT_EQ(listQueryOf(fresh), "page=1&page_size=40&group_key=owner&desc=owner");

    BillListModel next;
    EXPECT_EQ(next.sortIndex, 9);
    EXPECT_FALSE(next.sortAsc);
    EXPECT_EQ(next.groupKey, QStringLiteral("owner"));
    // A column sort of the grid wins over the remembered one.
    server.clearRequests();
    // The column replaces the sort field and direction but not the remembered group, so
    // group_key=owner is still sent.
    QCoro::waitFor(next.loadBillListPage(1, 100, {.gridSortAsc = true, .gridSortField = QStringLiteral("code")}));
    EXPECT_EQ(onlyQueryTo(server, "bill/list"), "page=1&page_size=100&group_key=owner&asc=code");
}

TEST_F(BillListModelTest, QueryTakesTheFilterInItsOrderOverTheScreensStates)
{
    server.onJson("GET", "bill/list", ok(Json::array()));
    // With both of these off the query carries view_other_bill=0; under the fixture's own
    // settings, as in the sort test, it is absent.
    Firm::data.admin = false;
    Firm::data.viewOtherBill = false;
    BillListModel model;
    model.searchText = QStringLiteral("A1");
    BillListDrawerData &d = *model.drawerData;
    d.status = 1;
    d.source = 1;
    d.typeIdList = {4, 5};
    d.minTotal = QStringLiteral("10");
    d.begDate = QDateTime(QDate(2024, 5, 1), QTime(0, 0));
    d.begSendTime = QDateTime(QDate(2024, 5, 2), QTime(8, 30));
    d.tpList = {TpData::fromJson(Json{{"id", 21}}).value(), TpData::fromJson(Json{{"id", 22}}).value()};
    d.warehouseEx = WhseData::fromJson(Json{{"id", 3}}).value();
    d.snCode = QStringLiteral("S9");
    d.attrDict = Json{{"2", {7}}};
    d.invoice = 0;
    UserData sender;
    sender.id = 8;
    d.sender = sender;

    // The filter wins where it has a choice: status 1 beats the screen's 0, and source 1 goes out
    // as 2. The filter's settle is left at its default, so the screen's 2 stands. No type list
    // from the screen leaves the filter's 4,5 in place.
    QCoro::waitFor(model.loadBillListPage(
        1, 100, {.billId = 77, .settle = 2, .source = 1, .status = 0, .typeIdList = std::nullopt}));
    // An overwritten key stays where it was first set.
    EXPECT_EQ(onlyQueryTo(server, "bill/list"),
              "page=1&page_size=100&q=A1&status=1&source=2&settle=2&type_id_list=4,5&min_total=10"
              "&min_date=2024-05-01 00:00:00.000&min_account_time=2024-05-02 08:30:00.000&tp_id_list=21,22"
              "&whse_ex_id=3&sn_code=S9&view_other_bill=0&id=77&attr_dict={\"2\":[7]}&invoice=0&sender_id=8"
              "&desc=id");

    // All states and sources send nothing of their own; the filter's source goes one up.
    BillListModel plain;
    for (const auto &[source, expected] : {std::pair{2, ""}, {0, "source=1&"}, {1, "source=2&"}}) {
        SCOPED_TRACE(source);
        plain.drawerData->source = source;
        server.clearRequests();
        QCoro::waitFor(plain.loadBillListPageSum());
        EXPECT_EQ(onlyQueryTo(server, "bill/list/sum"), expected + QString("view_other_bill=0"));
    }
}

TEST_F(BillListModelTest, TitleFollowsTheTypeChoice)
{
    server.onJson("GET", "bill/list/sum", ok({{"count", 0}}));
    BillConfigData sale;
    sale.typeName = QStringLiteral("销售单");
    sale.className = QStringLiteral("销售");
    Firm::billConfigList.insert(4, sale);
    struct Case
    {
        const char *name;
        // A list holding one empty item means all types, an empty list means no choice. Both give
        // the general title and send no type, but the filter keeps them apart as given.
        QList<std::optional<qint64>> types;
        QString title;
        const char *query;
    };
    // One type is titled by its own name, two by the class name. A type without a configuration
    // gets an empty title, yet its id is still sent.
    const Case cases[] = {
        {"OneType", {4}, QStringLiteral("销售单"), "type_id_list=4"},
        {"TwoTypes", {4, 5}, QStringLiteral("销售"), "type_id_list=4,5"},
        {"UnknownType", {9}, QString(), "type_id_list=9"},
        {"AllTypes", {std::nullopt}, QStringLiteral("单据中心"), ""},
        {"NoChoice", {}, QStringLiteral("单据中心"), ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        BillListModel model;
        server.clearRequests();
        server.onJson("GET", "bill/list", ok(Json::array()));
        QCoro::waitFor(model.loadBillList(true, c.types));
        EXPECT_EQ(model.title, c.title);
        // The screen's choice is kept in the filter and sent again by the sums.
        EXPECT_EQ(model.drawerData->typeIdList, c.types);
        QCoro::waitFor(model.loadBillListPageSum());
        EXPECT_EQ(onlyQueryTo(server, "bill/list/sum"), c.query);
    }
}

TEST_F(BillListModelTest, PagesAppendUntilAShortOneAndKeepTheSelection)
{
    BillListModel model;
    // 40 is the page size, so this page is full: the model moves on to page 2 and expects more.
    server.onJson("GET", "bill/list", ok(bills(40)));
    QCoro::waitFor(model.loadBillList());
    EXPECT_EQ(model.billList.size(), 40);
    EXPECT_EQ(model.page, 2);
    EXPECT_FALSE(model.isLastPage);

    // An empty page leaves the page number and the last-page mark as they were, unlike the short
    // page of three further down, which ends the list.
    server.onJson("GET", "bill/list", ok(Json::array()));
    EXPECT_EQ(listQueryOf(model, false), "page=2&page_size=40&desc=id");
    EXPECT_EQ(model.page, 2);
    EXPECT_FALSE(model.isLastPage);
    EXPECT_FALSE(model.isLoading);

    // A select-all in batch mode reaches the bills of later pages.
    model.batchMode = true;
    // Without arguments this turns select-all on, which later pages then take over.
    model.setSelect();
    EXPECT_EQ(model.selectCount, 40);
    server.onJson("GET", "bill/list", ok(bills(3, 41)));
    QCoro::waitFor(model.loadBillList());
    EXPECT_EQ(model.billList.size(), 43);
    EXPECT_TRUE(model.isLastPage);
    EXPECT_TRUE(model.billList.last().isSelected.value_or(false));
    // Bills 41 to 43 arrive ticked but are not added to the count; the next change of selection
    // counts anew.
    EXPECT_EQ(model.selectCount, 40);

    // After the last page a further load returns without asking the server.
    server.clearRequests();
    QCoro::waitFor(model.loadBillList());
    EXPECT_TRUE(server.requestsTo("bill/list").isEmpty());

    // Without a value the row's tick is flipped. Row 1 was ticked, so 43 bills less one leaves 42,
    // and select-all no longer holds.
    model.setSelect(1);
    EXPECT_FALSE(model.selectAll);
    EXPECT_EQ(model.selectCount, 42);
    model.setSelect(std::nullopt, false);
    EXPECT_EQ(model.selectCount, 0);
}

TEST_F(BillListModelTest, FailedPageAppendsNothingAndEndsTheLoad)
{
    BillListModel model;
    int told = 0;
    model.onLoadingChanged = [&] { ++told; };
    server.onJson("GET", "bill/list", Json{{"retCode", -1}, {"msg", "列表失败"}});
    QCoro::waitFor(model.loadBillList());
    EXPECT_TRUE(model.billList.isEmpty());
    EXPECT_EQ(model.page, 1);
    EXPECT_FALSE(model.isLastPage);
    EXPECT_FALSE(model.isLoading);
    // Told once when the load starts and once when it ends; a failure must end it too, or the list
    // would look busy for good.
    EXPECT_EQ(told, 2);
    EXPECT_EQ(toastTexts(), QStringList{QStringLiteral("列表失败")});
}

// One batch run: the status asked for, the server's answer, and what must be sent, shown and left
// selected.
struct ProcessCase
{
    const char *name;
    int dstStatus;
    Json answer; // null: nothing is sent
    // The ids that should reach the server. After a refusal they were sent all the same, but the
    // call returns an empty list.
    QList<qint64> sentIds;
    QString tips;
    UiTipsOptions tipsOptions;
    bool selectionCleared;
};

TEST_F(BillListModelTest, BatchProcessSendsTheBillsThatNeedItWithTheListQuery)
{
    // Each is id, type, status. With rows 0 to 3 ticked, placing (1) sends 1 and 3, the bills
    // still at status 0. Shipping (2) sends 2 and 3: bill 1 is a purchase and bill 4 is already at
    // status 2.
    const Json list = Json::array({bill(1, 1, 0), bill(2, 4, 1), bill(3, 5, 0), bill(4, 4, 2), bill(5, 2, 1)});
    // The fields are title, marked, centred, in that order: nothing to do is shown centred,
    // success with a title, a refusal marked.
    const UiTipsOptions centred{std::nullopt, false, true};
    const UiTipsOptions titled{QStringLiteral("提示"), false, false};
    const UiTipsOptions marked{std::nullopt, true, false};
    const ProcessCase cases[] = {
        {"ShipOnlyPurchase", 2, nullptr, {}, QStringLiteral("┋提示┋\n\n你选择的单据都无需发货处理。\n"), centred, false},
        {"PlaceOnlyPlaced", 1, nullptr, {}, QStringLiteral("┋提示┋\n\n你选择的单据都已下单！不能重复处理。\n"), centred,
         false},
        {"PlacedNoneShipped", 1, ok({{"process_count", 2}, {"send_count", 0}}), {1, 3},
         QStringLiteral("批量处理完成！其中\n下单完成 2 张"), titled, true},
        {"Shipped", 2, ok({{"process_count", 0}, {"send_count", 2}}), {2, 3},
         QStringLiteral("批量处理完成！其中\n下单完成 0 张\n发货完成 2 张"), titled, true},
        {"Refused", 2, Json{{"retCode", -1}, {"msg", "库存不足"}}, {2, 3},
         QStringLiteral("批量处理失败!，\n\n┋库存不足┋\n\n请打开单据进行下单处理..."), marked, false},
    };
    for (const ProcessCase &c : cases) {
        SCOPED_TRACE(c.name);
        BillListModel model;
        loadBills(model, list);
        model.batchMode = true;
        // The ticks depend on the case's name, so a case renamed in the table must be renamed here
        // as well. Rows 0 and 4 hold types 1 and 2, which need no shipping; rows 1 and 3 are past
        // status 0.
        if (QString(c.name) == QLatin1String("ShipOnlyPurchase"))
            tick(model, {0, 4});
        else if (QString(c.name) == QLatin1String("PlaceOnlyPlaced"))
            tick(model, {1, 3});
        else
            tick(model, {0, 1, 2, 3});
        seam->tips.clear();
        seam->tipsOptions.clear();
        seam->progress.clear();
        // Null stands for a run that must stop before the server, so no answer is registered for
        // it.
        if (!c.answer.is_null())
            server.onJson("POST", "bill/batch_process", c.answer);

        const QList<qint64> ids = QCoro::waitFor(model.batchProcessBill(c.dstStatus));
        EXPECT_EQ(ids, c.answer.is_null() || !c.selectionCleared ? QList<qint64>{} : c.sentIds);
        EXPECT_EQ(seam->tips, QStringList{c.tips});
        ASSERT_EQ(seam->tipsOptions.size(), 1);
        EXPECT_EQ(seam->tipsOptions[0].title, c.tipsOptions.title);
        EXPECT_EQ(seam->tipsOptions[0].centred, c.tipsOptions.centred);
        EXPECT_EQ(seam->tipsOptions[0].marked, c.tipsOptions.marked);
        EXPECT_FALSE(seam->progressOpen);
        // Batch mode ends on success and stays on otherwise, so the user can change the selection
        // and try again.
        EXPECT_EQ(model.batchMode, !c.selectionCleared);
        const auto sent = server.requestsTo("bill/batch_process");
        if (c.answer.is_null()) {
            EXPECT_TRUE(sent.isEmpty());
            EXPECT_TRUE(seam->progress.isEmpty());
            continue;
        }
        ASSERT_EQ(sent.size(), 1);
        Json idList = Json::array();
        for (qint64 id : c.sentIds)
            idList.push_back(id);
        // Rows were ticked one by one, so select_all is false even though the ids are many.
        EXPECT_EQ(sent[0].bodyJson(), (Json{{"dst_status", c.dstStatus}, {"id_list", idList}, {"select_all", false}}));
        EXPECT_EQ(sentQuery(sent[0]), "page=1&page_size=40&desc=id");
        ASSERT_FALSE(seam->progress.isEmpty());
        EXPECT_EQ(seam->progress.first().message, QStringLiteral("正在批量处理数据..."));
        EXPECT_EQ(toastTexts(), QStringList{});
    }
}

TEST_F(BillListModelTest, BatchAfterARowRefreshSendsTheRefreshsQuery)
{
    BillListModel model;
    model.drawerData->status = 0;
    loadBills(model, Json::array({bill(1, 4, 0), bill(2, 4, 0)}));
    // Select-all is set before the row refresh and must still hold afterwards, as the body's
    // select_all shows.
    model.setSelect(std::nullopt, true);
    // The desktop list refreshes the row of a bill its form saved.
    server.onJson("GET", "bill/list", ok(Json::array({bill(2, 4, 0)})));
    QCoro::waitFor(model.loadBillListPage(1, 1, {.billId = 2}));
    server.onJson("POST", "bill/batch_process", ok({{"process_count", 2}, {"send_count", 0}}));
    QCoro::waitFor(model.batchProcessBill(1));
    const auto sent = onlyRequest("bill/batch_process");
    // The refresh was the last load, so its page size of 1 and its id=2 are sent, together with
    // the filter's status, which both loads share.
    EXPECT_EQ(sentQuery(sent), "page=1&page_size=1&status=0&id=2&desc=id");
    EXPECT_EQ(sent.bodyJson()["select_all"], true);
}

TEST_F(BillListModelTest, MergeTellsTheNewBillOrTheRefusal)
{
    BillConfigData order;
    order.typeName = QStringLiteral("销售订单");
    Firm::billConfigList.insert(3, order);
    struct Case
    {
        const char *name;
        Json answer;
        QString tips;
        std::optional<QString> title;
        bool cleared;
    };
    // The tip is put together from the type's configured name and the new bill's code. An answer
    // lacking both still counts as success and leaves the two places empty.
    const Case cases[] = {
        {"Merged", ok({{"type_id", 3}, {"code", "XD-9"}}), QStringLiteral("生成销售订单，编号：XD-9"),
         QStringLiteral("合并转换成功！"), true},
        {"NoCode", ok(Json::object()), QStringLiteral("生成，编号："), QStringLiteral("合并转换成功！"), true},
        {"Refused", Json{{"retCode", -1}, {"msg", "类型不同"}}, QStringLiteral("类型不同"), std::nullopt, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        BillListModel model;
        loadBills(model, Json::array({bill(1, 4, 1), bill(2, 4, 1)}));
        model.batchMode = true;
        model.setSelect(std::nullopt, true);
        seam->tips.clear();
        seam->tipsOptions.clear();
        server.onJson("POST", "bill/batch_merge", c.answer);
        QCoro::waitFor(model.batchMergeBill({1, 2}, 3));
        const auto sent = onlyRequest("bill/batch_merge");
        EXPECT_EQ(sent.bodyJson(), (Json{{"dst_type_id", 3}, {"id_list", {1, 2}}, {"select_all", true}}));
        EXPECT_EQ(sentQuery(sent), "page=1&page_size=40&desc=id");
        EXPECT_EQ(seam->tips, QStringList{c.tips});
        ASSERT_EQ(seam->tipsOptions.size(), 1);
        EXPECT_EQ(seam->tipsOptions[0].title, c.title);
        // Success clears the selection, as the merged bills are dealt with; a refusal keeps both
        // ticked.
        EXPECT_EQ(model.selectAll, !c.cleared);
        EXPECT_EQ(model.selectCount, c.cleared ? 0 : 2);
        EXPECT_FALSE(seam->progressOpen);
    }
}

TEST_F(BillListModelTest, PrintPagesAndImportListCarryTheirQuery)
{
    BillListModel model;
    loadBills(model, Json::array({bill(1, 4, 1), bill(2, 4, 1), bill(3, 4, 1)}));
    tick(model, {0, 2});
    server.onJson("POST", "bill/batch_print", ok(Json::array({{{"id", 1}, {"type_id", 4}}})));
    const auto printed = QCoro::waitFor(model.getBatchPrintBill(2));
    ASSERT_EQ(printed.size(), 1);
    EXPECT_EQ(printed[0].typeId.get(), 4);
    const auto sent = onlyRequest("bill/batch_print");
    // The print page is added behind the list's own query, and the two page numbers are separate:
    // page=1 is the list's, prt_page=2 the printer's. Rows 0 and 2 become ids 1 and 3 in the body.
    EXPECT_EQ(sentQuery(sent), "page=1&page_size=40&desc=id&prt_page=2&prt_page_size=5");
    EXPECT_EQ(sent.bodyJson(), (Json{{"id_list", {1, 3}}, {"select_all", false}}));

    server.onJson("GET", "bill/rebuy/import", ok(Json::array({{{"id", 5}, {"type_id", 4}, {"code", "X"}}})));
    const auto rows = QCoro::waitFor(BillListModel::importBill(9, true, 2, QStringLiteral("衬衫"), 30, 4));
    ASSERT_TRUE(rows.has_value());
    ASSERT_EQ(rows->size(), 1);
    EXPECT_EQ(rows->at(0).code, QStringLiteral("X"));
    // A missing bill id, an empty search text and a false flag are left out of the query rather
    // than sent empty.
    QCoro::waitFor(BillListModel::importBill(std::nullopt, false, 1, QString(), 30, 4));
    const auto imports = server.requestsTo("bill/rebuy/import");
    ASSERT_EQ(imports.size(), 2);
    EXPECT_EQ(sentQuery(imports[0]), "type_id=4&tp_id=30&page=2&page_size=6&bill_id=9&q=衬衫&desc=true");
    EXPECT_EQ(sentQuery(imports[1]), "type_id=4&tp_id=30&page=1&page_size=6");
}

// Keeps the cards handed to it instead of opening WeChat; text sharing fails and the chat reports
// false, as this test needs neither.
class RecordingWeChat : public WeChat
{
public:
    Result<void> shareText(const WeChatTextShare &) override { return makeError(QStringLiteral("no text share here")); }
    QCoro::Task<bool> openCustomerServiceChat(QString, QString) override { co_return false; }
    Result<void> shareMiniProgram(const WeChatMiniProgramCard &card) override
    {
        cards << card;
        return {};
    }
    QList<WeChatMiniProgramCard> cards;
};

TEST_F(BillListModelTest, ShareHandsASavedBillsCardToWeChat)
{
    RecordingWeChat wechat;
    // The pointer refers to a local object, so it is taken back right after the last share and
    // before the first ASSERT, which could leave the test early.
    WeChat::setForTest(&wechat);
    Firm::data.firmName = QStringLiteral("好运商行");
    Firm::data.firmId = 88;
    Firm::data.ownerId = 6;

    // An id of 0 is a bill not yet saved: the user is told so and no card is made.
    BillListModel::shareBill(0);
    EXPECT_TRUE(wechat.cards.isEmpty());
    EXPECT_EQ(toastTexts(), QStringList{QStringLiteral("单据还未生成，无法分享！")});

    BillListModel::shareBill(701);
    WeChat::setForTest(nullptr);
    ASSERT_EQ(wechat.cards.size(), 1);
    const WeChatMiniProgramCard &card = wechat.cards[0];
    EXPECT_EQ(card.title, QStringLiteral("好运商行向你分享单据"));
    EXPECT_EQ(card.description, QStringLiteral("点击查看详情"));
    EXPECT_EQ(card.path, QStringLiteral("pages/home/index?firmId=88&server=%1&ownerId=6&billId=701")
                             .arg(ServerArea::currArea().server));
    EXPECT_TRUE(card.thumbUrl.endsWith(
        QStringLiteral("/sys/share/bill_share.jpg?imageMogr2/crop/640x640/gravity/center")));
    EXPECT_EQ(card.hdImageUrl, card.thumbUrl);
    EXPECT_EQ(card.programType, 0);
    EXPECT_FALSE(card.withShareTicket);
    EXPECT_TRUE(card.compressThumb);

    // Without WeChat the card goes nowhere and nothing claims it was shared.
    seam->toasts.clear();
    BillListModel::shareBill(701);
    EXPECT_TRUE(seam->toasts.isEmpty());
}

struct DeleteCase
{
    const char *name;
    bool right;
    Json answer;
    bool deleted;
    // Kept apart from the deletion itself: a refused delete was sent but removed nothing, while a
    // missing right stops it before any request.
    bool sent;
    QStringList toasts;
};

TEST_F(BillListModelTest, DeleteBillNeedsTheRightAndTellsTheOutcome)
{
    const DeleteCase cases[] = {
        {"WithoutTheRight", false, ok(), false, false, {QStringLiteral("你没有权限删除单据")}},
        {"Deleted", true, ok(), true, true, {QStringLiteral("单据删除成功！")}},
        {"Refused",
         true,
         Json{{"retCode", -1}, {"msg", "单据已被引用"}},
         false,
         true,
         {QStringLiteral("单据已被引用")}},
    };
    for (const DeleteCase &c : cases) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        seam->toasts.clear();
        Firm::data.deleteBill = c.right;
        // The answer is registered even for the case without the right, where it must go unused.
        server.onJson("DELETE", "bill/info", c.answer);

        EXPECT_EQ(QCoro::waitFor(BillListModel::deleteBill(700)), c.deleted);
        const auto sent = server.requestsTo("bill/info");
        ASSERT_EQ(sent.size(), c.sent ? 1 : 0);
        if (c.sent) {
            EXPECT_EQ(sent[0].method, QStringLiteral("DELETE"));
            EXPECT_EQ(sent[0].bodyJson(), (Json{{"id", 700}}));
        }
        EXPECT_EQ(toastTexts(), c.toasts);
    }
}

TEST_F(BillListModelTest, ModelGoneDuringAPageLeavesTheAnswerAlone)
{
    StandinServer::Reply reply = StandinServer::Reply::json(ok(bills(2)));
    // The answer is held back so that the model can be destroyed while its load is still waiting.
    reply.held = true;
    server.on("GET", "bill/list", [reply](const StandinServer::Request &) { return reply; });
    int told = 0;
    auto model = std::make_unique<BillListModel>();
    model->onLoadingChanged = [&] { ++told; };
    auto task = model->loadBillList(true);
    // The request must have reached the server before the model goes, or the load would not yet be
    // waiting on the answer.
    ASSERT_TRUE(QTest::qWaitFor([this] { return server.heldCount() == 1; }, 5000));
    model.reset();
    server.releaseHeld();
    // The coroutine must finish although its model is gone; the task object is kept outside the
    // model so this can be watched.
    ASSERT_TRUE(QTest::qWaitFor([&task] { return task.isReady(); }, 5000));
    // Only the start of the load was told. A second call would mean that the load went on using
    // the destroyed model.
    EXPECT_EQ(told, 1);
}

} // namespace
