/*
 * Keeps the process-wide root window and layout flag; the QPointer makes root() return null once
 * that window is destroyed.
 */
#include "widgets/dialog/dialog_env.h"

#include <QPointer>

namespace {
QPointer<QWidget> g_root;
bool g_desktop = true;
} // namespace

void DialogEnv::setRoot(QWidget *root)
{
    g_root = root;
}

QWidget *DialogEnv::root()
{
    return g_root.data();
}

void DialogEnv::setDesktopMode(bool desktop)
{
    g_desktop = desktop;
}

bool DialogEnv::desktopMode()
{
    return g_desktop;
}
