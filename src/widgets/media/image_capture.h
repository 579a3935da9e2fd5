#pragma once

#include <QByteArray>
#include <QWidget>

// PNG bytes of what a widget shows, rendered at pixelRatio device pixels per logical pixel; empty
// when there is nothing to render.
QByteArray captureImageBytes(QWidget *boundary, double pixelRatio = 6);
