/*
 * Draws the small widgets that screens are put together from and turns mouse input on them into
 * signals. Event handlers and an animation change a little state (pressed, hovered, scale) and
 * call update(), and paintEvent then draws from that state. The app bar works differently:
 * setContent rebuilds its row, and a centred title stays outside the layout, so placeTitle has to
 * run again after whatever changes the space at either end.
 */
#include "widgets/screen/page_parts.h"

#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace statepage {

// Draws in the largest square centred in box, with strokes placed as fractions of its side s, so a
// 50 × 30 box gives a 30 × 30 glyph. The painter's own pen, brush and hints come back at the end.
void paintGlyph(QPainter &p, Glyph glyph, const QRectF &box, const QColor &colour)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = qMin(box.width(), box.height());
    const QRectF r(box.center().x() - s / 2, box.center().y() - s / 2, s, s);
    // The stroke grows with the glyph but stays at least 1.5 wide: s = 28 gives 2, while s = 14
    // would give 1 and is raised.
    QPen pen(colour, qMax<qreal>(1.5, s / 14), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    switch (glyph) {
    case Glyph::BackTop:
        p.drawLine(QPointF(r.left() + s * 0.2, r.top() + s * 0.18), QPointF(r.right() - s * 0.2, r.top() + s * 0.18));
        p.drawLine(QPointF(r.center().x(), r.top() + s * 0.32), QPointF(r.center().x(), r.bottom() - s * 0.14));
        p.drawLine(QPointF(r.left() + s * 0.25, r.top() + s * 0.57), QPointF(r.center().x(), r.top() + s * 0.32));
        p.drawLine(QPointF(r.right() - s * 0.25, r.top() + s * 0.57), QPointF(r.center().x(), r.top() + s * 0.32));
        break;
    case Glyph::Save: {
        // A floppy outline.
        const QRectF d = r.adjusted(s * 0.15, s * 0.15, -s * 0.15, -s * 0.15);
        QPainterPath path;
        path.moveTo(d.topLeft());
        path.lineTo(d.right() - s * 0.15, d.top());
        path.lineTo(d.right(), d.top() + s * 0.15);
        path.lineTo(d.bottomRight());
        path.lineTo(d.bottomLeft());
        path.closeSubpath();
        p.drawPath(path);
        p.drawRect(QRectF(d.left() + s * 0.15, d.top(), d.width() * 0.45, s * 0.2));
        p.drawRect(QRectF(d.left() + s * 0.14, d.bottom() - s * 0.3, d.width() - s * 0.28, s * 0.3));
        break;
    }
    }
    p.restore();
}

GlyphIcon::GlyphIcon(Glyph glyph, int size, QColor colour, QWidget *parent)
    : QWidget(parent), m_glyph(glyph), m_size(size), m_colour(colour)
{
    setFixedSize(size, size);
}

void GlyphIcon::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    paintGlyph(p, m_glyph, rect(), m_colour);
}

// The overlay is painted by this widget and Qt paints children after their parent, so the tint
// lies beneath the child and shows where the child leaves its background unpainted.
RowButton::RowButton(QWidget *child, QColor overlay, QWidget *parent) : QWidget(parent), m_overlay(overlay)
{
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    if (child)
        lay->addWidget(child);
    setAttribute(Qt::WA_Hover);
    m_longPress.setSingleShot(true);
    m_longPress.setInterval(currentTheme().page.longPressMs);
    connect(&m_longPress, &QTimer::timeout, this, [this] {
        // With m_down cleared, the release that follows fails the test in mouseReleaseEvent, so a
        // long press does not also give clicked.
        m_down = false;
        update();
        Q_EMIT longPressed();
    });
}

void RowButton::paintEvent(QPaintEvent *)
{
    if (!m_down && !m_hover)
        return;
    QPainter p(this);
    QColor c = m_overlay;
    // A hovered row that is pressed gets twice the overlay's opacity, 0.1 becoming 0.2, capped at
    // 1.0 because setAlphaF takes no more.
    if (m_down && m_hover)
        c.setAlphaF(qMin(1.0, c.alphaF() * 2));
    p.fillRect(rect(), c);
}

void RowButton::mousePressEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(e);
    m_down = true;
    m_longPress.start();
    update();
}

void RowButton::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton || !m_down)
        return QWidget::mouseReleaseEvent(e);
    m_down = false;
    m_longPress.stop();
    update();
    // Letting go outside the row cancels the tap, though the pressed state and the timer are
    // already cleared.
    if (rect().contains(e->position().toPoint()))
        Q_EMIT clicked();
}

void RowButton::enterEvent(QEnterEvent *)
{
    m_hover = true;
    update();
}

void RowButton::leaveEvent(QEvent *)
{
    m_hover = false;
    update();
}

namespace {
// The app bar's back arrow.
class BackArrow : public QWidget
{
public:
    explicit BackArrow(AppBar *bar) : QWidget(bar), m_bar(bar)
    {
        setFixedSize(44, 44);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(currentTheme().page.text, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // The QRectF centre of the 44 × 44 box is (22, 22); QRect::center() would round it to (21,
        // 21).
        const QPointF c = QRectF(rect()).center();
        p.drawLine(c + QPointF(4, -8), c + QPointF(-4, 0));
        p.drawLine(c + QPointF(-4, 0), c + QPointF(4, 8));
    }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
            Q_EMIT m_bar->backRequested();
    }

private:
    AppBar *m_bar;
};
} // namespace

