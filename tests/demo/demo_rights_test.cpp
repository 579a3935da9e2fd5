// What the demo service enforces itself, whatever the client sends: the rights of the signed-in
// user, the codes and passwords, the bounds of what is sent, replays, and the walls between firms.
#include "demo/demo_accounts.h"
#include "demo/demo_accounts_fixture.h"
#include "network/api_request.h"

#include <QTcpSocket>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QString kOwner = QLatin1String(DemoAccounts::kAdminAccount);
const QString kClerk = QLatin1String(DemoAccounts::kClerkAccount);
// The account that the second firm's owner gets in SetUp; signing in with it leads to that firm.
const QString kSecondOwner = QStringLiteral("13900000001");
// The opening words of a refusal for lack of a right; the name of the missing right follows them.
const QString kRefused = QStringLiteral("你没有权限");

// Runs one service with three firms, each in a database of its own: the base fixture's firm, a
// second one reached through its renamed owner account, and the trial firm reached by the demo
// login. db() stays the first firm's database whoever is signed in, so the tests can look behind
// the service and prepare or check records there.
class DemoRightsTest : public DemoAccountsFixture
{
protected:
    void SetUp() override
    {
        DemoAccountsFixture::SetUp();
        auto second = DemoDb::open(m_dir.filePath(QStringLiteral("second.sqlite")));
        // A failed assertion leaves SetUp at once, so the value is taken only from a database that
        // did open.
        ASSERT_TRUE(second.ok());
        m_second = std::move(second).value();
        // The second firm gets accounts of its own, so that an account name tells the service
        // which firm is meant.
        DemoAccounts::renameFirm(*m_second, {QStringLiteral("第二商户"), kSecondOwner, QStringLiteral("13900000002")});
        auto trial = DemoDb::open(m_dir.filePath(QStringLiteral("trial.sqlite")));
        ASSERT_TRUE(trial.ok());
        m_trial = std::move(trial).value();
        // The service is handed the databases by reference while the fixture keeps owning them;
        // they have to outlive its use of them.
        service().addFirm(*m_second);
        service().setTrialFirm(*m_trial);
    }

    void TearDown() override
    {
        // The service is closed before the two databases it was given are released; in the other
        // order it could still refer to a destroyed one. The base fixture, set up first, is taken
        // down last.
        closeService();
        m_second.reset();
        m_trial.reset();
        DemoAccountsFixture::TearDown();
    }

    // A refusal is left to the caller, so the tests can read its message from the answer. Without
    // a body argument the request has none, which differs from sending an empty object.
    ApiAnswer<Json> send(Method method, const QString &path, Json query = Json::object(),
                         std::optional<Json> body = std::nullopt)
    {
        return QCoro::waitFor(apiRequest<Json>(method, path, std::move(query), std::move(body),
                                               {.failure = FailureShown::ByCaller}));
    }

    // Turns the data back into JSON text, so that a member name can be searched for at any depth.
    // A failed request is reported and gives the text of an empty Json, which lets the remaining
    // rows still run.
    QString answerText(Method method, const QString &path, Json query = Json::object())
    {
        const ApiAnswer<Json> a = send(method, path, std::move(query));
        EXPECT_TRUE(a.ok) << path.toStdString() << ": " << a.msg.value_or(QString()).toStdString();
        return QString::fromStdString(writeJsonText(dataValue(a).value_or(Json())));
    }

    // Takes one right off the clerk's own staff record.
    void withdraw(const char *right)
    {
        // The staff record is changed in the database while the clerk stays signed in, so the next
        // request shows whether the service reads the rights afresh. The record must exist, as it
        // is dereferenced unchecked.
        Json clerk = *db().record(QStringLiteral("owner"), DemoAccounts::kClerkId);
        clerk[right] = false;
        db().putRecord(QStringLiteral("owner"), clerk, "name", "code");
    }

    // Gives 0 when the query finds no row, so a caller that depends on a record has to check for
    // that.
    qint64 firstId(const char *sql) { return db().scalar(QString::fromLatin1(sql)).toLongLong(); }

