/*
 * Plays a user's part in the time range dialog and checks what the awaiting coroutine gets back. A
 * test calls selectTimeRange, which leaves a pending task and a dialog under the context widget,
 * then acts on the dialog and collects the answer with waitFor. A confirmed dialog yields a range;
 * a dismissed or destroyed one yields nullopt. A separate test covers getOffsetHeight on a
 * laid-out field.
 */
#include "widgets/editor/time_range_picker.h"
#include "widgets/layout/offset_height.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <qcoro/qcorotask.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The dialog is looked up among the context's children, so selectTimeRange must have created it
// before returning its task. A missing dialog comes back as null, which callers have to assert on
// before use.
TimeRangeDialog *openDialog(QWidget *context)
{
    TimeRangeDialog *dialog = context->findChild<TimeRangeDialog *>();
    if (dialog) {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
    }
    return dialog;
}

TEST(TimeRangePickerTest, DragOnDialThenConfirm)
{
    auto context = std::make_unique<QWidget>();
    context->show();
    QCoro::Task<std::optional<TimeRange>> task = selectTimeRange(context.get(), QTime(8, 0), QTime(17, 30));
    TimeRangeDialog *dialog = openDialog(context.get());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->startEdit()->time(), QTime(8, 0));
    EXPECT_EQ(dialog->endEdit()->time(), QTime(17, 30));

    // Pressing at 10:00 takes the nearer handle (the start) there; dragging on moves it on.
    TimeDial *dial = dialog->dial();
    // 10:00 is 2 hours from the start at 8:00 and 7.5 hours from the end at 17:30.
    QTest::mousePress(dial, Qt::LeftButton, {}, dial->pointFor(QTime(10, 0)).toPoint());
    QTest::mouseMove(dial, dial->pointFor(QTime(12, 0)).toPoint());
    QTest::mouseRelease(dial, Qt::LeftButton, {}, dial->pointFor(QTime(12, 0)).toPoint());
    EXPECT_EQ(dialog->startEdit()->time(), QTime(12, 0));

    // Typing into the end field moves the end handle.
    dialog->endEdit()->setTime(QTime(20, 15));
    EXPECT_EQ(dial->range().end, QTime(20, 15));

    QPushButton *ok = dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
    QTest::mouseClick(ok, Qt::LeftButton);
    const std::optional<TimeRange> chosen = QCoro::waitFor(task);
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(*chosen, (TimeRange{QTime(12, 0), QTime(20, 15)}));
}

TEST(TimeRangePickerTest, DefaultsAndDismissal)
{
    auto context = std::make_unique<QWidget>();
    context->show();
    QCoro::Task<std::optional<TimeRange>> task = selectTimeRange(context.get());
    TimeRangeDialog *dialog = openDialog(context.get());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->range(), (TimeRange{QTime(9, 0), QTime(18, 0)}));
    QTest::keyClick(dialog, Qt::Key_Escape);
    EXPECT_EQ(QCoro::waitFor(task), std::nullopt);
}

TEST(TimeRangePickerTest, ClosingTheScreenAnswersNothing)
{
    auto context = std::make_unique<QWidget>();
    context->show();
    QCoro::Task<std::optional<TimeRange>> task = selectTimeRange(context.get());
    ASSERT_NE(openDialog(context.get()), nullptr);
    // Deleting the context deletes its child dialog too. The task must still complete, otherwise
    // waitFor would keep running the event loop here.
    context.reset();
    EXPECT_EQ(QCoro::waitFor(task), std::nullopt);
}

TEST(OffsetHeightTest, LowerEdgeInWindowMinusOffset)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 30, 0, 0);
    layout->setSpacing(0);
    auto *field = new QLineEdit(&window);
    field->setFixedHeight(24);
    layout->addWidget(field);
    // The stretch takes the spare height, so the field stays directly under the top margin.
    layout->addStretch();
    window.resize(200, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    field->setFocus();
    QApplication::processEvents();

    // The lower edge is at 30 + 24 = 54, giving 53 with the default offset of 1 and 38 with 16.
    EXPECT_EQ(getOffsetHeight(field), 30 + 24 - 1.0);
    EXPECT_EQ(getOffsetHeight(field, 16.0), 30 + 24 - 16.0);
    EXPECT_FALSE(field->hasFocus());
    EXPECT_EQ(getOffsetHeight(nullptr), std::nullopt);
}

} // namespace
