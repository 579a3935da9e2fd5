/*
 * Gives label tests two places to print to and a way to check what arrived. The loopback printer
 * runs a private bus and then an IPP printer as child processes, and its documents are read back
 * from the spool folder; the recording printer just keeps jobs in memory under a lock. readLabel
 * turns the raw commands of one label back into pixels and a copy count. Call missingTools before
 * start, and start before address or spooled, since the port is chosen there.
 */
#include "support/label_printer_support.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QMutexLocker>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

namespace {
// System daemons often live in the sbin folders, which an ordinary user's PATH may leave out. The
// result is empty when the tool is in neither place.
QString findTool(const QString &name)
{
    const QString found = QStandardPaths::findExecutable(name);
    if (!found.isEmpty())
        return found;
    return QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
}
} // namespace

// The printer is stopped before the bus it uses. Waiting after each kill means that both have
// ended before the temporary folders are removed with the members.
LoopbackIppPrinter::~LoopbackIppPrinter()
{
    for (QProcess *process : {&m_printer, &m_bus}) {
        if (process->state() == QProcess::NotRunning)
            continue;
        process->kill();
        process->waitForFinished();
    }
}

QString LoopbackIppPrinter::missingTools()
{
    if (findTool(QStringLiteral("ippeveprinter")).isEmpty() || findTool(QStringLiteral("dbus-daemon")).isEmpty())
        return QStringLiteral("ippeveprinter (cups-ipp-utils) or dbus-daemon is not installed");
    // The printer listens on both loopbacks and will not start without the IPv6 one.
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHostIPv6, 0))
        return QStringLiteral("this machine has no IPv6 loopback, which ippeveprinter needs");
    return {};
}

// The probe closes on return so that the caller can bind the port. Nothing reserves the number
// meanwhile, so it should be used at once.
quint16 LoopbackIppPrinter::freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

QString LoopbackIppPrinter::start()
{
    if (!m_spool.isValid() || !m_log.isValid())
        return QStringLiteral("no temporary folder");
    m_bus.start(findTool(QStringLiteral("dbus-daemon")),
                {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    if (!m_bus.waitForStarted())
        return QStringLiteral("the private bus did not start");
    QByteArray busAddress;
    // The address is complete only with its newline and may come in pieces. The ten seconds apply
    // to each wait, not to the whole loop.
    while (!busAddress.contains('\n') && m_bus.waitForReadyRead(10000))
        busAddress += m_bus.readAllStandardOutput();
    if (!busAddress.contains('\n'))
        return QStringLiteral("the private bus gave no address");

    m_port = freePort();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The bus must be up by now, because the printer learns its address from its environment at
    // launch.
    env.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), QString::fromUtf8(busAddress.trimmed()));
    m_printer.setProcessEnvironment(env);
    m_printer.setStandardOutputFile(QProcess::nullDevice());
    // The log has its own folder because spooled() reads every file in the spool folder, apart
    // from ".prn" ones, as a document.
    m_printer.setStandardErrorFile(m_log.filePath(QStringLiteral("printer.log")));
    m_printer.start(findTool(QStringLiteral("ippeveprinter")),
                    {QStringLiteral("-r"), QStringLiteral("off"), QStringLiteral("-n"), QStringLiteral("localhost"),
                     QStringLiteral("-p"), QString::number(m_port), QStringLiteral("-k"), QStringLiteral("-d"),
                     m_spool.path(),
                     // each job done at once, rather than after a pretended print time
                     QStringLiteral("-c"), QStringLiteral("/bin/true"), QStringLiteral("-f"),
                     QStringLiteral("application/vnd.cups-raw,application/octet-stream"), QStringLiteral("label")});
    if (!m_printer.waitForStarted())
        return QStringLiteral("the IPP printer did not start");
    // A started process need not be listening yet, so the port is polled for up to 20 seconds.
    if (!QTest::qWaitFor([this] { return listening(); }, 20000)) {
        QFile log(m_log.filePath(QStringLiteral("printer.log")));
        (void)log.open(QIODevice::ReadOnly);
        return QStringLiteral("the IPP printer did not listen: ") + QString::fromUtf8(log.readAll());
    }
    return {};
}

