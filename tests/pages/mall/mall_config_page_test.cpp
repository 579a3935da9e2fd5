#include "pages/mall/mall_config_page.h"

#include "model/firm.h"
#include "pages/mall/mall_license_page.h"
#include "pages/mall/select_sku_style_page.h"
#include "pages/route_screen_fixture.h"
#include "platform/push_service.h"
#include "services/push_util.h"
#include "support/default_goods_setup.h"
#include "util/qstring_print.h"
#include "widgets/check/ex_check_box.h"
#include "widgets/editor/click_item.h"
#include "widgets/list/list_sheet.h"
#include "widgets/media/load_image.h"
#include "widgets/switch/f_switch.h"
#include "widgets/switch/item_switch.h"
#include "widgets/tab_bar/text_tab_bar.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/theme/theme.h"

#include <QAbstractButton>
#include <QDir>
#include <QScrollArea>

namespace {

// Loading (GET) and saving (POST) share this path, so answers and request counts are kept apart by
// method.
const QString kConfig = QStringLiteral("other/config/mall");

// Wraps data in the envelope of an accepted request. A null data is still a success; a refusal is
// written out by hand with retCode -1.
Json answer(Json data)
{
    return Json{{"retCode", 0}, {"msg", "ok"}, {"data", std::move(data)}};
}

// Every key of the settings, as a firm that saved them has them.
Json fullConfig()
{
    // The untouched-save test builds its expected body from this object, so a key added here is
    // expected in the save as well. The amounts are whole numbers on purpose: the page must turn
    // 50 and 8 into 50.0 and 8.0.
    return Json{{"firm_id", 42},
                {"online_whse_id", 3},
                {"online_bill_flow", 1},
                {"online_bill_low_total", 50},
                {"freight_type", 1},
                {"freight", 8},
                {"open", true},
                {"new_cust_in", 0},
                {"new_cust_user_id", 9},
                {"new_cust_price_level", 2},
                {"visitor_price_level", 1},
                {"select_sku_style", 1},
                {"bill_debt", 0},
                {"online_pay", 0},
                {"insufficient", 1}};
}

// Records what the push code asks for instead of reaching a phone's service. The callbacks handed
// to getRegistrationId and setAlias are dropped, so code waiting for either reply gets none.
class FakePushClient : public PushClient
{
public:
    void setup(const Setup &) override {}
    void getRegistrationId(std::function<void(const QString &)>) override {}
    // Reports success, and counts calls so that a test can tell a single registration from
    // repeated ones.
    bool addEventHandler(MessageHandler, MessageHandler) override
    {
        ++handlerRegistrations;
        return true;
    }
    void setAlias(const QString &alias, std::function<void(const Json &)>) override { aliases << alias; }
    int handlerRegistrations = 0;
    QStringList aliases;
};

// The answers of a firm whose configuration is fullConfig: its staff, one warehouse, accepted saves.
void serveShop(StandinServer &server)
{
    // Both ids matter to the push test: user 7 is the one whose own switch sets an alias, and the
    // alias firm42user7 is made of the two.
    Firm::data.firmId = 42;
    Firm::data.userId = 7;
    // The settings name a level by its id, not its place in this list: visitor_price_level 1 shows
    // 零售价 and new_cust_price_level 2 shows 批发价. The third is here to be left out of the choosers.
    Firm::priceLevelList = {firmPriceLevel(42, 1, "零售价", "S"),
                            firmPriceLevel(42, 2, "批发价", "S"),
                            firmPriceLevel(42, 4, "进货价", "P")};
    // The two start in opposite states, so the push test turns 8 off and 7 on. Their order counts
    // too: users()[0] is read as user 7.
    server.onJson("GET", QStringLiteral("base/owner/user_list"),
                  answer(Json::array({Json{{"id", 7}, {"name", "店长"}, {"code", "001"}, {"push_msg", false}},
                                      Json{{"id", 8}, {"name", "小王"}, {"code", "002"}, {"push_msg", true}}})));
    // Id 3 is the online_whse_id of fullConfig. With no id in the settings the same answer still
    // makes the row show 总仓, while the id to save stays null.
    server.onJson("GET", QStringLiteral("base/warehouse/list"),
                  answer(Json::array({Json{{"id", 3}, {"name", "总仓"}, {"code", "01"}, {"status", 1}}})));
    // Saves are accepted unless a test registers another answer for the path, which replaces this
    // one.
    server.onJson("POST", kConfig, answer(nullptr));
    server.onJson("GET", QStringLiteral("sys/firm/info"), answer(Json::object()));
    // The held copy and the server's answer start out equal; serveConfig replaces both together.
    Firm::mallConfig = *FirmDataMallConfig::fromJson(fullConfig());
    server.onJson("GET", kConfig, answer(fullConfig()));
}

// Fixture for the desktop layout, with the push code's delayed work held back in pending rather
// than run by a timer.
class MallConfigPageTest : public RouteScreenFixture
{
protected:
    void SetUp() override
    {
        // The base goes first because serveShop registers its answers on the server the base
        // provides.
        RouteScreenFixture::SetUp();
        serveShop(server);
        JPushUtils::resetForTest();
        // Delayed work is stored with its delay, so a test checks the 3000 ms and runs the work
        // itself without waiting. The lambda holds this fixture's address, so TearDown has to
        // remove it while the fixture still exists.
        JPushUtils::setSchedulerForTest([this](int ms, std::function<void()> f) { pending.append({ms, std::move(f)}); });
    }
    void TearDown() override
    {
        // A test installs a client that is local to its body, so the pointer to it is dropped
        // before anything else is taken down.
        PushClient::setForTest(nullptr);
        JPushUtils::setSchedulerForTest({});
        JPushUtils::resetForTest();
        // Static state: left set, these settings would be visible to the next test.
        Firm::mallConfig.reset();
        RouteScreenFixture::TearDown();
    }

