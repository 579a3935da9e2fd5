#pragma once

#include "support/contrast.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QRect>

#include <cstdlib>

// How many pixels of box in image are of colour, each channel within tolerance: a part drawn in a
// colour of its own is told by it without knowing its exact outline.
inline int pixelsNear(const QImage &image, const QRect &box, const QColor &colour, int tolerance = 8)
{
    int count = 0;
    const QRect inside = box.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) <= tolerance && std::abs(c.green() - colour.green()) <= tolerance &&
                std::abs(c.blue() - colour.blue()) <= tolerance)
                ++count;
        }
    return count;
}

// How many pixels of box in image show picture as a painter draws it into box (scaled smoothly)
// over ground, each channel within tolerance.
inline int pixelsOfPicture(const QImage &image, const QRect &box, const QPixmap &picture, const QColor &ground,
                           int tolerance = 3)
{
    QImage expected(box.size(), QImage::Format_ARGB32);
    expected.fill(ground);
    {
        QPainter p(&expected);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawPixmap(expected.rect(), picture);
    }
    int count = 0;
    for (int y = 0; y < box.height(); ++y)
        for (int x = 0; x < box.width(); ++x) {
            const QPoint at = box.topLeft() + QPoint(x, y);
            if (!image.rect().contains(at))
                continue;
            const QColor shown = image.pixelColor(at);
            const QColor wanted = expected.pixelColor(x, y);
            if (std::abs(shown.red() - wanted.red()) <= tolerance &&
                std::abs(shown.green() - wanted.green()) <= tolerance &&
                std::abs(shown.blue() - wanted.blue()) <= tolerance)
                ++count;
        }
    return count;
}
