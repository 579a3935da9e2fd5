#pragma once

#include <QString>

// Every fixed text the dialogs and the toast show passes through here. It forwards the text
// unchanged until the translation lookup is wired in; then this one function becomes that lookup.
inline QString dialogText(const QString &source)
{
    return source;
}
