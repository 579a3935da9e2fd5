// The demo service's partners, warehouses, staff, institutions and account subjects, through the
// client's own models and over HTTP to the service on 127.0.0.1.

#include "demo_partner_fixture.h"
#include "model/cust_address_model.h"
#include "model/cust_info_model.h"
#include "model/cust_label_model.h"
#include "model/cust_list_model.h"
#include "model/cust_total_model.h"
#include "model/firm.h"
#include "model/owner_model.h"
#include "model/shop_model.h"
#include "model/subject_model.h"
#include "model/supplier_info_model.h"
#include "model/supplier_list_model.h"
#include "model/tp_model.h"
#include "model/warehouse_model.h"
#include "support/eventually.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

const QString kToken = QStringLiteral("parties-test-token");

// Tests reach the service in three ways: through the client's models, as the application does;
// through send, when the code and message of a refusal matter; and through db, to see or plant
// records without a request.
class DemoPartiesTest : public DemoPartnerFixture
{
protected:
    DemoPartiesTest() : DemoPartnerFixture(kToken) {}

    // Firm::warehouseList is static and filled by the client, so rows left in it would be visible
    // to the next test. It is emptied before the base fixture takes its own parts down.
    void TearDown() override
    {
        Firm::warehouseList.clear();
        DemoPartnerFixture::TearDown();
    }

    // Returns the whole Outcome, with its failed flag, code and message, for requests whose
    // refusal has to be looked at closely.
    Outcome send(Method method, const QString &path, Json query, std::optional<Json> body = std::nullopt)
    {
        return call(method, path, std::move(query), std::move(body));
    }

    // Counted in the database and not through a list request, so no filter or page size can hide a
    // row.
    qint64 partnerCount() { return db->recordCount(QStringLiteral("tp")); }

    // Keeps the order of the rows, since the tests compare order too. A row without a name becomes
    // an empty string, so it still shows up as an extra entry.
    static QStringList names(const QList<TpData> &rows)
    {
        QStringList out;
        for (const TpData &r : rows)
            out << r.name.value_or(QString());
        return out;
    }
};

// Follows one customer through the editor model: saved as new, loaded back, saved again under its
// id, then found by the look-up that bills use.
TEST_F(DemoPartiesTest, ACustomerSavedIsListedAndLoadedBackWithItsLevelLabelsAndAddress)
{
    CustInfoModel editor;
    editor.nameText = QStringLiteral("苏州观前街服饰");
    editor.telText = QStringLiteral("0512-67771234");
    editor.iniDebtText = QStringLiteral("250");
    editor.discountText = QStringLiteral("0.9");
    // The second entry of the client's list; the loaded customer must show it as level id 2 with
    // the name 批发价.
    editor.priceLevel = Firm::priceLevelList[1];
    editor.ownerId = 2;
    editor.status = true;
    CustomerLabelData label;
    label.id = 2;
    label.name = QStringLiteral("零售店");
    editor.labelList = {label};
    CustomerAddressData address;
    address.address = QStringLiteral("苏州市姑苏区观前街 1 号");
    address.linkman = QStringLiteral("钱多");
    address.defAddress = true;
    editor.addrList = {address};
    // No id means a new customer. waitFor runs an event loop until the coroutine ends, so the
    // network replies are handled while the test waits here.
    const std::optional<CustomerData> saved = QCoro::waitFor(editor.saveCustomerInfo(std::nullopt));
    ASSERT_TRUE(saved) << ui->tips.join(u'\n').toStdString();
    const qint64 id = saved->id.get();
    EXPECT_GT(id, 30);

    const std::optional<CustomerData> loaded = QCoro::waitFor(editor.loadCustomerInfo(id));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->name, QStringLiteral("苏州观前街服饰"));
    EXPECT_EQ(loaded->tel, QStringLiteral("0512-67771234"));
    // With no bills yet, the opening debt is the whole running debt, so the text "250" comes back
    // as 250.0 in both fields.
    EXPECT_EQ(loaded->iniDebt, 250.0);
    EXPECT_EQ(loaded->debt, 250.0);
    EXPECT_EQ(loaded->discount, 0.9);
    EXPECT_EQ(loaded->levelId, 2);
    EXPECT_EQ(loaded->levelName, QStringLiteral("批发价"));
    EXPECT_EQ(loaded->ownerName, QStringLiteral("店员小王"));
    EXPECT_EQ(loaded->labels, QStringLiteral("零售店"));
    EXPECT_EQ(loaded->type, 1);
    ASSERT_TRUE(loaded->addr && loaded->addr->size() == 1);
    EXPECT_EQ(loaded->addr->front().linkman, QStringLiteral("钱多"));

    // Saved again unchanged, it is the same one customer.
    const qint64 count = partnerCount();
    // Fills the editor from the loaded record, so the second save sends back what the service
    // itself answered.
    QCoro::waitFor(editor.copyCustomerInfo(loaded));
    ASSERT_TRUE(QCoro::waitFor(editor.saveCustomerInfo(id)));
    EXPECT_EQ(partnerCount(), count);
    // A repeated save must not append the address a second time; the partner count alone would not
    // show that.
    const auto addresses = QCoro::waitFor(CustAddressModel::loadAddressList(id));
    ASSERT_TRUE(addresses);
    ASSERT_EQ(addresses->size(), 1);

    // The bills' partner look-up finds it by id and by search.
    const std::optional<TpData> tp = QCoro::waitFor(TpModel::loadTp(id));
    ASSERT_TRUE(tp);
    EXPECT_EQ(tp->name, QStringLiteral("苏州观前街服饰"));
    EXPECT_EQ(tp->levelId, 2);
    // The last argument limits the search to partners of type 1, the customers.
    EXPECT_EQ(names(QCoro::waitFor(TpModel::loadPageList(1, 20, QStringLiteral("观前街"), {1}))),
              QStringList{QStringLiteral("苏州观前街服饰")});
}

