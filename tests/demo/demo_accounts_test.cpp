// The demo firm's accounts: logging in, the users' rights, sessions kept across a restart, codes
// and password resets.
#include "demo_accounts_fixture.h"

#include "model/common_model.h"
#include "model/firm.h"
#include "model/module_model.h"
#include "network/api_request.h"
#include "network/deploy_config.h"
#include "support/eventually.h"

namespace {

using DemoAccountsTest = DemoAccountsFixture;

// The account names and password come as Latin-1 literals, while the login calls, SQL bindings and
// comparisons below take QString, so they are converted once here.
const QString kAdmin = QLatin1String(DemoAccounts::kAdminAccount);
const QString kClerk = QLatin1String(DemoAccounts::kClerkAccount);
const QString kPassword = QLatin1String(DemoAccounts::kDemoPassword);

// Each refusal has its own code: -4 for a known account with the wrong password, -3 for an account
// the service doesn't know. The upper-case entry shows that the password is compared with its
// letter case.
TEST_F(DemoAccountsTest, LogsInWithTheRightPasswordOnly)
{
    struct Case
    {
        const char *name;
        QString account;
        QString password;
        qint64 retCode;
    };
    for (const Case &c : {Case{"administrator", kAdmin, kPassword, 1}, Case{"clerk", kClerk, kPassword, 1},
                          Case{"wrong password", kAdmin, QStringLiteral("demo12345"), -4},
                          Case{"password of another case", kAdmin, QStringLiteral("DEMO1234"), -4},
                          Case{"unknown account", QStringLiteral("13900000009"), kPassword, -3}}) {
        SCOPED_TRACE(c.name);
        const LoginResult r = login(c.account, c.password);
        EXPECT_EQ(r.retCode, c.retCode) << r.msg.value_or(QString()).toStdString();
        if (c.retCode == 1) {
            // The payload is nested, an optional record inside optional data, and both are
            // dereferenced on the next line. A failed ASSERT ends the whole test, so the remaining
            // cases would not run.
            ASSERT_TRUE(r.data && r.data->data);
            const FirmData &firm = *r.data->data;
            EXPECT_EQ(firm.code.get(), c.account);
            EXPECT_EQ(firm.firmName, QStringLiteral("演示商户"));
            EXPECT_EQ(firm.shopId.get(), 1);
            EXPECT_EQ(firm.shopName, QStringLiteral("总店"));
            ASSERT_TRUE(firm.token);
            EXPECT_FALSE(firm.token->token.value_or(QString()).isEmpty());
            EXPECT_FALSE(firm.token->refreshToken.value_or(QString()).isEmpty());
        } else {
            // A refusal must carry a message as well as a code; a missing one counts as empty
            // here.
            EXPECT_FALSE(r.msg.value_or(QString()).isEmpty());
        }
    }
}

// Reads the stored text straight from the account table, since no answer of the service shows it,
// and runs it through the same matching function for right and wrong passwords.
TEST_F(DemoAccountsTest, PasswordsAreKeptSaltedAndHashed)
{
    QSqlQuery q = db().exec(QStringLiteral("SELECT password FROM account ORDER BY user_id"));
    QStringList kept;
    while (q.next())
        kept << q.value(0).toString();
    // The size is asserted, not just expected, because kept[0] and kept[1] are indexed further
    // down.
    ASSERT_EQ(kept.size(), 2);
    for (const QString &k : kept) {
        EXPECT_FALSE(k.contains(kPassword));
        EXPECT_TRUE(DemoAccounts::passwordMatches(kPassword, k));
        EXPECT_FALSE(DemoAccounts::passwordMatches(QStringLiteral("demo123"), k));
    }
    // The same password is kept differently for each user.
    EXPECT_NE(kept[0], kept[1]);
    // Damaged stored values must match nothing. The first has the scheme name but a count of 0 and
    // empty fields after it; the second is a null string, as an account without a password might
    // give.
    EXPECT_FALSE(DemoAccounts::passwordMatches(kPassword, QStringLiteral("pbkdf2-sha256$0$$")));
    EXPECT_FALSE(DemoAccounts::passwordMatches(kPassword, QString()));
}

// Logs in as each user in turn and compares three sources of the same rights: the login record,
// the firm information and the power flag of each module. Rights both users have are checked
// beside those only the administrator has, so neither a grant to all nor a refusal to all would
// pass.
TEST_F(DemoAccountsTest, TheClerkHasFewerRightsThanTheAdministrator)
{
    struct Case
    {
        QString account;
        bool admin;
        const char *name;
    };
    for (const Case &c : {Case{kAdmin, true, "管理员"}, Case{kClerk, false, "店员小王"}}) {
        SCOPED_TRACE(c.name);
        // Firm keeps its data in static members, so the administrator's rights are cleared before
        // the clerk logs in; otherwise a right missing from the clerk's record could pass
        // unnoticed.
        ModelFixture::resetFirm();
        loginAndKeep(c.account);
        EXPECT_EQ(Firm::data.admin, c.admin);
        EXPECT_EQ(Firm::data.viewCostPrice.get(), c.admin);
        EXPECT_EQ(Firm::data.deleteBill.get(), c.admin);
        EXPECT_TRUE(Firm::data.modifySalePrice.get());
        EXPECT_TRUE(Firm::data.placeBill.get());
        EXPECT_TRUE(Firm::data.receiptBill.get());
        EXPECT_EQ(Firm::data.userName, QString::fromUtf8(c.name));

        // The firm information says the same.
        Firm::data.viewCostPrice = !c.admin;
        // The right was just set to the opposite of what is expected, so the check after this call
        // passes only if the call itself wrote the value again.
        EXPECT_TRUE(QCoro::waitFor(Firm::loadFirmInfo()));
        EXPECT_EQ(Firm::data.viewCostPrice.get(), c.admin);
        EXPECT_EQ(Firm::data.admin, c.admin);

        const ModuleMap modules = QCoro::waitFor(ModuleModel::loadModuleList());
        ASSERT_TRUE(modules.find(303));
        EXPECT_TRUE(modules.find(303)->power.get());        // the sales bill
        EXPECT_TRUE(modules.find(415)->power.get());        // the bill centre
        EXPECT_EQ(modules.find(601)->power.get(), c.admin); // the system settings
        EXPECT_EQ(modules.find(419)->power.get(), c.admin); // cost adjustments
        // Counts the modules without power over the whole list. For the clerk the count must equal
        // the size of the denied list, so one module too many or too few fails even if it isn't
        // among the four looked up above.
        int denied = 0;
        for (const auto &[id, m] : modules)
            denied += m.power.get() ? 0 : 1;
        EXPECT_EQ(denied, c.admin ? 0 : DemoAccounts::clerkDeniedModules().size());
    }
}

// Closing destroys the service and the database object, but the file stays, and the client keeps
// its token pair. A session held only in the service's memory would be lost here.
TEST_F(DemoAccountsTest, ASessionSurvivesARestartOfTheService)
{
    loginAndKeep(kClerk);
    // Shows that the token works before the restart, so that a later failure can only come from
    // reopening.
    ASSERT_TRUE(call(Method::GET, QStringLiteral("sys/firm/info")).success);
    closeService();
    openService();
    EXPECT_FALSE(db().created());
    // Forgets the requests made so far, so the check at the end for token renewals looks only at
    // what follows the restart.
    server.clearRequests();

    const Outcome o = call(Method::GET, QStringLiteral("sys/firm/info"));
    ASSERT_TRUE(o.success) << o.msg.value_or(QString()).toStdString();
    EXPECT_EQ((*o.data)["data"]["user_name"], "店员小王");
    // No renewal was needed.
    EXPECT_TRUE(server.requestsTo(QStringLiteral("sys/token/refresh")).isEmpty());
}

// The demo login takes a number in place of an account and password. Number 1 gives the
// administrator's record, and a number that stands for nothing, 77, is refused with -1.
TEST_F(DemoAccountsTest, TheDemoLoginIsTheAdministratorOfTheDemoFirm)
{
    const LoginResult r = QCoro::waitFor(LoginModel::loginDemo(1));
    ASSERT_EQ(r.retCode, 1);
    ASSERT_TRUE(r.data && r.data->data);
    EXPECT_EQ(r.data->data->code.get(), kAdmin);
    EXPECT_TRUE(r.data->data->admin);

    const LoginResult unknown = QCoro::waitFor(LoginModel::loginDemo(77));
    EXPECT_EQ(unknown.retCode, -1);
}

// The refusal must also leave no trace, so the accounts are counted afterwards and are still the
// two the demo firm starts with.
TEST_F(DemoAccountsTest, RegisteringAnotherFirmIsRefusedWithAClearMessage)
{
    const LoginResult r = QCoro::waitFor(
        LoginModel::registerApp(QStringLiteral("13900000009"), QStringLiteral("abc123"), QStringLiteral("新商户"), 1));
    // A missing code becomes 0, which is not below 0, so an answer without any code fails this
    // check too.
    EXPECT_LT(r.retCode.value_or(0), 0);
    EXPECT_EQ(r.msg, QStringLiteral("演示服务只有一个演示商户，请用演示账号登录"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM account")).toInt(), 2);
}

// The steps build on each other: reset without a code, send a code, try a wrong one, verify the
// right one, reset, then try to reset again. Only the reset straight after the right code may
// succeed.
TEST_F(DemoAccountsTest, APasswordIsResetOnlyAfterAVerifiedCode)
{
    const QString fresh = QStringLiteral("neu5678");
    // Without a code checked first the reset is refused and the old password stays.
    EXPECT_FALSE(QCoro::waitFor(LoginModel::resetPassword(kClerk, fresh)));
    EXPECT_EQ(login(kClerk, kPassword).retCode, 1);

    ASSERT_TRUE(QCoro::waitFor(LoginModel::sendVerifyCode(kClerk, QStringLiteral("reset_password"))));
    // The code is read from the table the service keeps sent codes in, highest seq first, so that
    // the latest one for this account is used.
    const QString code =
        db().scalar(QStringLiteral("SELECT code FROM sent_code WHERE account = ? ORDER BY seq DESC"), {kClerk})
            .toString();
    ASSERT_EQ(code.size(), 4);
    // The wrong code must differ from the real one whatever that is: 1111 serves unless the real
    // code is 1111, and then 2222 does.
    const QString wrong = code == u"1111" ? QStringLiteral("2222") : QStringLiteral("1111");
    // A wrong code gives -2 and doesn't unlock the reset tried next. It doesn't use up the sent
    // code either, as the right one is still accepted with 0 afterwards.
    EXPECT_EQ(QCoro::waitFor(LoginModel::verifySmsCode(kClerk, wrong, QStringLiteral("reset_password"))), -2);
    EXPECT_FALSE(QCoro::waitFor(LoginModel::resetPassword(kClerk, fresh)));
    EXPECT_EQ(QCoro::waitFor(LoginModel::verifySmsCode(kClerk, code, QStringLiteral("reset_password"))), 0);
    EXPECT_TRUE(QCoro::waitFor(LoginModel::resetPassword(kClerk, fresh)));

    // Both directions matter: the old password now gives -4, and the new one logs in.
    EXPECT_EQ(login(kClerk, kPassword).retCode, -4);
    EXPECT_EQ(login(kClerk, fresh).retCode, 1);
    // The verified code served once.
    EXPECT_FALSE(QCoro::waitFor(LoginModel::resetPassword(kClerk, kPassword)));
}

// The same code is sent twice with an empty password. The first login uses it up, so the second
// gets -2, the same answer a wrong code gets when one is verified.
TEST_F(DemoAccountsTest, ACodeLogsInOnce)
{
    ASSERT_TRUE(QCoro::waitFor(LoginModel::sendVerifyCode(kAdmin, QStringLiteral("login"))));
    const QString code =
        db().scalar(QStringLiteral("SELECT code FROM sent_code WHERE account = ? ORDER BY seq DESC"), {kAdmin})
            .toString();
    EXPECT_EQ(QCoro::waitFor(LoginModel::loginApp(kAdmin, QString(), code)).retCode, 1);
    EXPECT_EQ(QCoro::waitFor(LoginModel::loginApp(kAdmin, QString(), code)).retCode, -2);
}

TEST_F(DemoAccountsTest, TheAccountLookupTellsKnownAccounts)
{
    const auto known = QCoro::waitFor(LoginModel::searchCode(kClerk));
    ASSERT_TRUE(known);
    EXPECT_EQ(known->id, DemoAccounts::kClerkId);
    EXPECT_EQ(known->setPassword, true);
    // An unknown account is answered with an object that has no id, not with an empty optional.
    // Callers therefore have to test the id, because the optional is set in both cases.
    const auto unknown = QCoro::waitFor(LoginModel::searchCode(QStringLiteral("13900000009")));
    ASSERT_TRUE(unknown);
    EXPECT_FALSE(unknown->id);
}

// Loads the general configuration and the bill configuration one after the other. Each bill type
// from 0 to 19 must have an entry with a name, since other code looks the types up by number.
TEST_F(DemoAccountsTest, AFreshLoginLoadsTheFirmConfiguration)
{
    loginAndKeep(kAdmin);
    QCoro::waitFor(Firm::loadFirmConfig());
    ASSERT_TRUE(Firm::config);
    EXPECT_EQ(Firm::cfg().defaultWhseId.get(), 1);
    EXPECT_EQ(Firm::cfg().defaultCustId, 1);
    EXPECT_EQ(Firm::cfg().colorTypeName.get(), QStringLiteral("颜色"));
    EXPECT_TRUE(QCoro::waitFor(Firm::loadBillConfig()));
    for (qint64 type = 0; type <= 19; ++type) {
        SCOPED_TRACE(type);
        const auto it = Firm::billConfigList.constFind(type);
        // Asserted before the iterator is dereferenced, because a missing type would leave it at
        // the end.
        ASSERT_NE(it, Firm::billConfigList.cend());
        EXPECT_FALSE(it->typeName.value_or(QString()).isEmpty());
    }
    EXPECT_EQ(Firm::billConfigList.constFind(4)->typeName, QStringLiteral("销售单"));
    // The status names are kept in one comma-separated string; a sales bill has three, for the
    // statuses 0, 1 and 2.
    EXPECT_EQ(Firm::billConfigList.constFind(4)->statusName.split(u',').size(), 3);
}

// Saving sets the whole list in the given order, and moveToOften then adds 101 at its end, hence
// 401, 303, 101.
TEST_F(DemoAccountsTest, OftenModulesAndHomeBlocksAreKeptPerUser)
{
    loginAndKeep(kAdmin);
    ASSERT_TRUE(QCoro::waitFor(ModuleModel::saveOftenModule({401, 303})));
    ASSERT_TRUE(QCoro::waitFor(ModuleModel::moveToOften(101, true)));
    // oftenModules() is given no list, so the modules just loaded are stored in Firm before it is
    // called.
    Firm::moduleList = QCoro::waitFor(ModuleModel::loadModuleList());
    QList<qint64> often;
    for (const ModuleData &m : ModuleModel::oftenModules())
        often << m.id.value_or(0);
    EXPECT_EQ(often, (QList<qint64>{401, 303, 101}));
    // An unknown module changes nothing.
    EXPECT_FALSE(QCoro::waitFor(ModuleModel::saveOftenModule({401, 99999})));
    // The refused list held 401, which is valid, beside the unknown 99999. The count is still 3,
    // so the list is neither cleared nor partly saved.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM often_module WHERE user_id = 1")).toInt(), 3);
    // The clerk's list is the clerk's own.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM often_module WHERE user_id = 2")).toInt(), 7);

    // The position in the saved list becomes the sort_id, so 205 gets 1 although 101 comes earlier
    // in the list the service returns. Blocks without a sort_id are those not chosen, and the loop
    // below leaves them out.
    QCoro::waitFor(Firm::saveBlockList({205, 101}));
    const QList<BlockData> blocks = QCoro::waitFor(CommonModel::loadBlockList());
    QList<qint64> shown;
    for (const BlockData &b : blocks)
        if (b.sortId)
            shown << b.id.value_or(0);
    EXPECT_EQ(shown, (QList<qint64>{101, 205})); // in the list's order; sort_id gives 205 first
    for (const BlockData &b : blocks)
        if (b.id == 205)
            EXPECT_EQ(b.sortId, 1);
}

} // namespace

namespace {

// LoginProcess starts loads that may still be running when it returns, so the results are waited
// for with EXPECT_EVENTUALLY before their sizes are compared.
TEST_F(DemoAccountsTest, ACompleteLoginLoadsWhatTheFirmNeeds)
{
    // Created before the login so that it also catches what is printed during the first requests.
    ConsoleCapture console;
    const LoginResult r = login(kAdmin, kPassword);
    ASSERT_TRUE(QCoro::waitFor(LoginModel::LoginProcess(r)));
    EXPECT_EVENTUALLY(Firm::config.has_value() && Firm::moduleList.size() > 0 &&
                      !BaseField::goodsFieldList().isEmpty());
    // One entry for each bill type from 0 to 19.
    EXPECT_EQ(Firm::billConfigList.size(), 20);
    EXPECT_EQ(Firm::moduleList.size(), DemoAccounts::moduleIds().size());
    EXPECT_EQ(Prefs::getInstance().getString(QStringLiteral("accessToken")), AuthTokens::accessToken());
    EXPECT_FALSE(Prefs::getInstance().getString(QStringLiteral("refreshToken")).value_or(QString()).isEmpty());
    // Whatever is still unanswered belongs to the other areas.
    for (const char *path : {"sys/firm/info", "other/config/system", "other/help/list", "sys/module/list",
                             "other/config/bill", "other/config/mall", "other/config/base_field"}) {
        SCOPED_TRACE(path);
        // Waits until the path has really been asked for. Without this the console check below
        // would pass simply because the request had not been sent yet.
        EXPECT_EVENTUALLY(!server.requestsTo(QLatin1String(path)).isEmpty());
        EXPECT_FALSE(console.text().contains(QStringLiteral("no path GET %1").arg(QLatin1String(path))));
    }
}

} // namespace

namespace {

TEST_F(DemoAccountsTest, TheDefaultsOfNewBillsAndGoodsAreTheConfiguredRecords)
{
    // As the other areas keep them.
    db().putRecord(QStringLiteral("tp"), Json{{"id", 1}, {"name", "零售客户"}, {"type", 1}});
    // Customers and suppliers are both "tp" records, with type 1 for a customer and 0 for a
    // supplier, so the default supplier has an id of its own, 21, beside the customer's 1.
    db().putRecord(QStringLiteral("tp"), Json{{"id", 21}, {"name", "默认供应商"}, {"type", 0}});
    db().putRecord(QStringLiteral("warehouse"), Json{{"id", 1}, {"name", "总仓"}});
    db().putRecord(QStringLiteral("owner"), Json{{"id", 1}, {"name", "管理员"}});
    db().putRecord(QStringLiteral("unit"),
                   Json{{"id", 1},
                        {"name", "个"},
                        {"default_spec_id", 1},
                        {"unit_type", 0},
                        {"spec_list", Json::array({Json{{"id", 1}, {"name", "个"}, {"unit_rate", 1}}})}});
    db().putRecord(QStringLiteral("goods_class"), Json{{"id", 1}, {"name", "默认分类"}, {"par_id", 0}});
    loginAndKeep(kAdmin);
    QCoro::waitFor(Firm::loadFirmConfig());

    QCoro::waitFor(Firm::loadBillDefaultInfo());
    ASSERT_TRUE(Firm::defaultCustomer && Firm::defaultSupplier && Firm::defaultWarehouse && Firm::defaultOwner);
    EXPECT_EQ(Firm::defaultCustomer->name, QStringLiteral("零售客户"));
    EXPECT_EQ(Firm::defaultSupplier->name, QStringLiteral("默认供应商"));
    EXPECT_EQ(Firm::defaultWarehouse->name, QStringLiteral("总仓"));
    EXPECT_EQ(Firm::defaultOwner->name, QStringLiteral("管理员"));

    QCoro::waitFor(Firm::loadGoodsDefaultInfo());
    ASSERT_TRUE(Firm::defaultUnit && Firm::defaultGoodsClass);
    EXPECT_EQ(Firm::defaultUnit->name, QStringLiteral("个"));
    EXPECT_EQ(Firm::defaultUnit->specList.size(), 1);
    EXPECT_EQ(Firm::defaultGoodsClass->name, QStringLiteral("默认分类"));

    // A default that names no record is refused, not answered empty.
    const Outcome missing =
        call(Method::GET, QStringLiteral("other/config/default_bill_info"), Json{{"default_whse_id", 9}});
    // No warehouse 9 was stored, so the request has to fail with the missing id in its message; an
    // empty answer would look like a firm without a default.
    EXPECT_TRUE(missing.failed);
    EXPECT_EQ(missing.msg, QStringLiteral("仓库不存在：9"));
}

} // namespace

namespace {

// The receipt printer's settings: the printer's defaults until the firm saves its own, which the
// next load then reads.
TEST_F(DemoAccountsTest, ReceiptSettingsAreKeptOnceSaved)
{
    const LoginResult r = login(kAdmin, kPassword);
    ASSERT_TRUE(QCoro::waitFor(LoginModel::LoginProcess(r)));
    QCoro::waitFor(Firm::loadReceiptConfig());
    ASSERT_TRUE(Firm::receiptConfig.has_value());
    EXPECT_EQ(Firm::receiptConfig->endFeedLines.get(), 3);
    EXPECT_FALSE(Firm::receiptConfig->cutPaper.get());

    // The values differ from the defaults checked above, 5 feed lines against 3 and cutting on
    // against off, so a load that still gave the defaults would fail.
    const Json body{{"ini_feed_lines", 2}, {"end_feed_lines", 5}, {"open_till", true}, {"cut_paper", true}};
    const auto saved =
        QCoro::waitFor(apiRequest<Json>(Method::POST, QStringLiteral("other/config/receipt"), Json::object(), body));
    ASSERT_TRUE(saved.ok);
    // Drops the copy in memory, so the values checked next can only come from the service.
    Firm::receiptConfig.reset();
    QCoro::waitFor(Firm::loadReceiptConfig());
    ASSERT_TRUE(Firm::receiptConfig.has_value());
    EXPECT_EQ(Firm::receiptConfig->iniFeedLines.get(), 2);
    EXPECT_EQ(Firm::receiptConfig->endFeedLines.get(), 5);
    EXPECT_TRUE(Firm::receiptConfig->openTill.get());
    EXPECT_TRUE(Firm::receiptConfig->cutPaper.get());
}

} // namespace
