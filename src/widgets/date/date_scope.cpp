/*
 * Turns a preset name into a run of consecutive calendar periods and the index of the one meant.
 * The work is done on plain dates counted from a single "today", and the times of day are added in
 * one pass at the end. An unknown preset yields an index outside the empty list, so callers must
 * check it against the list's size.
 */
#include "widgets/date/date_scope.h"

#include "util/time_utils.h"
#include "util/translate.h"

#include <QTime>

#include <algorithm>

namespace {

struct Span
{
    QString title;
    QDate first;
    QDate last;
};

QDate quarterStart(QDate day)
{
    // Integer division groups the months by three: August gives (8 - 1) / 3 * 3 + 1 = 7, so 1
    // July.
    return QDate(day.year(), (day.month() - 1) / 3 * 3 + 1, 1);
}

} // namespace

QDate DateScopeMixin::mondayOf(QDate day)
{
    // dayOfWeek() runs from 1 for Monday to 7 for Sunday, so a Wednesday goes back two days and a
    // Sunday six.
    return day.addDays(1 - day.dayOfWeek());
}

int DateScopeMixin::weekNumber(QDate day)
{
    // Weeks are counted from 1 January whatever its weekday: 7 January is still in week 1, 8
    // January starts week 2, and 31 December falls in week 53.
    return int(QDate(day.year(), 1, 1).daysTo(day) / 7) + 1;
}

int DateScopeMixin::getDateScope(const QString &preset, DateScopeList &list, int count)
{
    return getDateScope(preset, list, count, TimeUtils::now().date());
}

int DateScopeMixin::getDateScope(const QString &preset, DateScopeList &list, int count, QDate today)
{
    list.clear();
    count = std::max(count, 2);
    QList<Span> spans;
    int index = count - 1;
    const bool current =
        preset == u"今年" || preset == u"本季" || preset == u"本月" || preset == u"本周" || preset == u"今天";
    const bool previous =
        preset == u"去年" || preset == u"上季" || preset == u"上月" || preset == u"上周" || preset == u"昨天";
    if (current || previous) {
        index = current ? count - 1 : count - 2;
        // k is the distance back from today's period, so counting down puts the oldest first and
        // the current one last.
        for (int k = count - 1; k >= 0; --k) {
            if (preset == u"今年" || preset == u"去年") {
                const int year = today.year() - k;
                spans.append({QString::number(year), QDate(year, 1, 1), QDate(year, 12, 31)});
            } else if (preset == u"本季" || preset == u"上季") {
                const QDate first = quarterStart(QDate(today.year(), today.month(), 1).addMonths(-3 * k));
                spans.append(
                    {QStringLiteral("Q%1").arg((first.month() - 1) / 3 + 1), first, first.addMonths(3).addDays(-1)});
            } else if (preset == u"本月" || preset == u"上月") {
                // Starts from the first of the month because addMonths shortens a day the target
                // month lacks, as 31 March would become the end of February.
                const QDate first = QDate(today.year(), today.month(), 1).addMonths(-k);
                spans.append({tt(QString::number(first.month())) + QStringLiteral("月"), first,
                              first.addDays(first.daysInMonth() - 1)});
            } else if (preset == u"本周" || preset == u"上周") {
                const QDate day = today.addDays(-7 * qint64(k));
                const QDate monday = mondayOf(day);
                // The number comes from the day, not its Monday. For Thursday 2 January 2025 the
                // week starts on 30 December 2024, yet the title says 1 and not 53.
                spans.append({QString::number(weekNumber(day)) + tt(QStringLiteral("周")), monday, monday.addDays(6)});
            } else {
                const QDate day = today.addDays(-k);
                spans.append({QString::number(day.day()), day, day});
            }
        }
    } else if (preset == u"明天") {
        index = 0;
        // Today is left out, so a count of 5 gives the four days from tomorrow on.
        for (int i = 1; i <= count - 1; ++i) {
            const QDate day = today.addDays(i);
            spans.append({QString::number(day.day()), day, day});
        }
    }
    for (const Span &span : spans)
        list.append({span.title, QDateTime(span.first, QTime(0, 0, 0)), QDateTime(span.last, QTime(23, 59, 59))});
    return index;
}

DateScopeList singleScopeList(const DateScopeEntry &first, int count)
{
    // The first entry is there even for a count of zero or less.
    DateScopeList list{first};
    for (int i = 1; i < count; ++i)
        list.append(DateScopeEntry{});
    return list;
}
