#pragma once

#include "util/img_source.h"
#include "util/json.h"
#include "util/result.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <string_view>


// One image inside the client: a picked file, a stored image, a shipped asset or bytes in memory.
// Written by hand: its reader takes only what toJson wrote, without lenient conversion, and it
// has no row in the record type registry (the dispatcher refuses it by name).
struct ImgData
{
    static constexpr std::string_view kTypeName = "ImgData";

    ImgSource source = ImgSource::file;
    std::optional<QString> path;     // "path": local file, stored name or address, or asset name
    QString fileKey;                 // "file_key": object-storage name; "" = not stored
    std::optional<QByteArray> bytes; // "bytes": the image data (source bytes)
    std::optional<QString> exName;   // "ex_name": file extension for a new stored name
    bool select = false;             // "select": selected in a list of images
    QString caption;                 // shown under the image in lists; never written

    // An image named in an answer: source net, path and file key both the stored name.
    static ImgData net(const QString &storedName);

    // "bytes" is written as a JSON binary value, unchanged.
    Json toJson() const;
    // Reads what toJson wrote; a missing "source", "file_key" or "select", a value of another
    // kind or a source code outside 0 to 3 is an error.
    static Result<ImgData> fromJson(const Json &json);

    bool isNotEmpty() const;
    bool isEmpty() const { return !isNotEmpty(); }

    bool operator==(const ImgData &) const = default;
};
