#pragma once

#include "util/session.h"
#include "util/time_utils.h"
#include "widgets/ui_root_fixture.h"

#include <QAbstractItemModel>
#include <QCalendarWidget>
#include <QTableView>

// Presses the first cell from the top that shows the day in the calendar's month view.
inline void clickCalendarDay(QCalendarWidget *cal, int day)
{
    auto *view = cal->findChild<QTableView *>(QStringLiteral("qt_calendar_calendarview"));
    ASSERT_NE(view, nullptr);
    QAbstractItemModel *model = view->model();
    for (int r = 0; r < model->rowCount(); ++r)
        for (int c = 0; c < model->columnCount(); ++c) {
            const QModelIndex index = model->index(r, c);
            if (model->data(index).toString() == QString::number(day)) {
                QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
                QApplication::processEvents();
                return;
            }
        }
    FAIL() << "day " << day << " is not shown";
}

// A root window on a fixed clock, with the calendar dialog's days within reach of the mouse.
class DateFixture : public UiRootFixture
{
protected:
    void SetUp() override
    {
        UiRootFixture::SetUp();
        Session s;
        FirmConfigValues c;
        c.dateFormat = QStringLiteral("yyyy-MM-dd");
        c.timeFormat = QStringLiteral("HH:mm:ss");
        s.config = c;
        setSession(s);
        setNow(QDateTime(QDate(2025, 1, 15), QTime(10, 30, 0)));
    }

    void TearDown() override
    {
        UiRootFixture::TearDown();
        TimeUtils::setClock({});
        setSession({});
    }

    static void setNow(const QDateTime &now)
    {
        TimeUtils::setClock([now] { return now; });
    }

    // Places w in the root window and lays it out.
    template <class W> W *place(W *w, QPoint at = QPoint(20, 20))
    {
        w->setParent(root());
        w->move(at);
        w->show();
        w->adjustSize();
        QApplication::processEvents();
        return w;
    }

    // The open calendar (a closed one hides at once and goes later).
    QCalendarWidget *calendar() const
    {
        for (QCalendarWidget *c : root()->findChildren<QCalendarWidget *>(QStringLiteral("dateSelectorCalendar")))
            if (c->isVisible())
                return c;
        return nullptr;
    }

    // Presses the shown month's day (1 to 21: those never stand among the previous month's days,
    // so the first cell of that number from the top is the shown month's).
    void clickDay(int day) const
    {
        QCalendarWidget *cal = calendar();
        ASSERT_NE(cal, nullptr) << "no calendar is open";
        clickCalendarDay(cal, day);
    }
};
