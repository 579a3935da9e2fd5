#pragma once

#include <QColor>
#include <QString>

class QWidget;

// A full-width line one pixel high in the given colour (none: the theme's divider colour).
QWidget *dividerLine(const QColor &color = QColor(), const QString &objectName = QString());
