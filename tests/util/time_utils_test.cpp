/*
 * Checks how dates and times are written, read, bounded and turned into ages such as "2 hours
 * ago". A shared fixture fixes the clock at one moment and sets the firm's patterns, so that
 * results which depend on the current day stay the same on each run. Tables of cases cover
 * writing, reading and ages, while single tests cover period bounds, bill dates, translation and
 * the loading of the format tables. Clock, locale, asset folder and toast handler are shared by
 * the whole process, so the fixture puts them back after each test.
 */
#include "firm_config_scope.h"

#include "util/time_utils.h"
#include "util/translate.h"
#include "util/ui_seam.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>
#include "support/test_paths.h"

namespace {

// Gives local time, as no time zone is passed. Left-out parts are zero, so at(2024, 8, 31) is the
// start of that day.
QDateTime at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms));
}

// Expected values below are worked out from this moment: the span of two-digit years, the periods
// without a date, and the ages.
const QDateTime kNow = at(2025, 6, 15, 12, 0, 0);

// A fixed clock and a firm configuration with the given patterns.
class TimeFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TimeUtils::setClock([] { return kNow; });
    }
    void TearDown() override
    {
        // An empty function takes the test clock away again, also one that a test has set for
        // itself.
        TimeUtils::setClock({});
        LocaleShell::resetForTest();
        TimeUtils::setAssetDir(sourcePath(QStringLiteral("/assets")));
        uiSeam().toast = {};
        m_config.reset();
    }
    // May be called again within a test: the earlier configuration scope ends before the new one
    // begins. init() also loads the format tables, so a test that changes the asset folder or the
    // toast handler has to do so before this call.
    void usePatterns(const QString &date, const QString &time = QStringLiteral("HH:mm"))
    {
        FirmConfigValues v;
        v.dateFormat = date;
        v.timeFormat = time;
        m_config.reset();
        m_config.emplace(v);
        TimeUtils::init();
    }

    // Empty until usePatterns() is called; tests that need only the clock leave it so.
    std::optional<FirmConfigScope> m_config;
};

struct DerivedCase
{
    // 31 August 2024 written in this row's pattern. A day above 12 cannot be mistaken for a month.
    QString sample;
    QString pattern;
    const char *birthday;
    const char *mask;
    // Found by gtest through the argument's type, so a failed row is named by its pattern.
    friend void PrintTo(const DerivedCase &c, std::ostream *os) { *os << c.pattern.toStdString(); }
};

// The fixture already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class DerivedFormatTest : public TimeFixture, public ::testing::WithParamInterface<DerivedCase>
{
};

// Each built-in date pattern: its birthday form, input mask, and the sample it writes.
TEST_P(DerivedFormatTest, DerivesFromDatePattern)
{
    const DerivedCase &c = GetParam();
    usePatterns(c.pattern);
    EXPECT_EQ(TimeUtils::birthdayFormat(), QString::fromUtf8(c.birthday));
    EXPECT_EQ(TimeUtils::dateInputMask(), QString::fromUtf8(c.mask));
    EXPECT_EQ(timeToDate(at(2024, 8, 31)), c.sample);
    // The sample is read back without naming a pattern, so the firm's one set above has to apply.
    // Rows with a two-digit year have to return to 2024 as well.
    EXPECT_EQ(strToDate(c.sample).value(), at(2024, 8, 31));
}

// Joins the built-in table with the expected forms by position, so a row added to or moved in that
// table needs the same change in both arrays, which have 18 entries each. A mask keeps two places
// even for a one-letter day or month: the entry at index 9 has the birthday form d/M and the mask
// 99/99/9999. The rows are built when gtest registers the tests, before any SetUp() has run.
std::vector<DerivedCase> derivedCases()
{
    const char *birthdays[] = {"MM-dd", "MM/dd", "MM.dd", "MM-dd", "MM/dd", "MM.dd", "dd-MM", "dd/MM",    "dd.MM",
                               "d/M",   "M/d",   "d/M",   "M/d",   "M-d",   "M/d",   "M.d",   "MM月dd日", "M月d日"};
    const char *masks[] = {"9999-99-99", "9999/99/99", "9999.99.99", "99-99-9999", "99/99/9999",     "99.99.9999",
                           "99-99-9999", "99/99/9999", "99.99.9999", "99/99/9999", "99/99/9999",     "99/99/99",
                           "99/99/99",   "99-99-99",   "99/99/99",   "99.99.99",   "9999年99月99日", "99年99月99日"};
    std::vector<DerivedCase> out;
    const FormatTable &table = TimeUtils::builtinDateFormats();
    for (qsizetype i = 0; i < table.size(); ++i)
        out.push_back({table[i].first, table[i].second, birthdays[i], masks[i]});
    return out;
}

