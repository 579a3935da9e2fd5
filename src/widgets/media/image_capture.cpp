/*
 * Renders a widget and its children into an off-screen image and returns it encoded as PNG.
 */
#include "widgets/media/image_capture.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

#include <cmath>

QByteArray captureImageBytes(QWidget *boundary, double pixelRatio, QColor background)
{
    if (!boundary || boundary->size().isEmpty() || pixelRatio <= 0)
        return {};
    // Rounds up so that no edge is cut: 101x33 at ratio 1.5 gives 152x50.
    const QSize device(int(std::ceil(boundary->width() * pixelRatio)), int(std::ceil(boundary->height() * pixelRatio)));
    QImage image(device, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(pixelRatio);
    image.fill(background);
    // DrawChildren without DrawWindowBackground keeps the widget's own window background from
    // covering the fill.
    boundary->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    QByteArray out;
    QBuffer sink(&out);
    sink.open(QIODevice::WriteOnly);
    if (!image.save(&sink, "PNG"))
        return {};
    return out;
}
