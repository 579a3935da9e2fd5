/*
 * Drives the staff editor through its visible rows, tiles and sheets, and checks what it loads,
 * what it asks the user and the exact JSON it posts to base/owner/list. The set-up fills the
 * static Firm lists and the test server's answers, and a test opens the page on a record or empty,
 * edits it and saves with Alt+S. Answers to confirmations are queued before the shortcut is sent,
 * while toasts, tips and confirmations are read back afterwards from the fixture. Answers that
 * differ from the set-up must be registered before the request they are meant for.
 */
#include "pages/base/owner/owner_info_page.h"

#include "model/firm.h"
#include "pages/base/customer/partner_editor_fixture.h"
#include "pages/base/owner/owner_module_page.h"
#include "pages/base/owner/owner_power_widget.h"
#include "util/qstring_print.h"
#include "widgets/check/ex_check_box.h"
#include "widgets/editor/click_item.h"
#include "widgets/editor/text_editor.h"
#include "widgets/list/bottom_data_sheet.h"
#include "widgets/text/super_rich_text.h"

#include <QLabel>

namespace {

// The expected keys of a saved body in the order they are sent. The administrator test compares
// whole lists, so an added, dropped or moved key fails it, and Json has to keep insertion order
// for the match to hold.
const QStringList kKeys = {"id",           "shop_id",          "name",           "code",           "tel",
                           "admin",        "login",            "view_cost_price", "modify_sale_price",
                           "modify_bill",  "view_other_bill",  "module_list",    "block_list",     "attr_list",
                           "tp_label_list", "spl_label_list",  "whse_list",      "shop_list",      "user_id",
                           "delete_bill",  "receipt_bill",     "place_bill",     "modify_template", "modify_goods",
                           "modify_tp"};
// The ten boolean rights, a subset of kKeys. The administrator and salesman tests loop over them,
// so a right added to the request belongs in both lists.
const char *const kRightKeys[] = {"view_cost_price", "modify_sale_price", "modify_bill",     "view_other_bill",
                                  "delete_bill",     "receipt_bill",      "place_bill",      "modify_template",
                                  "modify_goods",    "modify_tp"};

ModuleData module(qint64 id, const char *name)
{
    ModuleData m;
    m.id = id;
    m.name = QString::fromUtf8(name);
    m.sourceName = m.name;
    m.power = true;
    m.namedRoutes = false;
    return m;
}

BlockData block(qint64 id, const char *title)
{
    BlockData b;
    b.id = id;
    b.title = QString::fromUtf8(title);
    // The title is held in an optional-like field, so the dereference is valid because the line
    // before has just set it.
    b.sourceTitle = *b.title;
    return b;
}

// The staff editor as the staff lists open it, on the app's route table, against the stand-in:
// three institutions, one attribute package, one label group, two warehouses, five blocks and
// three modules; an account nobody has registered.
class OwnerInfoPageTest : public PartnerEditorFixture<OwnerInfoPage>
{
protected:
    void SetUp() override
    {
        PartnerEditorFixture::SetUp();
        // The pool runs 101 to 105, but the default choice for a new operator is expected as
        // 101,102,105,104,103. Keeping the two orders different lets the tests tell the default
        // sequence from plain pool order.
        Firm::blockList = {block(101, "今日销售"), block(102, "常用模块"), block(103, "软件特色"),
                           block(104, "软件学习"), block(105, "新手上路")};
        Firm::warehouseList = {whse(1, QStringLiteral("主仓")), whse(2, QStringLiteral("副仓"))};
        Firm::moduleList = ModuleMap();
        for (const ModuleData &m : {module(1, "销售单"), module(2, "进货单"), module(3, "商品")})
            Firm::moduleList.insert(*m.id, m);
        // The first institution, id 1, is what a new record ends up with, so tests that pick none
        // expect shop_id 1 and its name in the confirmation. The pool size of three matters too: a
        // visible choice that covers the three is sent as an empty string.
        server.onJson("GET", "base/shop/list",
                      ok(Json::array({Json{{"id", 1}, {"name", "总店"}}, Json{{"id", 2}, {"name", "分店"}},
                                      Json{{"id", 3}, {"name", "三店"}}})));
        server.onJson("GET", "base/attr/package",
                      ok(Json::array({Json{{"type_id", 1},
                                           {"type_name", "季节"},
                                           {"attr_list", Json::array({Json{{"id", 11}, {"name", "春"}},
                                                                      Json{{"id", 12}, {"name", "夏"}}})}}})));
        server.onJson("GET", "base/customer/label_group",
                      ok(Json::array({Json{{"type_name", "等级"},
                                           {"label_list", Json::array({Json{{"id", 21}, {"name", "大客户"}},
                                                                       Json{{"id", 22}, {"name", "小客户"}}})}}})));
        // An answer without data stands for an account that nobody has registered, so by default a
        // typed account passes the lookup. The refusal test replaces this answer for its own
        // cases.
        server.onJson("GET", "sys/login/search_code", ok(Json()));
        server.onJson("POST", "base/owner/list", ok(Json::array({Json{{"id", 40}, {"name", "x"}}})));
    }

