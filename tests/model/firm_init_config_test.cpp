/*
 * Drives Firm::initConfigData() and Firm::refreshConfig() against a scripted server and checks the
 * order of the steps, the static Firm state they leave and the queries they send. Requests and the
 * home page notification go into one list as they happen, so a single comparison proves their
 * relative order. answerAll() gives the loaders good answers; a test can then replace one of them,
 * or skip the call and let a fallback refuse everything. Loads may outlive the awaited call, so
 * the tests settle before they read results. ENV::desktopMode picks between two start-up
 * sequences.
 */
#include "model_fixture.h"

#include "util/env.h"
#include "util/state_notify.h"

#include <QObject>

namespace {

// The ids differ from one another, so a value in a later query points back to one key:
// default_spl_id 5 and default_cust_id 6 reappear in the default_bill_info query. color_type_name
// is the text that module 105 is expected to take over.
Json systemConfig()
{
    return Json{{"decimal_qty", 2},           {"decimal_price", 2},         {"decimal_total", 2},
                {"decimal_discount", 2},      {"default_price_level_id", 2}, {"default_whse_id", 3},
                {"default_spl_id", 5},        {"default_cust_id", 6},       {"default_owner_id", 9},
                {"default_unit_id", 11},      {"default_class_id", 12},     {"color_type_name", "款色"},
                {"size_type_name", "码数"},   {"open_sn", false},           {"open_batch", true},
                {"currency", "¥"},            {"date_format", "yyyy-MM-dd"}, {"time_format", "HH:mm"}};
}

// trade_id 99 and firm_id 77 disagree with the 8 and 1 that SetUp stores, so a load that copied
// them into the record would be noticed.
Json firmInfo()
{
    return Json{{"shop_id", 4},      {"shop_name", "总店"}, {"admin", true},      {"login", true},
                {"owner_id", 9},     {"firm_name", "新名"}, {"trade_id", 99},     {"firm_id", 77},
                {"whse_list", ""},   {"attr_list", "3,5"},  {"shop_list", "3,,x"}, {"view_cost_price", true}};
}

class FirmInitConfigTest : public ModelFixture
{
protected:
    void SetUp() override
    {
        ModelFixture::SetUp();
        // desktopMode is shared state and the tests overwrite it, so the value found here is kept
        // and put back in TearDown.
        m_desktop = ENV::desktopMode;
        // Stands for the result of a login. The trade id 8 set here is the one expected later in
        // the module list query.
        FirmData d;
        d.code = QStringLiteral("13800000000");
        d.firmId = 1;
        d.tradeId = 8;
        Firm::data = d;
        // Notes a path when the client starts the request, which can differ from the order of
        // arrival at the server. For base_field it also takes a snapshot of billConfigList: key 0
        // is not in the server's answer but added by the bill loader, so finding it means that
        // loader has stored its result.
        http().setRequestObserver([this](Method, const QString &path) {
            started << path;
            if (path == QLatin1String("other/config/base_field"))
                billConfigsBeforeFieldConfig = Firm::billConfigList.contains(0);
        });
        StateNotify::inst().listen(QStringLiteral("refreshHomePage"), &m_home,
                                   [this](const QVariant &) { started << QStringLiteral("refreshHomePage"); });
    }

    void TearDown() override
    {
        // The listener captures this, so it is cancelled, under the same name and owner, before
        // the fixture goes away.
        StateNotify::inst().cancel(QStringLiteral("refreshHomePage"), &m_home);
        ENV::desktopMode = m_desktop;
        ModelFixture::TearDown();
    }