    // The configuration the server answers, also held by the login state as when the page opens.
    void serveConfig(Json config)
    {
        // Parsed before config is moved into the answer below; the other way round would parse a
        // moved-from value. A failed ASSERT here leaves only this helper, and the calling test
        // goes on.
        Result<FirmDataMallConfig> held = FirmDataMallConfig::fromJson(config);
        ASSERT_TRUE(bool(held));
        Firm::mallConfig = *held;
        server.onJson("GET", kConfig, answer(std::move(config)));
    }

    // Waits for the settings and for the warehouses, as these come from separate requests and the
    // rows checked first need both. Callers test the pointer before using it.
    MallConfigPage *openPage()
    {
        return open<MallConfigPage>({}, [](MallConfigPage *p) { return p->configLoaded() && p->whseLoaded(); });
    }

    // Finds shown widgets only, so a null result is also how tests prove that a row is absent. The
    // plain QWidget default serves those presence checks and simple clicks.
    template <class T = QWidget> T *row(const char *name) const { return visible<T>(QString::fromLatin1(name)); }
    QString valueOf(const char *name) const
    {
        auto *item = row<ClickItem>(name);
        return item && item->valueText() ? item->valueText()->plainText() : QStringLiteral("<none>");
    }

    // Opens the chooser row's list and picks the entry at index.
    void pick(const char *name, int index)
    {
        // The index is the entry's place in the list, counted from 0, not the value saved: index 1
        // of the visitor levels is 批发价, which is saved as level 2.
        auto *item = row<ClickItem>(name);
        ASSERT_NE(item, nullptr) << name;
        click(item->valueArea());
        ShowListWidget *sheet = nullptr;
        EXPECT_EVENTUALLY((sheet = visible<ShowListWidget>(QStringLiteral("listSheetPage"))) != nullptr);
        ASSERT_NE(sheet, nullptr);
        click(sheet->items().at(index));
        // Returning only once the list is gone keeps a following pick from finding the old one.
        EXPECT_EVENTUALLY(visible<ShowListWidget>(QStringLiteral("listSheetPage")) == nullptr);
    }

    // Presses Alt+S on the topmost page and returns at once; callers wait for the page to close or
    // for a toast.
    void save() { QTest::keyClick(Routes::inst().navigatorKey()->top(), Qt::Key_S, Qt::AltModifier); }
    // The bodies in the order they were sent. Refused saves are included, so an accepted retry
    // after one refusal is at index 1.
    QList<Json> saves() const { return server.bodiesTo(QStringLiteral("POST"), kConfig); }

    // Lets queued events run before a check that something did not happen, where there is no
    // condition to wait for.
    void settle() const
    {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }
    // The picture is for looking at: no expectation depends on it, and a later run writes over the
    // same name.
    void grabTo(const QString &name) const
    {
        settle();
        QDir().mkpath(QStringLiteral("/tmp/h3"));
        root()->grab().save(QStringLiteral("/tmp/h3/") + name + QStringLiteral(".png"));
    }

