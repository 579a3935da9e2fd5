#include "platform/print_service.h"

#include "support/eventually.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <qcoro/qcorotask.h>

#include <atomic>

namespace {

QString findTool(const QString &name)
{
    const QString found = QStandardPaths::findExecutable(name);
    if (!found.isEmpty())
        return found;
    return QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
}

quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// An IPP printer on 127.0.0.1 that keeps every document it takes in its spool folder. It wants a
// D-Bus system bus for its service announcements; a private bus stands in for it.
class IppPrinterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString printer = findTool(QStringLiteral("ippeveprinter"));
        const QString bus = findTool(QStringLiteral("dbus-daemon"));
        if (printer.isEmpty() || bus.isEmpty())
            GTEST_SKIP() << "ippeveprinter (cups-ipp-utils) or dbus-daemon is not installed";
        ASSERT_TRUE(m_spool.isValid());

        m_bus.start(bus,
                    {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        ASSERT_TRUE(m_bus.waitForStarted());
        QByteArray address;
        while (!address.contains('\n') && m_bus.waitForReadyRead(10000))
            address += m_bus.readAllStandardOutput();
        ASSERT_TRUE(address.contains('\n')) << "the private bus gave no address";

        m_port = freePort();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), QString::fromUtf8(address.trimmed()));
        m_printer.setProcessEnvironment(env);
        m_printer.setStandardOutputFile(QProcess::nullDevice());
        m_printer.setStandardErrorFile(m_log.filePath(QStringLiteral("printer.log")));
        m_printer.start(printer,
                        {QStringLiteral("-r"), QStringLiteral("off"), QStringLiteral("-n"), QStringLiteral("localhost"),
                         QStringLiteral("-p"), QString::number(m_port), QStringLiteral("-k"), QStringLiteral("-d"),
                         m_spool.path(),
                         // each job done at once, rather than after a pretended print time
                         QStringLiteral("-c"), QStringLiteral("/bin/true"), QStringLiteral("-f"),
                         QStringLiteral("application/vnd.cups-raw,application/octet-stream"), QStringLiteral("label")});
        ASSERT_TRUE(m_printer.waitForStarted());
        EXPECT_EVENTUALLY(listening());
        if (!listening()) {
            QFile log(m_log.filePath(QStringLiteral("printer.log")));
            log.open(QIODevice::ReadOnly);
            FAIL() << "the IPP printer did not start: " << log.readAll().toStdString();
        }
    }

    void TearDown() override
    {
        RawPrinter::install(nullptr);
        for (QProcess *process : {&m_printer, &m_bus}) {
            if (process->state() == QProcess::NotRunning)
                continue;
            process->kill();
            process->waitForFinished();
        }
    }

    bool listening() const
    {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, m_port);
        return socket.waitForConnected(200);
    }

    QString address() const { return QStringLiteral("ipp://127.0.0.1:%1/ipp/print").arg(m_port); }

    // The kept documents in the order of their job ids (the ".prn" files are the print command's
    // output).
    QList<QByteArray> spooled() const
    {
        QMap<int, QByteArray> byJob;
        QDirIterator it(m_spool.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (file.fileName().endsWith(QLatin1String(".prn")))
                continue;
            if (file.open(QIODevice::ReadOnly))
                byJob.insert(it.fileName().section(QLatin1Char('-'), 0, 0).toInt(), file.readAll());
        }
        return byJob.values();
    }

    static Result<void> sendAll(const QString &printer, const QList<QByteArray> &documents)
    {
        return QCoro::waitFor(RawPrinter::sendAll(printer, documents));
    }

    QTemporaryDir m_spool;
    QTemporaryDir m_log;
    QProcess m_bus;
    QProcess m_printer;
    quint16 m_port = 0;
};

const QList<QByteArray> kDocuments{
    QByteArray("SIZE 40 mm,30 mm\r\nCLS\r\n"),
    QByteArray("BITMAP 0,0,2,1,0,") + QByteArray("\x00\xFF\r\n", 4),
    QByteArray("PRINT 2,1\r\nCLS\r\n"),
};

TEST_F(IppPrinterTest, EachDocumentArrivesAsItsOwnJobInOrderByteForByte)
{
    const Result<void> sent = sendAll(address(), kDocuments);
    ASSERT_TRUE(sent.ok()) << sent.error().message.toStdString();
    EXPECT_EVENTUALLY_EQ(spooled(), kDocuments);
}

// Passes the documents to the real backend, but sends the second to a printer that is not there.
class SecondGoesAstray : public RawPrinter
{
public:
    explicit SecondGoesAstray(QString astray) : m_astray(std::move(astray)) {}
    Result<void> sendJob(const QString &printer, const QByteArray &document) override
    {
        const int n = ++calls;
        return systemRawPrinter().sendJob(n == 2 ? m_astray : printer, document);
    }
    std::atomic<int> calls = 0;

private:
    QString m_astray;
};

TEST_F(IppPrinterTest, ADocumentNotSentStopsTheRest)
{
    SecondGoesAstray backend(QStringLiteral("ipp://127.0.0.1:%1/ipp/print").arg(freePort()));
    RawPrinter::install(&backend);
    const Result<void> sent = sendAll(address(), kDocuments);
    EXPECT_FALSE(sent.ok());
    EXPECT_EQ(backend.calls.load(), 2);
    EXPECT_EVENTUALLY_EQ(spooled().size(), 1);
    EXPECT_EQ(spooled(), QList<QByteArray>{kDocuments.first()});
}

TEST(RawPrinter, AQueueThatDoesNotExistIsAnError)
{
    EXPECT_FALSE(
        QCoro::waitFor(RawPrinter::sendAll(QStringLiteral("no-such-label-queue"), {QByteArray("CLS\r\n")})).ok());
}

} // namespace
