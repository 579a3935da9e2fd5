/*
 * Runs the base data models (warehouses, price levels, staff, shops, subjects) against a scripted
 * server and scripted dialogs, and checks both the request that goes out and the state or message
 * that results. A test first sets the reply with server.onJson and any dialog answer on seam, then
 * runs the coroutine to its end with QCoro::waitFor, and then reads the recorded requests. Several
 * bodies are compared as dumped text and queries as lists, so the order of the keys is part of
 * what is checked. Some results also land in the static lists of Firm, which the tests fill and
 * read directly.
 */
#include "model_fixture.h"

#include "model/owner_model.h"
#include "model/price_level_model.h"
#include "model/shop_model.h"
#include "model/subject_model.h"
#include "model/warehouse_model.h"

#include <QVariantMap>

namespace {

class BaseDataModelsTest : public ModelFixture
{
};

// Id and name are enough for the same-name check: the name finds the match and the id tells
// whether it is the record being saved.
WhseData whse(qint64 id, const QString &name)
{
    WhseData w;
    w.id = id;
    w.name = name;
    return w;
}

PriceLevelData level(qint64 id, const QString &name, bool track = false)
{
    PriceLevelData l;
    l.id = id;
    l.name = name;
    l.type = QStringLiteral("S");
    l.sys = false;
    l.firmId = 1;
    l.track = track;
    return l;
}

// One scripted reply serves both calls. Arguments left unset are absent from the query, while page
// and page_size go out as 1 and 40 even when the caller gives none.
TEST_F(BaseDataModelsTest, WarehouseListQuery)
{
    server.onJson("GET", "base/warehouse/list", ok(Json::array({Json{{"id", 1}}})));
    WarehouseModel::ListArgs args;
    args.skipPower = true;
    args.q = QStringLiteral("主");
    EXPECT_EQ(QCoro::waitFor(WarehouseModel::loadList(args)).size(), 1);
    QCoro::waitFor(WarehouseModel::loadList());
    const auto sent = server.requestsTo("base/warehouse/list");
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(queryOf(sent[0]), (QStringList{"page=1", "page_size=40", "q=主", "skip_power=true"}));
    EXPECT_EQ(queryOf(sent[1]), (QStringList{"page=1", "page_size=40"}));
}

// Three saves in a row: an empty name is refused with a toast, a new record named like id 1 needs
// a confirmation, and id 1 keeping its own name goes straight through. The recorded confirms add
// up over the test, so a count still at 1 shows that the last save asked nothing.
TEST_F(BaseDataModelsTest, WarehouseSaveAsksAboutSameNamesAndReloadsTheFirmList)
{
    Firm::warehouseList = {whse(1, "主仓"), whse(2, "副仓")};
    EXPECT_FALSE(QCoro::waitFor(WarehouseModel::saveWhseInfo(QString())));
    EXPECT_EQ(toastTexts(), QStringList{"仓库名称不能为空!"});

    // A new warehouse named like an existing one, not confirmed: nothing is sent.
    seam->answerConfirm(false);
    EXPECT_FALSE(QCoro::waitFor(WarehouseModel::saveWhseInfo(QStringLiteral("主仓"))));
    EXPECT_EQ(seam->confirms, QStringList{"已经存在相同名称的仓库，确认继续保存吗？"});
    EXPECT_TRUE(server.requests().isEmpty());

    // Keeping its own name asks nothing.
    server.onJson("POST", "base/warehouse/list", ok(Json::array({Json{{"id", 1}, {"name", "主仓"}}})));
    // Save and reload share a path and differ in method. This reply has three entries against the
    // two set at the start, so a list of three can only come from the reload.
    server.onJson("GET", "base/warehouse/list", ok(Json::array({Json{{"id", 1}}, Json{{"id", 2}}, Json{{"id", 3}}})));
    WarehouseModel::SaveArgs args;
    args.id = 1;
    args.tel = QStringLiteral("123");
    args.status = false;
    const auto saved = QCoro::waitFor(WarehouseModel::saveWhseInfo(QStringLiteral("主仓"), args));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->id, 1);
    EXPECT_EQ(seam->confirms.size(), 1);
    // The address was not set and still goes out, as an empty string. The save is read before
    // settle(2) because the reload is another request on the same path.
    EXPECT_EQ(onlyRequest("base/warehouse/list").bodyJson().dump(),
              R"({"id":1,"name":"主仓","tel":"123","status":false,"address":""})");
    // The reload may still be under way when the save returns, so the list is looked at only after
    // this.
    settle(2);
    EXPECT_EQ(Firm::warehouseList.size(), 3);
    EXPECT_EQ(queryOf(server.requests().last()), (QStringList{"page=1", "page_size=1000"}));
}

