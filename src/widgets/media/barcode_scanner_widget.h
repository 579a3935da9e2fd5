#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

#include <functional>

class ScannerCamera;

// The picture of a code-reading camera inside a page. It follows the application: sent to the
// background it stops the camera, back in front it starts it again; it stops it when it closes.
// A camera without a picture leaves the area empty. A camera with a light gets its switch in the
// corner of the picture.
class BarcodeScannerWidget : public QWidget
{
    Q_OBJECT
public:
    struct Params
    {
        ScannerCamera *camera = nullptr; // not owned; outlives the widget
        // The view is on screen for the first time.
        std::function<void()> onViewCreated;
        double radius = 10;
        QColor background; // of the area around and under the picture
        // The light switch's texts; empty: "开灯" and "关灯".
        QString torchOnText;
        QString torchOffText;
    };

    explicit BarcodeScannerWidget(Params params, QWidget *parent = nullptr);
    ~BarcodeScannerWidget() override;

    // The camera's latest picture (the camera's frame callback hands it here).
    void showFrame(const QImage &frame);
    const QImage &frame() const { return m_frame; }
    // The application went to the background (true) or came back to the front (false).
    void applicationPaused(bool paused);
    // The light switch; none while the camera shows no light.
    QWidget *torchSwitch() const { return m_torch; }

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Shows the light switch once the camera tells it has a light, with the text of its state.
    void refreshTorch();
    void placeTorch();

    Params m_params;
    QWidget *m_torch = nullptr;
    bool m_torchShownOn = false;
    QImage m_frame;
    bool m_created = false;
    bool m_inBackground = false;
};
