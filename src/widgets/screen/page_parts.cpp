#include "widgets/screen/page_parts.h"

#include "util/translate.h"
#include "widgets/theme/theme.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace statepage {

void paintGlyph(QPainter &p, Glyph glyph, const QRectF &box, const QColor &colour)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = qMin(box.width(), box.height());
    const QRectF r(box.center().x() - s / 2, box.center().y() - s / 2, s, s);
    QPen pen(colour, qMax<qreal>(1.5, s / 14), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    switch (glyph) {
    case Glyph::Empty: {
        // An open tray.
        const QRectF tray = r.adjusted(s * 0.12, s * 0.45, -s * 0.12, -s * 0.18);
        QPainterPath path;
        path.moveTo(tray.left(), tray.top());
        path.lineTo(tray.left() + s * 0.22, tray.top());
        path.lineTo(tray.left() + s * 0.28, tray.top() + s * 0.1);
        path.lineTo(tray.right() - s * 0.28, tray.top() + s * 0.1);
        path.lineTo(tray.right() - s * 0.22, tray.top());
        path.lineTo(tray.right(), tray.top());
        path.lineTo(tray.right(), tray.bottom());
        path.lineTo(tray.left(), tray.bottom());
        path.closeSubpath();
        p.drawPath(path);
        p.drawLine(QPointF(tray.left(), tray.top()), QPointF(tray.left() + s * 0.14, r.top() + s * 0.2));
        p.drawLine(QPointF(tray.right(), tray.top()), QPointF(tray.right() - s * 0.14, r.top() + s * 0.2));
        p.drawLine(QPointF(tray.left() + s * 0.14, r.top() + s * 0.2),
                   QPointF(tray.right() - s * 0.14, r.top() + s * 0.2));
        break;
    }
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

Spinner::Spinner(int size, QColor colour, QWidget *parent) : QWidget(parent), m_size(size), m_colour(colour)
{
    setFixedSize(size, size);
    m_timer.setInterval(16);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_angle = (m_angle + 12) % 360;
        update();
    });
}

void Spinner::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(m_colour, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(QRectF(rect()).adjusted(1, 1, -1, -1), -m_angle * 16, 270 * 16);
}

EndLine::EndLine(bool showTotal, QWidget *parent) : QWidget(parent), m_showTotal(showTotal)
{
    const PageStyle &st = currentTheme().page;
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_text = new QLabel(this);
    QFont f = m_text->font();
    f.setPixelSize(qRound(st.endLineTextSize));
    m_text->setFont(f);
    QPalette pal = m_text->palette();
    pal.setColor(QPalette::WindowText, st.secondaryText);
    m_text->setPalette(pal);
    m_gap = new QWidget(this);
    m_gap->setFixedWidth(st.spinnerSize);
    m_spinner = new Spinner(st.spinnerSize, st.accent, this);
    row->addStretch();
    row->addWidget(m_text);
    row->addWidget(m_gap);
    row->addWidget(m_spinner);
    row->addStretch();
    setState(false, false, 0);
}

void EndLine::setState(bool noMore, bool loading, int total)
{
    const bool spin = loading && !noMore;
    const bool totalLine = !spin && m_showTotal;
    if (spin)
        m_text->setText(tt(QStringLiteral("加载中")) + QStringLiteral("..."));
    else if (totalLine)
        m_text->setText(ttArgs(QStringLiteral("全部共%s条数据"), {QString::number(total)}));
    m_gap->setVisible(spin);
    m_spinner->setVisible(spin);
    m_text->setVisible(spin || totalLine);
    setFixedHeight(spin || totalLine ? currentTheme().page.endLineHeight : 0);
}

QString EndLine::shownText() const
{
    return m_text->isVisibleTo(this) ? m_text->text() : QString();
}
bool EndLine::showsSpinner() const
{
    return m_spinner->isVisibleTo(this);
}

QWidget *defaultEmptyTitle(qreal size)
{
    auto *label = new QLabel(tt(QStringLiteral("没有数据")));
    QFont f = label->font();
    f.setPixelSize(qRound(size));
    label->setFont(f);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, currentTheme().page.secondaryText);
    label->setPalette(pal);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

EmptyPicture::EmptyPicture(QWidget *title, QWidget *parent) : QWidget(parent)
{
    const PageStyle &st = currentTheme().page;
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    auto *iconBox = new QHBoxLayout;
    iconBox->setContentsMargins(0, 60, 20, 40);
    iconBox->addStretch();
    iconBox->addWidget(new GlyphIcon(Glyph::Empty, st.emptyIconSize, st.emptyIcon, this));
    iconBox->addStretch();
    col->addLayout(iconBox);
    if (title) {
        title->setParent(this);
        col->addWidget(title, 0, Qt::AlignHCenter);
    }
    col->addSpacing(40);
}

