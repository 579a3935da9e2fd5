#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

#include <qcoro/qcorotask.h>

#include <functional>

// Opens a named dialog with the arguments it was asked with; answers the value it closes with
// (an invalid QVariant when it was closed without one).
using NamedDialogBuilder = std::function<QCoro::Task<QVariant>(QVariant arguments)>;

// The dialogs that code below the widgets opens by name (through the UI seam's openRoute). They
// are modal dialogs, not screens: they stay out of the route table and the navigation history.
class DialogRegistry
{
public:
    static void add(const QString &name, NamedDialogBuilder builder);
    static void remove(const QString &name);
    // The builder registered under name; empty when there is none.
    static NamedDialogBuilder find(const QString &name);

private:
    static QHash<QString, NamedDialogBuilder> &table();
};