bool LoopbackIppPrinter::listening() const
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, m_port);
    return socket.waitForConnected(200);
}

QString LoopbackIppPrinter::address() const
{
    return QStringLiteral("ipp://127.0.0.1:%1/ipp/print").arg(m_port);
}

QList<QByteArray> LoopbackIppPrinter::spooled() const
{
    // The ".prn" files are the print command's output, not what was sent.
    QMap<int, QByteArray> byJob;
    QDirIterator it(m_spool.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.fileName().endsWith(QLatin1String(".prn")))
            continue;
        // The job id is the part of the file name before the first "-". A map with number keys
        // sorts job 10 after job 9, whatever order the folder is read in.
        if (file.open(QIODevice::ReadOnly))
            byJob.insert(it.fileName().section(QLatin1Char('-'), 0, 0).toInt(), file.readAll());
    }
    return byJob.values();
}

Result<void> RecordingRawPrinter::sendJob(const QString &printer, const QByteArray &document)
{
    // Jobs arrive on the sending thread while the test reads them on its own, so both sides take
    // the lock, and jobs() hands out a copy.
    QMutexLocker lock(&m_mutex);
    m_jobs.append({printer, document});
    return {};
}

QList<RecordingRawPrinter::Job> RecordingRawPrinter::jobs()
{
    QMutexLocker lock(&m_mutex);
    return m_jobs;
}

ReadLabel readLabel(const QByteArray &bitmap, const QByteArray &print, int dots)
{
    ReadLabel out;
    const QByteArray head = "BITMAP 0,0,";
    if (!bitmap.startsWith(head) || !bitmap.endsWith("\r\n"))
        return out;
    // Forty bytes are enough for the numbers but may run into the raster, so only the first three
    // fields are used. The fourth has to exist to show that a comma follows the mode.
    const QList<QByteArray> numbers = bitmap.mid(head.size(), 40).split(',');
    if (numbers.size() < 4 || numbers[2] != "0")
        return out;
    const int rowBytes = numbers[0].toInt();
    const int rows = numbers[1].toInt();
    // The 4 covers three commas and the mode digit. For "BITMAP 0,0,2,1,0," that is 11 + 1 + 1 + 4
    // = 17, where the raster starts.
    const qsizetype start = head.size() + numbers[0].size() + numbers[1].size() + 4;
    // Ten dots need (10 + 7) / 8 = 2 bytes a row, so one row gives 17 + 2 + 2 = 21 bytes in all.
    // The exact size matters because raster bytes can themselves look like a line end.
    if (rowBytes != (dots + 7) / 8 || bitmap.size() != start + qsizetype(rowBytes) * rows + 2)
        return out;
    QImage image(dots, rows, QImage::Format_Grayscale8);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < rowBytes * 8; ++x) {
            // A set bit is white and the highest bit is the leftmost dot: x = 9 reads byte 1 of
            // the row with mask 0x40.
            const bool white = uchar(bitmap.at(start + qsizetype(y) * rowBytes + x / 8)) & (0x80 >> (x % 8));
            if (x >= dots) {
                if (!white)
                    return out;
                continue;
            }
            image.scanLine(y)[x] = white ? 255 : 0;
        }
    const QByteArray printHead = "PRINT ";
    if (!print.startsWith(printHead) || !print.endsWith(",1\r\nCLS\r\n"))
        return out;
    // For "PRINT 3,1" the text between index 6 and the comma at 7 is "3". The result is filled in
    // only here, after every check, so an early return leaves a null picture and 0 copies.
    out.copies = print.mid(printHead.size(), print.indexOf(',') - printHead.size()).toInt();
    out.image = image;
    return out;
}
