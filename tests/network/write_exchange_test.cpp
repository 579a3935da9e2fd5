#include "network/http_fixture.h"
#include "support/fault_proxy.h"
#include "support/stalled_listener.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <functional>

namespace {

// What a request that changes data came back with when the network failed on its way.
struct WriteFaultCase
{
    const char *name;
    Method method;
    std::function<void(FaultProxy &, StandinServer &)> arrange;
    std::optional<qint64> code; // the answer's code; none for a refusal without one
    bool outcomeUnknown;
    std::optional<int> reached; // how many times the server saw it; none: not asked
};

void PrintTo(const WriteFaultCase &c, std::ostream *os)
{
    *os << c.name;
}

class WriteFaultTest : public HttpFixture, public ::testing::WithParamInterface<WriteFaultCase>
{
};

// A write is never sent twice by the transport (Qt's HTTP/1 channel sends any request again when
// its connection closes before the answer); what came back tells whether it may have been carried
// out. A read is the manager's, which may ask again: no harm done.
TEST_P(WriteFaultTest, IsSentOnceAndSaysWhetherItMayHaveBeenCarriedOut)
{
    const WriteFaultCase &c = GetParam();
    http().setStandardTimeoutMs(300);
    FaultProxy proxy(server.port());
    ASSERT_TRUE(proxy.start());
    http().setBaseUrl(proxy.root(QStringLiteral("globle_zone/v1/")));
    server.onJson("*", "bill/info", ok(Json{{"id", 1}}));
    c.arrange(proxy, server);

    const ApiAnswer<Json> answer = QCoro::waitFor(apiRequest<Json>(c.method, QStringLiteral("bill/info"), Json::object(),
                                                                   c.method == Method::GET ? std::nullopt
                                                                                           : std::optional<Json>(Json{{"n", 1}}),
                                                                   {.failure = FailureShown::ByCaller}));
    EXPECT_FALSE(answer.ok);
    EXPECT_EQ(answer.code, c.code);
    EXPECT_EQ(answer.outcomeUnknown, c.outcomeUnknown);
    if (c.reached) {
        EXPECT_EQ(server.requestsTo(QStringLiteral("bill/info")).size(), *c.reached);
        EXPECT_EQ(proxy.count(methodVerb(c.method), "bill/info"), *c.reached);
    }
}

void dropAnswer(FaultProxy &proxy, const QByteArray &method)
{
    proxy.arm(FaultProxy::Fault::DropAnswer, method, "bill/info");
}

INSTANTIATE_TEST_SUITE_P(
    Table, WriteFaultTest,
    ::testing::Values(
        WriteFaultCase{"PostDroppedAfterTheAnswer", Method::POST,
                       [](FaultProxy &p, StandinServer &) { dropAnswer(p, "POST"); }, -1003, true, 1},
        WriteFaultCase{"PutDroppedAfterTheAnswer", Method::PUT,
                       [](FaultProxy &p, StandinServer &) { dropAnswer(p, "PUT"); }, -1003, true, 1},
        WriteFaultCase{"DeleteDroppedAfterTheAnswer", Method::DELETE,
                       [](FaultProxy &p, StandinServer &) { dropAnswer(p, "DELETE"); }, -1003, true, 1},
        WriteFaultCase{"PostAnswered502AfterTheServer", Method::POST,
                       [](FaultProxy &p, StandinServer &) { p.arm(FaultProxy::Fault::Answer502, "POST", "bill/info"); },
                       std::nullopt, true, 1},
        WriteFaultCase{"PostNeverAnswered", Method::POST,
                       [](FaultProxy &, StandinServer &s) {
                           s.on("POST", "bill/info", [](const StandinServer::Request &) {
                               StandinServer::Reply r;
                               r.never = true;
                               return r;
                           });
                       },
                       -1006, true, 1},
        // The server's own code says how it ended, whatever the status.
        WriteFaultCase{"Post500WithTheServersCode", Method::POST,
                       [](FaultProxy &, StandinServer &s) {
                           s.on("POST", "bill/info", [](const StandinServer::Request &) {
                               return StandinServer::Reply::json(Json{{"retCode", -5}, {"msg", "内部"}}, 500);
                           });
                       },
                       -5, false, 1},
        // Held back before the server saw it, then the proxy is gone: not sent at all.
        WriteFaultCase{"PostToAClosedPort", Method::POST,
                       [](FaultProxy &, StandinServer &) {
                           HttpUtils::instance().setBaseUrl(
                               QStringLiteral("http://127.0.0.1:%1/globle_zone/v1/").arg(closedLoopbackPort()));
                       },
                       -1003, false, 0},
        WriteFaultCase{"GetAnswered502IsARead", Method::GET,
                       [](FaultProxy &p, StandinServer &) { p.arm(FaultProxy::Fault::Answer502, "GET", "bill/info"); },
                       std::nullopt, false, std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

// A server that answers each request with bytes of its own making, for the framings an HTTP/1.1
// answer may come in. It keeps what it was sent.
class RawServer : public QObject
{
public:
    struct Seen
    {
        QByteArray method;
        QByteArray target;
        QByteArray body;
    };

    explicit RawServer(QList<QByteArray> answers) : m_answers(std::move(answers))
    {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = m_server.nextPendingConnection())
                connect(s, &QTcpSocket::readyRead, this, [this, s] { read(s); });
        });
    }
    bool start() { return m_server.listen(QHostAddress::LocalHost); }
    QString root() const { return QStringLiteral("http://127.0.0.1:%1/globle_zone/v1/").arg(m_server.serverPort()); }
    QList<Seen> seen;

private:
    void read(QTcpSocket *s)
    {
        m_buffer[s] += s->readAll();
        QByteArray &buf = m_buffer[s];
        const qsizetype end = buf.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        qsizetype length = 0;
        for (const QByteArray &line : buf.left(end).split('\n'))
            if (line.toLower().startsWith("content-length:"))
                length = line.mid(15).trimmed().toLongLong();
        if (buf.size() < end + 4 + length)
            return;
        const QList<QByteArray> first = buf.left(buf.indexOf("\r\n")).split(' ');
        seen.append({first.value(0), first.value(1), buf.mid(end + 4, length)});
        buf.clear();
        const QByteArray answer = m_answers.isEmpty() ? QByteArray("HTTP/1.1 500 x\r\nContent-Length: 0\r\n\r\n")
                                                      : m_answers.takeFirst();
        s->write(answer);
        // An answer without a length ends with the connection.
        s->disconnectFromHost();
    }

    QTcpServer m_server;
    QList<QByteArray> m_answers;
    QHash<QTcpSocket *, QByteArray> m_buffer;
};

const QByteArray kOk = R"({"retCode":0,"data":{"n":7}})";

struct FramingCase
{
    const char *name;
    QList<QByteArray> answers;
    QList<QByteArray> methods; // of the requests the server saw, in order
};

void PrintTo(const FramingCase &c, std::ostream *os)
{
    *os << c.name;
}

class WriteFramingTest : public HttpFixture, public ::testing::WithParamInterface<FramingCase>
{
};

TEST_P(WriteFramingTest, TheAnswerIsReadWhateverItsFraming)
{
    server.setGate({});
    RawServer raw(GetParam().answers);
    ASSERT_TRUE(raw.start());
    http().setBaseUrl(raw.root());
    const Outcome o = call(Method::POST, "bill/info", Json::object(), Json{{"n", 1}});
    ASSERT_TRUE(o.success) << (o.msg ? o.msg->toStdString() : std::string());
    EXPECT_EQ((*o.data)["data"]["n"], 7);
    QList<QByteArray> methods;
    for (const RawServer::Seen &s : raw.seen)
        methods << s.method;
    EXPECT_EQ(methods, GetParam().methods);
    for (const RawServer::Seen &s : raw.seen)
        EXPECT_EQ(s.body, s.method == "POST" ? QByteArray(R"({"n":1})") : QByteArray()) << s.target.toStdString();
}

QByteArray withLength(const char *head, const QByteArray &body)
{
    return QByteArray(head) + "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

INSTANTIATE_TEST_SUITE_P(
    Table, WriteFramingTest,
    ::testing::Values(
        FramingCase{"Length", {withLength("HTTP/1.1 200 OK", kOk)}, {"POST"}},
        FramingCase{"Chunked",
                    {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\n" + kOk.left(5) + "\r\n" +
                     QByteArray::number(kOk.size() - 5, 16) + ";ext=1\r\n" + kOk.mid(5) + "\r\n0\r\nX-T: 1\r\n\r\n"},
                    {"POST"}},
        FramingCase{"UntilTheConnectionCloses", {"HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n\r\n" + kOk},
                    {"POST"}},
        FramingCase{"AfterAnInterimAnswer", {"HTTP/1.1 100 Continue\r\n\r\n" + withLength("HTTP/1.1 200 OK", kOk)},
                    {"POST"}},
        // The server did not take it there and names where it is taken: within the origin only,
        // the same method and body, or a GET after 303.
        FramingCase{"TemporaryRedirectWithinTheOrigin",
                    {"HTTP/1.1 307 Moved\r\nLocation: /globle_zone/v1/bill/moved\r\nContent-Length: 0\r\n\r\n",
                     withLength("HTTP/1.1 200 OK", kOk)},
                    {"POST", "POST"}},
        FramingCase{"SeeOtherWithinTheOrigin",
                    {"HTTP/1.1 303 See Other\r\nLocation: /globle_zone/v1/bill/done\r\nContent-Length: 0\r\n\r\n",
                     withLength("HTTP/1.1 200 OK", kOk)},
                    {"POST", "GET"}}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
