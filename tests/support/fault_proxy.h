#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>

#include <memory>
#include <vector>

// An HTTP proxy on 127.0.0.1 in front of a server on another loopback port, for tests of what the
// program does when the network fails at the worst moment. It forwards every request as it came
// and every answer as it went, on one upstream connection per client connection, and counts the
// requests that reached it. A fault armed for a method and path applies to the next such request
// only:
//   DropAnswer   the request is forwarded, and once the server's whole answer is in, the client's
//                connection is closed without it (the server has done the work);
//   Answer502    the request is forwarded, and the server's answer is replaced by a 502 from
//                the proxy;
//   HoldAnswer   the request is forwarded, and the answer waits for releaseHeld();
//   HoldRequest  the request waits for releaseHeld() before it is forwarded (the server has not
//                seen it);
//   Delay        the answer goes after delayMs.
class FaultProxy : public QObject
{
    Q_OBJECT
public:
    enum class Fault
    {
        DropAnswer,
        Answer502,
        HoldAnswer,
        HoldRequest,
        Delay,
    };

    explicit FaultProxy(quint16 upstreamPort, QObject *parent = nullptr);
    ~FaultProxy() override;

    bool start();
    quint16 port() const { return m_server.serverPort(); }
    // "http://127.0.0.1:PORT/" + prefix.
    QString root(const QString &prefix = QString()) const;

    // The next request of the method whose path ends in "/" + path (the part below the API root,
    // such as "bill/info") meets the fault; arming again queues another.
    void arm(Fault fault, const QByteArray &method, const QByteArray &path, int delayMs = 0);
    // The requests of the method and path that reached the proxy.
    int count(const QByteArray &method, const QByteArray &path) const;
    // Sends held answers and forwards held requests; how many there were.
    int releaseHeld();
    int heldCount() const;

Q_SIGNALS:
    // A request or answer is being held.
    void held();

private:
    struct Link;
    struct Armed
    {
        Fault fault;
        QByteArray method;
        QByteArray path;
        int delayMs = 0;
    };
    void accept();
    void fromClient(Link &link);
    void fromServer(Link &link);
    void forward(Link &link, const QByteArray &request);
    void answer(Link &link, const QByteArray &bytes);
    void close(Link &link);

    QTcpServer m_server;
    quint16 m_upstream;
    QList<Armed> m_armed;
    QList<std::pair<QByteArray, QByteArray>> m_seen; // method and path of every request
    std::vector<std::unique_ptr<Link>> m_links;
};
