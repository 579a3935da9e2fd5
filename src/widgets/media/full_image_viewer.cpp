/*
 * Pages through a list of pictures in a black frameless window. Every page change, from the
 * constructor, a key or a click, goes through showPage, which gets the picture from memory, a file
 * or the network and hands it to showImage. showImage keeps the unscaled picture in m_current, so
 * a resize can fit it again without loading. Network answers arrive later, and a serial number
 * ties each one to the page that asked for it.
 */
#include "widgets/media/full_image_viewer.h"

#include "services/picture_network.h"
#include "util/translate.h"

#include <QGraphicsDropShadowEffect>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kNetSuffix = QStringLiteral("?imageMogr2/format/webp");

// A white downward arrow onto a tray: the download glyph, drawn so no icon font is needed.
QIcon downloadIcon(int size)
{
    // All points are fractions of size, so the glyph scales as a whole: at 28 the pen is 2.8 wide
    // and the shaft runs from y 4.2 to 18.2.
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(Qt::white, size / 10.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    const double s = size;
    p.drawLine(QPointF(s / 2, s * 0.15), QPointF(s / 2, s * 0.65));
    p.drawPolyline(QPolygonF{QPointF(s * 0.3, s * 0.45), QPointF(s / 2, s * 0.65), QPointF(s * 0.7, s * 0.45)});
    p.drawPolyline(QPolygonF{QPointF(s * 0.15, s * 0.7), QPointF(s * 0.15, s * 0.85), QPointF(s * 0.85, s * 0.85),
                             QPointF(s * 0.85, s * 0.7)});
    return QIcon(pm);
}

} // namespace

// The window deletes itself on close, so it must be created with new. The parent is the context's
// top-level window, or none when context is null.
FullImageViewer::FullImageViewer(QWidget *context, QList<ViewerImage> images, int index)
    : QWidget(context ? context->window() : nullptr, Qt::Window | Qt::FramelessWindowHint),
      m_images(std::move(images))
{
    setObjectName(QStringLiteral("fullImageViewer"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    pal.setColor(QPalette::WindowText, Qt::white);
    setPalette(pal);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("fullImagePicture"));
    m_picture->setAlignment(Qt::AlignCenter);
    m_page = new QLabel(this);
    m_page->setObjectName(QStringLiteral("fullImagePage"));
    m_page->setAlignment(Qt::AlignCenter);
    column->addWidget(m_picture, 1);
    column->addWidget(m_page);

    // Kept out of the layout so that it floats over the picture; placeButton gives it its
    // position.
    m_download = new QToolButton(this);
    m_download->setObjectName(QStringLiteral("fullImageDownload"));
    m_download->setToolTip(tt(QStringLiteral("下载")));
    m_download->setAutoRaise(true);
    m_download->setIcon(downloadIcon(28));
    m_download->setIconSize(QSize(28, 28));
    auto *shadow = new QGraphicsDropShadowEffect(m_download);
    shadow->setColor(Qt::black);
    shadow->setBlurRadius(2);
    shadow->setOffset(0, 0);
    m_download->setGraphicsEffect(shadow);
    // Without focus of its own, the button leaves the arrow keys and Esc to the viewer after a
    // click.
    m_download->setFocusPolicy(Qt::NoFocus);
    connect(m_download, &QToolButton::clicked, this, &FullImageViewer::downloadClicked);

    // Must come last: showPage writes to both labels.
    showPage(index);
}

void FullImageViewer::open()
{
    // Moves the window to the parent's screen first, so that full screen takes effect on that one.
    if (parentWidget())
        setGeometry(parentWidget()->screen()->geometry());
    showFullScreen();
    raise();
    activateWindow();
    setFocus();
}

void FullImageViewer::showPage(int index)
{
    if (m_images.isEmpty())
        return;
    // Turning past an end stays on the end page: index 3 of 3 pictures becomes 2 and reads "3 /
    // 3".
    m_index = qBound(0, index, int(m_images.size()) - 1);
    m_page->setText(QStringLiteral("%1 / %2").arg(m_index + 1).arg(m_images.size()));
    const ViewerImage &item = m_images.at(m_index);
    // Counted up for local pictures too, so that a slow reply cannot replace a page shown after
    // it.
    const int serial = ++m_loadSerial;
    if (item.source == ImgSource::bytes) {
        showImage(QImage::fromData(item.bytes));
    } else if (item.source == ImgSource::net) {
        // Clears the previous page's picture while this one loads; if the request fails, the page
        // stays blank.
        showImage(QImage());
        QNetworkRequest request{QUrl(MediaPicker::pictureUrl(item.path, kNetSuffix))};
        request.setTransferTimeout(15000);
        QNetworkReply *reply = pictureNetwork().get(request);
        // As a child of the viewer, a pending reply is destroyed with it.
        reply->setParent(this);
        connect(reply, &QNetworkReply::finished, this, [this, reply, serial] {
            reply->deleteLater();
            // A page turned meanwhile keeps its own picture.
            if (serial == m_loadSerial && reply->error() == QNetworkReply::NoError)
                showImage(QImage::fromData(reply->readAll()));
        });
    } else {
        showImage(QImage(item.path));
    }
}

void FullImageViewer::showImage(const QImage &image)
{
    m_current = image;
    if (image.isNull()) {
        m_picture->clear();
        return;
    }
    // Only shrinks, never enlarges: in a 1920x1080 box a 4000x3000 picture becomes 1440x1080,
    // while 800x600 stays as it is. An empty label falls back to the window's size.
    const QSize box = m_picture->size().isEmpty() ? size() : m_picture->size();
    const QImage fitted =
        image.width() > box.width() || image.height() > box.height()
            ? image.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation)
            : image;
    m_picture->setPixmap(QPixmap::fromImage(fitted));
}

void FullImageViewer::placeButton()
{
    m_download->adjustSize();
    m_download->move(width() - 5 - m_download->width(), 5);
    m_download->raise();
}

void FullImageViewer::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Left:
        showPage(m_index - 1);
        return;
    case Qt::Key_Right:
        showPage(m_index + 1);
        return;
    case Qt::Key_Escape:
        close();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void FullImageViewer::mousePressEvent(QMouseEvent *event)
{
    // Any mouse button turns the page: in a window 1920 wide, x 959 goes back and x 960 goes
    // forward.
    showPage(event->position().x() < width() / 2.0 ? m_index - 1 : m_index + 1);
}

void FullImageViewer::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeButton();
    // Scales from the unscaled picture, so repeated resizes lose no quality.
    if (!m_current.isNull())
        showImage(m_current);
}