    // The whole scrolling body, beyond what the window shows.
    void grabBody(MallConfigPage *page, const QString &name) const
    {
        settle();
        QDir().mkpath(QStringLiteral("/tmp/h3"));
        // Grabs the widget inside the scroll area; grabbing the page would cut it off at the
        // viewport.
        page->scrollController->scrollArea()->widget()->grab().save(QStringLiteral("/tmp/h3/") + name +
                                                                    QStringLiteral(".png"));
    }

    // The merchant form once it is on top, closed with the value.
    void closeLicenseForm(const QVariant &result)
    {
        // The form has to be on top before back() is called, or the settings page itself would be
        // closed. An invalid QVariant stands for a form left unsent, true for one that was sent.
        EXPECT_EVENTUALLY(qobject_cast<MallLicensePage *>(Routes::inst().navigatorKey()->top()) != nullptr);
        Routes::inst().back(result);
        EXPECT_EVENTUALLY(qobject_cast<MallConfigPage *>(Routes::inst().navigatorKey()->top()) != nullptr);
    }

    // Delay in milliseconds and the work to do. Nothing here runs until a test calls it.
    QList<std::pair<int, std::function<void()>>> pending;
};

// Each row is checked against its key in fullConfig, then the page is saved unchanged. Of the 15
// keys there only firm_id is not sent back, which leaves 14.
TEST_F(MallConfigPageTest, LoadedSettingsAreShownAndAnUntouchedSaveSendsAllFourteenKeysInOrder)
{
    MallConfigPage *page = openPage();
    ASSERT_NE(page, nullptr);
    grabTo(QStringLiteral("mall_config_desktop"));
    grabBody(page, QStringLiteral("mall_config_desktop_body"));
    EXPECT_EQ(valueOf("mallVisitor"), QStringLiteral("开放进入"));
    EXPECT_EQ(valueOf("mallVisitorLevel"), QStringLiteral("零售价"));
    EXPECT_EQ(valueOf("mallNewCustLevel"), QStringLiteral("批发价"));
    EXPECT_EQ(valueOf("mallSkuStyle"), QStringLiteral("零售下单"));
    EXPECT_EQ(valueOf("mallWhse"), QStringLiteral("总仓"));
    EXPECT_EQ(valueOf("mallInsufficient"), QStringLiteral("不允许下单"));
    EXPECT_EQ(valueOf("mallBillDebt"), QStringLiteral("允许欠款下单"));
    EXPECT_EQ(valueOf("mallBillFlow"), QStringLiteral("自动下单(扣减库存)"));
    EXPECT_TRUE(row<CustomCheckBox>("mallFreightCheck")->checked());
    EXPECT_FALSE(row<CustomCheckBox>("mallFreeShippingCheck")->checked());
    EXPECT_TRUE(row<ItemSwitch>("mallOpen")->fswitch()->value());
    EXPECT_FALSE(row<ItemSwitch>("mallOnlinePay")->fswitch()->value());
    EXPECT_TRUE(row<ItemSwitch>("mallPush8")->fswitch()->value());
    // Buying prices are never offered.
    EXPECT_EQ(row<ClickSelectItem<QString>>("mallNewCustLevel")->selectParams().items,
              (QList<QString>{QStringLiteral("零售价"), QStringLiteral("批发价")}));
    // The warehouse asked for is the one the configuration names.
    const auto whse = sent("GET", "base/warehouse/list");
    // An ASSERT, because the next line reads whse[0].
    ASSERT_EQ(whse.size(), 1);
    EXPECT_TRUE(items(whse[0]).contains(QStringLiteral("id=3"))) << items(whse[0]).join(u' ').toStdString();

    save();
    EXPECT_EVENTUALLY(outcome->closed);
    EXPECT_EQ(outcome->result, QVariant(true));
    ASSERT_EQ(saves().size(), 1);
    Json expected = fullConfig();
    expected.erase("firm_id");
    // Amounts go as decimals.
    expected["online_bill_low_total"] = 50.0;
    expected["freight"] = 8.0;
    // The dumped texts are compared because 50 and 50.0 are equal as JSON numbers but print
    // differently; comparing the objects would let a whole number through.
    EXPECT_EQ(saves()[0].dump(), expected.dump());
    EXPECT_TRUE(toastTexts().contains(QStringLiteral("系统配置信息保存成功!")));
    // Loaded when the page opened and again after the save.
    EXPECT_EQ(sent("GET", "other/config/mall").size(), 2);
}

// A configuration that lacks keys: the page's starting values, no price-level rows without a
// level, and with no warehouse named none is asked for and null is saved until one is chosen.
TEST_F(MallConfigPageTest, MissingKeysStartAsBeforeTheConfigurationAndTheWarehouseIsNullUntilChosen)
{
    // Style 7 has no name of its own: the row shows the same text as for style 2, yet the save
    // must send 7 back untouched.
    serveConfig(Json{{"firm_id", 42}, {"new_cust_in", 1}, {"visitor_price_level", 1}, {"select_sku_style", 7}});
    // The first save is refused so that the page stays open and the same test can edit and save
    // once more.
    server.onJson("POST", kConfig, Json{{"retCode", -1}, {"msg", "保存失败"}, {"data", nullptr}});
    MallConfigPage *page = openPage();
    ASSERT_NE(page, nullptr);
    const auto whse = sent("GET", "base/warehouse/list");
    ASSERT_EQ(whse.size(), 1);
    for (const QString &item : items(whse[0]))
        EXPECT_FALSE(item.startsWith(QStringLiteral("id="))) << item.toStdString();
    EXPECT_EQ(valueOf("mallWhse"), QStringLiteral("总仓"));
    EXPECT_EQ(row("mallVisitorLevel"), nullptr); // visitors need a review
    EXPECT_EQ(row("mallNewCustLevel"), nullptr); // no level set
    EXPECT_EQ(valueOf("mallSkuStyle"), QStringLiteral("栎川码下单"));

    save();
    EXPECT_EVENTUALLY(toastTexts().contains(QStringLiteral("保存失败")));
    settle();
    EXPECT_FALSE(outcome->closed);
    ASSERT_EQ(saves().size(), 1);
    // Missing flags and amounts are sent as 0 and missing ids as null, while open starts as true.
    // Keys that were present keep their values.
    const Json expected{{"online_whse_id", nullptr},   {"online_bill_flow", 0}, {"online_bill_low_total", 0.0},
                        {"freight_type", 0},           {"freight", 0.0},          {"open", true},
                        {"new_cust_in", 1},            {"new_cust_user_id", nullptr},
                        {"new_cust_price_level", nullptr}, {"visitor_price_level", 1},
                        {"select_sku_style", 7},       {"bill_debt", 0},        {"online_pay", 0},
                        {"insufficient", 0}};
    EXPECT_EQ(saves()[0].dump(), expected.dump());

    // Open entry shows the visitor level again.
    click(row<ClickItem>("mallVisitor")->valueArea());
    QWidget *tile = nullptr;
    // The dialog appears some time after the click, so the tile is looked up again on each try and
    // the last result kept.
    EXPECT_EVENTUALLY((tile = row("mallEntryTile0")) != nullptr);
    grabTo(QStringLiteral("mall_visitor_dialog"));
    click(tile);
    EXPECT_EVENTUALLY(row("mallVisitorLevel") != nullptr);
    EXPECT_EQ(page->settings().newCustIn, 0);
    // Level 1 came with the settings even while its row was hidden; entry 1 changes it to level 2,
    // which the second save must carry.
    pick("mallVisitorLevel", 1);
    EXPECT_EVENTUALLY(valueOf("mallVisitorLevel") == QStringLiteral("批发价"));

    ui->answerSelect(Json{{"id", 5}, {"name", "二仓"}, {"code", "02"}});
    click(row<ClickItem>("mallWhse")->valueArea());
    EXPECT_EVENTUALLY(valueOf("mallWhse") == QStringLiteral("二仓"));
    ASSERT_EQ(ui->selects.size(), 1);
    EXPECT_EQ(ui->selects[0].title, QStringLiteral("仓库列表"));
    EXPECT_EQ(ui->selects[0].recentKey, QStringLiteral("SearchWarehouse"));
    EXPECT_EQ(ui->selects[0].pageSize, 30);
    // The builder gets the search word as its second argument and marks the match: 仓 inside "02
    // 二仓" comes out between two ┋ signs.
    EXPECT_EQ(ui->selects[0].itemBuilder(Json{{"code", "02"}, {"name", "二仓"}}, QStringLiteral("仓")).text,
              QStringLiteral("02 二┋仓┋"));

    // Takes the place of the refusing answer, so this save closes the page.
    server.onJson("POST", kConfig, answer(nullptr));
    save();
    EXPECT_EVENTUALLY(outcome->closed);
    ASSERT_EQ(saves().size(), 2);
    EXPECT_EQ(saves()[1]["online_whse_id"], 5);
    EXPECT_EQ(saves()[1]["visitor_price_level"], 2);
    EXPECT_EQ(saves()[1]["new_cust_in"], 0);
}

// The two boxes are opposite views of freight_type: 1 checks the freight box, 0 the free-shipping
// box. Starting from type 0 with a freight of 5 shows whether an old amount survives a cancelled
// dialog.
TEST_F(MallConfigPageTest, FreightBoxesAskForTheFreightOnlyWhenOneFreightIsChecked)
{
    Json config = fullConfig();
    config["freight_type"] = 0;
    config["freight"] = 5;
    serveConfig(config);
    MallConfigPage *page = openPage();
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(row<CustomCheckBox>("mallFreightCheck")->checked());
    EXPECT_TRUE(row<CustomCheckBox>("mallFreeShippingCheck")->checked());

    struct Step
    {
        const char *box;
        std::optional<QString> input; // the answer of the freight dialog, when it is asked
        int freightType;
        double freight;
    };
    // The steps build on each other and cannot be reordered. Type and freight go from 0 and 5 to 1
    // and 5, 0 and 0, 1 and 0, 0 and 0, and last 1 and 12.5. A freight of 0 after the second step
    // is why the third ends with 0 and not 5.
    const Step steps[] = {
        {"mallFreightCheck", std::nullopt, 1, 5},          // cancelled: the old freight, one freight
        {"mallFreightCheck", std::nullopt, 0, 0},          // unchecked: free, freight 0
        {"mallFreeShippingCheck", std::nullopt, 1, 0},     // free unchecked: not asked
        {"mallFreeShippingCheck", std::nullopt, 0, 0},     // free again
        {"mallFreightCheck", QStringLiteral("12.5"), 1, 12.5},
    };
    int asked = 0;
    for (const Step &step : steps) {
        SCOPED_TRACE(step.box);
        // The freight box asks only when it gets checked; its second step unchecks it. An answer
        // is queued just for those steps, so none is left over for a later dialog.
        const bool asks = QLatin1String(step.box) == QLatin1String("mallFreightCheck") && step.freightType == 1;
        if (asks)
            ui->answerInput(step.input);
        click(row<CustomCheckBox>(step.box));
        EXPECT_EVENTUALLY(page->settings().freightType == step.freightType && page->settings().freight == step.freight);
        asked += asks ? 1 : 0;
        // Checked after every step, so a dialog raised by the free-shipping box would show up
        // here. In the end asked is 2, from the first and last steps.
        EXPECT_EQ(ui->inputs.size(), asked);
        settle();
    }
    EXPECT_EQ(ui->inputs.last(), QStringLiteral("输入统一运费"));
    EXPECT_TRUE(row<CustomCheckBox>("mallFreightCheck")->checked());
    EXPECT_FALSE(row<CustomCheckBox>("mallFreeShippingCheck")->checked());

    ui->answerInput(QStringLiteral("30"));
    click(row<ClickItem>("mallLowTotal")->valueArea());
    EXPECT_EVENTUALLY(page->settings().onlineBillLowTotal == 30);
    ui->answerInput(std::nullopt);
    click(row<ClickItem>("mallLowTotal")->valueArea());
    // The total is already 30 before the cancelled dialog, so waiting for that value would pass at
    // once. The count of dialogs is awaited instead: 2 for freight and 2 for the lowest total make
    // 4.
    EXPECT_EVENTUALLY(ui->inputs.size() == asked + 2);
    settle();
    EXPECT_EQ(page->settings().onlineBillLowTotal, 30);
    EXPECT_EQ(ui->inputs.last(), QStringLiteral("输入最低金额"));
}

// Paying before ordering needs online payment: declining the question takes the choice back, the
// form left unsent keeps it with payment not opened, a sent form opens the review at once.
TEST_F(MallConfigPageTest, PayBeforeOrderingAsksForTheMerchantForm)
{
    MallConfigPage *page = openPage();
    ASSERT_NE(page, nullptr);

    ui->answerConfirm(false);
    pick("mallBillDebt", 1);
    // The value shown before the choice equals the one after declining, so the question itself is
    // awaited first.
    EXPECT_EVENTUALLY(ui->confirms.size() == 1);
    EXPECT_EQ(ui->confirms[0], QStringLiteral("开通支付需要提交你的相关营业资质进行审核，去开通吗？"));
    EXPECT_EVENTUALLY(valueOf("mallBillDebt") == QStringLiteral("允许欠款下单"));
    EXPECT_EQ(page->settings().billDebt, 0);

    ui->answerConfirm(true);
    pick("mallBillDebt", 1);
    closeLicenseForm(QVariant());
    EXPECT_EVENTUALLY(valueOf("mallBillDebt") == QStringLiteral("支付后才能下单"));
    EXPECT_EQ(page->settings().onlinePay, 0);
    EXPECT_EQ(Firm::mallConfig->onlinePay.get(), 0);

    ui->answerConfirm(true);
    // The entry is already the chosen one, but picking it asks again because online payment is
    // still at 0.
    pick("mallBillDebt", 1);
    closeLicenseForm(QVariant(true));
    EXPECT_EVENTUALLY(page->settings().onlinePay == 1);
    // Sending the form changes the held settings as well as the page, without a save.
    EXPECT_EQ(Firm::mallConfig->onlinePay.get(), 1);
    EXPECT_EVENTUALLY(row<QLabel>("mallOnlinePayState") &&
                      row<QLabel>("mallOnlinePayState")->text() == QStringLiteral("资料审核中...（查看资料）"));
    // Nothing else reached the login state before a save.
    EXPECT_EQ(Firm::mallConfig->billDebt.value_or(-1), 0);
    EXPECT_EQ(ui->confirms.size(), 3);

    // The payment title shows the documents sent; coming back changes nothing.
    click(row("mallOnlinePayTitle"));
    // The form is closed unsent here, and payment must stay at 1.
    closeLicenseForm(QVariant());
    settle();
    EXPECT_EQ(page->settings().onlinePay, 1);
    EXPECT_EQ(ui->confirms.size(), 3);
}

// One click on the online payment switch: the starting state, the answers given along the way and
// what must come of it.
struct PayCase
{
    // Becomes the suffix of the test's name, so it has to be unique among the cases and made of
    // letters and digits.
    const char *name;
    int onlinePay;
    std::optional<Json> license; // none: not asked; the documents otherwise (null: none)
    std::optional<bool> confirm; // the answer to the question, when one is asked
    std::optional<bool> form;    // the form's answer, when it opens
    // Value of onlinePay afterwards. The switch is drawn as on only for 2; 1 is the review still
    // running.
    int expected;
    // Null means that no question may be asked, and a null tips that no tip may be shown; both are
    // checked by count.
    const char *question;
    const char *tips;
};

// Takes set-up, tear-down and helpers from the page's fixture and adds only the parameter.
class MallConfigPayTest : public MallConfigPageTest, public ::testing::WithParamInterface<PayCase>
{
};

const char *const kOpenQuestion = "开通支付需要提交你的相关营业资质进行审核，去开通吗？";

TEST_P(MallConfigPayTest, TheSwitchFollowsTheDocuments)
{
    const PayCase &c = GetParam();
    Json config = fullConfig();
    config["online_pay"] = c.onlinePay;
    serveConfig(config);
    if (c.license)
        server.onJson("GET", QStringLiteral("sys/firm/license"), answer(*c.license));
    MallConfigPage *page = openPage();
    ASSERT_NE(page, nullptr);
    if (c.confirm)
        ui->answerConfirm(*c.confirm);
    // A QPointer turns null when its widget is deleted, so the wait below notices the redraw
    // whether the old switch was deleted or just hidden. A plain pointer would dangle there.
    const QPointer<ItemSwitch> before = row<ItemSwitch>("mallOnlinePay");
    click(before->fswitch());
    if (c.form)
        closeLicenseForm(QVariant(*c.form));
    // Every way ends with the page drawn again.
    EXPECT_EVENTUALLY(!before || !before->isVisible());
    settle();
    EXPECT_EQ(ui->confirms.size(), c.question ? 1 : 0);
    EXPECT_EQ(ui->tips.size(), c.tips ? 1 : 0);
    EXPECT_EQ(page->settings().onlinePay, c.expected);
    if (c.question)
        EXPECT_EQ(ui->confirms[0], QString::fromUtf8(c.question));
    if (c.tips)
        EXPECT_EQ(ui->tips[0], QString::fromUtf8(c.tips));
    // Counts requests even where no answer was registered: a switch already in review or opened
    // must not ask for the documents.
    EXPECT_EQ(sent("GET", "sys/firm/license").size(), c.license ? 1 : 0);
    EXPECT_EVENTUALLY(row<ItemSwitch>("mallOnlinePay")->fswitch()->value() == (c.expected == 2));
}

// Starting at 0, the documents decide. State 1 leads straight to 2, state 2 stays at 0 without a
// question, and null or documents without a state raise the question, where a sent form gives 1.
// Starting at 1 only a tip is shown; starting at 2 closing has to be confirmed and gives 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, MallConfigPayTest,
    ::testing::Values(
        PayCase{"NoDocumentsFormSent", 0, Json(nullptr), true, true, 1, kOpenQuestion, nullptr},
        PayCase{"NoDocumentsFormLeft", 0, Json(nullptr), true, false, 0, kOpenQuestion, nullptr},
        PayCase{"NoDocumentsDeclined", 0, Json(nullptr), false, std::nullopt, 0, kOpenQuestion, nullptr},
        PayCase{"DocumentsWithoutState", 0, Json{{"bank_name", "x"}}, false, std::nullopt, 0, kOpenQuestion, nullptr},
        PayCase{"Approved", 0, Json{{"state", 1}}, std::nullopt, std::nullopt, 2, nullptr, nullptr},
        PayCase{"Rejected", 0, Json{{"state", 2}}, std::nullopt, std::nullopt, 0, nullptr, nullptr},
        PayCase{"InReview", 1, std::nullopt, std::nullopt, std::nullopt, 1, nullptr,
                "微信支付开通审核中，一般完成需要10~30个工作日...\n如有疑问，请及时联系客服"},
        PayCase{"OpenedClosed", 2, std::nullopt, true, std::nullopt, 0, "确认关闭商城的在线支付功能吗？", nullptr},
        PayCase{"OpenedKept", 2, std::nullopt, false, std::nullopt, 2, "确认关闭商城的在线支付功能吗？", nullptr}),
    [](const ::testing::TestParamInfo<PayCase> &info) { return std::string(info.param.name); });