// Opens the service twice on the same file; the second time, the partner can only come from what
// the first one wrote there.
TEST_F(DemoPartiesTest, APartnerSavedSurvivesARestart)
{
    // The folder is deleted when dir goes out of scope, which is at the end of this body and
    // before TearDown.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("demo.sqlite"));
    openService(file);
    Json body{{"name", "长沙五一广场店"}, {"tel", "0731-84445566"}, {"tp_type", 1}, {"level_id", 3}};
    const Outcome added = send(Method::POST, QStringLiteral("base/tp/list"), Json::object(), body);
    ASSERT_TRUE(added.success) << added.msg.value_or(QString()).toStdString();
    // The partner sits under a "data" key inside the answer. at() throws on a missing key, so a
    // changed answer shape fails the test instead of yielding a null id.
    const qint64 id = added.data->at("data").at("id").get<qint64>();

    openService(file);
    const std::optional<TpData> tp = QCoro::waitFor(TpModel::loadTp(id));
    ASSERT_TRUE(tp);
    EXPECT_EQ(tp->name, QStringLiteral("长沙五一广场店"));
    EXPECT_EQ(tp->levelId, 3);
    // The database is released here and not left to TearDown, because dir removes the file as soon
    // as this body ends.
    server.setFallback({});
    service.reset();
    db.reset();
}

TEST_F(DemoPartiesTest, ARefusedSaveChangesNothing)
{
    const qint64 count = partnerCount();
    // A full copy of customer 2, the target of several refused edits below. The count would not
    // notice a changed name; this comparison does.
    const Json before = *db->record(QStringLiteral("tp"), 2);
    struct Case
    {
        const char *path;
        Json body;
        const char *msg;
    };
    // A body without an id adds a partner and one with an id edits it. Id 21 exists, but as a
    // supplier, so the customer path answers that there is no such customer. The 101 character
    // name and the 501 character comment are both refused as too long.
    const Case cases[] = {
        {"base/customer/list", Json{{"name", "上海华联超市"}, {"tel", "1"}}, "客户名称【上海华联超市】已存在"},
        {"base/customer/list", Json{{"name", "  "}}, "必须输入客户名"},
        {"base/customer/list", Json{{"id", 2}, {"name", "杭州西湖百货"}}, "客户名称【杭州西湖百货】已存在"},
        {"base/customer/list", Json{{"id", 999}, {"name", "无此客户"}}, "客户不存在：999"},
        {"base/customer/list", Json{{"id", 21}, {"name", "供应商当客户"}}, "客户不存在：21"},
        {"base/customer/list", Json{{"name", "新客户"}, {"level_id", 99}}, "报价类型不存在：99"},
        {"base/customer/list", Json{{"name", "新客户"}, {"label_list", {1, 77}}}, "属性不存在：77"},
        // The addresses are checked after the customer is written: the whole save goes back.
        {"base/customer/list", Json{{"id", 2}, {"name", "改名超市"}, {"addr_list", "x"}}, "参数错误：addr_list"},
        {"base/customer/list", Json{{"name", 5}}, "参数错误：name"},
        {"base/customer/list", Json{{"name", std::string(101, 'x')}}, "参数错误：name 过长"},
        {"base/customer/list", Json{{"name", "新客户"}, {"comment", std::string(501, 'x')}}, "参数错误：comment 过长"},
        {"base/supplier/list", Json{{"name", "广州白云服装厂"}}, "供应商名称【广州白云服装厂】已存在"},
        {"base/supplier/list", Json{{"name", ""}}, "必须输入供应商名"},
        {"base/supplier/list", Json{{"name", "新供应商"}, {"debt", "abc"}}, "参数错误：debt"},
        {"base/tp/list", Json{{"name", "零售客户"}, {"tp_type", 1}}, "客户名称【零售客户】已存在"},
        {"base/tp/list", Json{{"name", "某某"}, {"tp_type", 7}}, "参数错误：tp_type"},
    };
    for (const Case &c : cases) {
        // The paths are plain ASCII, while the messages hold Chinese text and must be read as
        // UTF-8.
        const Outcome o = send(Method::POST, QString::fromLatin1(c.path), Json::object(), c.body);
        EXPECT_TRUE(o.failed) << c.path << " " << c.body.dump();
        // A missing code counts as 0 and fails the check, so each refusal has to carry a negative
        // code.
        EXPECT_LT(o.code.value_or(0), 0) << c.body.dump();
        EXPECT_EQ(o.msg, QString::fromUtf8(c.msg)) << c.body.dump();
    }
    EXPECT_EQ(partnerCount(), count);
    // If the refused addr_list case had kept its first step, the name here would now be 改名超市.
    EXPECT_EQ(*db->record(QStringLiteral("tp"), 2), before);
}

