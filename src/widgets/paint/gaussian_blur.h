#pragma once

#include <QImage>

// The image blurred by a Gaussian of deviation `sigma` in both directions; pixels beyond the
// edges repeat the edge pixels. Works on premultiplied ARGB; a sigma of 0 or less copies.
QImage gaussianBlurred(const QImage &image, qreal sigma);
