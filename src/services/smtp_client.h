#pragma once

#include "util/result.h"

#include <QString>

#include <qcoro/qcorotask.h>

// One message for the firm's own mail server.
struct SmtpMessage
{
    QString host;
    int port = 465;
    QString user;
    QString password;
    QString fromAddress;
    QString fromName;
    QString to;
    QString subject;
    QString body;           // plain text
    QString attachmentPath; // empty: no attachment
    QString attachmentName; // the name the recipient sees
};

// Sends mail over SMTP with TLS from the first byte (smtps://), the server's certificate checked
// against the system's trust store, and a login. libcurl's multi interface is driven from the
// event loop (a socket notifier per socket, a timer for curl's time-outs), so nothing blocks and
// no thread is started. A failure carries libcurl's own description.
class SmtpClient
{
public:
    static QCoro::Task<Result<void>> send(SmtpMessage message);

    // Tests only: trust the certificates of this CA file besides the system's store. Verification
    // itself is never turned off.
    static void setExtraCaFileForTest(const QString &path);

    // The header block of the message (From, To, Subject, Date, Message-ID), one line each;
    // texts outside printable ASCII are written as UTF-8 encoded words. Fails on an address
    // holding a line break or another control character, which would otherwise change the
    // SMTP dialogue or the header block.
    static Result<QList<QByteArray>> headerLines(const SmtpMessage &message);
};
