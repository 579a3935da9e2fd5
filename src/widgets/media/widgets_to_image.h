#pragma once

#include <QByteArray>
#include <QColor>
#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class WidgetsToImage;

// Names the WidgetsToImage whose content capture turns into a PNG picture.
class WidgetsToImageController
{
public:
    WidgetsToImageController();

    // The PNG bytes of the wrapped control at pixelRatio device pixels per logical pixel, once the
    // frame being drawn has ended; none when no control is wrapped, it is not on screen yet, or
    // nothing could be rendered.
    QCoro::Task<std::optional<QByteArray>> capture(double pixelRatio = 6);

    WidgetsToImage *boundary() const;

private:
    friend class WidgetsToImage;
    // Shared with running captures, so that a controller gone meanwhile leaves them safe.
    std::shared_ptr<QPointer<WidgetsToImage>> m_key;
};

// Shows its child and is what the controller captures.
class WidgetsToImage : public QWidget
{
    Q_OBJECT

public:
    WidgetsToImage(QWidget *child, WidgetsToImageController &controller, QWidget *parent = nullptr);
    QWidget *child() const { return m_child; }

    // What a capture shows where the child paints nothing (rounded corners): transparent unless
    // set; a picture that is printed in black and white wants white there.
    void setCaptureBackground(QColor colour) { m_background = colour; }
    QColor captureBackground() const { return m_background; }

private:
    QWidget *m_child;
    QColor m_background = Qt::transparent;
};
