#include "widgets/media/barcode_scanner_widget.h"

#include "platform/scanner.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>

BarcodeScannerWidget::BarcodeScannerWidget(Params params, QWidget *parent)
    : QWidget(parent), m_params(std::move(params))
{
    setObjectName(QStringLiteral("barcodeScannerView"));
    setAttribute(Qt::WA_OpaquePaintEvent, false);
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
    update();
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
    const QRect target(QPoint((width() - scaled.width()) / 2, (height() - scaled.height()) / 2), scaled);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(target, m_frame);
}
