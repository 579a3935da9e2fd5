#pragma once

#include "util/json.h"

#include <QString>

// The named fields of a PrintLineData: every one but the kind; underline stays 0 (no caller sets
// it).
struct PrintLineOpts
{
    QString content;
    int size = 0;
    int align = 0; // 0 left, 1 centre, 2 right
    int weight = 0;
    int width = 0;  // text: horizontal magnification; picture: width in dots
    int height = 0; // text: vertical magnification; picture: height in dots
    int linefeed = 0;
    int x = 0;
    int y = 0;
    QString barcodeType;
};

// One line handed to a Bluetooth receipt or label printer. The receipt output makes the kinds
// "image", "startTableLine", "text", "endTableLine", "line" and "cutPaper"; label printing sends
// the same record with kinds and positions of its own.
struct PrintLineData
{
    using Opts = PrintLineOpts;

    explicit PrintLineData(QString type, Opts opts = {});

    // The map the printer backend reads: every key, in the order the backend expects, numbers as
    // integers.
    Json toJson() const;

    QString type;
    QString content;
    int size = 0;
    int align = 0;
    int weight = 0;
    int width = 0;
    int height = 0;
    int underline = 0;
    int linefeed = 0;
    int x = 0;
    int y = 0;
    QString barcodeType;
};
