#include "widgets/list/overlay_sheet.h"

#include "widgets/theme/theme.h"

#include <QApplication>
#include <QGraphicsDropShadowEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTouchEvent>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {

using Corner = OverlayEntrySheet::Corner;

// The surface's elevation, drawn as a soft shadow below it.
constexpr qreal kShadowBlur = 20;
constexpr QPointF kShadowOffset(0, 4);

bool opensLeft(Corner c)
{
    return c == Corner::TopRight || c == Corner::BottomRight;
}
bool opensUp(Corner c)
{
    return c == Corner::BottomLeft || c == Corner::BottomRight;
}

// Lies over the panel while it grows and draws it scaled around the growth corner over what was
// there before. Presses go through it to the panel, which is in place from the start.
class GrowCover : public QWidget
{
public:
    GrowCover(QPixmap beneath, QPixmap panel, Corner corner, QWidget *parent)
        : QWidget(parent), m_beneath(std::move(beneath)), m_panel(std::move(panel)), m_corner(corner)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    void setScale(qreal scale)
    {
        m_scale = scale;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawPixmap(rect(), m_beneath);
        const QSizeF size(width() * m_scale, height() * m_scale);
        const QPointF at(opensLeft(m_corner) ? width() - size.width() : 0,
                         opensUp(m_corner) ? height() - size.height() : 0);
        p.drawPixmap(QRectF(at, size), m_panel, QRectF(m_panel.rect()));
    }

private:
    QPixmap m_beneath;
    QPixmap m_panel;
    Corner m_corner;
    qreal m_scale = 0;
};

// The card the panel's content sits on, anchored at its growth corner.
class SheetCard : public QWidget
{
public:
    SheetCard(double radius, QWidget *parent) : QWidget(parent), m_radius(radius)
    {
        setObjectName(QStringLiteral("overlayPanel"));
    }

    // Keeps the anchored corner in place when the content changes size.
    void anchor(QPoint at, Corner corner)
    {
        m_at = at;
        m_corner = corner;
        place();
    }

    // Grows from nothing to full size once, over durationMs; call it when just shown.
    void grow(QPixmap beneath, int durationMs)
    {
        QWidget *window = parentWidget();
        m_cover = new GrowCover(std::move(beneath), window->grab(geometry()), m_corner, window);
        m_cover->setGeometry(geometry());
        m_cover->show();
        m_cover->raise();
        // The shadow comes with the grown panel, not around the small one.
        if (QGraphicsEffect *shadow = graphicsEffect())
            shadow->setEnabled(false);
        m_grow = new QVariantAnimation(this);
        m_grow->setStartValue(0.0);
        m_grow->setEndValue(1.0);
        m_grow->setDuration(durationMs);
        connect(m_grow, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
            if (m_cover)
                m_cover->setScale(v.toReal());
        });
        connect(m_grow, &QVariantAnimation::finished, this, [this] {
            dropCover();
            m_grow = nullptr;
            if (QGraphicsEffect *shadow = graphicsEffect())
                shadow->setEnabled(true);
        });
        m_grow->start(QAbstractAnimation::DeleteWhenStopped);
    }

    QVariantAnimation *growing() const { return m_grow; }

protected:
    void resizeEvent(QResizeEvent *) override { place(); }
    void hideEvent(QHideEvent *) override { dropCover(); }
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), m_radius, m_radius);
        p.fillPath(path, currentTheme().general.card);
    }

private:
    // The cover is the window's child, a sibling of the card: it goes later, never at once, as the
    // card is hidden while the window goes through its children (hiding or closing them).
    void dropCover()
    {
        if (!m_cover)
            return;
        m_cover->hide();
        m_cover->deleteLater();
        m_cover = nullptr;
    }

    void place()
    {
        move(opensLeft(m_corner) ? m_at.x() - width() : m_at.x(), opensUp(m_corner) ? m_at.y() - height() : m_at.y());
        if (m_cover)
            m_cover->setGeometry(geometry());
    }

    double m_radius;
    QPoint m_at;
    Corner m_corner = Corner::TopLeft;
    QPointer<GrowCover> m_cover;
    QPointer<QVariantAnimation> m_grow;
};

Corner cornerOf(bool up, bool left)
{
    if (up)
        return left ? Corner::BottomRight : Corner::BottomLeft;
    return left ? Corner::TopRight : Corner::TopLeft;
}

} // namespace

void OverlayEntrySheet::show(QWidget *child, QWidget *context, QPoint globalOffset, const Options &options)
{
    close();
    if (!child || !context || !context->window()) {
        delete child;
        return;
    }
    QWidget *window = context->window();
    auto *card = new SheetCard(options.borderRadius.value_or(9), window);
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(0, 0, 0, 0);
    child->setParent(card);
    layout->addWidget(child);
    auto *shadow = new QGraphicsDropShadowEffect(card);
    shadow->setBlurRadius(kShadowBlur);
    shadow->setOffset(kShadowOffset);
    shadow->setColor(options.shadowColor.value_or(currentTheme().general.shadow));
    card->setGraphicsEffect(shadow);
    card->adjustSize();

    // Opens upwards or leftwards only when the expected size would pass the window's edge.
    const QPoint at = window->mapFromGlobal(globalOffset);
    const bool up = options.height && at.y() + *options.height > window->height();
    const bool left = options.width && at.x() + *options.width > window->width();
    m_corner = cornerOf(up, left);
    card->anchor(at, m_corner);
    const int growMs = options.durationMs.value_or(200);
    const QPixmap beneath = growMs > 0 ? window->grab(card->geometry()) : QPixmap();
    card->show();
    card->raise();
    if (growMs > 0)
        card->grow(beneath, growMs);
    m_panel = card;
    qApp->installEventFilter(this);
}

void OverlayEntrySheet::close()
{
    if (!m_panel)
        return;
    qApp->removeEventFilter(this);
    m_panel->hide();
    m_panel->deleteLater();
    m_panel = nullptr;
    m_corner = Corner::TopLeft;
    key.clear();
}

QVariantAnimation *OverlayEntrySheet::growAnimation() const
{
    const auto *card = static_cast<SheetCard *>(m_panel.data());
    return card ? card->growing() : nullptr;
}

bool OverlayEntrySheet::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_panel) {
        // The window went, and the panel with it.
        qApp->removeEventFilter(this);
        key.clear();
        return false;
    }
    QPoint global;
    if (event->type() == QEvent::MouseButtonPress) {
        const auto *me = static_cast<QMouseEvent *>(event);
        if (me->button() != Qt::LeftButton && me->button() != Qt::RightButton)
            return false;
        global = me->globalPosition().toPoint();
    } else if (event->type() == QEvent::TouchBegin) {
        const auto *te = static_cast<QTouchEvent *>(event);
        if (te->points().isEmpty())
            return false;
        global = te->points().first().globalPosition().toPoint();
    } else {
        return false;
    }
    // The press goes on to what it was aimed at: a press beside the panel both closes it and acts.
    auto *w = qobject_cast<QWidget *>(watched);
    if (w && w->window() == m_panel->window() && !m_panel->rect().contains(m_panel->mapFromGlobal(global)))
        close();
    return false;
}

OverlayEntrySheet &SysOverlay::overlay()
{
    static OverlayEntrySheet sheet;
    return sheet;
}