// A refusal is a reply with retCode -1. For a deletion its msg goes to a tips dialog and not to a
// toast. The single id 4 travels as an id_list of one element.
TEST_F(BaseDataModelsTest, WarehouseDeleteRefusalShowsTips)
{
    server.onJson("DELETE", "base/warehouse/list", Json{{"retCode", -1}, {"msg", "仓库已使用"}});
    EXPECT_FALSE(QCoro::waitFor(WarehouseModel::deleteData(4)));
    EXPECT_EQ(seam->tips, QStringList{"仓库已使用"});
    EXPECT_TRUE(seam->toasts.isEmpty());
    EXPECT_EQ(onlyRequest("base/warehouse/list").bodyJson(), (Json{{"id_list", Json::array({4})}}));
}

TEST_F(BaseDataModelsTest, PriceLevelsLoadAndChooseTheConfiguredDefault)
{
    FirmDataConfig config;
    config.defaultPriceLevelId = 2;
    // Firm::config holds its own copy, so a later change to config counts only once it is assigned
    // again.
    Firm::config = config;
    server.onJson("GET", "base/price/level",
                  ok(Json::array({Json{{"id", 1}, {"name", "零售"}, {"type", "R"}, {"sys", true}, {"firm_id", 1}},
                                  Json{{"id", 2}, {"name", "批发"}, {"type", "S"}, {"sys", true}, {"firm_id", 1}}})));
    QCoro::waitFor(PriceLevelModel::loadPriceLevel());
    ASSERT_EQ(Firm::priceLevelList.size(), 2);
    ASSERT_TRUE(Firm::defaultPriceLevel);
    EXPECT_EQ(Firm::defaultPriceLevel->name.get(), "批发");
    EXPECT_EQ(queryOf(onlyRequest("base/price/level")), QStringList{});

    // No level with the configured id: the default stays; a failure changes nothing.
    config.defaultPriceLevelId = 9;
    Firm::config = config;
    QCoro::waitFor(PriceLevelModel::loadPriceLevel());
    EXPECT_EQ(Firm::defaultPriceLevel->name.get(), "批发");
    server.onJson("GET", "base/price/level", Json{{"retCode", -1}, {"msg", "x"}});
    QCoro::waitFor(PriceLevelModel::loadPriceLevel());
    EXPECT_EQ(Firm::priceLevelList.size(), 2);

    server.onJson("DELETE", "base/price/level", ok());
    // The GET still answers with a refusal here, so the list going from two entries to one comes
    // from the deletion removing the entry locally, not from a reload.
    EXPECT_TRUE(QCoro::waitFor(PriceLevelModel::deleteLevel(1)));
    ASSERT_EQ(Firm::priceLevelList.size(), 1);
    EXPECT_EQ(Firm::priceLevelList[0].id.get(), 2);
}