    // A draft sale of one line of a seeded goods at a price.
    Json sale(double price, qint64 status = 0, double cash = 0)
    {
        // The ids come from the first firm's database, lowest first, so that repeated calls build
        // the bill from the same goods, customer and warehouse.
        const qint64 goods = firstId("SELECT id FROM record WHERE kind = 'goods' ORDER BY id LIMIT 1");
        const qint64 customer =
            firstId("SELECT id FROM record WHERE kind = 'tp' AND json_extract(json, '$.type') = 1 ORDER BY id LIMIT 1");
        // The warehouse appears in the bill and again in its goods line; a test that moves the
        // bill to another one has to change both.
        const qint64 whse = firstId("SELECT id FROM record WHERE kind = 'warehouse' ORDER BY id LIMIT 1");
        return Json{{"type_id", 4},
                    {"status", status},
                    {"tp_id", customer},
                    {"whse_id", whse},
                    {"cash_money", cash},
                    {"goods", Json::array({Json{{"id", goods},
                                                {"name", "样品"},
                                                {"whse_id", whse},
                                                {"item_list", Json::array({Json{{"qty", 1}, {"price", price}}})}}})}};
    }

    std::unique_ptr<DemoDb> m_second;
    std::unique_ptr<DemoDb> m_trial;
};

// One request and the right it needs. The body is optional because the reading rows send none.
struct RightRow
{
    const char *name;
    Method method;
    QString path;
    Json query;
    std::optional<Json> body;
    QString missing; // what the refusal names
};

TEST_F(DemoRightsTest, EveryRightIsRefusedToTheClerkAndAllowedToTheOwner)
{
    // The bill has to be another user's for the clerk, so it is one made by user 1. firstId gives
    // 0 if there is none, hence the check.
    const qint64 ownersBill = firstId("SELECT id FROM bill WHERE maker_id = 1 ORDER BY id LIMIT 1");
    ASSERT_GT(ownersBill, 0);
    const QString firmOnly = QStringLiteral("主账号或管理员");
    // Many bodies are empty or hold only a name, because the rows ask about rights and not about a
    // successful save. The row that deletes the bill stands last, after the rows that still name
    // it.
    const std::vector<RightRow> rows = {
        {"goods save", Method::POST, "base/goods/info", Json::object(), Json{{"name", "新货"}}, "删改商品"},
        {"goods class", Method::POST, "base/goods_class/list", Json::object(), Json{{"name", "新类"}}, "删改商品"},
        {"goods batch", Method::POST, "base/goods/batch_edit_status", Json::object(), Json{{"id_list", {1}}},
         "删改商品"},
        {"template", Method::POST, "other/template/prt/list", Json::object(), Json::object(), "删改打印模板"},
        {"other's bill read", Method::GET, "bill/info", Json{{"id", ownersBill}}, std::nullopt, "查看修改他人单据"},
        {"roll back", Method::POST, "bill/rollback", Json::object(), Json{{"id", ownersBill}}, "回溯单据"},
        {"backup", Method::POST, "sys/firm/backup", Json::object(), Json::object(), firmOnly},
        {"backup list", Method::GET, "sys/firm/get_backup", Json::object(), std::nullopt, firmOnly},
        {"main account", Method::GET, "sys/login/main_code", Json::object(), std::nullopt, firmOnly},
        {"staff", Method::POST, "base/owner/list", Json::object(), Json{{"name", "新员工"}}, firmOnly},
        {"system settings", Method::POST, "other/config/system", Json::object(), Json::object(), firmOnly},
        {"initialisation", Method::POST, "sys/firm/init", Json::object(), Json::object(), firmOnly},
        {"bill settings page", Method::POST, "other/config/bill", Json::object(), Json::object(), "单据配置"},
        {"delete", Method::DELETE, "bill/info", Json::object(), Json{{"id", ownersBill}}, "删除单据"},
    };
    // Signs in and sends every row. The clerk's refusal must open with the fixed words and name
    // the missing right; for the owner it is enough that the answer is not such a refusal, as it
    // may fail on other grounds.
    const auto run = [&](const QString &account, bool refused) {
        loginAndKeep(account);
        for (const RightRow &row : rows) {
            SCOPED_TRACE(std::string(row.name) + (refused ? " as the clerk" : " as the owner"));
            const ApiAnswer<Json> a = send(row.method, row.path, row.query, row.body);
            const QString msg = a.msg.value_or(QString());
            if (refused) {
                EXPECT_FALSE(a.ok);
                EXPECT_TRUE(msg.startsWith(kRefused) && msg.contains(row.missing)) << msg.toStdString();
            } else {
                EXPECT_FALSE(msg.startsWith(kRefused)) << msg.toStdString();
            }
        }
    };
    run(kClerk, true);
    // The clerk changed nothing of the owner's bill.
    EXPECT_TRUE(db().scalar(QStringLiteral("SELECT 1 FROM bill WHERE id = ?"), {ownersBill}).isValid());
    // The owner comes second because this run may really delete the bill, which the check above
    // still needs to find.
    run(kOwner, false);
}

