#include "widgets/mouse/desktop_keyboard_press.h"

#include "util/device_utils.h"

#include <QApplication>
#include <QKeyEvent>
#include <QVBoxLayout>

DeskTopKeyboardPress::DeskTopKeyboardPress(QWidget *child, Handler onKeyEvent, QWidget *parent)
    : QWidget(parent), m_child(child), m_handler(std::move(onKeyEvent)), m_desktop(DeviceUtils::isDesktop())
{
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    if (m_child)
        lay->addWidget(m_child);
    if (m_desktop)
        setFocusPolicy(Qt::StrongFocus);
}

void DeskTopKeyboardPress::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    if (m_shownOnce || !m_desktop || !m_autofocus)
        return;
    m_shownOnce = true;
    // Autofocus: the panel takes the focus unless something inside already holds it.
    if (!isAncestorOf(QApplication::focusWidget()))
        setFocus(Qt::OtherFocusReason);
}

void DeskTopKeyboardPress::keyPressEvent(QKeyEvent *e)
{
    handle(e);
}

void DeskTopKeyboardPress::keyReleaseEvent(QKeyEvent *e)
{
    handle(e);
}

void DeskTopKeyboardPress::handle(QKeyEvent *e)
{
    if (!m_desktop || !m_handler) {
        e->ignore();
        return;
    }
    // Skipping the remaining handlers stops the key here just as handling it does.
    if (m_handler(this, e) == KeyEventResult::Ignored)
        e->ignore();
    else
        e->accept();
}
