#pragma once

#include "widgets/text/super_rich_text.h"

#include <QLabel>
#include <QList>
#include <QStringList>
#include <QWidget>

// The texts of every label and marked text of the name in the rows, row by row.
inline QStringList namedTexts(const QList<QWidget *> &rows, const QString &name)
{
    QStringList out;
    for (QWidget *row : rows) {
        for (QLabel *l : row->findChildren<QLabel *>(name))
            out << l->text();
        for (SuperRichText *t : row->findChildren<SuperRichText *>(name))
            out << t->text();
    }
    return out;
}

// The entries of a warehouse menu that are on screen, in order.
inline QList<QWidget *> shownMenuEntries(QWidget *menu)
{
    QList<QWidget *> entries;
    for (QWidget *e : menu->findChildren<QWidget *>(QStringLiteral("menuEntry")))
        if (e->isVisible())
            entries << e;
    return entries;
}
