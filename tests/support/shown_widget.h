#pragma once

#include <QApplication>
#include <QWidget>

// The first shown widget of the kind anywhere in the program (a sheet or a page that opened in a
// window of its own), or null.
template <class W> W *findShown()
{
    for (QWidget *w : QApplication::allWidgets())
        if (auto *found = qobject_cast<W *>(w); found && found->isVisible())
            return found;
    return nullptr;
}
