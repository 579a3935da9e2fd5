#pragma once

// The test side of bill-cache-writer: starting it, reading what its children say, and killing one.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QProcess>
#include <QString>

#include <csignal>
#include <functional>
#include <optional>

#include <sys/types.h>

class BillCacheChildren
{
public:
    // Starts the program on the test program's store; false when it did not start.
    bool start(const QString &program)
    {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(program, {QCoreApplication::organizationName(), QCoreApplication::applicationName()});
        return m_process.waitForStarted(10000);
    }

    ~BillCacheChildren()
    {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(10000))
            m_process.kill();
    }

    // Starts a child with the command; its pid, or 0 when none was said. What the child says
    // before this program names it (it may run first) is kept for next().
    qint64 command(const QByteArray &line)
    {
        m_process.write(line + '\n');
        QList<QByteArray> early;
        for (;;) {
            const auto said = next();
            if (!said)
                return 0;
            if (said->startsWith("pid ")) {
                m_pending = early + m_pending;
                return said->mid(4).toLongLong();
            }
            early << *said;
        }
    }

    // The next line, or nothing when none came in time.
    std::optional<QByteArray> next()
    {
        if (!m_pending.isEmpty())
            return m_pending.takeFirst();
        while (!m_process.canReadLine()) {
            if (!m_process.waitForReadyRead(10000))
                return std::nullopt;
        }
        return m_process.readLine().chopped(1);
    }

    // Lines until one starts with the prefix (which is returned); each line before it goes to
    // `other`, which may refuse it. Nothing when it did not come.
    std::optional<QByteArray> until(const QByteArray &prefix,
                                    const std::function<bool(const QByteArray &)> &other = nullptr)
    {
        for (;;) {
            const auto said = next();
            if (!said)
                return std::nullopt;
            if (said->startsWith(prefix))
                return said;
            if (other && !other(*said)) {
                ADD_FAILURE() << "unexpected: " << said->toStdString();
                return std::nullopt;
            }
        }
    }

    // Kills the child and reads until it is gone; each line said meanwhile goes to `meanwhile`.
    bool kill(qint64 pid, const std::function<void(const QByteArray &)> &meanwhile = nullptr)
    {
        if (::kill(pid_t(pid), SIGKILL) != 0)
            return false;
        const QByteArray gone = "ended " + QByteArray::number(pid);
        for (;;) {
            const auto said = next();
            if (!said)
                return false;
            if (*said == gone)
                return true;
            if (meanwhile)
                meanwhile(*said);
        }
    }

private:
    QProcess m_process;
    QList<QByteArray> m_pending;
};