TEST_F(DemoPartiesTest, ListsFilterAndPage)
{
    struct Case
    {
        Json query;
        QStringList expected;
    };
    // Type 1 lists customers and type 0 suppliers. With three rows a page, page 4 of the suppliers
    // holds a single row, so there are 3 * 3 + 1 = 10 of them. A page past the end is an empty
    // list and no error. The search 青岛 finds a customer and a supplier until type_list narrows it,
    // and a telephone number works as a search text too.
    const Case cases[] = {
        {Json{{"page", 1}, {"page_size", 3}, {"type", 1}},
         {QStringLiteral("零售客户"), QStringLiteral("上海华联超市"), QStringLiteral("杭州西湖百货")}},
        {Json{{"page", 2}, {"page_size", 3}, {"type", 0}},
         {QStringLiteral("东莞鞋业有限公司"), QStringLiteral("宁波针织制衣厂"), QStringLiteral("福建晋江运动用品")}},
        {Json{{"page", 4}, {"page_size", 3}, {"type", 0}}, {QStringLiteral("深圳电子配件厂")}},
        {Json{{"page", 9}, {"page_size", 20}}, {}},
        {Json{{"page", 1}, {"page_size", 20}, {"q", "青岛"}},
         {QStringLiteral("青岛啤酒街便利店"), QStringLiteral("青岛食品贸易公司")}},
        {Json{{"page", 1}, {"page_size", 20}, {"q", "青岛"}, {"type_list", "1"}}, {QStringLiteral("青岛啤酒街便利店")}},
        {Json{{"page", 1}, {"page_size", 20}, {"q", "13912345603"}}, {QStringLiteral("李娜")}},
        {Json{{"page", 1}, {"page_size", 1}, {"id", 25}}, {QStringLiteral("宁波针织制衣厂")}},
    };
    for (const Case &c : cases) {
        const auto answer = QCoro::waitFor(apiRequest<TpEntity>(Method::GET, QStringLiteral("base/tp/list"), c.query));
        EXPECT_TRUE(answer.ok) << c.query.dump();
        EXPECT_EQ(names(dataList(answer)), c.expected) << c.query.dump();
    }

    // The customer list's own filters: label, level list, debt bounds and a sort.
    CustListModel list;
    CustListArgs byLabel;
    byLabel.labelId = 6;
    QStringList north;
    // A failed load becomes an empty list and then fails the comparison. value_or returns a new
    // list that lives for the whole loop; value() on the temporary optional would only give a
    // reference into it.
    for (const CustomerData &c :
         QCoro::waitFor(list.loadCustomerList(1, 20, {}, byLabel)).value_or(QList<CustomerData>{}))
        north << c.name;
    // Newest first, the list's own first sort.
    EXPECT_EQ(north, (QStringList{QStringLiteral("天津和平商场"), QStringLiteral("北京王府井店")}));
    // Level and debt bounds are read from the model's own drawerData, while label and sort travel
    // in the arguments. The drawer is filled after the first load, so these filters do not narrow
    // the label check above.
    list.drawerData.levelList = {3};
    list.drawerData.minDebt = QStringLiteral("100");
    CustListArgs byDebt;
    // Sorted by debt upwards, so the expected names run from the smallest debt to the largest, in
    // place of the newest first order.
    byDebt.gridSortField = QStringLiteral("debt");
    byDebt.gridSortAsc = true;
    QStringList vip;
    for (const CustomerData &c :
         QCoro::waitFor(list.loadCustomerList(1, 20, {}, byDebt)).value_or(QList<CustomerData>{}))
        vip << c.name;
    EXPECT_EQ(vip,
              (QStringList{QStringLiteral("陈静"), QStringLiteral("北京王府井店"), QStringLiteral("广州天河服饰")}));

    SupplierListModel suppliers;
    SupplierListArgs one;
    one.id = 21;
    // Asked for by id, so exactly one row may come back, and its type is 0, a supplier.
    const QList<SupplierData> found = QCoro::waitFor(suppliers.loadList(1, one)).value_or(QList<SupplierData>{});
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].name, QStringLiteral("默认供应商"));
    EXPECT_EQ(found[0].type, 0);
}

