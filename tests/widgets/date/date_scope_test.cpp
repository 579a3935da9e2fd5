/*
 * Checks how a preset label, a period count and a given day become a list of consecutive date
 * ranges, and which position in that list is answered. The day is passed into each call, so the
 * results do not depend on the machine's clock. A table of cases runs through one parameterized
 * test that compares titles, bounds and index; the tests after it pin the exact bounds of a week,
 * the answers to odd input, and the two week calculations on their own.
 */
#include "widgets/date/date_scope.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QTime>

namespace {

// One row of the table: the call's input (preset, today, count), then what the list and the answer
// have to be.
struct ScopeCase
{
    // Becomes part of the test's name, so googletest needs it unique in the table and made of
    // ASCII letters, digits and underscores; the Chinese preset could not serve.
    const char *name;
    const char *preset;
    QDate today;
    // The number of periods asked for, not always the number given: "明天" with 7 yields 6 titles.
    int count;
    QStringList titles;
    int index;
    QDate firstStart; // of the first entry
    QDate lastEnd;    // of the last entry
};

QStringList titlesOf(const DateScopeList &list)
{
    QStringList titles;
    for (const DateScopeEntry &e : list)
        titles.append(e.title);
    return titles;
}

} // namespace

class DateScopePresets : public ::testing::TestWithParam<ScopeCase>
{
};

// Each preset's periods, oldest first, their bounds at 00:00:00 and 23:59:59, and the index the
// preset means.
TEST_P(DateScopePresets, FillsThePeriodsAndAnswersTheMeantIndex)
{
    const ScopeCase c = GetParam();
    // The leftover entry has no bounds and a title no case expects, so a call that appended
    // instead of replacing would fail on titles and size.
    DateScopeList list{{QStringLiteral("old"), std::nullopt, std::nullopt}};
    const int index = DateScopeMixin::getDateScope(QString::fromUtf8(c.preset), list, c.count, c.today);
    EXPECT_EQ(index, c.index);
    EXPECT_EQ(titlesOf(list), c.titles);
    // Fatal, because first() and last() below need a filled list; each case names at least one
    // title, so equal sizes also mean the list is not empty.
    ASSERT_EQ(list.size(), c.titles.size());
    for (qsizetype i = 0; i < list.size(); ++i) {
        SCOPED_TRACE(i);
        // Both bounds are optional and are dereferenced from here on, so a missing one has to end
        // the test.
        ASSERT_TRUE(list[i].start && list[i].end);
        EXPECT_EQ(list[i].start->time(), QTime(0, 0, 0));
        EXPECT_EQ(list[i].end->time(), QTime(23, 59, 59));
        EXPECT_LE(*list[i].start, *list[i].end);
        if (i > 0) // consecutive: each period starts the day after the one before ends
            EXPECT_EQ(list[i - 1].end->date().addDays(1), list[i].start->date());
    }
    EXPECT_EQ(list.first().start->date(), c.firstStart);
    EXPECT_EQ(list.last().end->date(), c.lastEnd);
}

// The "this" presets and "今天" answer count - 1, the "last" ones and "昨天" count - 2, and "明天" 0.
// LastQuarter, for example: 2024-03-20 lies in Q1, four quarters back from there begin on
// 2023-04-01, and the quarter before is Q4 at index 4 - 2 = 2. In LastWeekOverNewYear the middle
// week runs from 12-30 to 01-05 and is titled 1, the number weekNumber has for its Sunday; its
// Monday would give 53.
INSTANTIATE_TEST_SUITE_P(
    Cases, DateScopePresets,
    ::testing::Values(
        ScopeCase{"ThisMonthOverNewYear",
                  "本月",
                  QDate(2025, 1, 15),
                  3,
                  {"11月", "12月", "1月"},
                  2,
                  QDate(2024, 11, 1),
                  QDate(2025, 1, 31)},
        ScopeCase{"LastMonthOverNewYear",
                  "上月",
                  QDate(2025, 1, 15),
                  3,
                  {"11月", "12月", "1月"},
                  1,
                  QDate(2024, 11, 1),
                  QDate(2025, 1, 31)},
        ScopeCase{"LastQuarter",
                  "上季",
                  QDate(2024, 3, 20),
                  4,
                  {"Q2", "Q3", "Q4", "Q1"},
                  2,
                  QDate(2023, 4, 1),
                  QDate(2024, 3, 31)},
        ScopeCase{"ThisQuarterFromItsLastDay",
                  "本季",
                  QDate(2024, 12, 31),
                  2,
                  {"Q3", "Q4"},
                  1,
                  QDate(2024, 7, 1),
                  QDate(2024, 12, 31)},
        ScopeCase{"FebruaryOfALeapYear",
                  "本月",
                  QDate(2024, 2, 10),
                  2,
                  {"1月", "2月"},
                  1,
                  QDate(2024, 1, 1),
                  QDate(2024, 2, 29)},
        ScopeCase{"FebruaryOfACommonYear",
                  "本月",
                  QDate(2023, 2, 28),
                  2,
                  {"1月", "2月"},
                  1,
                  QDate(2023, 1, 1),
                  QDate(2023, 2, 28)},
        ScopeCase{"ThisWeekOnASunday",
                  "本周",
                  QDate(2025, 6, 15),
                  2,
                  {"23周", "24周"},
                  1,
                  QDate(2025, 6, 2),
                  QDate(2025, 6, 15)},
        ScopeCase{"LastWeekOverNewYear",
                  "上周",
                  QDate(2025, 1, 8),
                  3,
                  {"52周", "1周", "2周"},
                  1,
                  QDate(2024, 12, 23),
                  QDate(2025, 1, 12)},
        ScopeCase{"TodayAfterALeapDay",
                  "今天",
                  QDate(2024, 3, 1),
                  3,
                  {"28", "29", "1"},
                  2,
                  QDate(2024, 2, 28),
                  QDate(2024, 3, 1)},
        ScopeCase{"Yesterday", "昨天", QDate(2025, 1, 1), 2, {"31", "1"}, 0, QDate(2024, 12, 31), QDate(2025, 1, 1)},
        ScopeCase{"TomorrowGivesOneFewer",
                  "明天",
                  QDate(2024, 12, 29),
                  7,
                  {"30", "31", "1", "2", "3", "4"},
                  0,
                  QDate(2024, 12, 30),
                  QDate(2025, 1, 4)},
        ScopeCase{"ThisYear",
                  "今年",
                  QDate(2025, 6, 1),
                  3,
                  {"2023", "2024", "2025"},
                  2,
                  QDate(2023, 1, 1),
                  QDate(2025, 12, 31)},
        ScopeCase{
            "LastYear", "去年", QDate(2025, 6, 1), 2, {"2024", "2025"}, 0, QDate(2024, 1, 1), QDate(2025, 12, 31)}),
    [](const auto &info) { return std::string(info.param.name); });

