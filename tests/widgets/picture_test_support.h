#pragma once

#include <QApplication>
#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QImage>
#include <QString>
#include <QWidget>

// Saves what a widget shows when ERP_SHOT_DIR is set, for looking at by eye.
inline void keepGrab(QWidget &w, const QString &name)
{
    const QString dir = qEnvironmentVariable("ERP_SHOT_DIR");
    if (!dir.isEmpty())
        w.grab().save(dir + '/' + name + ".png");
}

// Saves what `w` shows, once the pending paints are done, as name.png in ERP_SHOT_DIR when it is
// set (the folder is made when missing).
inline void saveShot(QWidget &w, const QString &name)
{
    const QByteArray dir = qgetenv("ERP_SHOT_DIR");
    if (dir.isEmpty())
        return;
    QApplication::processEvents();
    QDir().mkpath(QString::fromUtf8(dir));
    w.grab().save(QString::fromUtf8(dir) + "/" + name + ".png");
}

// A w x h picture of one colour, as PNG bytes a picture host would send.
inline QByteArray solidPng(int w, int h, QColor c)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c);
    QByteArray out;
    QBuffer b(&out);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "PNG");
    return out;
}
