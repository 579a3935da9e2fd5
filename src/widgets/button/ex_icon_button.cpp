/*
 * Builds and runs the general button: glyph and label in a content widget, inside a box, inside a
 * painted face. m_params holds what is shown; the setters change it and then repaint, call
 * applyState, or rebuild with buildContent first. A rebuilt glyph starts without a colour, so
 * applyState has to follow buildContent. A left press sets m_pressed and may start the long-press
 * timer; the release runs onPressed unless the press left the face or became a long press.
 */
#include "widgets/button/ex_icon_button.h"

#include "widgets/card/ex_icon.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

QString toString(ButtonInfoStyle style)
{
    switch (style) {
    case ButtonInfoStyle::RTI:
        return QStringLiteral("ButtonInfoStyle.RTI");
    case ButtonInfoStyle::RIT:
        return QStringLiteral("ButtonInfoStyle.RIT");
    case ButtonInfoStyle::CTI:
        return QStringLiteral("ButtonInfoStyle.CTI");
    case ButtonInfoStyle::CIT:
        return QStringLiteral("ButtonInfoStyle.CIT");
    }
    return {};
}

QLabel *buttonLabel(const QString &text, const std::optional<TextStyle> &style)
{
    const TextStyle s = style.value_or(currentTheme().components.textButton);
    auto *label = new QLabel(text);
    label->setFont(s.font());
    QPalette pal = label->palette();
    // A style without a valid colour still sets the font; only its colour comes from the theme
    // instead.
    pal.setColor(QPalette::WindowText, s.color.isValid() ? s.color : currentTheme().components.textColor);
    label->setPalette(pal);
    return label;
}

ExIconButton *secondaryGlyphButton(int glyph, double size, const QString &name, std::function<void()> onPressed)
{
    ExIconButton::Params p;
    p.icon = glyph;
    p.iconSize = size;
    p.color = currentTheme().page.secondaryText;
    p.onPressed = std::move(onPressed);
    auto *b = new ExIconButton(std::move(p));
    b->setObjectName(name);
    return b;
}

ExIconButton *headerGlyphButton(int glyph, const QString &text, const QString &name, std::function<void()> onPressed)
{
    const ThemeData &theme = currentTheme();
    ExIconButton::Params p;
    p.icon = glyph;
    p.iconSize = 18;
    p.color = theme.page.text;
    p.text = buttonLabel(text, TextStyle{14.2, QFont::Normal, theme.page.text});
    // The base padding counts twice, so the content has 12 pixels free on its left and 20 on its
    // right.
    p.padding = QMargins(6, 3, 10, 3);
    p.onPressed = std::move(onPressed);
    auto *b = new ExIconButton(std::move(p));
    b->setObjectName(name);
    return b;
}

namespace {

bool isRow(ButtonInfoStyle s)
{
    return s == ButtonInfoStyle::RTI || s == ButtonInfoStyle::RIT;
}

bool textFirst(ButtonInfoStyle s)
{
    return s == ButtonInfoStyle::RTI || s == ButtonInfoStyle::CTI;
}

// Start for centre-left, end for centre-right, centre for everything else.
Qt::Alignment mainAxisAlignment(Qt::Alignment a, bool row)
{
    // The match is exact: Qt::AlignLeft without AlignVCenter counts as centre. In a column the
    // same two values mean top and bottom, since the main axis is then vertical.
    if (a == (Qt::AlignLeft | Qt::AlignVCenter))
        return row ? Qt::AlignLeft : Qt::AlignTop;
    if (a == (Qt::AlignRight | Qt::AlignVCenter))
        return row ? Qt::AlignRight : Qt::AlignBottom;
    return row ? Qt::AlignHCenter : Qt::AlignVCenter;
}

} // namespace

ExIconButton::ExIconButton(Params params, QWidget *parent) : QWidget(parent), m_params(std::move(params))
{
    setAttribute(Qt::WA_Hover);
    m_longPress.setSingleShot(true);
    m_longPress.setInterval(kLongPressMs);
    connect(&m_longPress, &SeamTimer::timeout, this, [this] {
        if (!m_pressed || !clickable() || !m_params.onLongPress)
            return;
        // Set before the callback runs, so that the release ending this press does not run
        // onPressed as well.
        m_longPressed = true;
        update();
        m_params.onLongPress();
    });

    auto *outer = new QHBoxLayout(this);
    outer->setSpacing(0);
    // This padding lies around the box, the one on boxLayout inside it. With padding 3 and width
    // 30 the box is 30 wide, the face needs 36, and the content is left with 24.
    outer->setContentsMargins(m_params.margin + m_params.padding);
    m_box = new QWidget(this);
    // The content never takes the pointer: every press belongs to the button.
    m_box->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *boxLayout = new QHBoxLayout(m_box);
    boxLayout->setSpacing(0);
    boxLayout->setContentsMargins(m_params.padding);
    // A side with a fixed size is centred in the face; a side without one gets no flag and fills
    // it.
    Qt::Alignment boxAlign;
    if (m_params.width) {
        m_box->setFixedWidth(*m_params.width);
        boxAlign |= Qt::AlignHCenter;
    }
    if (m_params.height) {
        m_box->setFixedHeight(*m_params.height);
        boxAlign |= Qt::AlignVCenter;
    }
    outer->addWidget(m_box, 0, boxAlign);
    buildContent();
    applyState();
}