TEST_F(BaseDataModelsTest, NewPriceLevelIsSavedWithItsTrackingSwitch)
{
    QVariantMap chosen{{"name", "会员价"}, {"track", true}};
    // The answer has to be in place first: postLevel opens the dialog itself and builds the
    // request from the map it gets back.
    seam->answerRoute(chosen);
    server.onJson("POST", "base/price/level",
                  ok(Json::array({Json{{"id", 5}, {"name", "会员价"}, {"type", "S"}, {"sys", false}, {"firm_id", 1},
                                       {"track", true}}})));
    const auto saved = QCoro::waitFor(PriceLevelModel::postLevel());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->id.get(), 5);
    ASSERT_EQ(seam->routes.size(), 1);
    EXPECT_EQ(seam->routes[0].name, "PriceLevelInputDialog");
    EXPECT_EQ(seam->routes[0].arguments.toMap().value("name").toString(), "");
    // A null id marks a new level. Name and switch come from the dialog, while sys and firm_id are
    // not sent and arrive with the reply.
    EXPECT_EQ(onlyRequest("base/price/level").bodyJson().dump(),
              R"({"id":null,"name":"会员价","track":true,"type":"S"})");
    ASSERT_EQ(Firm::priceLevelList.size(), 1);
    EXPECT_TRUE(Firm::priceLevelList[0].track);
}

TEST_F(BaseDataModelsTest, CancelledPriceLevelDialogLeavesTheLevel)
{
    Firm::priceLevelList = {level(2, "批发")};
    // An invalid QVariant stands for a dialog closed without a choice. The call then ends before
    // any request is made.
    seam->answerRoute(QVariant());
    EXPECT_FALSE(QCoro::waitFor(PriceLevelModel::postLevel(level(2, "批发"))));
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_FALSE(Firm::priceLevelList[0].track);
    EXPECT_EQ(seam->routes[0].arguments.toMap().value("name").toString(), "批发");

    // A rename replaces the entry in place; a refusal toasts for 4000 ms.
    seam->answerRoute(QVariantMap{{"name", "二批"}, {"track", true}});
    server.onJson("POST", "base/price/level",
                  ok(Json::array({Json{{"id", 2}, {"name", "二批"}, {"type", "S"}, {"sys", false}, {"firm_id", 1}}})));
    QCoro::waitFor(PriceLevelModel::postLevel(level(2, "批发")));
    // Id 2 is already in the list, so the size stays 1; a level with an unknown id is added
    // instead, as in the test above.
    ASSERT_EQ(Firm::priceLevelList.size(), 1);
    EXPECT_EQ(Firm::priceLevelList[0].name.get(), "二批");
    seam->answerRoute(QVariantMap{{"name", "三批"}, {"track", false}});
    server.onJson("POST", "base/price/level", Json{{"retCode", -1}, {"msg", "重名"}});
    EXPECT_FALSE(QCoro::waitFor(PriceLevelModel::postLevel(level(2, "二批"))));
    // One toast in total also shows that neither the cancelled dialog nor the successful rename
    // raised one.
    ASSERT_EQ(seam->toasts.size(), 1);
    EXPECT_EQ(seam->toasts[0].message, "重名");
    EXPECT_EQ(seam->toasts[0].durationMs, 4000);
}

