#pragma once

#include "util/img_source.h"

#include <QMetaType>
#include <QString>

// The goods video being edited. A loaded goods has a net video whose path and videoKey are the
// stored name; a pick makes it a file video and keeps the old stored names in videoKey and
// thumbnailKey, and so does a removal (empty path), so that the save deletes what they name.
struct VideoData
{
    ImgSource source = ImgSource::file;
    QString path;          // the local file, or the stored name; empty: no video
    QString fileName;      // the picked file's name; its extension names the stored object
    QString videoKey;      // stored name of the video as the goods record holds it
    QString thumbnailPath; // local thumbnail picture, or its stored name
    QString thumbnailKey;  // stored name of the thumbnail as the goods record holds it

    bool operator==(const VideoData &) const = default;
};

Q_DECLARE_METATYPE(VideoData)
