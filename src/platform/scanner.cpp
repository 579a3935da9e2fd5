/*
 * Hands out the one-shot barcode scanner and opens cameras that read code after code. The scanner
 * is looked up at each call: the test's first, then the program's, then one that reports a missing
 * camera. A camera comes from the test maker if one is set; otherwise the media backend is chosen
 * before the devices are listed, and the result is a system camera, or an inert one where the list
 * is empty. Frames of a system camera run through the capture session into the reader's sink, and
 * the camera's controls switch that reading on and off.
 */
#include "platform/scanner.h"

#include "platform/frame_reader.h"
#include "platform/media_backend.h"
#include "util/translate.h"

#include <QCamera>
#include <QCameraDevice>
#include <QDebug>
#include <QMediaCaptureSession>
#include <QMediaDevices>

#include <cmath>

namespace {

BarcodeScanner *&testScanner()
{
    static BarcodeScanner *s = nullptr;
    return s;
}

BarcodeScanner *&installedScanner()
{
    static BarcodeScanner *s = nullptr;
    return s;
}

class NoCameraScanner final : public BarcodeScanner
{
public:
    QCoro::Task<Outcome> scan(Options) override { co_return noCamera(); }
};

class NoCamera final : public ScannerCamera
{
public:
    bool hasView() const override { return false; }
    void start() override {}
    void stop() override {}
    void pause() override {}
    void resume() override {}
};

// The format a code is read best in: a picture near 1280 x 720 (codes need the detail, more only
// costs time), at a frame rate that keeps the picture moving, in a layout read without decoding.
QCameraFormat readingFormat(const QCameraDevice &device)
{
    QCameraFormat best;
    double bestCost = 0;
    for (const QCameraFormat &format : device.videoFormats()) {
        const QSize size = format.resolution();
        if (size.isEmpty())
            continue;
        // Distance from the wanted pixel count on a log scale, so half and double cost the same.
        // 1920 x 1080 has 2.25 times the pixels and costs ln 2.25 = 0.81; 640 x 480 has a third
        // and costs ln 3 = 1.10.
        double cost = std::abs(std::log(double(size.width()) * size.height() / (1280.0 * 720.0)));
        // Weighs as much as being about 7.4 times off in pixel count, so a slow format wins only
        // where the others are far worse.
        if (format.maxFrameRate() < 15)
            cost += 2;
        // A mild penalty: Jpeg at 1280 x 720 (0.5) still beats an otherwise unpenalised 1920 x
        // 1080 (0.81).
        if (format.pixelFormat() == QVideoFrameFormat::Format_Jpeg)
            cost += 0.5;
        // The first usable format is taken whatever it costs; on a tie the earlier one stays.
        if (best.isNull() || cost < bestCost) {
            best = format;
            bestCost = cost;
        }
    }
    // Null when the device lists no usable format; the constructor then sets none on the camera.
    return best;
}

// A camera of the system through Qt Multimedia: its frames go to a reader, which reads the codes
// off the window's thread and hands the pictures on.
class SystemCamera final : public ScannerCamera
{
public:
    SystemCamera(Callbacks callbacks, const QCameraDevice &device, const ScannerCamera::Setup &setup)
        : m_reader(std::move(callbacks)), m_camera(device)
    {
        const QCameraFormat format = readingFormat(device);
        if (!format.isNull())
            m_camera.setCameraFormat(format);
        if (setup.autoFocus && m_camera.isFocusModeSupported(QCamera::FocusModeAuto))
            m_camera.setFocusMode(QCamera::FocusModeAuto);
        if (setup.autoTorch && m_camera.isTorchModeSupported(QCamera::TorchAuto))
            m_camera.setTorchMode(QCamera::TorchAuto);
        m_session.setCamera(&m_camera);
        m_session.setVideoSink(m_reader.sink());
        // A failing camera goes through stop(), which clears m_running, so a later resume() does
        // not turn the reading back on.
        QObject::connect(&m_camera, &QCamera::errorOccurred, &m_reader, [this](QCamera::Error, const QString &message) {
            qWarning().noquote() << "camera:" << message;
            stop();
        });
    }

    bool hasView() const override { return true; }
    void start() override
    {
        // Reading is on before the camera starts, and stop() turns it off after the camera, so the
        // reader is ready for the first frame.
        m_running = true;
        m_reader.setReading(true);
        m_camera.start();
    }
    void stop() override
    {
        m_running = false;
        m_camera.stop();
        m_reader.setReading(false);
    }
    // m_running stays true here, which is how resume() tells a paused camera from a stopped one.
    void pause() override { m_reader.setReading(false); }
    void resume() override
    {
        if (m_running)
            m_reader.setReading(true);
    }
    bool hasTorch() const override { return m_camera.isTorchModeSupported(QCamera::TorchOn); }
    bool torchOn() const override { return m_camera.torchMode() == QCamera::TorchOn; }
    void setTorch(bool on) override
    {
        if (hasTorch())
            m_camera.setTorchMode(on ? QCamera::TorchOn : QCamera::TorchOff);
    }

private:
    // Declared first and so destroyed last: the session and the camera, which deliver into the
    // reader's sink, go before it.
    FrameReader m_reader;
    QCamera m_camera;
    QMediaCaptureSession m_session;
    bool m_running = false;
};

std::function<std::unique_ptr<ScannerCamera>(ScannerCamera::Callbacks)> &cameraMaker()
{
    static std::function<std::unique_ptr<ScannerCamera>(ScannerCamera::Callbacks)> maker;
    return maker;
}

} // namespace

BarcodeScanner &BarcodeScanner::instance()
{
    if (testScanner())
        return *testScanner();
    if (installedScanner())
        return *installedScanner();
    static NoCameraScanner none;
    return none;
}

void BarcodeScanner::install(BarcodeScanner *scanner)
{
    installedScanner() = scanner;
}

void BarcodeScanner::setForTest(BarcodeScanner *scanner)
{
    testScanner() = scanner;
}

BarcodeScanner::Outcome BarcodeScanner::noCamera()
{
    Outcome none;
    none.platformError = tt(QStringLiteral("没有找到摄像头"));
    return none;
}

std::unique_ptr<ScannerCamera> ScannerCamera::open(Callbacks callbacks)
{
    return open(std::move(callbacks), Setup{});
}

std::unique_ptr<ScannerCamera> ScannerCamera::open(Callbacks callbacks, const Setup &setup)
{
    // The maker is given the callbacks only; `setup` does not reach it.
    if (cameraMaker())
        return cameraMaker()(std::move(callbacks));
    chooseMediaBackend();
    const QList<QCameraDevice> cameras = QMediaDevices::videoInputs();
    if (cameras.isEmpty())
        return std::make_unique<NoCamera>();
    // An index outside the list, such as 2 with two cameras, falls back to the default just as -1
    // does.
    const QCameraDevice device = setup.camera >= 0 && setup.camera < cameras.size()
                                     ? cameras.at(setup.camera)
                                     : QMediaDevices::defaultVideoInput();
    // The system may list cameras yet name no default; the first in the list is used then.
    return std::make_unique<SystemCamera>(std::move(callbacks), device.isNull() ? cameras.first() : device, setup);
}

void ScannerCamera::setMakerForTest(std::function<std::unique_ptr<ScannerCamera>(Callbacks)> maker)
{
    cameraMaker() = std::move(maker);
}