TEST_F(MallConfigPageTest, StaffSwitchesAreSentAtOnceAndOnesOwnSetsThePushAliasLater)
{
    FakePushClient client;
    // Installed before the page opens, and taken out again by TearDown.
    PushClient::setForTest(&client);
    server.onJson("PUT", QStringLiteral("base/owner/user/push/msg"), answer(Json::array()));
    MallConfigPage *page = openPage();
    ASSERT_NE(page, nullptr);

    // User 8 starts switched on, so this click must send false. The wait further down also accepts
    // a moment in which the row is being rebuilt.
    click(row<ItemSwitch>("mallPush8")->fswitch());
    EXPECT_EVENTUALLY(server.bodiesTo(QStringLiteral("PUT"), QStringLiteral("base/owner/user/push/msg")).size() == 1);
    EXPECT_EVENTUALLY(row<ItemSwitch>("mallPush8") && !row<ItemSwitch>("mallPush8")->fswitch()->value());
    EXPECT_TRUE(pending.isEmpty()); // someone else's phone

    click(row<ItemSwitch>("mallPush7")->fswitch());
    EXPECT_EVENTUALLY(pending.size() == 1);
    const auto bodies = server.bodiesTo(QStringLiteral("PUT"), QStringLiteral("base/owner/user/push/msg"));
    ASSERT_EQ(bodies.size(), 2);
    EXPECT_EQ(bodies[0].dump(), (Json{{"user_id", 8}, {"push_msg", false}}).dump());
    EXPECT_EQ(bodies[1].dump(), (Json{{"user_id", 7}, {"push_msg", true}}).dump());
    EXPECT_EQ(client.handlerRegistrations, 1);
    // The handlers are registered at once, but the alias has to wait for the delayed work.
    EXPECT_TRUE(client.aliases.isEmpty());
    EXPECT_EQ(pending[0].first, 3000);
    // Stands in for the 3000 ms running out.
    pending[0].second();
    EXPECT_EQ(client.aliases, QStringList{QStringLiteral("firm42user7")});
    // The switches are no part of the save.
    EXPECT_TRUE(saves().isEmpty());
    EXPECT_TRUE(page->users()[0].pushMsg);
}

