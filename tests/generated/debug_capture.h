/*
 * Swaps in a Qt message handler that stores each message instead of passing it on, and puts the
 * previous handler back on destruction. The handler finds the list through a static pointer, so
 * one object may live at a time.
 */
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// Collects the debug-console lines written while it lives (the dispatcher's "asT<" lines).
class DebugCapture
{
public:
    DebugCapture()
    {
        // Set before the handler goes in, so its first message already has a list.
        s_lines = &m_lines;
        m_previous = qInstallMessageHandler(&DebugCapture::handler);
    }
    ~DebugCapture()
    {
        qInstallMessageHandler(m_previous);
        s_lines = nullptr;
    }
    const QStringList &lines() const { return m_lines; }
    QStringList linesStartingWith(const QString &prefix) const
    {
        QStringList out;
        for (const QString &l : m_lines)
            if (l.startsWith(prefix))
                out << l;
        return out;
    }
    void clear() { m_lines.clear(); }

private:
    static void handler(QtMsgType, const QMessageLogContext &, const QString &message)
    {
        if (s_lines)
            s_lines->append(message);
    }
    inline static QStringList *s_lines = nullptr;
    QStringList m_lines;
    QtMessageHandler m_previous = nullptr;
};