TEST_F(DemoPartiesTest, BadQueriesAndUnknownIdsAreRefused)
{
    struct Case
    {
        Method method;
        const char *path;
        Json query;
        std::optional<Json> body;
    };
    // Three sorts of refusal are mixed here: values that cannot be read, such as a negative page
    // size or "1,a" as a type list; ids and codes that name nothing; and records that exist but
    // may not be deleted, such as partner 1 and price level 2.
    const Case cases[] = {
        {Method::GET, "base/tp/list", Json{{"page", 1}, {"page_size", -5}}, std::nullopt},
        {Method::GET, "base/tp/list", Json{{"page", 1}, {"page_size", 20}, {"type", "x"}}, std::nullopt},
        {Method::GET, "base/tp/list", Json{{"page", 1}, {"page_size", 20}, {"type_list", "1,a"}}, std::nullopt},
        {Method::GET, "base/customer/list", Json{{"page", 0}}, std::nullopt},
        {Method::GET, "base/customer/label", Json{{"tp_id", 999}}, std::nullopt},
        {Method::GET, "base/customer/address", Json{{"tp_id", 999}}, std::nullopt},
        {Method::PUT, "base/tp/top", Json{{"id", 999}}, std::nullopt},
        {Method::PUT, "base/tp/list", Json::object(), Json{{"id", 999}, {"email", "a@b.cn"}}},
        {Method::DELETE, "base/tp/list", Json::object(), Json{{"id_list", {999}}}},
        {Method::DELETE, "base/tp/list", Json::object(), Json{{"id_list", "x,y"}}},
        {Method::DELETE, "base/tp/list", Json::object(), Json{{"id_list", {1}}}},
        {Method::DELETE, "base/customer/label", Json::object(), Json{{"id", 999}}},
        {Method::DELETE, "base/customer/address", Json::object(), Json{{"address_id", 999}}},
        {Method::POST, "base/customer/address", Json::object(), Json{{"address", {{"tp_id", 999}}}}},
        {Method::GET, "base/warehouse/list", Json{{"id", -1}}, std::nullopt},
        {Method::POST, "base/warehouse/list", Json::object(), Json{{"id", 99}, {"name", "无"}}},
        {Method::DELETE, "base/warehouse/list", Json::object(), Json{{"id_list", {1}}}},
        {Method::DELETE, "base/price/level", Json::object(), Json{{"id", 2}}},
        {Method::DELETE, "base/owner/list", Json::object(), Json{{"id", 1}}},
        {Method::DELETE, "base/shop/list", Json::object(), Json{{"id", 1}}},
        {Method::GET, "base/subject/list", Json::object(), std::nullopt},
        {Method::GET, "base/subject/shop_init_acnt", Json{{"code", "9999"}}, std::nullopt},
        {Method::PUT, "base/subject/list", Json::object(), Json{{"code", "9999"}, {"name", "无"}}},
        {Method::DELETE, "base/subject/list", Json{{"code", "1001"}}, std::nullopt},
    };
    const qint64 count = partnerCount();
    for (const Case &c : cases) {
        const Outcome o = send(c.method, QString::fromLatin1(c.path), c.query, c.body);
        // The body is optional, so it is printed only where the case has one.
        EXPECT_TRUE(o.failed) << c.path << " " << c.query.dump() << " " << (c.body ? c.body->dump() : "");
        EXPECT_LT(o.code.value_or(0), 0) << c.path;
        // Only the presence of a message is required here; the exact wording is left to the tests
        // that compare it.
        EXPECT_FALSE(o.msg.value_or(QString()).isEmpty()) << c.path;
    }
    // Partners and warehouses are counted after the whole table has run, so a single refused
    // request that still added or deleted one shows up here. The warehouse POST with id 99, for
    // example, must not create a fourth.
    EXPECT_EQ(partnerCount(), count);
    EXPECT_EQ(db->recordCount(QStringLiteral("warehouse")), 3);
}

TEST_F(DemoPartiesTest, PartnersArePinnedCheckedForDuplicateTelephonesAndDeleted)
{
    // Both partners are pinned, but 22 is a supplier, so the top list for type 1 shows partner 5
    // alone.
    EXPECT_TRUE(QCoro::waitFor(TpModel::setTopTp(5)));
    EXPECT_TRUE(QCoro::waitFor(TpModel::setTopTp(22)));
    EXPECT_EQ(names(QCoro::waitFor(TpModel::loadTopList(1))), QStringList{QStringLiteral("苏州平江便利店")});
    // Unpinning answers with the id of the partner it was done for.
    EXPECT_EQ(QCoro::waitFor(TpModel::removeTopTp(5)), 5);
    EXPECT_TRUE(QCoro::waitFor(TpModel::loadTopList(1)).isEmpty());

    struct Case
    {
        Json query;
        const char *holder;
    };
    // The answer is the name of another partner with that telephone, or an empty string. The same
    // number is taken when asked for a new partner, but free when asked for partner 10, because a
    // partner is not a duplicate of itself.
    const Case cases[] = {
        {Json{{"id", nullptr}, {"tel", "13912345601"}}, "张伟"},
        {Json{{"id", 10}, {"tel", "13912345601"}}, ""},
        {Json{{"id", nullptr}, {"tel", "13900000000"}}, ""},
    };
    for (const Case &c : cases) {
        const Outcome o = send(Method::GET, QStringLiteral("base/tp/duplicate_check"), c.query);
        ASSERT_TRUE(o.success) << c.query.dump();
        EXPECT_EQ(o.data->at("data"), Json(c.holder)) << c.query.dump();
    }

    Firm::data.modifyTp = true;
    const qint64 count = partnerCount();
    EXPECT_TRUE(QCoro::waitFor(TpModel::deleteTpList({12, 13})));
    // Both ids go in one request, so the count falls by two.
    EXPECT_EQ(partnerCount(), count - 2);
    EXPECT_FALSE(QCoro::waitFor(TpModel::loadTp(12)));
}