    void TearDown() override
    {
        // The Firm lists are static and outlive the fixture object, so they are emptied here to
        // keep one test's pools out of the next.
        Firm::blockList.clear();
        Firm::warehouseList.clear();
        Firm::moduleList = ModuleMap();
        PartnerEditorFixture::TearDown();
    }

    // A login operator whose lists exercise the matching. The ids 99, 999 and 77 exist in no pool
    // and must be dropped, and "2,99,1" must come out as 2,1. The visible institutions "3,1" lack
    // the record's own id 2, so saving this record unchanged asks an extra confirmation. Rights
    // not assigned here, such as delete_bill, stay unset on purpose of the missing-flag check.
    static OwnerData operatorRecord()
    {
        OwnerData o;
        o.id = 8;
        o.name = QStringLiteral("小李");
        o.tel = QStringLiteral("021-1");
        o.code = QStringLiteral("13900000001");
        o.shopId = 2;
        o.shopName = QStringLiteral("分店");
        o.login = true;
        o.admin = false;
        o.userId = 30;
        o.viewCostPrice = false;
        o.modifyGoods = true;
        o.moduleList = QStringLiteral("2,99,1");
        o.blockList = QStringLiteral("103,999");
        o.attrList = QStringLiteral("12,77");
        o.tpLabelList = QStringLiteral("22");
        o.splLabelList = QStringLiteral("21,22");
        o.whseList = QStringLiteral("2");
        o.shopList = QStringLiteral("3,1");
        return o;
    }

    // Selects and deletes the present text before typing, since the field may already hold a value
    // from the record or an earlier step. The assertion leaves this helper alone, so the calling
    // test runs on after a null editor.
    void type(TextEditor *e, const QString &text)
    {
        ASSERT_NE(e, nullptr);
        QWidget *field = e->field();
        field->setFocus();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Backspace);
        typeText(field, text);
    }

    // A tap on the shown widget of the name, once a rebuilt body is laid out.
    void tapOn(const QString &name)
    {
        QApplication::processEvents();
        click(visible<QWidget>(name));
    }
    void tapRow(const char *name) { tapOn(QString::fromLatin1(name)); }
    void tapTile(OwnerPowerWidget::Tile tile) { tapOn(OwnerPowerWidget::tileName(tile)); }

    // Gives a marker text when the tile or its label is absent, so a comparison fails with a
    // readable message instead of dereferencing null.
    QString tileText(OwnerPowerWidget::Tile tile) const
    {
        QWidget *area = visible<QWidget>(OwnerPowerWidget::tileName(tile));
        auto *label = area ? area->findChild<QLabel *>(QStringLiteral("ownerPowerText")) : nullptr;
        return label ? label->text() : QStringLiteral("<no tile>");
    }

    static void altS(OwnerInfoPage *page)
    {
        // The shortcut goes to the focused widget when that lies inside the page, as a real key
        // press would. With no focus, or focus elsewhere, isAncestorOf is false and the page
        // itself gets the key.
        QWidget *target = page->isAncestorOf(QApplication::focusWidget()) ? QApplication::focusWidget() : page;
        QTest::keyClick(target, Qt::Key_S, Qt::AltModifier);
    }

    // Ticks the given tiles of the open sheet (positions in its pool) and confirms.
    void chooseInSheet(const QList<int> &taps, const QString &shotName = {})
    {
        EXPECT_EVENTUALLY(visible<BottomDataSheet>(QStringLiteral("bottomDataSheet")) != nullptr);
        BottomDataSheet *sheet = visible<BottomDataSheet>(QStringLiteral("bottomDataSheet"));
        ASSERT_NE(sheet, nullptr);
        // The tiles are there to tap once loading has ended and at least one exists, so this
        // helper does not suit an empty pool. A tap toggles: on a tile ticked at opening it
        // removes the choice.
        EXPECT_EVENTUALLY(!sheet->paging().loading && sheet->tiles().size() > 0);
        for (const int i : taps)
            click(sheet->tileWidget(i));
        if (!shotName.isEmpty())
            shot(shotName);
        click(sheet->findChild<QWidget *>(QStringLiteral("sheetConfirm")));
        // Waiting until the sheet is gone and then running pending events lets the page take over
        // the choice before the caller reads the tile text.
        EXPECT_EVENTUALLY(visible<BottomDataSheet>(QStringLiteral("bottomDataSheet")) == nullptr);
        QApplication::processEvents();
    }

