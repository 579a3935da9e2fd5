#pragma once

#include <QSize>
#include <QString>

#include <qcoro/qcorotask.h>

// Writes a PNG picture of a video's first frame, scaled to fit a box, through the system's
// media decoders (Qt Multimedia).
class VideoThumbnailer
{
public:
    // True when the PNG was written. A file the decoders cannot read, a video without a frame
    // or no frame within timeoutMs give false and write nothing.
    static QCoro::Task<bool> writePng(QString videoPath, QString pngPath, QSize maxSize = QSize(300, 300),
                                      int timeoutMs = 10000);
};
