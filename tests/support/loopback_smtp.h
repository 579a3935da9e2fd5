#pragma once

#include "util/json.h"

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// The SMTP server of smtp_server.py on 127.0.0.1 with implicit TLS, its certificates made for the
// run, taking the one account given. Each mail it receives is written as <n>.json.
class LoopbackSmtp
{
public:
    LoopbackSmtp(QString user, QString password);
    ~LoopbackSmtp();
    LoopbackSmtp(const LoopbackSmtp &) = delete;
    LoopbackSmtp &operator=(const LoopbackSmtp &) = delete;

    // 0 when the server did not start.
    int port() const { return m_port; }
    // The authority that signed the server's certificate (SmtpClient::setExtraCaFileForTest).
    QString caFile() const { return m_dir.filePath(QStringLiteral("ca.pem")); }
    // The received mails' files, by name.
    QStringList received() const;
    // The n-th mail received (from 1); null when there is none.
    Json message(int n) const;
    void clear();

private:
    QTemporaryDir m_dir;
    std::unique_ptr<QProcess> m_server;
    int m_port = 0;
};
