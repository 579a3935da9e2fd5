/*
 * Checks what a login and the loads after it leave in the session, in the token and in number and
 * date formatting. Firm writes the session, the transport sends and renews the token, and the
 * helpers read the loaded configuration, so a test changes one side and looks at another. The
 * Authorization header seen by the server shows which token was really sent.
 */
#include "model_fixture.h"

#include "util/currency.h"
#include "util/prefs.h"
#include "util/pub_function.h"
#include "util/session.h"
#include "util/time_utils.h"

namespace {

// The login state writes the session the layers below read; the transport keeps the token there.
class FirmSessionTest : public ModelFixture
{
protected:
    void TearDown() override
    {
        ModelFixture::TearDown();
        // Loading a configuration also affects currency and date settings held outside this
        // fixture, so they are reset for the next test.
        Currency::reset();
        TimeUtils::init();
    }

    static FirmData loggedIn(const QString &token)
    {
        FirmData d;
        d.firmId = 31;
        d.email = QStringLiteral("shop@example.test");
        d.smtpHost = QStringLiteral("smtp.example.test");
        d.smtpPassword = QStringLiteral("pw");
        d.firmName = QStringLiteral("栎川");
        FirmDataToken t;
        t.token = token;
        t.refreshToken = QStringLiteral("r1");
        d.token = t;
        return d;
    }

    // styles is merged over the base values, so a key given in both, such as decimal_qty, takes
    // its value from styles.
    void loadConfig(Json styles)
    {
        Json config{{"decimal_qty", 2}, {"decimal_price", 2}, {"decimal_total", 2}, {"decimal_discount", 2}};
        config.update(styles);
        server.onJson("GET", "other/config/system", ok(config));
        QCoro::waitFor(Firm::loadFirmConfig());
    }
};

TEST_F(FirmSessionTest, ALoginWritesTheSessionAndTheTokenRenewedByTheTransportIsTheOneUsed)
{
    Prefs::getInstance().putString("accessToken", "old");
    Prefs::getInstance().putString("refreshToken", "r1");
    Firm::login(loggedIn("old"));
    EXPECT_EQ(session().firmId, 31);
    EXPECT_TRUE(session().mail.isConfigured());
    EXPECT_EQ(session().mail.firmName, "栎川");
    EXPECT_EQ(Firm::accessToken(), "old");

    server.onJson("POST", "sys/token/refresh", Json{{"token", "new"}});
    // Any token but the new one is answered with 401, so the load can succeed only if the client
    // renews the token and repeats the request by itself.
    server.on("GET", "sys/firm/info", [](const StandinServer::Request &r) {
        if (r.header("Authorization") != "Bearer new")
            return StandinServer::Reply::json(Json{{"retCode", -401}, {"msg", "expired"}}, 401);
        return StandinServer::Reply::json(ok(Json{{"firm_name", "新名"}, {"email", "new@example.test"}}));
    });
    EXPECT_TRUE(QCoro::waitFor(Firm::loadFirmInfo()));
    ASSERT_EQ(server.requestsTo("sys/token/refresh").size(), 1);

    // Firm reads the renewed token; its record keeps no older copy, and the load that just
    // wrote the session again left the token as renewed.
    EXPECT_EQ(Firm::accessToken(), "new");
    ASSERT_TRUE(Firm::data.token);
    EXPECT_EQ(Firm::data.token->token, std::nullopt);
    EXPECT_EQ(session().mail.email, "new@example.test");
    EXPECT_EQ(session().mail.firmName, "新名");

    // The next request is sent with the renewed token, without another renewal.
    server.onJson("GET", "sys/firm/info", ok(Json::object()));
    EXPECT_TRUE(QCoro::waitFor(Firm::loadFirmInfo()));
    const auto sent = server.requestsTo("sys/firm/info");
    // Three requests: the refused one with the old token, its repeat with the new one, and the
    // load just made.
    ASSERT_EQ(sent.size(), 3);
    EXPECT_EQ(sent.last().header("Authorization"), "Bearer new");
    EXPECT_EQ(server.requestsTo("sys/token/refresh").size(), 1);
}

TEST_F(FirmSessionTest, ALoginWithoutATokenRecordUsesTheRememberedToken)
{
    Prefs::getInstance().putString("accessToken", "remembered");
    FirmData d = loggedIn("unused");
    // With no token record accessToken() has nothing to give, yet the request below carries the
    // token stored in the preferences.
    d.token.reset();
    Firm::login(d);
    EXPECT_EQ(Firm::accessToken(), std::nullopt);
    server.onJson("GET", "sys/firm/info", ok(Json::object()));
    EXPECT_TRUE(QCoro::waitFor(Firm::loadFirmInfo()));
    EXPECT_EQ(server.requestsTo("sys/firm/info").last().header("Authorization"), "Bearer remembered");
}

TEST_F(FirmSessionTest, TheNumberAndDateHelpersReadAReloadedConfiguration)
{
    EXPECT_FALSE(session().config);
    loadConfig({{"decimal_qty", 2}, {"date_format", "yyyy-MM-dd"}, {"time_format", "HH:mm"}});
    // 1.23456 at two decimals gives 1.23. At four, further down, the fifth decimal 6 rounds it up
    // to 1.2346, so the result tells which configuration was read.
    EXPECT_EQ(roundToQty(1.23456), "1.23");
    EXPECT_EQ(TimeUtils::dateFormat(), "yyyy-MM-dd");
    EXPECT_EQ(TimeUtils::timeFormat(), "HH:mm");

    // The configuration page saved other values: the next load is what the helpers read.
    loadConfig({{"decimal_qty", 4}, {"date_format", "dd/MM/yyyy"}, {"time_format", "hh:mm a"}});
    ASSERT_TRUE(session().config);
    EXPECT_EQ(session().config->decimalQty, 4);
    EXPECT_EQ(roundToQty(1.23456), "1.2346");
    EXPECT_EQ(TimeUtils::dateFormat(), "dd/MM/yyyy");
    EXPECT_EQ(TimeUtils::timeFormat(), "hh:mm a");

    // A failed reload keeps what the last one gave.
    server.onJson("GET", "other/config/system", Json{{"retCode", -1}, {"msg", "配置读取失败"}});
    QCoro::waitFor(Firm::loadFirmConfig());
    EXPECT_EQ(roundToQty(1.23456), "1.2346");
}

} // namespace