    // Bodies of the POSTs to the staff path, oldest first. Other methods on the same path are
    // skipped, and refused saves count as well because the requests are what is recorded.
    QList<Json> saves() const
    {
        QList<Json> out;
        for (const auto &r : server.requestsTo(QStringLiteral("base/owner/list")))
            if (r.method == QLatin1String("POST"))
                out << r.bodyJson();
        return out;
    }

    // Saves and waits for the one body sent; the confirmations are answered yes.
    Json saveSent(OwnerInfoPage *page, int confirms)
    {
        // Counting from the present number lets the helper run after an earlier save in the same
        // test. It also waits for the page to close, so it fits saves that are expected to
        // succeed; a test of a refused or delayed save sends Alt+S itself.
        const qsizetype before = saves().size();
        // The answers are queued first because the page asks its questions while the save runs.
        // The number must match the prompts: one for a plain save, two when a missing module
        // choice or an own institution outside the visible ones is asked about as well.
        for (int i = 0; i < confirms; ++i)
            ui->answerConfirm(true);
        altS(page);
        EXPECT_EVENTUALLY(saves().size() == before + 1);
        EXPECT_EVENTUALLY(outcome->closed);
        return saves().isEmpty() ? Json() : saves().last();
    }

    // A new login operator named and with an account typed.
    OwnerInfoPage *newOperator()
    {
        // Returns null when the page did not open, so callers assert on the result. ASSERT macros
        // cannot be used in a function that returns a value, hence the plain check here and
        // EXPECT_NE below.
        OwnerInfoPage *page = open({});
        if (!page)
            return nullptr;
        type(page->nameField(), QStringLiteral("小张"));
        tapRow("ownerLogin");
        EXPECT_NE(page->accountField(), nullptr);
        type(page->accountField(), QStringLiteral("13900000002"));
        return page;
    }
};

TEST_F(OwnerInfoPageTest, LoadsInOrderAndTakesRightsOnlyFromALoginRecord)
{
    OwnerInfoPage *page = open({.owner = operatorRecord()});
    ASSERT_NE(page, nullptr);
    // Keeps just the three pool requests from everything started, so the comparison checks their
    // order without depending on unrelated loads.
    const QStringList loads = started.filter(QRegularExpression(QStringLiteral("^base/(shop|attr|customer)")));
    EXPECT_EQ(loads, (QStringList{"base/shop/list", "base/attr/package", "base/customer/label_group"}));
    const auto shopLoads = server.requestsTo(QStringLiteral("base/shop/list"));
    ASSERT_FALSE(shopLoads.isEmpty());
    EXPECT_EQ(items(shopLoads.first()), (QStringList{"page=1", "page_size=40"}));

    const OwnerEditState &s = page->state();
    // The index is zero-based into the loaded institutions: the record's shopId 2 is the second of
    // 1, 2, 3, which gives 1.
    EXPECT_EQ(s.shopIndex, 1);
    EXPECT_TRUE(s.login);
    // The lists hold two kinds of id: one with isSet() and get(), the other with value_or() like
    // std::optional. The branch is chosen at compile time per element type, and a missing id of
    // the second kind shows up as -1 in the comparison.
    const auto ids = [](const auto &list) {
        QList<qint64> out;
        for (const auto &item : list) {
            if constexpr (requires { item.id.isSet(); })
                out << item.id.get();
            else
                out << item.id.value_or(-1);
        }
        return out;
    };
    // Unmatched ids are dropped; the rest keep the order of the record's list.
    EXPECT_EQ(ids(s.modules), (QList<qint64>{2, 1}));
    EXPECT_EQ(ids(s.blocks), QList<qint64>{103});
    EXPECT_EQ(ids(s.attrs), QList<qint64>{12});
    EXPECT_EQ(ids(s.tpLabels), QList<qint64>{22});
    EXPECT_EQ(ids(s.splLabels), (QList<qint64>{21, 22}));
    EXPECT_EQ(ids(s.whses), QList<qint64>{2});
    EXPECT_EQ(ids(s.visibleShops), (QList<qint64>{3, 1}));
    EXPECT_EQ(tileText(OwnerPowerWidget::Tile::Modules), QStringLiteral("进货单,    销售单"));
    EXPECT_EQ(tileText(OwnerPowerWidget::Tile::Shops), QStringLiteral("三店,    总店"));
    EXPECT_EQ(tileText(OwnerPowerWidget::Tile::Attrs), QStringLiteral("夏"));
    // A missing flag reads false.
    EXPECT_FALSE(visible<OwnerCheckRow>(QStringLiteral("ownerRight_view_cost_price"))->value());
    EXPECT_TRUE(visible<OwnerCheckRow>(QStringLiteral("ownerRight_modify_goods"))->value());
    // operatorRecord() sets no value for this right, so this line covers the missing flag, while
    // view_cost_price above was set to false explicitly.
    EXPECT_FALSE(visible<OwnerCheckRow>(QStringLiteral("ownerRight_delete_bill"))->value());
    EXPECT_EQ(visible<ClickItem>(QStringLiteral("ownerShop"))->valueText()->plainText(), QStringLiteral("分店"));
    shot(QStringLiteral("owner_info_operator"));
}