void ExIconButton::buildContent()
{
    // The label is taken out before the old content is deleted, because a parent deletes its
    // children. The glyph does go with it, so its pointer is cleared until a new one is made.
    if (m_params.text)
        m_params.text->setParent(nullptr);
    delete m_content;
    m_glyph = nullptr;
    m_content = new QWidget(m_box);
    const bool row = isRow(m_params.infoStyle);
    auto *layout = new QBoxLayout(row ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, m_content);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    QWidget *glyphBox = nullptr;
    if (m_params.icon) {
        glyphBox = new QWidget(m_content);
        auto *g = new QHBoxLayout(glyphBox);
        g->setContentsMargins(m_params.iconPadding);
        m_glyph = new ExIcon(*m_params.icon, m_params.iconSize, std::nullopt, glyphBox);
        g->addWidget(m_glyph);
        glyphBox->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    QWidget *text = m_params.text;
    if (text) {
        text->setParent(m_content);
        // Beside a glyph the label gives way first; the glyph keeps its size.
        if (glyphBox) {
            // Qt falls back on a widget's minimum size hint while its minimum is 0. A minimum of 1
            // replaces that hint and lets the label shrink; a minimum set by the caller is kept.
            if (row && text->minimumWidth() == 0)
                text->setMinimumWidth(1);
            if (!row && text->minimumHeight() == 0)
                text->setMinimumHeight(1);
        }
    }
    const Qt::Alignment main = mainAxisAlignment(m_params.alignment, row);
    const Qt::Alignment cross = row ? Qt::AlignVCenter : Qt::AlignHCenter;
    QList<QWidget *> order;
    if (glyphBox && text)
        order = textFirst(m_params.infoStyle) ? QList<QWidget *>{text, glyphBox} : QList<QWidget *>{glyphBox, text};
    else if (glyphBox)
        order = {glyphBox};
    else if (text)
        order = {text};
    for (QWidget *w : order) {
        layout->addWidget(w, 0, cross);
        // setParent hides a widget, so a label that was moved over has to be shown again.
        w->show();
    }
    layout->setAlignment(main);
    // The cast relies on the QHBoxLayout that the constructor gives m_box before the first call.
    static_cast<QBoxLayout *>(m_box->layout())->addWidget(m_content, 0, m_params.alignment);
    m_content->show();
}

bool ExIconButton::clickable() const
{
    // A button with only onLongPress counts too: it gets the hand cursor and the highlight, though
    // a short tap runs nothing.
    return m_params.enabled && (m_params.onPressed || m_params.onLongPress);
}

std::optional<QColor> ExIconButton::shownFill() const
{
    // A disabled button does not fall back on backgroundColor: without a disabledColor it has no
    // fill.
    return m_params.enabled ? m_params.backgroundColor : m_params.disabledColor;
}

QColor ExIconButton::glyphColor() const
{
    // iconColor wins over everything. Next comes disabledColor, but only while onPressed is empty;
    // the enabled flag plays no part here. Then color, and last the theme's text colour.
    if (m_params.iconColor)
        return *m_params.iconColor;
    const std::optional<QColor> theme =
        !m_params.onPressed && m_params.disabledColor ? m_params.disabledColor : m_params.color;
    return theme.value_or(currentTheme().components.textColor);
}

QRect ExIconButton::faceRect() const
{
    // Painting and hit testing both use this rectangle. With a margin of 10, a 50 × 50 widget has
    // a 30 × 30 face from (10, 10), and a press at (5, 5) is not the button's.
    return rect().marginsRemoved(m_params.margin);
}

void ExIconButton::applyState()
{
    if (m_glyph)
        m_glyph->setColor(glyphColor());
    // Focus policy, tooltip and cursor are set again on every call, so values set on the widget
    // from outside last only until the next setter that comes through here.
    setFocusPolicy(m_params.skipTraversal ? Qt::NoFocus : Qt::TabFocus);
    setToolTip(m_params.tooltip);
    if (clickable())
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
    // Ends a press in progress, so a button that is disabled while held down does not fire on
    // release, even if enabled again by then.
    if (!clickable()) {
        m_pressed = false;
        m_longPress.stop();
    }
    update();
}

void ExIconButton::setIcon(std::optional<int> icon)
{
    // Swapping one code point for another keeps the glyph widget with its size and colour. Only
    // gaining or losing a glyph needs a rebuild.
    if (icon && m_glyph) {
        m_params.icon = icon;
        m_glyph->setCodePoint(*icon);
        return;
    }
    m_params.icon = icon;
    buildContent();
    applyState();
}

void ExIconButton::setText(QWidget *text)
{
    // Going on with the same label would schedule the one still in use for deletion.
    if (text == m_params.text)
        return;
    QWidget *old = m_params.text;
    m_params.text = text;
    if (old) {
        // Out of the content first, so that rebuilding it does not take the old label along.
        old->hide();
        old->setParent(nullptr);
        old->deleteLater();
    }
    buildContent();
    applyState();
}

void ExIconButton::setOnPressed(std::function<void()> onPressed)
{
    m_params.onPressed = std::move(onPressed);
    applyState();
}

void ExIconButton::setOnLongPress(std::function<void()> onLongPress)
{
    m_params.onLongPress = std::move(onLongPress);
    applyState();
}

void ExIconButton::setButtonEnabled(bool enabled)
{
    // This is the button's own flag; QWidget's enabled state is left alone.
    m_params.enabled = enabled;
    applyState();
}

void ExIconButton::setBackgroundColor(std::optional<QColor> color)
{
    m_params.backgroundColor = color;
    update();
}

void ExIconButton::setBorderColor(std::optional<QColor> color)
{
    m_params.borderColor = color;
    update();
}

void ExIconButton::setIconColor(std::optional<QColor> color)
{
    // The glyph widget holds its own colour, so a repaint of the button alone would not change it.
    m_params.iconColor = color;
    applyState();
}

void ExIconButton::setIconSize(double size)
{
    if (size == m_params.iconSize)
        return;
    m_params.iconSize = size;
    buildContent();
    applyState();
}

void ExIconButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Painted from back to front: shadows, fill and outline, highlight. Qt paints child widgets
    // after their parent, so the highlight tints the face but lies under glyph and label.
    const QRectF face = faceRect();
    if (shadowsShown()) {
        // The shadows belong to the outer box, which is rounded only when a rounding is given.
        const CornerRadii outerRadius = m_params.borderRadius.value_or(CornerRadii{});
        for (const auto &shadow : m_params.boxShadow)
            paintBoxShadow(p, face, outerRadius, shadow);
    }
    BoxDecoration d;
    d.color = shownFill();
    d.radius = m_params.borderRadius.value_or(CornerRadii::all(5));
    if (m_params.borderColor)
        d.border = BoxBorder::all(*m_params.borderColor, m_params.borderWidth.value_or(1));
    paintBoxDecoration(p, face, d);
    if (clickable() && (m_hovered || m_pressed || hasFocus())) {
        QColor overlay = m_params.overlayColor.value_or(currentTheme().components.textButtonOverlay);
        // A press shows one and a half times the hover opacity: 0.2 becomes 0.3, while 0.8 would
        // give 1.2 and is held at 1.
        if (m_pressed)
            overlay.setAlphaF(qMin(1.0, overlay.alphaF() * 1.5));
        p.setPen(Qt::NoPen);
        p.setBrush(overlay);
        p.drawPath(roundedPath(face, d.radius));
    }
}

