#pragma once

#include <QApplication>
#include <QString>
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

// The first shown child of parent of the kind with the object name, or null.
template <class W> W *shownChild(QWidget *parent, const QString &name)
{
    if (!parent)
        return nullptr;
    for (W *w : parent->findChildren<W *>(name))
        if (w->isVisible())
            return w;
    return nullptr;
}

// The first shown widget anywhere in the program with the object name, or null.
inline QWidget *findShownNamed(const QString &name)
{
    for (QWidget *w : QApplication::allWidgets())
        if (w->objectName() == name && w->isVisible())
            return w;
    return nullptr;
}
