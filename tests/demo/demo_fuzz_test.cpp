// Malformed requests against every path the demo service has: each answers the API's failure
// envelope (or an ordinary answer) and none changes the database.
#include "demo_accounts_fixture.h"

#include <QElapsedTimer>

#include <random>

namespace {

// In memory: thousands of requests, each its own transaction, would wait on the disk.
class DemoFuzzTest : public DemoAccountsFixture
{
protected:
    QString dbFile() const override { return QStringLiteral(":memory:"); }
};

// Members the paths read, each with values of a type it is not.
const QList<std::pair<const char *, QList<Json>>> &wrongMembers()
{
    static const QList<std::pair<const char *, QList<Json>>> list{
        {"id", {"x", Json::array(), 1.5, -1, 99999999}},
        {"code", {1, Json::object(), true}},
        {"password", {Json::array(), 7, "not enciphered"}},
        {"sms_code", {1234, Json::array()}},
        {"info", {7, "!!!", Json::object()}},
        {"token", {5, Json::array()}},
        {"refresh_token", {Json::object(), 9, "unknown"}},
        {"trade_id", {"one", 1.5, Json::array(), 99}},
        {"module_id", {"a", 1.5, 99999}},
        {"module_id_list", {"a", Json::array({"x"}), 3, Json::array({99999})}},
        {"often", {"yes", 1}},
        {"id_list", {Json::object(), Json::array({1.5}), Json::array({99999})}},
        {"name", {Json::array(), 3}},
        {"type_id", {"x", -4, 1000}},
        {"rows", {"x", 3, Json::array({1})}},
        {"tp_id", {"x", -1, 99999999}},
        {"whse_id", {"x", -1, 99999999}},
        {"goods_id", {"x", -1, 99999999}},
        {"status", {"x", -1, 99}},
    };
    return list;
}

const QList<QPair<QString, QString>> &badQueries()
{
    static const QList<QPair<QString, QString>> list{
        {"page", "-1"},
        {"page", "0"},
        {"page", "abc"},
        {"page", "99999999999999999999"},
        {"page_size", "-5"},
        {"page_size", "0"},
        {"page_size", "100000"},
        {"page_size", "1e3"},
        {"id", "abc"},
        {"id", "-1"},
        {"id", "99999999"},
        {"id", "1;DROP TABLE account"},
        {"type_id", "x"},
        {"default_unit_id", "x"},
        {"default_unit_id", "99999"},
        {"default_class_id", "-3"},
        {"default_cust_id", "1.5"},
        {"default_whse_id", "99999"},
        {"default_owner_id", "x"},
        {"tel", "not a number"},
        {"email", "no-at-sign"},
        {"type", ""},
        {"code", "'"},
        {"user_code", "13800000001"},
        {"sms_code", "0000"},
        {"trade_id", "x"},
        {"field_type", "%00"},
    };
    return list;
}

QByteArray nested(int depth)
{
    return QByteArray(depth, '[') + QByteArray(depth, ']');
}

QList<QByteArray> brokenBodies()
{
    return {"{",
            "}",
            "[]",
            "\"text\"",
            "123",
            "null",
            "true",
            "{\"a\":}",
            "{\"a\":1,}",
            "\xff\xfe\x00",
            nested(5000),
            "{\"a\":" + nested(5000) + "}",
            "[" + QByteArray(256 * 1024, '1') + "]",
            "{\"name\":\"" + QByteArray(256 * 1024, 'x') + "\"}"};
}

std::string describe(const StandinServer::Request &r)
{
    QStringList q;
    for (const auto &[k, v] : r.queryItems)
        if (k != u"sign" && k != u"timestamp")
            q << k + u'=' + v.left(20);
    return (r.method + u' ' + r.path + u'?' + q.join(u'&') + u' ' + QString::fromUtf8(r.body.left(60))).toStdString();
}

// An answer to a malformed request: an envelope whose code says no success, or an ordinary
// answer of a path that reads nothing of what was sent wrongly.
void expectEnvelope(const StandinServer::Reply &reply, const StandinServer::Request &r)
{
    const Json answer = Json::parse(reply.body.constData(), reply.body.constData() + reply.body.size(), nullptr, false);
    ASSERT_TRUE(answer.is_object()) << describe(r);
    ASSERT_TRUE(answer.contains("retCode") && answer["retCode"].is_number_integer()) << describe(r);
    ASSERT_TRUE(answer.contains("msg") && answer["msg"].is_string()) << describe(r);
    EXPECT_LE(answer["retCode"].get<qint64>(), 0) << describe(r);
    if (answer["retCode"].get<qint64>() < 0)
        EXPECT_FALSE(answer["msg"].get<std::string>().empty()) << describe(r);
    if (reply.status != 200)
        EXPECT_LT(answer["retCode"].get<qint64>(), 0) << describe(r);
}

TEST_F(DemoFuzzTest, MalformedRequestsToEveryPathAnswerAnEnvelopeAndChangeNothing)
{
    QElapsedTimer watch;
    watch.start();
    const QString token = tokenOf(DemoAccounts::kAdminId);
    const QString before = dumpTables(db());
    const QStringList paths = service().paths();
    ASSERT_GT(paths.size(), 20);
    std::mt19937 random(20261218);
    int sent = 0;

    for (const QString &key : paths) {
        const QString method = key.section(u' ', 0, 0);
        const QString path = key.section(u' ', 1);
        SCOPED_TRACE(key.toStdString());
        const auto send = [&](const StandinServer::Request &r) {
            ++sent;
            expectEnvelope(service().answer(r), r);
        };

        // The signature and the token.
        send(request(method, path, {}, "{}", token, false));
        send(request(method, path, {{QStringLiteral("sign"), QStringLiteral("0000")}}, "{}", token, false));
        StandinServer::Request tampered = request(method, path, {{QStringLiteral("id"), QStringLiteral("1")}}, "{}");
        tampered.queryItems[0].second = QStringLiteral("2");
        tampered.query.removeAllQueryItems(QStringLiteral("id"));
        tampered.query.addQueryItem(QStringLiteral("id"), QStringLiteral("2"));
        send(tampered);
        send(request(method, path, {}, "{}", QStringLiteral("no-such-token")));

        // Bodies that are no JSON object, and members of the wrong types, one at a time and mixed
        // at random; the client sends no body with a GET.
        if (method != u"GET") {
            for (const QByteArray &body : brokenBodies())
                send(request(method, path, {}, body, token));
            for (const auto &[member, values] : wrongMembers())
                for (const Json &value : values)
                    send(request(method, path, {}, QByteArray::fromStdString(Json{{member, value}}.dump()), token));
            for (int round = 0; round < 8; ++round) {
                Json body = Json::object();
                const int members = 1 + int(random() % 4);
                for (int m = 0; m < members; ++m) {
                    const auto &[member, values] = wrongMembers()[int(random() % wrongMembers().size())];
                    body[member] = values[int(random() % values.size())];
                }
                send(request(method, path, {}, QByteArray::fromStdString(body.dump()), token));
            }
        }
        // Bad values in the query, one at a time and mixed at random.
        for (const auto &item : badQueries())
            send(request(method, path, {item}, {}, token));
        for (int round = 0; round < 8; ++round) {
            QList<QPair<QString, QString>> query;
            const int items = 1 + int(random() % 4);
            for (int i = 0; i < items; ++i)
                query << badQueries()[int(random() % badQueries().size())];
            send(request(method, path, query, "{}", token));
        }
        if (HasFatalFailure())
            return;
    }
    EXPECT_EQ(dumpTables(db()), before);
    EXPECT_GT(sent, paths.size() * 35);
    // Kept short enough to run with every build.
    EXPECT_LT(watch.elapsed(), 10000);
}

} // namespace