TEST_F(DemoRightsTest, RightsTheClerkHoldsAreRefusedOnceTakenFromTheirStaffRecord)
{
    // The first member is the key in the staff record, the last the name that the refusal gives
    // the same right.
    struct Row
    {
        const char *right;
        Method method;
        QString path;
        Json body;
        QString missing;
    };
    // Rights are withdrawn one after another and not given back, so a later row must not need one
    // taken earlier. After place_bill is gone, the bills stay drafts with status 0; after
    // receipt_bill, the last one carries no cash.
    const std::vector<Row> rows = {
        {"modify_tp", Method::POST, "base/customer/list", Json{{"name", "新客户"}}, "删改往来单位"},
        {"place_bill", Method::POST, "bill/info", sale(0, 1), "单据下单入账"},
        {"receipt_bill", Method::POST, "bill/info", sale(0, 0, 5), "单据收付款"},
        {"modify_sale_price", Method::POST, "bill/info", sale(123.45), "销售单改价"},
    };
    loginAndKeep(kClerk);
    for (const Row &row : rows) {
        SCOPED_TRACE(row.right);
        // The same request is sent before and after the withdrawal. The first answer need only be
        // free of a rights refusal, which shows that the second is refused because of the changed
        // record.
        const ApiAnswer<Json> before = send(row.method, row.path, Json::object(), row.body);
        EXPECT_FALSE(before.msg.value_or(QString()).startsWith(kRefused)) << before.msg.value_or(QString()).toStdString();
        withdraw(row.right);
        const ApiAnswer<Json> after = send(row.method, row.path, Json::object(), row.body);
        EXPECT_FALSE(after.ok);
        // The message is compared in full, for example 你没有权限：单据收付款 for the row with cash.
        EXPECT_EQ(after.msg, kRefused + QStringLiteral("：") + row.missing);
    }
}

TEST_F(DemoRightsTest, CostFiguresAreLeftOutOfTheClerksAnswers)
{
    struct Row
    {
        const char *path;
        Json query;
        // The key includes its JSON quotation marks, so that looking for "total" does not match
        // inside "stock_total".
        const char *key; // a cost member the owner gets
    };
    const std::vector<Row> rows = {
        {"base/goods/list", Json{{"page", 1}, {"page_size", 50}}, "\"stock_price\""},
        {"report/goods_pur/list", Json{{"page", 1}, {"page_size", 50}}, "\"total\""},
        {"report/stock/list", Json{{"page", 1}, {"page_size", 50}}, "\"stock_total\""},
    };
    // The owner's pass shows that the member does occur in the answer; without it, a misspelt key
    // or an empty list would look like a figure left out for the clerk.
    for (const bool owner : {true, false}) {
        loginAndKeep(owner ? kOwner : kClerk);
        for (const Row &row : rows) {
            SCOPED_TRACE(std::string(row.path) + (owner ? " as the owner" : " as the clerk"));
            const QString text = answerText(Method::GET, QString::fromLatin1(row.path), row.query);
            // The text must contain the key exactly when the owner asks. The failure message shows
            // only the first 300 characters, as a full page would bury it.
            EXPECT_EQ(text.contains(QLatin1String(row.key)), owner) << text.left(300).toStdString();
            // Beyond the row's own key, the clerk's answer is searched for a wider set of cost
            // members, whichever list it came from.
            if (!owner)
                for (const char *cost : {"\"cost_price\"", "\"profit\"", "\"bill_cost_price\"", "\"stock_price\"",
                                         "\"stock_total\""})
                    EXPECT_FALSE(text.contains(QLatin1String(cost))) << cost;
        }
    }
}

