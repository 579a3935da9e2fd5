#include "widgets/list/virtual_rows.h"

#include "support/eventually.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <memory>

namespace {

// A column in a scroll area as the list pages hold it: under a head, in the content's layout.
struct Scene
{
    explicit Scene(std::function<QWidget *(int)> build)
    {
        area.setWidgetResizable(true);
        area.resize(300, 400);
        auto *content = new QWidget;
        auto *col = new QVBoxLayout(content);
        col->setContentsMargins(0, 0, 0, 0);
        col->setSpacing(0);
        auto *head = new QWidget;
        head->setFixedHeight(50);
        col->addWidget(head);
        rows = new VirtualRows({.build = std::move(build)});
        col->addWidget(rows);
        col->addStretch(1);
        area.setWidget(content);
        rows->watch(area.verticalScrollBar(), area.viewport());
        area.show();
        area.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&area));
    }

    QScrollBar *bar() const { return area.verticalScrollBar(); }
    // The scroll range has taken in the column's height.
    bool settled() const
    {
        return rows->mapTo(area.widget(), QPoint()).y() + rows->contentHeight() ==
               bar()->maximum() + area.viewport()->height();
    }
    // Scrolled to its end, the heights met on the way replacing their guesses.
    void toEnd() const
    {
        for (int i = 0; i < 50 && !(settled() && bar()->value() == bar()->maximum() &&
                                    rows->widgetAt(rows->count() - 1));
             ++i) {
            bar()->setValue(bar()->maximum());
            QApplication::processEvents();
        }
        ASSERT_NE(rows->widgetAt(rows->count() - 1), nullptr);
    }
    int viewY(QWidget *w) const { return w->mapTo(area.viewport(), QPoint()).y(); }

    QScrollArea area;
    VirtualRows *rows = nullptr;
};

QWidget *box(int height)
{
    auto *w = new QWidget;
    w->setFixedHeight(height);
    return w;
}

// Rows above the view built on the way up are measured at other heights than their guesses: the
// rows in view stay where they were, so the page moves by the scroll alone.
TEST(VirtualRowsTest, RowsMeasuredAboveTheViewMoveNothingInIt)
{
    // Short rows on top give the first guess; the rows below are three times as high.
    Scene sc([](int i) { return box(i < 60 ? 40 : 120); });
    sc.rows->reset(300);
    EXPECT_EVENTUALLY(sc.settled());
    sc.toEnd();
    ASSERT_EQ(sc.rows->widgetAt(100), nullptr) << "the middle rows are guesses";
    for (int step = 0; step < 60 && sc.bar()->value() > 0; ++step) {
        SCOPED_TRACE(step);
        // The first row wholly in view.
        QPointer<QWidget> shown;
        for (QWidget *w : sc.rows->builtWidgets())
            if (!shown && sc.viewY(w) >= 0)
                shown = w;
        ASSERT_NE(shown, nullptr);
        const int y = sc.viewY(shown);
        const int by = std::min(150, sc.bar()->value());
        sc.bar()->setValue(sc.bar()->value() - by);
        EXPECT_EVENTUALLY(sc.settled());
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(sc.viewY(shown), y + by);
        ASSERT_FALSE(HasFailure());
    }
    // Up to the top every row met was measured: the column is as high as its rows.
    sc.bar()->setValue(0);
    EXPECT_EVENTUALLY(sc.settled());
    int measured = 0;
    for (int i = 0; i < sc.rows->count(); ++i)
        measured += sc.rows->rowHeight(i);
    EXPECT_EQ(sc.rows->contentHeight(), measured);
    EXPECT_EQ(sc.rows->widgetAt(0)->geometry().top(), 0);
}

// A row holding the focus stays built while it is scrolled far away: typing goes on into it, it
// is the row met again, and it goes once the focus leaves it.
TEST(VirtualRowsTest, TheFocusedRowOutlivesItsScrollUntilTheFocusLeaves)
{
    Scene sc([](int i) {
        auto *edit = new QLineEdit;
        edit->setObjectName(QStringLiteral("row%1").arg(i));
        edit->setFixedHeight(40);
        return edit;
    });
    sc.rows->reset(400);
    EXPECT_EVENTUALLY(sc.settled());
    QPointer<QLineEdit> edit = qobject_cast<QLineEdit *>(sc.rows->widgetAt(3));
    ASSERT_NE(edit, nullptr);
    EXPECT_EVENTUALLY(edit->isVisible());
    QTest::mouseClick(edit, Qt::LeftButton);
    ASSERT_TRUE(edit->hasFocus());
    QTest::keyClicks(edit, QStringLiteral("ab"));

    sc.toEnd();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(sc.rows->widgetAt(3), nullptr) << "not among the rows near the view";
    EXPECT_FALSE(sc.rows->builtWidgets().contains(edit.data()));
    EXPECT_TRUE(edit->hasFocus());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("c"));
    EXPECT_EQ(edit->text(), QStringLiteral("abc"));

    // Met again, it is the row as it was left, not one built anew.
    sc.bar()->setValue(0);
    EXPECT_EVENTUALLY(sc.settled());
    EXPECT_EQ(sc.rows->widgetAt(3), edit.data());
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(sc.rows->findChildren<QLineEdit *>(QStringLiteral("row3")).size(), 1);

    // Away again, then the focus moves to a row at the end: the kept row goes, and row 3 is built
    // anew when it is met.
    sc.toEnd();
    ASSERT_NE(edit, nullptr);
    auto *other = qobject_cast<QLineEdit *>(sc.rows->widgetAt(sc.rows->count() - 1));
    ASSERT_NE(other, nullptr);
    EXPECT_EVENTUALLY(other->isVisible());
    QTest::mouseClick(other, Qt::LeftButton);
    EXPECT_TRUE(other->hasFocus());
    EXPECT_EVENTUALLY(edit.isNull());
    sc.bar()->setValue(0);
    EXPECT_EVENTUALLY(sc.settled());
    ASSERT_NE(sc.rows->widgetAt(3), nullptr);
    EXPECT_EQ(qobject_cast<QLineEdit *>(sc.rows->widgetAt(3))->text(), QString());
}

} // namespace
