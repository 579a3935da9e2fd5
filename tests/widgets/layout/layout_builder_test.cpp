/*
 * Writes layouts as nested braces, attaches them to a host widget and checks what Qt made of them.
 * The first test reads the resulting box layouts entry by entry; the other two show the host and
 * measure the widgets.
 */
#include "widgets/layout/layout_builder.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>

using namespace Layouting;

TEST(LayoutBuilder, ColumnOfRowReadsAsTheTreeItWasWritten)
{
    QWidget host;
    auto *label = new QLabel(QStringLiteral("名称"));
    auto *edit = new QLineEdit;
    Column{Row{label, edit}, Stretch{}}.attachTo(&host);

    auto *column = qobject_cast<QBoxLayout *>(host.layout());
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(column->direction(), QBoxLayout::TopToBottom);
    EXPECT_EQ(column->contentsMargins(), QMargins());
    EXPECT_EQ(column->spacing(), 0);
    ASSERT_EQ(column->count(), 2);
    auto *row = qobject_cast<QBoxLayout *>(column->itemAt(0)->layout());
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->direction(), QBoxLayout::LeftToRight);
    ASSERT_EQ(row->count(), 2);
    EXPECT_EQ(row->itemAt(0)->widget(), label);
    EXPECT_EQ(row->itemAt(1)->widget(), edit);
    EXPECT_NE(column->itemAt(1)->spacerItem(), nullptr);
    // A nested layout is no widget, so the widgets in the row belong to the host itself.
    EXPECT_EQ(label->parentWidget(), &host);
}

TEST(LayoutBuilder, GapsMarginsAndFlexShapeTheGeometry)
{
    QWidget host;
    auto *a = new QWidget;
    auto *b = new QWidget;
    auto *c = new QWidget;
    for (auto *w : {a, b, c})
        w->setMinimumHeight(10);
    Column{Margins{5, 7, 5, 0}, a, Space{20}, Row{Spacing{4}, flex(1, b), flex(3, c)}, Stretch{}}.attachTo(&host);
    host.resize(213, 300);
    host.show();
    // Lets the pending layout work run before any geometry is read.
    QApplication::processEvents();

    // The margins leave 213 - 5 - 5 = 203 across. Less the spacing of 4 that is 199 for the row,
    // about 50 and 149, hence the tolerance on the ratio.
    EXPECT_EQ(a->geometry().topLeft(), QPoint(5, 7));
    EXPECT_EQ(a->width(), 203);
    // The fixed gap sits between a and the row; the row's spacing between b and c.
    EXPECT_EQ(b->y() - a->geometry().bottom() - 1, 20);
    EXPECT_EQ(c->x() - b->geometry().right() - 1, 4);
    // Flex 1 : 3 of the 199 left after the spacing.
    EXPECT_NEAR(double(c->width()) / b->width(), 3.0, 0.1);
    // The stretch takes the rest, so the entries keep their own heights.
    EXPECT_EQ(a->height(), a->sizeHint().isValid() ? qMax(10, a->sizeHint().height()) : 10);
}

TEST(LayoutBuilder, AlignKeepsTheWidgetsOwnSize)
{
    QWidget host;
    auto *w = new QWidget;
    w->setFixedSize(40, 20);
    Row{align(Qt::AlignRight, w)}.attachTo(&host);
    host.resize(200, 20);
    host.show();
    QApplication::processEvents();
    // The right edge is at 200, so a width of 40 starts at 160.
    EXPECT_EQ(w->geometry(), QRect(160, 0, 40, 20));
}
