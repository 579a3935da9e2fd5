#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// One fixed text handed to a translation call in the sources.
struct TextUse
{
    QString file;
    int line = 0;
    QString text;
};

// The texts given as string literals (possibly wrapped in QStringLiteral/QString/u""_s and
// split into adjacent literals) as the first argument of tt(, ttArgs(, tFix( and ttSense(, in source
// order; a first argument choosing between two fixed texts (cond ? "a" : "b") gives both. Calls
// whose first argument is not a fixed text, members named so (x.tt(), p->tt())
// and anything inside comments are left out.
// Between a line comment "// trcheck: shown" and one "// trcheck: end" (or the file's end) every
// literal holding Chinese is a text too: the tables whose texts the program shows through a
// variable (menus, module and bill-type names). After "// trcheck: shown lists" each part of a
// literal between ASCII commas is a text of its own.
QList<TextUse> scanSource(const QByteArray &content, const QString &fileName);

// Every .cpp and .h file under dir, sorted.
QStringList sourceFiles(const QString &dir);
