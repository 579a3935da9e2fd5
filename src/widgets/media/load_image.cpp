/*
 * Shows pictures from shipped assets, files, memory or the network, with a hover preview and a
 * full view over the window. LoadImage settles in its constructor which kind of picture it holds:
 * local ones are decoded at once, network ones come from a shared cache or from fetchInto, which
 * later sets the picture, resizes the widget and emits netLoadFinished. Hovering stamps the one
 * shared overlay sheet, and a delayed check opens LoadImagePreview there; a tap leads on to
 * FullImageView. Both build a LoadImage of their own with another address suffix. The caches are
 * plain statics without locks, so all of this belongs on the GUI thread.
 */
#include "widgets/media/load_image.h"

#include "network/http_utils.h"
#include "services/image_utils.h"
#include "util/env.h"
#include "util/translate.h"
#include "util/utils.h"
#include "widgets/list/overlay_sheet.h"
#include "widgets/theme/theme.h"

#include <QAbstractButton>
#include <QCache>
#include <QDateTime>
#include <QHash>
#include <QImageReader>
#include <QGraphicsDropShadowEffect>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QNetworkRequest>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QUrl>

#include <algorithm>

namespace {

// Used both as the timer's delay and as the limit in leaveEvent; the two must agree for an early
// leave to cancel the preview.
constexpr int kPreviewDelayMs = 200;
constexpr int kPreviewWidth = 240;
const char kPreviewSuffix[] = "?imageMogr2/thumbnail/240x";
const char kViewerSuffix[] = "?imageMogr2/format/webp";

// Decoded stored pictures by address, shared by every picture widget; bounded by pixel memory.
QCache<QString, QImage> &netImages()
{
    // 96 MiB in all. An insert may delete other entries, so a pointer from object() must be copied
    // from at once and not held.
    static QCache<QString, QImage> cache(96 * 1024); // cost in KiB
    return cache;
}

// Shipped pictures decoded once per file: every goods card without a photo shows the same one.
// The set of shipped files is small and fixed, so nothing is ever dropped.
QImage assetImage(const QString &file)
{
    // A file that fails to decode is kept as a null image too, so it is not read again.
    static QHash<QString, QImage> decoded;
    auto it = decoded.constFind(file);
    if (it == decoded.constEnd())
        it = decoded.insert(file, QImage(file));
    return *it;
}

// Whole KiB, rounded down but at least 1, so that tiny pictures still count against the limit:
// 240x180 at 4 bytes a pixel costs 168.
int costOf(const QImage &img)
{
    return std::max<int>(1, int(img.sizeInBytes() / 1024));
}

// Shipped pictures decoded smaller than they are made, by file and size: a list that shows one
// small picture on every line decodes it once. Large ones are not kept, so that a picture drawn
// large leaves with the last widget that shows it.
constexpr int kKeptScaledKiB = 256;
QImage scaledAssetImage(const QString &file, QSize size)
{
    // 8 MiB in all, room for at least 32 pictures of the largest size kept (256x256 at 4 bytes a
    // pixel is exactly 256 KiB).
    static QCache<QString, QImage> kept(8 * 1024); // cost in KiB
    const QString key = file + QStringLiteral("|%1x%2").arg(size.width()).arg(size.height());
    if (const QImage *image = kept.object(key))
        return *image;
    // A format that cannot decode scaled is decoded whole by the reader and scaled smoothly.
    QImageReader reader(file);
    // Sets the exact size without regard to proportions; the caller has already applied the fit.
    reader.setScaledSize(size);
    const QImage image = reader.read();
    // The cache owns its own QImage object, which shares its pixels with the one returned. A
    // failed read is not stored here; LoadAssetImage::image() remembers the attempt instead.
    if (!image.isNull() && costOf(image) <= kKeptScaledKiB)
        kept.insert(key, new QImage(image), costOf(image));
    return image;
}

// The parameters are taken by value because they must live across the co_await. The widget may be
// destroyed during the wait, hence the QPointer; done runs on failure too, with a null image.
QCoro::Task<void> fetchInto(QPointer<LoadImage> target, QString url, std::function<void(LoadImage *, QImage)> done)
{
    const QUrl address(url);
    QImage image;
    // An address without a host sends no request, so done is then called before fetchInto returns.
    if (address.isValid() && !address.host().isEmpty()) {
        const HttpOutcome out = co_await HttpUtils::instance().plainRequest(QNetworkRequest(address), "GET",
                                                                            std::nullopt, TransferLimits{15000, 15000});
        // Other statuses, and bodies that do not decode, leave the image null.
        if (const auto *answer = std::get_if<HttpAnswer>(&out); answer && answer->status == 200)
            image = QImage::fromData(answer->body);
    }
    // Stored even when the widget has gone, so the next one showing this address finds it.
    // Failures are not stored, so a new widget tries again. This must stay before the move below,
    // which empties image.
    if (!image.isNull())
        netImages().insert(url, new QImage(image), costOf(image));
    if (target)
        done(target.data(), std::move(image));
}

enum class Glyph
{
    Download,
    FullScreen,
};

// A white glyph with a soft black shadow, painted rather than taken from an icon font.
class GlyphButton : public QAbstractButton
{
public:
    // The colours are read once here, so an existing button does not follow a later change of
    // style.
    GlyphButton(Glyph glyph, int size, QWidget *parent) : QAbstractButton(parent), m_glyph(glyph)
    {
        // Four pixels more than the glyph's nominal size, so that the shadow has room around the
        // strokes.
        setFixedSize(size + 4, size + 4);
        setCursor(Qt::PointingHandCursor);
        const LoadImageStyle style = LoadImageStyle::current();
        auto *shadow = new QGraphicsDropShadowEffect(this);
        shadow->setBlurRadius(2);
        shadow->setOffset(0, 0);
        shadow->setColor(style.buttonShadow);
        setGraphicsEffect(shadow);
        m_color = style.buttonIcon;
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // For size 20 the widget is 24 wide, the glyph's box 18 and the pen 1.8; the pen never
        // gets thinner than 1.5.
        const QRectF r = QRectF(rect()).adjusted(3, 3, -3, -3);
        QPen pen(m_color, std::max(1.5, r.width() / 10), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        p.setPen(pen);
        if (m_glyph == Glyph::Download) {
            const double cx = r.center().x();
            p.drawLine(QPointF(cx, r.top()), QPointF(cx, r.bottom() - r.height() * 0.3));
            p.drawPolyline(QPolygonF({QPointF(cx - r.width() * 0.25, r.center().y() - r.height() * 0.05),
                                      QPointF(cx, r.bottom() - r.height() * 0.3),
                                      QPointF(cx + r.width() * 0.25, r.center().y() - r.height() * 0.05)}));
            p.drawPolyline(
                QPolygonF({QPointF(r.left(), r.bottom() - r.height() * 0.2), QPointF(r.left(), r.bottom()),
                           QPointF(r.right(), r.bottom()), QPointF(r.right(), r.bottom() - r.height() * 0.2)}));
        } else {
            // Length of each arm of the four corner brackets: about 7 pixels for size 24, whose
            // box is 22 wide.
            const double k = r.width() * 0.32;
            p.drawPolyline(QPolygonF({r.topLeft() + QPointF(0, k), r.topLeft(), r.topLeft() + QPointF(k, 0)}));
            p.drawPolyline(QPolygonF({r.topRight() + QPointF(-k, 0), r.topRight(), r.topRight() + QPointF(0, k)}));
            p.drawPolyline(
                QPolygonF({r.bottomLeft() + QPointF(0, -k), r.bottomLeft(), r.bottomLeft() + QPointF(k, 0)}));
            p.drawPolyline(
                QPolygonF({r.bottomRight() + QPointF(-k, 0), r.bottomRight(), r.bottomRight() + QPointF(0, -k)}));
        }
    }

private:
    Glyph m_glyph;
    QColor m_color;
};

// Does nothing until a handler has been stored in the hook.
void callDownload(const LoadImageArgs &a)
{
    if (LoadImage::downloadImage())
        LoadImage::downloadImage()(a.bytes, a.path, a.source, a.saveFileName);
}

} // namespace

// Gives the rectangle to draw a picture of this size into, centred in box. It can be larger than
// box, so callers clip where that matters. For 400x300 in a 100x100 box, contain gives 100x75
// starting at y 12.5, and cover gives about 133x100 starting at x -16.7.
QRectF fittedRect(const QSizeF &size, const QRectF &box, ImageFit fit)
{
    // Keeps the divisions below from meeting a zero side.
    if (size.isEmpty() || box.isEmpty())
        return box;
    QSizeF s = size;
    switch (fit) {
    case ImageFit::fill:
        return box;
    case ImageFit::contain:
        s = size.scaled(box.size(), Qt::KeepAspectRatio);
        break;
    case ImageFit::cover:
        s = size.scaled(box.size(), Qt::KeepAspectRatioByExpanding);
        break;
    case ImageFit::fitWidth:
        s = QSizeF(box.width(), box.width() * size.height() / size.width());
        break;
    case ImageFit::fitHeight:
        s = QSizeF(box.height() * size.width() / size.height(), box.height());
        break;
    case ImageFit::none:
        break;
    case ImageFit::scaleDown:
        // A picture that already fits keeps its size: 50x50 in a 100x100 box is drawn at (25, 25).
        if (size.width() > box.width() || size.height() > box.height())
            s = size.scaled(box.size(), Qt::KeepAspectRatio);
        break;
    }
    return QRectF(box.center().x() - s.width() / 2, box.center().y() - s.height() / 2, s.width(), s.height());
}

// Built anew on each call, so the canvas colour follows the theme in use at that moment.
LoadImageStyle LoadImageStyle::current()
{
    LoadImageStyle s;
    s.canvas = currentTheme().general.canvas;
    s.buttonIcon = Qt::white;
    s.buttonShadow = Qt::black;
    // Not fully opaque, so the window behind stays faintly visible.
    s.viewerBackground = QColor(0, 0, 0, 222);
    return s;
}

// --- LoadAssetImage -------------------------------------------------------------------------

LoadAssetImage::LoadAssetImage(QString name, std::optional<double> width, std::optional<double> height, ImageFit fit,
                               QString ext, QWidget *parent)
    : QWidget(parent), m_assetPath(Utils::assetFilePath(ImageUtils::getImgPath(name, ext))),
      m_madeSize(QImageReader(m_assetPath).size()), m_fit(fit)
{
    // The made size comes from the reader without decoding the pixels. Its initializer reads
    // m_assetPath, which must therefore be declared before m_madeSize.
    const QSizeF made = m_madeSize.isValid() ? QSizeF(m_madeSize) : QSizeF();
    QSizeF size = made;
    // One given side derives the other from the made proportions: a 200x100 picture with width 50
    // becomes 50x25, or 50x50 when its size is unknown.
    if (width && height)
        size = QSizeF(*width, *height);
    else if (width)
        size = QSizeF(*width, made.isEmpty() ? *width : *width * made.height() / made.width());
    else if (height)
        size = QSizeF(made.isEmpty() ? *height : *height * made.width() / made.height(), *height);
    setFixedSize(size.toSize());
}

QRectF LoadAssetImage::drawnRect() const
{
    return fittedRect(m_madeSize.isValid() ? QSizeF(m_madeSize) : QSizeF(), QRectF(rect()), m_fit);
}

const QImage &LoadAssetImage::image() const
{
    // Device pixels, so that the picture stays sharp on dense screens: 50x50 at ratio 2 asks for
    // 100x100. A move to a screen with another ratio changes the wanted size and decodes again.
    const QSize drawn = (drawnRect().size() * devicePixelRatioF()).toSize();
    // At its own size or larger: the one decoded copy that every widget showing it shares.
    const bool whole = !m_madeSize.isValid() || drawn.isEmpty() || drawn.width() >= m_madeSize.width() ||
                       drawn.height() >= m_madeSize.height();
    const QSize wanted = whole ? m_madeSize : drawn;
    // Decoded once per size, also when decoding failed: a paint reads no file again.
    if (m_decodedFor != wanted) {
        m_image = whole ? assetImage(m_assetPath) : scaledAssetImage(m_assetPath, drawn);
        m_decodedFor = wanted;
    }
    return m_image;
}

void LoadAssetImage::paintEvent(QPaintEvent *)
{
    // image() has to run first, since it fills the m_image drawn below.
    if (image().isNull())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // With cover and similar fits the drawn rectangle extends beyond the widget.
    p.setClipRect(rect());
    p.drawImage(drawnRect(), m_image);
}

// --- LoadImage --------------------------------------------------------------------------------

LoadImage::Clock &LoadImage::clock()
{
    // Handed out by reference, so both functions can be replaced. The default timer drops its
    // callback when context is destroyed first.
    static Clock c{
        [] { return QDateTime::currentMSecsSinceEpoch(); },
        [](int ms, QObject *context, std::function<void()> then) { QTimer::singleShot(ms, context, std::move(then)); }};
    return c;
}

std::function<void(const std::optional<QByteArray> &, const QString &, ImgSource, const QString &)> &
LoadImage::downloadImage()
{
    static std::function<void(const std::optional<QByteArray> &, const QString &, ImgSource, const QString &)> hook;
    return hook;
}

LoadImage::LoadImage(LoadImageArgs args, QWidget *parent) : QWidget(parent), m_args(std::move(args))
{
    const bool hasPath = !m_args.path.isEmpty();
    // The order of these tests matters. Nothing to show and no placeholder wanted gives an empty
    // widget, and the later branches take a source only when its data is there.
    if (!m_args.showDefault && !hasPath && !m_args.bytes) {
        m_kind = Kind::Empty;
    } else if (m_args.source == ImgSource::file && hasPath) {
        // A file source without a path has nothing to read: it shows the placeholder.
        m_kind = Kind::File;
        m_image = QImage(m_args.path);
    } else if (m_args.source == ImgSource::bytes && m_args.bytes) {
        m_kind = Kind::Bytes;
        m_image = QImage::fromData(*m_args.bytes);
    } else if (m_args.source == ImgSource::net && hasPath) {
        m_kind = Kind::Net;
        m_url = ImageUtils::imageUrl(m_args.path, m_args.cosStyle);
    } else {
        // Also reached by a net or file source without a path, which shows the placeholder; its
        // light or dark variant is chosen once, here.
        m_kind = Kind::Asset;
        m_assetName =
            hasPath ? m_args.path : (ENV::darkMode ? QStringLiteral("none_goods_dark") : QStringLiteral("none_goods"));
        m_image = assetImage(Utils::assetFilePath(ImageUtils::getImgPath(m_assetName, QStringLiteral("png"))));
    }
    setAttribute(Qt::WA_Hover, m_args.hoverPreview);
    if (m_kind == Kind::Net) {
        // A cached picture is there at once and netLoadFinished is not emitted for it, so users of
        // the signal must also handle a picture that is already loaded.
        if (QImage *cached = netImages().object(m_url))
            m_image = *cached;
        else
            loadNet();
    }
    // Needs m_kind and m_image settled, because sizeHint derives the size from both.
    setFixedSize(sizeHint());
}

// Size of the picture without the margin. Two given sides are taken as they are; with none, the
// picture's own size counts, which is 0x0 while there is no picture.
QSizeF LoadImage::boxSize() const
{
    if (m_kind == Kind::Empty)
        return {0, 0};
    const QSizeF natural = m_image.size();
    const auto &w = m_args.width;
    const auto &h = m_args.height;
    if (w && h)
        return {*w, *h};
    // With width 120, a 400x300 picture gets 120x90. A network picture has height 0 while it loads
    // and becomes a 120x120 square if it fails.
    if (w)
        return {*w, natural.isEmpty() ? (m_kind == Kind::Net && !m_failed ? 0.0 : *w)
                                      : *w * natural.height() / natural.width()};
    if (h)
        return {natural.isEmpty() ? *h : *h * natural.width() / natural.height(), *h};
    return natural;
}

QSize LoadImage::sizeHint() const
{
    if (m_kind == Kind::Empty)
        return {0, 0};
    const QSize box = boxSize().toSize();
    return box.grownBy(m_args.margin);
}

void LoadImage::loadNet()
{
    // The lambda captures nothing and works on the pointer it is given, which fetchInto has
    // checked after the wait.
    fetchInto(this, m_url, [](LoadImage *self, QImage image) {
        self->m_failed = image.isNull();
        self->m_image = std::move(image);
        // Comes after both fields are set, since sizeHint reads them. The signal goes out last, so
        // that listeners see the new height.
        self->setFixedSize(self->sizeHint());
        self->update();
        Q_EMIT self->netLoadFinished();
    });
}

void LoadImage::paintEvent(QPaintEvent *)
{
    if (m_kind == Kind::Empty)
        return;
    QPainter p(this);
    paintPicture(p);
}

void LoadImage::paintPicture(QPainter &p) const
{
    if (m_kind == Kind::Empty)
        return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Starts inside the margin, so the rounded clip and the picture both leave the margin free.
    const QRectF box(QPointF(m_args.margin.left(), m_args.margin.top()), boxSize());
    // Intersecting keeps any clip already set on the painter in force.
    p.setClipPath(roundedPath(box, m_args.borderRadius.value_or(CornerRadii{})), Qt::IntersectClip);
    if (m_kind != Kind::Net) {
        if (!m_image.isNull())
            p.drawImage(fittedRect(m_image.size(), box, m_args.fit), m_image);
    } else if (m_failed) {
        // A failed load paints a plain canvas-coloured block, as high as the given height or,
        // without one, the given width.
        const double h = m_args.height.value_or(m_args.width.value_or(0));
        p.fillRect(QRectF(box.topLeft(), QSizeF(m_args.width.value_or(box.width()), h)),
                   LoadImageStyle::current().canvas);
    } else if (!m_image.isNull()) {
        // Network pictures fill the width whatever fit was asked for; what sticks out above and
        // below is clipped.
        p.drawImage(fittedRect(m_image.size(), box, ImageFit::fitWidth), m_image);
    }
    p.restore();
}

void LoadImage::mouseReleaseEvent(QMouseEvent *event)
{
    // A press released outside the widget does not count as a tap.
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
        return QWidget::mouseReleaseEvent(event);
    // A handler set from outside replaces the default action. Without one, just network pictures
    // with a file name to save under open the full view.
    if (m_onTap)
        m_onTap();
    else if (m_kind == Kind::Net && !m_args.saveFileName.isEmpty())
        fullScreenImage();
}

void LoadImage::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    OverlayEntrySheet &sheet = SysOverlay::overlay();
    // A matching key means the sheet already belongs to this picture, so it is not opened again.
    if (m_args.path.isEmpty() || !m_args.hoverPreview || sheet.key == m_args.path)
        return;
    // The stamp must be set before the check is scheduled, as the check gives up on 0.
    sheet.mark = clock().nowMs();
    clock().after(kPreviewDelayMs, this, [this] { checkPreview(); });
}