INSTANTIATE_TEST_SUITE_P(BuiltinTable, DerivedFormatTest, ::testing::ValuesIn(derivedCases()),
                         [](const auto &info) { return "Row" + std::to_string(info.index); });

struct WriteCase
{
    const char *name;
    QDateTime date;
    const char *pattern;
    const char *expected;
    friend void PrintTo(const WriteCase &c, std::ostream *os) { *os << c.name; }
};

// Needs no fixture: date and pattern are both passed in, so neither clock nor configuration plays
// a part.
class FormatDateTest : public ::testing::TestWithParam<WriteCase>
{
};

TEST_P(FormatDateTest, Writes)
{
    EXPECT_EQ(formatDate(GetParam().date, QString::fromUtf8(GetParam().pattern)),
              QString::fromUtf8(GetParam().expected));
}

// With "a" in the pattern the hours follow the 12-hour clock: 14:05 is 02:05 PM, 00:30 is 12:30 AM
// and noon is 12:00 PM. Case tells MM, the month, from mm, the minutes. A one-letter field is not
// padded, so 3 August is 3/8 under d/M.
INSTANTIATE_TEST_SUITE_P(Table, FormatDateTest,
                         ::testing::Values(WriteCase{"Iso", at(2024, 8, 31, 9, 5, 7), "yyyy-MM-dd HH:mm:ss",
                                                     "2024-08-31 09:05:07"},
                                           WriteCase{"Unpadded", at(2024, 8, 3), "d/M/yy", "3/8/24"},
                                           WriteCase{"TwoDigitYearZero", at(2000, 1, 1), "yy", "00"},
                                           WriteCase{"Chinese", at(2024, 8, 31), "yyyy年MM月dd日", "2024年08月31日"},
                                           WriteCase{"Afternoon", at(2024, 8, 31, 14, 5), "hh:mm a", "02:05 PM"},
                                           WriteCase{"Midnight", at(2024, 8, 31, 0, 30), "hh:mm:ss a", "12:30:00 AM"},
                                           WriteCase{"Noon", at(2024, 8, 31, 12, 0), "hh:mm a", "12:00 PM"},
                                           WriteCase{"MonthDay", at(2024, 8, 31), "MMdd", "0831"},
                                           WriteCase{"YearMonth", at(2024, 8, 31), "yyyy-MM", "2024-08"}),
                         [](const auto &info) { return std::string(info.param.name); });

struct ReadCase
{
    const char *name;
    const char *text;
    const char *pattern;
    std::optional<QDateTime> expected; // nothing: a format error
    friend void PrintTo(const ReadCase &c, std::ostream *os) { *os << c.name; }
};

// Uses the fixture for its clock, since the century of a two-digit year depends on the current
// year.
class StrToDateTest : public TimeFixture, public ::testing::WithParamInterface<ReadCase>
{
};

TEST_P(StrToDateTest, Reads)
{
    const ReadCase &c = GetParam();
    const Result<std::optional<QDateTime>> got = strToDate(QString::fromUtf8(c.text), QString::fromUtf8(c.pattern));
    // The result has two layers: the Result fails on a format error, and the optional inside it is
    // empty for an empty text. A row that expects a date needs both to be filled.
    if (!c.expected) {
        EXPECT_FALSE(got.ok());
        return;
    }
    ASSERT_TRUE(got.ok()) << got.error().message.toStdString();
    ASSERT_TRUE(got->has_value());
    EXPECT_EQ(**got, *c.expected) << (*got)->toString(Qt::ISODateWithMs).toStdString();
}

