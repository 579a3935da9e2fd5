#pragma once

#include "util/img_source.h"
#include "util/picture_suffix.h"
#include "widgets/layout/box_decoration.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QMargins>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QPainter;

// How a picture fills its box.
enum class ImageFit
{
    contain,   // whole picture, as large as fits
    cover,     // fills the box, cut to it
    fill,      // stretched to the box
    fitWidth,  // the box's width, cut or padded vertically
    fitHeight, // the box's height
    none,      // its own size, centred
    scaleDown, // contain, but never enlarged
};

// Where in `box` a picture of `size` is drawn for a fit (may reach past the box; callers clip).
QRectF fittedRect(const QSizeF &size, const QRectF &box, ImageFit fit);

// Colours of the picture widgets, from the theme's dark flag.
struct LoadImageStyle
{
    QColor canvas;     // the box shown while a stored picture cannot be shown
    QColor buttonIcon; // the preview and viewer buttons
    QColor buttonShadow;
    QColor viewerBackground;

    static LoadImageStyle current();
};

// One picture shipped with the program ("assets/images/" + name + "." + ext), centred in its box.
// A picture drawn smaller than it is made is decoded at the size drawn (in device pixels), again
// when that changes: a large picture shown small keeps no memory for pixels never seen.
class LoadAssetImage : public QWidget
{
    Q_OBJECT
public:
    LoadAssetImage(QString name, std::optional<double> width = std::nullopt,
                   std::optional<double> height = std::nullopt, ImageFit fit = ImageFit::contain,
                   QString ext = QStringLiteral("png"), QWidget *parent = nullptr);
    // The picture as decoded for the size it is drawn at now; decoded when first drawn or asked
    // for, so that a widget resized before it is shown decodes once.
    const QImage &image() const;
    QString assetPath() const { return m_assetPath; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QRectF drawnRect() const;
    QString m_assetPath;
    QSize m_madeSize; // of the picture as shipped; empty when it cannot be read
    mutable QImage m_image;
    mutable std::optional<QSize> m_decodedFor; // the size m_image was decoded for
    ImageFit m_fit;
};

// What LoadImage is made with; fixed for its life.
struct LoadImageArgs
{
    QString path; // stored name, full address, local file or asset name, by source
    ImgSource source = ImgSource::net;
    std::optional<QByteArray> bytes;
    std::optional<double> width;
    std::optional<double> height;
    ImageFit fit = ImageFit::cover; // file, byte and asset pictures; stored ones always fit the width
    QString cosStyle = kThumbSuffix;
    bool showDefault = true;
    std::optional<CornerRadii> borderRadius; // none: square corners
    QMargins margin;
    bool hoverPreview = false;
    QString saveFileName; // when given, a tap on a stored picture opens the full-screen view
    // Accepted from callers; the placeholder drawn is always "none_goods" or "none_goods_dark".
    QString placeholder;
    QString ext;
};

// Draws one picture from the picture host, a file, memory or the shipped pictures, with a
// placeholder when there is none, a tap to view it full screen and, in grids, a preview after the
// pointer has rested on it.
class LoadImage : public QWidget
{
    Q_OBJECT
public:
    enum class Kind
    {
        Empty, // nothing, no size
        File,
        Bytes,
        Net,
        Asset,
    };

    explicit LoadImage(LoadImageArgs args, QWidget *parent = nullptr);

    const LoadImageArgs &args() const { return m_args; }
    Kind kind() const { return m_kind; }
    // The stored picture's address, for Net.
    QString netUrl() const { return m_url; }
    // The shipped picture's name, for Asset (the placeholder when the path is empty).
    QString assetName() const { return m_assetName; }
    bool netFailed() const { return m_failed; }
    const QImage &image() const { return m_image; }

    // The full-screen view of the host's copy of the picture, over the whole window.
    void fullScreenImage();

    // Time source of the preview's entry stamp and its 200 ms wait; tests drive both.
    struct Clock
    {
        std::function<qint64()> nowMs;
        std::function<void(int ms, QObject *context, std::function<void()> then)> after;
    };
    static Clock &clock();
    // Saves the shown picture (bytes, path, source, file name); installed by the media pickers.
    static std::function<void(const std::optional<QByteArray> &, const QString &, ImgSource, const QString &)> &
    downloadImage();

    QSize sizeHint() const override;

    // Draws the picture as the widget shows it, into the painter's box at the origin, the widget's
    // size: for owners that draw it themselves (moved or scaled) rather than show the widget.
    void paintPicture(QPainter &p) const;

Q_SIGNALS:
    void netLoadFinished();

protected:
    void paintEvent(QPaintEvent *) override;
    void enterEvent(QEnterEvent *) override;
    void leaveEvent(QEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;

private:
    void loadNet();
    void checkPreview();
    void showPreview();
    QSizeF boxSize() const;

    LoadImageArgs m_args;
    Kind m_kind = Kind::Empty;
    QString m_url;
    QString m_assetName;
    QImage m_image;
    bool m_failed = false;
    std::function<void()> m_onTap; // the preview's picture opens the view of the picture it shows
    friend class LoadImagePreview;
};

// The preview shown in the overlay sheet: the picture 240 wide with a download and a full-screen
// button in its top right corner.
class LoadImagePreview : public QWidget
{
    Q_OBJECT
public:
    explicit LoadImagePreview(LoadImage *source, QWidget *parent = nullptr);
    LoadImage *picture() const { return m_picture; }
    QWidget *downloadButton() const { return m_download; }
    QWidget *fullScreenButton() const { return m_fullScreen; }

private:
    LoadImage *m_picture = nullptr;
    QWidget *m_download = nullptr;
    QWidget *m_fullScreen = nullptr;
};

// The full-screen picture viewer: the picture contained on a dark layer over the window, a
// download button 5 from the top and right; a click beside the picture or Escape closes it.
class FullImageView : public QWidget
{
    Q_OBJECT
public:
    FullImageView(LoadImageArgs picture, QWidget *window);
    LoadImage *picture() const { return m_picture; }
    QWidget *downloadButton() const { return m_download; }

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *) override;
    void keyPressEvent(QKeyEvent *) override;
    void resizeEvent(QResizeEvent *) override;

private:
    LoadImage *m_picture = nullptr;
    QWidget *m_download = nullptr;
};