void ExIconButton::mousePressEvent(QMouseEvent *event)
{
    // An ignored event goes on to the parent widget, so presses on the margin or on a button
    // without a callback can still be handled there.
    if (event->button() != Qt::LeftButton || !clickable() || !faceRect().contains(event->position().toPoint())) {
        event->ignore();
        return;
    }
    m_pressed = true;
    m_longPressed = false;
    if (m_params.onLongPress)
        m_longPress.start();
    update();
    event->accept();
}

void ExIconButton::mouseMoveEvent(QMouseEvent *event)
{
    // A press that leaves the face is given up, as a drag away from a button cancels it.
    if (m_pressed && !faceRect().contains(event->position().toPoint())) {
        // Coming back onto the face does not revive the press: the release finds m_pressed false
        // and is ignored.
        m_pressed = false;
        m_longPress.stop();
        update();
    }
    event->accept();
}

void ExIconButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_pressed) {
        event->ignore();
        return;
    }
    // The press is ended before the callback runs, so a callback that changes this button finds it
    // at rest.
    m_pressed = false;
    m_longPress.stop();
    update();
    const bool inside = faceRect().contains(event->position().toPoint());
    if (inside && !m_longPressed && clickable() && m_params.onPressed) {
        // The callback may close the screen that owns this button.
        const auto onPressed = m_params.onPressed;
        onPressed();
    }
    event->accept();
}

void ExIconButton::keyPressEvent(QKeyEvent *event)
{
    const int k = event->key();
    // Keys run onPressed at once, on the key press, and have no long press. They arrive only with
    // focus, which Tab gives when skipTraversal is off.
    if ((k == Qt::Key_Space || k == Qt::Key_Return || k == Qt::Key_Enter) && clickable() && m_params.onPressed) {
        // The copy keeps the function alive while it runs, even if it replaces itself through
        // setOnPressed.
        const auto onPressed = m_params.onPressed;
        onPressed();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ExIconButton::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QWidget::enterEvent(event);
}

void ExIconButton::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QWidget::leaveEvent(event);
}