// Tabs are numbered like the styles. Changing tab alters only what the picker shows; the page's
// setting follows on choosing, and cancelling leaves it alone.
TEST_F(MallConfigPageTest, OrderingStyleIsPickedOnItsTabs)
{
    MallConfigPage *page = openPage();
    ASSERT_NE(page, nullptr);
    click(row<ClickItem>("mallSkuStyle")->valueArea());
    SelectSkuStylePage *picker = nullptr;
    EXPECT_EVENTUALLY((picker = row<SelectSkuStylePage>("selectSkuStylePage")) != nullptr);
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->shownStyle(), 1);
    EXPECT_EQ(picker->height(), 500);
    // Every style has its sample picture.
    const auto samples = picker->findChildren<LoadAssetImage *>(QStringLiteral("skuStyleSample"));
    // Must hold before the loop, which would pass without checking anything if no sample were
    // found.
    ASSERT_EQ(samples.size(), 3);
    for (LoadAssetImage *sample : samples)
        EXPECT_FALSE(sample->image().isNull()) << sample->assetPath().toStdString();
    grabTo(QStringLiteral("mall_sku_style_picker"));
    click(picker->tabBar()->tab(2));
    EXPECT_EQ(picker->shownStyle(), 2);
    grabTo(QStringLiteral("mall_sku_style_picker_code"));
    click(row("skuStyleChoose"));
    EXPECT_EVENTUALLY(valueOf("mallSkuStyle") == QStringLiteral("栎川码下单"));
    EXPECT_EQ(page->settings().selectSkuStyle, 2);

    click(row<ClickItem>("mallSkuStyle")->valueArea());
    EXPECT_EVENTUALLY((picker = row<SelectSkuStylePage>("selectSkuStylePage")) != nullptr);
    // Moves to another style first, so that the cancel has a change to discard: the setting must
    // remain 2, not become 0.
    click(picker->tabBar()->tab(0));
    click(row("skuStyleCancel"));
    EXPECT_EVENTUALLY(row("selectSkuStylePage") == nullptr);
    EXPECT_EQ(page->settings().selectSkuStyle, 2);
}