TEST_F(DemoRightsTest, OtherUsersBillsAreLeftOutOfTheClerksList)
{
    const Json query{{"page", 1}, {"page_size", 500}};
    loginAndKeep(kOwner);
    const Json all = dataValue(send(Method::GET, "bill/list", query)).value_or(Json::array());
    loginAndKeep(kClerk);
    const Json mine = dataValue(send(Method::GET, "bill/list", query)).value_or(Json::array());
    ASSERT_FALSE(all.empty());
    // The owner's list must be longer, which proves that there are other users' bills to leave
    // out; the loop then checks that the rows the clerk did get are the clerk's own.
    EXPECT_LT(mine.size(), all.size());
    for (const Json &row : mine)
        EXPECT_EQ(row.value("maker_id", Json(0)), DemoAccounts::kClerkId) << writeJsonText(row);
}

TEST_F(DemoRightsTest, ADataScopeLimitsTheClerksListsAndWrites)
{
    // The lowest and the highest warehouse id are taken, and the test needs them to differ. The
    // lower one is also the warehouse that sale() uses.
    const qint64 kept = firstId("SELECT id FROM record WHERE kind = 'warehouse' ORDER BY id LIMIT 1");
    const qint64 other = firstId("SELECT id FROM record WHERE kind = 'warehouse' ORDER BY id DESC LIMIT 1");
    ASSERT_NE(kept, other);
    Json clerk = *db().record(QStringLiteral("owner"), DemoAccounts::kClerkId);
    // The scope is kept as text in the staff record; here it names a single warehouse.
    clerk["whse_list"] = QString::number(kept).toStdString();
    db().putRecord(QStringLiteral("owner"), clerk, "name", "code");
    // A row without an id counts as 0, so it cannot be mistaken for one of the two warehouses.
    const auto ids = [](const Json &rows) {
        QList<qint64> out;
        for (const Json &row : rows)
            out << row.value("id", Json(0)).get<qint64>();
        return out;
    };
    const Json query{{"page", 1}, {"page_size", 100}};
    for (const bool owner : {true, false}) {
        SCOPED_TRACE(owner ? "the owner" : "the clerk");
        loginAndKeep(owner ? kOwner : kClerk);
        const QList<qint64> listed =
            ids(dataValue(send(Method::GET, "base/warehouse/list", query)).value_or(Json::array()));
        EXPECT_TRUE(listed.contains(kept));
        EXPECT_EQ(listed.contains(other), owner);
        // The bill and its goods line are both moved, so that no part of it still lies in the
        // clerk's scope.
        Json elsewhere = sale(0);
        elsewhere["whse_id"] = other;
        elsewhere["goods"][0]["whse_id"] = other;
        const ApiAnswer<Json> a = send(Method::POST, "bill/info", Json::object(), elsewhere);
        EXPECT_EQ(a.ok, owner) << a.msg.value_or(QString()).toStdString();
        // The refusal must be one of rights, and a draft in the permitted warehouse must still go
        // through; otherwise a clerk barred from all bills would pass the test too.
        if (!owner) {
            EXPECT_TRUE(a.msg.value_or(QString()).startsWith(kRefused));
            EXPECT_TRUE(send(Method::POST, "bill/info", Json::object(), sale(0)).ok);
        }
    }
}

