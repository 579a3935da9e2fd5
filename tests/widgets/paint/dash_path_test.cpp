#include "widgets/paint/dash_path.h"
#include "widgets/paint/dashed_container.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLineF>
#include <QPainter>

#include <cmath>

namespace {

using Piece = QList<QPointF>;

QList<Piece> piecesOf(const QPainterPath &path)
{
    QList<Piece> pieces;
    for (int i = 0; i < path.elementCount(); ++i) {
        const auto e = path.elementAt(i);
        if (e.isMoveTo() || pieces.isEmpty())
            pieces.append(Piece{});
        pieces.last().append(QPointF(e));
    }
    return pieces;
}

qreal lengthOf(const Piece &piece)
{
    qreal l = 0;
    for (int i = 1; i < piece.size(); ++i)
        l += QLineF(piece[i - 1], piece[i]).length();
    return l;
}

struct DashCase
{
    const char *name;
    QList<QList<QPointF>> contours; // polylines, one per contour
    QList<qreal> intervals;
    QList<Piece> pieces;
};

void PrintTo(const DashCase &c, std::ostream *os)
{
    *os << c.name;
}

class DashPath : public ::testing::TestWithParam<DashCase>
{
};

TEST_P(DashPath, CutsEveryContourFromItsStart)
{
    const DashCase &c = GetParam();
    QPainterPath source;
    for (const auto &contour : c.contours) {
        source.moveTo(contour.first());
        for (int i = 1; i < contour.size(); ++i)
            source.lineTo(contour[i]);
    }
    const QList<Piece> pieces = piecesOf(dashPath(source, c.intervals));
    ASSERT_EQ(pieces.size(), c.pieces.size());
    for (int i = 0; i < pieces.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(pieces[i].size(), c.pieces[i].size());
        for (int k = 0; k < pieces[i].size(); ++k) {
            EXPECT_NEAR(pieces[i][k].x(), c.pieces[i][k].x(), 1e-9);
            EXPECT_NEAR(pieces[i][k].y(), c.pieces[i][k].y(), 1e-9);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DashPath,
    ::testing::Values(
        // The first contour ends inside its first dash; the second still starts with a dash, and
        // that dash takes the list's next length, 5.
        DashCase{"SecondContourAfterADash",
                 {{{0, 0}, {2, 0}}, {{0, 10}, {20, 10}}},
                 {3, 5},
                 {{{0, 0}, {2, 0}}, {{0, 10}, {5, 10}}, {{8, 10}, {13, 10}}, {{16, 10}, {20, 10}}}},
        // Ended inside a gap: the list is back at its start, so the second contour dashes by 3.
        DashCase{"SecondContourAfterAGap",
                 {{{0, 0}, {5, 0}}, {{0, 10}, {20, 10}}},
                 {3, 5},
                 {{{0, 0}, {3, 0}}, {{0, 10}, {3, 10}}, {{8, 10}, {11, 10}}, {{16, 10}, {19, 10}}}},
        // A dash that runs round a corner keeps the corner.
        DashCase{"DashRoundACorner", {{{0, 0}, {4, 0}, {4, 4}}}, {6, 2}, {{{0, 0}, {4, 0}, {4, 2}}}},
        DashCase{"NoLengthLeavesThePathWhole", {{{0, 0}, {4, 0}}}, {0, 0}, {{{0, 0}, {4, 0}}}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(DashPathCurve, DashesAlongACurveKeepTheirLength)
{
    QPainterPath circle;
    circle.addEllipse(QPointF(0, 0), 20, 20);
    const QList<Piece> pieces = piecesOf(dashPath(circle, {3, 3}));
    const qreal circumference = 2 * M_PI * 20;
    ASSERT_EQ(pieces.size(), int(std::ceil(circumference / 6)));
    for (int i = 0; i + 1 < pieces.size(); ++i)
        EXPECT_NEAR(lengthOf(pieces[i]), 3, 0.01) << i;
    // Every point stays on the circle.
    for (const Piece &piece : pieces)
        for (const QPointF &pt : piece)
            EXPECT_NEAR(std::hypot(pt.x(), pt.y()), 20, 0.01);
}

struct OutlineCase
{
    const char *name;
    DashShape shape;
    qreal radius;
    qreal gap;
    QSize size;
    QList<QPoint> painted;
    QList<QPoint> clear;
};

void PrintTo(const OutlineCase &c, std::ostream *os)
{
    *os << c.name;
}

class DashedContainerOutline : public ::testing::TestWithParam<OutlineCase>
{
};

TEST_P(DashedContainerOutline, TracesTheBoxShape)
{
    const OutlineCase &c = GetParam();
    DashedContainer box(nullptr, {.color = Qt::black, .gap = c.gap, .radius = c.radius, .shape = c.shape});
    box.resize(c.size);
    QImage image(c.size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    box.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    for (const QPoint &pt : c.painted)
        EXPECT_GT(qAlpha(image.pixel(pt)), 128) << pt.x() << "," << pt.y();
    for (const QPoint &pt : c.clear)
        EXPECT_EQ(qAlpha(image.pixel(pt)), 0) << pt.x() << "," << pt.y();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DashedContainerOutline,
    ::testing::Values(
        // Gap 0 draws the whole outline, so its shape can be read pixel by pixel.
        OutlineCase{
            "SquareCorners", DashShape::Rectangle, 0, 0, {40, 30}, {{0, 0}, {39, 29}, {20, 0}, {0, 15}}, {{20, 15}}},
        OutlineCase{
            "RoundedCorners", DashShape::Rectangle, 8, 0, {40, 30}, {{20, 0}, {0, 15}}, {{0, 0}, {39, 29}, {1, 1}}},
        // A circle in a box taller than wide is a pill: straight sides, round ends.
        OutlineCase{"CircleInATallBoxIsAPill",
                    DashShape::Circle,
                    0,
                    0,
                    {20, 60},
                    {{0, 20}, {0, 30}, {0, 40}, {19, 30}, {10, 0}, {10, 59}},
                    {{1, 1}, {18, 58}, {10, 30}}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(DashedContainerDashes, StraightEdgeAlternatesDashesAndGaps)
{
    DashedContainer box(nullptr, {.color = Qt::black, .gap = 3});
    box.resize(60, 20);
    QImage image(box.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    box.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    // Along the top edge: runs of ink and of nothing, none longer than a dash or gap (3, with a
    // pixel of antialiasing).
    QList<int> runs;
    bool inked = false;
    for (int x = 1; x < 59; ++x) {
        const bool now = qAlpha(image.pixel(x, 0)) > 128;
        if (runs.isEmpty() || now != inked)
            runs.append(0);
        inked = now;
        ++runs.last();
    }
    EXPECT_GE(runs.size(), 16);
    for (int r : runs)
        EXPECT_LE(r, 4);
}

} // namespace