void LoadImage::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    OverlayEntrySheet &sheet = SysOverlay::overlay();
    // Leaving before the delay is over cancels the preview: entered at 1000 and left at 1150, the
    // check at 1200 finds 0. A later leave does not touch the stamp.
    if (sheet.mark != 0 && clock().nowMs() - sheet.mark < kPreviewDelayMs)
        sheet.mark = 0;
}

void LoadImage::checkPreview()
{
    // The stamp is shared: any picture entered since keeps it set.
    if (SysOverlay::overlay().mark == 0 || !isVisible())
        return;
    showPreview();
}

void LoadImage::showPreview()
{
    OverlayEntrySheet &sheet = SysOverlay::overlay();
    auto *preview = new LoadImagePreview(this);
    OverlayEntrySheet::Options options;
    options.width = kPreviewWidth;
    options.height = kPreviewWidth;
    sheet.show(preview, this, mapToGlobal(QPoint(width() / 2, height() / 2)), options);
    // Lets enterEvent recognise the picture the sheet was opened for.
    sheet.key = m_args.path;
}

void LoadImage::fullScreenImage()
{
    // Also called from the preview, whose sheet would otherwise stay open.
    SysOverlay::overlay().close();
    QWidget *w = window();
    if (!w)
        return;
    auto *view = new FullImageView(m_args, w);
    view->show();
    view->raise();
    // The view closes on Esc, which reaches it only with the keyboard focus.
    view->setFocus();
}