TEST_F(DemoRightsTest, AFifthWrongCodeVoidsItAndCodesAreRationedAndExpire)
{
    const QString purpose = QStringLiteral("reset_password");
    ASSERT_TRUE(QCoro::waitFor(LoginModel::sendVerifyCode(kClerk, purpose)));
    // The code is read from the database, where the service keeps what it sent; the highest seq is
    // the newest.
    const QString code =
        db().scalar(QStringLiteral("SELECT code FROM sent_code WHERE account = ? ORDER BY seq DESC"), {kClerk})
            .toString();
    // The code is not known beforehand and could be 1111 itself, so the wrong one is chosen to
    // differ from it.
    const QString wrong = code == u"1111" ? QStringLiteral("2222") : QStringLiteral("1111");
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(QCoro::waitFor(LoginModel::verifySmsCode(kClerk, wrong, purpose)), -2) << i;
    // The sixth try, with the right code, finds it void; a reset is still refused.
    EXPECT_EQ(QCoro::waitFor(LoginModel::verifySmsCode(kClerk, code, purpose)), -2);
    // The void code must not have opened the way to a new password either; the sign-in with the
    // old one on the next line shows that it still holds.
    EXPECT_FALSE(QCoro::waitFor(LoginModel::resetPassword(kClerk, QStringLiteral("neu5678"))));
    EXPECT_EQ(login(kClerk, QLatin1String(DemoAccounts::kDemoPassword)).retCode, 1);

    // A new code within the minute is refused; an hour holds ten.
    EXPECT_FALSE(QCoro::waitFor(LoginModel::sendVerifyCode(kClerk, purpose)));
    // The stored time is moved back 61 seconds in place of waiting, which puts the first code just
    // outside the minute.
    db().exec(QStringLiteral("UPDATE sent_code SET sent = sent - 61"));
    EXPECT_TRUE(QCoro::waitFor(LoginModel::sendVerifyCode(kClerk, purpose)));
    // Two codes have been sent so far, and these eight bring the hour's count to ten. They are
    // dated 120 to 127 seconds back, within the hour but older than a minute.
    for (int i = 0; i < 8; ++i)
        db().exec(QStringLiteral("INSERT INTO sent_code (account, purpose, code, sent) VALUES (?, ?, '0000', ?)"),
                  {kClerk, purpose, QDateTime::currentSecsSinceEpoch() - 120 - i});
    db().exec(QStringLiteral("UPDATE sent_code SET sent = sent - 61 WHERE seq = (SELECT max(seq) FROM sent_code)"));
    EXPECT_FALSE(QCoro::waitFor(LoginModel::sendVerifyCode(kClerk, purpose)));

    // A code five minutes old has expired.
    db().exec(QStringLiteral("DELETE FROM sent_code"));
    // The table has just been emptied, so neither the minute nor the hourly count stands in the
    // way of this code.
    ASSERT_TRUE(QCoro::waitFor(LoginModel::sendVerifyCode(kOwner, purpose)));
    const QString late =
        db().scalar(QStringLiteral("SELECT code FROM sent_code WHERE account = ? ORDER BY seq DESC"), {kOwner})
            .toString();
    // The limit is 300 seconds; one second more puts the code past it.
    db().exec(QStringLiteral("UPDATE sent_code SET sent = sent - 301"));
    // An expired code answers -1, a wrong or void one -2. The right code is used here, so its age
    // is the only ground.
    EXPECT_EQ(QCoro::waitFor(LoginModel::verifySmsCode(kOwner, late, purpose)), -1);
}

TEST_F(DemoRightsTest, APasswordIsResetSignedInOnlyAsThatSameAccount)
{
    const QString fresh = QStringLiteral("neu5678");
    loginAndKeep(kClerk);
    // No code is requested in this test: being signed in is what permits a reset, and only for
    // that account. The clerk's attempt on the owner must fail, and the owner's sign-in with the
    // new password must be refused.
    EXPECT_FALSE(QCoro::waitFor(LoginModel::resetPassword(kOwner, fresh)));
    EXPECT_EQ(login(kOwner, fresh).retCode, -4);
    loginAndKeep(kClerk);
    EXPECT_TRUE(QCoro::waitFor(LoginModel::resetPassword(kClerk, fresh)));
    // The reset returning true is not enough; the new password has to open the account.
    EXPECT_EQ(login(kClerk, fresh).retCode, 1);
}

