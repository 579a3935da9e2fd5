#include "widgets/button/logo_button.h"

#include "model/firm.h"
#include "services/image_utils.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/media/load_image.h"
#include "widgets/media/media_picker.h"
#include "widgets/theme/theme.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include <algorithm>
#include <cmath>

namespace {

const QString kFolder = QStringLiteral("firm");

struct LogoStyle
{
    QColor background;
    QColor caption;
    double captionSize;

    static LogoStyle current() { return {Qt::white, QColor::fromRgba(0xFFA5A5A5), 11}; }
};

// The smallest caption size: below it a word is no longer read, whatever room it has.
constexpr double kMinCaptionSize = 5;

// Whether a rectangle lies inside the ellipse that fills box.
bool insideEllipse(const QRectF &r, const QRectF &box)
{
    const QPointF c = box.center();
    const double rx = box.width() / 2, ry = box.height() / 2;
    for (const QPointF &corner : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()}) {
        const double dx = (corner.x() - c.x()) / rx, dy = (corner.y() - c.y()) / ry;
        if (dx * dx + dy * dy > 1)
            return false;
    }
    return true;
}

// The lines of text centred in box with font: each line's ink and its baseline's start.
struct CaptionLine
{
    QString text;
    QPointF origin;
    QRectF ink;
};
QList<CaptionLine> layoutCaption(const QString &caption, const QFont &font, const QRectF &box)
{
    const QFontMetricsF fm(font);
    const QStringList lines = caption.split(u'\n');
    const double top = box.center().y() - fm.lineSpacing() * lines.size() / 2;
    QList<CaptionLine> out;
    for (int i = 0; i < lines.size(); ++i) {
        const QPointF origin(box.center().x() - fm.horizontalAdvance(lines[i]) / 2,
                             top + i * fm.lineSpacing() + fm.ascent());
        out.append({lines[i], origin, fm.tightBoundingRect(lines[i]).translated(origin)});
    }
    return out;
}

} // namespace

LogoButton::LogoButton(double width, double height, bool editable, QWidget *parent)
    : QWidget(parent), m_width(width), m_height(height), m_editable(editable), m_img(ImgData::net(Firm::data.logo))
{
    setFixedSize(int(std::ceil(width)), int(std::ceil(height)));
    if (m_editable)
        setCursor(Qt::PointingHandCursor);
    showLogo();
}

QSize LogoButton::sizeHint() const
{
    return QSize(int(std::ceil(m_width)), int(std::ceil(m_height)));
}

QString LogoButton::caption() const
{
    if (m_busy)
        return *m_busy;
    // "logo" is the same word in every language.
    return m_editable ? tt(QStringLiteral("点击选择")) + QStringLiteral("\nlogo") : QStringLiteral("logo");
}

QFont LogoButton::captionFont() const
{
    const QRectF box(0, 0, m_width, m_height);
    const QString text = caption();
    for (double size = LogoStyle::current().captionSize;; size -= 0.5) {
        const QFont font = sysFont(size);
        if (size <= kMinCaptionSize)
            return font;
        const QList<CaptionLine> lines = layoutCaption(text, font, box);
        if (std::all_of(lines.begin(), lines.end(), [&](const CaptionLine &l) { return insideEllipse(l.ink, box); }))
            return font;
    }
}

QList<QRectF> LogoButton::captionLines() const
{
    QList<QRectF> out;
    for (const CaptionLine &l : layoutCaption(caption(), captionFont(), QRectF(0, 0, m_width, m_height)))
        out << l.ink;
    return out;
}

