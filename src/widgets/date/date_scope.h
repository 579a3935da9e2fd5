#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// One period of a period picker: the title shown for it and its bounds (none for an open bound).
struct DateScopeEntry
{
    QString title;
    std::optional<QDateTime> start;
    std::optional<QDateTime> end;
    bool operator==(const DateScopeEntry &) const = default;
};

// An ordered list of periods, oldest first.
using DateScopeList = QList<DateScopeEntry>;

// The one routine both period pickers use to turn a preset name into consecutive periods.
struct DateScopeMixin
{
    // Clears list and fills it with the periods of preset ("今天", "本周", "上季", ...) ending with
    // (or, for "明天", starting after) today, each from 00:00:00 of its first day to 23:59:59 of
    // its last; answers the index of the entry the preset means. An unknown preset leaves the list
    // empty and answers count - 1. Works on calendar dates only, so a daylight-saving change
    // cannot move a period onto another day. A count below 2 counts as 2, so that "上月" and its
    // kin always have the entry before the last.
    static int getDateScope(const QString &preset, DateScopeList &list, int count, QDate today);
    // The same for the local date of now.
    static int getDateScope(const QString &preset, DateScopeList &list, int count);

    // The Monday of the week holding day (weeks run Monday to Sunday).
    static QDate mondayOf(QDate day);
    // Whole weeks between 1 January of the day's year and the day, plus 1.
    static int weekNumber(QDate day);
};

// A list of count entries without title or bounds, but for the first, which is first.
DateScopeList singleScopeList(const DateScopeEntry &first, int count);