// The raw bytes of one request to the server, and the status line of what it answers. The
// server runs on this thread, so the socket is driven by its events, never by blocking waits;
// the body goes out a megabyte at a time while the server has not answered.
QByteArray statusOf(quint16 port, const QByteArray &head, const QByteArray &body)
{
    QTcpSocket socket;
    QByteArray answer;
    // Counts in whole megabytes, so it may end above the body's size. That is harmless, since
    // mid() stops at the end and the comparison then halts the sending.
    qsizetype sent = 0;
    const auto sendMore = [&] {
        // Waits until the previous piece has left the buffer, so no more than about a megabyte is
        // queued, and stops once anything has been answered. A refusal can thus arrive in the
        // middle of the body.
        if (sent < body.size() && answer.isEmpty() && socket.bytesToWrite() == 0) {
            socket.write(body.mid(sent, 1024 * 1024));
            sent += 1024 * 1024;
        }
    };
    // The handlers are connected before connectToHost, so that no signal is missed. The head's
    // bytes are usually still pending when sendMore is first called; bytesWritten then calls it
    // again.
    QObject::connect(&socket, &QTcpSocket::connected, [&] {
        socket.write(head);
        sendMore();
    });
    QObject::connect(&socket, &QTcpSocket::bytesWritten, sendMore);
    QObject::connect(&socket, &QTcpSocket::readyRead, [&] { answer += socket.readAll(); });
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    // qWaitFor runs the event loop, which lets the server on this thread work. It ends at the
    // first complete line, when the connection closes, or after 20 seconds.
    if (!QTest::qWaitFor([&] { return answer.contains("\r\n") || socket.state() == QAbstractSocket::UnconnectedState; },
                         20000))
        return "no answer";
    return answer.left(answer.indexOf("\r\n"));
}

TEST_F(DemoRightsTest, DeepAndHugeBodiesAreRefusedAndTheServiceKeepsServing)
{
    // 200000 bytes of well-formed JSON: small in size and wrong only by its 100000 nested arrays.
    const QByteArray deep = QByteArray(100000, '[') + QByteArray(100000, ']');
    // The length is a parameter, so the head announces exactly the body that follows it.
    const auto head = [](qint64 length) {
        return "POST /globle_zone/v1/sys/login/app HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
               "Content-Length: " +
               QByteArray::number(length) + "\r\n\r\n";
    };
    // Here the nesting begins only after 1000 blanks, so looking at the first bytes of a body is
    // not enough to find it.
    const QByteArray spaced = QByteArray(1000, ' ') + deep;
    for (const QByteArray &body : {deep, spaced})
        EXPECT_EQ(statusOf(server.port(), head(body.size()), body), "HTTP/1.1 400 Bad Request");
    // Thirty megabytes announced are refused while they are still coming, and so are thirty sent
    // in chunks without a length.
    const QByteArray huge(30 * 1024 * 1024, 'a');
    EXPECT_EQ(statusOf(server.port(), head(huge.size()), huge), "HTTP/1.1 413 Payload Too Large");
    const QByteArray chunkedHead = "POST /globle_zone/v1/sys/login/app HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                                   "Transfer-Encoding: chunked\r\n\r\n";
    QByteArray chunks;
    // A chunk's size is written in hexadecimal: 100000 is 1048576, the megabyte taken from huge. A
    // size that did not match would make the request malformed and not merely too large.
    for (int i = 0; i < 30; ++i)
        chunks += "100000\r\n" + huge.left(1024 * 1024) + "\r\n";
    EXPECT_EQ(statusOf(server.port(), chunkedHead, chunks + "0\r\n\r\n"), "HTTP/1.1 413 Payload Too Large");
    // An ordinary sign-in after the four refused requests shows that the server still runs and
    // answers.
    EXPECT_EQ(login(kOwner, QLatin1String(DemoAccounts::kDemoPassword)).retCode, 1);
}

