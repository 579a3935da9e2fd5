/*
 * Keeps dialog builders by name in one table for the whole program; adding a name again replaces
 * its builder.
 */
#include "widgets/route/dialog_registry.h"

void DialogRegistry::add(const QString &name, NamedDialogBuilder builder)
{
    table().insert(name, std::move(builder));
}

void DialogRegistry::remove(const QString &name)
{
    table().remove(name);
}

NamedDialogBuilder DialogRegistry::find(const QString &name)
{
    // An unknown name yields a default-constructed builder.
    return table().value(name);
}

QHash<QString, NamedDialogBuilder> &DialogRegistry::table()
{
    static QHash<QString, NamedDialogBuilder> dialogs;
    return dialogs;
}