// The phone layout with the same shop. The push code is left as it is, since the test here touches
// no staff switch.
class MallConfigPhoneTest : public PhoneScreenFixture
{
protected:
    void SetUp() override
    {
        PhoneScreenFixture::SetUp();
        serveShop(server);
    }
    void TearDown() override
    {
        Firm::mallConfig.reset();
        PhoneScreenFixture::TearDown();
    }
};

// The phone layout: the page fills the phone's width, a switch is a tap away, and the save
// leaves the page with true.
TEST_F(MallConfigPhoneTest, RowsFitThePhoneAndTheSaveLeavesThePage)
{
    // Shared with the coroutine below, which may still be waiting for the page when a failed check
    // ends the test. The outer optional stays empty until the page closes; the QVariant inside is
    // its result.
    auto out = std::make_shared<std::optional<QVariant>>();
    // The pointer is passed as an argument, not captured: arguments are copied into the
    // coroutine's frame, while captures would vanish with the temporary lambda at the first
    // suspension.
    [](std::shared_ptr<std::optional<QVariant>> out) -> QCoro::Task<void> {
        *out = co_await Routes::inst().to<MallConfigPage>({});
    }(out);
    MallConfigPage *page = nullptr;
    EXPECT_EVENTUALLY((page = qobject_cast<MallConfigPage *>(phoneTop())) != nullptr && page->configLoaded() &&
                      page->whseLoaded());
    ASSERT_NE(page, nullptr);
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    QDir().mkpath(QStringLiteral("/tmp/h3"));
    root()->grab().save(QStringLiteral("/tmp/h3/mall_config_phone.png"));
    page->scrollController->scrollArea()->widget()->grab().save(QStringLiteral("/tmp/h3/mall_config_phone_body.png"));
    for (const char *name : {"mallVisitor", "mallWhse", "mallBillDebt", "mallFreight"}) {
        auto *item = visible<ClickItem>(QString::fromLatin1(name));
        ASSERT_NE(item, nullptr) << name;
        // The point (width, 0) is the row's right edge; mapped into the page it must not lie
        // beyond 390.
        EXPECT_LE(item->mapTo(page, QPoint(item->width(), 0)).x(), 390) << name;
    }
    auto *open = visible<ItemSwitch>(QStringLiteral("mallOpen"));
    ASSERT_NE(open, nullptr);
    EXPECT_LE(open->fswitch()->mapTo(page, QPoint(open->fswitch()->width(), 0)).x(), 390);
    click(open->fswitch());
    EXPECT_EVENTUALLY(!page->settings().open);
    QAbstractButton *saveButton = nullptr;
    // The button is found by its label among the visible ones, and the last match is kept.
    for (QAbstractButton *b : page->findChildren<QAbstractButton *>())
        if (b->isVisible() && b->text() == QStringLiteral("保存"))
            saveButton = b;
    ASSERT_NE(saveButton, nullptr);
    click(saveButton);
    EXPECT_EVENTUALLY(out->has_value());
    // The first star reaches through the shared pointer, the second through the optional, which
    // the wait above has to find filled.
    EXPECT_EQ(**out, QVariant(true));
    const auto bodies = server.bodiesTo(QStringLiteral("POST"), kConfig);
    ASSERT_EQ(bodies.size(), 1);
    EXPECT_EQ(bodies[0]["open"], false);
}

} // namespace
