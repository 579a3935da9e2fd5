#pragma once

#include "widgets/toast/toast.h"

#include <QApplication>
#include <QStringList>
#include <QWidget>

// The messages of the toasts on screen, oldest first.
inline QStringList shownToasts()
{
    QStringList texts;
    for (const QWidget *t : ToastHost::toasts())
        texts << ToastHost::messageOf(t);
    return texts;
}

// Whether the newest toast sits in the middle of window rather than near its bottom.
inline bool toastInTheMiddle(QWidget *window)
{
    const auto toasts = ToastHost::toasts();
    if (toasts.isEmpty())
        return false;
    QApplication::processEvents();
    const QWidget *t = toasts.last();
    const int y = t->mapTo(window, t->rect().center()).y();
    return qAbs(y - window->height() / 2) < window->height() / 6;
}
