/*
 * Checks that keepLocalTimeZone changes no local offset when TZ is unset and leaves a TZ that is
 * set as it is.
 */
#include "util/local_time_zone.h"

#include <QDateTime>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <ctime>

namespace {

// Restores TZ as the test found it.
struct SavedZone
{
    const bool wasSet = qEnvironmentVariableIsSet("TZ");
    const QByteArray value = qgetenv("TZ");
    ~SavedZone()
    {
        if (wasSet)
            qputenv("TZ", value);
        else
            qunsetenv("TZ");
        // The C library takes up the restored TZ at this call.
        tzset();
    }
};

// Packs two offsets in seconds into one number, so a single comparison covers both halves of the
// year. Offsets stay below 100000 in size: UTC+8 gives 28800 * 100000 + 28800 = 2880028800.
qint64 offsetInSummerAndWinter()
{
    return qint64(QDateTime(QDate(2026, 7, 1), QTime(12, 0)).offsetFromUtc()) * 100000 +
           QDateTime(QDate(2026, 1, 1), QTime(12, 0)).offsetFromUtc();
}

TEST(LocalTimeZoneTest, AnUnsetZoneNamesTheSystemFileAndKeepsEveryOffset)
{
    SavedZone saved;
    qunsetenv("TZ");
    tzset();
    const qint64 before = offsetInSummerAndWinter();
    keepLocalTimeZone();
#if defined(__GLIBC__)
    EXPECT_EQ(qgetenv("TZ"), QByteArray(":/etc/localtime"));
#endif
    EXPECT_EQ(offsetInSummerAndWinter(), before);
}

TEST(LocalTimeZoneTest, AZoneThatIsSetStaysEvenEmpty)
{
    SavedZone saved;
    for (const QByteArray &zone : {QByteArray(""), QByteArray("Asia/Shanghai"), QByteArray("UTC")}) {
        qputenv("TZ", zone);
        keepLocalTimeZone();
        EXPECT_TRUE(qEnvironmentVariableIsSet("TZ"));
        EXPECT_EQ(qgetenv("TZ"), zone);
    }
}

} // namespace
