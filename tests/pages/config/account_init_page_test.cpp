#include "pages/config/account_init_page.h"

#include "network/deploy_config.h"
#include "pages/config/backup_page_fixture.h"
#include "pages/config/sys_backup_page.h"
#include "pages/login/login_page.h"
#include "util/qstring_print.h"
#include "widgets/switch/item_switch.h"

#include <gtest/gtest.h>

#include <QLabel>

namespace {

using Choice = AccountInitPage::Choice;

class AccountInitPageTest : public DataPageFixture
{
protected:
    void SetUp() override
    {
        DataPageFixture::SetUp();
        // The configuration is changed as a copy and then stored whole. The two names are needed
        // by the label test, which expects them joined as "颜色尺码" on the Sku row.
        FirmDataConfig cfg = Firm::cfg();
        cfg.colorTypeName = QStringLiteral("颜色");
        cfg.sizeTypeName = QStringLiteral("尺码");
        Firm::config = cfg;
    }
    void TearDown() override
    {
        // The configuration is static, so without the reset the colour and size names would carry
        // over into later tests.
        Firm::config.reset();
        DataPageFixture::TearDown();
    }

    AccountInitPage *open()
    {
        AccountInitPage *page = openPage<AccountInitPage>();
        // Subject is the last choice, index 7 of 8, so the other rows are expected to exist once
        // its row does. The helpers below use the rows without a null check and rely on this wait.
        EXPECT_EVENTUALLY(page->choiceRow(Choice::Subject) != nullptr);
        return page;
    }

    static QString label(AccountInitPage *page, Choice c)
    {
        auto *l = page->choiceRow(c)->findChild<QLabel *>();
        return l ? l->text() : QString();
    }
    // What the switches display, as opposed to choices(), which reads what the page holds.
    // Comparing both catches a switch that was not redrawn after another row changed it.
    static QList<bool> shownChoices(AccountInitPage *page)
    {
        QList<bool> out;
        for (int i = 0; i < Choice::ChoiceCount; ++i)
            out << page->choiceRow(Choice(i))->fswitch()->value();
        return out;
    }
    static QList<bool> choices(AccountInitPage *page)
    {
        QList<bool> out;
        for (int i = 0; i < Choice::ChoiceCount; ++i)
            out << page->chosen(Choice(i));
        return out;
    }

    void pressInit() { click(visible(QStringLiteral("initAccount"))); }

