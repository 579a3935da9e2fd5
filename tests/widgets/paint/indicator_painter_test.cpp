#include "widgets/paint/indicator_painter.h"
#include "widgets/paint/paint_style.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

namespace {

constexpr qreal kCell = 90; // a 500-wide bar of five labels
constexpr qreal kPitch = kCell + 10;

std::unique_ptr<ScrollingDotsWithFixedCenterPainter> strip(int count, int visible, qreal offset,
                                                           QStringList labels = {})
{
    ExScrollingDotsEffect e;
    e.itemWidth = kCell;
    e.maxVisible = visible;
    e.labels = std::move(labels);
    return e.buildPainter(count, offset);
}

QStringList numbered(int count)
{
    QStringList l;
    for (int i = 0; i < count; ++i)
        l << QString::number(i + 1) + QStringLiteral("月");
    return l;
}

struct WindowCase
{
    const char *name;
    int count, visible;
    qreal offset;
    qreal centre;
    int current;
    QList<int> shown;
};

void PrintTo(const WindowCase &c, std::ostream *os)
{
    *os << c.name;
}

class StripWindow : public ::testing::TestWithParam<WindowCase>
{
};

TEST_P(StripWindow, KeepsTheCurrentPageInTheMiddleExceptAtTheEnds)
{
    const WindowCase &c = GetParam();
    const auto painter = strip(c.count, c.visible, c.offset);
    EXPECT_DOUBLE_EQ(painter->centre(), c.centre);
    EXPECT_EQ(painter->currentPage(), c.current);
    QList<int> shown;
    for (int i = 0; i < c.count; ++i)
        if (painter->isVisible(i))
            shown << i;
    EXPECT_EQ(shown, c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StripWindow,
    ::testing::Values(WindowCase{"AllPagesFit", 3, 3, 0, 1, 0, {0, 1, 2}},
                      WindowCase{"FirstPageDoesNotScroll", 10, 5, 0, 2, 0, {0, 1, 2, 3, 4}},
                      WindowCase{"LastPageDoesNotScroll", 10, 5, 9, 7, 9, {5, 6, 7, 8, 9}},
                      // Between the ends the window follows the swipe: half-way, six cells show.
                      WindowCase{"MidSwipeCentresOnTheOffset", 10, 5, 4.5, 4.5, 5, {2, 3, 4, 5, 6, 7}},
                      WindowCase{"NearTheStartTheCentreIsTheRoundedPage", 10, 5, 2.5, 3, 3, {1, 2, 3, 4, 5}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(StripUnderline, StretchesTowardsTheNeighbourThePagesMoveTo)
{
    const QSizeF size(10 * kCell + 90, 20);
    struct Row
    {
        qreal offset;
        qreal leftStretch, rightStretch; // in pitches
    } rows[] = {{5, 0, 0}, {4.5, -1, 0}, {4.75, -0.5, 0}, {5.25, 0, 0.5}};
    for (const Row &r : rows) {
        SCOPED_TRACE(r.offset);
        const auto painter = strip(10, 5, r.offset);
        const QRectF cell = painter->cellRect(5, size);
        const QLineF line = painter->underline(size);
        EXPECT_DOUBLE_EQ(line.y1(), 28);
        EXPECT_DOUBLE_EQ(line.x1(), cell.left() + 10 + r.leftStretch * kPitch);
        EXPECT_DOUBLE_EQ(line.x2(), cell.right() - 10 + r.rightStretch * kPitch);
    }
}

TEST(StripPaint, MidSwipeStripIsCentredOnTheOffset)
{
    // Painted into a strip with room below for the underline, as the page bar gives it.
    const QSizeF stripSize(10 * kCell + 90, 20);
    QImage image(QSize(int(stripSize.width()), 40), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const auto painter = strip(10, 5, 4.5, numbered(10));
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        painter->paint(p, stripSize);
    }
    const QColor primary = paintStyle().primary;
    auto isPrimary = [&](QRgb px) {
        return qAlpha(px) > 200 && std::abs(qRed(px) - primary.red()) < 24 &&
               std::abs(qGreen(px) - primary.green()) < 24 && std::abs(qBlue(px) - primary.blue()) < 24;
    };
    // The underline of page 5 runs from one pitch left of its cell: its middle is the strip's
    // middle, where page position 4.5 sits.
    int first = -1, last = -1;
    for (int x = 0; x < image.width(); ++x)
        if (isPrimary(image.pixel(x, 28))) {
            if (first < 0)
                first = x;
            last = x;
        }
    ASSERT_GE(first, 0);
    EXPECT_NEAR((first + last + 1) / 2.0, stripSize.width() / 2, 1);
    EXPECT_NEAR(last + 1 - first, kPitch + kCell - 20, 1);

    // The current label (page 5, right of the middle) is drawn in the primary colour, the one
    // left of the middle (page 4) is not.
    auto primaryInk = [&](qreal cx) {
        int n = 0;
        for (int y = 0; y < 22; ++y)
            for (int x = int(cx - 30); x < int(cx + 30); ++x)
                n += isPrimary(image.pixel(x, y)) ? 1 : 0;
        return n;
    };
    EXPECT_GT(primaryInk(stripSize.width() / 2 + kPitch / 2), 10);
    EXPECT_EQ(primaryInk(stripSize.width() / 2 - kPitch / 2), 0);
}

TEST(StripLabels, FadingLabelFollowsTheSwipe)
{
    const PaintStyle s = paintStyle();
    const auto painter = strip(10, 5, 4.5, numbered(10));
    EXPECT_EQ(painter->labelColor(5), s.primary);
    EXPECT_EQ(painter->labelColor(4), s.stripLabel);
    // Page 2 is leaving the window: grey at half opacity, the swipe being half-way.
    QColor fading = s.stripFadingLabel;
    fading.setAlpha(128);
    EXPECT_EQ(painter->labelColor(2), fading);
}

} // namespace