    // Covers the paths of both modes, so a test sets the mode and need not care which loaders run.
    // A test may register a path again afterwards; the later answer then counts.
    void answerAll()
    {
        server.onJson("GET", "sys/firm/info", ok(firmInfo()));
        server.onJson("GET", "other/config/system", ok(systemConfig()));
        server.onJson("GET", "other/help/list", ok(Json::array({Json{{"items", Json::array()}, {"type_name", "入门"}}})));
        server.onJson("GET", "sys/module/list",
                      ok(Json::array({Json{{"id", 105}, {"name", "颜色"}, {"power", true}, {"named_routes", false}},
                                      Json{{"id", 3}, {"name", "商品"}, {"power", true}, {"named_routes", false}}})));
        server.onJson("GET", "base/warehouse/list", ok(Json::array({Json{{"id", 3}, {"name", "主仓"}}})));
        // Level 2 is the one default_price_level_id names, so 批发价 has to become the default level.
        server.onJson("GET", "base/price/level",
                      ok(Json::array({Json{{"id", 1}, {"name", "零售价"}, {"type", "R"}, {"sys", true}, {"firm_id", 1}},
                                      Json{{"id", 2}, {"name", "批发价"}, {"type", "S"}, {"sys", true}, {"firm_id", 1}}})));
        server.onJson("GET", "other/config/default_goods_info",
                      ok(Json{{"goods_class", Json{{"id", 12}, {"name", "默认"}, {"par_id", 0}, {"top_id", 0}}},
                              {"unit", Json{{"id", 11}, {"name", "个"}, {"default_spec_id", 1}, {"firm_id", 1},
                                            {"spec_names", "个"}, {"sys", true}, {"unit_type", 0},
                                            {"spec_list", Json::array({Json{{"id", 1}, {"name", "个"}, {"firm_id", 1},
                                                                            {"sort_id", 0}, {"unit_id", 11},
                                                                            {"unit_rate", 1.0}}})}}}}));
        // Holds neither supplier nor owner, which lets the desktop test check that a partner
        // absent from the answer still yields an object, with an empty id.
        server.onJson("GET", "other/config/default_bill_info",
                      ok(Json{{"customer", Json{{"id", 6}, {"name", "散客"}}}, {"warehouse", Json{{"id", 3}, {"name", "主仓"}}}}));
        server.onJson("GET", "base/attr/type", ok(Json::array({Json{{"id", 1}, {"name", "材质"}}})));
        server.onJson("GET", "other/config/mall",
                      ok(Json{{"freight_type", 0}, {"new_cust_in", 0}, {"new_cust_price_level", 1}, {"online_bill_flow", 0},
                              {"online_pay", 0}, {"open", true}, {"select_sku_style", 0}}));
        server.on("GET", "other/config/bill", [](const StandinServer::Request &) {
            // Answered late: the field configuration must still wait for it on the desktop.
            auto reply = StandinServer::Reply::json(
                ok(Json::array({Json{{"type_id", 4}, {"type_name", "销售单"}, {"status_name", "草稿,已审核"}}})));
            // Without a delay the bill types could arrive before base_field is requested even if
            // nothing waited for them, and the snapshot in the observer would prove nothing.
            reply.delayMs = 60;
            return reply;
        });
        server.onJson("GET", "other/config/receipt",
                      ok(Json{{"firm_id", 1}, {"ini_feed_lines", 0}, {"end_feed_lines", 3}, {"open_till", false},
                              {"cut_paper", true}}));
        // 品名 stands ahead of 货号 here, and the desktop test expects codeBeforeName() to be false.
        server.onJson("GET", "other/config/base_field",
                      Json{{"retCode", 0}, {"data", Json::array({Json{{"field_key", "品名"}, {"field_title", "品名"}},
                                                               Json{{"field_key", "货号"}, {"field_title", "款号"}}})}});
    }

    // Paths in order of arrival. Requests that run side by side may arrive in another order than
    // they were started, so the order of this list is checked only for the first four, awaited
    // ones.
    QStringList sentPaths() const
    {
        QStringList paths;
        for (const auto &r : server.requests())
            paths << r.path;
        return paths;
    }

