#pragma once

#include <QByteArray>
#include <QColor>
#include <QWidget>

// PNG bytes of what a widget shows over background, rendered at pixelRatio device pixels per
// logical pixel; empty when there is nothing to render.
QByteArray captureImageBytes(QWidget *boundary, double pixelRatio = 6, QColor background = Qt::transparent);
