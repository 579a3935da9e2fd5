#include "widgets/date/date_selector.h"

#include "util/translate.h"
#include "widgets/button/ex_button.h"
#include "widgets/date/date_test_support.h"

#include <QLabel>

class DateSelectorTest : public DateFixture
{
protected:
    DateSelector *make(std::optional<QDateTime> value, bool enabled = true)
    {
        DateSelector::Params p;
        p.value = value;
        p.enabled = enabled;
        p.onChange = [this](const QDateTime &d) { m_reported.append(d); };
        return place(new DateSelector(std::move(p)));
    }

    static QString shown(DateSelector *s) { return qobject_cast<QLabel *>(s->button()->label())->text(); }

    QList<QDateTime> m_reported;
};

// Without a value the button reads "选择" and the calendar opens on today; a pressed day becomes
// the value at 00:00:00, is shown in the firm's format and reported once.
TEST_F(DateSelectorTest, EmptySelectorOpensOnTodayAndTakesThePressedDay)
{
    DateSelector *s = make(std::nullopt);
    EXPECT_EQ(shown(s), tt(QStringLiteral("选择")));
    EXPECT_EQ(s->button()->height(), 36);
    QTest::mouseClick(s->button(), Qt::LeftButton);
    ASSERT_NE(calendar(), nullptr);
    EXPECT_EQ(calendar()->selectedDate(), QDate(2025, 1, 15));
    EXPECT_EQ(calendar()->minimumDate(), QDate(1900, 1, 1));
    EXPECT_EQ(calendar()->maximumDate(), QDate(2100, 1, 1));
    EXPECT_EQ(find<QWidget>(QStringLiteral("dateSelectorDialog"))->size(), QSize(325, 366));
    shot(QStringLiteral("date_selector_calendar"));

    clickDay(20);
    EXPECT_EQ(topRoute(), nullptr);
    const QDateTime picked(QDate(2025, 1, 20), QTime(0, 0, 0));
    ASSERT_EQ(m_reported, QList<QDateTime>{picked});
    EXPECT_EQ(s->value(), picked);
    EXPECT_EQ(shown(s), QStringLiteral("2025-01-20"));
}

// A calendar dismissed with Esc or a barrier tap changes nothing; it opened on the value's day.
TEST_F(DateSelectorTest, DismissedCalendarChangesNothing)
{
    const QDateTime value(QDate(2024, 3, 5), QTime(8, 0, 0));
    DateSelector *s = make(value);
    for (bool esc : {true, false}) {
        SCOPED_TRACE(esc);
        QTest::mouseClick(s->button(), Qt::LeftButton);
        ASSERT_NE(calendar(), nullptr);
        EXPECT_EQ(calendar()->selectedDate(), QDate(2024, 3, 5));
        if (esc)
            key(Qt::Key_Escape);
        else
            tapBarrier();
        QApplication::processEvents();
        EXPECT_EQ(topRoute(), nullptr);
    }
    EXPECT_TRUE(m_reported.isEmpty());
    EXPECT_EQ(s->value(), value);
    EXPECT_EQ(shown(s), timeToDate(value));
}

// Enter picks the day the arrow keys moved to.
TEST_F(DateSelectorTest, KeysMoveAndEnterPicks)
{
    DateSelector *s = make(QDateTime(QDate(2024, 3, 5), QTime()));
    QTest::mouseClick(s->button(), Qt::LeftButton);
    ASSERT_NE(calendar(), nullptr);
    key(Qt::Key_Right);
    key(Qt::Key_Down);
    key(Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(m_reported, QList<QDateTime>{QDateTime(QDate(2024, 3, 13), QTime(0, 0, 0))});
}

// A disabled selector opens nothing; the owner's rebuild with another value shows it.
TEST_F(DateSelectorTest, DisabledSelectorOpensNothingAndTakesTheOwnersValue)
{
    DateSelector *s = make(std::nullopt, false);
    QTest::mouseClick(s->button(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(topRoute(), nullptr);
    const QDateTime value(QDate(2024, 12, 1), QTime(0, 0, 0));
    s->setValue(value);
    EXPECT_EQ(shown(s), timeToDate(value));
    s->setValue(std::nullopt);
    EXPECT_EQ(shown(s), tt(QStringLiteral("选择")));
}

// A selector that goes while its calendar is open reports nothing when a day is picked later.
TEST_F(DateSelectorTest, SelectorGoneWhileTheCalendarIsOpen)
{
    DateSelector *s = make(std::nullopt);
    QTest::mouseClick(s->button(), Qt::LeftButton);
    ASSERT_NE(calendar(), nullptr);
    delete s;
    clickDay(20);
    EXPECT_EQ(topRoute(), nullptr);
    EXPECT_TRUE(m_reported.isEmpty());
}