// Takes the base records in turn: warehouses with their search and deletion rules, then staff and
// users, then money accounts. The steps build on each other, as the later counts include what
// earlier steps added.
TEST_F(DemoPartiesTest, WarehousesStaffAndSubjectsAreKept)
{
    const QList<WhseData> whses = QCoro::waitFor(WarehouseModel::loadList());
    ASSERT_EQ(whses.size(), 3);
    EXPECT_EQ(whses[0].name, QStringLiteral("总仓"));
    // The list's search finds a warehouse by its name or its phone, not by its address.
    const struct
    {
        const char *q;
        QStringList expected;
    } searches[] = {{"门店", {QStringLiteral("门店仓")}}, {"55550003", {QStringLiteral("备用仓")}}, {"漕溪", {}}};
    for (const auto &c : searches) {
        WarehouseModel::ListArgs query;
        query.q = QString::fromUtf8(c.q);
        QStringList found;
        for (const WhseData &w : QCoro::waitFor(WarehouseModel::loadList(query)))
            found << w.name;
        EXPECT_EQ(found, c.expected) << c.q;
    }
    WarehouseModel::SaveArgs args;
    args.address = QStringLiteral("上海市宝山区");
    const std::optional<WhseData> saved = QCoro::waitFor(WarehouseModel::saveWhseInfo(QStringLiteral("新仓"), args));
    ASSERT_TRUE(saved && saved->id);
    EXPECT_EQ(saved->address, QStringLiteral("上海市宝山区"));
    // The client's shared list catches up with the save at a time of its own, so the check waits
    // for the three given warehouses plus the new one instead of comparing at once.
    EXPECT_EVENTUALLY_EQ(Firm::warehouseList.size(), 4);
    // A warehouse holding stock stays.
    db->moveStock(1, 0, *saved->id, QStringLiteral(""), 5);
    // The stock of 5 just moved into the new warehouse is what blocks its deletion; warehouse 3
    // goes without complaint further down.
    EXPECT_FALSE(QCoro::waitFor(WarehouseModel::deleteData(*saved->id)));
    // The whole tip list is compared, so this also shows that the calls before it raised no tip.
    EXPECT_EQ(ui->tips, QStringList{QStringLiteral("仓库【新仓】还有库存，不能删除")});
    EXPECT_TRUE(QCoro::waitFor(WarehouseModel::deleteData(3)));
    EXPECT_FALSE(db->record(QStringLiteral("warehouse"), 3));

    const QList<OwnerData> staff = QCoro::waitFor(OwnerModel::loadList());
    ASSERT_EQ(staff.size(), 2);
    EXPECT_EQ(staff[1].name, QStringLiteral("店员小王"));
    EXPECT_EQ(staff[1].viewCostPrice, false);
    const QList<UserData> users = QCoro::waitFor(OwnerModel::loadUserList());
    ASSERT_EQ(users.size(), 2);
    EXPECT_EQ(users[0].id.get(), 1);
    EXPECT_EQ(users[0].code, QStringLiteral("13800000001"));

    // The code "10" selects the money accounts as a group; four of them are there before the test
    // adds one.
    const QList<SubjectDataLs> money = QCoro::waitFor(SubjectModel::getSubjectList(QStringLiteral("10")));
    ASSERT_EQ(money.size(), 4);
    EXPECT_EQ(money[0].name, QStringLiteral("现金"));
    // An empty code asks for the opening rows of an account that does not exist yet: one row, as
    // there is one institution. The same list is edited and sent twice below, first with the new
    // account and then with its change.
    QList<ShopInitAcntData> openings = QCoro::waitFor(SubjectModel::loadShopInitAccountList(QString()));
    ASSERT_EQ(openings.size(), 1);
    openings[0].total = 300;
    const auto added = QCoro::waitFor(
        SubjectModel::postSubject(QStringLiteral("备用金"), QStringLiteral("10"), openings, std::nullopt));
    ASSERT_TRUE(added);
    // The caller names only the parent code "10"; the service picks the account's own code, here
    // 1005.
    EXPECT_EQ(added->code, QStringLiteral("1005"));
    const QList<SubjectAccountData> accounts = QCoro::waitFor(SubjectModel::loadAccountList(QStringLiteral("10")));
    ASSERT_EQ(accounts.size(), 5);
    EXPECT_EQ(accounts[0].name, QStringLiteral("现金"));
    // The opening balance of another account is read to see that adding one leaves it alone.
    EXPECT_EQ(QCoro::waitFor(SubjectModel::loadShopInitAccountList(QStringLiteral("1001")))[0].total, 5000.0);
    EXPECT_EQ(accounts[4].name, QStringLiteral("备用金"));
    // With no movements yet, the balance equals the opening amount of 300.
    EXPECT_EQ(accounts[4].total, 300.0);
    EXPECT_EQ(accounts[4].shopName, QStringLiteral("总店"));
    // Changing the opening balance moves the balance by the difference.
    openings[0].total = 100;
    // A change is addressed by the account's own code, 1005, where the add took the parent code.
    // The opening goes from 300 to 100, a difference of -200, so the balance becomes 300 - 200 =
    // 100.
    ASSERT_TRUE(QCoro::waitFor(
        SubjectModel::putSubject(QStringLiteral("备用金"), QStringLiteral("1005"), openings, std::nullopt)));
    EXPECT_EQ(QCoro::waitFor(SubjectModel::loadShopInitAccountList(QStringLiteral("1005")))[0].total, 100.0);
    EXPECT_EQ(QCoro::waitFor(SubjectModel::loadAccountList(QStringLiteral("10")))[4].total, 100.0);
}

