#pragma once

#include <QWidget>

// Where dialogs and toasts open and which layout they take. Start-up points the root at the
// program's root window and the desktop flag at the environment's layout choice; with no root,
// dialogs answer as dismissed and toasts show nothing.
class DialogEnv
{
public:
    static void setRoot(QWidget *root);
    static QWidget *root();
    static void setDesktopMode(bool desktop);
    static bool desktopMode();
};
