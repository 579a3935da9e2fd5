#pragma once

#include <QString>

// What the bill cache writer puts in cache k of a run, and the crash test expects back whole: the
// bill comment names the run and counter, a goods line's comment is large (so that a write takes a
// while) and ends with the same name, so that a cut or mixed value shows.
inline QString billCacheComment(const QString &run, qint64 k)
{
    return QStringLiteral("cache %1/%2").arg(run).arg(k);
}

inline QString billCachePayload(const QString &run, qint64 k)
{
    const QString name = billCacheComment(run, k);
    return (name + QStringLiteral(" \"quoted\" 文本;")).repeated(1500) + name;
}
