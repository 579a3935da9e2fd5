// The demo service's dispatcher: signatures, unknown paths, tokens and the renewal the client
// makes of them, and one transaction per request.
#include "demo_accounts_fixture.h"

#include "support/eventually.h"

namespace {

using DemoServiceTest = DemoAccountsFixture;

// Each case goes straight into the service's answer(), so the client's own signing and error
// handling play no part in the result.
TEST_F(DemoServiceTest, RefusesUnsignedAndWronglySignedRequests)
{
    struct Case
    {
        const char *name;
        // False in all three rows, so the fixture adds no signature of its own and extraSign alone
        // decides what the service sees.
        bool sign;
        // Left empty, no sign parameter is sent at all; otherwise the text is sent as it stands.
        QString extraSign;
    };
    for (const Case &c : {Case{"unsigned", false, QString()}, Case{"wrong signature", false, QStringLiteral("ABC")},
                          Case{"signed with another key", false, QStringLiteral("0123456789ABCDEF0123456789ABCDEF")}}) {
        SCOPED_TRACE(c.name);
        QList<QPair<QString, QString>> query;
        // Without this guard the first case would send a sign parameter with an empty value, which
        // is a different request from one that has none.
        if (!c.extraSign.isEmpty())
            query.append({QStringLiteral("sign"), c.extraSign});
        const StandinServer::Reply reply =
            service().answer(request(QStringLiteral("GET"), QStringLiteral("sys/login/trade"), query, {}, {}, c.sign));
        EXPECT_EQ(reply.status, 403);
        // The whole body is compared, so an additional member in the refusal fails the test as
        // well.
        EXPECT_EQ(answerJson(reply), (Json{{"retCode", -403}, {"msg", "sign error"}}));
    }
    // The same request signed passes.
    const StandinServer::Reply signedReply =
        service().answer(request(QStringLiteral("GET"), QStringLiteral("sys/login/trade")));
    // Method and path are those of the refused cases, so the 403 above can only come from the
    // signature. No token is passed either, which shows that this path answers before a login.
    EXPECT_EQ(signedReply.status, 200);
    EXPECT_EQ(answerJson(signedReply)["retCode"], 0);
}

TEST_F(DemoServiceTest, AnUnknownPathAnswersAFailureNamingIt)
{
    // Has to exist before the call, since the service's line is written while the request is being
    // answered.
    ConsoleCapture console;
    const Outcome o = call(Method::GET, QStringLiteral("no/such/path"));
    EXPECT_TRUE(o.failed);
    EXPECT_TRUE(o.msg.value_or(QString()).contains(QStringLiteral("GET no/such/path"))) << o.msg->toStdString();
    EXPECT_TRUE(console.text().contains(QStringLiteral("demo service: no path GET no/such/path")));
}

// Follows one renewal through the real client: the request is refused, the token is renewed, and
// the request goes out again without the caller noticing.
TEST_F(DemoServiceTest, AStaleTokenIsRenewedByTheClientAndTheRequestRepeated)
{
    loginAndKeep(QLatin1String(DemoAccounts::kAdminAccount));
    const QString before = AuthTokens::accessToken();
    ASSERT_FALSE(before.isEmpty());
    // The access token has run out; its refresh token has not.
    db().exec(QStringLiteral("UPDATE session SET expires = 0"));
    // Drops the requests made by the login, so the counts below start from zero.
    server.clearRequests();

    const Outcome o = call(Method::GET, QStringLiteral("sys/firm/info"));
    ASSERT_TRUE(o.success) << o.msg.value_or(QString()).toStdString();
    EXPECT_EQ((*o.data)["data"]["user_name"], "管理员");
    EXPECT_EQ(server.requestsTo(QStringLiteral("sys/token/refresh")).size(), 1);
    // One request refused with the stale token plus one repeated with the new token makes two.
    EXPECT_EQ(server.requestsTo(QStringLiteral("sys/firm/info")).size(), 2);
    const QString after = AuthTokens::accessToken();
    EXPECT_NE(after, before);
    EXPECT_TRUE(DemoAccounts::userOfToken(db(), after).has_value());
    // The renewal replaces the token: the new one leads to a user, the old one no longer does.
    EXPECT_FALSE(DemoAccounts::userOfToken(db(), before).has_value());
    EXPECT_EQ(seam->toLoginCalls, 0);
}

// Four requests meet the same stale session at once. Each must come through by itself, whatever
// the renewals of the others have done to the stored tokens in the meantime.
TEST_F(DemoServiceTest, RequestsRefusedTogetherAreEachRenewedAndRepeated)
{
    loginAndKeep(QLatin1String(DemoAccounts::kAdminAccount));
    db().exec(QStringLiteral("UPDATE session SET expires = 0"));
    server.clearRequests();

    // All on their way before the first renewal: each renews once and repeats with its token.
    std::vector<QCoro::Task<ApiAnswer<Json>>> sent;
    // A QCoro task starts running when it is created, so all four requests are issued in this
    // loop, before the event loop gets to deliver a single answer.
    for (const char *path : {"sys/firm/info", "other/config/system", "sys/module/list", "other/config/bill"})
        sent.push_back(apiRequest<Json>(Method::GET, QLatin1String(path), Json::object(), std::nullopt,
                                        {.failure = FailureShown::ByCaller}));
    // Waiting for the first task runs the event loop, which moves the others along too; the order
    // of waiting therefore does not put the requests in sequence.
    for (auto &task : sent) {
        const ApiAnswer<Json> a = QCoro::waitFor(std::move(task));
        EXPECT_TRUE(a.ok) << a.msg.value_or(QString()).toStdString();
    }
    // Four refused requests give four renewals: they are not merged into one, and none of them is
    // tried twice.
    EXPECT_EQ(server.requestsTo(QStringLiteral("sys/token/refresh")).size(), 4);
    EXPECT_EQ(seam->toLoginCalls, 0);
}

TEST_F(DemoServiceTest, ASessionThatRanOutSendsTheClientBackToLogin)
{
    loginAndKeep(QLatin1String(DemoAccounts::kAdminAccount));
    // With the refresh time run out as well, the renewal itself is refused, unlike in the tests
    // above where only expires is cleared.
    db().exec(QStringLiteral("UPDATE session SET expires = 0, refresh_expires = 0"));

    const Outcome o = call(Method::GET, QStringLiteral("sys/firm/info"));
    EXPECT_FALSE(o.success);
    // Exactly one attempt: a refused renewal must not set off another one.
    EXPECT_EQ(server.requestsTo(QStringLiteral("sys/token/refresh")).size(), 1);
    EXPECT_EQ(seam->toLoginCalls, 1);
    // Comparing the whole list also catches a tip that is shown twice.
    EXPECT_EQ(seam->tips, QStringList{QStringLiteral("为保证你的数据安全，请重新登录系统")});
}

// Calls the service directly, because the client takes in the renewal answer itself and a caller
// would not see its shape.
TEST_F(DemoServiceTest, TheTokenRenewalAnswersTheNewTokenAtTheTop)
{
    const std::optional<DemoUser> admin = DemoAccounts::userById(db(), DemoAccounts::kAdminId);
    ASSERT_TRUE(admin);
    const Json record = DemoAccounts::loginRecord(db(), *admin);
    // The login record nests both tokens under its "token" member, while the renewal takes them
    // side by side at the top of the body.
    const Json body{{"token", record["token"]["token"]}, {"refresh_token", record["token"]["refresh_token"]}};
    const StandinServer::Reply reply = service().answer(request(
        QStringLiteral("POST"), QStringLiteral("sys/token/refresh"), {}, QByteArray::fromStdString(body.dump())));
    EXPECT_EQ(reply.status, 200);
    const Json answer = answerJson(reply);
    // Must stop the test on failure: reading a missing member of a const Json is undefined, and
    // get() throws on a value that is not a string.
    ASSERT_TRUE(answer.contains("token") && answer["token"].is_string());
    EXPECT_TRUE(DemoAccounts::userOfToken(db(), QString::fromStdString(answer["token"].get<std::string>())));

    const Json unknown{{"token", "x"}, {"refresh_token", "not-a-refresh-token"}};
    const Json refused = answerJson(service().answer(request(
        QStringLiteral("POST"), QStringLiteral("sys/token/refresh"), {}, QByteArray::fromStdString(unknown.dump()))));
    EXPECT_LT(refused["retCode"].get<qint64>(), 0);
    EXPECT_FALSE(refused.contains("token"));
}

// Each handler writes first and fails afterwards, so only undoing the whole request can bring the
// tables back. The three cases cover a deliberate refusal, an error from the JSON library and an
// error from the database.
TEST_F(DemoServiceTest, AHandlerThatFailsAfterWritingLeavesTheDatabaseAsItWas)
{
    struct Case
    {
        const char *path;
        // Expected to leave by an exception. If it returned, the handler would go on to answer ok
        // and the check for a negative retCode would fail.
        std::function<void()> fail;
    };
    // The handlers registered below keep references to these elements, so the list has to stay
    // alive and unchanged until the last of them has been called.
    const QList<Case> cases{
        {"test/refuse", [] { refuse(-7, QStringLiteral("拒绝")); }},
        // A member of the wrong type read the plain way throws the JSON library's error.
        {"test/type_error", [] { (void)Json("text").get<qint64>(); }},
        {"test/sql_error", [this] { db().exec(QStringLiteral("INSERT INTO no_such_table VALUES (1)")); }},
    };
    for (const Case &c : cases) {
        service().route(QStringLiteral("POST"), QLatin1String(c.path), DemoAccess::Open, [&c](DemoCall &call) {
            call.db.putRecord(QStringLiteral("probe"), Json{{"name", "kept?"}});
            call.db.moveStock(1, 0, 1, QString(), 5);
            call.db.nextId(QStringLiteral("probe"));
            c.fail();
            return ::ok();
        });
    }
    // Taken once, before the first handler runs. Every round is compared with this same state, so
    // a write left behind by one case also shows in those after it.
    const QString before = dumpTables(db());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        const Json answer =
            answerJson(service().answer(request(QStringLiteral("POST"), QLatin1String(c.path), {}, "{}")));
        EXPECT_LT(answer["retCode"].get<qint64>(), 0);
        EXPECT_TRUE(answer["msg"].is_string() && !answer["msg"].get<std::string>().empty());
        EXPECT_EQ(dumpTables(db()), before);
    }
    // A handler that completes keeps what it wrote.
    service().route(QStringLiteral("POST"), QStringLiteral("test/keep"), DemoAccess::Open, [](DemoCall &call) {
        call.db.putRecord(QStringLiteral("probe"), Json{{"name", "kept"}});
        return ::ok();
    });
    service().answer(request(QStringLiteral("POST"), QStringLiteral("test/keep"), {}, "{}"));
    // Exactly one record, the one just kept. A "kept?" record surviving from the failing handlers
    // would raise the count.
    EXPECT_EQ(db().recordCount(QStringLiteral("probe")), 1);
}

// The requests are signed as usual, so they get past the signature check with its 403 and are
// refused for their token with 401.
TEST_F(DemoServiceTest, SignedInPathsRefuseMissingAndUnknownTokens)
{
    for (const QString &token : {QString(), QStringLiteral("no-such-token")}) {
        const StandinServer::Reply reply =
            service().answer(request(QStringLiteral("GET"), QStringLiteral("sys/firm/info"), {}, {}, token));
        EXPECT_EQ(reply.status, 401);
        EXPECT_EQ(answerJson(reply)["retCode"], -401);
    }
}

} // namespace