    // The seam's toasts but the stand-in's notes of paths it has no answer for (the configuration
    // reloads of an earlier test may still be answered).
    QStringList pageToasts() const
    {
        QStringList out;
        for (const QString &t : toastTexts())
            if (!t.startsWith(QLatin1String("no stand-in answer")))
                out << t;
        return out;
    }
};

// The label begins with "保留" while the choice is false and with "删除" once it is true. Only the
// tapped row, Whse at index 5, may change.
TEST_F(AccountInitPageTest, LabelsNameEachChoiceAndFollowItsSwitch)
{
    AccountInitPage *page = open();
    const QStringList names = {QStringLiteral("货品资料"),    QStringLiteral("单位规格"), QStringLiteral("颜色尺码"),
                               QStringLiteral("货品分类"),    QStringLiteral("辅助属性"), QStringLiteral("仓库档案"),
                               QStringLiteral("客户/供应商"), QStringLiteral("各类科目")};
    for (int i = 0; i < Choice::ChoiceCount; ++i)
        EXPECT_EQ(label(page, Choice(i)), QStringLiteral("保留 ") + names[i]);
    EXPECT_EQ(choices(page), QList<bool>(8, false));
    EXPECT_TRUE(page->billsRow()->fswitch()->value());
    shot(QStringLiteral("erp-account-init-page"));

    clickSwitch(page->choiceRow(Choice::Whse)->fswitch());
    EXPECT_EQ(label(page, Choice::Whse), QStringLiteral("删除 仓库档案"));
    EXPECT_EQ(choices(page), (QList<bool>{false, false, false, false, false, true, false, false}));
}

TEST_F(AccountInitPageTest, TheGoodsAndTheirPartsGoTogether)
{
    AccountInitPage *page = open();
    using L = QList<bool>;
    struct Step
    {
        Choice tapped;
        L after;
    };
    // The steps build on each other on one page. Tapping Class, Sku or Unit on also turns Goods
    // on, and turning Goods off takes its parts with it: after Class and Sku are on, the Goods tap
    // clears indexes 0, 2 and 3. Turning Unit off leaves Goods on, and Tp is independent, so it
    // survives the last Goods tap.
    const Step steps[] = {
        {Choice::Class, {true, false, false, true, false, false, false, false}},
        {Choice::Sku, {true, false, true, true, false, false, false, false}},
        {Choice::Goods, {false, false, false, false, false, false, false, false}},
        {Choice::Unit, {true, true, false, false, false, false, false, false}},
        {Choice::Tp, {true, true, false, false, false, false, true, false}},
        {Choice::Unit, {true, false, false, false, false, false, true, false}},
        {Choice::Goods, {false, false, false, false, false, false, true, false}},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(int(s.tapped));
        clickSwitch(page->choiceRow(s.tapped)->fswitch());
        EXPECT_EQ(choices(page), s.after);
        EXPECT_EQ(shownChoices(page), s.after);
    }
    EXPECT_EQ(label(page, Choice::Goods), QStringLiteral("保留 货品资料"));
    EXPECT_EQ(label(page, Choice::Tp), QStringLiteral("删除 客户/供应商"));
}

TEST_F(AccountInitPageTest, TheBillsSwitchStaysOn)
{
    AccountInitPage *page = open();
    FSwitch *bills = page->billsRow()->fswitch();
    clickSwitch(bills);
    // Checked after each tap, because a switch that really toggled would be on again after two.
    EXPECT_TRUE(bills->value());
    clickSwitch(bills);
    EXPECT_TRUE(bills->value());
}

TEST_F(AccountInitPageTest, WithEverythingKeptEightFalseGoInKeyOrderThenTheLoginIsLeftAlone)
{
    server.onJson("POST", "sys/firm/init", Json{{"retCode", 0}, {"msg", "ok"}});
    // The answer is held back so that the state between the successful initialisation and the
    // reload can be examined: progress still shown, page still on top. Its code is -1, which shows
    // that the login form is reached even when this reload fails.
    server.on("GET", "sys/firm/info", [](const StandinServer::Request &) {
        StandinServer::Reply r = StandinServer::Reply::json(Json{{"retCode", -1}, {"msg", "later"}});
        r.held = true;
        return r;
    });
    AccountInitPage *page = open();
    ui->answerInput(QString::fromLatin1(kMainAccount));
    pressInit();
    EXPECT_EVENTUALLY(server.heldCount() == 1);
    ASSERT_EQ(ui->inputs.size(), 1);
    EXPECT_EQ(ui->inputs[0], QStringLiteral("警告!\n帐套初始化是危险操作！它将删除你所有的单据、库存、财务等相关信息\n"
                                            "请输入您注册的主账号（手机号或邮箱）确认"));
    EXPECT_EQ(ui->inputOptions[0].keyboard, UiInputOptions::Keyboard::Number);
    const QList<Json> bodies = server.bodiesTo("POST", "sys/firm/init");
    ASSERT_EQ(bodies.size(), 1);
    // The expected code is computed by encrypting the same account again, so the comparison relies
    // on encryptStr giving equal output for equal input.
    const auto code = encryptStr(QString::fromLatin1(kMainAccount));
    ASSERT_TRUE(code.ok());
    // The keys put del_class before del_sku, whereas Choice has Sku at 2 and Class at 3, so a
    // position in this list is not a Choice index.
    EXPECT_EQ(bodies[0].dump(), Json({{"code", code.value().toStdString()},
                                      {"del_goods", false},
                                      {"del_unit", false},
                                      {"del_class", false},
                                      {"del_sku", false},
                                      {"del_attr", false},
                                      {"del_whse", false},
                                      {"del_tp", false},
                                      {"del_subject", false}})
                                    .dump());
    EXPECT_NE(bodies[0]["code"], Json(kMainAccount));
    EXPECT_TRUE(SimpleProgressDialog::isShown());
    EXPECT_EQ(Routes::inst().navigatorKey()->top(), page);

    server.releaseHeld();
    EXPECT_EVENTUALLY(!SimpleProgressDialog::isShown());
    // The null check comes first because the wait may poll while the stack has no top page.
    EXPECT_EVENTUALLY(Routes::inst().navigatorKey()->top() &&
                      QString::fromLatin1(Routes::inst().navigatorKey()->top()->metaObject()->className()) ==
                          QStringLiteral("LoginForm"));
    // A count of one means the initialisation page was removed and not merely covered by the login
    // form.
    EXPECT_EQ(Routes::inst().navigatorKey()->count(), 1);
    EXPECT_TRUE(shownToasts().contains(QStringLiteral("帐套初始化成功！")));
}

struct RefusedCase
{
    const char *name;
    const char *typed;
    Json initAnswer;
    // Whether the typed account gets as far as the sys/firm/init request.
    bool sent;
    QStringList toasts; // through the seam
};

TEST_F(AccountInitPageTest, ARefusalKeepsThePageAndItsChoicesAndTakesTheNoticeDown)
{
    // The first two entries differ from the main account by one trailing character, and neither is
    // trimmed or accepted, so nothing is posted even though the server would answer 0. A positive
    // code adds no toast to the seam, while -1 shows the server's message.
    const RefusedCase cases[] = {
        {"trailing blank", "13800000001 ", Json{{"retCode", 0}}, false, {QStringLiteral("账号输入不正确")}},
        {"upper case", "13800000001X", Json{{"retCode", 0}}, false, {QStringLiteral("账号输入不正确")}},
        {"positive code", "13800000001", Json{{"retCode", 2}, {"msg", "稍后再试"}}, true, {}},
        {"refused", "13800000001", Json{{"retCode", -1}, {"msg", "初始化失败"}}, true, {QStringLiteral("初始化失败")}},
    };
    AccountInitPage *page = open();
    clickSwitch(page->choiceRow(Choice::Goods)->fswitch());
    clickSwitch(page->choiceRow(Choice::Attr)->fswitch());
    const QList<bool> chosen = choices(page);
    // Request counts accumulate over the cases, so this is a running total: 0, 0, 1, 2.
    int sent = 0;
    for (const RefusedCase &c : cases) {
        SCOPED_TRACE(c.name);
        server.onJson("POST", "sys/firm/init", c.initAnswer);
        ui->toasts.clear();
        const int inputs = int(ui->inputs.size());
        ui->answerInput(QString::fromLatin1(c.typed));
        pressInit();
        // Prompts accumulate as well. In the third case inputs is 2, so this waits for a third
        // prompt and for more than two main account requests.
        EXPECT_EVENTUALLY(int(ui->inputs.size()) == inputs + 1 && requests("sys/login/main_code") > inputs);
        if (c.sent)
            ++sent;
        // For an entry that is not sent this can hold at once, so the event rounds after it give a
        // late request, toast or page change time to appear before the checks.
        EXPECT_EVENTUALLY(requests("sys/firm/init") == sent && ToastHost::toasts().isEmpty());
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        EXPECT_EQ(pageToasts(), c.toasts);
        EXPECT_TRUE(ToastHost::toasts().isEmpty());
        EXPECT_EQ(Routes::inst().navigatorKey()->top(), page);
        EXPECT_EQ(choices(page), chosen);
        EXPECT_EQ(requests("sys/firm/info"), 0);
    }
    EXPECT_EQ(server.bodiesTo("POST", "sys/firm/init").last()["del_goods"], Json(true));
    EXPECT_EQ(server.bodiesTo("POST", "sys/firm/init").last()["del_attr"], Json(true));
}

// The phone layout pushes both pages over the home page.
class DataPagesPhoneTest : public PhoneScreenFixture
{
};

TEST_F(DataPagesPhoneTest, BothPagesOpenAsPushedPages)
{
    server.onJson("GET", "sys/firm/get_backup", Json{{"retCode", 0}, {"data", Json::array({"20240315_093005_2024"})}});
    (void)Routes::inst().toNamed(QStringLiteral("SysBackupPage"));
    SysBackupPage *backup = nullptr;
    // The assignment comes first, so the later operand is evaluated only once the top page really
    // is the backup page. One name is expected because the server lists one backup.
    EXPECT_EVENTUALLY((backup = qobject_cast<SysBackupPage *>(phoneTop())) != nullptr && backup->names().size() == 1);
    ASSERT_NE(backup, nullptr);
    EXPECT_EVENTUALLY(visible<QWidget>(QStringLiteral("backupRestore")) != nullptr);
    shot(QStringLiteral("erp-sys-backup-phone"));

    (void)Routes::inst().toNamed(QStringLiteral("AccountInitPage"));
    AccountInitPage *init = nullptr;
    EXPECT_EVENTUALLY((init = qobject_cast<AccountInitPage *>(phoneTop())) != nullptr &&
                      init->choiceRow(Choice::Subject) != nullptr && init->isVisible());
    ASSERT_NE(init, nullptr);
    EXPECT_NE(visible<QWidget>(QStringLiteral("initAccount")), nullptr);
    shot(QStringLiteral("erp-account-init-phone"));
}

} // namespace
