#pragma once

#include "util/translate.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <qcoro/qcorotask.h>

// The sheet of actions on one chosen value or row (a value of a group, an address, a staff
// member): a heading that names what was chosen, then one entry per action. Every screen that
// acts on one item of its list by a long press or an action glyph asks through it.

// "你选择了：" and the name; `colon` is the separator, which a screen may take from the locale.
QString chosenHeading(const QString &name, bool trailingDots = false, const QString &colon = tt(QStringLiteral("：")));

struct ValueSheetEntry
{
    QString text;    // translated already
    QString name;    // the entry's object name
    QVariant answer; // what the sheet completes with when the entry is pressed
};

enum class ValueSheetLook
{
    plain,    // a small grey heading over text buttons, in the scrolling bottom sheet
    outlined, // a wrapped heading over outlined buttons in the accent colour, in the scrolling bottom sheet
    divided,  // a centred heading and each entry under a divider line, in the plain bottom sheet
    listed,   // the heading as the first, answerless row of the bottom list sheet
};

struct ValueSheetArgs
{
    QString heading;     // chosenHeading's text
    QString sheetName;   // the content's object name (plain, outlined, divided)
    QString headingName; // the heading's object name
    QList<ValueSheetEntry> entries;
    ValueSheetLook look = ValueSheetLook::plain;
    int bottomMargin = 10; // below the last entry (plain, outlined, divided)
};

// Completes with the pressed entry's answer; no value when closed otherwise (the heading of a
// listed sheet is no entry).
QCoro::Task<QVariant> showValueSheet(ValueSheetArgs args);