    // Request paths and the refreshHomePage notification, in the order in which they were started
    // or delivered.
    QStringList started;
    // Stays false if base_field is requested before the bill types are stored, and also if it is
    // not requested at all.
    bool billConfigsBeforeFieldConfig = false;

private:
    // Serves as the owner under which the notification is registered and cancelled.
    QObject m_home;
    bool m_desktop = true;
};

TEST_F(FirmInitConfigTest, DesktopLoadsInOrderAndAwaitsTheBillTypes)
{
    ENV::desktopMode = true;
    answerAll();
    QCoro::waitFor(Firm::initConfigData());
    // 12 is the number of requests in the desktop sequence: the 13 expected entries less the
    // notification.
    settle(12);

    // Compared as a whole, so an extra, lost or swapped step fails the test. The notification
    // comes right after default_bill_info is requested, ahead of the attribute, mall and bill
    // settings.
    const QStringList expected{"sys/firm/info",
                               "other/config/system",
                               "other/help/list",
                               "sys/module/list",
                               "base/warehouse/list",
                               "base/price/level",
                               "other/config/default_goods_info",
                               "other/config/default_bill_info",
                               "refreshHomePage",
                               "base/attr/type",
                               "other/config/mall",
                               "other/config/bill",
                               "other/config/base_field"};
    EXPECT_EQ(started, expected);
    // The awaited steps reached the server one after the other.
    EXPECT_EQ(sentPaths().mid(0, 4), expected.mid(0, 4));
    EXPECT_TRUE(billConfigsBeforeFieldConfig);
    // The receipt settings have an answer ready, but the desktop must not ask for them.
    EXPECT_FALSE(sentPaths().contains("other/config/receipt"));

    // What the loaders kept.
    EXPECT_EQ(Firm::data.firmName, "新名");
    EXPECT_EQ(Firm::data.tradeId.get(), 8) << "the line of business stays as the login gave it";
    // The answer says 77; the firm id of the login has to survive the load.
    EXPECT_EQ(Firm::data.firmId, 1);
    ASSERT_TRUE(Firm::config);
    EXPECT_EQ(Firm::config->defaultWhseId.get(), 3);
    ASSERT_EQ(Firm::helpList.size(), 1);
    ASSERT_EQ(Firm::moduleList.size(), 2);
    EXPECT_EQ(Firm::moduleList.find(105)->name, "款色") << "the colour module takes the firm's own name";
    ASSERT_EQ(Firm::warehouseList.size(), 1);
    ASSERT_TRUE(Firm::defaultPriceLevel);
    EXPECT_EQ(Firm::defaultPriceLevel->name.get(), "批发价");
    ASSERT_TRUE(Firm::defaultCustomer && Firm::defaultWarehouse && Firm::defaultSupplier && Firm::defaultOwner);
    EXPECT_EQ(Firm::defaultCustomer->id, 6);
    EXPECT_EQ(Firm::defaultSupplier->id, std::nullopt) << "an absent partner is an empty one";
    ASSERT_TRUE(Firm::defaultUnit && Firm::defaultGoodsClass);
    EXPECT_EQ(Firm::defaultUnit->name, "个");
    ASSERT_EQ(Firm::defaultUnit->specList.size(), 1);
    EXPECT_EQ(Firm::defaultGoodsClass->id.get(), 12);
    EXPECT_EQ(Firm::defaultGoodsClass->parId, 0);
    EXPECT_EQ(Firm::attrTypeList.size(), 1);
    EXPECT_TRUE(Firm::mallConfig);
    // Type 4 comes from the answer, and 0 is the entry the loader adds itself.
    EXPECT_EQ(Firm::billConfigList.keys(), (QList<qint64>{0, 4}));
    EXPECT_FALSE(BaseField::codeBeforeName());

    // The queries that read the configuration of step 2.
    EXPECT_EQ(queryOf(onlyRequest("other/config/default_bill_info")),
              (QStringList{"default_cust_id=6", "default_spl_id=5", "default_whse_id=3", "default_owner_id=9"}));
    EXPECT_EQ(queryOf(onlyRequest("other/config/default_goods_info")),
              (QStringList{"default_unit_id=11", "default_class_id=12"}));
    EXPECT_EQ(queryOf(onlyRequest("base/warehouse/list")), (QStringList{"page=1", "page_size=1000"}));
    // The trade of the login, not the 99 of the firm information loaded before it.
    EXPECT_EQ(queryOf(onlyRequest("sys/module/list")), QStringList{"trade_id=8"});
}

TEST_F(FirmInitConfigTest, PhoneStartsBillTypesAndReceiptWithoutWaiting)
{
    ENV::desktopMode = false;
    answerAll();
    QCoro::waitFor(Firm::initConfigData());
    // One request more than on the desktop, for the receipt settings.
    settle(13);
    // The first nine entries, eight requests and the notification, are left out. What follows
    // differs from the desktop by the receipt settings, which start between the bill types and
    // base_field.
    EXPECT_EQ(started.mid(9), (QStringList{"base/attr/type", "other/config/mall", "other/config/bill",
                                           "other/config/receipt", "other/config/base_field"}));
    EXPECT_FALSE(billConfigsBeforeFieldConfig) << "the phone does not wait for the bill types";
    ASSERT_TRUE(Firm::receiptConfig);
    EXPECT_EQ(Firm::receiptConfig->endFeedLines.get(), 3);
}

TEST_F(FirmInitConfigTest, FirstLoginWithoutSystemConfigurationUsesTheDefaults)
{
    ENV::desktopMode = true;
    answerAll();
    // Registered after answerAll() so that it takes the place of the good answer.
    server.onJson("GET", "other/config/system", Json{{"retCode", -1}, {"msg", "配置读取失败"}});
    QCoro::waitFor(Firm::initConfigData());
    settle(12);

    EXPECT_FALSE(Firm::config);
    EXPECT_TRUE(toastTexts().contains("配置读取失败"));
    // The defaults give no configured values: the queries carry them empty.
    EXPECT_EQ(queryOf(onlyRequest("other/config/default_bill_info")),
              (QStringList{"default_cust_id=", "default_spl_id=", "default_whse_id=", "default_owner_id=9"}));
    // The keys are still sent when no value is configured. In the query above the owner stays 9
    // even so, because the firm information, which did load, carries that id as well.
    EXPECT_EQ(queryOf(onlyRequest("other/config/default_goods_info")),
              (QStringList{"default_unit_id=", "default_class_id="}));
    EXPECT_EQ(Firm::priceLevelList.size(), 2);
    EXPECT_FALSE(Firm::defaultPriceLevel) << "no configured level to choose";
    EXPECT_EQ(Firm::moduleList.find(105)->name, "颜色") << "without the firm's own name the server's serves";
    // Types 0 and 4: the bill types load without the system configuration.
    EXPECT_EQ(Firm::billConfigList.size(), 2);
}

// Seeds the lists and the record with old values and then refuses every request, so a loader that
// cleared or overwrote its target on failure would show.
TEST_F(FirmInitConfigTest, FailedLoadersChangeNothingAndLoadingGoesOn)
{
    ENV::desktopMode = true;
    HelpData help;
    help.typeName = QStringLiteral("旧");
    Firm::helpList = {help};
    ModuleData module;
    module.id = 1;
    Firm::moduleList.insert(1, module);
    WhseData whse;
    whse.id = 3;
    Firm::warehouseList = {whse};
    Firm::attrTypeList = {AttrTypeData{}};
    Firm::data.firmName = QStringLiteral("旧名");
    // Copied after the last change to the record, so the later comparison covers the whole of it,
    // firm name included.
    const FirmData before = Firm::data;
    // answerAll() is not called in this test, so all requests end in this refusal.
    server.setFallback([](const StandinServer::Request &) {
        return StandinServer::Reply::json(Json{{"retCode", -1}, {"msg", "失败"}});
    });

    QCoro::waitFor(Firm::initConfigData());
    settle(12);

    // 12 requests and the notification: a refused step, even an awaited one, does not end the
    // sequence.
    EXPECT_EQ(started.size(), 13) << started.join(',').toStdString();
    EXPECT_EQ(Firm::data, before);
    EXPECT_EQ(Firm::helpList.size(), 1);
    EXPECT_EQ(Firm::moduleList.size(), 1);
    EXPECT_EQ(Firm::warehouseList.size(), 1);
    EXPECT_EQ(Firm::attrTypeList.size(), 1);
    EXPECT_FALSE(Firm::defaultCustomer || Firm::defaultUnit || Firm::mallConfig || Firm::config);
    // The loader's own entry 0 is not added either when the request is refused.
    EXPECT_TRUE(Firm::billConfigList.isEmpty());
    EXPECT_TRUE(toastTexts().contains("单据配置信息加载失败,失败"));
    // With no field list from the server the default one applies.
    EXPECT_EQ(BaseField::goodsFieldList(), BaseField::defaultFieldList());
}

TEST_F(FirmInitConfigTest, RefreshReloadsConfigurationThenStartsTheRestThenAwaitsModules)
{
    answerAll();
    QCoro::waitFor(Firm::refreshConfig());
    settle(5);
    // The system configuration leads because the default_bill_info and default_goods_info queries
    // take their ids from it. The list is compared as a whole, so it also shows that a refresh
    // sends no refreshHomePage.
    EXPECT_EQ(started, (QStringList{"other/config/system", "sys/firm/info", "other/config/default_bill_info",
                                    "other/config/default_goods_info", "sys/module/list"}));
    EXPECT_EQ(Firm::moduleList.size(), 2);
}

} // namespace