TEST_F(DemoPartiesTest, ASupplierSavedKeepsItsOpeningPayableAndLabels)
{
    SupplierInfoModel editor;
    editor.nameText = QStringLiteral("温州眼镜厂");
    editor.telText = QStringLiteral("0577-88990011");
    editor.iniDebtText = QStringLiteral("1500.5");
    CustomerLabelData label;
    label.id = 4;
    label.name = QStringLiteral("华东");
    editor.labelList = {label};
    const std::optional<SupplierData> saved = QCoro::waitFor(editor.saveSupplierInfo(std::nullopt));
    ASSERT_TRUE(saved && saved->id);
    EXPECT_EQ(saved->type, 0);
    // A new supplier owes nothing beyond the opening amount, so both fields hold 1500.5.
    EXPECT_EQ(saved->iniDebt, 1500.5);
    EXPECT_EQ(saved->debt, 1500.5);

    // A changed opening payable moves the running one by the difference.
    editor.iniDebtText = QStringLiteral("1000");
    // An emptied list is sent as the new set of labels, so the save takes the old label off
    // instead of leaving it.
    editor.labelList.clear();
    ASSERT_TRUE(QCoro::waitFor(editor.saveSupplierInfo(saved->id)));
    SupplierListModel list;
    SupplierListArgs one;
    one.id = saved->id;
    const QList<SupplierData> found = QCoro::waitFor(list.loadList(1, one)).value_or(QList<SupplierData>{});
    ASSERT_EQ(found.size(), 1);
    // The opening amount fell by 500.5, and the running one follows: 1500.5 - 500.5 = 1000.
    EXPECT_EQ(found[0].debt, 1000.0);
    EXPECT_EQ(found[0].labels, QString());
    // value() throws if the load failed, so a refused request cannot pass for a supplier without
    // labels.
    EXPECT_TRUE(QCoro::waitFor(CustLabelModel::loadCustLabel(*saved->id)).value().isEmpty());
}

TEST_F(DemoPartiesTest, LabelsAndAddressesAreKeptPerPartner)
{
    // Groups are looked up by position, and the renamed group is expected to stay second.
    const QList<LabelGroupData> groups = QCoro::waitFor(CustLabelModel::loadLabelGroupList());
    ASSERT_EQ(groups.size(), 3);
    EXPECT_EQ(groups[1].typeName, QStringLiteral("区域"));
    EXPECT_EQ(groups[1].labelList.size(), 3);

    const auto added = QCoro::waitFor(CustLabelModel::postLabel(QStringLiteral("西南"), QStringLiteral("区域")));
    ASSERT_TRUE(added && added->data);
    const qint64 west = added->data->id.get();
    // Renaming a group takes its labels along: the three it had and the one just added are counted
    // under the new name.
    EXPECT_TRUE(QCoro::waitFor(CustLabelModel::updateTypeName(QStringLiteral("区域"), QStringLiteral("地区"))));
    EXPECT_EQ(QCoro::waitFor(CustLabelModel::loadLabelGroupList())[1].typeName, QStringLiteral("地区"));
    EXPECT_EQ(QCoro::waitFor(CustLabelModel::loadLabelGroupList())[1].labelList.size(), 4);

    // Customer 6 carries label 5 (华南); deleting the label takes it off the customer.
    EXPECT_EQ(QCoro::waitFor(CustLabelModel::loadCustLabel(6)).value().size(), 3);
    EXPECT_TRUE(QCoro::waitFor(CustLabelModel::deleteLabel(5)));
    EXPECT_EQ(QCoro::waitFor(CustLabelModel::loadCustLabel(6)).value().size(), 2);
    EXPECT_TRUE(QCoro::waitFor(CustLabelModel::deleteLabel(west)));

    CustomerAddressData address;
    // Partner 2 already has one address, so the list holds two after the save, and one again once
    // the new address is deleted.
    address.tpId = 2;
    address.address = QStringLiteral("上海市浦东新区世纪大道 100 号");
    address.linkman = QStringLiteral("陈经理");
    address.defAddress = true;
    const std::optional<qint64> addressId = QCoro::waitFor(CustAddressModel::postAddress(address));
    ASSERT_TRUE(addressId);
    QList<CustomerAddressData> list = QCoro::waitFor(CustAddressModel::loadAddressList(2)).value();
    ASSERT_EQ(list.size(), 2);
    // The new default address is the only default one.
    EXPECT_EQ(list[0].defAddress, false);
    EXPECT_EQ(list[1].defAddress, true);
    EXPECT_TRUE(QCoro::waitFor(CustAddressModel::delAddress(*addressId)));
    EXPECT_EQ(QCoro::waitFor(CustAddressModel::loadAddressList(2)).value().size(), 1);

    // Customers per price level.
    QList<qint64> counts;
    for (const CustomerLevelCountData &c : QCoro::waitFor(CustTotalModel::levelCount()))
        counts << c.count.value_or(-1);
    // One count for each of the three price levels, in level order. A level without a count would
    // appear as -1 and not as a believable 0.
    EXPECT_EQ(counts, (QList<qint64>{7, 8, 5}));
}

