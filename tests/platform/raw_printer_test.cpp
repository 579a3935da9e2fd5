/*
 * Sends label documents through RawPrinter::sendAll() to an IPP printer on the loopback address
 * and compares what it spooled with what was sent. The fixture starts that printer before each
 * test and clears the installed backend afterwards. One test installs a backend that misdirects a
 * single job, to see that the documents behind it are held back.
 */
#include "platform/print_service.h"

#include "support/eventually.h"
#include "support/label_printer_support.h"

#include <gtest/gtest.h>


#include <qcoro/qcorotask.h>

#include <atomic>

namespace {

// Each test gets its own printer; without the tools the tests skip.
class IppPrinterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A skip or a failed ASSERT in SetUp keeps the test body from running, so the tests can
        // count on a started printer.
        if (const QString missing = LoopbackIppPrinter::missingTools(); !missing.isEmpty())
            GTEST_SKIP() << missing.toStdString();
        const QString failed = m_printer.start();
        ASSERT_TRUE(failed.isEmpty()) << failed.toStdString();
    }

    // An installed backend is a local of the test body and is already gone here, so its pointer
    // must be cleared before another test sends.
    void TearDown() override { RawPrinter::install(nullptr); }

    QString address() const { return m_printer.address(); }
    QList<QByteArray> spooled() const { return m_printer.spooled(); }
    static quint16 freePort() { return LoopbackIppPrinter::freePort(); }

    static Result<void> sendAll(const QString &printer, const QList<QByteArray> &documents)
    {
        return QCoro::waitFor(RawPrinter::sendAll(printer, documents));
    }

    LoopbackIppPrinter m_printer;
};

// The second document holds a zero byte and 0xFF. Its length of 4 is given because the zero would
// otherwise end the literal.
const QList<QByteArray> kDocuments{
    QByteArray("SIZE 40 mm,30 mm\r\nCLS\r\n"),
    QByteArray("BITMAP 0,0,2,1,0,") + QByteArray("\x00\xFF\r\n", 4),
    QByteArray("PRINT 2,1\r\nCLS\r\n"),
};

TEST_F(IppPrinterTest, EachDocumentArrivesAsItsOwnJobInOrderByteForByte)
{
    const Result<void> sent = sendAll(address(), kDocuments);
    ASSERT_TRUE(sent.ok()) << sent.error().message.toStdString();
    // The spool is polled, as a job may show up there a little after the send has been answered.
    EXPECT_EVENTUALLY_EQ(spooled(), kDocuments);
}

// Passes the documents to the real backend, but sends the second to a printer that is not there.
class SecondGoesAstray : public RawPrinter
{
public:
    explicit SecondGoesAstray(QString astray) : m_astray(std::move(astray)) {}
    Result<void> sendJob(const QString &printer, const QByteArray &document) override
    {
        // Counting before sending makes the first call 1, so just the second job goes to m_astray.
        // The system backend is called directly, because the installed one is this object.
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
    // Three documents but two calls: the third was never tried, and the first stays printed.
    EXPECT_EQ(backend.calls.load(), 2);
    EXPECT_EVENTUALLY_EQ(spooled().size(), 1);
    EXPECT_EQ(spooled(), QList<QByteArray>{kDocuments.first()});
}

// Needs no loopback printer, so it runs without the tools as well.
TEST(RawPrinter, AQueueThatDoesNotExistIsAnError)
{
    EXPECT_FALSE(
        QCoro::waitFor(RawPrinter::sendAll(QStringLiteral("no-such-label-queue"), {QByteArray("CLS\r\n")})).ok());
}

} // namespace
