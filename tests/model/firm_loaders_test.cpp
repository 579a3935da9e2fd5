/*
 * Checks the Firm loaders one at a time: what they store or return from a good answer, and what
 * stays when the server refuses. Several of them write to static members such as Firm::data and
 * Firm::billConfigList, so the tests seed these first and then look at what was overwritten,
 * merged or kept. The choice of the default warehouse is covered by a table of cases that combine
 * the user's scope with the server's answer.
 */
#include "model_fixture.h"

#include "network/deploy_config.h"

namespace {

class FirmLoadersTest : public ModelFixture
{
};

TEST_F(FirmLoadersTest, FirmInfoCopiesValuesAndReadsScopes)
{
    FirmData d;
    d.firmId = 1;
    d.tradeId = 8;
    // tel is set here and absent from the answer, which is how the test sees that the load clears
    // such a value instead of keeping the old one.
    d.tel = QStringLiteral("old");
    Firm::data = d;
    // The id lists arrive as comma-separated text. A part that is empty or not a number yields 0,
    // so "3,,x" becomes 3, 0, 0, while wholly empty text gives an empty list and not a single 0.
    // firm_id 5 and trade_id 9 must not replace the 1 and 8 of the login.
    server.onJson("GET", "sys/firm/info",
                  ok(Json{{"shop_id", 4}, {"shop_name", "总店"}, {"admin", false}, {"login", true}, {"firm_id", 5},
                          {"trade_id", 9}, {"whse_list", "3,5"}, {"attr_list", "3,,x"}, {"shop_list", ""},
                          {"tp_label_list", "7"}, {"smtp_port", 587}, {"modify_goods", true}}));

    EXPECT_TRUE(QCoro::waitFor(Firm::loadFirmInfo()));
    EXPECT_EQ(Firm::data.whseIdList, (QList<qint64>{3, 5}));
    EXPECT_EQ(Firm::data.attrIdList, (QList<qint64>{3, 0, 0}));
    EXPECT_TRUE(Firm::data.shopIdList.isEmpty());
    EXPECT_EQ(Firm::data.tpLabelIdList, QList<qint64>{7});
    EXPECT_FALSE(Firm::data.admin);
    EXPECT_EQ(Firm::data.shopId.get(), 4);
    EXPECT_EQ(Firm::data.shopName, "总店");
    EXPECT_EQ(Firm::data.smtpPort, 587);
    EXPECT_TRUE(Firm::data.modifyGoods.get());
    EXPECT_EQ(Firm::data.tel, std::nullopt) << "an optional value the information lacks is dropped";
    EXPECT_EQ(Firm::data.firmId, 1);
    EXPECT_EQ(Firm::data.tradeId.get(), 8);
    EXPECT_EQ(queryOf(onlyRequest("sys/firm/info")), QStringList{});

    server.onJson("GET", "sys/firm/info", Json{{"retCode", -3}, {"msg", "no"}});
    // Taken after the good load, so the refusal has to leave the record exactly as that load wrote
    // it.
    const FirmData before = Firm::data;
    EXPECT_FALSE(QCoro::waitFor(Firm::loadFirmInfo()));
    EXPECT_EQ(Firm::data, before);
}

TEST_F(FirmLoadersTest, BillConfigsGetTheOpeningBalanceEntryAndTranslatedNames)
{
    // Type 9 is not in the answer below, so its survival shows that the loader merges by type_id.
    BillConfigData kept;
    kept.typeId = 9;
    kept.prefix = QStringLiteral("QTCK");
    Firm::billConfigList.insert(9, kept);
    server.onJson("GET", "other/config/bill",
                  ok(Json::array({Json{{"type_id", 4}, {"type_name", "销售单"}, {"class_name", "销售"},
                                       {"short_name", "销"}, {"status_name", "草稿,已审核"}, {"prefix", "XS"}}})));

    EXPECT_TRUE(QCoro::waitFor(Firm::loadBillConfig()));
    ASSERT_TRUE(Firm::billConfigList.contains(0));
    const BillConfigData &opening = Firm::billConfigList[0];
    // The server sent no type 0: the prefix, module id and names of this entry come from the
    // client.
    EXPECT_EQ(opening.prefix, "QC");
    EXPECT_EQ(opening.modId, 111);
    EXPECT_EQ(opening.typeName, "期初");
    EXPECT_EQ(opening.typeNameKey, "期初");
    EXPECT_EQ(opening.shortName, "期初");
    EXPECT_EQ(Firm::billConfigList[4].statusName, "草稿,已审核");
    EXPECT_EQ(Firm::billConfigList[4].typeName, "销售单");
    EXPECT_EQ(Firm::billConfigList[9].prefix, "QTCK") << "the map is never emptied";

    // A type 0 from the server replaces the client's own entry.
    server.onJson("GET", "other/config/bill", ok(Json::array({Json{{"type_id", 0}, {"prefix", "SRV"}}})));
    // The map already holds the client's entry 0 from the first load, so this covers overwriting
    // it as well.
    EXPECT_TRUE(QCoro::waitFor(Firm::loadBillConfig()));
    EXPECT_EQ(Firm::billConfigList[0].prefix, "SRV");
}

TEST_F(FirmLoadersTest, BillConfigFailureShowsItsOwnToast)
{
    server.onJson("GET", "other/config/bill", Json{{"retCode", -1}, {"msg", "超时"}});
    EXPECT_FALSE(QCoro::waitFor(Firm::loadBillConfig()));
    EXPECT_TRUE(Firm::billConfigList.isEmpty());
    // Exactly one toast, made of the loader's own text and the server's msg joined by a comma. A
    // second, general message for the same refusal would fail here.
    ASSERT_EQ(seam->toasts.size(), 1);
    EXPECT_EQ(seam->toasts[0].message, "单据配置信息加载失败,超时");
    EXPECT_EQ(seam->toasts[0].durationMs, 4000);
}

// One row of the table: the user's rights, what the lookup answers and which warehouse results.
// default_bill_info names warehouse 3 in all rows, so an expected 3 means that the default was
// kept.
struct WarehouseCase
{
    const char *name;
    bool admin;
    // Ids of the warehouses the user may use; an empty list sets no limit.
    QList<qint64> scope;
    Json listed; // the answer to the warehouse lookup
    qint64 expected;
    // Whether a lookup is expected at all, so a needless request fails the row even when the
    // resulting id is right.
    bool looksUp;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// WarehouseCase. Failures then show the name of the row instead of raw bytes.
void PrintTo(const WarehouseCase &c, std::ostream *os)
{
    *os << c.name;
}

class DefaultWarehouseTest : public FirmLoadersTest, public ::testing::WithParamInterface<WarehouseCase>
{
};

// Warehouse 3 is kept for an admin, for an empty scope and for a scope that holds 3. Otherwise the
// scoped warehouse is looked up: with scope 7 and an answer listing 7 the default becomes 7, and
// with an empty answer it stays 3.
TEST_P(DefaultWarehouseTest, ScopeDecidesTheDefaultWarehouse)
{
    const WarehouseCase &c = GetParam();
    Firm::data.admin = c.admin;
    Firm::data.whseIdList = c.scope;
    server.onJson("GET", "other/config/default_bill_info",
                  ok(Json{{"warehouse", Json{{"id", 3}, {"name", "主仓"}}}, {"owner", Json{{"id", 2}, {"name", "张三"}}}}));
    server.onJson("GET", "base/warehouse/list", ok(c.listed));

    QCoro::waitFor(Firm::loadBillDefaultInfo());
    ASSERT_TRUE(Firm::defaultWarehouse);
    EXPECT_EQ(Firm::defaultWarehouse->id, c.expected);
    ASSERT_TRUE(Firm::defaultOwner);
    EXPECT_EQ(Firm::defaultOwner->id, 2);
    const auto lookups = server.requestsTo("base/warehouse/list");
    ASSERT_EQ(lookups.size(), c.looksUp ? 1 : 0);
    if (c.looksUp)
        EXPECT_EQ(queryOf(lookups[0]), (QStringList{"page=1", "page_size=40", "id=7"}));
}

// The last argument makes the row's name part of the test name, so names must be unique and hold
// just letters, digits or underscores. In ScopeHoldsDefault the lookup would answer 5, so a lookup
// made there by mistake could show in the id too.
INSTANTIATE_TEST_SUITE_P(
    Scopes, DefaultWarehouseTest,
    ::testing::Values(WarehouseCase{"ScopeListed", false, {7}, Json::array({Json{{"id", 7}}}), 7, true},
                      WarehouseCase{"ScopeNotListed", false, {7}, Json::array(), 3, true},
                      WarehouseCase{"AdminKeepsDefault", true, {7}, Json::array({Json{{"id", 7}}}), 3, false},
                      WarehouseCase{"ScopeHoldsDefault", false, {5, 3}, Json::array({Json{{"id", 5}}}), 3, false},
                      WarehouseCase{"NoScope", false, {}, Json::array({Json{{"id", 7}}}), 3, false}),
    [](const ::testing::TestParamInfo<WarehouseCase> &info) { return std::string(info.param.name); });

TEST_F(FirmLoadersTest, SmallLoadersStoreOrGiveTheirAnswer)
{
    server.onJson("GET", "sys/login/trade", ok(Json::array({Json{{"id", 1}, {"name", "服装"}}})));
    QCoro::waitFor(Firm::loadTradeList());
    QCoro::waitFor(Firm::loadTradeList());
    EXPECT_EQ(Firm::tradeList.size(), 1);
    EXPECT_EQ(server.requestsTo("sys/login/trade").size(), 1) << "a filled trade list sends nothing";

    server.onJson("GET", "sys/firm/license", ok(Json{{"name", "执照"}}));
    EXPECT_FALSE(QCoro::waitFor(Firm::loadLicense())) << "a licence without state counts as none";
    server.onJson("GET", "sys/firm/license", ok(Json{{"state", 1}}));
    const auto license = QCoro::waitFor(Firm::loadLicense());
    ASSERT_TRUE(license);
    EXPECT_EQ(license->state, 1);

    server.onJson("GET", "sys/firm/goods_class", ok(Json::array({Json{{"id", 1}, {"name", "女装"}, {"tips", "上衣"}}})));
    const auto classes = QCoro::waitFor(Firm::loadSysClassType());
    ASSERT_EQ(classes.size(), 1);
    EXPECT_EQ(classes[0].name, "女装");
    server.onJson("GET", "sys/firm/goods_class", Json{{"retCode", -1}, {"msg", "x"}});
    // A refusal reaches the caller as an empty list, not as an error.
    EXPECT_TRUE(QCoro::waitFor(Firm::loadSysClassType()).isEmpty());

    server.onJson("POST", "home/block/list", ok());
    QCoro::waitFor(Firm::saveBlockList({3, 1}));
    // The ids go out in the order given, 3 before 1, and are not sorted.
    EXPECT_EQ(onlyRequest("home/block/list").bodyJson(), (Json{{"id_list", Json::array({3, 1})}}));
}

TEST_F(FirmLoadersTest, InitFirmSucceedsOnlyOnCodeZero)
{
    // Code 1 with the msg "ok" still counts as a failure: the text plays no part in the result.
    server.onJson("POST", "sys/firm/init", Json{{"retCode", 1}, {"msg", "ok"}});
    Firm::InitFlags flags;
    flags.delGoods = true;
    flags.delSubject = true;
    EXPECT_FALSE(QCoro::waitFor(Firm::initFirm(QStringLiteral("13800000000"), flags)));

    const Json body = onlyRequest("sys/firm/init").bodyJson();
    // The account code is sent encrypted. Comparing it with a second encryption relies on
    // encryptStr giving equal output for equal input.
    const auto expectedCode = encryptStr(QStringLiteral("13800000000"));
    ASSERT_TRUE(expectedCode.ok());
    // Flags left at their default are sent as false instead of being left out, and comparing the
    // dumped text makes the key order part of the check.
    EXPECT_EQ(body.dump(), Json({{"code", expectedCode.value().toStdString()}, {"del_goods", true}, {"del_unit", false},
                                 {"del_class", false}, {"del_sku", false}, {"del_attr", false}, {"del_whse", false},
                                 {"del_tp", false}, {"del_subject", true}})
                               .dump());

    server.onJson("POST", "sys/firm/init", Json{{"retCode", 0}});
    EXPECT_TRUE(QCoro::waitFor(Firm::initFirm(QStringLiteral("13800000000"), flags)));
}

TEST_F(FirmLoadersTest, DemonstrationAccountIsADeploymentSetting)
{
    // The installed configuration is shared state, so it is put back at the end. The checks in
    // between are EXPECT, which do not leave the test early and so cannot skip that last step.
    const DeployConfig saved = DeployConfig::current();
    Firm::data.code = QStringLiteral("demo01");
    EXPECT_FALSE(Firm::isTestAccount()) << "a deployment without the setting has no demonstration account";

    DeployConfig withDemo = saved;
    withDemo.demoAccountCode = QStringLiteral("demo01");
    DeployConfig::install(withDemo);
    EXPECT_TRUE(Firm::isTestAccount());
    Firm::data.code = QStringLiteral("demo02");
    EXPECT_FALSE(Firm::isTestAccount());
    DeployConfig::install(saved);
}

} // namespace
