#pragma once

#include <QByteArray>
#include <QImage>

// The TSC command stream a desktop label printer takes: ASCII commands, each ending CR LF, sizes in
// the template's whole millimetres.

// The label printer's dots per millimetre (200 dots per inch).
inline constexpr double kTscDotsPerMm = 7.874015748031496;

// The header sent once before the labels: SIZE, GAP, DENSITY 10, REFERENCE 0,0 and CLS.
QByteArray tscHeader(qint64 width, qint64 height, qint64 gap);
// One label image with its top left corner at x, y (dots) in overwrite mode: each row padded white
// to whole bytes, the leftmost pixel in the top bit, a bit set for a pixel whose grey value is above
// 127 (not printed).
QByteArray tscBitmap(const QImage &image, int x = 0, int y = 0);
// Prints copies labels of the current image, then empties the image buffer.
QByteArray tscPrint(int copies);
// The printer dots across a label of widthMm millimetres.
int tscDotWidth(qint64 widthMm);
