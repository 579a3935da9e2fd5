/*
 * Builds a short-lived certificate chain for TLS tests by running openssl three times in one
 * directory. The order matters: the authority comes first, then the server's key and request, and
 * last the signing, which reads the files of both. The helpers return void because gtest's ASSERT
 * macros need that.
 */
#include "support/test_certificates.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

namespace {

void runQuietly(const QString &program, const QStringList &args, const QString &dir)
{
    QProcess p;
    p.setWorkingDirectory(dir);
    p.start(program, args);
    // Also false when the program could not start or runs longer than 20 seconds.
    ASSERT_TRUE(p.waitForFinished(20000)) << program.toStdString();
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
}

} // namespace

void makeTestCertificates(const QString &dir)
{
    const QString openssl = QStandardPaths::findExecutable("openssl");
    ASSERT_FALSE(openssl.isEmpty());
    runQuietly(openssl,
               {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
                "ca.key", "-out", "ca.pem", "-days", "2", "-subj", "/CN=Test CA", "-addext",
                "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign,cRLSign"},
               dir);
    // -nodes leaves the key without a passphrase, so nothing waits for input.
    runQuietly(openssl,
               {"req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout", "server.key",
                "-out", "server.csr", "-subj", "/CN=127.0.0.1"},
               dir);
    QFile ext(dir + "/server.ext");
    ASSERT_TRUE(ext.open(QIODevice::WriteOnly));
    // Clients check an address against subjectAltName, so the common name alone would not do.
    ext.write("basicConstraints=CA:FALSE\nkeyUsage=digitalSignature\nextendedKeyUsage=serverAuth\n"
              "subjectAltName=IP:127.0.0.1\n");
    // Closing flushes the text to disk before openssl reads it.
    ext.close();
    runQuietly(openssl,
               {"x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial", "-out",
                "server.pem", "-days", "2", "-extfile", "server.ext"},
               dir);
}
