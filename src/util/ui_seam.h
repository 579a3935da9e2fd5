#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>

// How code below the widgets (transport, models) reaches the user: the toast, the dialog
// functions and the few navigations it starts. The widgets layer installs the real functions at
// start-up; tests install scripted ones. An unset member does nothing (a dialog answers as if
// dismissed).
struct UiSeam
{
    // Toast.show(message, duration ms).
    std::function<void(const QString &message, int durationMs)> toast;
    // The tips dialog with one button; finishes when it is closed.
    std::function<QCoro::Task<void>(const QString &message)> showTips;
    // Back to the login form, closing every screen above it.
    std::function<void()> toLogin;
    // Removes every toast on screen.
    std::function<void()> dismissToasts;
};

UiSeam &uiSeam();