// --- LoadImagePreview -------------------------------------------------------------------------

LoadImagePreview::LoadImagePreview(LoadImage *source, QWidget *parent) : QWidget(parent)
{
    // A copy, because the preview may outlive the picture it was opened from.
    const LoadImageArgs original = source->args();
    LoadImageArgs a;
    a.path = original.path;
    a.source = original.source;
    a.bytes = original.bytes;
    a.cosStyle = QString::fromLatin1(kPreviewSuffix);
    a.fit = ImageFit::fitWidth;
    a.width = kPreviewWidth;
    m_picture = new LoadImage(a, this);
    // The full view is opened through the source widget, so a tap does nothing once that widget is
    // gone.
    QPointer<LoadImage> owner(source);
    auto openFull = [owner] {
        if (owner)
            owner->fullScreenImage();
    };
    m_picture->m_onTap = openFull;

    auto *download = new GlyphButton(Glyph::Download, 20, this);
    download->setToolTip(tt(QStringLiteral("下载")));
    // Hands over the arguments of the original picture and not those of the small preview.
    QObject::connect(download, &QAbstractButton::clicked, this, [original] { callDownload(original); });
    auto *full = new GlyphButton(Glyph::FullScreen, 24, this);
    QObject::connect(full, &QAbstractButton::clicked, this, openFull);
    m_download = download;
    m_fullScreen = full;

    auto place = [this] {
        // The picture has no height while it loads, so the button's 28 pixels hold the preview
        // open.
        setFixedSize(kPreviewWidth, std::max(m_picture->height(), m_fullScreen->height()));
        m_download->move(width() - m_download->width(), 0);
        // At width 240 the download button starts at 216 and this one covers 182 to 210, leaving a
        // gap of 6 between them.
        m_fullScreen->move(width() - 30 - m_fullScreen->width(), 0);
        m_download->raise();
        m_fullScreen->raise();
        // The enclosing panel has to follow the new height.
        if (parentWidget())
            parentWidget()->adjustSize();
    };
    // Placed now for a picture from the cache, which sends no signal, and again below when a load
    // finishes.
    place();
    QObject::connect(m_picture, &LoadImage::netLoadFinished, this, place);
}

