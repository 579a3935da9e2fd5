#pragma once

#include "entity/other/receipt_config_entity.h"
#include "model/print_model.h"
#include "util/json.h"
#include "util/print_utils.h"

#include <QByteArray>
#include <QImage>
#include <QList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

// Turns the bills of the phone print page into receipt lines and sends them: to the Bluetooth
// receipt printer in one call with the firm's receipt settings, or to the bound cloud printer as
// one job per picture. A cloud printer always gets pictures; it cannot draw text lines.
class ReceiptOutput
{
public:
    // What one print run reads of the page.
    struct Source
    {
        QList<qint64> billIds; // in print order
        int printMode = 0;     // 0 command mode, any other value graphic mode
        int pixelRatio = 10;
        int threshold = 128;
        double maxImageWidth = 0; // dots
        // Brings the preview of bill i into view and captures it as PNG at the pixel ratio;
        // empty when there is nothing to capture.
        std::function<QCoro::Task<QByteArray>(int index, int pixelRatio)> capturePreview;
        // Scrolls the preview list back to its first bill.
        std::function<void()> scrollToFirst;
        // The print rows of a bill, as its preview was laid out; null when it has none.
        std::function<const QList<PrintRow> *(qint64 billId)> rowsOf;
        // Batch check: the ticked count of the list, none for a single bill.
        std::optional<int> tickedCount;
    };

    // More lines than this ask before printing.
    static constexpr int kMaxQuietLines = 500;
    // The pause after each cloud job.
    static constexpr int kCloudJobPauseMs = 500;

    // Prints the source's bills as the page's print button does. A bill is logged as printed
    // only once its lines went out: after a Bluetooth call that returned without error, or once
    // its cloud job was accepted.
    static QCoro::Task<void> printData(Source source);

    // The settings the Bluetooth printer gets with the lines; none loaded: no feed, no drawer,
    // no cut.
    static Json receiptSettings(const std::optional<ReceiptConfigEntity> &config);
    // The picture line of a captured preview, scaled to width dots and made black and white; none
    // for bytes that are no picture.
    static std::optional<PrintLineData> pictureLine(const QByteArray &png, int width, int threshold);
    // The command-mode lines of one bill's rows; image rows fetch their stored picture.
    static QCoro::Task<QList<PrintLineData>> commandLines(QList<PrintRow> rows, int maxImageWidth, int threshold);
    // The text line of one cell of a row.
    static PrintLineData textLine(const PrintCell &cell, const PrintRow &row, bool last);
    // PNG bytes at compression level 6.
    static QByteArray pngBytes(const QImage &image);
};