TEST_F(DemoPartiesTest, StaffInstitutionsAndPriceLevelsAreSaved)
{
    OwnerModel::OwnerArgs staff;
    staff.tel = QStringLiteral("13700000003");
    const std::optional<OwnerData> owner =
        QCoro::waitFor(OwnerModel::saveOwnerInfo(QStringLiteral("业务员老李"), staff));
    ASSERT_TRUE(owner && owner->id);
    // No institution was given, and the saved record comes back under 总店.
    EXPECT_EQ(owner->shopName, QStringLiteral("总店"));
    OwnerModel::ListArgs byName;
    byName.q = QStringLiteral("老李");
    // Part of the name is enough for the search. The same arguments are used again after the
    // deletion, where the list must be empty.
    ASSERT_EQ(QCoro::waitFor(OwnerModel::loadList(byName)).size(), 1);
    // Staff who do not log in are no users.
    EXPECT_EQ(QCoro::waitFor(OwnerModel::loadUserList()).size(), 2);
    EXPECT_TRUE(QCoro::waitFor(OwnerModel::deleteData(*owner->id)));
    EXPECT_TRUE(QCoro::waitFor(OwnerModel::loadList(byName)).isEmpty());

    const std::optional<ShopListData> shop = QCoro::waitFor(ShopModel::saveInfo(QStringLiteral("分店"), std::nullopt));
    ASSERT_TRUE(shop && shop->id);
    EXPECT_EQ(QCoro::waitFor(ShopModel::loadList(1, 40, {})).size(), 2);
    // A new institution starts every money account at 0.
    const QList<SubjectAccountData> accounts = QCoro::waitFor(
        SubjectModel::loadAccountList(QStringLiteral("10"), SubjectModel::AccountArgs{.shopId = *shop->id}));
    ASSERT_EQ(accounts.size(), 4);
    EXPECT_EQ(accounts[0].total, 0.0);
    EXPECT_EQ(accounts[0].shopName, QStringLiteral("分店"));
    EXPECT_TRUE(QCoro::waitFor(ShopModel::deleteShop(*shop->id)));

    const Outcome level = send(Method::POST, QStringLiteral("base/price/level"), Json::object(),
                               Json{{"id", nullptr}, {"name", "会员价"}, {"track", true}, {"type", "S"}});
    ASSERT_TRUE(level.success);
    // A saved price level is answered as a list, so the first entry is taken.
    const Json kept = level.data->at("data").at(0);
    EXPECT_EQ(kept["name"], "会员价");
    EXPECT_EQ(kept["track"], true);
    // Three levels exist beforehand, so the new one gets id 4; deleting it brings the count back
    // to three.
    EXPECT_EQ(kept["id"], 4);
    const Outcome gone = send(Method::DELETE, QStringLiteral("base/price/level"), Json::object(), Json{{"id", 4}});
    EXPECT_TRUE(gone.success);
    EXPECT_EQ(db->recordCount(QStringLiteral("price_level")), 3);
}

// Plants one bill that names a partner, two warehouses, a staff member and an institution, then
// tries to delete each sort of record.
TEST_F(DemoPartiesTest, RecordsNamedByBillsStay)
{
    // The bills area's table, or one with the columns of it that name base records.
    db->exec(QStringLiteral("CREATE TABLE IF NOT EXISTS bill (id INTEGER PRIMARY KEY, type_id INTEGER NOT NULL, "
                            "code TEXT NOT NULL, date TEXT NOT NULL, json TEXT NOT NULL, tp_id INTEGER NOT NULL "
                            "DEFAULT 0, whse_id INTEGER NOT NULL DEFAULT 0, whse_ex_id INTEGER NOT NULL DEFAULT 0, "
                            "owner_id INTEGER NOT NULL DEFAULT 0, shop_id INTEGER NOT NULL DEFAULT 0)"));
    const Outcome shop = send(Method::POST, QStringLiteral("base/shop/list"), Json::object(), Json{{"name", "分店"}});
    ASSERT_TRUE(shop.success);
    // The institution's answer is a list with one entry, while the partner's answer below is a
    // single object, hence the different paths to the id.
    const qint64 shopId = shop.data->at("data").at(0).at("id").get<qint64>();
    const Outcome fresh = send(Method::POST, QStringLiteral("base/tp/list"), Json::object(),
                               Json{{"name", "无单据客户"}, {"tp_type", 1}});
    ASSERT_TRUE(fresh.success);
    const qint64 freshId = fresh.data->at("data").at("id").get<qint64>();
    // Warehouse 3 is named only in whse_ex_id and not in whse_id, so the warehouse case below
    // shows that the second column protects a record as well.
    db->exec(QStringLiteral("INSERT INTO bill (type_id, code, date, json, tp_id, whse_id, whse_ex_id, owner_id, "
                            "shop_id) VALUES (99, 'T-1', '2026-01-01', '{}', 3, 1, 3, 2, ?)"),
             {shopId});
    struct Case
    {
        const char *path;
        Json body;
        const char *msg;
    };
    // The partner without bills stands first in its list, so it would already be gone when 3 is
    // refused if the request were not undone as a whole.
    const Case cases[] = {
        {"base/tp/list", Json{{"id_list", {freshId, 3}}}, "客户【杭州西湖百货】已有单据，不能删除"},
        {"base/warehouse/list", Json{{"id_list", {3}}}, "仓库【备用仓】已有单据，不能删除"},
        {"base/owner/list", Json{{"id", 2}}, "业务员【店员小王】已有单据，不能删除"},
        {"base/shop/list", Json{{"id", shopId}}, "机构【分店】已有单据，不能删除"},
    };
    for (const Case &c : cases) {
        const Outcome o = send(Method::DELETE, QString::fromLatin1(c.path), Json::object(), c.body);
        EXPECT_TRUE(o.failed) << c.path;
        EXPECT_EQ(o.msg, QString::fromUtf8(c.msg)) << c.path;
    }
    // The partner listed before the refused one stays too: the request changed nothing.
    EXPECT_TRUE(db->record(QStringLiteral("tp"), freshId));
    EXPECT_TRUE(db->record(QStringLiteral("warehouse"), 3));
    EXPECT_TRUE(db->record(QStringLiteral("owner"), 2));
    EXPECT_TRUE(db->record(QStringLiteral("shop"), shopId));
}