// --- FullImageView ----------------------------------------------------------------------------

FullImageView::FullImageView(LoadImageArgs picture, QWidget *window) : QWidget(window)
{
    setFocusPolicy(Qt::StrongFocus);
    // Always the host's copy of the picture, whatever the source of the one tapped.
    LoadImageArgs a;
    a.path = picture.path;
    a.source = ImgSource::net;
    a.cosStyle = QString::fromLatin1(kViewerSuffix);
    m_picture = new LoadImage(a, this);
    m_picture->hide(); // loads the picture; this view paints it contained
    // The picture widget is hidden and its own update paints nothing, so the view repaints itself
    // when the load ends.
    connect(m_picture, &LoadImage::netLoadFinished, this, qOverload<>(&QWidget::update));

    auto *download = new GlyphButton(Glyph::Download, 28, this);
    download->setToolTip(tt(QStringLiteral("下载")));
    // The tapped picture's own arguments are passed on, with its original source and bytes.
    connect(download, &QAbstractButton::clicked, this, [picture] { callDownload(picture); });
    m_download = download;
    setGeometry(window->rect());
}

void FullImageView::resizeEvent(QResizeEvent *)
{
    // Five pixels from the top and right edges: in a view 800 wide the 32-pixel button starts at
    // 763.
    m_download->move(width() - 5 - m_download->width(), 5);
}

void FullImageView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.fillRect(rect(), LoadImageStyle::current().viewerBackground);
    // Null while loading and after a failure, when just the backdrop shows. A picture smaller than
    // the view is not enlarged.
    const QImage &img = m_picture->image();
    if (!img.isNull())
        p.drawImage(fittedRect(img.size(), QRectF(rect()), ImageFit::scaleDown), img);
}

void FullImageView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        deleteLater();
}

void FullImageView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        deleteLater();
    else
        QWidget::keyPressEvent(event);
}
