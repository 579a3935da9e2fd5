/*
 * Runs a Python SMTP server as a child process for the lifetime of the object and exchanges files
 * with it through one temporary directory. The certificate and key go in, and the port file and
 * the received mails come out. The constructor blocks until the port file exists, the process is
 * no longer running or 15 seconds have passed. The reading methods look at the out folder afresh
 * on each call.
 */
#include "support/loopback_smtp.h"

#include "support/test_certificates.h"
#include "support/test_paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTest>

namespace {

QString python()
{
    // The system interpreter has the Debian-packaged SMTP server.
    if (QFileInfo::exists(QStringLiteral("/usr/bin/python3")))
        return QStringLiteral("/usr/bin/python3");
    return QStandardPaths::findExecutable(QStringLiteral("python3"));
}

} // namespace

LoopbackSmtp::LoopbackSmtp(QString user, QString password)
{
    const QString d = m_dir.path();
    QDir().mkpath(d + QStringLiteral("/out"));
    makeTestCertificates(d);
    m_server = std::make_unique<QProcess>();
    m_server->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The wait below also ends when the process is not running, so a failed start does not cost
    // the full timeout.
    m_server->start(python(), {sourcePath() + QStringLiteral("/tests/support/smtp_server.py"), QStringLiteral("--cert"),
                               d + QStringLiteral("/server.pem"), QStringLiteral("--key"),
                               d + QStringLiteral("/server.key"), QStringLiteral("--port-file"),
                               d + QStringLiteral("/port"), QStringLiteral("--out-dir"), d + QStringLiteral("/out"),
                               QStringLiteral("--user"), user, QStringLiteral("--password"), password});
    (void)QTest::qWaitFor(
        [&] { return QFile::exists(d + QStringLiteral("/port")) || m_server->state() == QProcess::NotRunning; }, 15000);
    // A missing file or text that is no number leaves m_port at 0.
    QFile f(d + QStringLiteral("/port"));
    if (f.open(QIODevice::ReadOnly))
        m_port = f.readAll().trimmed().toInt();
}

LoopbackSmtp::~LoopbackSmtp()
{
    // This runs before the members are destroyed, so the server is stopped before its directory is
    // removed.
    m_server->kill();
    m_server->waitForFinished(5000);
}

QStringList LoopbackSmtp::received() const
{
    // The order is that of text: 10.json comes before 2.json.
    return QDir(m_dir.filePath(QStringLiteral("out"))).entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
}

Json LoopbackSmtp::message(int n) const
{
    QFile f(m_dir.filePath(QStringLiteral("out/%1.json").arg(n)));
    if (!f.open(QIODevice::ReadOnly))
        return nullptr;
    const QByteArray b = f.readAll();
    // With exceptions off, malformed text gives a discarded value instead of a throw.
    return Json::parse(b.begin(), b.end(), nullptr, false);
}

void LoopbackSmtp::clear()
{
    const QDir out(m_dir.filePath(QStringLiteral("out")));
    for (const QString &f : out.entryList(QDir::Files))
        QFile::remove(out.filePath(f));
}