AppBar::AppBar(QWidget *parent) : QWidget(parent)
{
    setFixedHeight(currentTheme().page.appBarHeight);
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(0, 0, 4, 0);
    m_row->setSpacing(0);
    m_back = new BackArrow(this);
    m_back->hide();
}

// Deletes the previous title and actions before placing the new ones, so the caller must pass
// fresh widgets, not ones still held by the bar. A null title and null actions are accepted.
void AppBar::setContent(QWidget *title, const QList<QWidget *> &actions, bool centerTitle, int titleSpacing)
{
    if (m_title)
        delete m_title.data();
    for (const QPointer<QWidget> &a : std::as_const(m_actions))
        delete a.data();
    m_actions.clear();
    // Deleting a layout item leaves its widget alive, so the back arrow survives and is added
    // again below. The old action box is itself an item here and goes with it; m_actionBox is
    // replaced before placeTitle reads it.
    while (m_row->count())
        delete m_row->takeAt(0);
    m_row->addWidget(m_back);
    m_row->addSpacing(qMax(0, titleSpacing));
    m_title = title;
    auto *actionBox = new QHBoxLayout;
    actionBox->setSpacing(0);
    for (QWidget *a : actions) {
        if (!a)
            continue;
        a->setParent(this);
        actionBox->addWidget(a);
        m_actions.append(a);
    }
    if (title) {
        title->setParent(this);
        if (auto *label = qobject_cast<QLabel *>(title)) {
            QFont f = label->font();
            // A font sized in points reports a pixel size of -1 and gets the theme's title size; a
            // label with its own pixel size keeps it.
            if (f.pixelSize() <= 0)
                f.setPixelSize(qRound(currentTheme().page.titleSize));
            label->setFont(f);
        }
    }
    m_centerTitle = centerTitle;
    if (centerTitle) {
        // Centred in the whole bar, whatever sits at either end (placed on resize).
        m_row->addStretch(1);
        if (title)
            title->show();
    } else {
        if (title)
            m_row->addWidget(title, 0, Qt::AlignVCenter | Qt::AlignLeft);
        m_row->addStretch(1);
    }
    m_actionBox = actionBox;
    m_row->addLayout(actionBox);
    placeTitle();
}

// Reserves the wider end on both sides so that the title is centred in the bar and overlaps
// neither end. In a 360 wide bar with a 44 wide arrow and actions starting at 268, left is 44,
// right is 92 and side is 92; a title wanting 200 is cut to 176 and starts at 92.
void AppBar::placeTitle()
{
    if (!m_centerTitle || !m_title)
        return;
    // Brings the row's geometry up to date before the positions of its two ends are read.
    m_row->activate();
    const int left = m_back->isVisible() ? m_back->geometry().right() + 1 : 0;
    const int right = m_actionBox && m_actionBox->count() ? width() - m_actionBox->geometry().left() : 0;
    const int side = qMax(left, right);
    const int w = qMin(m_title->sizeHint().width(), qMax(0, width() - 2 * side));
    const int h = qMin(m_title->sizeHint().height(), height());
    m_title->setGeometry((width() - w) / 2, (height() - h) / 2, w, h);
}

void AppBar::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    placeTitle();
}

void AppBar::setBackground(const std::optional<QColor> &colour)
{
    m_background = colour;
    update();
}

void AppBar::setBackVisible(bool on)
{
    m_back->setVisible(on);
    placeTitle();
}

void AppBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), m_background.value_or(currentTheme().page.card));
}

BackTopButton::BackTopButton(QWidget *parent) : QWidget(parent)
{
    const int box = currentTheme().page.backTopBox;
    setFixedSize(box, box);
    setCursor(Qt::PointingHandCursor);
    m_anim = new QVariantAnimation(this);
    m_anim->setDuration(400);
    connect(m_anim, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_scale = v.toReal();
        update();
    });
}

void BackTopButton::setShown(bool on)
{
    if (on == m_shown)
        return;
    m_shown = on;
    m_anim->stop();
    // Starting from the current scale avoids a jump when the direction turns midway: hidden at
    // 0.6, the button shrinks from 0.6 to 0.
    m_anim->setStartValue(m_scale);
    m_anim->setEndValue(on ? 1.0 : 0.0);
    m_anim->start();
}

void BackTopButton::paintEvent(QPaintEvent *)
{
    if (m_scale <= 0)
        return;
    const PageStyle &st = currentTheme().page;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c = QRectF(rect()).center();
    const qreal r = width() / 2.0 * m_scale;
    p.setPen(Qt::NoPen);
    p.setBrush(st.backTopBackground);
    p.drawEllipse(c, r, r);
    const qreal icon = st.backTopIconSize * m_scale;
    paintGlyph(p, Glyph::BackTop, QRectF(c.x() - icon / 2, c.y() - icon / 2, icon, icon), Qt::white);
}

void BackTopButton::mouseReleaseEvent(QMouseEvent *e)
{
    // m_shown turns false as soon as hiding starts, so a button still shrinking no longer gives
    // clicked.
    if (m_shown && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        Q_EMIT clicked();
}

// Empties the layout but keeps the layout object itself. A nested layout is its own item, so it is
// emptied first and then freed by the delete below; spacers need just that delete. Widgets are
// destroyed at once, so don't call this from a handler of a widget inside the layout.
void clearLayout(QLayout *layout)
{
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *w = item->widget())
            delete w;
        else if (QLayout *l = item->layout())
            clearLayout(l);
        delete item;
    }
}

} // namespace statepage
