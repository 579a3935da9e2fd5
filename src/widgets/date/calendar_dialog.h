#pragma once

#include <QSize>
#include <QString>

class DialogRoute;
class QCalendarWidget;
class QWidget;

// A month calendar in the theme's card colours: no grid, no week numbers, short day names, the
// chosen day in the primary colour.
QCalendarWidget *makeThemedCalendar(QWidget *parent = nullptr);

// Opens a picker's `panel` centred over the root window on the theme's barrier, which a tap
// dismisses. Returns nullptr, deleting the panel, when there is no root window.
DialogRoute *openPickerRoute(QWidget *panel);

// Opens `calendar` in a card of `size` and `radius` (named `panelName`) as a picker route: one
// press on a day picks it, and Enter picks the day the keyboard moved to. Returns nullptr, deleting
// the calendar, when there is no root window.
DialogRoute *openCalendarRoute(QCalendarWidget *calendar, const QString &panelName, QSize size, int radius);