// On Sunday 2025-06-15 the current week runs from Monday 06-09 00:00:00 to Sunday 06-15 23:59:59.
TEST(DateScope, ThisWeekEndsOnTheSundayItIsAskedOn)
{
    DateScopeList list;
    ASSERT_EQ(DateScopeMixin::getDateScope(QStringLiteral("本周"), list, 2, QDate(2025, 6, 15)), 1);
    ASSERT_EQ(list.size(), 2);
    // Compares the optional with a plain value: an empty bound counts as unequal and fails here
    // without being dereferenced.
    EXPECT_EQ(list[1].start, QDateTime(QDate(2025, 6, 9), QTime(0, 0, 0)));
    EXPECT_EQ(list[1].end, QDateTime(QDate(2025, 6, 15), QTime(23, 59, 59)));
    EXPECT_EQ(list[0].start, QDateTime(QDate(2025, 6, 2), QTime(0, 0, 0)));
    EXPECT_EQ(list[0].end, QDateTime(QDate(2025, 6, 8), QTime(23, 59, 59)));
}

// An unknown preset empties the list and answers count - 1; a count below 2 still gives the
// entry before the last, so "上月" never answers an index outside the list.
TEST(DateScope, UnknownPresetsAndTooSmallCounts)
{
    DateScopeList list{{QStringLiteral("old"), std::nullopt, std::nullopt}};
    // The 4 is no valid index here, since the list is empty; a caller has to look at the list
    // before using the answer.
    EXPECT_EQ(DateScopeMixin::getDateScope(QStringLiteral("下月"), list, 5, QDate(2025, 1, 15)), 4);
    EXPECT_TRUE(list.isEmpty());

    // These counts behave as 2 would: "上月" from 2025-01-15 still finds December, and "明天" leaves 2
    // - 1 = 1 entry.
    for (int count : {1, 0, -3}) {
        SCOPED_TRACE(count);
        const int index = DateScopeMixin::getDateScope(QStringLiteral("上月"), list, count, QDate(2025, 1, 15));
        ASSERT_GE(index, 0);
        // Fatal, as the next line reads the list at this index.
        ASSERT_LT(index, list.size());
        EXPECT_EQ(list[index].title, QStringLiteral("12月"));
        EXPECT_EQ(DateScopeMixin::getDateScope(QStringLiteral("明天"), list, count, QDate(2025, 1, 15)), 0);
        EXPECT_EQ(list.size(), 1);
    }
}

// Week numbers count whole weeks from 1 January of the day's own year.
TEST(DateScope, WeekNumbersAndMondays)
{
    // The week number and the Monday follow different rules. 7 and 8 January 2025 share the Monday
    // 01-06, yet the 7th closes the first seven days and the 8th starts week 2. 2024-12-31 is day
    // 366, and 365 / 7 = 52 whole weeks before it make 53. The Monday may fall in the year before,
    // as for 2025-01-01, and a Monday answers itself.
    const struct
    {
        QDate day;
        int week;
        QDate monday;
    } rows[] = {
        {QDate(2025, 1, 1), 1, QDate(2024, 12, 30)},  {QDate(2025, 1, 7), 1, QDate(2025, 1, 6)},
        {QDate(2025, 1, 8), 2, QDate(2025, 1, 6)},    {QDate(2024, 12, 31), 53, QDate(2024, 12, 30)},
        {QDate(2025, 6, 16), 24, QDate(2025, 6, 16)},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.day.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(DateScopeMixin::weekNumber(r.day), r.week);
        EXPECT_EQ(DateScopeMixin::mondayOf(r.day), r.monday);
    }
}
