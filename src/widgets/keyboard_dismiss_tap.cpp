/*
 * Turns a left press and release on bare tablet space into a request to close the keyboard. The
 * press handler accepts the press and keeps its position; the release handler decides whether the
 * two make a tap, and only then clears the focus. Anything else is ignored, so that Qt offers it
 * to the parent widget.
 */
#include "widgets/keyboard_dismiss_tap.h"

#include "util/device_utils.h"

#include <QApplication>
#include <QGuiApplication>
#include <QInputMethod>
#include <QMouseEvent>
#include <QVBoxLayout>

KeyboardDismissTap::KeyboardDismissTap(QWidget *content, QWidget *parent) : QWidget(parent), m_content(content)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (content)
        layout->addWidget(content);
}

bool KeyboardDismissTap::tablet()
{
    return isTablet ? isTablet() : DeviceUtils::isPad();
}

void KeyboardDismissTap::mousePressEvent(QMouseEvent *e)
{
    // Elsewhere the press goes on to the outer widgets untouched.
    if (!tablet() || e->button() != Qt::LeftButton) {
        // Dropped here so that the release after this press cannot pair with an earlier one.
        m_pressed = false;
        e->ignore();
        return;
    }
    m_pressed = true;
    m_pressAt = e->position().toPoint();
    e->accept();
}

void KeyboardDismissTap::mouseReleaseEvent(QMouseEvent *e)
{
    // The travel is the sum of both directions: with a drag distance of 10, a move of 6 across and
    // 5 down counts as 11 and is no tap.
    const bool tap = m_pressed && e->button() == Qt::LeftButton &&
                     (e->position().toPoint() - m_pressAt).manhattanLength() < QApplication::startDragDistance();
    m_pressed = false;
    if (!tap) {
        e->ignore();
        return;
    }
    hideKeyboard();
    e->accept();
}

void KeyboardDismissTap::hideKeyboard()
{
    // The focus scope is the window: nothing happens when the window itself or nothing in it
    // holds the focus.
    QWidget *scope = window();
    QWidget *focused = QApplication::focusWidget();
    if (!focused || focused == scope || !scope->isAncestorOf(focused))
        return;
    focused->clearFocus();
    QGuiApplication::inputMethod()->hide();
}
