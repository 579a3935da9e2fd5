#pragma once

#include "util/json.h"
#include "util/result.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

// What the phone layout's Bluetooth printers are sent for a job's lines (the maps of
// PrintLineData). Texts go out in GB18030, the character set of the printers' Chinese fonts.

// The ESC/POS stream of a receipt: the settings ("iniFeedLines", "endFeedLines", "openTill",
// "cutPaper") around the lines "text", "image", "startTableLine", "endTableLine", "line" and
// "cutPaper". Text cells up to one with "linefeed" make one printed line; several cells share it
// in equal columns. An error names a line it cannot print; nothing is sent then.
Result<QByteArray> escPosReceipt(const Json &settings, const QList<Json> &lines);

// The TSC stream of a label job: the label size in millimetres ("width", "height", "gap") and the
// lines "text", "barcode", "qrcode", "image" at their dots, each label closed by its "copy" line.
Result<QByteArray> tscLabelJob(const Json &config, const QList<Json> &lines);

// A text as the printers' fonts take it.
QByteArray printerText(const QString &text);
// The columns of a printed line a text takes in the printers' 12 x 24 font: two for a character
// beyond Latin-1, one for any other.
int printerColumns(const QString &text);
// A picture on white, black where its grey value is below 128: what the printers' raster
// commands take.
QImage printerPicture(const QImage &picture, int width = 0, int height = 0);
