/*
 * Drives an editor that joins a date selector and a time button into one date and time. The tests
 * press the real buttons and work the dialogs they open, then compare what the editor reported
 * with what it holds and shows. The fixture's fixed clock makes "now" comparable, and each change
 * has to leave the other half of the value as it was.
 */
#include "widgets/date/date_time_editor.h"

#include "widgets/button/ex_button.h"
#include "widgets/date/date_selector.h"
#include "widgets/date/date_test_support.h"

#include <QLabel>
#include <QTimeEdit>

class DateTimeEditorTest : public DateFixture
{
protected:
    // Builds the editor with a handler that writes to this fixture, and places it in the root
    // window so that its dialogs can open there.
    DateTimeEditor *make(std::optional<QDateTime> value, bool enabled = true)
    {
        DateTimeEditor::Params p;
        p.title = new QLabel(QStringLiteral("开单时间"));
        p.value = value;
        p.enabled = enabled;
        p.onChange = [this](const QDateTime &d) { m_reported.append(d); };
        return place(new DateTimeEditor(std::move(p)));
    }

    static QString shownTime(DateTimeEditor *e) { return qobject_cast<QLabel *>(e->timeButton()->label())->text(); }

    // The reported values in order; an empty list proves that a dismissed dialog or a disabled
    // editor stayed silent.
    QList<QDateTime> m_reported;
};

// A new date keeps the time of day to the second; a new time keeps the date, with second 0.
TEST_F(DateTimeEditorTest, DateKeepsTheTimeAndTimeKeepsTheDate)
{
    DateTimeEditor *e = make(QDateTime(QDate(2024, 3, 5), QTime(14, 25, 36)));
    EXPECT_EQ(shownTime(e), QStringLiteral("14:25:36"));
    shot(QStringLiteral("date_time_editor"));

    QTest::mouseClick(e->dateSelector()->button(), Qt::LeftButton);
    clickDay(9);
    // The date selector by itself reports a picked day at 00:00:00, so 14:25:36 can only come from
    // the editor putting its own time back.
    const QDateTime newDate(QDate(2024, 3, 9), QTime(14, 25, 36));
    EXPECT_EQ(e->dateTime(), newDate);

    QTest::mouseClick(e->timeButton(), Qt::LeftButton);
    auto *field = find<QTimeEdit>(QStringLiteral("timePickerField"));
    ASSERT_NE(field, nullptr);
    // The picker starts without the 36 seconds, which is why the time accepted below ends in
    // second 0.
    EXPECT_EQ(field->time(), QTime(14, 25));
    shot(QStringLiteral("date_time_editor_picker"));
    key(Qt::Key_Up); // the hour section holds the cursor first
    key(Qt::Key_Return);
    QApplication::processEvents();
    const QDateTime newTime(QDate(2024, 3, 9), QTime(15, 25, 0));
    // One report for each accepted dialog, the date first; the second already carries the 9th
    // picked before.
    EXPECT_EQ(m_reported, (QList<QDateTime>{newDate, newTime}));
    EXPECT_EQ(e->dateTime(), newTime);
    // The inner selector has to follow a time change too, or a later date change could start from
    // an old value.
    EXPECT_EQ(e->dateSelector()->value(), newTime);
    EXPECT_EQ(shownTime(e), timeToTime(newTime));
}

// "取消" (and Esc) close the time picker without a change; without a value the editor holds now.
TEST_F(DateTimeEditorTest, CancelledPickerChangesNothing)
{
    DateTimeEditor *e = make(std::nullopt);
    // Exact equality holds only because the fixture's clock stands still.
    EXPECT_EQ(e->dateTime(), TimeUtils::now());
    QTest::mouseClick(e->timeButton(), Qt::LeftButton);
    // Moves the hour first, so that cancelling has a real change to drop.
    key(Qt::Key_Up);
    QTest::mouseClick(find<QWidget>(QStringLiteral("timePickerCancel")), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(topRoute(), nullptr);
    QTest::mouseClick(e->timeButton(), Qt::LeftButton);
    key(Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(topRoute(), nullptr);
    EXPECT_TRUE(m_reported.isEmpty());
    EXPECT_EQ(e->dateTime(), TimeUtils::now());
}

// Disabled: both texts grey at 13 and neither opens a dialog.
TEST_F(DateTimeEditorTest, DisabledEditorIsGreyAndOpensNothing)
{
    DateTimeEditor *e = make(QDateTime(QDate(2024, 3, 5), QTime(9, 0, 0)), false);
    EXPECT_EQ(e->textStyle().size, 13);
    EXPECT_NE(e->textStyle().color, currentTheme().primary);
    // Both halves are pressed before the check, so either one opening a dialog would fail it.
    QTest::mouseClick(e->timeButton(), Qt::LeftButton);
    QTest::mouseClick(e->dateSelector()->button(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(topRoute(), nullptr);
    EXPECT_TRUE(m_reported.isEmpty());
}
