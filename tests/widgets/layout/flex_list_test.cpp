/*
 * Checks how FlexList shares a row or column among its children. The tests hand it raw widgets
 * with flex factors, align codes, a separator factory or box decoration, then compare the result
 * with numbers worked out by hand. Those that check geometry go through layOut() first, while
 * those that check only the order of entries read laidOut() and flexOf() without showing the list.
 */
#include "widgets/layout/flex_list.h"

#include <gtest/gtest.h>

#include <QBoxLayout>
#include <QLabel>
#include <QTest>

namespace {

// The size is fixed, so a box never stretches and its position shows how the room around it was
// shared.
QWidget *box(int w = 20, int h = 10)
{
    auto *b = new QWidget;
    b->setFixedSize(w, h);
    return b;
}

QList<QWidget *> boxes(int n)
{
    QList<QWidget *> out;
    for (int i = 0; i < n; ++i)
        out.append(box());
    return out;
}

// Lays the list out at the given size.
void layOut(FlexList &list, QSize size)
{
    // Activating the layout settles the geometry before the caller reads it. A failed wait leaves
    // only this helper, and the calling test goes on.
    list.resize(size);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    list.boxLayout()->activate();
}

TEST(FlexAxis, NamesItsValues)
{
    EXPECT_EQ(toString(FlexAxis::row), QStringLiteral("FlexAxis.row"));
    EXPECT_EQ(toString(FlexAxis::column), QStringLiteral("FlexAxis.column"));
}

TEST(FlexList, FlexFactorsRepeatOverTheChildren)
{
    struct Case
    {
        const char *name;
        int children;
        QList<int> flexes;
        QList<int> factors;
        QList<int> widths; // in a row 800 wide
    };
    // Factors are taken in turn: 2, 1, 2, 1, 2 add up to 8, so one part of 800 is 100 and the
    // cells are 200 and 100 wide. With a single factor each cell gets 800 / 3, which cannot come
    // out even in pixels.
    for (const Case &c : {Case{"two factors over five", 5, {2, 1}, {2, 1, 2, 1, 2}, {200, 100, 200, 100, 200}},
                          Case{"one factor over three", 3, {1}, {1, 1, 1}, {267, 267, 266}}}) {
        SCOPED_TRACE(c.name);
        const QList<QWidget *> kids = boxes(c.children);
        FlexList list({.children = kids, .flexes = c.flexes});
        layOut(list, QSize(800, 40));
        int x = 0;
        for (int i = 0; i < c.children; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(list.flexOf(i), c.factors[i]);
            const QRect cell = list.cellOf(i)->geometry();
            // A width may be a pixel off through rounding, but x adds up the real widths, so the
            // cells must still touch and fill exactly 800.
            EXPECT_NEAR(cell.width(), c.widths[i], 1);
            EXPECT_EQ(cell.x(), x);
            x += cell.width();
        }
        EXPECT_EQ(x, 800);
    }
}

TEST(FlexList, AlignCodesPlaceEachChildInItsShare)
{
    const QList<QWidget *> kids = boxes(3);
    // Two codes serve three children, so the third starts over with code 0.
    FlexList list({.children = kids, .flexes = {1}, .aligns = {0, 2}});
    layOut(list, QSize(300, 40));
    // left, right, left in three cells of 100
    EXPECT_EQ(kids[0]->mapTo(&list, QPoint(0, 0)).x(), 0);
    // The second cell ends at 200, and the box is 20 wide.
    EXPECT_EQ(kids[1]->mapTo(&list, QPoint(0, 0)).x(), 200 - 20);
    EXPECT_EQ(kids[2]->mapTo(&list, QPoint(0, 0)).x(), 200);
    // Without codes a flexed child fills its share.
    const QList<QWidget *> wide{new QLabel(QStringLiteral("a")), new QLabel(QStringLiteral("b"))};
    FlexList filled({.children = wide, .flexes = {1}});
    layOut(filled, QSize(300, 40));
    EXPECT_EQ(wide[0]->width(), 150);
}

TEST(FlexList, SeparatorGoesBetweenChildrenOnlyWithFlexes)
{
    int made = 0;
    const auto separator = [&]() -> QWidget * {
        ++made;
        return box(1, 10);
    };
    {
        const QList<QWidget *> kids = boxes(4);
        FlexList list({.children = kids, .separator = separator, .flexes = {1}});
        const QList<QWidget *> out = list.laidOut();
        // Four cells and three separators make seven entries, with the cells at the even
        // positions.
        ASSERT_EQ(out.size(), 7);
        EXPECT_EQ(made, 3);
        // cell, separator, cell, ...: the last child has none after it
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(out[2 * i], list.cellOf(i));
    }
    made = 0;
    const QList<QWidget *> kids = boxes(3);
    // Align codes alone do not make cells: the factory is not called and the children are laid out
    // as they are.
    FlexList plainList({.children = kids, .separator = separator, .aligns = {2}});
    EXPECT_EQ(made, 0);
    EXPECT_EQ(plainList.laidOut(), kids);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(plainList.flexOf(i), 0);
    // A child left out takes no place, and no separator stands for it.
    made = 0;
    FlexList gappy({.children = {box(), nullptr, box()}, .separator = separator, .flexes = {1}});
    EXPECT_EQ(gappy.laidOut().size(), 3);
    EXPECT_EQ(made, 1);
}

TEST(FlexList, MarginBorderAndPaddingSurroundTheChildren)
{
    const QList<QWidget *> kids = boxes(2);
    FlexList list({.children = kids,
                   .axis = FlexAxis::column,
                   .crossAxisAlignment = CrossAxisAlignment::start,
                   .padding = QMargins(5, 6, 5, 6),
                   .margin = QMargins(10, 10, 10, 10),
                   .color = QColor(Qt::blue),
                   .width = 100,
                   .border = BoxBorder::all(QColor(Qt::red), 2)});
    layOut(list, QSize(120, 200));
    // 100 for the box plus a margin of 10 on either side.
    EXPECT_EQ(list.width(), 120); // the width holds padding and outline; the margin is outside
    // Margin, outline and padding add up to 17 across and 18 down; the second child follows 10
    // lower, the height of a box.
    EXPECT_EQ(kids[0]->pos(), QPoint(10 + 2 + 5, 10 + 2 + 6));
    EXPECT_EQ(kids[1]->pos(), QPoint(17, 18 + 10));
    const QImage img = list.grab().toImage();
    // Along the row y = 100, below both children, x = 5 lies in the margin, 10 is the first
    // outline pixel and 13 is in the padding.
    EXPECT_EQ(img.pixelColor(5, 100), list.palette().color(QPalette::Window));
    EXPECT_EQ(img.pixelColor(10, 100), QColor(Qt::red));
    EXPECT_EQ(img.pixelColor(13, 100), QColor(Qt::blue));
}

TEST(FlexList, MainAxisAlignmentPlacesTheFreeRoom)
{
    struct Case
    {
        const char *name;
        MainAxisAlignment alignment;
        QList<int> xs; // three boxes 20 wide in a row 200 wide
    };
    // The boxes take 60 of 200, which leaves 140. Centring puts 70 in front, space between gives
    // two gaps of 70, and space evenly gives four of 35, so its second box starts at 35 + 20 + 35
    // = 90.
    for (const Case &c :
         {Case{"start", MainAxisAlignment::start, {0, 20, 40}}, Case{"end", MainAxisAlignment::end, {140, 160, 180}},
          Case{"centre", MainAxisAlignment::center, {70, 90, 110}},
          Case{"space between", MainAxisAlignment::spaceBetween, {0, 90, 180}},
          Case{"space evenly", MainAxisAlignment::spaceEvenly, {35, 90, 145}}}) {
        SCOPED_TRACE(c.name);
        const QList<QWidget *> kids = boxes(3);
        FlexList list({.children = kids, .mainAxisAlignment = c.alignment});
        layOut(list, QSize(200, 30));
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(kids[i]->x(), c.xs[i], 1) << i;
        EXPECT_EQ(kids[0]->y(), 10); // centred across
    }
}

} // namespace