TEST_F(DemoRightsTest, WhatCannotBeKeptIsRefusedAndTheListKeepsWorking)
{
    loginAndKeep(kOwner);
    // The last member says whether the service is to accept the bill.
    struct Row
    {
        const char *name;
        Json bill;
        bool kept;
    };
    Json arrayComment = sale(10);
    arrayComment["comment"] = Json::array({"a", "b"});
    Json objectQty = sale(10);
    // An object stands where a number belongs.
    objectQty["goods"][0]["item_list"][0]["qty"] = Json{{"n", 1}};
    Json hugePrice = sale(1e15);
    // A goods line shows the range of its SKU lines' prices; the SKU lines hold the prices.
    Json priceRange = sale(10);
    priceRange["goods"][0]["price"] = "9.5~12";
    Json negativeSale = sale(10);
    // The four bills that follow from this one share the quantity of -2; whether it is allowed
    // depends on the kind of bill and line.
    negativeSale["goods"][0]["item_list"][0]["qty"] = -2;
    Json negativePurchase = negativeSale;
    negativePurchase["type_id"] = 1;
    // A purchase needs a partner of type 0, where sale() picks one of type 1. Without the change
    // the bill could be refused for its partner and not for the quantity.
    negativePurchase["tp_id"] =
        firstId("SELECT id FROM record WHERE kind = 'tp' AND json_extract(json, '$.type') = 0 ORDER BY id LIMIT 1");
    Json exchangeIn = negativeSale;
    // With this state the line is goods coming back in an exchange, so the same -2 that a plain
    // sale refuses is accepted.
    exchangeIn["goods"][0]["item_list"][0]["cart_state"] = 2;
    Json adjustment = negativeSale;
    // A stock adjustment may lower the stock, so -2 is valid here. It concerns no partner, hence
    // the erased id.
    adjustment["type_id"] = 19;
    adjustment.erase("tp_id");
    const std::vector<Row> rows = {
        {"array comment", arrayComment, false},     {"object quantity", objectQty, false},
        {"price out of range", hugePrice, false},   {"negative sale line", negativeSale, false},
        {"negative purchase", negativePurchase, false}, {"exchange-in line", exchangeIn, true},
        {"stock adjustment", adjustment, true},     {"price range of a goods line", priceRange, true},
    };
    // The list is loaded after every row, because a bill that was stored but cannot be read would
    // show up there and spoil the answers for all the others.
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const ApiAnswer<Json> a = send(Method::POST, "bill/info", Json::object(), row.bill);
        EXPECT_EQ(a.ok, row.kept) << a.msg.value_or(QString()).toStdString();
        const ApiAnswer<Json> list = send(Method::GET, "bill/list", Json{{"page", 1}, {"page_size", 50}});
        EXPECT_TRUE(list.ok) << list.msg.value_or(QString()).toStdString();
    }
}