PanScrollArea::PanScrollArea(QWidget *parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &PanScrollArea::scrollChanged);
    watch(viewport());
}

void PanScrollArea::setShrinkWrap(bool on)
{
    m_shrinkWrap = on;
    updateGeometry();
}

QSize PanScrollArea::sizeHint() const
{
    if (!m_shrinkWrap || !widget())
        return QScrollArea::sizeHint();
    const QMargins m = contentsMargins();
    return {QScrollArea::sizeHint().width(), widget()->minimumSizeHint().height() + m.top() + m.bottom()};
}

void PanScrollArea::contentResized()
{
    if (m_shrinkWrap)
        updateGeometry();
}

void PanScrollArea::watch(QObject *o)
{
    o->installEventFilter(this);
    for (QObject *c : o->children())
        if (c->isWidgetType())
            watch(c);
}

bool PanScrollArea::eventFilter(QObject *o, QEvent *e)
{
    switch (e->type()) {
    case QEvent::ChildAdded: {
        QObject *c = static_cast<QChildEvent *>(e)->child();
        if (c->isWidgetType())
            watch(c);
        break;
    }
    case QEvent::LayoutRequest:
    case QEvent::Resize:
        if (o == widget())
            contentResized();
        break;
    case QEvent::MouseButtonPress: {
        auto *me = static_cast<QMouseEvent *>(e);
        if (me->button() == Qt::LeftButton) {
            m_pressed = true;
            m_panning = false;
            m_pull = 0;
            m_pressPos = me->globalPosition().toPoint();
            m_pressValue = verticalScrollBar()->value();
        }
        break;
    }
    case QEvent::MouseMove: {
        auto *me = static_cast<QMouseEvent *>(e);
        if (!m_pressed || !(me->buttons() & Qt::LeftButton))
            break;
        const int dy = me->globalPosition().toPoint().y() - m_pressPos.y();
        if (!m_panning && qAbs(dy) >= QApplication::startDragDistance()) {
            m_panning = true;
            if (auto *row = ancestorOf<RowButton>(o))
                row->cancelPress();
        }
        if (m_panning) {
            QScrollBar *bar = verticalScrollBar();
            bar->setValue(m_pressValue - dy);
            m_pull = qMax(0, dy - m_pressValue);
            return true;
        }
        break;
    }
    case QEvent::MouseButtonRelease: {
        if (!m_pressed)
            break;
        const bool panned = m_panning;
        const bool pull = m_pull >= currentTheme().page.pullThreshold;
        m_pressed = m_panning = false;
        m_pull = 0;
        if (pull)
            Q_EMIT pulled();
        if (panned)
            return true;
        break;
    }
    default:
        break;
    }
    return QScrollArea::eventFilter(o, e);
}

void PanScrollArea::wheelEvent(QWheelEvent *e)
{
    const int notches = e->angleDelta().y() / 120;
    if (notches == 0) {
        e->ignore();
        return;
    }
    QScrollBar *bar = verticalScrollBar();
    const int before = bar->value();
    bar->setValue(before - notches * currentTheme().page.wheelStep);
    // Turning on at an end is a scroll change too, so a list at its end can ask the next page.
    if (bar->value() == before)
        Q_EMIT scrollChanged();
    e->accept();
}

void PanScrollArea::keyPressEvent(QKeyEvent *e)
{
    QScrollBar *bar = verticalScrollBar();
    if (e->key() == Qt::Key_PageDown)
        bar->setValue(bar->value() + viewport()->height());
    else if (e->key() == Qt::Key_PageUp)
        bar->setValue(bar->value() - viewport()->height());
    else {
        e->ignore();
        return;
    }
    e->accept();
}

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
        m_down = false;
        update();
        Q_EMIT longPressed();
    });
}

void RowButton::cancelPress()
{
    m_down = false;
    m_longPress.stop();
    update();
}

void RowButton::paintEvent(QPaintEvent *)
{
    if (!m_down && !m_hover)
        return;
    QPainter p(this);
    QColor c = m_overlay;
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

void AppBar::setContent(QWidget *title, const QList<QWidget *> &actions, bool centerTitle, int titleSpacing)
{
    if (m_title)
        delete m_title.data();
    for (const QPointer<QWidget> &a : std::as_const(m_actions))
        delete a.data();
    m_actions.clear();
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

void AppBar::placeTitle()
{
    if (!m_centerTitle || !m_title)
        return;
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
    if (m_shown && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        Q_EMIT clicked();
}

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
