#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QWidget;

// What the login dialogs share: the verification code's large spaced digits, the labelled rows
// and the rounded panel they are drawn on.
QFont loginCodeFont();
// label + "：" in a column labelWidth wide, then the field; fieldFills stretches the field over the
// rest of the row, else the row ends in free space.
QWidget *loginLabelledRow(const QString &label, QWidget *field, int labelWidth, bool bold, bool fieldFills);
// Fills the widget's rectangle with the dialogs' rounded corners; for paintEvent.
void paintLoginDialogPanel(QWidget *widget, const QColor &fill);