void LogoButton::setOnTap(std::function<void()> onTap)
{
    m_onTap = std::move(onTap);
    if (!m_editable)
        setCursor(m_onTap ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void LogoButton::showLogo()
{
    const QString key = Firm::data.logo;
    if (m_logo && key == m_shownKey)
        return;
    delete m_logo;
    m_logo = nullptr;
    m_shownKey = key;
    if (!key.isEmpty()) {
        LoadImageArgs args;
        args.path = key;
        args.source = ImgSource::net;
        args.width = m_width;
        args.height = m_height;
        args.fit = ImageFit::cover;
        args.cosStyle = kThumbSuffix;
        args.ext = QStringLiteral("png");
        // The picture loads in a widget that is never shown: the button draws it itself, cut by its
        // round edge, so presses stay the button's and not the picture's own viewer's.
        m_logo = new LoadImage(args, this);
        m_logo->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_logo->hide();
        connect(m_logo, &LoadImage::netLoadFinished, this, qOverload<>(&QWidget::update));
    }
    update();
}

void LogoButton::paintEvent(QPaintEvent *)
{
    const LogoStyle style = LogoStyle::current();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect());
    QPainterPath disc;
    disc.addEllipse(box);
    if (!m_logo) {
        p.fillPath(disc, style.background);
        p.setClipPath(disc);
        p.setPen(style.caption);
        const QFont font = captionFont();
        p.setFont(font);
        for (const CaptionLine &line : layoutCaption(caption(), font, box))
            p.drawText(line.origin, line.text);
        return;
    }
    // A clip or a mask cuts whole device pixels and leaves a stepped rim, worst in a picture saved
    // at several times the screen's size. So the picture goes into a layer at the painter's own
    // resolution, only where an antialiased disc already covers it, and the layer is drawn whole.
    const QTransform &toDevice = p.deviceTransform();
    const double scale = std::max(1.0, std::sqrt(std::abs(toDevice.determinant())));
    QImage layer(QSize(int(std::ceil(box.width() * scale)), int(std::ceil(box.height() * scale))),
                 QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(scale);
    layer.fill(Qt::transparent);
    {
        QPainter l(&layer);
        l.setRenderHint(QPainter::Antialiasing);
        l.fillPath(disc, style.background);
        l.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        m_logo->paintPicture(l);
    }
    p.drawImage(box, layer);
}

void LogoButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        event->accept();
    else
        QWidget::mousePressEvent(event);
}

void LogoButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
        return;
    if (!m_editable) {
        if (m_onTap)
            m_onTap();
        return;
    }
    if (m_working)
        return;
    changeLogo(); // runs on by itself; changeFinished tells when it is done
}

QCoro::Task<void> LogoButton::changeLogo()
{
    if (!m_editable || m_working)
        co_return;
    m_working = true;
    QPointer<LogoButton> self(this);
    Result<std::optional<PickedImage>> picked = co_await MediaPicker::selectImage();
    if (!self)
        co_return;
    m_working = picked && picked->has_value();
    if (!picked) {
        uiToast(picked.error().message);
        Q_EMIT changeFinished();
        co_return;
    }
    if (!picked->has_value()) {
        Q_EMIT changeFinished();
        co_return;
    }
    m_img.source = ImgSource::file;
    m_img.path = (*picked)->path;
    m_img.exName = (*picked)->exName;
    m_img.bytes.reset();
    m_busy = tt(QStringLiteral("请稍后..."));
    update();

    const QString oldFileKey = m_img.fileKey;
    QStringList deleteList;
    UploadMap uploadMap;
    ImageUtils::getCosData(deleteList, m_img, kFolder, uploadMap);
    const QString newKey = m_img.fileKey;

    // The new logo is stored before the firm names it, and the old one goes only after both, so
    // the firm never names a logo the store lacks. The work goes on when the button is gone
    // meanwhile; only the button's own state waits for it to be still there.
    Firm::FirmUpdate change;
    change.logo = newKey;
    auto write = [change]() -> QCoro::Task<bool> { co_return co_await Firm::updateFirm(change); };
    const ImageUtils::PictureSave stored =
        co_await ImageUtils::saveWithPictures(write, std::move(deleteList), std::move(uploadMap));
    if (stored.saved())
        Firm::data.logo = newKey;
    if (!self)
        co_return;
    // Nothing is stored under a name the firm does not keep, so the next pick still replaces the
    // old object.
    if (!stored.saved())
        m_img.fileKey = oldFileKey;
    m_busy.reset();
    m_working = false;
    showLogo();
    Q_EMIT changeFinished();
}