TEST_F(BaseDataModelsTest, StaffRequestsCarryTheirKeysInOrder)
{
    // The save below passes empty arguments and so names no shop; shop_id 3 in its body comes from
    // this default owner.
    OwnerData defaultOwner;
    defaultOwner.shopId = 3;
    Firm::defaultOwner = defaultOwner;
    EXPECT_FALSE(QCoro::waitFor(OwnerModel::saveOwnerInfo(QString(), {})));
    EXPECT_EQ(toastTexts(), QStringList{"业务员名称不能为空!"});

    server.onJson("POST", "base/owner/list", ok(Json::array({Json{{"id", 8}, {"name", "李四"}}})));
    const auto owner = QCoro::waitFor(OwnerModel::saveOwnerInfo(QStringLiteral("李四"), {}));
    ASSERT_TRUE(owner);
    EXPECT_EQ(owner->id, 8);
    EXPECT_EQ(onlyRequest("base/owner/list").bodyJson().dump(),
              R"({"id":null,"name":"李四","tel":"","shop_id":3,"status":1})");

    server.onJson("GET", "report/performance/list", ok(Json::array()));
    const QDateTime start(QDate(2026, 1, 2), QTime(0, 0));
    const QDateTime end(QDate(2026, 1, 2), QTime(23, 59, 59));
    // The end time is the first argument but the second time in the query. Times are written with
    // milliseconds, so 23:59:59 goes out as 23:59:59.000.
    QCoro::waitFor(OwnerModel::performanceList(end, QStringLiteral("sale_total"), start));
    EXPECT_EQ(queryOf(onlyRequest("report/performance/list")),
              (QStringList{"start_time=2026-01-02 00:00:00.000", "end_time=2026-01-02 23:59:59.000",
                           "desc=sale_total"}));

    OwnerModel::ListArgs list;
    list.id = 4;
    server.onJson("GET", "base/owner/list", ok(Json::array()));
    QCoro::waitFor(OwnerModel::loadList(list));
    const auto owners = server.requestsTo("base/owner/list");
    // The earlier POST went to the same path, so the list request is the second one, at index 1.
    ASSERT_EQ(owners.size(), 2);
    EXPECT_EQ(owners[1].method, "GET");
    EXPECT_EQ(queryOf(owners[1]), (QStringList{"page=1", "page_size=40", "id=4"}));

    server.onJson("PUT", "base/owner/user/push/msg", ok(Json::array({Json{{"id", 3}}})));
    EXPECT_EQ(QCoro::waitFor(OwnerModel::updatePushMsg(3, true)).size(), 1);
    const auto put = server.requestsTo("base/owner/user/push/msg");
    ASSERT_EQ(put.size(), 1);
    EXPECT_EQ(put[0].method, "PUT");
    EXPECT_EQ(put[0].bodyJson(), (Json{{"user_id", 3}, {"push_msg", true}}));
}

TEST_F(BaseDataModelsTest, UserSaveSendsTheTwentyFiveKeysAndShowsRefusalsAsTips)
{
    server.onJson("POST", "base/owner/list", Json{{"retCode", -1}, {"msg", "账号已存在"}});
    // Only six fields are set. The body must carry all 25 keys all the same, with id as null for a
    // new user.
    OwnerModel::UserInfo info;
    info.shopId = 2;
    info.name = QStringLiteral("王五");
    info.code = QStringLiteral("13900000000");
    info.admin = true;
    info.whseList = QStringLiteral("3,7");
    info.modifyTp = true;
    EXPECT_FALSE(QCoro::waitFor(OwnerModel::saveUserInfo(info)));
    EXPECT_EQ(seam->tips, QStringList{"账号已存在"});
    // The request is recorded even though the server refused it, so its body can still be checked.
    const Json body = onlyRequest("base/owner/list").bodyJson();
    QStringList keys;
    // The keys come out in the body's own order, which is not alphabetical, so a moved key fails
    // the test as well as a missing one.
    for (auto it = body.begin(); it != body.end(); ++it)
        keys << QString::fromStdString(it.key());
    EXPECT_EQ(keys, (QStringList{"id", "shop_id", "name", "code", "tel", "admin", "login", "view_cost_price",
                                 "modify_sale_price", "modify_bill", "view_other_bill", "module_list", "block_list",
                                 "attr_list", "tp_label_list", "spl_label_list", "whse_list", "shop_list", "user_id",
                                 "delete_bill", "receipt_bill", "place_bill", "modify_template", "modify_goods",
                                 "modify_tp"}));
    // The warehouse ids stay one comma-separated text and are not turned into an array.
    EXPECT_EQ(body["whse_list"], "3,7");
    EXPECT_TRUE(body["id"].is_null());
    EXPECT_EQ(body["shop_id"], 2);
}

