#pragma once

#include "platform/scanner.h"
#include "widgets/media/barcode_scanner_widget.h"

#include <QPointer>
#include <QWidget>

#include <memory>

// The one-shot code reading: a layer over the window with the camera's picture, the button that
// gives up and the light switch where the camera has one. It closes with the first code read,
// or with none when given up.
class CameraScanPage : public QWidget
{
    Q_OBJECT
public:
    explicit CameraScanPage(const BarcodeScanner::Options &options, QWidget *parent = nullptr);
    ~CameraScanPage() override;

    ScannerCamera *camera() const { return m_camera.get(); }
    BarcodeScannerWidget *view() const { return m_view; }
    QWidget *cancelButton() const { return m_cancel; }

private:
    std::unique_ptr<ScannerCamera> m_camera;
    QPointer<BarcodeScannerWidget> m_view;
    QPointer<QWidget> m_cancel;
    bool m_closing = false;
};

// The program's one-shot reader: the page above over the window. Without a camera it answers at
// once with the platform failure of a system without one.
class CameraBarcodeScanner : public BarcodeScanner
{
public:
    QCoro::Task<Outcome> scan(Options options) override;
};
