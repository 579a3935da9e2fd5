#pragma once

#include <QMap>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

// The phone camera's barcode and QR-code reader. The desktop systems have none: their backend
// answers with a platform failure, the path every caller already handles.
class BarcodeScanner
{
public:
    struct Options
    {
        QMap<QString, QString> labels; // "cancel", "flash_on", "flash_off"
        bool allFormats = true;
        int camera = -1; // the default camera
        bool autoFocus = true;
        double aspectTolerance = 0.5;
        bool useAutoFlash = false;
    };
    struct Outcome
    {
        QString rawContent;                    // empty when nothing was read
        std::optional<QString> platformError;  // the platform's failure text
    };

    virtual ~BarcodeScanner() = default;
    virtual QCoro::Task<Outcome> scan(Options options) = 0;

    static BarcodeScanner &instance();
    // Tests only: use this scanner (not owned) until called again with nullptr.
    static void setForTest(BarcodeScanner *scanner);
};
