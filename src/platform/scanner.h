#pragma once

#include <QImage>
#include <QMap>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

// The phone camera's one-shot barcode and QR-code reader. It needs a view, so the program
// installs its backend at start-up; until then (and where no camera is found) it answers with a
// platform failure, the path every caller already handles.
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
        QString rawContent;                   // empty when nothing was read
        std::optional<QString> platformError; // the platform's failure text
    };

    virtual ~BarcodeScanner() = default;
    virtual QCoro::Task<Outcome> scan(Options options) = 0;

    static BarcodeScanner &instance();
    // The program's backend from now on (not owned); nullptr goes back to none.
    static void install(BarcodeScanner *scanner);
    // Tests only: use this scanner (not owned) until called again with nullptr.
    static void setForTest(BarcodeScanner *scanner);
    // The platform failure of a system without a camera.
    static Outcome noCamera();
};

// The camera held open to read one code after another (EAN-13, UPC-A, Code 128, Code 39, QR),
// shown inside a page. A system without a camera gives one that shows no picture, delivers no
// code, and whose every call does nothing.
class ScannerCamera
{
public:
    struct Callbacks
    {
        // Once per code read.
        std::function<void(const QString &code)> onCode;
        // The camera's picture while it runs; never called by a camera without a view.
        std::function<void(const QImage &frame)> onFrame;
    };

    virtual ~ScannerCamera() = default;
    // Whether the camera shows a picture at all.
    virtual bool hasView() const = 0;
    // Takes the camera and reads codes; a running camera stays as it is.
    virtual void start() = 0;
    // Releases the camera.
    virtual void stop() = 0;
    // Keeps the camera but reads nothing until resumed; a stopped camera stays stopped.
    virtual void pause() = 0;
    virtual void resume() = 0;
    // The camera's light, where it has one.
    virtual bool hasTorch() const { return false; }
    virtual bool torchOn() const { return false; }
    virtual void setTorch(bool) {}

    struct Setup
    {
        int camera = -1; // an index into the system's cameras; -1 the default one
        bool autoFocus = true;
        bool autoTorch = false; // the light comes on by itself where it is dark
    };
    // A camera of this system calling back through callbacks.
    static std::unique_ptr<ScannerCamera> open(Callbacks callbacks);
    static std::unique_ptr<ScannerCamera> open(Callbacks callbacks, const Setup &setup);
    // Tests only: cameras come from maker until called again with an empty one.
    static void setMakerForTest(std::function<std::unique_ptr<ScannerCamera>(Callbacks)> maker);
};
