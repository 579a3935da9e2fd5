/*
 * Checks where WrapLayout breaks its rows, first by the height it reports for a width and then by
 * where it puts five boxes.
 */
#include "widgets/layout/wrap_layout.h"

#include <gtest/gtest.h>

#include <QWidget>

namespace {

QWidget *box(QWidget *parent, int w, int h)
{
    auto *b = new QWidget(parent);
    b->setFixedSize(w, h);
    return b;
}

TEST(WrapLayout, StartsANewRowWhereTheNextWidgetWouldPassTheEdge)
{
    QWidget host;
    auto *wrap = new WrapLayout(10, 6, &host);
    wrap->setContentsMargins(5, 5, 5, 5);
    QList<QWidget *> boxes;
    for (int i = 0; i < 5; ++i) {
        boxes << box(&host, 90, i == 1 ? 40 : 30);
        wrap->addWidget(boxes.last());
    }
    // 5 + 90 + 10 + 90 + 10 + 90 + 5 = 300: exactly three fit in a row.
    EXPECT_EQ(wrap->heightForWidth(300), 5 + 40 + 6 + 30 + 5);
    // One pixel less leaves two boxes in a row and makes three rows; the box 40 high raises only
    // the first.
    EXPECT_EQ(wrap->heightForWidth(299), 5 + 40 + 6 + 30 + 6 + 30 + 5);
    host.resize(300, wrap->heightForWidth(300));
    // The host is never shown, so the layout is applied by hand. The second row starts at 5 + 40 +
    // 6 = 51.
    wrap->setGeometry(host.rect());
    const QList<QPoint> expected{{5, 5}, {105, 5}, {205, 5}, {5, 51}, {105, 51}};
    for (int i = 0; i < boxes.size(); ++i)
        EXPECT_EQ(boxes[i]->pos(), expected[i]) << i;
    // A widget wider than the room still gets a row of its own.
    EXPECT_EQ(wrap->heightForWidth(50), 5 + 30 + 6 + 40 + 6 + 30 + 6 + 30 + 6 + 30 + 5);
}

} // namespace
