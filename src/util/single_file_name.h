#pragma once

#include <QChar>
#include <QString>

// True when the name can only mean one entry inside a folder: not empty, not "." or "..", and
// without "/", "\" or NUL. Names from outside (a mail subject, a version text, the last part of a
// download address) pass this before they become part of a path.
inline bool isSingleFileName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

// A text made into a name of one entry of a folder by turning path separators into "-": a
// partner's or a period's text ("A/B", "01/03/2026") then names a file instead of a folder.
inline QString fileNameOf(QString text)
{
    return text.replace(QLatin1Char('/'), QLatin1Char('-')).replace(QLatin1Char('\\'), QLatin1Char('-'));
}
