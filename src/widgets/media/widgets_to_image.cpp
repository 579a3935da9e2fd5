/*
 * Turns a wrapped control into PNG bytes: the wrapper's constructor enters itself in a pointer
 * slot shared with its controller, and capture reads that slot after yielding once to the event
 * loop.
 */
#include "widgets/media/widgets_to_image.h"

#include "widgets/media/image_capture.h"

#include <QVBoxLayout>

#include <qcoro/qcorotimer.h>

#include <chrono>

WidgetsToImageController::WidgetsToImageController() : m_key(std::make_shared<QPointer<WidgetsToImage>>())
{
}

WidgetsToImage *WidgetsToImageController::boundary() const
{
    return m_key->data();
}

QCoro::Task<std::optional<QByteArray>> WidgetsToImageController::capture(double pixelRatio)
{
    // Past the wait only this local may be used, not m_key, as the controller itself may be gone.
    const std::shared_ptr<QPointer<WidgetsToImage>> key = m_key;
    // The pending layout and paint of this turn of the event loop come first.
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    // Read after the wait, so a wrapper destroyed meanwhile gives null.
    WidgetsToImage *boundary = key->data();
    if (!boundary || !boundary->isVisible())
        co_return std::nullopt;
    QByteArray png = captureImageBytes(boundary, pixelRatio, boundary->captureBackground());
    if (png.isEmpty())
        co_return std::nullopt;
    std::optional<QByteArray> answer(std::move(png));
    co_return answer;
}

// A second wrapper built with the same controller replaces the first in the slot, even for a
// capture still waiting.
WidgetsToImage::WidgetsToImage(QWidget *child, WidgetsToImageController &controller, QWidget *parent)
    : QWidget(parent), m_child(child)
{
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    // The layout reparents the child to this wrapper, which then deletes it.
    if (child)
        box->addWidget(child);
    *controller.m_key = this;
}
