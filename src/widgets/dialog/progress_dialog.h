#pragma once

#include "widgets/dialog/dialog_route.h"

#include <QPointer>

// A spinner over the whole window while a long operation runs (a configuration reload, say). One
// at a time: while one shows, another showProgress does nothing. Only dismiss ends it.
class SimpleProgressDialog
{
public:
    // Like every dialog the spinner opens over the root window; context names the asking screen.
    static void showProgress(QWidget *context = nullptr);
    // Closes the spinner, and nothing opened over it; nothing without a spinner.
    static void dismiss(QWidget *context = nullptr);
    static bool isShown() { return s_shown; }
    static DialogRoute *route() { return s_route; }

private:
    static inline bool s_shown = false;
    static inline QPointer<DialogRoute> s_route;
};
