/*
 * Paints the latest picture handed over by the camera and runs that camera in step with the page
 * and the application. The first show calls the owner's callback; pictures then arrive through
 * showFrame, which looks at the light switch again before it asks for a repaint. Going to the
 * background stops the camera, coming back starts it, and the widget's destructor stops it too.
 */
#include "widgets/media/barcode_scanner_widget.h"

#include "platform/scanner.h"
#include "util/translate.h"
#include "widgets/button/ex_button.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>

BarcodeScannerWidget::BarcodeScannerWidget(Params params, QWidget *parent)
    : QWidget(parent), m_params(std::move(params))
{
    setObjectName(QStringLiteral("barcodeScannerView"));
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    // The inactive state matches neither branch, so a window that only loses the focus keeps its
    // camera running.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationSuspended || state == Qt::ApplicationHidden)
            applicationPaused(true);
        else if (state == Qt::ApplicationActive)
            applicationPaused(false);
    });
}

BarcodeScannerWidget::~BarcodeScannerWidget()
{
    if (m_params.camera)
        m_params.camera->stop();
}

void BarcodeScannerWidget::showFrame(const QImage &frame)
{
    m_frame = frame;
    // A camera tells whether it has a light only once it runs.
    refreshTorch();
    update();
}

void BarcodeScannerWidget::refreshTorch()
{
    ScannerCamera *camera = m_params.camera;
    const bool has = camera && camera->hasView() && camera->hasTorch();
    if (!has) {
        delete m_torch;
        m_torch = nullptr;
        return;
    }
    const bool on = camera->torchOn();
    // showFrame comes here with each picture, so a switch whose state has not changed is left
    // alone; otherwise the button would be deleted and built again for every frame, even in the
    // middle of a press.
    if (m_torch && m_torchShownOn == on)
        return;
    delete m_torch;
    m_torchShownOn = on;
    const QString onText = m_params.torchOnText.isEmpty() ? tt(QStringLiteral("开灯")) : m_params.torchOnText;
    const QString offText = m_params.torchOffText.isEmpty() ? tt(QStringLiteral("关灯")) : m_params.torchOffText;
    ExButton::Params p;
    // The text names what a press will do, not the present state: while the light is on, it is the
    // off text.
    p.text = on ? offText : onText;
    p.style = TextStyle{13, QFont::Normal, Qt::white};
    p.color = QColor::fromRgba(0x99000000);
    p.padding = QMargins(10, 4, 10, 4);
    p.radius = 12;
    p.onPressed = [this] {
        if (m_params.camera)
            m_params.camera->setTorch(!m_params.camera->torchOn());
        // Rebuilt on the next turn: the button pressed is still handling its press.
        QMetaObject::invokeMethod(
            this, [this] { refreshTorch(); }, Qt::QueuedConnection);
    };
    auto *button = new ExButton(p, this);
    button->setObjectName(QStringLiteral("torchSwitch"));
    m_torch = button;
    placeTorch();
    m_torch->show();
}

void BarcodeScannerWidget::placeTorch()
{
    if (!m_torch)
        return;
    // Sized first, since the position counts back from the button's own width and height.
    m_torch->adjustSize();
    const int margin = 10;
    m_torch->move(width() - m_torch->width() - margin, height() - m_torch->height() - margin);
}

void BarcodeScannerWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeTorch();
}

void BarcodeScannerWidget::applicationPaused(bool paused)
{
    if (!m_params.camera)
        return;
    if (paused) {
        m_inBackground = true;
        m_params.camera->stop();
    } else if (m_inBackground) {
        // Only a return from the background starts it: a window merely losing the focus and
        // getting it back is no pause.
        m_inBackground = false;
        m_params.camera->start();
    }
}

void BarcodeScannerWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_created)
        return;
    // Set before the callback, which therefore runs once however often the widget is hidden and
    // shown again.
    m_created = true;
    if (m_params.onViewCreated)
        m_params.onViewCreated();
}

void BarcodeScannerWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath area;
    area.addRoundedRect(QRectF(rect()), m_params.radius, m_params.radius);
    p.fillPath(area, m_params.background);
    if (m_frame.isNull())
        return;
    p.setClipPath(area);
    // The picture fills the area, cut to its shape around the centre.
    const QSize scaled = m_frame.size().scaled(size(), Qt::KeepAspectRatioByExpanding);
    // A 640x480 picture in a 300x300 widget scales to 400x300 and starts at x = (300 - 400) / 2 =
    // -50, so 50 pixels are cut off on the left and on the right.
    const QRect target(QPoint((width() - scaled.width()) / 2, (height() - scaled.height()) / 2), scaled);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(target, m_frame);
}
