#include "network/http_fixture.h"

#include "entity/base/unit_entity.h"
#include "entity/other/firm_entity.h"

#include <QTcpServer>
#include <QTcpSocket>

#include <functional>
#include <memory>

namespace {

// A server on 127.0.0.1 that answers every request with the given bytes and closes the
// connection: with a head that promises more than follows, an answer cut short on the way.
class ClosingServer
{
public:
    explicit ClosingServer(QByteArray reply) : m_reply(std::move(reply))
    {
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                auto request = std::make_shared<QByteArray>();
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, request] {
                    request->append(socket->readAll());
                    if (!request->contains("\r\n\r\n"))
                        return;
                    socket->write(m_reply);
                    socket->disconnectFromHost();
                });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        m_server.listen(QHostAddress::LocalHost);
    }
    QString root() const { return QStringLiteral("http://127.0.0.1:%1/globle_zone/v1/").arg(m_server.serverPort()); }

private:
    QTcpServer m_server;
    QByteArray m_reply;
};

struct Verdict
{
    bool ok = false;
    std::optional<qint64> code;
    std::optional<QString> msg;
};

// The path "answer" asked as T.
template <class T> Verdict ask()
{
    const ApiAnswer<T> a = QCoro::waitFor(apiRequest<T>(Method::GET, QStringLiteral("answer")));
    return {a.ok, a.code, a.msg};
}

struct UnreadableCase
{
    const char *name;
    std::function<Verdict()> request; // asks "answer" as its record
    QByteArray reply;                 // the whole HTTP answer when cut is set, else the body
    bool cut;                         // sent by the closing server, head and all
    qint64 code;
    const char *toast;
    const char *logged; // the reader's or the client's own text, in the log only
};

void PrintTo(const UnreadableCase &c, std::ostream *os)
{
    *os << c.name;
}

class UnreadableAnswer : public HttpFixture, public ::testing::WithParamInterface<UnreadableCase>
{
};

TEST_P(UnreadableAnswer, FailsWithTheErrorTablesMessageAndLogsWhy)
{
    const UnreadableCase &c = GetParam();
    std::unique_ptr<ClosingServer> closing;
    if (c.cut) {
        closing = std::make_unique<ClosingServer>(c.reply);
        http().setBaseUrl(closing->root());
    } else {
        const QByteArray body = c.reply;
        server.on("GET", "answer", [body](const auto &) { return StandinServer::Reply::raw(body, 200, "application/json"); });
    }
    ConsoleCapture console;
    const Verdict v = c.request();
    EXPECT_FALSE(v.ok);
    EXPECT_EQ(v.code, c.code);
    EXPECT_EQ(v.msg, QString::fromUtf8(c.toast));
    // The client shows it as it shows a failure of the way; the user never reads a parser's text.
    EXPECT_EQ(events, QStringList{QStringLiteral("toast:%1:5000").arg(QString::fromUtf8(c.toast))});
    EXPECT_TRUE(console.text().contains(QString::fromUtf8(c.logged))) << console.text().toStdString();
}

const QByteArray kFirmHead = R"({"retCode":0,"msg":"ok","data":{"code":"13800000001","shop_id":1,"trade_id":2,)";

INSTANTIATE_TEST_SUITE_P(
    Client, UnreadableAnswer,
    ::testing::Values(
        UnreadableCase{"ObjectWhereATextBelongs", ask<FirmEntity>, kFirmHead + R"("firm_name":{"s":"演示商户"}}})", false,
                       -1001, "数据解析错误！", R"("firm_name" of FirmData: expected a text, got object)"},
        UnreadableCase{"ListWhereANumberBelongs", ask<FirmEntity>, kFirmHead + R"("owner_id":[7]}})", false, -1001,
                       "数据解析错误！", R"("owner_id" of FirmData: expected a number, got array)"},
        UnreadableCase{"ObjectWhereABooleanBelongsInAListElement", ask<UnitEntity>,
                       R"({"retCode":0,"data":[{"id":1,"default_spec_id":1,"unit_type":0,"sys":{"v":true}}]})", false,
                       -1001, "数据解析错误！", R"("sys" of UnitData: expected a boolean, got object)"},
        UnreadableCase{"NullRequiredField", ask<UnitEntity>,
                       R"({"retCode":0,"data":[{"id":null,"default_spec_id":1,"unit_type":0}]})", false, -1001,
                       "数据解析错误！", R"("id" of UnitData: a required value is null)"},
        UnreadableCase{"NullRequiredFieldOfANestedRecord", ask<FirmEntity>, kFirmHead + R"("view_cost_price":null}})",
                       false, -1001, "数据解析错误！", R"("view_cost_price" of FirmData: a required value is null)"},
        UnreadableCase{"TruncatedJson", ask<UnitEntity>, R"({"retCode":0,"data":[{"id":1,"default_spec_id":1,)", false,
                       -1001, "数据解析错误！", "answer not readable"},
        UnreadableCase{"FewerBytesThanItsContentLength", ask<UnitEntity>,
                       "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 400\r\n\r\n"
                       R"({"retCode":0,"data":[{"id":1,"default_spec_id":1,"unit_type":0}]})",
                       true, -1003, "服务器维护或网络不通，请稍后重试！", "failed:"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(HttpFixture, AnAnswerCutShortIsNeverReadAsTheShortBody)
{
    // The short body is itself complete JSON: only the broken connection tells it is not all.
    ClosingServer closing("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 90\r\n\r\n"
                          R"({"retCode":0,"data":[]})");
    http().setBaseUrl(closing.root());
    const ApiAnswer<UnitEntity> a = QCoro::waitFor(
        apiRequest<UnitEntity>(Method::GET, QStringLiteral("answer"), Json::object(), std::nullopt,
                               {.failure = FailureShown::ByCaller}));
    EXPECT_FALSE(a.ok);
    EXPECT_EQ(a.code, -1003);
    EXPECT_FALSE(a.data);
}

TEST_F(HttpFixture, ARefusalWithUnreadableDataKeepsItsCodeAndMessage)
{
    server.onJson("GET", "answer", Json{{"retCode", -1}, {"msg", "参数错误：comment"}, {"data", {{"code", Json::array({1})}}}});
    const Verdict v = ask<FirmEntity>();
    EXPECT_FALSE(v.ok);
    EXPECT_EQ(v.code, -1);
    EXPECT_EQ(v.msg, QString::fromUtf8("参数错误：comment"));
    EXPECT_EQ(events, QStringList{QString::fromUtf8("toast:参数错误：comment:8000")});
}

TEST_F(HttpFixture, CoercedValuesAndAbsentRecordsStillRead)
{
    // Texts, numbers and booleans convert into each other as before, and a value that is no
    // object where a record is wanted leaves the record out: neither is a broken record.
    server.onJson("GET", "answer",
                  Json{{"retCode", 0},
                       {"data",
                        {{"code", 13800000001LL}, {"shop_id", "1"}, {"trade_id", 2.0}, {"admin", "0"}, {"token", ""}}}});
    const ApiAnswer<FirmEntity> a = QCoro::waitFor(apiRequest<FirmEntity>(Method::GET, QStringLiteral("answer")));
    ASSERT_TRUE(a.ok);
    const std::optional<FirmData> d = dataRecord(a);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->code.get(), QStringLiteral("13800000001"));
    EXPECT_EQ(d->shopId.get(), 1);
    EXPECT_EQ(d->tradeId.get(), 2);
    EXPECT_FALSE(d->admin);
    EXPECT_FALSE(d->token);
    EXPECT_TRUE(events.isEmpty());
}

} // namespace
