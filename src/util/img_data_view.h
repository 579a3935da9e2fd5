#pragma once

#include "util/img_source.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The picture record as the upload preparation and the picture widgets use it: where the picture
// lives, its local path or stored name, the object name the owning record stores, its bytes and
// its extension. Only these members are relied on here.
struct ImgData
{
    ImgSource source = ImgSource::file;
    std::optional<QString> path; // local file, or for a stored picture its name or full address
    QString fileKey;             // object name the record stores; empty when there is none
    std::optional<QByteArray> bytes;
    std::optional<QString> exName; // extension without the dot
    bool select = false;

    bool isNotEmpty() const { return (path && !path->isEmpty()) || bytes.has_value(); }
};
