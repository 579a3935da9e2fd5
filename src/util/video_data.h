#pragma once

#include "util/img_source.h"

#include <QString>

// The goods video being edited: the local file or stored name, the picked file's name, and the
// stored object names of the video and its thumbnail (empty when none).
struct VideoData
{
    ImgSource source = ImgSource::file;
    QString path;
    QString name;
    QString video;
    QString thumbPath;
    QString videoThumbnail;
};
