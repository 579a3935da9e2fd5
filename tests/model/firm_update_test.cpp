/*
 * Checks the bodies that Firm::updateFirm() and Firm::updateFirmTrade() post, and that their
 * result tells acceptance from refusal.
 */
#include "model/firm.h"
#include "network/http_fixture.h"

#include <qcoro/qcorotask.h>

namespace {

class FirmUpdateTest : public HttpFixture
{
};

TEST_F(FirmUpdateTest, SendsOnlyTheGivenValuesInTheirOrderAndLeavesTheRecord)
{
    server.onJson("POST", "sys/firm/update", ok());
    Firm::data.email = QStringLiteral("before@example.com");
    Firm::FirmUpdate values;
    // Assigned in another order than the expected body, which starts with logo: the client decides
    // the order, not the caller. name is left unset here, and no key is sent for it.
    values.smtpPassword = QStringLiteral("pw");
    values.email = QStringLiteral("a@example.com");
    values.smtpPort = 587;
    values.logo = QStringLiteral("logo.png");

    EXPECT_TRUE(QCoro::waitFor(Firm::updateFirm(values)));
    const auto sent = server.requestsTo("sys/firm/update");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].method, "POST");
    EXPECT_EQ(sent[0].bodyJson().dump(),
              R"({"logo":"logo.png","email":"a@example.com","smtp_port":587,"smtp_password":"pw"})");
    // An accepted update does not touch Firm::data, so the old address is still there.
    EXPECT_EQ(Firm::data.email, QStringLiteral("before@example.com"));
}

TEST_F(FirmUpdateTest, RefusalGivesFalse)
{
    server.onJson("POST", "sys/firm/update", Json{{"retCode", -1}, {"msg", "no"}});
    Firm::FirmUpdate values;
    values.name = QStringLiteral("n");
    EXPECT_FALSE(QCoro::waitFor(Firm::updateFirm(values)));
    // Besides giving false, the refusal shows the server's msg in a single toast.
    EXPECT_EQ(events, QStringList{QStringLiteral("toast:no:8000")});
}

TEST_F(FirmUpdateTest, TradeChangeSendsTheTradeId)
{
    server.onJson("POST", "sys/firm/trade", ok());
    EXPECT_TRUE(QCoro::waitFor(Firm::updateFirmTrade(12)));
    const auto sent = server.requestsTo("sys/firm/trade");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].bodyJson(), (Json{{"trade_id", 12}}));

    // The page puts the old trade back on a refusal, so the answer must say so.
    server.onJson("POST", "sys/firm/trade", Json{{"retCode", -1}, {"msg", "no"}});
    EXPECT_FALSE(QCoro::waitFor(Firm::updateFirmTrade(13)));
}

} // namespace
