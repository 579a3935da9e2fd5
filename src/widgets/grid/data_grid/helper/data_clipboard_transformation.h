#pragma once

#include <QStringList>

#include <vector>

struct DataClipboardTransformation
{
    // Lines at "\n" or "\r\n", cells at tabs; nothing trimmed or dropped, so a text ending in a
    // line break gives a last line of one empty cell.
    static std::vector<QStringList> stringToList(const QString &text);
};