TEST_F(BaseDataModelsTest, ShopSaveAndList)
{
    EXPECT_FALSE(QCoro::waitFor(ShopModel::saveInfo(QString())));
    EXPECT_EQ(toastTexts(), QStringList{"名称不能为空!"});
    server.onJson("POST", "base/shop/list", Json{{"retCode", -1}, {"msg", "重名"}});
    EXPECT_FALSE(QCoro::waitFor(ShopModel::saveInfo(QStringLiteral("分店"), 3)));
    // The empty name raised a toast before this one, hence last().
    EXPECT_EQ(seam->toasts.last().durationMs, 4000);
    EXPECT_EQ(onlyRequest("base/shop/list").bodyJson().dump(), R"({"id":3,"name":"分店"})");

    server.onJson("GET", "base/shop/list", ok(Json::array({Json{{"id", 1}, {"name", "总店"}}})));
    EXPECT_EQ(QCoro::waitFor(ShopModel::loadList(2, 10, QStringLiteral("店"))).size(), 1);
    EXPECT_EQ(queryOf(server.requestsTo("base/shop/list").last()), (QStringList{"page=2", "page_size=10", "q=店"}));
}

TEST_F(BaseDataModelsTest, SubjectRequestsAndIcons)
{
    EXPECT_EQ(SubjectModel::icon(QStringLiteral("1004")), (SubjectIcon{0xE636, qRgb(0xA5, 0xA5, 0xA5), 26}));
    EXPECT_EQ(SubjectModel::icon(QStringLiteral("1001")).glyph, 0xE784);

    server.onJson("GET", "base/subject/account", ok(Json::array()));
    // Without arguments just the parent code and the default paging are sent. The second call
    // shows shop_id and q added after them, with searchStr going out under the key q.
    QCoro::waitFor(SubjectModel::loadAccountList(QStringLiteral("10")));
    SubjectModel::AccountArgs args;
    args.shopId = 4;
    args.searchStr = QStringLiteral("现金");
    QCoro::waitFor(SubjectModel::loadAccountList(QStringLiteral("10"), args));
    const auto accounts = server.requestsTo("base/subject/account");
    ASSERT_EQ(accounts.size(), 2);
    EXPECT_EQ(queryOf(accounts[0]), (QStringList{"par_code=10", "page=1", "page_size=40"}));
    EXPECT_EQ(queryOf(accounts[1]), (QStringList{"par_code=10", "page=1", "page_size=40", "shop_id=4", "q=现金"}));

    // The data here is an object and not an array: the rows sit under "ls", and the result holds
    // these rows alone.
    server.onJson("GET", "base/subject/list", ok(Json{{"par_code", "6003"}, {"ls", Json::array({Json{{"code", "600301"}}})}}));
    const auto rows = QCoro::waitFor(SubjectModel::getSubjectList(QStringLiteral("6003")));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].code, "600301");

    server.onJson("POST", "base/subject/list", ok(Json{{"code", "600302"}, {"name", "利息"}}));
    // Each opening total is written as id, total, name inside init_totals, whatever the order of
    // the assignments here.
    ShopInitAcntData total;
    total.id = 1;
    total.total = 10.5;
    total.name = QStringLiteral("总店");
    const auto saved = QCoro::waitFor(SubjectModel::postSubject(QStringLiteral("利息"), QStringLiteral("6003"),
                                                                QList<ShopInitAcntData>{total}));
    ASSERT_TRUE(saved);
    EXPECT_EQ(*saved, (SavedSubject{"600302", "利息"}));
    EXPECT_EQ(server.requestsTo("base/subject/list").last().bodyJson().dump(),
              R"({"par_code":"6003","name":"利息","init_totals":[{"id":1,"total":10.5,"name":"总店"}]})");

    server.onJson("DELETE", "base/subject/list", Json{{"retCode", -1}, {"msg", "已使用"}});
    EXPECT_FALSE(QCoro::waitFor(SubjectModel::deleteSubject(QStringLiteral("600302"))));
    EXPECT_EQ(seam->tips, QStringList{"已使用"});
    // List, save and delete share this path, so the deletion is the last request. Its code travels
    // in the query, unlike the warehouse deletion, which sends its ids in the body.
    const auto del = server.requestsTo("base/subject/list").last();
    EXPECT_EQ(del.method, "DELETE");
    EXPECT_EQ(queryOf(del), QStringList{"code=600302"});
}

} // namespace