TEST_F(DemoRightsTest, AnOldOrRepeatedSignatureIsRefusedButA401DoesNotUseItUp)
{
    // The requests go straight to the service's answer function, without the client, so that the
    // test controls their signature, time and token.
    const QString token = tokenOf(DemoAccounts::kAdminId);
    const auto status = [](const StandinServer::Reply &r) { return r.status; };
    // Sent again as it was: refused.
    const StandinServer::Request once = request(QStringLiteral("GET"), QStringLiteral("sys/firm/info"), {}, {}, token);
    // The identical request is passed twice, with its timestamp and signature unchanged: the first
    // is served, the second refused as a replay.
    EXPECT_EQ(status(service().answer(once)), 200);
    EXPECT_EQ(status(service().answer(once)), 403);
    // Refused for its token, then repeated with a fresh one as the client's refresh does: the
    // signature was not used up.
    StandinServer::Request stale =
        request(QStringLiteral("GET"), QStringLiteral("sys/firm/info"), {}, {}, QStringLiteral("expired-token"));
    EXPECT_EQ(status(service().answer(stale)), 401);
    // Only the header is replaced. The query with its signature stays as it was, which is the
    // point: had the 401 recorded the signature, this would be a 403.
    stale.headers = {{QByteArrayLiteral("Authorization"), "Bearer " + token.toUtf8()}};
    EXPECT_EQ(status(service().answer(stale)), 200);
    // Signed six minutes ago.
    StandinServer::Request old;
    // Built by hand because the timestamp has to lie in the past: 6 * 60 * 1000 is 360000
    // milliseconds.
    old.method = QStringLiteral("GET");
    old.path = QStringLiteral("sys/firm/info");
    old.queryItems = {{QStringLiteral("timestamp"),
                       QString::number(QDateTime::currentMSecsSinceEpoch() - 6 * 60 * 1000)}};
    // The signature is computed over the old timestamp and appended afterwards. It is therefore
    // correct, and the age alone explains the 403.
    old.queryItems.append({QStringLiteral("sign"), SignatureCheck::expected(old, m_signKey)});
    // The query is filled from the same items once the signature is among them, so both forms of
    // it agree.
    for (const auto &[k, v] : old.queryItems)
        old.query.addQueryItem(k, v);
    old.headers = {{QByteArrayLiteral("Authorization"), "Bearer " + token.toUtf8()}};
    EXPECT_EQ(status(service().answer(old)), 403);
}

TEST_F(DemoRightsTest, ASecondFirmAndTheTrialFirmSeeNoneOfTheFirstsRecords)
{
    // The search text is the name of the customer created next, so the count is 1 where that
    // record is visible and 0 elsewhere, whatever else a firm holds.
    const Json query{{"page", 1}, {"page_size", 500}, {"q", "只在第一商户"}};
    loginAndKeep(kOwner);
    ASSERT_TRUE(send(Method::POST, "base/customer/list", Json::object(), Json{{"name", "只在第一商户"}}).ok);
    EXPECT_EQ(dataValue(send(Method::GET, "base/customer/list", query)).value_or(Json()).size(), 1u);
    // Counted before the second firm saves a bill, so that a bill landing in the wrong database
    // would show.
    const qint64 bills = db().scalar(QStringLiteral("SELECT count(*) FROM bill")).toLongLong();

    loginAndKeep(kSecondOwner);
    EXPECT_EQ(dataValue(send(Method::GET, "sys/firm/info")).value_or(Json()).value("firm_name", ""), "第二商户");
    EXPECT_EQ(dataValue(send(Method::GET, "base/customer/list", query)).value_or(Json()).size(), 0u);
    // sale() still takes its ids from the first firm's database. The bill is sent as the second
    // firm's owner, and the unchanged count below shows that it was not stored with the first.
    ASSERT_TRUE(send(Method::POST, "bill/info", Json::object(), sale(0)).ok);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM bill")).toLongLong(), bills);

    // The trial firm is entered through the demo login, without an account of its own.
    const LoginResult trial = QCoro::waitFor(LoginModel::loginDemo(1));
    ASSERT_EQ(trial.retCode, 1);
    // The session and the token are set by hand here, so that the requests below go out as the
    // trial firm and no longer as the second.
    Firm::login(*trial.data->data);
    Prefs::getInstance().putString(QStringLiteral("accessToken"), Firm::accessToken().value_or(QString()));
    EXPECT_EQ(dataValue(send(Method::GET, "base/customer/list", query)).value_or(Json()).size(), 0u);
    ASSERT_TRUE(send(Method::POST, "base/customer/list", Json::object(), Json{{"name", "只在体验商户"}}).ok);
    // The new customer is looked for in both databases directly: present in the trial firm's,
    // absent from the first firm's.
    EXPECT_TRUE(m_trial->scalar(QStringLiteral("SELECT 1 FROM record WHERE name = '只在体验商户'")).isValid());
    EXPECT_FALSE(db().scalar(QStringLiteral("SELECT 1 FROM record WHERE name = '只在体验商户'")).isValid());
}

} // namespace
