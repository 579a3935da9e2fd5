#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

// Printed barcodes read back by an independent reader, zbarimg of Debian's zbar-tools, and the
// widths of their bars measured dot by dot.

// Why zbarimg cannot run here, or an empty text; a test skips with this reason.
QString zbarMissing();

// The codes zbarimg reads in the picture, each "SYMBOLOGY:data" as it writes them (EAN-13, UPC-A,
// CODE-128, CODE-39, CODE-93, I2/5, ...), in no fixed order. Each pixel is first drawn as a
// square of magnify pixels, as a scanner sees a printed dot, so that one-dot modules are read as
// well as wide ones.
QStringList zbarRead(const QImage &image, int magnify = 1);

// The bars and spaces of one pixel row from its first dark pixel to its last, dark meaning a grey
// below 128; runs alternate, a bar first. No dark pixel: first and last -1, no runs.
struct BarRow
{
    int first = -1;
    int last = -1;
    QList<int> runs;
};
BarRow barRow(const QImage &image, int y, int fromX = 0, int toX = -1);

// What is wrong with a row of a linear code drawn in the box boxLeft, boxWidth (pixels): every bar
// and space must be a whole number of one module width, that width the largest that fits the box
// (at least one), the code centred in the box to a pixel. An empty text when all holds.
QString moduleFault(const BarRow &row, double boxLeft, double boxWidth);

// What zbarRead gives for data drawn as a label barcode of kind ("CODE128", "EAN13", "39", "93",
// "UPCA", "ITF"): EAN-13 takes its check digit after twelve digits, and zbarimg tells a UPC-A code
// as the EAN-13 code it is, a 0 before it.
QString zbarExpected(const QString &kind, const QString &data);