TEST_F(OwnerInfoPageTest, ARecordWithoutLoginOpensWithTheDefaultsOfANewOne)
{
    // The record still carries its rights and lists, but with login off they must be ignored. Its
    // viewCostPrice is false and its warehouse list is "2", yet once login is ticked the rights
    // read true and the warehouse tile reads as unrestricted. The account text is the exception
    // and is taken from the record.
    OwnerData o = operatorRecord();
    o.login = false;
    OwnerInfoPage *page = open({.owner = o});
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(visible<OwnerCheckRow>(QStringLiteral("ownerAccount")), nullptr);
    EXPECT_EQ(visible<QWidget>(QStringLiteral("ownerPowerWidget")), nullptr);
    tapRow("ownerLogin");
    ASSERT_NE(visible<QWidget>(QStringLiteral("ownerPowerWidget")), nullptr);
    EXPECT_EQ(page->accountField()->text(), QStringLiteral("13900000001"));
    for (const OwnerRight &r : ownerRights())
        EXPECT_TRUE(visible<OwnerCheckRow>(QStringLiteral("ownerRight_") + QString::fromLatin1(r.key))->value())
            << r.key;
    EXPECT_EQ(tileText(OwnerPowerWidget::Tile::Blocks),
              QStringLiteral("今日销售,    常用模块,    新手上路,    软件学习,    软件特色"));
    // An empty choice reads differently by tile: for modules it means none and the tile invites
    // adding some, while for warehouses and customers it means no restriction.
    EXPECT_EQ(tileText(OwnerPowerWidget::Tile::Modules), QStringLiteral("添加模块...."));
    EXPECT_EQ(tileText(OwnerPowerWidget::Tile::Warehouses), QStringLiteral("全部仓库..."));
    EXPECT_EQ(tileText(OwnerPowerWidget::Tile::Customers), QStringLiteral("全部客户..."));
}