// Tries the merges that are refused first, then merges partner 3 into 2 and looks for everything
// that belonged to 3.
TEST_F(DemoPartiesTest, AMergedPartnerHandsItsBillsBalanceAndAddressesOn)
{
    db->exec(QStringLiteral("CREATE TABLE IF NOT EXISTS bill (id INTEGER PRIMARY KEY, type_id INTEGER NOT NULL, "
                            "code TEXT NOT NULL, date TEXT NOT NULL, json TEXT NOT NULL, tp_id INTEGER NOT NULL "
                            "DEFAULT 0, whse_id INTEGER NOT NULL DEFAULT 0, whse_ex_id INTEGER NOT NULL DEFAULT 0, "
                            "owner_id INTEGER NOT NULL DEFAULT 0, shop_id INTEGER NOT NULL DEFAULT 0)"));
    // The bill names its partner twice, in the tp_id column and inside its JSON text. Both have to
    // change, and both are checked at the end.
    db->exec(QStringLiteral("INSERT INTO bill (type_id, code, date, json, tp_id) VALUES (99, 'M-1', '2026-01-01', "
                            "'{\"tp_id\":3}', 3)"));
    // Added up before the merge, since partner 3 is gone afterwards. A record without a debt
    // counts as 0.
    const double debt = db->record(QStringLiteral("tp"), 2)->value("debt", 0.0) +
                        db->record(QStringLiteral("tp"), 3)->value("debt", 0.0);

    struct Refused
    {
        Json body;
        const char *msg;
    };
    // Partner 22 is a supplier and 3 a customer. Partner 1 is refused as the source because the
    // source of a merge is deleted, and the default customer must stay.
    const Refused refused[] = {
        {Json{{"src_id", 3}, {"dst_id", 22}}, "客户和供应商不能合并"},
        {Json{{"src_id", 1}, {"dst_id", 2}}, "系统默认客户【零售客户】不能删除"},
        {Json{{"src_id", 3}, {"dst_id", 999}}, "往来单位不存在：999"},
        {Json{{"src_id", "x"}, {"dst_id", 2}}, "参数错误：src_id"},
    };
    for (const Refused &r : refused) {
        const Outcome o = send(Method::POST, QStringLiteral("base/tp/merge"), Json::object(), r.body);
        EXPECT_TRUE(o.failed) << r.body.dump();
        EXPECT_EQ(o.msg, QString::fromUtf8(r.msg)) << r.body.dump();
    }
    // After the refused requests the source must still be there, or the real merge below would
    // have nothing to move.
    ASSERT_TRUE(db->record(QStringLiteral("tp"), 3));

    // The first id is merged into the second: 3 disappears and 2 remains.
    EXPECT_TRUE(QCoro::waitFor(TpModel::mergeTp(3, 2)));
    EXPECT_FALSE(db->record(QStringLiteral("tp"), 3));
    const Json into = *db->record(QStringLiteral("tp"), 2);
    EXPECT_EQ(into.value("debt", 0.0), debt);
    // One address was its own and the other came over from partner 3.
    EXPECT_EQ(QCoro::waitFor(CustAddressModel::loadAddressList(2)).value().size(), 2);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT tp_id FROM bill WHERE code = 'M-1'")).toLongLong(), 2);
    EXPECT_EQ(
        db->scalar(QStringLiteral("SELECT json_extract(json, '$.tp_id') FROM bill WHERE code = 'M-1'")).toLongLong(),
        2);
}

TEST_F(DemoPartiesTest, TheSystemListsAreServed)
{
    const QList<SysGoodsClassData> classes = QCoro::waitFor(Firm::loadSysClassType());
    ASSERT_EQ(classes.size(), 6);
    EXPECT_EQ(classes[0].id.get(), 1);
    EXPECT_EQ(classes[0].sourceName, QStringLiteral("服装"));
    const Outcome ads = send(Method::GET, QStringLiteral("home/block/ad"), Json::object());
    ASSERT_TRUE(ads.success);
    // Having no advertisements is an empty array; a null would not compare equal.
    EXPECT_EQ(ads.data->at("data"), Json::array());
}

// A customer's points are the sum of its movements; a supplier, an unknown partner or a missing
// id is refused.
TEST_F(DemoPartiesTest, PointsTotalAddsACustomersMovements)
{
    // A customer without movements has 0 points, which is an answer and not a refusal.
    EXPECT_EQ(QCoro::waitFor(TpModel::getPoints(1)), 0);
    db->putRecord(QStringLiteral("points"), Json{{"tp_id", 1}, {"points", 30}});
    db->putRecord(QStringLiteral("points"), Json{{"tp_id", 1}, {"points", -12}});
    db->putRecord(QStringLiteral("points"), Json{{"tp_id", 2}, {"points", 7}});
    // Both movements of customer 1 count, 30 - 12 = 18, and the 7 points of customer 2 stay out of
    // the sum.
    EXPECT_EQ(QCoro::waitFor(TpModel::getPoints(1)), 18);
    for (const Json &query : {Json{{"tp_id", 21}}, Json{{"tp_id", 999}}, Json::object()}) {
        const Outcome o = send(Method::GET, QStringLiteral("mall/points/total"), query);
        EXPECT_TRUE(o.failed) << query.dump();
    }
}

} // namespace