// With the clock in 2025, year 45 reads as 2045 and 46 as 1946, so the span ends 20 years ahead.
// ISO forms are accepted whatever the pattern says, and an offset is turned into local time:
// 10:20+08:00 is 02:20 UTC. Fields the pattern lacks come from 1 January 1970, so "0831" under
// MMdd is 31 August 1970. 24:00 is the start of the next day, but 24:30 is an error. Text after
// the last field is ignored, while a missing field or literal is an error.
INSTANTIATE_TEST_SUITE_P(
    Table, StrToDateTest,
    ::testing::Values(ReadCase{"TwoDigitYearRecent", "8/31/24", "M/d/yy", at(2024, 8, 31)},
                      ReadCase{"TwoDigitYearLastCentury", "8/31/99", "M/d/yy", at(1999, 8, 31)},
                      ReadCase{"TwoDigitYearNearFuture", "1/1/45", "M/d/yy", at(2045, 1, 1)},
                      ReadCase{"TwoDigitYearPastSpan", "1/1/46", "M/d/yy", at(1946, 1, 1)},
                      ReadCase{"FourDigitsInShortYear", "8/31/2024", "M/d/yy", at(2024, 8, 31)},
                      // A day that does not exist is no date: it never rolls into the next month.
                      ReadCase{"MonthThirteen", "2024-13-05", "yyyy-MM-dd", std::nullopt},
                      ReadCase{"DayThirtyTwo", "32.08.2024", "dd.MM.yyyy", std::nullopt},
                      ReadCase{"ThirtiethOfFebruary", "30.02.2024", "dd.MM.yyyy", std::nullopt},
                      ReadCase{"LeapDayOfACommonYear", "2023年2月29日", "yyyy年MM月dd日", std::nullopt},
                      ReadCase{"LeapDay", "29.02.2024", "dd.MM.yyyy", at(2024, 2, 29)},
                      ReadCase{"MonthZero", "2024-00-10", "yyyy-MM-dd", std::nullopt},
                      ReadCase{"DayZero", "00.08.2024", "dd.MM.yyyy", std::nullopt},
                      ReadCase{"Dotted", "31.08.2024", "dd.MM.yyyy", at(2024, 8, 31)},
                      ReadCase{"OneDigitInTwoDigitField", "3.8.2024", "dd.MM.yyyy", at(2024, 8, 3)},
                      ReadCase{"IsoBeforePattern", "2024-08-31", "dd.MM.yyyy", at(2024, 8, 31)},
                      ReadCase{"IsoCompact", "20240831", "dd.MM.yyyy", at(2024, 8, 31)},
                      ReadCase{"IsoWithTime", "2024-08-31T10:20:30.250", "dd.MM.yyyy",
                               at(2024, 8, 31, 10, 20, 30, 250)},
                      ReadCase{"IsoBlankMinutes", "2024-08-31 10:20", "dd.MM.yyyy", at(2024, 8, 31, 10, 20)},
                      ReadCase{"IsoUtc", "2024-08-31T10:20:00Z", "dd.MM.yyyy",
                               QDateTime(QDate(2024, 8, 31), QTime(10, 20), QTimeZone::utc()).toLocalTime()},
                      ReadCase{"IsoOffset", "2024-08-31T10:20:00+08:00", "dd.MM.yyyy",
                               QDateTime(QDate(2024, 8, 31), QTime(2, 20), QTimeZone::utc()).toLocalTime()},
                      ReadCase{"ChineseShortFields", "2024年8月31日", "yyyy年MM月dd日", at(2024, 8, 31)},
                      ReadCase{"TrailingTextIgnored", "31.08.2024 extra", "dd.MM.yyyy", at(2024, 8, 31)},
                      ReadCase{"AbuttingFields", "0831", "MMdd", at(1970, 8, 31)},
                      ReadCase{"Afternoon", "02:05 PM", "hh:mm a", at(1970, 1, 1, 14, 5)},
                      ReadCase{"MidnightHour", "12:10 am", "hh:mm a", at(1970, 1, 1, 0, 10)},
                      ReadCase{"HalfPastTwentyFour", "31.08.2024 24:30", "dd.MM.yyyy HH:mm", std::nullopt},
                      ReadCase{"EndOfDay", "31.08.2024 24:00", "dd.MM.yyyy HH:mm", at(2024, 9, 1)},
                      ReadCase{"MinuteSixty", "31.08.2024 10:60", "dd.MM.yyyy HH:mm", std::nullopt},
                      ReadCase{"ThirteenPm", "13:05 PM", "hh:mm a", std::nullopt},
                      ReadCase{"Letters", "abc", "dd.MM.yyyy", std::nullopt},
                      ReadCase{"WrongSeparator", "31/08/2024", "dd.MM.yyyy", std::nullopt},
                      ReadCase{"MissingField", "08/31", "MM/dd/yyyy", std::nullopt},
                      ReadCase{"MissingLiteral", "2024年08月31", "yyyy年MM月dd日", std::nullopt},
                      ReadCase{"NoFieldsInPattern", "2024", "", std::nullopt},
                      ReadCase{"OverlongDigits", "1234567890123.08.2024", "dd.MM.yyyy", std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(TimeFixture, FirmPatternsWriteAndRead)
{
    usePatterns(QStringLiteral("dd.MM.yyyy"), QStringLiteral("hh:mm a"));
    EXPECT_EQ(timeToDate(at(2024, 8, 31)), "31.08.2024");
    EXPECT_EQ(timeToDate(at(2024, 8, 31), QStringLiteral("yyyy-MM-dd")), "2024-08-31");
    EXPECT_EQ(timeToDate(std::nullopt), "");
    // No date and an invalid date both write an empty text.
    EXPECT_EQ(timeToDate(QDateTime()), "");
    EXPECT_EQ(birthdayToStr(at(2024, 8, 31)), "31.08");
    EXPECT_EQ(TimeUtils::dateInputMask(), "99.99.9999");
    EXPECT_EQ(TimeUtils::dateSample(), "15.06.2025");
    // The server's ISO form and the firm's own form have to give the same day.
    EXPECT_EQ(strToDate("2024-08-31").value(), strToDate("31.08.2024").value());

    EXPECT_EQ(TimeUtils::dateTimeFormat(), "dd.MM.yyyy hh:mm a");
    // Stays in ISO order with 24-hour time although the firm's patterns set above differ.
    EXPECT_EQ(TimeUtils::serverDateTimeFormat(), "yyyy-MM-dd HH:mm");
    EXPECT_EQ(timeToDateTime(at(2024, 8, 31, 14, 5)), "31.08.2024 02:05 PM");
    EXPECT_EQ(timeToTime(at(2024, 8, 31, 14, 5)), "02:05 PM");
    EXPECT_EQ(strToTime("31.08.2024 02:05 PM").value(), at(2024, 8, 31, 14, 5));

    // These go from text to text: the input is read as a date and written in the firm's pattern,
    // and an empty text stays empty. A second argument sets the output only: "31.08.2024" is still
    // read in the firm's form and comes out as "08-31".
    EXPECT_EQ(timeStrToDate("").value(), "");
    EXPECT_EQ(timeStrToDate("2024-08-31T10:00:00").value(), "31.08.2024");
    EXPECT_EQ(timeStrToDate("31.08.2024", QStringLiteral("MM-dd")).value(), "08-31");
    EXPECT_EQ(timeStrToDateTime("2024-08-31 14:05").value(), "31.08.2024 02:05 PM");
    EXPECT_EQ(timeStrToTime("2024-08-31 14:05").value(), "02:05 PM");
    EXPECT_EQ(timeStrToTime("").value(), "");
    EXPECT_FALSE(timeStrToDate("abc").ok());
    // In the firm's form a date-time needs its time; a date alone is an error.
    EXPECT_FALSE(timeStrToDateTime("31.08.2024").ok());

    EXPECT_FALSE(strToDate("abc").ok());
    // checkToDate() answers nullopt for a bad text and for an empty one alike. strToDate() keeps
    // them apart: an error for "abc", an empty value for "".
    EXPECT_EQ(TimeUtils::checkToDate("abc"), std::nullopt);
    EXPECT_EQ(TimeUtils::checkToDate(""), std::nullopt);
    EXPECT_EQ(TimeUtils::checkToDate("31.09.2024"), std::nullopt);
    EXPECT_FALSE(timeStrToDate("31.09.2024").ok());
    EXPECT_EQ(TimeUtils::checkToDate("8/31/99", QStringLiteral("M/d/yy")), at(1999, 8, 31));
    EXPECT_EQ(strToDate("").value(), std::nullopt);
}

TEST_F(TimeFixture, PeriodBounds)
{
    // The end of a period is its last whole second, 23:59:59 with zero milliseconds, not the start
    // of the next period.
    EXPECT_EQ(TimeUtils::monthEnd(at(2024, 2, 10)), at(2024, 2, 29, 23, 59, 59));
    EXPECT_EQ(TimeUtils::monthEnd(at(2023, 2, 10)), at(2023, 2, 28, 23, 59, 59));
    EXPECT_EQ(TimeUtils::monthStart(at(2024, 2, 10, 8)), at(2024, 2, 1));
    EXPECT_EQ(TimeUtils::quarterEnd(at(2023, 11, 5)), at(2023, 12, 31, 23, 59, 59));
    // The day must not be carried over: from 31 January the quarter still ends on 31 March.
    EXPECT_EQ(TimeUtils::quarterEnd(at(2024, 1, 31)), at(2024, 3, 31, 23, 59, 59));
    EXPECT_EQ(TimeUtils::quarterStart(at(2023, 11, 5)), at(2023, 10, 1));
    // June belongs to the quarter from April to June, so its first month is 4 on whichever day.
    for (int day : {1, 15, 30})
        EXPECT_EQ(TimeUtils::quarterStartMonth(at(2024, 6, day)), 4);
    EXPECT_EQ(TimeUtils::quarterStartMonth(at(2024, 12, 1)), 10);
    // The milliseconds of the input are dropped: 12:34:56.789 becomes 23:59:59.000.
    EXPECT_EQ(TimeUtils::dayEnd(at(2024, 8, 31, 12, 34, 56, 789)), at(2024, 8, 31, 23, 59, 59, 0));
    EXPECT_EQ(TimeUtils::dayStart(at(2024, 8, 31, 12, 34, 56, 789)), at(2024, 8, 31));
    EXPECT_EQ(TimeUtils::yearStart(at(2024, 8, 31, 5)), at(2024, 1, 1));
    EXPECT_EQ(TimeUtils::yearEnd(at(2024, 8, 31)), at(2024, 12, 31, 23, 59, 59));
    // Without a date: the clock's day.
    EXPECT_EQ(TimeUtils::dayEnd(), at(2025, 6, 15, 23, 59, 59));
    EXPECT_EQ(TimeUtils::monthEnd(), at(2025, 6, 30, 23, 59, 59));
    // Takes the month's number and uses the year of the clock, so February has 28 days in 2025 and
    // 29 once the clock stands in 2024. A number that is no month gives 0.
    EXPECT_EQ(TimeUtils::monthDays(2), 28);
    EXPECT_EQ(TimeUtils::monthDays(13), 0);
    TimeUtils::setClock([] { return at(2024, 1, 1); });
    EXPECT_EQ(TimeUtils::monthDays(2), 29);

    // Counts full months: from 31 January to 28 February the day has not been reached, so the
    // result is 0, while the 15th to the 15th is 1. A change of year does not disturb the count.
    EXPECT_EQ(TimeUtils::monthDiff(at(2024, 1, 31), at(2024, 2, 28)), 0);
    EXPECT_EQ(TimeUtils::monthDiff(at(2024, 1, 15), at(2024, 2, 15)), 1);
    EXPECT_EQ(TimeUtils::monthDiff(at(2023, 12, 1), at(2024, 1, 1)), 1);

    // Milliseconds become fractions of the unit, not whole numbers: 90,000 / 60,000 is 1.5. A
    // month counts as 30 days and a year as 365, whatever the calendar says.
    EXPECT_DOUBLE_EQ(TimeUtils::toMinutes(90'000), 1.5);
    EXPECT_DOUBLE_EQ(TimeUtils::toHours(5'400'000), 1.5);
    EXPECT_DOUBLE_EQ(TimeUtils::toDays(129'600'000), 1.5);
    EXPECT_DOUBLE_EQ(TimeUtils::toMonths(2'592'000'000), 1.0);
    EXPECT_DOUBLE_EQ(TimeUtils::toYears(31'536'000'000), 1.0);
}

struct PastCase
{
    const char *name;
    // How far the moment lies before the clock's time; a negative number puts it in the future.
    qint64 agoMs;
    const char *expected;
    friend void PrintTo(const PastCase &c, std::ostream *os) { *os << c.name; }
};

class PastFormatTest : public TimeFixture, public ::testing::WithParamInterface<PastCase>
{
};

TEST_P(PastFormatTest, Writes)
{
    EXPECT_EQ(TimeUtils::pastFormat(kNow.addMSecs(-GetParam().agoMs)), QString::fromUtf8(GetParam().expected));
}

// The type has to be 64 bits wide: 365 * kDay is 31,536,000,000, which does not fit into 32.
constexpr qint64 kSec = 1000, kMin = 60 * kSec, kHour = 60 * kMin, kDay = 24 * kHour;

// Ages are cut down, not rounded: 59 minutes 59 seconds is 59 minutes, and 2 days 21 hours is 2
// days. Anything under a second, and the future too, counts as one second. From 24 up to 48 hours
// the text is "yesterday". Months are 30 days, so 364 days give 12 months, and 365 days make a
// year.
INSTANTIATE_TEST_SUITE_P(Table, PastFormatTest,
                         ::testing::Values(PastCase{"ThirtySeconds", 30 * kSec, "30秒前"},
                                           PastCase{"UnderASecond", 400, "1秒前"}, PastCase{"Now", 0, "1秒前"},
                                           PastCase{"Future", -5 * kSec, "1秒前"},
                                           PastCase{"AlmostAnHour", 59 * kMin + 59 * kSec, "59分钟前"},
                                           PastCase{"TwoHours", 2 * kHour + 5 * kMin, "2小时前"},
                                           PastCase{"TwentyFiveHours", 25 * kHour, "昨天"},
                                           PastCase{"AlmostTwoDays", 47 * kHour + 59 * kMin, "昨天"},
                                           PastCase{"TwoDays", 48 * kHour, "2天前"},
                                           PastCase{"TwoPointNineDays", 2 * kDay + 21 * kHour, "2天前"},
                                           PastCase{"ThirtyDays", 30 * kDay, "1月前"},
                                           PastCase{"ThreeHundredSixtyFourDays", 364 * kDay, "12月前"},
                                           PastCase{"AYear", 365 * kDay, "1年前"}),
                         [](const auto &info) { return std::string(info.param.name); });

// A date-time text reads as the server's ISO form or in the firm's date and time pattern; an
// empty text or one that reads in neither has no age.
TEST_F(TimeFixture, PastTextOfADateTimeText)
{
    usePatterns(QStringLiteral("dd/MM/yyyy"), QStringLiteral("HH:mm"));
    // "%1" stands for the ISO text of two hours ago and "%2" for the firm's text of three days
    // ago; both are put in within the loop, since they depend on kNow. The row " %1 " shows that
    // blanks around a text do no harm.
    const struct
    {
        const char *text;
        const char *expected;
    } cases[] = {{"", ""},          {"   ", ""},         {"gestern", ""}, {"12:30", ""},
                 {"%1", "2小时前"}, {" %1 ", "2小时前"}, {"%2", "3天前"}};
    const QString iso = kNow.addSecs(-2 * 3600).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    const QString firm = kNow.addDays(-3).toString(QStringLiteral("dd/MM/yyyy HH:mm"));
    for (const auto &c : cases) {
        const QString text =
            QString::fromUtf8(c.text).replace(QStringLiteral("%1"), iso).replace(QStringLiteral("%2"), firm);
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(TimeUtils::pastText(text), QString::fromUtf8(c.expected));
    }
}

TEST_F(TimeFixture, PastFormatGoesThroughTranslation)
{
    auto en = std::make_shared<TransTable>();
    // The key holds "%s" where the number goes, so the text is looked up before the number is put
    // in. One entry thus serves every count of seconds.
    en->insert(QStringLiteral("%s秒前"), QStringLiteral("%s seconds ago"));
    TranslationTable source;
    source.setTable(QStringLiteral("en"), en);
    LocaleShell::setLocale(AppLocale{QStringLiteral("en"), QString()});
    LocaleShell::setTranslationSource(source);
    EXPECT_EQ(TimeUtils::pastFormat(kNow.addSecs(-30)), "30 seconds ago");
}

TEST_F(TimeFixture, BillMaxAndMinDates)
{
    usePatterns(QStringLiteral("dd.MM.yyyy"));
    EXPECT_EQ(TimeUtils::getBillMaxDate({}).value(), std::nullopt);
    // An empty text counts as the clock's current time: it is the later one here, and in the next
    // line the earlier one is 2024-01-01.
    EXPECT_EQ(TimeUtils::getBillMaxDate({"", "2024-01-01"}).value(), kNow);
    EXPECT_EQ(TimeUtils::getBillMinDate({"", "2024-01-01"}).value(), at(2024, 1, 1));
    // Texts in different forms are compared as dates; as plain text, "2024-05-01" would not be
    // comparable with "02.03.2024".
    EXPECT_EQ(TimeUtils::getBillMaxDate({"01.03.2024", "2024-05-01", "02.03.2024"}).value(), at(2024, 5, 1));
    // One unreadable text fails the whole call, even if the others are good.
    EXPECT_FALSE(TimeUtils::getBillMaxDate({"2024-05-01", "abc"}).ok());
    EXPECT_FALSE(TimeUtils::getBillMinDate({"abc"}).ok());
}

TEST_F(TimeFixture, ShippedTablesAreTheBuiltinOnes)
{
    int toasts = 0;
    uiSeam().toast = [&](const QString &, int) { ++toasts; };
    usePatterns(QStringLiteral("yyyy-MM-dd"));
    // No toast means that the asset files were read, so the comparisons below are not met by the
    // fallback tables.
    EXPECT_EQ(toasts, 0);
    EXPECT_EQ(TimeUtils::dateFormatMap(), TimeUtils::builtinDateFormats());
    EXPECT_EQ(TimeUtils::timeFormatMap(), TimeUtils::builtinTimeFormats());
    EXPECT_EQ(TimeUtils::times(), (QStringList{"0", "3", " 6", "9", "12", "15", "18", "21"}));
}

TEST_F(TimeFixture, UnreadableAssetFallsBackToBothBuiltinTables)
{
    QTemporaryDir dir;
    QDir().mkpath(dir.path() + "/json");
    QFile dates(dir.path() + "/json/date_format.json");
    ASSERT_TRUE(dates.open(QIODevice::WriteOnly));
    dates.write(R"({"2024-08-31": "yyyy-MM-dd"})");
    dates.close();
    QFile times(dir.path() + "/json/time_format.json");
    ASSERT_TRUE(times.open(QIODevice::WriteOnly));
    // Valid JSON, but a list where an object is expected; the date file above is fine.
    times.write("[\"not an object\"]");
    times.close();
    TimeUtils::setAssetDir(dir.path());

    QStringList toasts;
    uiSeam().toast = [&](const QString &message, int) { toasts << message; };
    usePatterns(QStringLiteral("yyyy-MM-dd"));
    // Exactly one message, for both files together.
    EXPECT_EQ(toasts, QStringList{QStringLiteral("日期时间格式文件加载失败，将按照默认格式处理")});
    // The date file had a single row, so 18 rows show that it was dropped along with the bad time
    // file: the two tables are taken or replaced as a pair.
    EXPECT_EQ(TimeUtils::dateFormatMap().size(), 18);
    EXPECT_EQ(TimeUtils::timeFormatMap(), TimeUtils::builtinTimeFormats());

    // A custom but readable pair of assets is taken as it is.
    ASSERT_TRUE(times.open(QIODevice::WriteOnly | QIODevice::Truncate));
    times.write(R"({"23:59": "HH:mm"})");
    times.close();
    toasts.clear();
    // Loads the files again under the same configuration; the good pair now takes the place of the
    // fallback tables.
    TimeUtils::init();
    EXPECT_TRUE(toasts.isEmpty());
    EXPECT_EQ(TimeUtils::dateFormatMap(), (FormatTable{{"2024-08-31", "yyyy-MM-dd"}}));
    EXPECT_EQ(TimeUtils::timeFormatMap(), (FormatTable{{"23:59", "HH:mm"}}));
}

} // namespace

// The plain forms every list row carries read as the longer ISO forms around them do: a day that
// does not exist is an error, a blank or "T" parts the time, anything else falls to the full reading.
TEST_F(TimeFixture, PlainServerFormsReadLikeTheirIsoNeighbours)
{
    EXPECT_EQ(strToDate("2024-08-31 10:20:30").value(), at(2024, 8, 31, 10, 20, 30));
    EXPECT_EQ(strToDate("2024-08-31T10:20").value(), at(2024, 8, 31, 10, 20));
    // Left-out seconds and milliseconds read as zero.
    EXPECT_EQ(strToDate("2024-08-31 10:20").value(), strToDate("2024-08-31 10:20:00.000").value());
    EXPECT_FALSE(strToDate("2024-13-01").ok());
    EXPECT_FALSE(strToDate("2024-02-30T10:00:00").ok());
    EXPECT_FALSE(strToDate("2024-08-31 10:61").ok());
    // As in the pattern reading, 24:00 is accepted and means the start of the next day, here in
    // the next month.
    EXPECT_EQ(strToDate("2024-08-31 24:00:00").value(), at(2024, 9, 1));
    EXPECT_EQ(strToDate("20240831").value(), at(2024, 8, 31));
    // Both name the same instant: 10:20 at eight hours ahead of UTC is 02:20 UTC.
    EXPECT_EQ(strToDate("2024-08-31 10:20+08:00").value(), strToDate("2024-08-31T02:20Z").value());
}
