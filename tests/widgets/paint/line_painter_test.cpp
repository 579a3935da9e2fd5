/*
 * Checks line painters in two ways: by the geometry they report for a given box, and by the pixels
 * they leave on a transparent image. The geometry tests need no widget or painter and compare
 * exact coordinates. The pixel tests read alpha, which stays 0 wherever nothing was drawn.
 */
#include "widgets/paint/line_painter.h"
#include "widgets/paint/paint_style.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

namespace {

struct LineCase
{
    const char *name;
    std::optional<qreal> length;
    // In QMarginsF order: left, top, right, bottom.
    QMarginsF padding;
    Qt::Orientation axis;
    QList<QLineF> lines; // the line, the start tick, the end tick
};

// GoogleTest finds this by argument type and prints the case's name instead of its raw bytes.
void PrintTo(const LineCase &c, std::ostream *os)
{
    *os << c.name;
}

class DimensionLine : public ::testing::TestWithParam<LineCase>
{
};

TEST_P(DimensionLine, IsCentredAndKeptWithinThePadding)
{
    const LineCase &c = GetParam();
    // The line is centred in the whole box, not in the padded area: length 20 in a width of 100
    // gives 40 to 60, at y 20, although the ticks run from 4 to 40 - 6 = 34. A length of 300 would
    // reach from -100 to 200 and is cut to 0 and 100.
    EXPECT_EQ(LinePainter(c.length, c.padding, std::nullopt, c.axis).lines(QSizeF(100, 40)), c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DimensionLine,
    ::testing::Values(LineCase{"ShortHorizontal",
                               20,
                               {5, 4, 5, 6},
                               Qt::Horizontal,
                               {QLineF(40, 20, 60, 20), QLineF(40, 4, 40, 34), QLineF(60, 4, 60, 34)}},
                      // Without a length the line spans the box, cut back to the padding.
                      LineCase{"WholeWidth",
                               std::nullopt,
                               {5, 0, 8, 0},
                               Qt::Horizontal,
                               {QLineF(5, 20, 92, 20), QLineF(5, 0, 5, 40), QLineF(92, 0, 92, 40)}},
                      LineCase{"LongerThanTheBox",
                               300,
                               {},
                               Qt::Horizontal,
                               {QLineF(0, 20, 100, 20), QLineF(0, 0, 0, 40), QLineF(100, 0, 100, 40)}},
                      LineCase{"ShortVertical",
                               10,
                               {2, 3, 4, 5},
                               Qt::Vertical,
                               {QLineF(50, 15, 50, 25), QLineF(2, 15, 96, 15), QLineF(2, 25, 96, 25)}},
                      LineCase{"WholeHeight",
                               std::nullopt,
                               {0, 3, 0, 5},
                               Qt::Vertical,
                               {QLineF(50, 3, 50, 35), QLineF(0, 3, 100, 3), QLineF(0, 35, 100, 35)}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(HorizontalLines, RuleAcrossTheMiddleInTheirColours)
{
    const QSizeF box(100, 20);
    EXPECT_EQ(HorizontalLine().line(box), QLineF(0, 10, 100, 10));
    EXPECT_EQ(HorizontalLine(QMarginsF(6, 0, 9, 0)).line(box), QLineF(6, 10, 91, 10));
    EXPECT_EQ(HorizontalLine().color(), paintStyle().lightGrey);
    // fromRgba reads the top byte as alpha, so this is white at alpha 0x3D, not opaque white.
    EXPECT_EQ(HorizontalDrawLine().color(), QColor::fromRgba(0x3DFFFFFF));
    EXPECT_EQ(HorizontalDrawLine({}, Qt::red).color(), QColor(Qt::red));
}

TEST(HorizontalLines, PaintedByTheirBoxAcrossItsMiddle)
{
    // The odd height puts the middle at 10.5, the centre of pixel row 10. With an even height it
    // would fall on the border between two rows, and antialiasing could spread the ink over both.
    CustomPaintBox box(std::make_unique<HorizontalLine>(QMarginsF(10, 0, 10, 0), Qt::black), QSize(100, 21));
    EXPECT_EQ(box.sizeHint(), QSize(100, 21));
    box.resize(box.sizeHint());
    QImage image(box.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // DrawChildren without DrawWindowBackground keeps the widget's background out of the image, so
    // alpha shows just the painted line.
    box.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_GT(qAlpha(image.pixel(50, 10)), 200);
    // Columns 5 and 95 lie inside the 10 pixels of padding at either end.
    EXPECT_EQ(qAlpha(image.pixel(5, 10)), 0);
    EXPECT_EQ(qAlpha(image.pixel(95, 10)), 0);
    EXPECT_EQ(qAlpha(image.pixel(50, 8)), 0);
    EXPECT_EQ(qAlpha(image.pixel(50, 12)), 0);
}

TEST(DrawLinePaint, OneLineFromStartToEnd)
{
    QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixels are read.
        QPainter p(&image);
        DrawLine(QPointF(0, 0), QPointF(40, 40), Qt::black).paint(p, QSizeF(40, 40));
    }
    // On the diagonal, and nowhere a few pixels off it.
    for (int i = 2; i < 30; i += 5) {
        EXPECT_GT(qAlpha(image.pixel(i, i)), 0) << i;
        // The last i is 27, so i + 5 reaches 32 and stays inside the image.
        EXPECT_EQ(qAlpha(image.pixel(i, i + 5)), 0) << i;
        EXPECT_EQ(qAlpha(image.pixel(i + 5, i)), 0) << i;
    }
}

} // namespace
