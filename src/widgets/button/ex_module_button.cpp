/*
 * Shows a module's picture above its name and runs onTap when it is tapped. The constructor fixes
 * picture, tint, name and cursor from the parameters; afterwards only the hover and press flags
 * change, and the events that set them ask for a repaint.
 */
#include "widgets/button/ex_module_button.h"

#include "widgets/button/ex_icon_button.h"
#include "widgets/module/module_icon.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The picture at the given width; grey where it is not transparent when tinted.
QPixmap shown(const QPixmap &source, int width, bool tinted)
{
    // No picture gives an empty pixmap; the label's fixed width still keeps its place in the
    // column.
    if (source.isNull())
        return {};
    QPixmap out = source.scaledToWidth(width, Qt::SmoothTransformation);
    if (tinted) {
        QPainter p(&out);
        // SourceIn takes the colour from the fill and multiplies its opacity by the picture's. The
        // tint is opaque, so a half transparent pixel turns grey and stays half transparent, which
        // keeps smooth edges.
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(out.rect(), QColor::fromRgba(ExModuleButton::kDisabledTint));
    }
    return out;
}

} // namespace

ExModuleButton::ExModuleButton(Params params, QWidget *parent) : QWidget(parent), m_params(std::move(params))
{
    setAttribute(Qt::WA_Hover);
    const ModuleData &m = m_params.module;
    const QPixmap picture = ModulePicture::of(m, IconOrder::IconFirst).pixmap;

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(5);
    column->addStretch(1);
    m_picture = new QLabel(this);
    m_picture->setPixmap(shown(picture, m_params.iconWidth, !m_params.enabled));
    m_picture->setFixedWidth(m_params.iconWidth);
    m_picture->setAlignment(Qt::AlignCenter);
    column->addWidget(m_picture, 0, Qt::AlignHCenter);
    m_name = buttonLabel(m.name.value_or(QString()),
                         m_params.style.value_or(TextStyle{11, QFont::Normal, currentTheme().components.textColor}));
    m_name->setAlignment(Qt::AlignCenter);
    column->addWidget(m_name, 0, Qt::AlignHCenter);
    column->addStretch(1);
    if (m_params.enabled && m_params.onTap)
        setCursor(Qt::PointingHandCursor);
}

void ExModuleButton::paintEvent(QPaintEvent *)
{
    // A disabled module still records hover and press but shows no highlight.
    if (!m_params.enabled || !(m_hovered || m_pressed))
        return;
    QPainter p(this);
    p.fillRect(rect(), currentTheme().components.textButtonOverlay);
}

void ExModuleButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // A left press is taken even when the module is disabled; enabled and onTap are checked on
    // release.
    m_pressed = true;
    update();
}

void ExModuleButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_pressed) {
        event->ignore();
        return;
    }
    m_pressed = false;
    update();
    // Only the place of the release counts: a press dragged off the button and back is still a
    // tap, unlike in ExIconButton, where leaving the face cancels it.
    if (rect().contains(event->position().toPoint()) && m_params.enabled && m_params.onTap) {
        // Called through a copy, after the press state is cleared, so no member is used once the
        // callback has started.
        const auto onTap = m_params.onTap;
        onTap();
    }
}

void ExModuleButton::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QWidget::enterEvent(event);
}

void ExModuleButton::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QWidget::leaveEvent(event);
}
