#pragma once

#include <QString>

// Makes, with openssl, a certificate authority (ca.pem, ca.key) and a server certificate for
// 127.0.0.1 signed by it (server.pem, server.key) in dir. Fails the running test when it cannot.
void makeTestCertificates(const QString &dir);
