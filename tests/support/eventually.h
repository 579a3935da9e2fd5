#pragma once

#include <QTest>

#include <gtest/gtest.h>

// Waits, processing events, until a condition holds, and fails the test when it does not within
// five seconds. QTest's own QTRY_ macros report to QTest's log, which a gtest program never reads,
// so they cannot fail here: use these instead.
#define EXPECT_EVENTUALLY(cond)                                                                                        \
    EXPECT_TRUE(QTest::qWaitFor([&] { return bool(cond); }, 5000)) << "never held: " #cond
#define EXPECT_EVENTUALLY_EQ(a, b)                                                                                     \
    do {                                                                                                               \
        (void)QTest::qWaitFor([&] { return (a) == (b); }, 5000);                                                             \
        EXPECT_EQ(a, b);                                                                                               \
    } while (0)
