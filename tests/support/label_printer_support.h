#pragma once

#include "platform/print_service.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QMutex>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// An IPP printer on 127.0.0.1 (ippeveprinter) that keeps every document it takes in its spool
// folder, each job finished at once. It wants a D-Bus system bus for its service announcements; a
// private bus stands in for it.
class LoopbackIppPrinter
{
public:
    LoopbackIppPrinter() = default;
    ~LoopbackIppPrinter();
    LoopbackIppPrinter(const LoopbackIppPrinter &) = delete;
    LoopbackIppPrinter &operator=(const LoopbackIppPrinter &) = delete;

    // Why the printer cannot run here (its tools missing, no IPv6 loopback), or an empty text; a
    // test skips with this reason.
    static QString missingTools();
    // Starts the bus and the printer; an empty text when it listens, else why not (with the
    // printer's own log).
    QString start();
    // The address libcups reaches it by, which the label form also takes as a printer name.
    QString address() const;
    // The kept documents in the order of their job ids.
    QList<QByteArray> spooled() const;

    static quint16 freePort();

private:
    bool listening() const;

    QTemporaryDir m_spool;
    QTemporaryDir m_log;
    QProcess m_bus;
    QProcess m_printer;
    quint16 m_port = 0;
};

// Takes every raw job (from the sending thread) and keeps it.
class RecordingRawPrinter : public RawPrinter
{
public:
    struct Job
    {
        QString printer;
        QByteArray document;
    };
    Result<void> sendJob(const QString &printer, const QByteArray &document) override;
    QList<Job> jobs();

private:
    QMutex m_mutex;
    QList<Job> m_jobs;
};

// One label read back from its two documents: the bitmap painted back, dot for dot, and the copies.
struct ReadLabel
{
    QImage image;
    int copies = 0;
};

// Reads "BITMAP 0,0,<row bytes>,<rows>,0,<raster>\r\n" back into a picture dots wide (the padding
// must be white) and "PRINT <copies>,1\r\nCLS\r\n" into its copies; a null picture on any fault.
ReadLabel readLabel(const QByteArray &bitmap, const QByteArray &print, int dots);
