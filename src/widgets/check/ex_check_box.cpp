/*
 * Draws a round check box and wraps it in a control that may carry a label. The value travels in a
 * loop: a release on the ring reports the inverse to ExCheckBox, which applies its disabled and
 * keepChecked rules, stores the value, sends it back to the ring through setValue, and then tells
 * the owner. A press on the label enters by another method and ends in the same step. setValue on
 * either class reports nothing, so an owner can call it from its own callback without starting a
 * loop.
 */
#include "widgets/check/ex_check_box.h"

#include "util/ui_seam.h"
#include "widgets/theme/theme.h"

#include <QBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

// Shown as they stand, untranslated: they name an internal lock, not a user's choice.
const QString kBoxLocked = QString::fromUtf8("内部控制，不能改变状态");
const QString kLabelLocked = QString::fromUtf8("内部控制列，不能改变状态");

} // namespace

QString toString(CheckStatus status)
{
    return status == CheckStatus::checked ? QStringLiteral("CheckStatus.checked")
                                          : QStringLiteral("CheckStatus.unchecked");
}

// --- CustomCheckBox --------------------------------------------------------------------------

CustomCheckBox::CustomCheckBox(Params params, QWidget *parent) : QWidget(parent), m_params(std::move(params))
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setValue(m_params.value);
}

// Keeps m_checked and m_status in step: painting reads the status while a press inverts the flag,
// so both must change together.
void CustomCheckBox::setValue(bool value)
{
    m_checked = value;
    m_status = value ? CheckStatus::checked : CheckStatus::unchecked;
    update();
}

void CustomCheckBox::setCheckedColor(std::optional<QColor> color)
{
    m_params.checkedColor = std::move(color);
    update();
}

QColor CustomCheckBox::checkedColor() const
{
    return m_params.checkedColor.value_or(RGB::deepPrimary);
}

QColor CustomCheckBox::borderColor() const
{
    return m_params.borderColor.value_or(RGB::deepPrimary);
}

QSize CustomCheckBox::sizeHint() const
{
    // The unchecked box keeps the checked one's size: the ring around a mark of `size`.
    const int box = int(std::ceil(m_params.size + 2 * kRingWidth));
    const QMargins &p = m_params.padding;
    // With the defaults, a size of 14 gives 14 + 2 * 2 = 18 for the ring and 18 + 4 + 4 = 26 for
    // the widget. A fractional size is rounded up so that the ring is not cut off.
    return QSize(box + p.left() + p.right(), box + p.top() + p.bottom());
}

QRectF CustomCheckBox::boxRect() const
{
    const double box = m_params.size + 2 * kRingWidth;
    const QRectF inner = QRectF(rect()).marginsRemoved(m_params.padding.toMarginsF());
    // Centred in what the padding leaves, so the ring keeps its size even when the widget is
    // larger than its hint.
    return QRectF(inner.center() - QPointF(box / 2, box / 2), QSizeF(box, box));
}

void CustomCheckBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = boxRect();
    // A pen strokes half its width to each side of the outline, so the outline moves in by half a
    // ring width to keep the stroke inside the box. A box of 18 gives an outline of 16.
    const QRectF ring = box.adjusted(kRingWidth / 2, kRingWidth / 2, -kRingWidth / 2, -kRingWidth / 2);
    p.setPen(QPen(borderColor(), kRingWidth));
    p.setBrush(m_status == CheckStatus::checked ? QBrush(checkedColor()) : QBrush(Qt::transparent));
    // Half the outline's width makes a circle, 8 for an outline of 16. The cap of 40 takes over
    // beyond a width of 80, where straight sides appear between the corners.
    const double radius = std::min(40.0, ring.width() / 2);
    p.drawRoundedRect(ring, radius, radius);
    if (m_status != CheckStatus::checked)
        return;
    // The tick, drawn in the mark's square the way the icon's glyph sits in it.
    const double s = m_params.size;
    const QPointF o = box.center() - QPointF(s / 2, s / 2);
    QPainterPath tick;
    tick.moveTo(o + QPointF(s * 0.20, s * 0.52));
    tick.lineTo(o + QPointF(s * 0.42, s * 0.72));
    tick.lineTo(o + QPointF(s * 0.80, s * 0.30));
    // The stroke grows with the mark, 1.75 at size 14, and stays at 1.5 for sizes below 12 so that
    // a small tick remains visible.
    p.setPen(QPen(Qt::white, std::max(1.5, s / 8), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(tick);
}

void CustomCheckBox::mousePressEvent(QMouseEvent *event)
{
    // Accepting the press brings the release here as well. It also keeps the press from a labelled
    // ExCheckBox around this box, which would take it for a press on the label.
    if (event->button() == Qt::LeftButton)
        event->accept();
    else
        QWidget::mousePressEvent(event);
}

void CustomCheckBox::mouseReleaseEvent(QMouseEvent *event)
{
    // Letting go outside the widget cancels the press.
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    if (m_params.onChanged)
        m_params.onChanged(!m_checked);
}

// --- ExCheckBox ------------------------------------------------------------------------------

ExCheckBox::ExCheckBox(Params params, QWidget *parent) : QWidget(parent), m_params(std::move(params))
{
    setFocusPolicy(Qt::NoFocus);
    m_value = m_params.value;
    const bool labelled = m_params.title != nullptr;
    CustomCheckBox::Params box;
    box.value = m_value;
    // The ring is a child of this widget, so the captured pointer stays valid for as long as the
    // ring can be pressed.
    box.onChanged = [this](bool v) { boxPressed(v); };
    box.checkedColor = m_params.checkedColor;
    box.borderColor = m_params.borderColor;
    box.size = m_params.size;
    if (m_params.padding)
        box.padding = *m_params.padding;
    m_box = new CustomCheckBox(box, this);

    auto *layout = new QBoxLayout(QBoxLayout::LeftToRight, this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    if (!labelled) {
        layout->addWidget(m_box);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        return;
    }

    setCursor(Qt::PointingHandCursor);
    // These are the widget's margins, which its layout respects on top of its own zero ones.
    // Without a padding the ring still keeps its default 4 inside them.
    setContentsMargins(m_params.padding.value_or(QMargins(0, 5, 5, 5)));
    if (m_params.tooltip)
        setToolTip(*m_params.tooltip);
    // The label takes no presses of its own: a press on it is a press on the labelled button.
    m_params.title->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_params.title->setParent(this);

    const bool column = m_params.style == ButtonInfoStyle::CTI || m_params.style == ButtonInfoStyle::CIT;
    const bool titleFirst = m_params.style == ButtonInfoStyle::RTI || m_params.style == ButtonInfoStyle::CTI;
    layout->setDirection(column ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    const Qt::Alignment main = m_params.mainAxisAlignment;
    // Stretches do the aligning: one before the pair pushes it to the end, one after holds it at
    // the start, and both centre it. A flag for the other axis matches neither test, so AlignLeft
    // in a column leaves the pair at the top.
    const bool toEnd = main & (column ? Qt::AlignBottom : Qt::AlignRight);
    const bool toCentre = main & (column ? Qt::AlignVCenter : Qt::AlignHCenter);
    if (toEnd || toCentre)
        layout->addStretch();
    const Qt::Alignment cross = column ? Qt::AlignHCenter : Qt::AlignVCenter;
    QWidget *first = titleFirst ? m_params.title : m_box;
    QWidget *second = titleFirst ? m_box : m_params.title;
    layout->addWidget(first, 0, cross);
    layout->addWidget(second, 0, cross);
    if (!toEnd)
        layout->addStretch();
    // Box and label are shrunk to their content; the alignment counts when an owner stretches it.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void ExCheckBox::setValue(bool value)
{
    m_value = value;
    m_box->setValue(value);
}

// The disabled test comes first, so a disabled box explains itself even when keepChecked would
// have refused the change silently.
void ExCheckBox::boxPressed(bool newValue)
{
    if (!m_params.enabled) {
        uiToast(m_params.disabledMessage.value_or(kBoxLocked));
        return;
    }
    if (m_params.keepChecked && !newValue)
        return;
    take(newValue);
}

// The label proposes no value of its own, so the inverse of m_value is worked out here. While
// disabled it shows a fixed text, not the owner's disabledMessage.
void ExCheckBox::labelPressed()
{
    if (!m_params.enabled) {
        uiToast(kLabelLocked);
        return;
    }
    if (m_params.keepChecked && m_value)
        return;
    take(!m_value);
}

void ExCheckBox::take(bool newValue)
{
    // The value and the ring are updated before the callback, so an owner that reads value() or
    // calls setValue() inside it finds the new state and has the last word.
    m_value = newValue;
    m_box->setValue(newValue);
    if (m_params.onChanged)
        m_params.onChanged(newValue);
}

void ExCheckBox::mousePressEvent(QMouseEvent *event)
{
    // Without a label this widget leaves the press to its parent, since the ring handles its own.
    if (m_params.title && event->button() == Qt::LeftButton)
        event->accept();
    else
        QWidget::mousePressEvent(event);
}

void ExCheckBox::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_params.title || event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    labelPressed();
}
