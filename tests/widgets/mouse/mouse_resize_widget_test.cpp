/*
 * Puts a MouseResizeWidget into the layout of a shown window and drives it with hand-built events
 * sent straight to it. One test goes through both axes and compares size, icon and cursor before,
 * during and after a hover. The other plays the owner: its pan callback widens a neighbouring
 * panel, which pushes the handle along while the drag is still going on.
 */
#include "widgets/mouse/mouse_resize_widget.h"

#include "widgets/card/ex_icon.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBoxLayout>
#include <QMouseEvent>
#include <QTest>

#include <memory>

// Each axis: the strip's size, its glyph and its cursors.
TEST(MouseResizeWidgetTest, AxisGivesSizeGlyphAndCursor)
{
    struct Case
    {
        Qt::Orientation axis;
        QSize size;
        int glyph;
        Qt::CursorShape hoverCursor;
    };
    for (const Case &c : {Case{Qt::Horizontal, {10, 200}, 58916, Qt::SizeHorCursor},
                          Case{Qt::Vertical, {300, 10}, 59290, Qt::SizeVerCursor}}) {
        SCOPED_TRACE(c.axis == Qt::Horizontal ? "horizontal" : "vertical");
        QWidget window;
        auto *box =
            new QBoxLayout(c.axis == Qt::Horizontal ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, &window);
        box->setContentsMargins(0, 0, 0, 0);
        auto *handle = new MouseResizeWidget({.axis = c.axis});
        box->addWidget(handle);
        box->addStretch(1);
        window.resize(300, 200);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        EXPECT_EQ(handle->size(), c.size);
        EXPECT_EQ(handle->icon()->codePoint(), c.glyph);
        EXPECT_EQ(handle->icon()->iconSize(), 10);
        // The real pointer may happen to rest over the new window, so a leave event first sets a
        // known state. sendEvent does not take ownership, which lets the same event serve again
        // below.
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(handle, &leave);
        EXPECT_EQ(handle->cursor().shape(), Qt::BlankCursor);
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(handle->mapToGlobal(QPoint(5, 5))));
        QApplication::sendEvent(handle, &enter);
        EXPECT_TRUE(handle->hovered());
        EXPECT_EQ(handle->cursor().shape(), c.hoverCursor);
        QApplication::sendEvent(handle, &leave);
        EXPECT_FALSE(handle->hovered());
        EXPECT_EQ(handle->cursor().shape(), Qt::BlankCursor);
    }
}

// The owner widens its panel by each step; the handle moves along and the steps stay true.
TEST(MouseResizeWidgetTest, DragStepsResizeTheOwnersPanel)
{
    QWidget window;
    auto *row = new QHBoxLayout(&window);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto *panel = new QWidget;
    panel->setFixedWidth(100);
    QList<QPointF> deltas;
    auto *handle = new MouseResizeWidget({.onPanUpdate = [&](QPointF, QPointF delta) {
        deltas.append(delta);
        panel->setFixedWidth(panel->width() + int(delta.x()));
        // Lays out at once. No event loop turn comes between the sends, so a posted layout request
        // would leave the handle at its old place for the next event.
        window.layout()->activate();
    }});
    row->addWidget(panel);
    row->addWidget(handle);
    row->addStretch(1);
    window.resize(400, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_EQ(handle->x(), 100);

    const QPoint start = handle->mapToGlobal(QPoint(5, 50));
    // Takes a global point and maps it to the handle at the time of sending. The second move, 10
    // right of the start, arrives at local x 8 and not 15, as the handle has already moved by 7;
    // steps measured from local positions would come out wrong.
    auto send = [&](QEvent::Type type, QPoint global, Qt::MouseButtons buttons) {
        QMouseEvent e(type, QPointF(handle->mapFromGlobal(global)), QPointF(global),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(handle, &e);
    };
    send(QEvent::MouseButtonPress, start, Qt::LeftButton);
    send(QEvent::MouseMove, start + QPoint(7, 0), Qt::LeftButton);
    send(QEvent::MouseMove, start + QPoint(10, 2), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, start + QPoint(10, 2), Qt::NoButton);
    send(QEvent::MouseMove, start + QPoint(30, 2), Qt::NoButton);
    // The second step is 10 - 7 = 3, and the move after the release adds none.
    EXPECT_EQ(deltas, (QList<QPointF>{{7, 0}, {3, 2}}));
    EXPECT_EQ(panel->width(), 110);
    EXPECT_EQ(handle->x(), 110);
}