// Each refusal stops the save before anything is sent.
TEST_F(OwnerInfoPageTest, RefusesANameOrAccountItCannotTake)
{
    // One refusal per case. Exactly one of toast and tips is filled, and the loop uses that to
    // decide which channel to wait on and, for a toast, to check that no tip appears.
    struct Case
    {
        const char *what;
        QString name;
        std::optional<QString> account; // none: no login
        Json lookup;                    // the answer to the account's lookup
        bool looked;                    // the account was looked up
        QString toast;
        QString tips;
    };
    const Json unknown = ok(Json());
    // Blanks alone count as empty for both name and account, but a leading blank before a proper
    // number is not trimmed away and fails the format check. These first three are refused
    // locally, so the lookup runs for the last two cases alone.
    const QList<Case> cases = {
        {"a name of spaces", QStringLiteral("   "), std::nullopt, unknown, false, QStringLiteral("名称不能为空!"), {}},
        {"no account", QStringLiteral("小张"), QStringLiteral("  "), unknown, false, QStringLiteral("登录账号不能为空!"),
         {}},
        {"an account with a leading blank", QStringLiteral("小张"), QStringLiteral(" 13900000002"), unknown, false, {},
         QStringLiteral("员工登录账号必须输入正确的手机号或邮箱地址！因为需要接收系统验证码。")},
        {"a registered account", QStringLiteral("小张"), QStringLiteral("a@b.cn"),
         ok(Json{{"id", 70}, {"firm_id", 2}, {"sys", false}}), true, {},
         QStringLiteral("员工登录账号【a@b.cn】在系统中已经注册，不能使用！")},
        // The client's toast is the only word of a failed lookup.
        {"a failed lookup", QStringLiteral("小张"), QStringLiteral("a@b.cn"), Json{{"retCode", -1}, {"msg", "查询失败"}},
         true, QStringLiteral("查询失败"), {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        server.onJson("GET", "sys/login/search_code", c.lookup);
        ui->toasts.clear();
        ui->tips.clear();
        OwnerInfoPage *page = open({});
        ASSERT_NE(page, nullptr);
        type(page->nameField(), c.name);
        if (c.account) {
            tapRow("ownerLogin");
            type(page->accountField(), *c.account);
        }
        altS(page);
        if (!c.toast.isEmpty())
            EXPECT_EVENTUALLY(toastTexts().contains(c.toast));
        else
            EXPECT_EVENTUALLY(ui->tips == QStringList{c.tips});
        // The checks that nothing was sent or asked mean something only after the attempt has
        // ended, so the saving flag is awaited first.
        EXPECT_EVENTUALLY(!page->saving());
        EXPECT_TRUE(saves().isEmpty());
        EXPECT_TRUE(ui->confirms.isEmpty());
        EXPECT_FALSE(outcome->closed);
        if (!c.toast.isEmpty())
            EXPECT_TRUE(ui->tips.isEmpty());
        EXPECT_EQ(startedTo(QStringLiteral("sys/login/search_code")) > 0, c.looked);
        // A refused save leaves the page open, so it is closed by hand before the next case opens
        // its own. The record of started requests is cleared too, or a lookup of one case would
        // count for the next.
        Routes::inst().back();
        EXPECT_EVENTUALLY(outcome->closed);
        started.clear();
    }
}

TEST_F(OwnerInfoPageTest, AnAdministratorIsSentWithEveryRightAndNoSection)
{
    OwnerInfoPage *page = newOperator();
    ASSERT_NE(page, nullptr);
    // Rights start ticked for a new operator, so this tap clears delete_bill. The body must still
    // carry true for it, which shows that the administrator flag overrides the single rights on
    // sending and not in the page's state.
    tapRow("ownerRight_delete_bill");
    tapTile(OwnerPowerWidget::Tile::Warehouses);
    chooseInSheet({1});
    tapRow("ownerAdmin");
    EXPECT_EQ(visible<QWidget>(QStringLiteral("ownerPowerWidget")), nullptr);
    // Unticking shows the section again with the earlier choices.
    tapRow("ownerAdmin");
    EXPECT_EQ(tileText(OwnerPowerWidget::Tile::Warehouses), QStringLiteral("副仓"));
    EXPECT_FALSE(visible<OwnerCheckRow>(QStringLiteral("ownerRight_delete_bill"))->value());
    tapRow("ownerAdmin");
    // One confirmation is enough although no module was chosen; the warning about missing modules,
    // which a plain operator gets, is not raised for an administrator.
    const Json body = saveSent(page, 1);
    EXPECT_EQ(ui->confirms, QStringList{QStringLiteral("确认保存吗？")});
    QStringList keys;
    for (const auto &[key, value] : body.items())
        keys << QString::fromStdString(key);
    EXPECT_EQ(keys, kKeys);
    for (const char *key : kRightKeys)
        EXPECT_EQ(body[key], true) << key;
    EXPECT_EQ(body["admin"], true);
    EXPECT_EQ(body["code"], "13900000002");
    EXPECT_EQ(body["name"], "小张");
    EXPECT_TRUE(body["id"].is_null());
    EXPECT_TRUE(body["user_id"].is_null());
    EXPECT_EQ(body["shop_id"], 1);
    EXPECT_EQ(body["whse_list"], "2") << "an administrator's lists go as they stand";
    // The true result tells the opener that something was saved; the staff list loads again on it
    // and stays as it is without it.
    EXPECT_EQ(outcome->result, QVariant(true));
}

TEST_F(OwnerInfoPageTest, ASalesmanWithoutLoginIsSentWithTheDefaults)
{
    OwnerInfoPage *page = open({});
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(QApplication::focusWidget(), page->nameField()->field());
    // The surrounding blanks matter: a name of nothing but spaces is refused, while one with other
    // characters is sent untrimmed.
    type(page->nameField(), QStringLiteral(" 老王 "));
    shot(QStringLiteral("owner_info_salesman"));
    const Json body = saveSent(page, 1);
    for (const char *key : kRightKeys)
        EXPECT_EQ(body[key], true) << key;
    EXPECT_EQ(body["login"], false);
    EXPECT_EQ(body["name"], " 老王 ") << "the name is sent as typed";
    // The default blocks are sent although the section was not shown for this record, in the
    // default order and not in that of the pool.
    EXPECT_EQ(body["block_list"], "101,102,105,104,103");
    for (const char *key : {"module_list", "attr_list", "tp_label_list", "spl_label_list", "whse_list", "shop_list"})
        EXPECT_EQ(body[key], "") << key;
    EXPECT_EQ(startedTo(QStringLiteral("sys/login/search_code")), 0);
}

TEST_F(OwnerInfoPageTest, TheOwnInstitutionJoinsAVisibleChoiceThatLacksIt)
{
    struct Case
    {
        const char *what;
        QList<int> taps; // in the institution sheet
        const char *sent;
    };
    // The pool is 1, 2, 3 and the new operator belongs to 1. Taps {1, 2} pick ids 2 and 3; with 1
    // added the choice covers the pool and goes out empty. Tap {2} picks id 3, and the own id is
    // appended, giving "3,1".
    for (const Case &c : {Case{"two of three, then all", {1, 2}, ""}, Case{"one of three", {2}, "3,1"}}) {
        SCOPED_TRACE(c.what);
        ui->confirms.clear();
        server.clearRequests();
        OwnerInfoPage *page = newOperator();
        ASSERT_NE(page, nullptr);
        tapTile(OwnerPowerWidget::Tile::Modules);
        OwnerModulePage *modules = nullptr;
        EXPECT_EVENTUALLY((modules = qobject_cast<OwnerModulePage *>(Routes::inst().navigatorKey()->top())));
        ASSERT_NE(modules, nullptr);
        // Popping the route with a list plays the part of the module page's own confirmation. The
        // order 3, 1 differs from the pool's, so the tile and module_list below also prove that
        // the chosen order is kept.
        Routes::inst().back(QVariant::fromValue(QList<ModuleData>{module(3, "商品"), module(1, "销售单")}));
        EXPECT_EVENTUALLY(tileText(OwnerPowerWidget::Tile::Modules) == QStringLiteral("商品,    销售单"));
        tapTile(OwnerPowerWidget::Tile::Shops);
        chooseInSheet(c.taps);
        const Json body = saveSent(page, 2);
        EXPECT_EQ(ui->confirms, (QStringList{QStringLiteral("员工所属机构【总店】将自动加入可查看的机构范围，确认继续保存吗？"),
                                             QStringLiteral("确认保存吗？")}));
        EXPECT_EQ(body["shop_list"], c.sent);
        EXPECT_EQ(body["module_list"], "3,1");
    }
}

TEST_F(OwnerInfoPageTest, FullScopesAreSentEmptyAndNoBlockIsNone)
{
    OwnerInfoPage *page = newOperator();
    ASSERT_NE(page, nullptr);
    tapTile(OwnerPowerWidget::Tile::Warehouses);
    // Ticking both warehouses equals no restriction, so the tile falls back to its "all" text and
    // whse_list is sent empty. The blocks cleared below are sent empty as well, but there the
    // empty string means none.
    chooseInSheet({0, 1});
    EXPECT_EQ(tileText(OwnerPowerWidget::Tile::Warehouses), QStringLiteral("全部仓库..."));
    // The default blocks are ticked at the start: untick them all.
    tapTile(OwnerPowerWidget::Tile::Blocks);
    chooseInSheet({0, 1, 2, 3, 4}, QStringLiteral("owner_info_block_sheet"));
    EXPECT_EQ(tileText(OwnerPowerWidget::Tile::Blocks), QStringLiteral("添加区块...."));
    // The two label tiles pick from one pool, each keeping its own choice.
    tapTile(OwnerPowerWidget::Tile::Customers);
    chooseInSheet({1}, QStringLiteral("owner_info_label_sheet"));
    tapTile(OwnerPowerWidget::Tile::Suppliers);
    chooseInSheet({0});
    EXPECT_EQ(tileText(OwnerPowerWidget::Tile::Customers), QStringLiteral("小客户"));
    EXPECT_EQ(tileText(OwnerPowerWidget::Tile::Suppliers), QStringLiteral("大客户"));
    tapRow("ownerRight_view_cost_price");
    shot(QStringLiteral("owner_info_rights"));
    // No module was picked, so the warning about that comes first and the ordinary save question
    // second. The visible institutions are left unrestricted, which raises no question of its own.
    const Json body = saveSent(page, 2);
    EXPECT_EQ(ui->confirms.first(), QStringLiteral("没有给员工设定任何可用模块，确认保存吗？"));
    EXPECT_EQ(body["whse_list"], "");
    EXPECT_EQ(body["block_list"], "");
    EXPECT_EQ(body["tp_label_list"], "22");
    EXPECT_EQ(body["spl_label_list"], "21");
    EXPECT_EQ(body["view_cost_price"], false);
    EXPECT_EQ(body["modify_goods"], true);
}

TEST_F(OwnerInfoPageTest, AnEmptyAttributePoolExplainsItself)
{
    // Replaces the package answer before the page opens, since the page loads its pools then. The
    // sheet is inspected directly because chooseInSheet() would wait for a tile that cannot
    // appear.
    server.onJson("GET", "base/attr/package", ok(Json::array()));
    OwnerInfoPage *page = newOperator();
    ASSERT_NE(page, nullptr);
    tapTile(OwnerPowerWidget::Tile::Attrs);
    EXPECT_EVENTUALLY(visible<QLabel>(QStringLiteral("ownerNoAttrs")) != nullptr);
    EXPECT_TRUE(visible<QLabel>(QStringLiteral("ownerNoAttrs"))->text().startsWith(QStringLiteral("没有添加任何商品属性")));
    EXPECT_TRUE(shown<QWidget>(QStringLiteral("sheetTile")).isEmpty());
}

TEST_F(OwnerInfoPageTest, SavingOnesOwnRecordReloadsTheLoginStateBeforeClosing)
{
    // Matches the userId of operatorRecord(), which makes the edited record the signed-in user's
    // own and so triggers the reload after saving.
    Firm::data.userId = 30;
    server.onJson("GET", "sys/firm/info", ok(Json{{"shop_id", 2}, {"shop_name", "分店"}, {"login", true}}));
    server.onJson("GET", "other/config/default_bill_info", ok(Json::object()));
    server.on("GET", "sys/module/list", [](const StandinServer::Request &) {
        auto reply = StandinServer::Reply::json(
            ok(Json::array({Json{{"id", 9}, {"name", "新模块"}, {"power", true}, {"named_routes", false}}})));
        // Holding the reply freezes the reload at its module step, so the test can look at the
        // page between the accepted save and its closing.
        reply.held = true;
        return reply;
    });
    OwnerInfoPage *page = open({.owner = operatorRecord()});
    ASSERT_NE(page, nullptr);
    // The own institution joins the visible ones, then the save.
    ui->answerConfirm(true);
    ui->answerConfirm(true);
    // saveSent() cannot be used here, as it waits for the page to close and that does not happen
    // until the held reply is released.
    altS(page);
    EXPECT_EVENTUALLY(server.heldCount() == 1);
    EXPECT_EQ(startedTo(QStringLiteral("sys/firm/info")), 1);
    EXPECT_EQ(startedTo(QStringLiteral("other/config/default_bill_info")), 1);
    EXPECT_FALSE(outcome->closed) << "the module list is awaited first";
    server.releaseHeld();
    EXPECT_EVENTUALLY(outcome->closed);
    EXPECT_EQ(outcome->result, QVariant(true));
    ASSERT_NE(Firm::moduleList.find(9), nullptr);
    // The reload replaces the module list instead of adding to it: the three modules of the set-up
    // are gone and id 9 remains.
    EXPECT_EQ(Firm::moduleList.size(), 1);
    const Json body = saves().first();
    EXPECT_EQ(body["id"], 8);
    EXPECT_EQ(body["user_id"], 30);
    EXPECT_EQ(body["tel"], "021-1");
    // The record's "3,1" plus its own 2 makes the full pool of three, which is sent as an empty
    // string.
    EXPECT_EQ(body["shop_list"], "") << "with its own institution the choice covers all three";
    EXPECT_EQ(startedTo(QStringLiteral("sys/login/search_code")), 0) << "a saved member is not looked up";
}

TEST_F(OwnerInfoPageTest, AnotherMembersSaveLeavesTheLoginStateAlone)
{
    // Differs from the record's userId 30, so the save must start no reload and the three modules
    // of the set-up stay.
    Firm::data.userId = 31;
    OwnerInfoPage *page = open({.owner = operatorRecord()});
    ASSERT_NE(page, nullptr);
    saveSent(page, 2);
    EXPECT_EQ(startedTo(QStringLiteral("sys/firm/info")), 0);
    EXPECT_EQ(startedTo(QStringLiteral("sys/module/list")), 0);
    EXPECT_EQ(Firm::moduleList.size(), 3);
}

TEST_F(OwnerInfoPageTest, TheMainAccountCannotBeSwitchedOffLoginOrAdmin)
{
    OwnerData o = operatorRecord();
    // With sys set, the taps below must change nothing: login stays ticked and the administrator
    // row is disabled.
    o.sys = true;
    o.admin = true;
    OwnerInfoPage *page = open({.owner = o});
    ASSERT_NE(page, nullptr);
    tapRow("ownerLogin");
    tapRow("ownerAdmin");
    EXPECT_TRUE(page->state().login);
    EXPECT_TRUE(page->state().admin);
    EXPECT_TRUE(visible<OwnerCheckRow>(QStringLiteral("ownerLogin"))->value());
    EXPECT_FALSE(visible<OwnerCheckRow>(QStringLiteral("ownerAdmin"))->isEnabled());
}

TEST_F(OwnerInfoPageTest, LeavingAWrongAccountWarnsAndKeepsIt)
{
    OwnerInfoPage *page = open({});
    ASSERT_NE(page, nullptr);
    tapRow("ownerLogin");
    ASSERT_NE(page->accountField(), nullptr);
    EXPECT_EVENTUALLY(QApplication::focusWidget() == page->accountField()->field());
    type(page->accountField(), QStringLiteral("12345"));
    // Moving the focus away is what sets off the format check; a warning appears but the typed
    // text is left for correction.
    page->nameField()->field()->setFocus();
    EXPECT_EVENTUALLY(toastTexts().contains(QStringLiteral("必须输入正确的手机号或邮箱地址！")));
    EXPECT_EQ(page->accountField()->text(), QStringLiteral("12345"));
    ui->toasts.clear();
    type(page->accountField(), QStringLiteral("w@x.com"));
    page->nameField()->field()->setFocus();
    // Running pending events gives a late warning its chance to show before the list is expected
    // to be empty.
    QApplication::processEvents();
    EXPECT_TRUE(toastTexts().isEmpty());
}

TEST_F(OwnerInfoPageTest, TheInstitutionComesFromTheListOrStaysTheRecordsOwn)
{
    // One outside the loaded page is shown, kept and sent.
    OwnerData o = operatorRecord();
    // Id 77 is in no loaded institution, so the page has to fall back on the id and name of the
    // record. The visible list "2" lacks it, hence two confirmations and "2,77" in the body.
    o.shopId = 77;
    o.shopName = QStringLiteral("远店");
    o.shopList = QStringLiteral("2");
    OwnerInfoPage *page = open({.owner = o});
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(visible<ClickItem>(QStringLiteral("ownerShop"))->valueText()->plainText(), QStringLiteral("远店"));
    const Json body = saveSent(page, 2);
    EXPECT_EQ(ui->confirms.first(), QStringLiteral("员工所属机构【远店】将自动加入可查看的机构范围，确认继续保存吗？"));
    EXPECT_EQ(body["shop_id"], 77);
    EXPECT_EQ(body["shop_list"], "2,77");

    // Choosing from the loaded list replaces it.
    server.clearRequests();
    ui->confirms.clear();
    page = open({.owner = o});
    ASSERT_NE(page, nullptr);
    click(visible<ClickItem>(QStringLiteral("ownerShop"))->valueArea());
    EXPECT_EVENTUALLY(shown<QWidget>(QStringLiteral("listSheetItem")).size() == 3);
    // The second entry is id 2, which the visible list "2" already contains, so the question about
    // joining is not asked and the list goes out unchanged.
    click(shown<QWidget>(QStringLiteral("listSheetItem")).at(1));
    EXPECT_EVENTUALLY(visible<ClickItem>(QStringLiteral("ownerShop"))->valueText()->plainText() == QStringLiteral("分店"));
    const Json again = saveSent(page, 1);
    EXPECT_EQ(ui->confirms, QStringList{QStringLiteral("确认保存吗？")}) << "the own institution is visible";
    EXPECT_EQ(again["shop_id"], 2);
    EXPECT_EQ(again["shop_list"], "2");
}

TEST_F(OwnerInfoPageTest, WithoutAnInstitutionNothingIsSent)
{
    server.onJson("GET", "base/shop/list", ok(Json::array()));
    OwnerInfoPage *page = open({});
    ASSERT_NE(page, nullptr);
    type(page->nameField(), QStringLiteral("小张"));
    ui->answerConfirm(true);
    altS(page);
    EXPECT_EVENTUALLY(toastTexts().contains(QStringLiteral("请选择机构")));
    // A short wait gives a request sent by mistake time to arrive before its absence is checked.
    QTest::qWait(20);
    EXPECT_TRUE(saves().isEmpty());
    EXPECT_FALSE(outcome->closed);
}

TEST_F(OwnerInfoPageTest, AFailedSaveKeepsThePageAndItsEdits)
{
    server.onJson("POST", "base/owner/list", Json{{"retCode", -1}, {"msg", "账号重复"}});
    OwnerInfoPage *page = open({});
    ASSERT_NE(page, nullptr);
    type(page->nameField(), QStringLiteral("小张"));
    ui->answerConfirm(true);
    altS(page);
    // The server's message reaches the user as a tip and not as a toast. The saving flag must then
    // fall, or the second attempt below could not start.
    EXPECT_EVENTUALLY(ui->tips == QStringList{QStringLiteral("账号重复")});
    EXPECT_EVENTUALLY(!page->saving());
    EXPECT_FALSE(outcome->closed);
    EXPECT_EQ(page->nameField()->text(), QStringLiteral("小张"));
    server.onJson("POST", "base/owner/list", ok(Json::array()));
    saveSent(page, 1);
    // Both attempts count, the refused one and the repeated one.
    EXPECT_EQ(saves().size(), 2);
}

} // namespace
